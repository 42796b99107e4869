// Stand-ins for the parent set-up until it lands: parents and nested
// boundaries are left as the cards made them.

#include "boundary/forcing/parent_setup.h"

namespace xur {

void parent_sim_setup(model_run&, int) {}
void nest_wse_bnd_setup(model_run&, int) {}
void nest_wse_vel_bnd_setup(model_run&, int) {}
void parent_grids_release(model_run&) {}

}  // namespace xur
