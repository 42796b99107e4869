#pragma once
// The hydrodynamics block of the settings summary, as the initialisation
// left the settings.

namespace xur {

struct model_run;

// Writes the block to the console and then to the diagnostic file.
void hydro_print(model_run& run);

}  // namespace xur
