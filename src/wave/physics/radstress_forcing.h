#pragma once
// The wave forcing of a pass: the radiation stresses the march left on the
// pass grid, differentiated along both axes, become force_x and force_y of
// wave_results (along the pass grid's axes), with the wave-grid roller
// when it is on; a second view adds its force to the first view's.

namespace xur {

struct model_run;

void wave_radstress_forcing(model_run& run);

}  // namespace xur
