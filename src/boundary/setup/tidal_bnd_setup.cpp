// Tidal and harmonic boundary set-up.
//
// A tide arriving obliquely along the string reaches cell k later than the
// reference cell c0 (entry ncells / 2) by the long-wave travel time
//   dt = ((x_k - x0) cos(theta) + (y_k - y0) sin(theta)) / sqrt(g h),
// theta the incident direction and h the mean depth (wse_offset - zb)
// over the string; each constituent of speed w gets the lag w dt. The
// forcing sums amp cos(w t - phase + lag), so cells further along theta
// lead: the tide reaches them first, and theta (from the card's
// INCIDENT_ANGLE) acts as the direction the tide comes from.
//
// The prescribed gradient gives cell k the offset
//   wse_grad_x (x_k - x0) + wse_grad_y (y_k - y0).

#include <cmath>

#include "boundary/setup/bnd_init.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"

namespace xur {

void tidal_bnd_setup(model_run& run, int n) {
  tidal_bnd_record& r = run.bnd.tidal_bnd(n);
  const grid_geometry& g = run.geometry;
  const int nc = r.ncells;

  // The set-up correction needs neighbours along the string.
  if (nc < 3) r.wse_corr_on = false;
  r.wse_start = array1<real>(nc, 0.0f);
  r.wse_now = array1<real>(nc, 0.0f);
  r.wse_slope = array1<real>(nc, 0.0f);
  r.wse_corr = r.wse_corr_on ? array1<real>(nc, 0.0f) : array1<real>();
  r.phase_lag = array2<real>(nc, r.ncons, 0.0f);
  if (nc < 1) return;

  const bool incident = r.incident_dir > -900.0f;
  real slowness = 0.0f;  // 1 / celerity, s/m
  if (incident) {
    real sum = 0.0f;
    for (int k = 1; k <= nc; ++k) sum += r.wse_offset - g.zb((*r.cells)(k));
    const real h = sum / static_cast<real>(nc);
    if (!(h > 0.0f)) {
      diag_error(run.diag, "Tidal boundary " + std::to_string(n) + " has no water depth for its incident tide",
                 "  Mean depth along the string:" + ff::F(h, 12, 4) + " m",
                 "  The phase lags need a mean depth above zero");
    }
    slowness = 1.0f / std::sqrt(grav * h);
  }

  const int c0 = (*r.cells)(nc / 2 > 0 ? nc / 2 : 1);
  const real sn = std::sin(r.incident_dir), cs = std::cos(r.incident_dir);
  for (int k = 1; k <= nc; ++k) {
    const int c = (*r.cells)(k);
    const real dx = g.x(c) - g.x(c0), dy = g.y(c) - g.y(c0);
    r.wse_slope(k) = r.wse_grad_x * dx + r.wse_grad_y * dy;
    if (!incident) continue;
    const real hours = (dx * cs + dy * sn) * slowness / 3600.0f;
    for (int j = 1; j <= r.ncons; ++j) r.phase_lag(k, j) += r.speed(j) * hours;
  }
}

}  // namespace xur
