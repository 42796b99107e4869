#pragma once
// Stand-in for the sediment summary until it lands.

namespace xur {

struct model_run;

void sed_print(model_run& run);

}  // namespace xur
