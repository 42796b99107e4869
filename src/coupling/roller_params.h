#pragma once
// Settings of the surface roller. The hydrodynamic cards set the mass-flux
// switch; the roller's own cards come with the roller.

namespace xur {

struct roller_params {
  bool roller_on = false;         // the surface roller model runs
  bool roller_mass_flux = false;  // the roller adds its mass flux to the wave mass-flux velocity
};

}  // namespace xur
