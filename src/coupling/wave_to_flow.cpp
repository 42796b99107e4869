#include "coupling/wave_to_flow.h"

namespace xur {

// Stand-in until the transfer lands: the next record keeps what it holds.
void interp_wave_to_flow(model_run&) {}

}  // namespace xur
