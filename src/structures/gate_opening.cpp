// Which tide gates are open at the current time, and the wet flags of the
// gate and weir cells. Runs in every wet/dry update: it loops over the
// structure cells only and allocates nothing.

#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

// Regular: open for `duration` hours once every `period` hours from
// `start`; the pattern runs back before the start as well.
bool regular_open(real t, real start, real period, real duration) {
  const real x = (t - start) / period;
  const real phase = (x - std::floor(x)) * period;
  return duration >= phase;
}

// Designated: within one of the (start, duration) pairs, both ends
// included; an odd last element is ignored.
bool designated_open(real t, const array1<real>& ctrl, int first, int count) {
  for (int j = 0; j + 1 < count; j += 2) {
    const real start = ctrl(first + j);
    if (t >= start && t <= start + ctrl(first + j + 1)) return true;
  }
  return false;
}

// Ebb: open while the mean level on the from side stands above the mean on
// the to side, over all cells of the gate.
bool ebb_open(const model_run& run, const tide_gate_data& t, int k) {
  real sum_from = 0.0f, sum_to = 0.0f;
  int n_from = 0, n_to = 0;
  for (int i = t.gate_cell_off.first(k); i <= t.gate_cell_off.last(k); ++i) {
    side_levels(run, t.gate_cells(i), t.gate_dir_from(k), sum_from, n_from);
    side_levels(run, t.gate_cells(i), t.gate_dir_to(k), sum_to, n_to);
  }
  if (n_from == 0 || n_to == 0) return false;
  return sum_from / static_cast<real>(n_from) > sum_to / static_cast<real>(n_to);
}

// A method-2 cell that may pass water is wet when a wet neighbour stands
// above its bed by more than the minimum depth.
int wet_from_neighbours(const model_run& run, int c) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const real threshold = g.zb(c) + run.flow_constants.min_depth;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c);
    if (nb > 0 && f.iwet(nb) == 1 && f.p(nb) / grav > threshold) return 1;
  }
  return 0;
}

}  // namespace

void side_levels(const model_run& run, int cell, int dir, real& sum, int& count) {
  const grid_geometry& g = run.geometry;
  for (int k = 1; k <= g.ncface(cell); ++k) {
    const int nb = g.cell2cell(k, cell);
    if (nb <= 0 || g.face_dir(k, cell) != dir) continue;
    sum += run.flow.p(nb) / grav;
    ++count;
  }
}

void tide_gate_schedule(model_run& run) {
  structure_records& s = run.structures;
  tide_gate_data& t = s.gates;
  const real th = run.clock.time_hours;
  for (int i = 1; i <= t.gate_cell_off.total(); ++i) t.gate_open(i) = 0;
  for (int k = 1; k <= s.ntidegate; ++k) {
    const int first = t.gate_ctrl_off.first(k);
    const int count = t.gate_ctrl_off.last(k) - first + 1;
    bool open = false;
    switch (t.gate_op_type(k)) {
      case gate_regular:
        open = regular_open(th, t.gate_ctrl(first), t.gate_ctrl(first + 1), t.gate_ctrl(first + 2));
        break;
      case gate_designated: open = designated_open(th, t.gate_ctrl, first, count); break;
      case gate_ebb: open = ebb_open(run, t, k); break;
      case gate_always_open: open = true; break;
      default: break;
    }
    if (!open) continue;
    for (int i = t.gate_cell_off.first(k); i <= t.gate_cell_off.last(k); ++i) t.gate_open(i) = 1;
  }

  array1<int>& iwet = run.flow.iwet;
  for (int k = 1; k <= s.ntidegate; ++k) {
    for (int i = t.gate_cell_off.first(k); i <= t.gate_cell_off.last(k); ++i) {
      const int c = t.gate_cells(i);
      iwet(c) = 0;
      if (t.gate_open(i) == 1 && t.gate_meth(k) == 2) iwet(c) = wet_from_neighbours(run, c);
    }
  }
  const weir_data& w = s.weirs;
  for (int k = 1; k <= s.nweir; ++k) {
    for (int i = w.weir_cell_off.first(k); i <= w.weir_cell_off.last(k); ++i) {
      const int c = w.weir_cells(i);
      iwet(c) = 0;
      if (w.weir_meth(k) == 2) iwet(c) = wet_from_neighbours(run, c);
    }
  }
}

}  // namespace xur
