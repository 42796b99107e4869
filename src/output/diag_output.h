#pragma once
// The debug datasets: the current flow and sediment state written before a
// stop and by the debug checks of the equations.

namespace xur {

struct model_run;

void diag_output(model_run& run);

}  // namespace xur
