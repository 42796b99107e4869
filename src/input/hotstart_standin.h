#pragma once
// Stand-in for the initial condition reader and the hot start completion
// until they land: nothing is read, the start stays as the cards left it.

namespace xur {

struct model_run;

void read_initial_cond(model_run& run);
void hotstart_init(model_run& run);

}  // namespace xur
