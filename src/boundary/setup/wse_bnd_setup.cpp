// Single water-level boundary set-up: the level curve, when the cards name
// one (a constant boundary that names a file reads it too), the per-cell
// arrays and the offsets of the prescribed gradient, measured from the
// reference cell c0 = cells(ncells / 2) (cells(1) for one cell):
//   wse_slope(k) = (x_k - x0) wse_grad_x + (y_k - y0) wse_grad_y.

#include <algorithm>
#include <cmath>

#include "boundary/forcing/curve_readers.h"
#include "boundary/setup/bnd_type_setup.h"
#include "frame/text.h"
#include "numerics/series.h"
#include "run/model_run.h"

namespace xur {

void wse_bnd_setup(model_run& run, int n) {
  wse_bnd_record& r = run.bnd.wse_bnd(n);
  const grid_geometry& g = run.geometry;
  const int nc = r.ncells;

  // The set-up correction needs neighbours along the string.
  if (nc < 3) r.wse_corr_on = false;

  if (!trimmed(r.data_file).empty()) {
    r.times = std::make_shared<array1<real>>();
    r.values = std::make_shared<array1<real>>();
    read_wse_curve(run, r.data_file, r.data_path, r.npts, *r.times, *r.values);
    r.curve_order = std::max(std::min(r.curve_order, r.npts - 1), 1);
    if (r.time_smooth_iter > 0 && r.time_smooth_width > 0) {
      smooth_moving_avg(r.time_smooth_iter, r.time_smooth_width, r.npts, *r.values);
    }
  }

  r.wse_start = array1<real>(nc, 0.0f);
  r.wse_now = array1<real>(nc, 0.0f);
  r.wse_slope = array1<real>(nc, 0.0f);
  r.wse_corr = r.wse_corr_on ? array1<real>(nc, 0.0f) : array1<real>();

  const bool tilted = std::fabs(r.wse_grad_x) > 1e-20f || std::fabs(r.wse_grad_y) > 1e-20f;
  if (!tilted || nc < 1) return;
  const int c0 = (*r.cells)(std::max(nc / 2, 1));
  for (int k = 1; k <= nc; ++k) {
    const int c = (*r.cells)(k);
    r.wse_slope(k) = (g.x(c) - g.x(c0)) * r.wse_grad_x + (g.y(c) - g.y(c0)) * r.wse_grad_y;
  }
}

}  // namespace xur
