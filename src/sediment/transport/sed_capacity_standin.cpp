// Until the hiding and exposure formulas land: varsigma stays as the
// sediment initialisation made it, 1, the value of every formula for a
// single class.

#include "sediment/transport/sed_capacity.h"

namespace xur {

void sed_hiding_update(model_run&, int) {}

}  // namespace xur
