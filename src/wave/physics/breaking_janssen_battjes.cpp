/*
 * Computes a breaking rate whose dissipation grows with the cube of the height over the depth. The
 * cell function derives wavenumber, height limit and frequency from the row's work columns, passes
 * them to the dissipation function and records its flag and dissipation.
 */
#include "wave/physics/breaking_janssen_battjes.h"

#include <algorithm>
#include <cmath>

#include "numerics/special_functions.h"
#include "run/model_run.h"
#include "wave/physics/depth_limited_height.h"

namespace xur {

namespace {
constexpr real shape = 0.942809f;          // 4 / (3 sqrt 2)
constexpr real scale = 2.601269f;          // 3 sqrt 2 g / 16, g = 9.81 m/s^2
constexpr real eight_over_g = 0.8154944f;  // 8 / g
constexpr real sqrt2 = 1.4142135f;
}  // namespace

breaking_rate wave_breaking_dissipation_erf(real h, real hmax, real hrms, real fr) {
  if (hrms < 1.0e-4f) return {};
  const real b = hmax / hrms;
  // The sum can pass 1, hence the clamp: b = 1 gives 1 + 0.867 - 0.843 = 1.024, held at 1, while b
  // = 2 gives about 0.195.
  real p = 1.0f + shape * (1.5f * b + b * b * b) * std::exp(-b * b) - erf_series(b);
  p = std::clamp(p, 0.0f, 1.0f);
  if (p <= 0.05f) return {};
  const real diss = -scale * fr * p * hrms * hrms * hrms / std::max(h, 1.0e-4f);
  return {p, diss, 1, -eight_over_g * diss / (hrms * hrms)};
}

real breaking_limited_erf(model_run& run, int cell_type, int i, int p, int j) {
  wave_results& res = run.wave.results;
  res.brk_flag(i, j) = 0;
  res.brk_diss(i, j) = 0.0f;
  // Tested after the clearing, so a skipped cell holds zeros.
  if (run.wave_column.reflection_pass_flag || cell_type >= cell_lee_wall_below) return 0.0f;

  const array2<real>& work = run.wave_column.wave_column_work;
  const real two_pi = run.wave.consts.two_pi;
  const real length = work(p, work_length);
  // Written as a negation so that a NaN wavelength also returns zero.
  if (!(length > 0.0f)) return 0.0f;
  const real k = two_pi / length;
  if (k < 1.0e-6f) return 0.0f;

  const real depth = work(p, work_depth);
  const real hmax = wave_height_limit(depth, k);
  const real fr = work(p, work_sigma) / two_pi;
  const real hrms = run.wave_column.row_hgt(j) / sqrt2;
  const breaking_rate b = wave_breaking_dissipation_erf(depth, hmax, hrms, fr);
  res.brk_diss(i, j) = b.diss;
  res.brk_flag(i, j) = b.flag;
  return b.q;
}

}  // namespace xur
