// Until the sediment boundary inputs land: no flux or source records.

#include "sediment/transport/sed_bnd_read.h"

namespace xur {

void sed_bnd_read(model_run&) {}

}  // namespace xur
