// The flow of every structure after the outer iterations of a step: one
// line "time (h), flow (m^3/s)" per gate or weir in the files of its type
// and method, and one message line per culvert.

#include <string>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/input_files.h"
#include "frame/listing_files.h"
#include "frame/series_cut.h"
#include "frame/text_output.h"
#include "output/out_files.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

std::string flow_line_text(real hours, real flow) { return (ff::list() << hours << flow).str(); }

// A line as flow_line writes it: two numbers that read back as floats
// (list-directed output keeps every digit of a float) and written again
// give the line itself.
bool is_flow_line(const std::string& line) {
  double v[2] = {};
  return parse_reals_line(line, 2, v) && flow_line_text(static_cast<real>(v[0]), static_cast<real>(v[1])) == line;
}

// Opens `file` at its first line of the run: an earlier flow file of the
// name is replaced by a run that starts afresh and written on by a
// continued run, as every other series is (its lines after the join, an
// earlier run's, go first); any other file (an input, a user's own) is
// kept and stops the run. Tells whether a continued run finds the join's
// lines in it (the run it continues wrote them in this folder).
bool open_flow_file(model_run& run, text_file& file, const char* name, const char* card) {
  refuse_output_over_input(run.diag, run.files.inputs, card, name);
  refuse_foreign_listing(run.diag, card, "a structure flow file of XUR", name, is_flow_line);
  const bool continued = !run.hotstart.cold_start;
  const auto record_time = [](const std::string& line, double& time) {
    return is_flow_line(line) && leading_time(line, time);
  };
  bool holds_join = false;
  if (continued) {
    continue_series(run, name);
    continued_series_cut(run, name, continued_after(run), record_time);
    holds_join = last_series_time(run.diag, name, record_time) >= continued_from(run);
  }
  file.open(run.diag, name, continued ? text_mode::append : text_mode::replace);
  return holds_join;
}

// Writes one flow line to `file`, opening it at its first line of the run.
// Flushed at once, so that the file follows the run step by step.
void flow_line(model_run& run, text_file& file, const char* name, const char* card, real hours, real flow) {
  if (!file.is_open()) open_flow_file(run, file, name, card);
  file << flow_line_text(hours, flow) << '\n';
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

// The flow file of a gate or weir of method `meth` (1 or 2).
struct flow_file_of {
  text_file* file;
  const char* name;
  const char* card;
};
flow_file_of gate_file(structure_flow_files& f, int meth) {
  return meth == 1 ? flow_file_of{&f.gate1, "fort.107", "TIDE_GATE_BEGIN METH 1"}
                   : flow_file_of{&f.gate2, "fort.207", "TIDE_GATE_BEGIN METH 2"};
}
flow_file_of weir_file(structure_flow_files& f, int meth) {
  return meth == 1 ? flow_file_of{&f.weir1, "fort.108", "WEIR_BEGIN METH 1"}
                   : flow_file_of{&f.weir2, "fort.208", "WEIR_BEGIN METH 2"};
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
    const flow_file_of f = gate_file(s.flow_files, meth);
    flow_line(run, *f.file, f.name, f.card, hours, t.gate_flow(k));
  }

  weir_data& w = s.weirs;
  const auto every_cell = [](int) { return true; };
  for (int k = 1; k <= s.nweir; ++k) {
    const int meth = w.weir_meth(k);
    if (meth != 1 && meth != 2) continue;
    w.weir_flow(k) = side_flow(run, w.weir_cell_off.first(k), w.weir_cell_off.last(k), w.weir_dir_from(k), meth,
                               every_cell, w.weir_cells, w.weir_q);
    const flow_file_of f = weir_file(s.flow_files, meth);
    flow_line(run, *f.file, f.name, f.card, hours, w.weir_flow(k));
  }

  for (int i = 1; i <= s.nculvert; ++i) {
    diag_message(run.diag, "   Culvert " + ff::I(i, 4) + " Flow" + ff::F(s.culverts.culvert_q(i), 12, 5) + " m^3/s");
  }
}

void structure_flow_join(model_run& run) {
  if (run.hotstart.cold_start) return;
  structure_records& s = run.structures;
  const real hours = run.clock.time / 3600.0f;
  // Each file is opened once, before any line: whether it lacks the join's
  // lines is a matter of the file as the folder holds it.
  struct join_file {
    text_file* file;
    bool write;
  };
  join_file files[4] = {};
  int nfiles = 0;
  const auto lacks_join = [&](const flow_file_of& f) {
    for (int i = 0; i < nfiles; ++i) {
      if (files[i].file == f.file) return files[i].write;
    }
    const bool write = !open_flow_file(run, *f.file, f.name, f.card);
    files[nfiles++] = {f.file, write};
    return write;
  };

  tide_gate_data& t = s.gates;
  const auto gate_open = [&](int i) { return t.gate_open(i) == 1; };
  for (int k = 1; k <= s.ntidegate; ++k) {
    const int meth = t.gate_meth(k);
    if (meth != 1 && meth != 2) continue;
    const flow_file_of f = gate_file(s.flow_files, meth);
    if (!lacks_join(f)) continue;
    flow_line(run, *f.file, f.name, f.card, hours,
              side_flow(run, t.gate_cell_off.first(k), t.gate_cell_off.last(k), t.gate_dir_from(k), meth, gate_open,
                        t.gate_cells, t.gate_q));
  }

  weir_data& w = s.weirs;
  const auto every_cell = [](int) { return true; };
  for (int k = 1; k <= s.nweir; ++k) {
    const int meth = w.weir_meth(k);
    if (meth != 1 && meth != 2) continue;
    const flow_file_of f = weir_file(s.flow_files, meth);
    if (!lacks_join(f)) continue;
    flow_line(run, *f.file, f.name, f.card, hours,
              side_flow(run, w.weir_cell_off.first(k), w.weir_cell_off.last(k), w.weir_dir_from(k), meth,
                        every_cell, w.weir_cells, w.weir_q));
  }
}

void structure_flow_files_close(model_run& run) {
  structure_flow_files& f = run.structures.flow_files;
  for (text_file* file : {&f.gate1, &f.weir1, &f.gate2, &f.weir2}) file->close();
}

}  // namespace xur
