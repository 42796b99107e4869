/*
 * Fills the wave fields with one constant wave and derives its length and orbital velocities from
 * the local depth. The init call sizes the fields and ends with an update; later updates rewrite
 * only the three depth-dependent fields, so they need the init to have run first.
 */
#include "sediment/transport/constant_waves.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "wave/physics/wave_formulas.h"
#include "run/model_run.h"

namespace xur {

void constant_waves_init(model_run& run) {
  const sed_params& s = run.sediment.settings;
  wave_on_flow& w = run.coupling.waves;
  const int n = run.geometry.ncellsD;
  const real direction = s.constant_wave_direction * deg_to_rad;
  w.Whgt.resize(n, s.constant_wave_height);
  w.Whgt2.resize(n, s.constant_wave_height);
  w.Wper.resize(n, s.constant_wave_period);
  w.Wang.resize(n, direction);
  w.wunitx.resize(n, std::cos(direction));
  w.wunity.resize(n, std::sin(direction));
  w.wavestrx.resize(n, 0.0f);
  w.wavestry.resize(n, 0.0f);
  w.wavediss.resize(n, 0.0f);
  w.wave_roller_fl.resize(n, 0.0f);
  w.Wlen.resize(n, 0.0f);
  w.Worb.resize(n, 0.0f);
  w.Worbrep.resize(n, 0.0f);
  constant_waves_update(run);
}

void constant_waves_update(model_run& run) {
  wave_on_flow& w = run.coupling.waves;
  const array1<real>& h = run.flow.h;
  const real hmin = run.flow_constants.min_depth;
  const int n = run.geometry.ncellsD;
  for (int i = 1; i <= n; ++i) {
    // Cells beyond the end of h count as having no depth and take the minimum depth.
    const real depth = std::max(i <= h.size() ? h(i) : 0.0f, hmin);
    // The period divides here and must not be 0.
    const real omega = two_pi / w.Wper(i);
    const real k = wavenumber(run.diag, omega, w.Wang(i), depth, 0.0f, 0.0f);
    // The length has to be stored before the orbital velocity, which reads it.
    w.Wlen(i) = two_pi / k;
    w.Worb(i) = wave_orbital_velocity(depth, w.Whgt(i), w.Wper(i), w.Wlen(i));
    w.Worbrep(i) = wave_tanh_factor(depth, w.Whgt(i), w.Wper(i));
  }
}

}  // namespace xur
