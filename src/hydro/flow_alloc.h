#pragma once
// The flow state's arrays (numerics/flow_state.h), made once the grid and
// the hydrodynamic settings are known and released at the end of the run.

namespace xur {

struct model_run;

// Makes the arrays of the sets the run's settings ask for, every cell wet
// and every other value 0; the arrays of the other sets are released.
void hydro_alloc(model_run& run);
// Releases every array.
void hydro_dealloc(model_run& run);

}  // namespace xur
