#include "sediment/setup/sed_standin.h"

namespace xur {

void sed_print(model_run&) {}

}  // namespace xur
