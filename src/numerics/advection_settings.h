#pragma once
// The advection-scheme setting of the run; the hydrodynamic card routine
// sets it from the ADVECTION_SCHEME card by its name in
// advection_scheme_names (numerics/convection_choice.h).

namespace xur {

// The scheme codes that select something of their own; the code is the
// scheme's index in advection_scheme_names.
enum advection_scheme_code : int {
  advection_none = 0,
  advection_upwind = 1,
  advection_hybrid = 2,
  advection_power_law = 3,
  advection_exponential = 4,
  advection_hlpa = 5,
  advection_gamma = 6,
  advection_cubista = 7,
  advection_alvsmart = 8,
  advection_hoab = 9,
};

struct advection_settings {
  int advection_scheme = advection_exponential;
};

}  // namespace xur
