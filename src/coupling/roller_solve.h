#pragma once
// The surface roller on the wave grid, solved once per wave run between the
// wave model's results and their transfer to the flow grid.

namespace xur {

struct model_run;

void roller_solve(model_run& run);

}  // namespace xur
