#pragma once
// Stand-in for the parts of the coupling that have not landed: the steering
// start-up only allocates the wave fields on the flow grid (calm waves:
// period 1 s, all else 0) when the wave side is active, and the steering
// step does nothing.

namespace xur {

struct model_run;

void steer_init(model_run& run);
void steer_step(model_run& run);

}  // namespace xur
