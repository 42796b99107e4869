/*
 * Sets the top bed layer's thickness in each cell from its d50, by one of three rules chosen once
 * per call, so d50 must be current beforehand.
 */
#include "sediment/transport/mixing_layer.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"

namespace xur {

real wave_ripple_height(real psi, real A) {
  if (psi <= 10.0f) return 0.22f * A;
  // At psi = 10 this gives about 0.223 A, close to the branch above, and it falls to 0 towards psi
  // = 250.
  if (psi < 250.0f) return 2.8e-13f * std::pow(250.0f - psi, 5.0f) * A;
  return 0.0f;
}

void sed_mixlayer_thick(model_run& run) {
  const sed_params& s = run.sediment.settings;
  const array1<real>& d50 = run.sediment.bed.d50;
  array2<real>& db = run.sediment.bed.db;
  const real tmin = s.bed_layers_min_thickness, tmax = s.bed_layers_max_thickness;
  const int n = run.geometry.ncells;
  if (s.mixing_layer_constant) {
    const real tc = s.mixing_layer_constant_thickness;
    // The upper limit is applied last, so it wins over 2 d50; tmin plays no part.
    for (int i = 1; i <= n; ++i) db(i, 1) = std::min(std::max(tc, 2.0f * d50(i)), tmax);
  } else if (!waves_on_flow_grid(run.control.run_mode)) {
    for (int i = 1; i <= n; ++i) {
      db(i, 1) = std::min(std::max(71.4286f * d50(i), std::max(2.0f * d50(i), tmin)), tmax);
    }
  } else {
    const array1<real>& Worb = run.coupling.waves.Worb;
    const array1<real>& T = run.coupling.waves.Wper;
    for (int i = 1; i <= n; ++i) {
      const real psi = Worb(i) * Worb(i) / (s.subgrav * d50(i) + 1e-15f);
      const real A = Worb(i) * T(i) / two_pi;
      const real r = wave_ripple_height(psi, A);
      // With Worb = 0, r is 0 and 71.43 d50 remains, as without waves.
      db(i, 1) = std::min(std::max(0.5f * std::max(r, 142.857f * d50(i)), std::max(2.0f * d50(i), tmin)), tmax);
    }
  }
}

}  // namespace xur
