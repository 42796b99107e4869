#pragma once

namespace xur {

struct model_run;

// Runs the wave model: the whole simulation in a wave-only run, one
// spectrum per steering time in a coupled run.
void wave_model_run(model_run& run);

}  // namespace xur
