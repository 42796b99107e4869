#pragma once

namespace xur {

struct model_run;

// The previous time levels of the flow, sediment and salinity fields :=
// the current ones (and the step of the stored level := the step in
// force). Called once per step by the flow driver and by the hot start.
void store_prev_levels(model_run& run);

}  // namespace xur
