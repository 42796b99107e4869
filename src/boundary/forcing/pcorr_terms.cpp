// Boundary terms of the pressure-correction equation, solved for pp with
// p = 9.81 eta. A water-level boundary fixes the corrected ghost pressure
// p(g) + pp(g) at 9.81 times its level:
//   pp(g) = 9.81 level - p(g);  su(c) += a pp(g);  sp(c) -= a;  acoef = 0.
// A dry cell's row makes its corrected pressure the weighted mean of its
// neighbours' (the wet ones when it has wet active neighbours, else its
// active ones weighted by dsxy).

#include "boundary/forcing/bnd_forcing.h"
#include "boundary/forcing/setup_correction.h"
#include "boundary/forcing/xshore_terms.h"
#include "frame/constants.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

// The dry cells' rows. Neighbour numbers of 0 or less stand for no cell:
// such a face has no neighbour and takes part in nothing.
void dry_cell_rows(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) != 0) continue;
    int wet = 0;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      if (nb >= 1 && nb <= g.ncells) wet += f.iwet(nb);
    }
    real sum_a = 0.0f, sum_ap = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      real a = 0.0f;
      if (nb >= 1) {
        if (wet > 0) {
          a = static_cast<real>(f.iwet(nb));
        } else if (nb <= g.ncells) {
          a = g.dsxy(k, i);
        }
        sum_ap += a * f.p(nb);
      }
      f.acoef(k, i) = a;
      sum_a += a;
    }
    f.su(i) = sum_ap - sum_a * f.p(i);
    // Without any neighbour the row would have no diagonal: pp = 0 keeps
    // the cell's pressure.
    f.sp(i) = sum_a > 0.0f ? 0.0f : -1.0f;
  }
}

void closed_faces(model_run& run, int n, const array1<int>& cells, const array1<int>& faces) {
  for (int j = 1; j <= n; ++j) run.flow.acoef(faces(j), cells(j)) = 0.0f;
}

// A water-level record with the set-up correction switch: corrected or
// plain level.
// A record whose set-up has not made its levels closes its faces.
template <class R>
bool made(model_run& run, const R& r) {
  if (r.wse_now.size() >= r.ncells) return true;
  closed_faces(run, r.ncells, *r.cells, *r.faces);
  return false;
}

template <class R>
void level_record(model_run& run, R& r, bool corr_on) {
  if (r.ncells < 1 || !made(run, r)) return;
  if (corr_on && r.wse_corr.size() >= r.ncells) {
    wse_setup_correction(run, r.ncells, *r.cells, *r.faces, r.wse_now, r.wse_corr);
    bnd_wse_dirichlet(run, r.ncells, *r.cells, *r.faces, r.wse_corr);
  } else {
    bnd_wse_dirichlet(run, r.ncells, *r.cells, *r.faces, r.wse_now);
  }
}

template <class R>
void plain_level_record(model_run& run, R& r) {
  if (r.ncells > 0 && made(run, r)) bnd_wse_dirichlet(run, r.ncells, *r.cells, *r.faces, r.wse_now);
}

// Cross-shore faces carry the string's own current (the momentum terms
// put it in the ghost cells, the face flux follows it), so the correction
// moves no water through them: a level held on an outflow face as well
// would count a correction flux that the face never passes on, and the
// volume would drift. The string's level is still worked out each time.
void xshore_faces(model_run& run) {
  flow_state& f = run.flow;
  bnd_lists& b = run.bnd;
  bnd_xshore_wse(run);
  for (int n = 1; n <= b.nxshore; ++n) {
    const xshore_bnd_record& r = b.xshore_bnd(n);
    for (int j = 1; j <= r.ncells; ++j) f.acoef((*r.faces)(j), (*r.cells)(j)) = 0.0f;
  }
}

}  // namespace

void bnd_wse_dirichlet(model_run& run, int n, const array1<int>& cells, const array1<int>& faces,
                       const array1<real>& level) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int j = 1; j <= n; ++j) {
    const int c = cells(j), k = faces(j), gh = g.cell2cell(k, c);
    const real a = f.acoef(k, c);
    f.pp(gh) = grav * level(j) - f.p(gh);
    f.su(c) += a * f.pp(gh);
    f.sp(c) -= a;
    f.acoef(k, c) = 0.0f;
  }
}

void bnd_pcorr(model_run& run) {
  bnd_lists& b = run.bnd;
  dry_cell_rows(run);
  for (int n = 1; n <= b.nflux; ++n) {
    const flux_bnd_record& r = b.flux_bnd(n);
    if (r.ncells > 0) closed_faces(run, r.ncells, *r.cells, *r.faces);
  }
  for (int n = 1; n <= b.ntidal; ++n) level_record(run, b.tidal_bnd(n), b.tidal_bnd(n).wse_corr_on);
  for (int n = 1; n <= b.nwse; ++n) level_record(run, b.wse_bnd(n), b.wse_bnd(n).wse_corr_on);
  for (int n = 1; n <= b.nmwse; ++n) plain_level_record(run, b.mwse_bnd(n));
  for (int n = 1; n <= b.nmwse_vel; ++n) plain_level_record(run, b.mwse_vel_bnd(n));
  xshore_faces(run);
  for (int n = 1; n <= b.nnest_wse; ++n) plain_level_record(run, b.nest_wse_bnd(n));
  for (int n = 1; n <= b.nnest_wse_vel; ++n) plain_level_record(run, b.nest_wse_vel_bnd(n));
  for (int n = 1; n <= b.ntdb_wse; ++n) level_record(run, b.tdb_wse_bnd(n), b.tdb_wse_bnd(n).wse_corr_on);
  for (int n = 1; n <= b.ntdb_wse_vel; ++n) {
    level_record(run, b.tdb_wse_vel_bnd(n), b.tdb_wse_vel_bnd(n).wse_corr_on);
  }
  struct_pcorr(run);
}

}  // namespace xur
