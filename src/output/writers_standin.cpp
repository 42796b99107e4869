// Stand-ins for the point writers until they land: each writes nothing.

#include "output/point_outputs.h"

namespace xur {

void out_obs_cells(model_run&) {}
void out_save_points(model_run&) {}

}  // namespace xur
