/*
 * Turns one cell's wavelength, depth, frequency and height into a breaking rate. The cell function
 * reads the row's work columns and leaves the arithmetic to the dissipation function, then stores
 * flag and dissipation.
 */
#include "wave/physics/breaking_battjes_janssen.h"

#include <cmath>

#include "run/model_run.h"
#include "wave/physics/depth_limited_height.h"

namespace xur {

namespace {
constexpr real g_quarter = 2.4525f;           // g / 4, g = 9.81 m/s^2
constexpr real eight_over_g = 0.8154944f;     // 8 / g
constexpr real sqrt2 = 1.4142135f;
}  // namespace

breaking_rate wave_breaking_dissipation(real hmax, real hrms, real fr) {
  if (hrms < 1.0e-4f) return {};
  // At hrms = hmax the fit itself gives about 1, so the cap joins without a jump; at 0.6 hmax it
  // gives about 0.066.
  const real qbf = hrms >= hmax ? 1.0f : 15.7053f * std::exp(-2.754f / std::pow(hrms / hmax, 1.342f));
  if (qbf <= 0.02f) return {};
  const real diss = -g_quarter * fr * qbf * hmax * hmax;
  return {qbf, diss, 1, -eight_over_g * diss / (hrms * hrms)};
}

real breaking_limited_frac(model_run& run, int /*cell_type*/, int i, int p, int j) {
  wave_results& res = run.wave.results;
  // Cleared first, so an early return leaves no values of an earlier evaluation.
  res.brk_flag(i, j) = 0;
  res.brk_diss(i, j) = 0.0f;

  const array2<real>& work = run.wave_column.wave_column_work;
  const real two_pi = run.wave.consts.two_pi;
  const real length = work(p, work_length);
  if (!(length > 0.0f)) return 0.0f;
  const real k = two_pi / length;
  if (k < 1.0e-6f) return 0.0f;

  const real hmax = wave_height_limit(work(p, work_depth), k);
  const real fr = work(p, work_sigma) / two_pi;
  const real hrms = run.wave_column.row_hgt(j) / sqrt2;
  const breaking_rate b = wave_breaking_dissipation(hmax, hrms, fr);
  res.brk_diss(i, j) = b.diss;
  res.brk_flag(i, j) = b.flag;
  return b.q;
}

}  // namespace xur
