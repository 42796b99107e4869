// Wave conditions at points: wave.pts, the heights, periods and directions
// interpolated at the points of the regular grid of simgrid.dat, and the
// selhts.out line of every observation cell with its level and mean unit
// flow.

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/constants.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/output/field_lines.h"
#include "wave/driver/output/output_files.h"
#include "wave/driver/output/wave_output.h"
#include "wave/driver/output/wave_output_steps.h"
#include "wave/driver/spectrum/grid_orientation.h"

namespace xur {

namespace {

constexpr const char* point_grid_file = "simgrid.dat";
constexpr const char* point_file = "wave.pts";

// The grid is given by its corner and a square spacing d, and its points are the cell middles:
// with x0 = 100 and d = 10 the first two columns lie at x = 105 and 115.
struct point_grid {
  double x0 = 0.0, y0 = 0.0;
  int nx = 0, ny = 0;
  double d = 0.0;
};

// simgrid.dat's two records; false when either is missing or bad.
bool read_point_grid(point_grid& g) {
  line_reader f;
  if (!f.open(point_grid_file)) return false;
  double angle = 0.0;  // read and not used: the point grid lies along the world axes
  const bool ok = f.read(g.x0, g.y0, angle) == read_ok && f.read(g.nx, g.ny, g.d) == read_ok;
  f.close();
  return ok;
}

// The bracket of coordinate v among the ascending centres c(1..n): the
// lower index and the weights of the lower and upper centre. A value
// outside the span is first moved to its nearest end.
void bracket(const array1<double>& c, int n, double v, int& k, double& w_lo, double& w_hi) {
  // The clamp needs c(1) <= c(n), which positive cell widths give. A point outside the grid
  // therefore takes the values at its edge instead of an extrapolation.
  v = std::clamp(v, c(1), c(n));
  k = 1;
  if (n == 1) {
    w_lo = 1.0, w_hi = 0.0;
    return;
  }
  for (int m = 1; m <= n - 1; ++m) {
    // The product is zero or negative exactly when v lies between the two centres or on one of
    // them. A v on an inner centre takes the lower bracket, where that centre has all the weight.
    if ((v - c(m)) * (v - c(m + 1)) <= 0.0) {
      k = m;
      break;
    }
  }
  // Each weight is the distance to the opposite centre, so the nearer centre weighs more: v = 8
  // between centres 5 and 15 gives 7 and 3. They add up to the spacing, not to 1, and the caller
  // has to divide by their sum.
  w_lo = std::fabs(v - c(k + 1));
  w_hi = std::fabs(v - c(k));
}

// Distances of the cell centres from the grid's first edge, built up by half widths: widths 10,
// 20, 10 give 5, 20, 35.
void centres(const array1<real>& widths, int n, array1<double>& c) {
  c.resize(n);
  if (n < 1) return;
  c(1) = 0.5 * widths(1);
  for (int k = 2; k <= n; ++k) c(k) = c(k - 1) + 0.5 * (widths(k - 1) + widths(k));
}

// w.grid holds the size as the pass sees it; for the corners that exchange the axes the two counts
// are swapped back to those of the input grid.
void input_size(const wave_model& w, int& ni, int& nj) {
  const bool swapped = corner_turns_grid(w.orientation);
  ni = swapped ? w.grid.nj : w.grid.ni;
  nj = swapped ? w.grid.ni : w.grid.nj;
}

// The run-up and mound lists hold input indices, so i and j must be those of the input grid, not
// of the pass.
bool listed(const model_run& run, int i, int j) {
  const wave_cell_lists& l = run.wave.cell_lists;
  for (const runup_cell& c : l.runup.vec()) {
    if (c.i == i && c.j == j) return true;
  }
  for (const mound_cell& c : l.mound.vec()) {
    if (c.i == i && c.j == j) return true;
  }
  return false;
}

// m^2/s: the flow estimate of an observation cell, the mean over up to 15
// wet cells of its row ending at the cell.
real mean_unit_flow(const model_run& run, int i, int j, int ip, int jp) {
  // Two index pairs for the same cell: (i, j) on the input grid for the cell lists, (ip, jp) on
  // the pass grid for the fields.
  const wave_model& w = run.wave;
  const wave_pass& p = w.pass;
  const wave_results& r = w.results;
  const int icur = w.options.icur;
  if (p.depth_oriented.size1() < ip || p.depth_oriented.size2() < jp) return 0.0f;
  // With icur = 0 only the cells of the run-up and mound lists get an estimate; the others, and
  // cells that are dry, report 0.
  if (p.depth_oriented(ip, jp) <= 0.001f || !(icur != 0 || listed(run, i, j))) return 0.0f;
  const double g = w.consts.g;
  double sum = 0.0;
  int n = 0;
  // The window is cut off at the first cell of the row: ip = 20 takes cells 6 to 20, ip = 5 only 1
  // to 5.
  for (int c = std::max(1, ip - 14); c <= ip; ++c) {
    const real d = p.depth_oriented(c, jp);
    if (d < 0.01f) continue;
    ++n;
    // Without a current field the flow is estimated from wave height and period, with a larger
    // factor where the cell is breaking. With one it is depth times speed: d = 2, u = 0.3 and v =
    // 0.4 give 1.0.
    if (icur < 1) {
      const double b = r.brk_flag(c, jp) != 0 ? 2.2 : 0.18;
      sum += b * std::pow(g, 0.55) * std::pow(static_cast<double>(r.Height(c, jp)), 1.45) *
             std::pow(static_cast<double>(r.Period(c, jp)), 0.1);
    } else {
      const double u = w.input_fields.cur_u(c, jp), v = w.input_fields.cur_v(c, jp);
      sum += d * std::sqrt(u * u + v * v);
    }
  }
  // A window without a wet cell carries no flow.
  return n > 0 ? static_cast<real>(sum / n) : 0.0f;
}

}  // namespace

void write_point_outputs(model_run& run) {
  wave_model& w = run.wave;
  // The fields are read below directly by pass indices, without input_to_pass, which holds only
  // while the pass grid lies as the input grid does.
  if (w.orientation != corner_lower_left) return;
  const int ni = w.grid.ni, nj = w.grid.nj;
  if (ni < 1 || nj < 1 || w.pass.dx_oriented.size() < ni || w.pass.dy_oriented.size() < nj) return;
  point_grid pg;
  // simgrid.dat is optional: when it is missing or cannot be read, the output is left out without
  // a stop or a message.
  if (!file_exists(point_grid_file) || !read_point_grid(pg)) return;
  if (w.pass.view_pass == 1) return;
  array1<double> xc, yc;
  centres(w.pass.dx_oriented, ni, xc);
  centres(w.pass.dy_oriented, nj, yc);
  wave_output_unit& u = w.units.wave_pts;
  // Opened at the first record and kept open, so that later spectra follow in the same file.
  if (!u.is_open()) open_output_file(run, u, point_file, std::string(point_grid_file) + " (working folder)");
  put_line(u, wave_record_label(run));

  const wave_results& r = w.results;
  const double a = static_cast<double>(w.grid.azimuth) * static_cast<double>(deg_to_rad);
  const double ca = std::cos(a), sa = std::sin(a);
  const double dr = static_cast<double>(deg_to_rad);
  for (int px = 1; px <= pg.nx; ++px) {
    for (int py = 1; py <= pg.ny; ++py) {
      const double x = pg.x0 + (px - 0.5) * pg.d;
      const double y = pg.y0 + (py - 0.5) * pg.d;
      // The world offset is turned back by the azimuth into the grid's axes: at 90 degrees a point
      // 10 m along world y lies at xl = 10, yl = 0.
      const double dx = x - w.grid.x0, dy = y - w.grid.y0;
      const double xl = ca * dx + sa * dy;
      const double yl = -sa * dx + ca * dy;
      int i = 1, j = 1;
      double wx[2], wy[2];
      bracket(xc, ni, xl, i, wx[0], wx[1]);
      bracket(yc, nj, yl, j, wy[0], wy[1]);
      double W = 0.0, sh = 0.0, st = 0.0, ss = 0.0, sc = 0.0;
      for (int b = 0; b < 2; ++b) {
        for (int c = 0; c < 2; ++c) {
          // The limit matters for a grid one cell wide, where the upper corner falls back on the
          // same cell with weight 0.
          const int ci = std::min(i + c, ni), cj = std::min(j + b, nj);
          double wt = wx[c] * wy[b];
          const real h = r.Height(ci, cj), t = r.Period(ci, cj);
          // A dry corner still at the initial period carries nothing.
          if (h < 0.001f && t < 1.01f) wt = 0.0;
          // Directions are summed as vectors weighted by height, since plain averaging fails
          // across north: 350 and 10 degrees with equal heights give 0, not 180.
          const double dir = static_cast<double>(r.Direction(ci, cj)) * dr + a;
          W += wt;
          sh += wt * h;
          st += wt * t;
          ss += wt * h * std::sin(dir);
          sc += wt * h * std::cos(dir);
        }
      }
      double height = 0.0, period = 1.0, direction = 0.0;
      // When the four corners are all dry the point keeps height 0, period 1 and direction 0, and
      // the division by a zero weight is avoided.
      if (W > 0.01) {
        height = sh / W;
        period = st / W;
        direction = std::atan2(ss, sc) / dr;
      }
      put_line(u, ff::F(x, 12, 3) + ff::F(y, 12, 3) + ff::F(height, 7, 2) + ff::F(period, 7, 1) +
                      ff::F(direction, 7, 1));
    }
    u.end_record();
  }
  u.flush();
}

void write_observation_outputs(model_run& run) {
  wave_model& w = run.wave;
  const wave_options& o = w.options;
  int ni = 0, nj = 0;
  input_size(w, ni, nj);
  const wave_results& r = w.results;
  const wave_partitions& a = r.pass_accum;
  // The sign of kout only chooses whether spectra are written too; its size is the number of
  // cells, held to the length of the list.
  const int cells = std::min(std::abs(o.kout), w.cell_lists.obs.size());
  for (int k = 1; k <= cells; ++k) {
    if (o.kout > 0) write_observation_spectrum(run, k);
    const grid_cell c = w.cell_lists.obs(k);
    const pass_cell q = input_to_pass(w.orientation, ni, nj, c.i, c.j);
    const int i = q.i, j = q.j;
    // Partition and level arrays that are not sized for this cell print as 0 instead of being read
    // out of range.
    auto at = [&](const array2<real>& f) { return f.size1() >= i && f.size2() >= j ? f(i, j) : 0.0f; };
    const std::string line = wave_wide_label(run) + ff::X(1) + ff::I(c.i, 4) + ff::X(1) + ff::I(c.j, 4) +
                             ff::F(r.Height(i, j), 7, 3) + ff::F(r.Period(i, j), 6, 2) +
                             ff::F(r.Direction(i, j), 7, 1) + ff::X(1) + ff::F(at(a.swell_height), 7, 2) +
                             ff::F(at(a.swell_period), 6, 2) + ff::F(at(a.swell_dir), 7, 1) + ff::X(1) +
                             ff::F(at(a.sea_height), 7, 2) + ff::F(at(a.sea_period), 6, 2) +
                             ff::F(at(a.sea_dir), 7, 1) + ff::I(r.brk_flag(i, j), 6) +
                             ff::F(at(r.level_field), 7, 3) + ff::F(mean_unit_flow(run, c.i, c.j, i, j), 7, 2);
    if (w.units.selhts.is_open()) {
      put_line(w.units.selhts, line);
      w.units.selhts.end_record();
    }
  }
  w.units.selhts.flush();
}

}  // namespace xur
