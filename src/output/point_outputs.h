#pragma once
// Time series at chosen cells: the observation cells and the save points,
// written at the end of the output step.

namespace xur {

struct model_run;

void out_obs_cells(model_run& run);
void out_save_points(model_run& run);

}  // namespace xur
