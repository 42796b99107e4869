// Boundary terms of the pressure-correction equation, solved for pp with
// p = 9.81 eta. A water-level boundary fixes the corrected ghost pressure
// p(g) + pp(g) at 9.81 times its level:
//   pp(g) = 9.81 level - p(g);  su(c) += a pp(g);  sp(c) -= a;  acoef = 0.
// A dry cell's row makes its corrected pressure the weighted mean of its
// neighbours' (the wet ones when it has wet active neighbours, else its
// active ones weighted by dsxy).

#include <type_traits>
#include <utility>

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

// A record whose set-up has not made its levels closes its faces.
template <class R>
bool made(model_run& run, const R& r) {
  if (r.wse_now.size() >= r.ncells) return true;
  closed_faces(run, r.ncells, *r.cells, *r.faces);
  return false;
}

// The records that carry the set-up correction switch and its level.
template <class R, class = void>
struct has_setup_correction : std::false_type {};
template <class R>
struct has_setup_correction<R, std::void_t<decltype(std::declval<R&>().wse_corr_on)>> : std::true_type {};

// The level of one record's ghost cells, with the wind and wave set-up
// along the string where its switch asks for it.
template <class R>
void level_record(model_run& run, R& r) {
  if (r.ncells < 1 || !made(run, r)) return;
  if constexpr (has_setup_correction<R>::value) {
    if (r.wse_corr_on && r.wse_corr.size() >= r.ncells) {
      wse_setup_correction(run, r.ncells, *r.cells, *r.faces, r.wse_now, r.wse_corr);
      bnd_wse_dirichlet(run, r.ncells, *r.cells, *r.faces, r.wse_corr);
      return;
    }
  }
  bnd_wse_dirichlet(run, r.ncells, *r.cells, *r.faces, r.wse_now);
}

// Cross-shore faces carry the string's own current (the momentum terms
// put it in the ghost cells, the face flux follows it), so the correction
// moves no water through them: a level held on an outflow face as well
// would count a correction flux that the face never passes on, and the
// volume would drift. The string's level is still worked out each time.
template <class List>
void xshore_faces(model_run& run, const List& list, int count) {
  flow_state& f = run.flow;
  bnd_xshore_wse(run);
  for (int n = 1; n <= count; ++n) {
    const auto& r = list(n);
    for (int j = 1; j <= r.ncells; ++j) f.acoef((*r.faces)(j), (*r.cells)(j)) = 0.0f;
  }
}

// The terms of one kind by its behaviour: flux faces closed, levels held
// in the ghost cells of the level kinds, cross-shore faces closed.
template <class Kind, class List>
void kind_terms(model_run& run, Kind, List& list, int count) {
  constexpr bnd_behaviour behaviour = Kind::behaviour;
  if constexpr (behaviour == bnd_behaviour::cross_shore) {
    xshore_faces(run, list, count);
  } else {
    for (int n = 1; n <= count; ++n) {
      auto& r = list(n);
      if constexpr (behaviour == bnd_behaviour::flux) {
        if (r.ncells > 0) closed_faces(run, r.ncells, *r.cells, *r.faces);
      } else {
        level_record(run, r);
      }
    }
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
    f.pp(gh) = p_of_level(level(j)) - f.p(gh);
    f.su(c) += a * f.pp(gh);
    f.sp(c) -= a;
    f.acoef(k, c) = 0.0f;
  }
}

void bnd_pcorr(model_run& run) {
  dry_cell_rows(run);
  for_each_bnd_kind(run.bnd, [&](auto kind, auto& list, int count) { kind_terms(run, kind, list, count); });
  struct_pcorr(run);
}

}  // namespace xur
