#pragma once
// Stand-in for the meteorological initialisation and summary until they
// land: nothing is set up and nothing is printed.

namespace xur {

struct model_run;

void met_init(model_run& run);
void met_print(model_run& run);

}  // namespace xur
