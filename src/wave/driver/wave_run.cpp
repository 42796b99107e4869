#include "wave/driver/wave_run.h"

#include "run/model_run.h"

namespace xur {

// The wave model is not built yet: a run of it does nothing.
void wave_model_run(model_run&) {}

}  // namespace xur
