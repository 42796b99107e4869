#pragma once
// Stand-in for the sediment initialisation and summary until they land.

namespace xur {

struct model_run;

void sed_init(model_run& run);
void sed_print(model_run& run);

}  // namespace xur
