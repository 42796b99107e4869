#include "coupling/wavfl_interp.h"

#include "coupling/interp_apply.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real fill = -999.0f;

// Cells that no coefficient serves keep what the caller's array holds:
// they are given the fill value first.
bool ready(const model_run& run, const array2<real>& field) {
  return run.coupling.waves.wavfl_ij.size2() >= run.geometry.ncellsD && !field.empty();
}

}  // namespace

void wavfl_interp_scal(model_run& run, const array2<real>& wave_field, array1<real>& out) {
  const int n = run.geometry.ncellsD;
  for (int i = 1; i <= n; ++i) out(i) = fill;
  if (!ready(run, wave_field)) return;
  const array2<int>& all = every_wave_point(run.coupling.wave_grid);
  interp_apply_scalar_extrap(wave_field, all, run.coupling.waves.wavfl_ij, run.coupling.waves.wavfl_weights, n, out, fill, 1);
}

void wavfl_interp_vec(model_run& run, const array2<real>& wave_x, const array2<real>& wave_y, array1<real>& out_x,
                      array1<real>& out_y) {
  const int n = run.geometry.ncellsD;
  for (int i = 1; i <= n; ++i) out_x(i) = out_y(i) = fill;
  if (!ready(run, wave_x)) return;
  const array2<int>& all = every_wave_point(run.coupling.wave_grid);
  interp_apply_vector_extrap(wave_x, wave_y, all, run.coupling.waves.wavfl_ij, run.coupling.waves.wavfl_weights, n, out_x, out_y,
                             fill, 1);
}

}  // namespace xur
