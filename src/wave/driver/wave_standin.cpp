#include "wave/driver/spectrum_loop.h"

namespace xur {

// Until records are read the spectrum input ends at once.
bool treat_next_spectrum(model_run&) { return false; }

}  // namespace xur
