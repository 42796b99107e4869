#pragma once
// The wave fields on the flow grid (wave_on_flow.h): their allocation once
// per run and their per-step update.
//
// wave_flow_update runs at the start of every hydrodynamic step while the
// wave side of the coupling is active, after the wet/dry update. For every
// active cell i (ghost cells keep what the steering step put there):
//
//   omega = 2 pi / Wper                 (2 pi as 6.2831855)
//   Whgt  = min(Whgt, 0.88 h)           depth limit, before the wet mask
//   k     = wavenumber_current(Wang, h, u, v, omega)   (g = 9.806)
//   Whgt, wavestrx, wavestry *= iwet    nothing of them in a dry cell
//   Wlen  = 2 pi / k
//   Worb    = wave_orbital_velocity(h, Whgt, Wper, Wlen)
//   Worbrep = wave_tanh_factor(h, Whgt, Wper)
//
// With the wave mass flux on, the mass-flux (Stokes) velocity along the
// wave direction is the wave energy over the water density, the phase
// speed c = Wlen / Wper and the depth (linear theory, E / (rho c h) with
// E / rho = g H^2 / 16 = 0.613125 H^2), plus the roller's share when the
// roller and its mass flux are on (the roller field masked by iwet too):
//
//   F = iwet (0.613125 Whgt^2 [+ wave_roller_fl / rho]) / h / (Wlen / Wper)
//   us = wunitx F,  vs = wunity F
//
// With it off us, vs and the roller field are left alone. With sediment on,
// wet_steer = max(wet_steer, iwet) keeps the wet history since the last
// wave run.

namespace xur {

struct model_run;

// Allocates every array of the wave fields with ncellsD entries (none when
// ncellsD is negative): Wlen, Wper, Wper1 and Wper2 start at 1, all others
// at 0, except wet_steer, which is 1.0 in every cell (ghost cells too) when
// any active cell has a still-water depth -zb above the drying depth, and
// 0.0 everywhere otherwise.
void steer_alloc_flowgrid(model_run& run);

// Releases the wave grid's coordinate arrays of the exchange set-up, once
// the interpolation coefficients are made.
void steer_dealloc(model_run& run);

// The per-step update above. One pass over the active cells; allocates
// nothing.
void wave_flow_update(model_run& run);

}  // namespace xur
