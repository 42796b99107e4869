// Stand-ins for the boundary types still to come: no cross-shore string
// computes its level or currents.

#include "boundary/forcing/bnd_forcing.h"
#include "boundary/forcing/xshore_terms.h"

namespace xur {

void bnd_xshore_vel(model_run&) {}
void bnd_xshore_wse(model_run&) {}

}  // namespace xur
