#pragma once
// Settings of the surface roller. The hydrodynamic cards set the mass-flux
// switch; the roller's own cards come with the roller.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct roller_params {
  bool roller_on = false;         // the surface roller model runs
  bool roller_mass_flux = false;  // the roller adds its mass flux to the wave mass-flux velocity
  real roller_diss_coef = 0.1f;   // roller dissipation coefficient
  real roller_efficiency = 1.0f;  // share of the wave dissipation that passes through the roller
};

// The roller solver's results on the wave grid, in coupled runs with the
// roller on.
struct roller_wave_fields {
  array2<real> dissipation;
  array2<real> stress_x, stress_y;
};

}  // namespace xur
