#pragma once
// The quasi-three-dimensional module's records: its settings and the
// per-cell results it derives from the vertical velocity profiles.
//
// The module is a beta feature that no step of a run calls: the defaults
// pass stores the defaults below (the sediment step reads the eddy
// viscosity coefficients), and everything else keeps its zero state unless
// a caller sets it up. Before the defaults pass every switch is off and
// every coefficient, count and index is 0.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct q3d_settings {
  bool quasi3d_mode = false;        // module on (default off)
  bool quasi3d_to_flow = false;     // the dispersion terms act on the flow (default on)
  bool wave_current_on = false;     // wave-current interaction (default off)
  real wave_current_factor = 0.0f;  // factor of the wave-current correction of the dispersion (0.5)
  int wave_effective_velocity = 0;  // 0 NONE, 1 MEAN, 2 SURFACE, 3 WEIGHTED (1); read but used by nothing
  int streamwise_profile = 0;       // 0 NONE, 1 LOG, 2 POWER (1)
  int transverse_profile = 0;       // 0 NONE, 1 LINEAR (0)
  int surfzone_profile = 0;         // 0 NONE, 1 QUAD, 2 LOG (0); NONE is treated as LOG
  real visc_base = 0.0f;            // m^2/s, background vertical eddy viscosity (1.0e-4)
  real visc_celerity = 0.0f;        // coefficient of the celerity term (0)
  real visc_shear = 0.0f;           // coefficient of the shear-velocity term (0.067)
  real visc_efficiency = 0.0f;      // factor of the breaking-wave surface stress (0.5)
  real visc_slope_base = 0.0f;      // m/s, base slope of the linear surf-zone viscosity (0.05)
  real visc_slope_coef = 0.0f;      // coefficient of the wave-height dependent slope (0.0085)
  int nvert = 0;                    // levels of the single-cell profile, 5 to 100 (50)
  bool quasi3d_layers = false;      // layer output on (default off)
  int nlayers = 0;                  // layers, 2 to 10 (3)
};

// Arrays of the module (1-based; N = ncellsD, K = nsed), allocated by q3d_init.
struct q3d_fields {
  array1<real> disp_xx, disp_xy, disp_yy;  // (N) m^3/s^2, dispersion coefficients
  array1<real> wc_vel_x, wc_vel_y;         // (N) m/s, current deviation for wave-current interaction
  array2<real> sed_disp_x, sed_disp_y;     // (N, K) sediment-flux dispersion, only with sediment transport
  array1<real> sigma_grid;                 // (nvert) relative heights k / (nvert + 1)
  array1<real> prof_u, prof_v;             // (nvert) m/s, profile last computed for an observation cell
  array1<real> layer_sigma;                // (nlayers) relative layer heights
  array2<real> layer_u, layer_v;           // (nlayers, N) m/s, velocities at the layer heights
  array1<real> column_u, column_v;         // (nlayers) scratch: one cell's layer profile
};

}  // namespace xur
