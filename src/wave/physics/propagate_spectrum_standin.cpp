#include "wave/physics/propagate_spectrum.h"

namespace xur {

// Until the march lands, the fields stay as the start of the pass left them.
void propagate_spectrum(model_run&, int&) {}

}  // namespace xur
