/*
 * Turns the lines of the structures file into changed cell depths and into the wave model's
 * feature, breakwater, mound and run-up lists. The file is read twice: the first pass handles
 * everything but run-up cells, the second takes those, so that run-up heights come from depths
 * already changed. With irunup set and land on the grid, a scan of the depths replaces the second
 * pass. Both passes draw on next(), which ends a pass at an unreadable line but stops the run at a
 * cell off the grid. A summary of the lists follows.
 */
#include "wave/driver/input/structures_file.h"

#include <algorithm>
#include <string>

#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "run/model_run.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

// Being below -999 it selects the default for features and mounds, fails the 0.05 m test of the
// breakwaters so that their line has no effect, and counts as negative for run-up cells. A -1000
// written in the file acts the same.
constexpr real not_given = -1000.0f;      // the value of a line without one
constexpr real min_breakwater = 0.05f;    // m, smallest draft or depth of a breakwater
constexpr int auto_runup_limit = 79999;   // automatic run-up cells
constexpr real runup_shallowest = 0.05f;  // m: automatic run-up cells lie between these depths
constexpr real runup_deepest = -3.0f;     // m

struct structure_line {
  int i = 0;
  int j = 0;
  int type = 0;
  real value = not_given;
};


class structures_reader {
 public:
  explicit structures_reader(model_run& run) : run_(run), w_(run.wave), f_(run.wave.units.structures) {}
  void read();

 private:
  // The next structure line; false at the end of the pass (end of the file
  // or a line that cannot be read).
  bool next(structure_line& s);
  bool start_pass();
  void first_pass();
  void automatic_runup();
  void runup_pass();
  void summary();
  [[noreturn]] void stop(const std::string& what) {
    wave_stop(run_, {"!ERROR - Structures file " + wave_quoted(f_.path()) + ", line " +
                     std::to_string(f_.last_line_number()) + ": " + what});
  }
  // The size is checked before the push, so the cell after structure_capacity stops the run. A
  // cell named on two lines is listed twice.
  template <class T>
  void add(array1<T>& list, const T& cell, const char* what) {
    if (list.size() >= structure_capacity) {
      stop("more than " + std::to_string(structure_capacity) + " " + what + " cells");
    }
    list.vec().push_back(cell);
  }
  // The water level that w_.depth(i, j) already contains; depth minus eta is the bed depth without
  // it.
  real eta(int i, int j) const { return w_.input_fields.eta_field(i, j); }

  model_run& run_;
  wave_model& w_;
  line_reader& f_;
  int lines_ = 0;  // structure lines the file announces
  int taken_ = 0;  // structure lines taken in this pass
};

bool structures_reader::start_pass() {
  f_.rewind();
  lines_ = 0;
  taken_ = 0;
  return f_.read(lines_) == read_ok;
}

// Hands out at most lines_ lines; those with j = 0 count too, so the announced number must include
// them.
bool structures_reader::next(structure_line& s) {
  if (taken_ >= lines_) return false;
  std::string line;
  if (!f_.next_line(line)) return false;
  ++taken_;
  s = structure_line{};
  free_input in{std::string_view(line).substr(0, 180)};
  in.start_read();
  // Items missing at the end of the line keep their defaults; an item that
  // is no number ends the pass.
  if (in.item(s.i) != read_ok) return false;
  // Reading halts at the first missing item. A line "5 7" thus keeps type 0 and value -1000, which
  // first_pass() turns into a feature cell of depth -10.
  int status = in.item(s.j);
  if (status == read_ok) status = in.item(s.type);
  if (status == read_ok) status = in.item(s.value);
  if (status == read_bad) return false;
  // Every cell named must lie on the grid.
  if (s.j != 0 && (s.i < 1 || s.i > w_.grid.ni || s.j < 1 || s.j > w_.grid.nj)) {
    stop("cell (" + std::to_string(s.i) + ", " + std::to_string(s.j) + ") lies outside the grid of " +
         std::to_string(w_.grid.ni) + " x " + std::to_string(w_.grid.nj) + " cells");
  }
  return true;
}

void structures_reader::first_pass() {
  if (!start_pass()) return;
  structure_line s;
  while (next(s)) {
    if (s.j == 0) continue;
    // A reference into the depth field: a later line for the same cell starts from what this one
    // leaves.
    real& depth = w_.depth(s.i, s.j);
    if (s.type <= structure_feature) {
      if (s.value < -999.0f) s.value = -10.0f;
      depth = s.value;
      add(w_.cell_lists.feature, feature_cell{s.i, s.j, s.value}, "feature");
    } else if (s.type == structure_floating) {
      // The draft must lie between 0.05 m and the depth, level included: depth 4 takes a draft of
      // 1.5 and leaves out one of 5. The depth itself stays.
      if (s.value >= min_breakwater && depth >= s.value) {
        add(w_.cell_lists.breakwater, breakwater_cell{s.i, s.j, s.type, s.value, 0.0f}, "breakwater");
      }
    } else if (s.type >= structure_porous) {
      if (s.value >= min_breakwater) {
        // The model depth holds the water level already: the breakwater
        // deepens the bed alone, and the level stays counted once.
        const real before = depth;
        // With depth 3.5, level 0.5 and value 4 the bed goes from 3 to 4 and the depth becomes
        // 4.5; a value of 2 leaves 3.5. The list keeps the earlier 3.5 as well.
        depth = std::max(s.value, depth - eta(s.i, s.j)) + eta(s.i, s.j);
        add(w_.cell_lists.breakwater, breakwater_cell{s.i, s.j, s.type, s.value, before}, "breakwater");
      }
    } else if (s.type == structure_mound || s.type == structure_mound_rough) {
      // Without a value the crest is put at the present bed, so the next line gives back the depth
      // it found. With crest -2 and level 0.5 the depth becomes 2.5.
      if (s.value < -999.0f) s.value = eta(s.i, s.j) - depth;
      depth = eta(s.i, s.j) - s.value;
      add(w_.cell_lists.mound, mound_cell{s.i, s.j, s.type, s.value}, "bottom-mound");
    }
  }
}

// The run-up height is the depth with its sign turned: -1.2 gives 1.2. Once the list holds
// auto_runup_limit cells, a further match ends both loops, and the run goes on after a warning
// with only the cells of lower j covered.
void structures_reader::automatic_runup() {
  const wave_grid& g = w_.grid;
  array1<runup_cell>& runup = w_.cell_lists.runup;
  bool partial = false;
  for (int j = 1; j <= g.nj && !partial; ++j) {
    for (int i = 1; i <= g.ni; ++i) {
      const real d = w_.depth(i, j);
      if (!(d > runup_deepest && d < runup_shallowest)) continue;
      if (runup.size() >= auto_runup_limit) {
        partial = true;
        break;
      }
      runup.vec().push_back(runup_cell{i, j, -d});
    }
  }
  if (partial) {
    const std::string stars(51, '*');
    wave_console(run_, {"", stars, "************ WARNING  WARNING  WARNING ************", stars,
                        "This version of XUR-Wave is statically dimensioned.",
                        "It has a limit of total wave run-up cells  = 80000.",
                        "The total wave runup cells found is over the limit.",
                        "This Run-up setting covers only partial model area.",
                        "Suggest switch to non-automatic mode, use *.struct.", stars, ""});
  }
  wave_console(run_, {"*** Automatic Runup trigger ***"});
}

void structures_reader::runup_pass() {
  if (!start_pass()) return;
  array1<runup_cell>& runup = w_.cell_lists.runup;
  structure_line s;
  while (next(s)) {
    if (s.type != structure_runup || s.j == 0) continue;
    if (runup.size() >= runup_capacity) {
      const std::string stars(51, '*');
      wave_console(run_, {"", stars, "This version of XUR-Wave is statically dimensioned.",
                          "It has a limit of total wave run-up cells  = 80000.",
                          "The input total wave run-up cells is over the limit",
                          "Please revise the data in *.struct file and re-run.", stars});
      throw fatal_stop();
    }
    real& depth = w_.depth(s.i, s.j);
    // Top elevation 2 with level 0.5 gives height 1.5 and depth -1.5. A negative or missing value
    // leaves the depth alone and takes the height from it.
    if (s.value >= 0.0f) {
      const real height = s.value - eta(s.i, s.j);
      depth = -height;
      runup.vec().push_back(runup_cell{s.i, s.j, height});
    } else {
      runup.vec().push_back(runup_cell{s.i, s.j, -depth});
    }
  }
}

void structures_reader::summary() {
  const wave_cell_lists& c = w_.cell_lists;
  if (!c.feature.empty()) {
    wave_notice(run_, {"", "*** Land/reef/trench feature ***", "   (need feature depth info,",
                       "    can be negative for land)", ff::list() << "Total Struc 1 Cell(s)=" << c.feature.size()});
  }
  if (!c.runup.empty()) {
    const message_lines lines = {"", "*** Wave run-up calculation ***", "    (input max beach height,",
                                 "     or top structure elev.,", "     no effect if elev < 0 m)"};
    message_lines console = lines, file = lines;
    console.push_back(ff::list() << "Total Struc 2 Cell(s)=  " << c.runup.size());
    file.push_back(ff::list() << "Total Struc 2 Cell(s)=" << c.runup.size());
    wave_console(run_, console);
    if (wave_coupled(run_)) diag_write_file(run_.diag, file);
    // Run-up cells set irs to 2 whatever it was before; open_output_files() tests irs to decide on
    // setup.wav.
    w_.options.irs = 2;
  }
  if (!c.breakwater.empty()) {
    struct kind {
      int type;
      message_lines lines;
    };
    const kind kinds[] = {
        {structure_floating, {"*** Floating Breakwater ***", "    (need average draft", "     < depth & > 0.05 m)"}},
        {structure_porous,
         {"*** Flexible Porous Breakwater ***", "    (need without-breakwater", "     depth & > 0.05 m)"}},
        {structure_permeable,
         {"*** Normal Permeable Breakwater ***", "    (need without-breakwater", "     depth & > 0.05 m)"}},
    };
    for (const kind& k : kinds) {
      const int n = static_cast<int>(std::count_if(c.breakwater.begin(), c.breakwater.end(),
                                                   [&](const breakwater_cell& b) { return b.type == k.type; }));
      if (n == 0) continue;
      message_lines lines = {""};
      lines.insert(lines.end(), k.lines.begin(), k.lines.end());
      lines.push_back(ff::list() << "Total Struc " + std::to_string(k.type) + " Cell(s)=" << n);
      wave_notice(run_, lines);
    }
  }
  if (!c.mound.empty()) {
    wave_notice(run_, {"", "*** Bottom-mound Breakwater ***", "    (input crest elevation,",
                       "     can be submerged < 0 m)", ff::list() << "Total Struc 4/5 Cell(s)=" << c.mound.size()});
  }
}

void structures_reader::read() {
  if (f_.is_open()) first_pass();
  // When the scan runs, the type 2 lines of the file are not used.
  if (w_.options.irunup > 0 && w_.grid.min_depth < -0.01f) {
    automatic_runup();
  } else if (f_.is_open()) {
    runup_pass();
  }
  f_.close();
  summary();
}

}  // namespace

void read_structures(model_run& run) { structures_reader(run).read(); }

}  // namespace xur
