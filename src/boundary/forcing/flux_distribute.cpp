// The total flow Q of each flux boundary shared over its cells by
// conveyance and put into the ghost cells beyond the open faces. Cell j
// (cell i, open face k, ghost g) weighs
//   w_j = hk^c iwet(i) iwet(g) / max(n_i, 1e-5)
// (c the boundary's conveyance exponent, n Manning's coefficient); the
// ghost velocity is w_j along the inflow direction theta, scaled so that
// the faces carry Q together:
//   S = sum_j ds hk (fnx u_g + fny v_g),   (u_g, v_g) *= Q / max(|S|, 1e-6),
// and each face takes F = ds hk iwet(i) iwet(g) (fnx u_g + fny v_g) out of
// cell i, -F out of the ghost cell. The flow imposed, T = -sum F, is
// checked against Q.

#include <algorithm>
#include <cmath>
#include <string>

#include "boundary/forcing/bnd_forcing.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"

namespace xur {

void flux_distribute(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& fs = run.flow;
  const array1<real>& manning = run.hydro.friction.cmann;
  bnd_lists& b = run.bnd;

  for (int n = 1; n <= b.nflux; ++n) {
    const flux_bnd_record& r = b.flux_bnd(n);
    if (r.ncells < 1) continue;
    const array1<int>& cells = *r.cells;
    const array1<int>& faces = *r.faces;
    const real theta = r.inflow_dir * deg_to_rad;
    const real cs = std::cos(theta), sn = std::sin(theta);

    real s = 0.0f;
    for (int j = 1; j <= r.ncells; ++j) {
      const int i = cells(j), k = faces(j), gh = g.cell2cell(k, i);
      const real hk = fs.hk(k, i);
      const real w = std::pow(hk, r.conveyance) * static_cast<real>(fs.iwet(i) * fs.iwet(gh)) /
                     std::max(manning(i), 1e-5f);
      fs.u(gh) = w * cs;
      fs.v(gh) = w * sn;
      s += g.ds(k, i) * hk * (g.fnx(k, i) * fs.u(gh) + g.fny(k, i) * fs.v(gh));
    }

    const real q = r.flux_now;
    const real scale = q / std::max(std::fabs(s), 1e-6f);
    real t = 0.0f;
    for (int j = 1; j <= r.ncells; ++j) {
      const int i = cells(j), k = faces(j), gh = g.cell2cell(k, i);
      fs.u(gh) *= scale;
      fs.v(gh) *= scale;
      const real f = g.ds(k, i) * fs.hk(k, i) * static_cast<real>(fs.iwet(i) * fs.iwet(gh)) *
                     (g.fnx(k, i) * fs.u(gh) + g.fny(k, i) * fs.v(gh));
      fs.flux(k, i) = f;
      fs.flux(g.face_back(k, i), gh) = -f;
      t -= f;
    }

    // No flow asked, none to miss.
    if (q != 0.0f && std::fabs((t - q) / q) > 0.001f) {
      diag_warning(run.diag, "Problem distributing flow at flux boundary ",
                   "  Flux Boundary:   " + (ff::list() << r.bid).str(),
                   "  Specified Flux:  " + (ff::list() << q << " m^3/s").str(),
                   "  Calculated Flux: " + (ff::list() << t << " m^3/s").str());
    }
  }
}

}  // namespace xur
