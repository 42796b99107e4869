#pragma once
// Stand-in for the boundary summary until it lands: no summary.

namespace xur {

struct model_run;

void bnd_print(model_run& run);

}  // namespace xur
