/*
 * Sizes the wave arrays on the flow cells, frees the wave grid's coordinates and spacings, and
 * fits the wave fields to the flow's present depth and wetness. Allocation must come first, since
 * the records, the steering step and the update share these arrays. The update changes height,
 * forcing and roller in place, so it counts on the steering step having written them afresh in the
 * coupled modes.
 */
#include "coupling/wave_fields.h"

#include <algorithm>

#include "frame/constants.h"
#include "wave/physics/wave_formulas.h"
#include "run/finite_guard.h"
#include "run/model_run.h"
#include "wave/physics/dispersion_current.h"

namespace xur {

namespace {
constexpr real energy_per_density = 0.613125f;  // g / 16, m/s^2
}  // namespace

void steer_alloc_flowgrid(model_run& run) {
  wave_on_flow& w = run.coupling.waves;
  const grid_geometry& g = run.geometry;
  const int n = std::max(g.ncellsD, 0);
  for (array1<real>* a : {&w.Whgt, &w.wunitx, &w.wunity, &w.Wang, &w.Worb, &w.Worbrep, &w.wavestrx,
                          &w.wavestry, &w.wavediss, &w.wavebrk, &w.wave_roller_fl, &w.Whgt1, &w.Whgt2,
                          &w.wunitx1, &w.wunitx2, &w.wunity1, &w.wunity2, &w.wavestrx1, &w.wavestrx2,
                          &w.wavestry1, &w.wavestry2, &w.wavediss1, &w.wavediss2, &w.wavebrk1, &w.wavebrk2,
                          &w.u_flwav, &w.v_flwav}) {
    a->resize(n, 0.0f);
  }
  // Lengths and periods start at 1, not 0, because the update divides by the period.
  for (array1<real>* a : {&w.Wlen, &w.Wper, &w.Wper1, &w.Wper2}) a->resize(n, 1.0f);
  w.wavfl_ij.resize(2, n, 0);
  w.wavfl_weights.resize(4, n, 0.0f);

  // One active cell deeper than the drying depth starts every cell wet.
  bool any_wet = false;
  // Depth here is the bed elevation with its sign turned: a bed at -2 m counts as 2 m deep.
  for (int i = 1; i <= std::min(g.ncells, n) && !any_wet; ++i) any_wet = -g.zb(i) > run.flow_constants.drying_depth;
  w.wet_steer.resize(n, any_wet ? 1.0f : 0.0f);
}

// setup_exchange calls this last, once the coefficients and the roller spacings are formed.
void steer_dealloc(model_run& run) {
  wave_grid_fields& e = run.coupling.wave_grid;
  e.x_wg.clear();
  e.y_wg.clear();
  e.dx_wg.clear();
  e.dy_wg.clear();
}

void wave_flow_update(model_run& run) {
  wave_on_flow& w = run.coupling.waves;
  flow_state& f = run.flow;
  const int ncells = run.geometry.ncells;
  const bool mass_flux = run.flow_constants.wave_mass_flux_on;
  const bool roller_flux = mass_flux && run.coupling.roller.roller_on && run.coupling.roller.roller_mass_flux;
  const bool keep_wet = run.sediment.settings.calc_sed;
  const real density = run.flow_constants.water_density;

  for (int i = 1; i <= ncells; ++i) {
    const real h = f.h(i);
    const real T = w.Wper(i);
    const real wet = static_cast<real>(f.iwet(i));
    const real omega = two_pi / T;
    // The height is capped by depth: 2.5 m waves in 2 m of water become 1.76 m, and a dry cell
    // gets 0.
    const real H = std::min(w.Whgt(i), 0.88f * h) * wet;
    const real k = wavenumber_current(w.Wang(i), h, f.u(i), f.v(i), omega).k;
    w.Whgt(i) = H;
    w.wavestrx(i) *= wet;
    w.wavestry(i) *= wet;
    const real L = two_pi / k;
    w.Wlen(i) = L;
    w.Worb(i) = wave_orbital_velocity(h, H, T, L);
    w.Worbrep(i) = wave_tanh_factor(h, H, T);

    if (mass_flux) {
      real energy = energy_per_density * H * H;
      if (roller_flux) {
        w.wave_roller_fl(i) *= wet;
        // Dividing by density brings the roller to the per-density units of the wave energy.
        energy += w.wave_roller_fl(i) / density;
      }
      // Energy over depth and phase speed: H = 2 m, h = 2 m, L = 20 m, T = 5 s give 2.4525 / 2 /
      // 4, about 0.31 m/s.
      const real F = wet * energy / h / (L / T);
      f.us(i) = w.wunitx(i) * F;
      f.vs(i) = w.wunity(i) * F;
    }
    // A cell once wet stays marked until the next exchange resets the marks to 0.
    if (keep_wet) w.wet_steer(i) = std::max(w.wet_steer(i), wet);
  }
  // The flow and the sediment take these up in this step.
  const char* fed_by = "the wave fields taken from the wave model, and the flow's depths and currents";
  guard_cells(run, w.Whgt, "Wave height", fed_by);
  guard_cells(run, w.Wlen, "Wave length", fed_by);
  guard_cells(run, w.Worb, "Wave orbital velocity", fed_by);
  guard_cells(run, w.wavestrx, "Wave forcing (x)", fed_by);
  guard_cells(run, w.wavestry, "Wave forcing (y)", fed_by);
  if (mass_flux) {
    guard_cells(run, f.us, "Wave mass transport velocity (x)", fed_by);
    guard_cells(run, f.vs, "Wave mass transport velocity (y)", fed_by);
  }
}

}  // namespace xur
