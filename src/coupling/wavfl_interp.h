#pragma once
// Fields of the wave grid carried onto the flow grid by the coupling's
// interpolation coefficients, every wave cell counted as wet.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// out(i), i = 1..ncells: -999.0 where no wave cell contributes.
void wavfl_interp_scal(model_run& run, const array2<real>& wave_field, array1<real>& out);
void wavfl_interp_vec(model_run& run, const array2<real>& wave_x, const array2<real>& wave_y, array1<real>& out_x,
                      array1<real>& out_y);

}  // namespace xur
