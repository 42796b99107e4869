#pragma once
// Radiation stresses and energy fluxes of the waves per cell of the pass
// grid, summed column by column during the march from the column's
// spectrum; the wave force is formed from the stresses after the march.
// Values are per unit water density: stresses in m^3/s^2, fluxes in
// m^4/s^3. Fields are (i, j) over the pass grid.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

struct radstress_work {
  array2<real> sxx;      // normal stress along the pass grid's x axis
  array2<real> sxy;      // shear stress
  array2<real> syy;      // normal stress along the y axis
  array2<real> eflux_x;  // energy flux along x; the second view adds to the first
  array2<real> eflux_y;  // energy flux along y

  // The wave forcing of the pass (cleared with the stresses).
  array2<real> roller_celerity;  // m/s, sqrt(g h) where the wave-grid roller runs
  array2<real> dsxx_dx;          // d sxx / dx
  array2<real> dsxy_dx;          // d sxy / dx
  array2<real> dsxy_dy;          // d sxy / dy
  array2<real> dsyy_dy;          // d syy / dy

  // Scratch of the forcing, kept from pass to pass: the roller (zero or
  // negative, as the breaking dissipation it grows from) and the saved
  // forces of a two-view time step.
  array2<real> roller_term;
  array2<real> force_save_x;
  array2<real> force_save_y;
};

// Start of a pass: the stresses are sized to the pass grid and zeroed; so
// are the fluxes, except in the second view of a time step, which adds its
// fluxes to the first view's.
void start_radstress_pass(model_run& run);

}  // namespace xur
