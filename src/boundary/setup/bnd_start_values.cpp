// The boundaries' start values: the level (and current) of each boundary
// cell when the run starts from a file, from which the forcing is ramped.
// On a cold start they stay at the zero of the set-up.

#include "boundary/setup/bnd_init.h"
#include "frame/constants.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The level of every cell of a boundary record at the start. A dry cell's
// level is the one its pressure gives (its eta is the dry value).
template <class R>
void start_level(const flow_state& f, R& rec) {
  const array1<int>& cells = *rec.cells;
  if (rec.wse_start.size() != rec.ncells) rec.wse_start.resize(rec.ncells, 0.0f);
  for (int k = 1; k <= rec.ncells; ++k) rec.wse_start(k) = level_of_p(f.p(cells(k)));
}

// The current of every cell of a boundary record at the start.
template <class R>
void start_current(const flow_state& f, R& rec) {
  const array1<int>& cells = *rec.cells;
  if (rec.u_start.size() != rec.ncells) rec.u_start.resize(rec.ncells, 0.0f);
  if (rec.v_start.size() != rec.ncells) rec.v_start.resize(rec.ncells, 0.0f);
  for (int k = 1; k <= rec.ncells; ++k) {
    rec.u_start(k) = f.u(cells(k));
    rec.v_start(k) = f.v(cells(k));
  }
}

}  // namespace

void bnd_start_values(model_run& run) {
  const flow_state& f = run.flow;
  for_each_bnd_kind(run.bnd, [&](auto kind, auto& list, int count) {
    constexpr bnd_behaviour behaviour = decltype(kind)::behaviour;
    for (int n = 1; n <= count; ++n) {
      if constexpr (behaviour == bnd_behaviour::level || behaviour == bnd_behaviour::level_and_current) {
        start_level(f, list(n));
      }
      if constexpr (behaviour == bnd_behaviour::level_and_current) start_current(f, list(n));
    }
  });
}

}  // namespace xur
