// Stand-ins for the nested boundaries still to come: no parent simulation
// is read.

#include "boundary/forcing/bnd_forcing.h"
#include "boundary/forcing/nest_update.h"

namespace xur {

void read_parent_wse(model_run&, int) {}
void read_parent_vel(model_run&, int) {}
void nest_bnd_wse_update(model_run&, int, int) {}
void nest_bnd_vel_update(model_run&, int) {}

}  // namespace xur
