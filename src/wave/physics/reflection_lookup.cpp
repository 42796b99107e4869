/*
 * Both lookups share one linear scan of the forward reflection list, so a cell's angle and
 * coefficient come from the same entry.
 */
#include "wave/physics/reflection_lookup.h"

#include "run/model_run.h"

namespace xur {

namespace {

const reflection_cell* find(const model_run& run, int i, int j) {
  const wave_cell_lists& lists = run.wave.cell_lists;
  // Capped at the array's size: a count of 12 over 10 entries scans 1 to 10.
  const int n = lists.n_fwd_reflection < lists.fwd_reflection.size() ? lists.n_fwd_reflection
                                                                      : lists.fwd_reflection.size();
  for (int k = 1; k <= n; ++k) {
    const reflection_cell& cell = lists.fwd_reflection(k);
    if (cell.i == i && cell.j == j) return &cell;
  }
  return nullptr;
}

}  // namespace

real reflection_angle_at(const model_run& run, int i, int j) {
  const reflection_cell* cell = find(run, i, j);
  // A listed wall at angle 0 looks the same as an unlisted cell.
  return cell ? cell->angle : 0.0f;
}

real reflection_coef_at(const model_run& run, int i, int j) {
  const reflection_cell* cell = find(run, i, j);
  return cell ? cell->coef : 0.0f;
}

}  // namespace xur
