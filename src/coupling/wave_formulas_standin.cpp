// Bodies of the flow-side wave formulas that the constant waves of the
// sediment model need, until the coupling's own module lands.

#include <algorithm>
#include <cmath>

#include "coupling/wave_formulas.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"

namespace xur {

namespace {
constexpr real g = 9.81f;
constexpr real pi = 3.14159265f;
}  // namespace

real wave_orbital_velocity(real h, real H, real T, real L) {
  // For h = 10, H = 2, T = 8 and L = 70, k h is 0.898 and its sinh 1.023, which gives 0.77 m/s;
  // neither bound acts.
  return pi * std::min(H, 0.78f * h) / (std::max(T, 2.0f) * std::sinh(std::min(2.0f * pi * h / L, 10.0f)));
}

real wave_tanh_factor(real h, real H, real T) {
  const real s = std::sqrt(h / g);
  return 0.19f * (1.0f + std::tanh(1.34f - 7.76f * s / T)) * H / s;
}

real wavenumber(diag_state& d, real omega, real theta, real h, real u, real v, real tolerance) {
  const real Ue = u * std::cos(theta) + v * std::sin(theta);
  const real x = omega * std::sqrt(h / g);
  const real k0 = x * x / std::pow(1.0f - std::exp(-std::pow(x, 2.4908f)), 0.4015f) / h;
  const real sigma0 = omega - Ue * k0;
  // The dispersion relation solved for its leading k, with k0 in the other places; 0.7 of that is
  // blended with 0.3 of k0.
  real k = 0.7f * sigma0 * sigma0 / (g * std::tanh(k0 * h)) + 0.3f * k0;
  for (int step = 1; step <= 6; ++step) {
    const real t = std::tanh(k * h);
    const real sigma = omega - Ue * k;
    const real f = g * k * t - sigma * sigma;
    // Derivative of f by k: 1 - t * t is the slope of tanh, and the last term arises because sigma
    // falls by Ue per unit of k.
    const real df = g * (t + k * h * (1.0f - t * t)) + 2.0f * sigma * Ue;
    const real next = k - f / df;
    // Both comparisons are false for a NaN, which therefore reaches the test below.
    if (next < 1e-6f || next > 1e6f) return 2.0f * k0;
    if (std::isnan(next)) {
      diag_write_block(d, {"ERROR: Calculated NaN value for wk in wavenumber", ff::list() << "wa=" << omega,
                           ff::list() << "wd=" << theta, ff::list() << "h=" << h, ff::list() << "u=" << u,
                           ff::list() << "v=" << v});
      return k0;
    }
    if (std::fabs(next - k) < tolerance) return next;
    k = next;
  }
  // Six steps without meeting the tolerance: the last iterate is returned and nothing is reported.
  return k;
}

}  // namespace xur
