#pragma once
// The sediment inflow inputs: the flux and source records that the
// sediment cards and the boundaries' identification groups name.

namespace xur {

struct model_run;

// Builds the sediment flux and source records at start-up.
void sed_bnd_read(model_run& run);

}  // namespace xur
