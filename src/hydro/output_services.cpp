/*
 * Fills the output's table of callbacks with hydrodynamic routines, so that the output reaches
 * them through the run record; a lambda adapts continuity_residual to its slot.
 */
#include "hydro/output_services.h"

#include "hydro/bed_friction.h"
#include "hydro/hydro_checks.h"
#include "hydro/streamline_curvature.h"
#include "run/model_run.h"

namespace xur {

void hydro_output_services(model_run& run) {
  hydro_services& h = run.output.hydro;
  h.continuity_residual = [](model_run& r, array1<real>& res) { continuity_residual(r, res); };
  h.streamline_curvature = streamline_curvature;
  h.wave_friction_factor = apparent_roughness_ratio;
}

}  // namespace xur
