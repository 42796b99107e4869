// Stand-ins for the boundary types still to come: no cross-shore string
// computes its level or currents and no parent simulation is read.

#include "boundary/forcing/bnd_forcing.h"
#include "boundary/forcing/nest_update.h"
#include "boundary/forcing/xshore_terms.h"

namespace xur {

void bnd_xshore_vel(model_run&) {}
void bnd_xshore_wse(model_run&) {}
void read_parent_wse(model_run&, int) {}
void read_parent_vel(model_run&, int) {}
void nest_bnd_wse_update(model_run&, int, int) {}
void nest_bnd_vel_update(model_run&, int) {}

}  // namespace xur
