#pragma once
// The flow's constants that the modules beside the flow model read as well
// as the flow model itself: the water's density and viscosity, the depths
// below which a cell is dry or no shallower, the skewness switch of face
// values, the wave mass-flux switch and the weights of the three-level
// time derivative. The hydrodynamic cards set them, the hydrodynamic
// initialisation derives the density, the viscosity, the least depth and
// the weights; everything else only reads them. The record stands with the
// flow fields, where its lowest reader is (the face values and the Riemann
// fluxes); the rest of the flow's parameters stay in hydro_params.

#include "frame/real.h"

namespace xur {

struct flow_constants {
  real water_density = 1025.0f;       // kg/m^3
  real kin_viscosity = 1.1812e-6f;    // m^2/s (viscosity)
  real min_depth = 0.05f;             // m, floor of the total depth
  real drying_depth = 0.05f;          // m, a cell shallower than this is dry
  bool SKEWNESS_CORRECTION = true;    // skewness correction of face values (skewness_on)
  bool wave_mass_flux_on = false;     // wave (Stokes) mass-flux velocity in the flow equations
  // Weights of the new, previous and second previous level in the
  // three-level time derivative (time_coef0 to time_coef2).
  real time_w0 = 0.0f, time_w1 = 0.0f, time_w2 = 0.0f;
};

}  // namespace xur
