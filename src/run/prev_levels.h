#pragma once

namespace xur {

struct model_run;

// The previous time levels of the flow, sediment and salinity fields :=
// the current ones (and the step of the stored level := the step in
// force). Called once per step by the flow driver and by the hot start.
void store_prev_levels(model_run& run);

// The sediment bed (elevation, top-layer fractions, layer thicknesses),
// the concentrations and the salinity := their previous levels, for a
// step that runs again with a smaller time step.
void restore_bed_and_salinity(model_run& run);

}  // namespace xur
