/*
 * Computes a face's flux once, from the cell that owns it, and gives the neighbour the negative,
 * so both cells agree on the water exchanged. A dry side makes the flux zero; bnd_face_flux must
 * run last to set the boundary faces.
 */
#include "hydro/initial_fluxes.h"

#include "boundary/forcing/bnd_forcing.h"
#include "run/model_run.h"

namespace xur {

void flux_init(model_run& run) {
  const grid_geometry& g = run.geometry;
  const array2<real>& fw = run.interp.face_weight;
  flow_state& f = run.flow;
  for (int i = 1; i <= g.ncells; ++i) {
    for (int m = 1; m <= g.nface_own(i); ++m) {
      const int k = g.face_own(m, i);
      const int j = g.cell2cell(k, i);
      const real w = fw(k, i);
      const real nx = g.fnx(k, i), ny = g.fny(k, i);
      const real un = (1.0f - w) * (f.u(i) * nx + f.v(i) * ny) + w * (f.u(j) * nx + f.v(j) * ny);
      const real q = g.ds(k, i) * f.hk(k, i) * static_cast<real>(f.iwet(i) * f.iwet(j)) * un;
      f.flux(k, i) = q;
      f.flux(g.face_back(k, i), j) = -q;
    }
  }
  bnd_face_flux(run);
}

}  // namespace xur
