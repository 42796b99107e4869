// Stand-in until the wave-to-flow interpolation lands: no wave cell
// contributes anywhere.

#include "coupling/wavfl_interp.h"

#include "run/model_run.h"

namespace xur {

void wavfl_interp_scal(model_run& run, const array2<real>&, array1<real>& out) {
  for (int i = 1; i <= run.geometry.ncells; ++i) out(i) = -999.0f;
}
void wavfl_interp_vec(model_run& run, const array2<real>&, const array2<real>&, array1<real>& out_x,
                      array1<real>& out_y) {
  for (int i = 1; i <= run.geometry.ncells; ++i) out_x(i) = out_y(i) = -999.0f;
}

}  // namespace xur
