#include "wave/physics/radstress_forcing.h"

namespace xur {

// Until the forcing lands, force_x and force_y stay as the start of the pass left them.
void wave_radstress_forcing(model_run&) {}

}  // namespace xur
