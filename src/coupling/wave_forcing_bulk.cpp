/*
 * Takes a momentum flux out of the wave forces in two passes. The first fills three local flux
 * arrays without touching the forces; the second differences them, so the order in which points
 * are updated cannot matter.
 */
#include "coupling/wave_forcing_bulk.h"

#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"
#include "wave/physics/dispersion_current.h"

namespace xur {

void wave_forcing_wave_grid(model_run& run) {
  wave_grid_fields& e = run.coupling.wave_grid;
  const roller_wave_fields& r = run.coupling.roller_fields;
  const int ni = e.wave_ni, nj = e.wave_nj;
  array2<real> mxx(ni, nj, 0.0f), mxy(ni, nj, 0.0f), myy(ni, nj, 0.0f);
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const real h = e.htot_wg(i, j);
      // A skipped point keeps the zero flux set at allocation, and its neighbours difference
      // against that zero.
      if (h < 0.01f) continue;
      const real wx = e.wunitx_wg(i, j), wy = e.wunity_wg(i, j), T = e.wper_wg(i, j), H = e.whgt_wg(i, j);
      const wave_kinematics kin = wavenumber_current(std::atan2(wy, wx), h, e.u_wg(i, j), e.v_wg(i, j), two_pi / T);
      const real c = (two_pi / kin.k) / T;
      const real F = 0.613125f * H * H / (c * h);
      const real ux = F * wx, uy = F * wy;
      mxx(i, j) = h * ux * ux;
      mxy(i, j) = h * ux * uy;
      myy(i, j) = h * uy * uy;
    }
  }
  for (int j = 2; j <= nj - 1; ++j) {
    const real dyc = r.roller_dyc(j);
    for (int i = 2; i <= ni - 1; ++i) {
      const real dxc = r.roller_dxc(i);
      // The difference between the two neighbours is divided by the spacing as it stands, without
      // a factor 2: fluxes 1 and 3 with dxc = 20 take 0.1 off the force.
      e.wavestrx_wg(i, j) -= (mxx(i + 1, j) - mxx(i - 1, j)) / dxc + (mxy(i, j + 1) - mxy(i, j - 1)) / dyc;
      e.wavestry_wg(i, j) -= (myy(i, j + 1) - myy(i, j - 1)) / dyc + (mxy(i + 1, j) - mxy(i - 1, j)) / dxc;
    }
  }
}

}  // namespace xur
