#pragma once
// Wave forcing from the bulk wave fields on the wave grid's exchange arrays.
//
// wave_forcing_wave_grid takes the momentum flux of the wave-driven mass
// transport out of the wave forces, which the flow model then carries
// through its mass-flux velocities. Per point with total depth h >= 0.01 m
// (htot_wg), height H, period T and direction unit vector (wx, wy):
//   k from the dispersion relation with the current (u_wg, v_wg),
//   c = (2 pi / k) / T,
//   F = 0.613125 H^2 / (c h)          (E / rho over c h: the mass-flux velocity)
//   Mxx = h (F wx)^2,  Mxy = h (F wx)(F wy),  Myy = h (F wy)^2
// (0 where h < 0.01 m). At every interior point, by centred differences over
// the roller's spacings roller_dxc, roller_dyc:
//   wavestrx_wg -= d(Mxx)/dx + d(Mxy)/dy
//   wavestry_wg -= d(Myy)/dy + d(Mxy)/dx
// The edge rows and columns keep their forces. The vectors are taken in
// whatever frame the caller holds them.

namespace xur {

struct model_run;

void wave_forcing_wave_grid(model_run& run);

}  // namespace xur
