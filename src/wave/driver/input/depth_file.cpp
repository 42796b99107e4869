/*
 * Reads the wave grid: its size and depths, an optional starting water level, and the cell widths.
 * The depth reader in the run's units is shared state: read_depth_file leaves it just behind the
 * last depth row, and read_cell_sizes goes on from there for variable widths and then closes it.
 * read_setup_water_level needs the depths and the sized level field, so it too comes after
 * read_depth_file, and it adds the levels to the depths in place. Errors in the depth file stop
 * the run, while an incomplete level file or width list only gives a message and falls back to a
 * default.
 */
#include "wave/driver/input/depth_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

constexpr real shallowest_wet = 0.01f;   // m: shallower cells become land when iwet is 1
constexpr real land_depth = -10.0f;      // m
constexpr real deepest_land = -20.0f;    // m: lower depths are clipped to it
constexpr real missing_level = 900.0f;   // m: a level of this magnitude or more is missing


// Tests the magnitude, so 999 and -999 both count as a gap.
bool missing(real level) { return std::fabs(level) >= missing_level; }

[[noreturn]] void bad_read(model_run& run, const line_reader& f, int status, const std::string& what) {
  if (status == read_end) {
    wave_stop(run, {"!ERROR - Depth file " + wave_quoted(f.path()) + " ends before " + what});
  }
  wave_stop(run, {"!ERROR - Depth file " + wave_quoted(f.path()) + ", line " + std::to_string(f.last_line_number()) +
                  ": unreadable value in " + what});
}

// A value as a list-directed write gives it, without the blanks around it.
std::string value_text(real v) {
  const std::string t = (ff::list() << v).str();
  const std::size_t b = t.find_first_not_of(' ');
  return b == std::string::npos ? t : trimmed(std::string_view(t).substr(b));
}

// Every variable width must give the cell a size.
void check_widths(model_run& run, const line_reader& f, const std::vector<real>& widths, const char* axis) {
  for (std::size_t k = 0; k < widths.size(); ++k) {
    // Written as a test for above 0 so that a NaN width is refused as well.
    if (widths[k] > 0.0f) continue;
    wave_stop(run, {"!ERROR - Depth file " + wave_quoted(f.path()) + ": width " + std::to_string(k + 1) +
                    " along " + axis + " = " + value_text(widths[k]) + " must be above 0"});
  }
}

}  // namespace

void read_depth_file(model_run& run) {
  wave_model& w = run.wave;
  wave_grid& g = w.grid;
  line_reader& f = w.units.depth;

  // Header: ni, nj, dx and an optional dy, on the first line.
  std::string header;
  int ni = 0, nj = 0;
  real dx = 0.0f, dy = 0.0f;
  if (!f.next_line(header)) wave_stop(run, {"!ERROR - Depth file " + wave_quoted(f.path()) + " is empty"});
  bool complete = true;
  {
    free_input in{std::string_view(header).substr(0, 150)};
    in.start_read();
    complete = in.item(ni) == read_ok && in.item(nj) == read_ok && in.item(dx) == read_ok;
    // Only dy is optional: when it is absent or unreadable it becomes 0, which asks for square
    // cells, and the header still counts as complete.
    if (complete && in.item(dy) != read_ok) dy = 0.0f;
  }
  if (!complete) {
    wave_stop(run, {"!ERROR - Depth file " + wave_quoted(f.path()) + ", line 1: the header needs ni, nj and dx"});
  }
  // Tested before any field is sized, so an oversized header allocates nothing.
  if (ni > wave_max_cells || nj > wave_max_cells) {
    const std::string stars(52, '*');
    wave_console(run, {stars, "This version of XUR-Wave is statically dimensioned",
                       "and has a limit of NI = 2500, NJ = 2500",
                       "in the near future a dynamically dimensioned version", "will become available. ", stars});
    throw fatal_stop();
  }
  if (ni < 1 || nj < 1) {
    wave_stop(run, {"!ERROR - Depth file " + wave_quoted(f.path()) + ", line 1: ni = " + std::to_string(ni) +
                    " and nj = " + std::to_string(nj) + " must both be at least 1"});
  }
  // A grid without size would give every cell's forcing a division by 0.
  // A dy of 0 asks for square cells; NaN fails both tests.
  if (!(dx > 0.0f) || !(dy >= 0.0f)) {
    wave_stop(run, {"!ERROR - Depth file " + wave_quoted(f.path()) + ", line 1: the cell sizes dx = " +
                    value_text(dx) + " and dy = " + value_text(dy) +
                    " must be above 0 (dy 0: square cells)"});
  }
  g.ni = ni;
  g.nj = nj;
  g.dx = dx;
  // Kept as read, since read_cell_sizes interprets it: 0 gives square cells, 999 announces width
  // lists behind the depths, and another value is a constant width along y.
  g.dy = dy;

  // The maxima start at 0, not at a very low number, so a grid with land only keeps max_depth 0
  // and, through first_col_max, a break_limit of 0.
  g.max_depth = 0.0f;
  g.min_depth = 10000.0f;
  g.first_col_min = 10000.0f;
  g.first_col_max = 0.0f;
  for (breakwater_cell& b : w.cell_lists.breakwater) b.depth_before = 0.0f;

  // Every field of the input orientation takes the grid's size.
  w.depth.resize(ni, nj, 0.0f);
  w.flow_fields.flow_depth.resize(ni, nj, 0.0f);
  w.flow_fields.flow_water_level.resize(ni, nj, 0.0f);
  w.flow_fields.flow_u.resize(ni, nj, 0.0f);
  w.flow_fields.flow_v.resize(ni, nj, 0.0f);
  w.input_fields.eta_field.resize(ni, nj, 0.0f);

  std::vector<real> row(static_cast<std::size_t>(ni));
  const bool wet_rule = w.options.iwet == 1;
  // The file's first row is the highest j: with ni = 3 and nj = 2 the first three values fill j =
  // 2 and the next three j = 1.
  for (int j = nj; j >= 1; --j) {
    const int status = f.read_values(row.data(), ni);
    if (status != read_ok) {
      bad_read(run, f, status, "its " + std::to_string(nj) + " rows of " + std::to_string(ni) + " depths");
    }
    // The first-column extremes take the values as read, before the clipping below: a -25 counts
    // here as -25, though the cell itself gets -20 or -10.
    g.first_col_min = std::min(g.first_col_min, row[0]);
    g.first_col_max = std::max(g.first_col_max, row[0]);
    for (int i = 1; i <= ni; ++i) {
      real d = std::max(row[static_cast<std::size_t>(i - 1)], deepest_land);
      // Follows the clipping, so with iwet 1 all land ends at one depth: 0.005 becomes -10, and
      // -25 becomes first -20 and then -10. Without the rule -25 stays at -20 and -5 is kept.
      if (wet_rule && d < shallowest_wet) d = land_depth;
      w.depth(i, j) = d;
      g.max_depth = std::max(g.max_depth, d);
      g.min_depth = std::min(g.min_depth, d);
    }
  }
  // The threshold follows the deepest cell: a grid reaching 5 m gets 0.05, one reaching 0.4 m gets
  // 0.001.
  g.small_depth = g.max_depth > 3.0f ? 0.05f : 0.001f;
  g.break_limit = 0.78f * g.first_col_max;
  // Copied here, before a water level is added, so flow_depth keeps the depths without it.
  w.flow_fields.flow_depth = w.depth;
}

// Coupled runs and runs without a level file skip the reading and keep the field that
// read_depth_file sized with 0. Depths are raised in place, so a second call with the same file
// would add the levels twice.
void read_setup_water_level(model_run& run) {
  wave_model& w = run.wave;
  const int ni = w.grid.ni, nj = w.grid.nj;
  array2<real>& eta = w.input_fields.eta_field;
  w.options.eta_in_use = false;
  const std::string& name = w.file_names[slot_eta];
  if (!wave_coupled(run) && file_exists(name)) {
    line_reader& f = w.units.water_level;
    std::string title, stamp_line;
    double stamp = 0.0;
    // The field goes into a temporary: an incomplete one applies nothing.
    std::vector<real> levels(static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj));
    bool complete = f.open(name) && f.next_line(title) && f.next_line(stamp_line);
    if (complete) {
      free_input in{std::string_view(stamp_line).substr(0, 150)};
      // The stamp only has to be readable for the file to count as complete; its value is not used
      // here.
      complete = in.read(stamp) == read_ok;
    }
    complete = complete && f.read_values(levels.data(), ni * nj) == read_ok;
    if (!complete) {
      f.close();
      wave_console(run, {" *** WARNING: water-level file " + wave_quoted(name) +
                         " is incomplete, no water level is applied ***"});
    } else {
      std::size_t k = 0;
      for (int j = nj; j >= 1; --j) {
        for (int i = 1; i <= ni; ++i) eta(i, j) = levels[k++];
      }
      for (int i = 1; i <= ni; ++i) {
        // A gap between two levels along j takes their mean; a filled level
        // serves the next row.
        for (int j = 2; j <= nj - 1; ++j) {
          // Only a single gap is filled: 1.0, 999, 2.0 gives 1.5 in the middle. Of two gaps in a
          // row each has a missing neighbour, so both stay missing and become 0 below.
          if (missing(eta(i, j)) && !missing(eta(i, j - 1)) && !missing(eta(i, j + 1))) {
            eta(i, j) = 0.5f * (eta(i, j - 1) + eta(i, j + 1));
          }
        }
        // The first and last rows follow their neighbour over an equal depth.
        if (nj >= 2) {
          // Compares depths that do not yet include the level, which is why this precedes the
          // addition below. Over an equal depth the edge level is replaced even when it was valid;
          // otherwise it stays.
          if (w.depth(i, 1) == w.depth(i, 2)) eta(i, 1) = eta(i, 2);
          if (w.depth(i, nj) == w.depth(i, nj - 1)) eta(i, nj) = eta(i, nj - 1);
        }
        for (int j = 1; j <= nj; ++j) {
          // A gap still left becomes 0, so its cell keeps its depth instead of gaining 900 or
          // more.
          if (missing(eta(i, j))) eta(i, j) = 0.0f;
          w.depth(i, j) += eta(i, j);
        }
      }
      // The file stays open: the time steps that follow read their levels on.
      w.options.eta_in_use = true;
    }
  }
  w.flow_fields.flow_water_level = eta;
}

void read_cell_sizes(model_run& run) {
  wave_model& w = run.wave;
  wave_grid& g = w.grid;
  line_reader& f = w.units.depth;
  // Both widths start at dx, so square cells are what remains when dy is 0 or the width lists are
  // incomplete.
  g.width_x.resize(g.ni, g.dx);
  g.width_y.resize(g.nj, g.dx);
  if (g.dy == 999.0f) {
    wave_console(run, {""});
    std::vector<real> wx(static_cast<std::size_t>(g.ni)), wy(static_cast<std::size_t>(g.nj));
    // The ni widths along x come first, then the nj along y. They go into temporaries, so a list
    // that breaks off changes neither array.
    const bool complete = f.read_values(wx.data(), g.ni) == read_ok && f.read_values(wy.data(), g.nj) == read_ok;
    if (complete) {
      check_widths(run, f, wx, "x");
      check_widths(run, f, wy, "y");
      std::copy(wx.begin(), wx.end(), g.width_x.begin());
      std::copy(wy.begin(), wy.end(), g.width_y.begin());
      wave_console(run, {" *** Variable dx and dy arrays ***"});
      if (wave_coupled(run)) diag_write_file(run.diag, {"", "*** Variable dx & dy arrays ***", ""});
    } else {
      wave_console(run, {"*** Incomplete dx dy arrays ***", "  So switch to square cell grid"});
    }
  } else if (g.dy != 0.0f) {
    g.width_y.fill(g.dy);
    wave_notice(run, {"", ff::list() << "Constant dx=" << g.dx, ff::list() << "Constant dy=" << g.dy});
  }
  // Closed on each path that returns, as nothing after the widths is read.
  f.close();
  g.length_x = 0.0f;
  // Summed from the widths, so the length holds for constant and variable cells alike: widths 10,
  // 20 and 30 give 60.
  for (real v : g.width_x) g.length_x += v;
  g.length_y = 0.0f;
  for (real v : g.width_y) g.length_y += v;
}

}  // namespace xur
