// The flow driver. Until the card reader and the time loop are built, a
// flow run is framed by its start and end blocks only.

#include "frame/driver/model_main.h"
#include "run/model_run.h"

namespace xur {

void flow_main(model_run& run) {
  print_start_banner(run);
  print_end_banner(run);
}

}  // namespace xur
