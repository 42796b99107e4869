// Stand-in for the boundary forcing until it lands: no boundary forces a
// face.

#include "boundary/forcing/bnd_forcing.h"

namespace xur {

void bnd_face_flux(model_run&) {}
void bnd_scalar_ghost(model_run&, array1<real>&) {}

}  // namespace xur
