#pragma once
// The quasi-three-dimensional module: settings, cards and summary, and the
// per-cell routines that rebuild each wet cell's vertical current profile
// (vertical_profiles.h) from its depth-mean current, bed stress, the
// surface stress of breaking waves and wind, the wind itself and the
// streamline curvature, and reduce it to dispersion coefficients, surface
// and wave-weighted currents, layer velocities and sediment-flux dispersion.
//
// A beta feature outside the run: only q3d_defaults runs (in the defaults
// pass); the card loop does not offer cards to q3d_cards and nothing calls
// the initialisation, summary or per-step routines. The per-cell routines
// visit the active cells 1 to ncells. Wave fields count as present in run
// modes 3 and above when they are allocated.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
class card_stream;

void q3d_defaults(model_run& run);
// Claims the module's keywords and reads their values from the card's own
// line; false for any other keyword.
bool q3d_cards(model_run& run, card_stream& cards, const std::string& keyword);
void q3d_summary(model_run& run);
void q3d_init(model_run& run);

// Scalar results of q3d_profile. kind: 0 none, 1 streamwise LOG, 2
// streamwise POWER, 3 surf-zone QUAD, 4 surf-zone LOG.
struct q3d_cell_profile {
  int kind = 0;
  real du = 0, dv = 0;    // current relative to the wave mass flux
  real tx = 0, ty = 0;    // secondary-flow amplitudes
  real wrx = 0, wry = 0;  // wind relative to the current
  real zb = 0, zs = 0;    // bed and wind-layer roughness ratios
  real kappa = 0;         // streamline curvature (kept when not computed)
  real nu = 0, nu_b = 0, s = 0;  // eddy viscosity, its bed value and slope
};

void q3d_dispersion(model_run& run);
// The profile of one cell at sigma(1..n) into u and v; a dry cell gets
// zeros, and with no profile chosen (kind 0) u and v keep their values.
void q3d_profile(model_run& run, int cell, int n, const array1<real>& sigma, q3d_cell_profile& out, array1<real>& u,
                 array1<real>& v);
void q3d_layer_profiles(model_run& run);
void q3d_sed_dispersion(model_run& run);
// Needs wc_vel_x and wc_vel_y (wave-current interaction on).
void q3d_surface_current(model_run& run, array1<real>& surf_u, array1<real>& surf_v);
void q3d_wave_current(model_run& run, array1<real>& wav_u, array1<real>& wav_v);

}  // namespace xur
