#pragma once
// The flow model's records, held by the run as one sub-record (run.hydro):
// its parameters, the maxima of the last report, the residuals of the last
// outer iterations, the bed friction and the quasi-3D module. The constants
// that other modules share with the flow model stand beside the flow fields
// (flow_constants).

#include "hydro/friction_state.h"
#include "hydro/hydro_maxima.h"
#include "hydro/hydro_params.h"
#include "hydro/outer_history.h"
#include "hydro/q3d_settings.h"

namespace xur {

struct hydro_records {
  hydro_params settings;            // physical parameters and numerical switches
  hydro_maxima maxima;              // largest level, velocities and Courant number of the last report
  outer_history outer;              // residuals of the last outer iterations, for the convergence test
  friction_state friction;          // bottom-friction settings and coefficients
  xur::q3d_settings q3d_settings;   // quasi-3D module: settings and vertical eddy-viscosity coefficients
  xur::q3d_fields q3d_fields;       // quasi-3D module: dispersion, profiles and layer velocities per cell
};

}  // namespace xur
