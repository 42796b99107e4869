// Boundary face fluxes from the ghost velocities, and the zero-gradient
// copy of a scalar into the ghost cells beyond every boundary string.

#include "boundary/forcing/bnd_forcing.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

void bnd_list_face_flux(model_run& run, int n, const array1<int>& cells, const array1<int>& faces) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int j = 1; j <= n; ++j) {
    const int c = cells(j), k = faces(j), gh = g.cell2cell(k, c);
    const real q =
        static_cast<real>(f.iwet(c)) * g.ds(k, c) * f.hk(k, c) * (g.fnx(k, c) * f.u(gh) + g.fny(k, c) * f.v(gh));
    f.flux(k, c) = q;
    f.flux(g.face_back(k, c), gh) = -q;
  }
}

void bnd_face_flux(model_run& run) {
  // The kinds whose faces pass their ghost velocities on: the level kinds
  // have their face fluxes from the pressure correction.
  for_each_bnd_kind(run.bnd, [&](auto kind, const auto& list, int count) {
    constexpr bnd_behaviour behaviour = decltype(kind)::behaviour;
    if constexpr (behaviour == bnd_behaviour::flux || behaviour == bnd_behaviour::cross_shore) {
      for (int n = 1; n <= count; ++n) {
        const auto& r = list(n);
        if (r.ncells > 0) bnd_list_face_flux(run, r.ncells, *r.cells, *r.faces);
      }
    }
  });
  struct_face_flux(run);
}

// A ghost cell shared by two strings keeps the later string's value.
void bnd_scalar_ghost(model_run& run, array1<real>& values) {
  const grid_geometry& g = run.geometry;
  const bnd_lists& b = run.bnd;
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bnd_string_record& str = b.bnd_string(s);
    for (int j = 1; j <= str.ncells; ++j) {
      const int c = str.cells(j);
      values(g.cell2cell(str.faces(j), c)) = values(c);
    }
  }
}

}  // namespace xur
