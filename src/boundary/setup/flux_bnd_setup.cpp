// Flux boundary set-up: the inflow direction when the cards gave none, the
// flow curve, and the flow (constant or curve) turned into m^3/s for the
// whole boundary, so that the forcing and the sharing over the cells work
// in one unit.
//
// The direction is taken at the reference entry m = ncells / 2 (1 for one
// cell), cell c and its open face f, and points from the face into the
// cell: on a Cartesian or telescoping cell from the face code,
//   (4 - face_dir) x 90  (north 270, east 180, south 90, west 0 degrees),
// elsewhere from the centre-to-face vector, atan2(ry, rx) - 180 degrees.

#include <algorithm>
#include <cmath>
#include <string>

#include "boundary/forcing/curve_readers.h"
#include "boundary/setup/bnd_type_setup.h"
#include "boundary/setup/flux_units.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "numerics/series.h"
#include "run/model_run.h"

namespace xur {

namespace {


// A face code of a Cartesian or telescoping cell, 0 where the grid has none.
int face_code(const grid_geometry& g, int f, int c) {
  if (f < 1 || f > g.face_dir.size1() || c < 1 || c > g.face_dir.size2()) return 0;
  const int code = g.face_dir(f, c);
  return code >= 1 && code <= 4 ? code : 0;
}

std::string degrees_text(real deg) {
  const std::string s = trimmed((ff::list() << deg).str());
  return s.substr(s.find_first_not_of(' '));
}

// The flow is shared out along the direction and scaled by its component
// across the faces: a direction along the boundary or out of the domain
// would impose huge or reversed flows in every step.
void check_inflow(model_run& run, const flux_bnd_record& r, int f, int c) {
  const grid_geometry& g = run.geometry;
  const real theta = r.inflow_dir * deg_to_rad;
  const real inward = -(std::cos(theta) * g.fnx(f, c) + std::sin(theta) * g.fny(f, c));
  if (inward > 1e-3f) return;
  diag_error(run.diag, "Inflow direction does not enter the domain at flux boundary ",
             "  Flux Boundary:   " + std::to_string(r.bid),
             "  Inflow Direction: " + degrees_text(r.inflow_dir) + " degrees from the grid x axis",
             "  The direction must point from the boundary faces into the domain");
}

}  // namespace

void flux_bnd_setup(model_run& run, int n) {
  flux_bnd_record& r = run.bnd.flux_bnd(n);
  const grid_geometry& g = run.geometry;

  if (r.ncells >= 1) {
    const int m = std::max(r.ncells / 2, 1);
    const int c = (*r.cells)(m), f = (*r.faces)(m);
    if (r.inflow_dir < -900.0f) {
      const int code = face_code(g, f, c);
      if (r.string_kind == string_cellstring && code > 0) {
        r.inflow_dir = static_cast<real>(4 - code) * 90.0f;
      } else {
        r.inflow_dir = std::atan2(g.ry(f, c), g.rx(f, c)) * rad_to_deg - 180.0f;
      }
    }
    check_inflow(run, r, f, c);
  }

  const real factor = flux_to_boundary_m3s(r.flux_units, r.ncells);

  if (r.data_kind == flux_data_curve) {
    r.times = std::make_shared<array1<real>>();
    r.values = std::make_shared<array1<real>>();
    read_flux_curve(run, r.data_file, r.data_path, r.npts, *r.times, *r.values);
    r.curve_order = std::max(std::min(r.curve_order, r.npts - 1), 1);
    if (r.time_smooth_iter > 0 && r.time_smooth_width > 0) {
      smooth_moving_avg(r.time_smooth_iter, r.time_smooth_width, r.npts, *r.values);
    }
    for (real& q : r.values->vec()) q *= factor;
  } else {
    r.flux_const *= factor;
  }
}

}  // namespace xur
