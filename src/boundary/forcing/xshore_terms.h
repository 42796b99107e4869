#pragma once
// The cross-shore boundaries' levels and velocities, integrated along each
// string from the local forcing balance.

namespace xur {

struct model_run;

// Fills wse_now, u_now and v_now of every cross-shore string.
void bnd_xshore_vel(model_run& run);
// Fills wse_now of every cross-shore string.
void bnd_xshore_wse(model_run& run);

}  // namespace xur
