// Stand-in for the boundary forcing until it lands: no boundary forces a
// face.

#include "boundary/forcing/bnd_forcing.h"

#include "run/model_run.h"

namespace xur {

void bnd_update(model_run&) {}
void flux_distribute(model_run&) {}
void bnd_pcorr(model_run&) {}

// Without boundaries, walls or structures: the wet cells' diagonals are sp
// itself, and a dry cell's equation gives u = v = 0.
void bnd_momentum(model_run& run) {
  const int nc = run.geometry.ncells;
  flow_state& f = run.flow;
  for (int i = 1; i <= nc; ++i) {
    if (f.iwet(i) != 0) {
      f.spu(i) = f.sp(i);
      f.spv(i) = f.sp(i);
    } else {
      f.u(i) = 0.0f;
      f.v(i) = 0.0f;
      f.su(i) = 0.0f;
      f.sv(i) = 0.0f;
      f.sp(i) = -1.0f;
      f.spu(i) = -1.0f;
      f.spv(i) = -1.0f;
    }
  }
}

void bnd_face_flux(model_run&) {}
void bnd_scalar_ghost(model_run&, array1<real>&) {}

}  // namespace xur
