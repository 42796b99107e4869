/*
 * Carries wave-grid fields onto the flow cells with the stored wave-to-flow coefficients. The
 * scalar and the vector routine first preset their output to the fill value, then interpolate if
 * coefficients and field are there. The roller routine sizes its targets and hands them to these
 * two, according to which outputs are on.
 */
#include "coupling/wavfl_interp.h"

#include "coupling/interp_apply.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real fill = -999.0f;

// Cells that no coefficient serves keep what the caller's array holds:
// they are given the fill value first.
bool ready(const model_run& run, const array2<real>& field) {
  // Coefficients not yet allocated have fewer columns than there are cells, so the size test also
  // covers a call before the set-up.
  return run.coupling.waves.wavfl_ij.size2() >= run.geometry.ncellsD && !field.empty();
}

}  // namespace

void wavfl_interp_scal(model_run& run, const array2<real>& wave_field, array1<real>& out) {
  const int n = run.geometry.ncellsD;
  for (int i = 1; i <= n; ++i) out(i) = fill;
  if (!ready(run, wave_field)) return;
  const array2<int>& all = every_wave_point(run.coupling.wave_grid);
  interp_apply_scalar_extrap(wave_field, all, run.coupling.waves.wavfl_ij, run.coupling.waves.wavfl_weights, n, out, fill, extrapolate_scaled);
}

void wavfl_interp_vec(model_run& run, const array2<real>& wave_x, const array2<real>& wave_y, array1<real>& out_x,
                      array1<real>& out_y) {
  const int n = run.geometry.ncellsD;
  for (int i = 1; i <= n; ++i) out_x(i) = out_y(i) = fill;
  // Only the x component is tested, so both components have to be allocated together.
  if (!ready(run, wave_x)) return;
  const array2<int>& all = every_wave_point(run.coupling.wave_grid);
  interp_apply_vector_extrap(wave_x, wave_y, all, run.coupling.waves.wavfl_ij, run.coupling.waves.wavfl_weights, n, out_x, out_y,
                             fill, extrapolate_scaled);
}

void roller_fields_on_flow(model_run& run) {
  const out_settings& s = run.output.settings;
  const roller_wave_fields& r = run.coupling.roller_fields;
  wave_on_flow& w = run.coupling.waves;
  const int n = run.geometry.ncellsD;
  if (s.roller_stress_output) {
    // Sizing must come before the call, because wavfl_interp_vec writes the fill value up to
    // ncellsD before it checks anything.
    if (w.roller_stressx.size() != n) w.roller_stressx.resize(n);
    if (w.roller_stressy.size() != n) w.roller_stressy.resize(n);
    wavfl_interp_vec(run, r.frollx_wg, r.frolly_wg, w.roller_stressx, w.roller_stressy);
  }
  if (s.roller_dissipation_output) {
    if (w.roller_diss.size() != n) w.roller_diss.resize(n);
    wavfl_interp_scal(run, r.droll_wg, w.roller_diss);
  }
}

}  // namespace xur
