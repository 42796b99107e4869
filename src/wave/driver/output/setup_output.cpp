// The level field of a spectrum: the water level raised by half the wave
// height and, when the set-up is computed (irs >= 2), the run-up rules at
// the shore with the bed levels of the depth file read again; the exchange
// of level and breaking between the two views through setup.dat; and the
// three blocks of setup.wav.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/output/field_lines.h"
#include "wave/driver/output/output_files.h"
#include "wave/driver/output/wave_output.h"
#include "wave/driver/output/wave_output_steps.h"
#include "wave/driver/spectrum/grid_orientation.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

constexpr const char* exchange_file = "setup.dat";
constexpr real deepest_bed = -20.0f;  // m: land higher than this counts as this high

// The array is cleared even when its size already fits, so that nothing of the previous spectrum
// stays in it.
void fit(array2<real>& f, int ni, int nj) {
  if (f.size1() != ni || f.size2() != nj) {
    f.resize(ni, nj, 0.0f);
  } else {
    f.fill(0.0f);
  }
}

// The cell lists and the depth file use the input grid, the results the pass grid; a pass of 100 x
// 40 cells with exchanged axes comes back here as 40 x 100.
void input_size(const wave_model& w, int& ni, int& nj) {
  const bool swapped = corner_turns_grid(w.orientation);
  ni = swapped ? w.grid.nj : w.grid.ni;
  nj = swapped ? w.grid.ni : w.grid.nj;
}

// The depth file read again, with the structure cells laid over it.
void read_bed_levels(model_run& run, int ni, int nj) {
  wave_model& w = run.wave;
  const std::string& name = w.file_names[slot_depth];
  line_reader f;
  std::string line;
  if (!f.open(name) || !f.next_line(line)) {
    wave_stop(run, {"!ERROR - Depth file " + wave_quoted(name) + " cannot be read again"});
  }
  int c = 0, r = 0;
  free_input head{std::string_view(line)};
  // The depths index the model's own grid: a file changed during the run
  // would put them in the wrong cells.
  if (head.read(c, r) != read_ok || c != ni || r != nj) {
    wave_stop(run, {"!ERROR - Depth file " + wave_quoted(name) + " no longer holds the grid of " +
                    std::to_string(ni) + " x " + std::to_string(nj) + " cells"});
  }
  fit(w.pass.raw_depth, ni, nj);
  std::vector<real> row(static_cast<std::size_t>(ni));
  // The file's first row is the grid's top row, j = nj, so the rows are stored from the top down.
  for (int j = nj; j >= 1; --j) {
    if (f.read_values(row.data(), ni) != read_ok) {
      wave_stop(run, {"!ERROR - Depth file " + wave_quoted(name) + ", line " +
                      std::to_string(f.last_line_number()) + ": the depths cannot be read again"});
    }
    for (int i = 1; i <= ni; ++i) w.pass.raw_depth(i, j) = row[static_cast<std::size_t>(i - 1)];
  }
  f.close();
  const wave_cell_lists& l = w.cell_lists;
  array2<real>& d = w.pass.raw_depth;
  auto inside = [&](int i, int j) { return i >= 1 && i <= ni && j >= 1 && j <= nj; };
  // Depths count positive downwards, so a height or crest of 2 m is stored as -2. The order of the
  // three loops decides a cell named in several lists: mound over run-up over feature.
  for (const feature_cell& s : l.feature.vec()) {
    if (inside(s.i, s.j)) d(s.i, s.j) = s.depth;
  }
  for (const runup_cell& s : l.runup.vec()) {
    if (inside(s.i, s.j)) d(s.i, s.j) = -s.height;
  }
  for (const mound_cell& s : l.mound.vec()) {
    if (inside(s.i, s.j)) d(s.i, s.j) = -s.crest;
  }
}

// The run-up and set-up rules over every pass cell.
void apply_setup_rules(model_run& run, int ni, int nj) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  array2<real>& eta = w.input_fields.eta_field;
  array2<real>& level = w.results.level_field;
  const array2<real>& H = w.results.Height;
  const real wl = w.spectrum.rec_wl, hs = p.hs_incident;
  const bool no_offset = w.options.irunup == 2;
  const int nip = w.grid.ni, njp = w.grid.nj;
  for (int jp = 1; jp <= njp; ++jp) {
    for (int ip = 1; ip <= nip; ++ip) {
      // The bed levels lie on the input grid and the other arrays here on the pass grid, hence the
      // two index pairs.
      const input_cell c = pass_to_input(w.orientation, ni, nj, ip, jp);
      const real d = std::max(deepest_bed, p.raw_depth(c.i, c.j));
      real S = eta(ip, jp);
      const real Hc = H(ip, jp);
      const real G = p.depth_oriented(ip, jp);
      // A cell without set-up that has waves and is shallower than the incident wave height takes
      // half its own wave height as set-up. G was read before depth_oriented is overwritten, so
      // the bed test further down still uses the earlier depth.
      if (S == 0.0f && Hc > 0.001f && hs > G) {
        S = 0.5f * Hc;
        eta(ip, jp) = S;
        p.depth_oriented(ip, jp) = S;
      }
      // From here a is the level to be written, without the water level yet: half the wave height
      // on top of the set-up.
      real a = 0.5f * Hc + S;
      // Cells without set-up whose waves are under a quarter of the incident height get no level:
      // with hs = 2 m that is any height below 0.5 m.
      if (S == 0.0f && 0.25f * hs > Hc) a = 0.0f;
      // The first and last columns are left out because the edge rule reads the cells at ip - 1
      // and ip + 1.
      if (S > 0.01f && ip != 1 && ip != nip) {
        if (jp == 1 || jp == njp) {
          // The neighbouring row inside the grid; the limits keep jn at 1 when the grid has a
          // single row.
          const int jn = jp == 1 ? std::min(2, njp) : std::max(njp - 1, 1);
          const bool edge_next = p.cell_type(ip + 1, jp) == cell_side;
          const bool wet_round = eta(ip + 1, jp) >= 0.01f && eta(ip - 1, jp) >= 0.01f && eta(ip, jn) >= 0.01f;
          // On an edge row the run-up is applied only next to a cell without set-up, and not where
          // a side cell follows. Elsewhere on the edge a keeps its value.
          if (!edge_next && !wet_round) a = std::max(2.5f * S, a);
        } else if (Hc <= 0.00001f) {
          a = 0.0f;
        } else {
          // Run-up reaches at least 2.5 times the set-up: S = 0.2 and Hc = 0.3 give 0.35 before
          // and 0.5 after.
          a = std::max(2.5f * S, a);
        }
      }
      // A surface below the bed is lifted to stand the pass depth G above it. With wl = 0.5, d =
      // -2, S = 0.1 and G = 0.3 the sum is -1.4, so S becomes 1.8 and the surface 2.3, which is
      // 0.3 above land at 2.
      if (S + wl + d < 0.0f && G > 0.0f) {
        S = G - wl - d;
        eta(ip, jp) = S;
      }
      // A level of zero marks a cell without water and must stay zero, so the water level is not
      // added to it. With irunup = 2 it is added nowhere, and eta stays relative to it.
      if (a < 1e-7f || no_offset) {
        level(ip, jp) = a;
      } else {
        eta(ip, jp) = S + wl;
        level(ip, jp) = a + wl;
      }
    }
  }
}

// The first view's level, set-up and breaking, by rows of the pass grid
// from the last column down, for the second view turned by 180 degrees.
void write_exchange(model_run& run) {
  wave_model& w = run.wave;
  // The check has to come before the open, which would already replace an input file of that name.
  refuse_wave_output(run, "iview (options file)", exchange_file);
  text_file f(wave_write_stop(run), exchange_file, text_mode::replace);
  // The whole stamp goes across, so that the second view labels its
  // records as the first.
  put_line(f, ff::list() << w.stamp_high << w.spec_index);
  f.end_record();
  const int nip = w.grid.ni, njp = w.grid.nj;
  std::vector<real> row(static_cast<std::size_t>(njp));
  // Rows and columns both run backwards, which is the half turn itself: on a 3 x 2 grid cell (3,
  // 2) is written first and read_exchange stores it in (1, 1).
  auto block = [&](auto value, int width, int decimals) {
    for (int ip = nip; ip >= 1; --ip) {
      for (int jp = njp; jp >= 1; --jp) row[static_cast<std::size_t>(njp - jp)] = value(ip, jp);
      put_fixed(f, row, width, decimals);
      f.end_record();
    }
  };
  // read_exchange tells the blocks apart only by their order, so set-up, level and breaking must
  // keep it on both sides.
  block([&](int i, int j) { return w.input_fields.eta_field(i, j); }, 7, 3);
  block([&](int i, int j) { return w.results.level_field(i, j); }, 9, 4);
  block([&](int i, int j) { return static_cast<real>(w.results.brk_flag(i, j)); }, 6, 0);
  f.close();
}

void read_exchange(model_run& run) {
  wave_model& w = run.wave;
  line_reader f;
  auto fail = [&]() {
    wave_stop(run, {"!ERROR - The set-up exchange file " + wave_quoted(exchange_file) + " cannot be read"});
  };
  if (!f.open(exchange_file)) fail();
  double high = 0.0, index = 0.0;
  if (f.read(high, index) != read_ok) fail();
  // The second view takes over the first view's stamp and index in place of its own.
  w.stamp_high = static_cast<int>(high);
  w.spec_index = static_cast<int>(index);
  const int nip = w.grid.ni, njp = w.grid.nj;
  std::vector<real> row(static_cast<std::size_t>(njp));
  for (int block = 1; block <= 3; ++block) {
    for (int r = 1; r <= nip; ++r) {
      if (f.read_values(row.data(), njp) != read_ok) fail();
      for (int m = 1; m <= njp; ++m) {
        const real v = row[static_cast<std::size_t>(m - 1)];
        if (block == 1) {
          // The views are merged cell by cell by the larger value, for the set-up as for the
          // level; a cell counts as breaking when either view has it so.
          w.input_fields.eta_field(r, m) = std::max(w.input_fields.eta_field(r, m), v);
        } else if (block == 2) {
          w.results.level_field(r, m) = std::max(w.results.level_field(r, m), v);
        } else if (static_cast<int>(v) > w.results.brk_flag(r, m)) {
          w.results.brk_flag(r, m) = 1;
        }
      }
    }
  }
  f.close();
}

}  // namespace

void write_level_field(model_run& run) {
  wave_model& w = run.wave;
  const int nip = w.grid.ni, njp = w.grid.nj;
  // Sized and cleared before the early return, so that without a set-up field the level reads as
  // zeros.
  fit(w.results.level_field, nip, njp);
  const real wl = w.options.irunup == 2 ? 0.0f : w.spectrum.rec_wl;
  const array2<real>& eta = w.input_fields.eta_field;
  if (eta.size1() < nip || eta.size2() < njp) return;  // no level field is set up
  if (w.options.irs < 2) {
    for (int jp = 1; jp <= njp; ++jp) {
      for (int ip = 1; ip <= nip; ++ip) {
        w.results.level_field(ip, jp) = eta(ip, jp) + wl + 0.5f * w.results.Height(ip, jp);
      }
    }
    return;
  }
  int ni = 0, nj = 0;
  input_size(w, ni, nj);
  // The rules need the bed levels just read, and the exchange needs the finished rules: the first
  // view hands on its final fields, and the second merges them into its own.
  read_bed_levels(run, ni, nj);
  apply_setup_rules(run, ni, nj);
  if (w.pass.view_pass == 1) write_exchange(run);
  if (w.pass.view_pass == 2) read_exchange(run);
}

void write_setup_label(model_run& run) {
  wave_model& w = run.wave;
  const wave_options& o = w.options;
  wave_output_unit& u = w.units.setup_wav;
  // The unit is open only under the same options as this test; write_setup_row repeats it so that
  // labels and rows are written or left out together.
  if (o.irs <= 1 || o.kout < 0 || o.inolu != 0 || !u.is_open()) return;
  const long long h = w.stamp_high, l = w.spec_index;
  std::string label;
  if (o.swsteer && l <= 9999) {
    label = ff::list() << o.steer_cycle;
  } else if (l > 9999) {
    label = ff::I(h, 8) + ff::I(l, 10);
  } else {
    // Up to 9999 the index is joined to the stamp as one number of 13 columns, stamp * 100000 +
    // index: 123 and 45 are written as 12 and 300045, which reads 12300045. A larger index gets a
    // field of its own.
    label = ff::I(h / 10, 7) + ff::I((h % 10) * 100000 + l, 6);
  }
  put_line(u, label);
  u.end_record();
}

void write_setup_row(model_run& run, int block, int row) {
  wave_model& w = run.wave;
  const wave_options& o = w.options;
  wave_output_unit& u = w.units.setup_wav;
  if (o.irs <= 1 || o.kout < 0 || o.inolu != 0 || !u.is_open()) return;
  int ni = 0, nj = 0;
  input_size(w, ni, nj);
  std::vector<real> values(static_cast<std::size_t>(ni));
  for (int i = 1; i <= ni; ++i) {
    // The row is one of the input grid; each of its cells is looked up in the pass grid, so the
    // file keeps the input orientation whatever the pass.
    const pass_cell c = input_to_pass(w.orientation, ni, nj, i, row);
    const real eta = w.input_fields.eta_field(c.i, c.j);
    real v = eta;
    if (block == 2) v = w.results.level_field(c.i, c.j);
    // Where the set-up is negative the direction is turned by 180 degrees and not brought back
    // into a range: 30 becomes -150.
    if (block == 3) v = w.results.Direction(c.i, c.j) - (eta < 0.0f ? 180.0f : 0.0f);
    values[static_cast<std::size_t>(i - 1)] = v;
  }
  if (block == 1) put_fixed(u, values, 7, 3);
  if (block == 2) put_fixed(u, values, 9, 4);
  if (block == 3) put_fixed(u, values, 6, 0);
  u.end_record();
  // Row 1 of block 3 is taken as the end of the record, so the blocks are expected in order with
  // their rows from nj down to 1.
  if (block == 3 && row == 1) u.flush();
}

}  // namespace xur
