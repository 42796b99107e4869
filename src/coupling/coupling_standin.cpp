#include "coupling/coupling_standin.h"

#include "coupling/wave_fields.h"
#include "run/model_run.h"

namespace xur {

// A run whose cards name a wave simulation or wave datasets runs with calm
// waves rather than on an empty record.
void steer_init(model_run& run) {
  if (run.control.wave_flag) steer_alloc_flowgrid(run);
}

void steer_step(model_run&) {}

}  // namespace xur
