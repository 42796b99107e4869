#pragma once
// Physical parameters and numerical switches of the flow model that the
// hydrodynamic cards and initialisation set and the formulas of the flow
// model (and the gradients and face values of numerics) read.

#include "frame/real.h"

namespace xur {

struct hydro_params {
  real min_depth = 0.05f;         // m
  real drying_depth = 0.05f;      // m
  real water_density = 1025.0f;   // kg/m^3
  real kin_viscosity = 1.1812e-6f;  // m^2/s, card WATER_VISCOSITY_KINEMATIC
  bool wave_mass_flux_on = false;
  bool water_balance = false;     // card WATER_BALANCE
  int water_density_opt = 2;      // equation of state: 0 from salinity root, 1 Eckart, 2 UNESCO, 3 variant
  int viscosity_opt = 2;          // 1 fresh water, 2 seawater; other values keep kin_viscosity
  bool SKEWNESS_CORRECTION = true;  // card SKEWNESS_CORRECTION: gradients and face values on skewed cells
};

}  // namespace xur
