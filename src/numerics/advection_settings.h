#pragma once
// The advection-scheme setting of the run; the hydrodynamic card routine
// sets it from the ADVECTION_SCHEME card by its name in
// advection_scheme_names (numerics/convection_choice.h).

namespace xur {

struct advection_settings {
  int advection_scheme = 4;  // EXPONENTIAL
};

}  // namespace xur
