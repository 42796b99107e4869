#pragma once
// Hands the output the hydrodynamic routines its solution datasets use.

namespace xur {

struct model_run;

void hydro_output_services(model_run& run);

}  // namespace xur
