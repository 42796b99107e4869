#include "wave/physics/march_inputs.h"

namespace xur {

void fit_march_inputs(march_inputs& in, int ni, int nj, int nbins) {
  in.wind_weights.resize(nbins);
  in.depth_node.resize(ni + 1, nj + 1);
  in.cur_u_face.resize(ni + 1, nj + 1);
  in.cur_v_face.resize(ni + 1, nj + 1);
  in.col_flag2.resize(ni);
  in.row_height_ref.resize(nj);
}

}  // namespace xur
