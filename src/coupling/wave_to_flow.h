#pragma once
// The wave-to-flow transfer: after each wave model run of a coupled run the
// results of the spectrum just propagated become the next wave record on
// the flow grid.

namespace xur {

struct model_run;

void interp_wave_to_flow(model_run& run);

}  // namespace xur
