// Until the transport step lands: the coefficients and capacities stay as
// they are (a test sets CtstarP itself).

#include "sediment/transport/sed_capacity.h"

namespace xur {

void sed_hiding_update(model_run&, int) {}
void sed_capacity_update(model_run&, int) {}

}  // namespace xur
