// What the propagation needs to know about the cells of the pass grid,
// rebuilt at every pass from its depths: the structure cells in pass
// indices, the columns that are uniform along the rows, the depths and
// currents at the cell corners, the cells blocked by block.dat, a type code
// per cell (wave_cell_type_code), the leading strip of open deep water,
// and the cells that reflect wave energy forward and backward with their
// wall angles.
//
// Corner (i, j) is the south-west corner of cell (i, j): inside, the mean
// of the four cells around it (at least 0.01 m); along the side rows the
// mean of two; the seaward and landward corner columns copy their column.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "frame/fortran_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/spectrum/grid_orientation.h"
#include "wave/driver/spectrum/pass_steps.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

constexpr real corner_min = 0.01f;  // m, smallest inner corner depth
constexpr real deep_water = 5.0f;   // m, a cell this deep counts as open water for the deep strip
constexpr real flag_tolerance = 1e-5f;

int min_i(int a, int b) { return a < b ? a : b; }

void size_to(array2<real>& f, int n1, int n2) {
  if (f.size1() != n1 || f.size2() != n2) f.resize(n1, n2, 0.0f);
}

void place_structures(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  wave_cell_lists& c = w.cell_lists;
  const int ni = w.grid.ni, nj = w.grid.nj, o = w.orientation;
  const bool turned = corner_turns_grid(o);
  const int in_ni = turned ? nj : ni, in_nj = turned ? ni : nj;
  p.first_struct_col = 10000;
  for (const runup_cell& r : c.runup.vec()) {
    p.first_struct_col = std::min(p.first_struct_col, input_to_pass(o, in_ni, in_nj, r.i, r.j).i);
  }
  for (const breakwater_cell& b : c.breakwater.vec()) {
    p.first_struct_col = std::min(p.first_struct_col, input_to_pass(o, in_ni, in_nj, b.i, b.j).i);
  }
  const array2<real>& eta = w.input_fields.eta_field;
  for (mound_cell& m : c.mound.vec()) {
    const pass_cell q = input_to_pass(o, in_ni, in_nj, m.i, m.j);
    m.depth = w.spectrum.rec_wl - m.crest + eta(m.i, m.j);
    p.depth_oriented(q.i, q.j) = m.depth;
    // The downwave neighbour in input indices, for the slope of the water level.
    grid_cell nb{m.i, m.j};
    switch (o) {
      case corner_lower_right: nb.j = min_i(m.j + 1, in_nj); break;
      case corner_upper_right: nb.i = std::max(m.i - 1, 1); break;
      case corner_upper_left: nb.j = std::max(m.j - 1, 1); break;
      default: nb.i = min_i(m.i + 1, in_ni); break;
    }
    m.slope = (eta(m.i, m.j) - eta(nb.i, nb.j)) / p.dx_oriented(q.i) > 0.0f ? 1 : 0;
    bool runup = false;
    for (const runup_cell& r : c.runup.vec()) {
      const pass_cell rq = input_to_pass(o, in_ni, in_nj, r.i, r.j);
      if (rq.i == q.i && rq.j == q.j) runup = true;
    }
    if (!runup) p.depth_oriented(q.i, q.j) = std::max(corner_min, m.depth);
    p.first_struct_col = std::min(p.first_struct_col, q.i);
  }
  p.first_struct_col -= 1;
}

// Flags from the first column where the rows stop being alike (col_flag2:
// two-column sums, col_flag3: three-column sums), and every column after it.
void column_flags(wave_model& w) {
  wave_pass& p = w.pass;
  const array2<real>& d = p.depth_oriented;
  const int ni = w.grid.ni, nj = w.grid.nj;
  p.col_flag2.fill(0);
  p.col_flag3.fill(0);
  for (int i = 1; i <= ni - 1; ++i) {
    if (p.first_struct_col <= i + 1) {
      p.col_flag2(i) = p.col_flag3(i) = 1;
      break;
    }
    double m2 = 0.0;
    for (int j = 1; j <= nj; ++j) m2 += d(i, j) + d(i + 1, j);
    m2 /= nj;
    bool varies = false;
    for (int j = 1; j <= nj; ++j) varies = varies || std::abs(d(i, j) + d(i + 1, j) - m2) > flag_tolerance;
    if (varies) {
      p.col_flag2(i) = 1;
      break;
    }
    if (i + 2 <= ni) {
      double m3 = 0.0;
      for (int j = 1; j <= nj; ++j) m3 += d(i, j) + d(i + 1, j) + d(i + 2, j);
      m3 /= nj;
      for (int j = 1; j <= nj; ++j) {
        if (std::abs(d(i, j) + d(i + 1, j) + d(i + 2, j) - m3) > flag_tolerance) p.col_flag3(i) = 1;
      }
    }
  }
  for (int i = 1; i <= ni - 1 && i + 1 <= p.col_flag2.size(); ++i) {
    if (p.col_flag2(i) == 1) p.col_flag2(i + 1) = 1;
    if (p.col_flag3(i) == 1) p.col_flag3(i + 1) = 1;
  }
}

// Corner values of corner column `ci` from the cells of column `i` alone.
void corners_of_one_column(array2<real>& c, const array2<real>& f, int ci, int i, int nj, real floor) {
  c(ci, 1) = f(i, 1);
  c(ci, nj + 1) = f(i, nj);
  for (int j = 2; j <= nj; ++j) c(ci, j) = std::max(floor, 0.5f * (f(i, j - 1) + f(i, j)));
}

// Corner values of column i >= 2 from the columns i - 1 and i.
void corners_between_columns(array2<real>& c, const array2<real>& f, int i, int nj, real floor) {
  c(i, 1) = 0.5f * (f(i - 1, 1) + f(i, 1));
  c(i, nj + 1) = 0.5f * (f(i - 1, nj) + f(i, nj));
  for (int j = 2; j <= nj; ++j) {
    c(i, j) = std::max(floor, 0.25f * (f(i - 1, j - 1) + f(i - 1, j) + f(i, j - 1) + f(i, j)));
  }
}

void corner_depths(wave_model& w) {
  wave_pass& p = w.pass;
  const array2<real>& d = p.depth_oriented;
  const int ni = w.grid.ni, nj = w.grid.nj;
  array2<real>& c = p.depth_corner;
  size_to(c, ni + 1, nj + 1);
  p.col_min_depth.fill(999.0f);
  corners_of_one_column(c, d, 1, 1, nj, corner_min);
  bool col1_wet = false;
  for (int j = 1; j <= nj + 1; ++j) col1_wet = col1_wet || c(1, j) > corner_min;
  if (ni >= 2) {
    for (int i = 2; i <= ni; ++i) {
      corners_between_columns(c, d, i, nj, corner_min);
      for (int j = 1; j <= nj; ++j) p.col_min_depth(i) = std::min(p.col_min_depth(i), d(i, j));
    }
    p.col_min_depth(1) = p.col_min_depth(2);
    if (!col1_wet) corners_of_one_column(c, d, 2, 2, nj, corner_min);
  }
  corners_of_one_column(c, d, ni + 1, ni, nj, corner_min);
}

// Corner currents: the averages of the corner depths, without their floor.
void corner_currents(wave_model& w) {
  wave_pass& p = w.pass;
  const int ni = w.grid.ni, nj = w.grid.nj;
  const real no_floor = -1e30f;
  for (auto [cell, corner] : {std::pair{&w.input_fields.cur_u, &p.cur_u_face},
                              std::pair{&w.input_fields.cur_v, &p.cur_v_face}}) {
    size_to(*corner, ni + 1, nj + 1);
    corners_of_one_column(*corner, *cell, 1, 1, nj, no_floor);
    for (int i = 2; i <= ni; ++i) corners_between_columns(*corner, *cell, i, nj, no_floor);
    corners_of_one_column(*corner, *cell, ni + 1, ni, nj, no_floor);
  }
}

// block.dat: a count, then one cell (i, j) of the pass grid per record.
bool read_block_file(model_run& run, std::vector<grid_cell>& cells) {
  cells.clear();
  if (!file_exists("block.dat")) return false;
  wave_model& w = run.wave;
  wave_console(run, {" *** block.dat FILE FOUND ***", "     Read block cell file", ""});
  line_reader f;
  if (!f.open("block.dat")) wave_stop(run, {"!ERROR - Could not open \"block.dat\""});
  int n = 0;
  auto bad = [&](const std::string& what) {
    wave_stop(run, {"!ERROR - block.dat, line " + std::to_string(f.last_line_number()) + ": " + what});
  };
  if (f.read(n) != read_ok || n < 0) bad("no cell count");
  for (int k = 1; k <= n; ++k) {
    grid_cell c;
    const int status = f.read(c.i, c.j);
    if (status == read_end) {
      wave_stop(run, {"!ERROR - block.dat ends after " + std::to_string(k - 1) + " of its " + std::to_string(n) +
                      " cells"});
    }
    if (status != read_ok) bad("unreadable cell");
    if (c.i < 1 || c.i > w.grid.ni || c.j < 1 || c.j > w.grid.nj) bad("cell outside the grid");
    cells.push_back(c);
  }
  return true;
}

void cell_types(wave_model& w, bool blocked, const std::vector<grid_cell>& cells) {
  wave_pass& p = w.pass;
  const array2<real>& d = p.depth_oriented;
  array2<int>& t = p.cell_type;
  const int ni = w.grid.ni, nj = w.grid.nj;
  t.fill(cell_water);
  for (int i = 1; i <= ni; ++i) {
    t(i, 1) = cell_side;
    t(i, nj) = cell_side;
  }
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      if (d(i, j) <= 0.0f) t(i, j) = cell_land;
    }
  }
  for (int j = 2; j <= nj - 1; ++j) {
    for (int i = 2; i <= ni; ++i) {
      if (d(i, j) <= 0.0f) continue;
      if (d(i, j - 1) <= 0.0f) t(i, j) = cell_wall_below;
      if (d(i, j + 1) <= 0.0f) t(i, j) = cell_wall_above;
      if (d(i - 1, j) <= 0.0f) {
        t(i, j) = cell_lee;
        if (d(i, j - 1) <= 0.0f) t(i, j) = cell_lee_wall_below;
        if (d(i, j + 1) <= 0.0f) t(i, j) = cell_lee_wall_above;
      }
    }
  }
  for (int j : {1, nj}) {
    for (int i = 2; i <= ni; ++i) {
      if (d(i, j) > 0.0f && d(i - 1, j) <= 0.0f) t(i, j) = cell_side_lee;
    }
  }
  if (!blocked) return;
  for (const grid_cell& c : cells) {
    t(c.i, c.j) = cell_blocked;
    if (c.j + 1 <= nj && t(c.i, c.j + 1) == cell_wall_below) t(c.i, c.j + 1) = cell_side;
    if (c.j - 1 >= 1 && t(c.i, c.j - 1) == cell_wall_above) t(c.i, c.j - 1) = cell_side;
  }
}

void deep_strip(wave_model& w) {
  wave_pass& p = w.pass;
  const int ni = w.grid.ni, nj = w.grid.nj;
  p.deep_strip_end = 1;
  if (w.grid.first_col_min <= 1.0f || ni < 2) return;
  for (int i = 2; i <= ni; ++i) {
    for (int j = 2; j <= nj - 1; ++j) {
      const int t = p.cell_type(i, j);
      if (t != cell_water && t != cell_blocked && p.depth_oriented(i, j) < deep_water) return;
    }
    p.deep_strip_end = i;
  }
}

// The reflection coefficient of pass cell (i, j): the constant, or the
// field's value at the cell's input cell, at most 1 (else the constant).
real reflection_coef(const wave_model& w, int mode, real constant, const array2<real>& field, int i, int j) {
  if (mode <= 1) return constant;
  const bool turned = corner_turns_grid(w.orientation);
  const input_cell a = pass_to_input(w.orientation, turned ? w.grid.nj : w.grid.ni, turned ? w.grid.ni : w.grid.nj,
                                     i, j);
  const real v = field(a.i, a.j);
  return v > 1.0f ? constant : v;
}

// A full list stops the run when its option is on; otherwise it keeps its room.
void report_list(model_run& run, int& count, int room, bool on, const char* total, const char* over) {
  if (on) {
    wave_console(run, {ff::list() << total << count});
    if (count > room) {
      wave_stop(run, {ff::list() << over << room, "Need to increase total reflection cells", "allowed -- Stop run"});
    }
    wave_console(run, {""});
  }
  count = std::min(count, room);
}

void forward_list(model_run& run) {
  wave_model& w = run.wave;
  const array2<int>& t = w.pass.cell_type;
  wave_cell_lists& c = w.cell_lists;
  const int ni = w.grid.ni, nj = w.grid.nj;
  int& n = c.n_fwd_reflection;
  n = 0;
  for (int j = 2; j <= nj - 1 && n <= fwd_reflection_capacity; ++j) {
    for (int i = 2; i <= ni - 1; ++i) {
      if (t(i, j) != cell_wall_below && t(i, j) != cell_wall_above) continue;
      if (++n > fwd_reflection_capacity) break;
      real a = 0.0f;
      if (t(i - 1, j - 1) >= cell_wall_below && t(i + 1, j - 1) < cell_wall_below) a = 45.0f;
      if (t(i - 1, j + 1) >= cell_wall_below && t(i + 1, j + 1) < cell_wall_below) a = -45.0f;
      if (t(i + 1, j - 1) >= cell_wall_below && t(i - 1, j - 1) < cell_wall_below) a = -45.0f;
      if (t(i + 1, j + 1) >= cell_wall_below && t(i - 1, j + 1) < cell_wall_below) a = 45.0f;
      if (t(i - 1, j) >= cell_wall_below && t(i + 1, j + 1) >= cell_wall_below) a = 30.0f;
      if (t(i - 1, j) >= cell_wall_below && t(i + 1, j - 1) >= cell_wall_below) a = -30.0f;
      if (t(i + 1, j) >= cell_wall_below && t(i - 1, j + 1) >= cell_wall_below) a = -30.0f;
      if (t(i + 1, j) >= cell_wall_below && t(i - 1, j - 1) >= cell_wall_below) a = 30.0f;
      const real coef = reflection_coef(w, w.options.iark, w.options.ark, w.input_fields.fref_field, i, j);
      c.fwd_reflection(n) = reflection_cell{i, j, coef, a};
    }
  }
  w.pass.fref_on = w.options.iark > 0;
  report_list(run, n, fwd_reflection_capacity, w.pass.fref_on, "Total forward reflection cells  =",
              "Total forward reflection cells >");
}

void backward_list(model_run& run) {
  wave_model& w = run.wave;
  const array2<int>& t = w.pass.cell_type;
  wave_cell_lists& c = w.cell_lists;
  const int ni = w.grid.ni, nj = w.grid.nj;
  int& n = c.n_bwd_reflection;
  n = 0;
  for (int j = 1; j <= nj && n <= bwd_reflection_capacity; ++j) {
    const int jp = std::min(j + 1, nj), jm = std::max(j - 1, 1);
    for (int i = 2; i <= ni - 1; ++i) {
      if (t(i, j) == cell_land || t(i + 1, j) != cell_land) continue;
      if (++n > bwd_reflection_capacity) break;
      real a = 0.0f;
      if (t(i + 1, jp) == cell_land && t(i + 1, jm) != cell_land) a = 30.0f;
      if (t(i + 1, jm) == cell_land && t(i + 1, jp) != cell_land) a = -30.0f;
      if (t(i, jp) == cell_land && t(i, jm) != cell_land) a = t(i + 1, jm) == cell_land ? 30.0f : 45.0f;
      if (t(i, jm) == cell_land && t(i, jp) != cell_land) a = t(i + 1, jp) == cell_land ? -30.0f : -45.0f;
      const real coef = reflection_coef(w, w.options.iarkr, w.options.arkr, w.input_fields.bref_field, i, j);
      if (j == 1) {
        a = 0.0f;
        if (t(i, jp) == cell_land) a = -30.0f;
        if (t(i - 1, jp) == cell_land) a = -45.0f;
      }
      if (j == nj) {
        a = 0.0f;
        if (t(i, jm) == cell_land) a = 30.0f;
        if (t(i - 1, jm) == cell_land) a = 45.0f;
      }
      c.bwd_reflection(n) = reflection_cell{i, j, coef, a};
    }
  }
  w.pass.bref_on = w.options.iarkr > 0;
  report_list(run, n, bwd_reflection_capacity, w.pass.bref_on, "Total backward reflection cells =",
              "Total backward reflection cells >");
}

}  // namespace

void set_pass_cells(model_run& run) {
  wave_model& w = run.wave;
  place_structures(run);
  column_flags(w);
  corner_depths(w);
  std::vector<grid_cell> blocked_cells;
  const bool blocked = read_block_file(run, blocked_cells);
  w.pass.block_found = blocked;
  w.pass.block_rows.clear();
  for (const grid_cell& c : blocked_cells) {
    if (c.i != 1) w.pass.depth_oriented(c.i, c.j) = 0.0f;
    if (c.i == 1) w.pass.block_rows.push_back(c.j);
  }
  cell_types(w, blocked, blocked_cells);
  deep_strip(w);
  forward_list(run);
  backward_list(run);
  if (!wave_coupled(run) && w.options.icur > 0) corner_currents(w);
}

}  // namespace xur
