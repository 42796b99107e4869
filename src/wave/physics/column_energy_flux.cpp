/*
 * Totals each inner row of column i in local sums, then stores them in the shared work arrays or
 * adds them there. A first or single view must run before the second, because its plain assignment
 * is what replaces the values of an earlier call.
 */
#include "wave/physics/column_energy_flux.h"

#include "run/model_run.h"
#include "wave/physics/dispersion_current.h"

namespace xur {

void column_flux_sums(model_run& run, int i) {
  const wave_pass& pass = run.wave.pass;
  const wave_column_state& col = run.wave_column;
  radstress_work& rs = run.radstress_work;
  const array2<real>& h = pass.depth_oriented;
  const array3<real>& e = col.col_spectrum;
  const array3<real>& kw = col.col_wavenumber;
  const int nj = run.wave.grid.nj;
  const int nf = pass.nf;
  const real g = run.wave.consts.g;
  const real two_pi = run.wave.consts.two_pi;
  const bool add = pass.view_pass >= 2;

  for (int j = 2; j <= nj - 1; ++j) {
    real fx = 0.0f, fy = 0.0f;
    const real hj = h(i, j);
    if (hj > 0.001f) {
      for (int d = pass.dir_first; d <= pass.dir_last; ++d) {
        real sum = 0.0f;  // E cg over the frequencies of the bin
        for (int l = 1; l <= nf; ++l) {
          const real k = kw(j, l, d);
          const real ej = e(j, l, d);
          // k divides the next line, so this test also prevents a division by zero.
          if (k <= 1.0e-10f || ej == 0.0f) continue;  // empty bins cost no sinh
          const real cg = group_velocity_ratio(k * hj) * two_pi * pass.freq(l) / k;
          sum += ej * cg;
        }
        fx += g * pass.dir_cos(d) * sum;
        fy += g * pass.dir_sin(d) * sum;
      }
    }
    // Dry rows arrive here with zeros, which overwrite old values in a first view and change
    // nothing in a second.
    if (add) {
      rs.eflux_x(i, j) += fx;
      rs.eflux_y(i, j) += fy;
    } else {
      rs.eflux_x(i, j) = fx;
      rs.eflux_y(i, j) = fy;
    }
  }
}

}  // namespace xur
