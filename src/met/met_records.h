#pragma once
// The meteorological forcing's settings and per-cell fields, as far as the
// flow's momentum assembly reads them: the reference frame of the wind
// stress, the switches of the wind and pressure inputs, the wind curve's
// current wind and stress, and the per-cell wind, stress, drag and pressure
// gradient. With every switch off (the defaults) no wind or pressure acts.
// The meteorological cards and updates fill them; until those land, tests
// set them by hand.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// Wind settings and run-time scalars.
struct met_params {
  int ref_frame = 0;              // 0 EULERIAN: stress from the wind alone; 1 LAGRANGIAN: drag of the relative wind
  real stress_factor = 0.0012f;   // factor of every wind stress and drag formula
  real curve_windx = 0.0f;        // m/s, wind of the wind curve now (not ramped)
  real curve_windy = 0.0f;
  real curve_taux = 0.0f;         // m^2/s^2, EULERIAN stress of the wind curve now, over the water density (ramped)
  real curve_tauy = 0.0f;
  bool met_stations_on = false;   // met stations are given
  bool wind_curve_on = false;     // a spatially constant wind curve is given
  bool pres_curve_on = false;     // an atmospheric pressure curve is given
  bool wind_field_on = false;     // a gridded wind field is read
  int field_type = 0;             // kind of gridded field files; 7: they give the wind stress, not the wind
  bool precip_on = false;         // precipitation and evaporation act on the water level
  real precip_rate = 0.0f;        // m/h of water, precipitation now
  real evap_rate = 0.0f;          // m/h of water, evaporation now
};

// Pressure settings.
struct met_pres_vars {
  bool pres_field_on = false;  // a gridded atmospheric pressure field is read
};

// Per-cell fields, sized by the forcing that fills them.
struct met_fields {
  array1<real> windx, windy;                    // m/s, wind at 10 m
  array1<real> tauwindx, tauwindy;              // m^2/s^2, EULERIAN wind stress over the water density
  array1<real> wind_drag_term;                  // m^3/s, LAGRANGIAN drag of the relative wind, times the cell area
  array1<real> pressatm;                        // Pa, atmospheric pressure
  array1<real> pressatm_gradx, pressatm_grady;  // Pa/m, its gradient
};

}  // namespace xur
