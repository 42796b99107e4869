#include "boundary/setup/bnd_standin.h"

namespace xur {

void bnd_print(model_run&) {}

}  // namespace xur
