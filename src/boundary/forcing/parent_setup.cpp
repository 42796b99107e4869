#include "boundary/forcing/parent_setup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boundary/forcing/curve_readers.h"
#include "boundary/forcing/interp_coef.h"
#include "boundary/forcing/parent_cards.h"
#include "boundary/forcing/parent_grids.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "grid/adcirc_grid.h"
#include "grid/projection.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real search_radius = 1.0e6f;

bool is_local(const proj_record& p) {
  return p.hdatum == proj_code::local_datum || p.hsystem == proj_code::local_system;
}

bool unset(real v) { return std::fabs(v + 999.0f) < 1e-4f; }

void read_adcirc_parent(model_run& run, parent_sim_record& p) {
  p.par_nbr_width = 3;
  adcirc_mesh mesh;
  read_adcirc_grid(trimmed(p.par_grid_file), mesh, run.diag);
  p.par_nelem = mesh.ne;
  p.npar = mesh.np;
  p.par_x = std::make_shared<array1<real>>(std::move(mesh.x));
  p.par_y = std::make_shared<array1<real>>(std::move(mesh.y));
  p.par_elem = std::make_shared<array2<int>>(std::move(mesh.conn));
  // The node depths are not needed.
  if (is_local(p.par_proj)) {
    diag_warning(run.diag, "No horizontal projection defined for ADCIRC grid",
                 "   Assuming Geographic, NAD83, Degrees");
    p.par_proj.hdatum = proj_code::nad83;
    p.par_proj.hsystem = proj_code::geographic;
    p.par_proj.hunits = proj_code::degrees;
    p.par_proj.vdatum = 9;
    p.par_proj.vunits = 2;
    p.par_proj.voffset = 0.0f;
  }
  convert_projection(run, p.par_proj, run.grid.grid_proj, p.npar, p.par_x->data(), p.par_y->data());
}

// The parent's start on this run's clock. A start given in the PARENT block
// holds (the boundary set-up has completed its other form); a parent of
// this model takes its card file's, or else starts with this run.
void parent_start(model_run& run, parent_sim_record& p, const parent_card_start& card) {
  if (p.par_kind == parent_adcirc) {
    if (unset(p.par_start_day) && unset(p.time_offset)) {
      diag_error(run.diag, "No start time for the ADCIRC parent simulation", "   Parent: " + trimmed(p.control_file),
                 "   Give STARTING_DATE_TIME or RELATIVE_START_TIME in its PARENT block");
    }
    return;
  }
  if (!unset(p.time_offset)) return;
  if (unset(p.par_start_day) && card.given) {
    p.par_start_day = card.day;
    p.time_offset = static_cast<real>(hours_from_start(run.clock, card.when));
    return;
  }
  if (unset(p.par_start_day)) {
    diag_warning(run.diag, "No start time for the parent simulation", "   Parent: " + trimmed(p.control_file),
                 "   It is taken to start with this run");
    p.par_start_day = run.clock.start_day_number;
    p.time_offset = 0.0f;
    return;
  }
  p.time_offset = static_cast<real>(
      (static_cast<double>(p.par_start_day) - static_cast<double>(run.clock.start_day_number)) * 24.0);
}

// No cell of the string has a stencil: every one takes the fallback of the
// nearest parent point, which carries no value.
bool outside(const array2<int>& index, int nc) {
  for (int j = 1; j <= nc; ++j) {
    if (index(1, j) > 0) return false;
  }
  return true;
}

// The shortest and the longest of the distances from the points to their
// nearest parent point (m).
struct distance_range {
  real shortest = 0.0f, longest = 0.0f;
  void add(real d, bool first) {
    shortest = first ? d : std::min(shortest, d);
    longest = first ? d : std::max(longest, d);
  }
};

// To the cell centres of a parent of this model, in its local frame as the
// stencil search measures them.
distance_range nearest_distances(const interp_cell_grid& g, const array1<real>& x, const array1<real>& y) {
  const real th = g.theta * deg_to_rad;
  const real ct = std::cos(th), st = std::sin(th);
  distance_range r;
  for (int p = 1; p <= x.size(); ++p) {
    const real xl = ct * (x(p) - g.x0) + st * (y(p) - g.y0);
    const real yl = -st * (x(p) - g.x0) + ct * (y(p) - g.y0);
    real best = 1e20f;
    for (int k = 1; k <= g.nc; ++k) best = std::min(best, std::hypot(g.xc(k) - xl, g.yc(k) - yl));
    r.add(best, p == 1);
  }
  return r;
}

// To the nodes of an ADCIRC parent.
distance_range nearest_distances(int npar, const array1<real>& xn, const array1<real>& yn, const array1<real>& x,
                                 const array1<real>& y) {
  distance_range r;
  for (int p = 1; p <= x.size(); ++p) {
    real best = 1e20f;
    for (int k = 1; k <= npar; ++k) best = std::min(best, std::hypot(xn(k) - x(p), yn(k) - y(p)));
    r.add(best, p == 1);
  }
  return r;
}

// A parent value reaches a boundary cell only from the parent points
// around it (a block or triangle of cell centres, a parent element): a
// string whose centres all lie beyond them, even between the parent's edge
// and its first centres, would get no level at all. The stop says how far.
template <class R>
[[noreturn]] void refuse_outside(model_run& run, const R& r, const parent_sim_record& p, const char* type_name,
                                 int n, const distance_range& d) {
  const bool nodes = p.par_kind != parent_this_model;
  const std::string points = nodes ? "nodes" : "cell centres";
  diag_error(run.diag, "Nested boundary lies outside its parent grid",
             std::string("   Boundary: ") + type_name + " " + std::to_string(n) + ", string " + std::to_string(r.bid) +
                 " of " + trimmed(r.bid_file),
             "   Parent grid: " + trimmed(p.par_grid_file),
             "   Its cell centres lie " + trimmed(ff::F(d.shortest, 0, 2)) + " to " + trimmed(ff::F(d.longest, 0, 2)) +
                 " m from the parent's nearest " + points,
             "   A boundary cell takes the parent's values only inside a " +
                 std::string(nodes ? "parent element" : "block or triangle of the parent's cell centres"));
}

// The stencil fields and windows of a nested record, for either type.
template <class R>
void nest_setup(model_run& run, R& r, const char* type_name, int n) {
  const grid_geometry& g = run.geometry;
  parent_sim_record& p = run.bnd.parent_sim(r.parent);
  const int nc = r.ncells;
  r.cell_x = array1<real>(nc, 0.0f);
  r.cell_y = array1<real>(nc, 0.0f);
  for (int j = 1; j <= nc; ++j) {
    const int c = (*r.cells)(j);
    r.cell_x(j) = g.x_global(c);
    r.cell_y(j) = g.y_global(c);
  }
  r.times = array1<real>(r.curve_order + 1, 0.0f);
  r.values = array2<real>(nc, r.curve_order + 1, 0.0f);
  r.wse_start = array1<real>(nc, 0.0f);
  r.wse_now = array1<real>(nc, 0.0f);

  r.interp_npts = p.par_kind == parent_this_model ? 4 : 3;
  auto index = std::make_shared<array2<int>>(r.interp_npts + 1, nc, 0);
  auto weight = std::make_shared<array2<real>>(r.interp_npts, nc, 0.0f);
  if (p.par_kind == parent_this_model) {
    interp_cell_grid grid;
    grid.nc = p.npar;
    grid.x0 = p.par_origin_x;
    grid.y0 = p.par_origin_y;
    // A card angle of 0 is stored as 360: taken as it is, the single
    // precision sine of 2 pi (1.7e-7) would move points 30 km out by 5 mm
    // and lose the coincident centres.
    grid.theta = std::fmod(p.par_grid_angle, 360.0f);
    grid.xc = *p.par_x;
    grid.yc = *p.par_y;
    grid.dx = *p.par_dx;
    grid.dy = *p.par_dy;
    grid.nbr = *p.par_nbr;
    grid.side = *p.par_nbr_side;
    grid.nnbr = *p.par_nnbr;
    // The parent's origin and orientation are in its own projection.
    array1<real> x = r.cell_x, y = r.cell_y;
    convert_projection(run, run.grid.grid_proj, p.par_proj, nc, x.data(), y.data());
    interp_coef_mesh(run.diag.console, grid, nc, x, y, search_radius, *index, *weight);
    if (nc > 0 && outside(*index, nc)) refuse_outside(run, r, p, type_name, n, nearest_distances(grid, x, y));
  } else {
    interp_coef_unstructured(run.diag.console, p.par_nelem, p.npar, *p.par_x, *p.par_y, *p.par_elem, nc, r.cell_x,
                             r.cell_y, search_radius, *index, *weight);
    if (nc > 0 && outside(*index, nc)) {
      refuse_outside(run, r, p, type_name, n, nearest_distances(p.npar, *p.par_x, *p.par_y, r.cell_x, r.cell_y));
    }
  }
  r.interp_index = index;
  r.interp_weight = weight;
}

}  // namespace

void parent_sim_setup(model_run& run, int n) {
  parent_sim_record& p = run.bnd.parent_sim(n);
  p.par_kind =
      path_extension(trimmed(p.control_file)).compare(0, 7, "xrcards") == 0 ? parent_this_model : parent_adcirc;
  parent_card_start card;
  if (p.par_kind == parent_this_model) {
    read_parent_cards(run, p, card);
    if (p.par_telescoping) {
      read_parent_telgrid(run.diag, trimmed(p.par_grid_file), p);
    } else {
      read_parent_grid_nolu(run.diag, trimmed(p.par_grid_file), p.cell_types_path, p);
    }
    p.time_scale = 1.0f;
  } else {
    read_adcirc_parent(run, p);
    p.time_scale = 0.00027777778f;
  }
  parent_start(run, p, card);

  p.nrec = p.vel_nrec = 0;
  p.times = array1<real>(p.curve_order + 1, 0.0f);
  p.values = array2<real>(p.npar, p.curve_order + 1, 0.0f);
  if (p.vel_on) {
    p.vel_times = array1<real>(p.vel_curve_order + 1, 0.0f);
    p.u_values = array2<real>(p.npar, p.vel_curve_order + 1, 0.0f);
    p.v_values = array2<real>(p.npar, p.vel_curve_order + 1, 0.0f);
  }
}

void nest_wse_bnd_setup(model_run& run, int n) {
  nest_setup(run, run.bnd.nest_wse_bnd(n), "nested water level", n);
}

void nest_wse_vel_bnd_setup(model_run& run, int n) {
  nest_wse_vel_bnd_record& r = run.bnd.nest_wse_vel_bnd(n);
  nest_setup(run, r, "nested water level and velocity", n);
  const int nc = r.ncells, nr = r.vel_curve_order + 1;
  r.vel_times = array1<real>(nr, 0.0f);
  r.u_values = array2<real>(nc, nr, 0.0f);
  r.v_values = array2<real>(nc, nr, 0.0f);
  for (auto* a : {&r.u_start, &r.u_now, &r.v_start, &r.v_now}) *a = array1<real>(nc, 0.0f);
}

void parent_grids_release(model_run& run) {
  for (int n = 1; n <= run.bnd.nparent; ++n) {
    parent_sim_record& p = run.bnd.parent_sim(n);
    if (p.par_kind == parent_this_model) {
      p.par_nbr.reset();
      p.par_nbr_side.reset();
      p.par_nnbr.reset();
      p.par_dx.reset();
      p.par_dy.reset();
      p.par_active.reset();
    } else {
      p.par_elem.reset();
    }
  }
}

}  // namespace xur
