// Stand-ins for the per-type boundary set-ups until they land: after its
// string is resolved a record is left as the cards made it.

#include "boundary/setup/bnd_type_setup.h"

namespace xur {

void mwse_bnd_setup(model_run&, int) {}
void mwse_vel_bnd_setup(model_run&, int) {}
void xshore_bnd_setup(model_run&, int) {}

}  // namespace xur
