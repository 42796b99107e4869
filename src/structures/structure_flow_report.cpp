// The flow of every structure after the outer iterations of a step: one
// line "time (h), flow (m^3/s)" per gate or weir in the files of its type
// and method, and one message line per culvert.

#include <fstream>
#include <string>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

// Writes one flow line to `file`, opening it (and replacing an earlier
// run's file of the same name) at its first line of the run. Flushed at
// once, so that the file follows the run step by step.
void flow_line(std::ofstream& file, const char* name, real hours, real flow) {
  if (!file.is_open()) file.open(name, std::ios::out | std::ios::trunc);
  file << (ff::list() << hours << flow).str() << '\n';
  file.flush();
}

// The flow of one gate or weir through its from-side faces: the structure
// discharge for method 1, the face fluxes into the cells for method 2.
template <class Cells>
real side_flow(const model_run& run, int first, int last, int dir_from, int meth, const Cells& open,
               const array1<int>& cells, const array1<real>& q) {
  const grid_geometry& g = run.geometry;
  real total = 0.0f;
  for (int i = first; i <= last; ++i) {
    if (!open(i)) continue;
    const int c = cells(i);
    for (int k = 1; k <= g.ncface(c); ++k) {
      if (g.face_dir(k, c) != dir_from) continue;
      total += meth == 1 ? q(i) * g.ds(k, c) : -run.flow.flux(k, c);
    }
  }
  return total;
}

}  // namespace

void culvert_report(model_run& run) {
  structure_records& s = run.structures;
  const real hours = run.clock.time / 3600.0f;

  tide_gate_data& t = s.gates;
  const auto gate_open = [&](int i) { return t.gate_open(i) == 1; };
  for (int k = 1; k <= s.ntidegate; ++k) {
    const int meth = t.gate_meth(k);
    if (meth != 1 && meth != 2) continue;
    t.gate_flow(k) = side_flow(run, t.gate_cell_off.first(k), t.gate_cell_off.last(k), t.gate_dir_from(k), meth,
                               gate_open, t.gate_cells, t.gate_q);
    if (meth == 1) {
      flow_line(s.flow_files.gate1, "fort.107", hours, t.gate_flow(k));
    } else {
      flow_line(s.flow_files.gate2, "fort.207", hours, t.gate_flow(k));
    }
  }

  weir_data& w = s.weirs;
  const auto every_cell = [](int) { return true; };
  for (int k = 1; k <= s.nweir; ++k) {
    const int meth = w.weir_meth(k);
    if (meth != 1 && meth != 2) continue;
    w.weir_flow(k) = side_flow(run, w.weir_cell_off.first(k), w.weir_cell_off.last(k), w.weir_dir_from(k), meth,
                               every_cell, w.weir_cells, w.weir_q);
    if (meth == 1) {
      flow_line(s.flow_files.weir1, "fort.108", hours, w.weir_flow(k));
    } else {
      flow_line(s.flow_files.weir2, "fort.208", hours, w.weir_flow(k));
    }
  }

  for (int i = 1; i <= s.nculvert; ++i) {
    diag_message(run.diag, "   Culvert " + ff::I(i, 4) + " Flow" + ff::F(s.culverts.culvert_q(i), 12, 5) + " m^3/s");
  }
}

}  // namespace xur
