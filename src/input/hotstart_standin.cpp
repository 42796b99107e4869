/*
 * Both functions do nothing with the run, so model_run can stay incomplete here.
 */
#include "input/hotstart_standin.h"

namespace xur {

void read_initial_cond(model_run&) {}
void hotstart_init(model_run&) {}

}  // namespace xur
