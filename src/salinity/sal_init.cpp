// The salinity field at the start of a run: its boundaries, its arrays and
// the initial field by one of three kinds.
//
// The scatter kind interpolates measured points onto the cells in two
// stages. The first guess weighs every point by its inverse squared
// distance (Shepard 1968):
//   S(c) = sum_p w_p S_p / sum_p w_p,  w_p = 1 / ((x_c - x_p)^2 + (y_c - y_p)^2 + 1e-15).
// Then a diffusion equation with the point cells held at their values
// smooths the field: every other wet cell relaxes towards the dsxy-weighted
// mean of its wet neighbours, dry cells end at 0.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "boundary/forcing/bnd_forcing.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "frame/text_input.h"
#include "grid/polygon_utils.h"
#include "input/dataset_readers.h"
#include "numerics/solver_driver.h"
#include "run/model_run.h"
#include "salinity/sal_bnd.h"
#include "salinity/sal_module.h"

namespace xur {

namespace {

// The points of the scatter file: a header line, then x, y and salinity per
// record. Every record is read; a record that is not three numbers stops
// the run naming the file and the line. Returns each point's line, for the
// messages about it.
std::vector<int> read_scatter(model_run& run) {
  const sal_params& params = run.sal_params;
  const std::string& name = params.scatter_file;
  sal_state& st = run.sal_state;
  if (!file_exists(name)) {
    diag_error(run.diag, "Salinity initial condition scatterset not found: ", name,
               "  Check XUR-Flow card: SALINITY_IC_ASCII", params.scatter_place);
  }
  std::ifstream in = open_text_input(name);
  std::string line;
  std::getline(in, line);
  std::vector<real> pts;
  std::vector<int> lines;
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    if (trimmed(line).empty()) continue;
    free_input items(line);
    real x = 0.0f, y = 0.0f, s = 0.0f;
    if (items.read(x, y, s) != read_ok) {
      diag_error(run.diag, "Could not read the salinity scatter file: ", name,
                 "  Line " + std::to_string(number) + ": x, y and salinity expected", "  Card: " + params.scatter_card,
                 params.scatter_place);
    }
    pts.insert(pts.end(), {x, y, s});
    lines.push_back(number);
  }
  st.npts = static_cast<int>(pts.size() / 3);
  if (st.npts == 0) {
    diag_error(run.diag, "No points in the salinity scatter file: ", name, "  Card: " + params.scatter_card,
               params.scatter_place);
  }
  st.sal_scatter_pts.resize(st.npts, 4, 0.0f);
  for (int p = 1; p <= st.npts; ++p) {
    for (int j = 1; j <= 3; ++j) st.sal_scatter_pts(p, j) = pts[static_cast<std::size_t>(3 * (p - 1) + j - 1)];
    st.sal_scatter_pts(p, 4) = -1.0f;
  }
  return lines;
}

// Whether the point lies in cell c: by the cell's size on Cartesian and
// telescoping grids, by its polygon on a mesh.
bool cell_holds(const model_run& run, int c, real x, real y, array1<real>& px, array1<real>& py) {
  const grid_geometry& g = run.geometry;
  if (run.grid.grid_type < grid_mesh) {
    return std::fabs(x - g.x(c)) <= 0.5f * g.dx(c) && std::fabs(y - g.y(c)) <= 0.5f * g.dy(c);
  }
  const int n = g.ncface(c);
  for (int k = 1; k <= n; ++k) {
    px(k) = g.node_x(g.cell2node(k, c));
    py(k) = g.node_y(g.cell2node(k, c));
  }
  return point_in_polygon(x, y, n, px, py);
}

// Whether the point lies on the outline of cell c, to within a
// ten-thousandth of the cell's size or of the edge's length: a point on the
// outer edge of the grid is in the grid, on every grid kind, though the
// test above leaves out the east and north edges of a polygon and rounding
// may put an edge point of a rotated grid a hair outside its cell.
bool cell_touches(const model_run& run, int c, real x, real y) {
  const grid_geometry& g = run.geometry;
  constexpr real share = 1.0e-4f;
  if (run.grid.grid_type < grid_mesh) {
    const real tol = share * std::max(g.dx(c), g.dy(c));
    return std::fabs(x - g.x(c)) <= 0.5f * g.dx(c) + tol && std::fabs(y - g.y(c)) <= 0.5f * g.dy(c) + tol;
  }
  const int n = g.ncface(c);
  for (int k = 1; k <= n; ++k) {
    const int a = g.cell2node(k, c), b = g.cell2node(k == n ? 1 : k + 1, c);
    const double xa = g.node_x(a), ya = g.node_y(a), ex = g.node_x(b) - xa, ey = g.node_y(b) - ya;
    const double len2 = ex * ex + ey * ey;
    if (!(len2 > 0.0)) continue;
    // The nearest point of the edge to (x, y), at t along it.
    const double t = std::clamp(((x - xa) * ex + (y - ya) * ey) / len2, 0.0, 1.0);
    const double dx = x - (xa + t * ex), dy = y - (ya + t * ey);
    if (dx * dx + dy * dy <= share * share * len2) return true;
  }
  return false;
}

// A coordinate in a message: metres to the centimetre.
std::string metres(double v) {
  const std::string field = ff::F(v, 20, 2);
  return field.substr(field.find_first_not_of(' '));
}

// Stops for a point that no active cell holds: the point as its file gives
// it, and the extent of the active cells, both in the grid's frame when the
// grid has an origin or an angle, so the two can be compared.
[[noreturn]] void point_outside(model_run& run, int p, real x, real y, int line) {
  const grid_geometry& g = run.geometry;
  const sal_state& st = run.sal_state;
  double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
  bool first = true;
  auto take = [&](double px, double py) {
    if (first || px < x0) x0 = px;
    if (first || px > x1) x1 = px;
    if (first || py < y0) y0 = py;
    if (first || py > y1) y1 = py;
    first = false;
  };
  for (int c = 1; c <= g.ncells; ++c) {
    if (run.grid.grid_type < grid_mesh) {
      take(g.x(c) - 0.5 * g.dx(c), g.y(c) - 0.5 * g.dy(c));
      take(g.x(c) + 0.5 * g.dx(c), g.y(c) + 0.5 * g.dy(c));
    } else {
      for (int k = 1; k <= g.ncface(c); ++k) take(g.node_x(g.cell2node(k, c)), g.node_y(g.cell2node(k, c)));
    }
  }
  message_lines lines{"Found salinity initial condition measurement point outside of computational grid",
                      "  Point " + std::to_string(p) + " on line " + std::to_string(line) + " of " +
                          run.sal_params.scatter_file + ": x = " + metres(st.sal_scatter_pts(p, 1)) +
                          ", y = " + metres(st.sal_scatter_pts(p, 2))};
  const grid_settings& gr = run.grid;
  if (gr.x_origin != 0.0f || gr.y_origin != 0.0f || std::fmod(gr.grid_angle, 360.0f) != 0.0f) {
    lines.push_back("  In the grid's frame (origin " + metres(gr.x_origin) + ", " + metres(gr.y_origin) +
                    ", turned by the grid's angle) it lies at x = " + metres(x) + ", y = " + metres(y));
    lines.push_back("  The active cells span, in the grid's frame, x = " + metres(x0) + " to " + metres(x1) +
                    ", y = " + metres(y0) + " to " + metres(y1));
  } else {
    lines.push_back("  The active cells span x = " + metres(x0) + " to " + metres(x1) + ", y = " + metres(y0) +
                    " to " + metres(y1));
  }
  lines.push_back("  Move the point into the grid or leave it out of the file");
  diag_error_lines(run.diag, lines);
}

// Moves the points into the grid frame and finds the first cell that holds
// each; a point no cell holds takes the first cell on whose outline it lies.
void locate_points(model_run& run, const std::vector<int>& lines) {
  const grid_geometry& g = run.geometry;
  sal_state& st = run.sal_state;
  // GRID_ANGLE 0 is stored as 360: turned by that, the sine of 2 pi would
  // move a point on the grid's western edge a hair outside it.
  const double a = std::fmod(run.grid.grid_angle, 360.0f) * deg_to_rad_short;
  const double ca = std::cos(a), sa = std::sin(a);
  array1<real> px(g.nfacemax), py(g.nfacemax);
  for (int p = 1; p <= st.npts; ++p) {
    const double dx = st.sal_scatter_pts(p, 1) - run.grid.x_origin;
    const double dy = st.sal_scatter_pts(p, 2) - run.grid.y_origin;
    const real x = static_cast<real>(ca * dx + sa * dy);
    const real y = static_cast<real>(-sa * dx + ca * dy);
    int cell = 0;
    for (int c = 1; c <= g.ncells && cell == 0; ++c) {
      if (cell_holds(run, c, x, y, px, py)) cell = c;
    }
    for (int c = 1; c <= g.ncells && cell == 0; ++c) {
      if (cell_touches(run, c, x, y)) cell = c;
    }
    if (cell == 0) point_outside(run, p, x, y, lines[static_cast<std::size_t>(p - 1)]);
    st.sal_scatter_pts(p, 1) = x;
    st.sal_scatter_pts(p, 2) = y;
    st.sal_scatter_pts(p, 4) = static_cast<real>(cell);
    ff::list line;
    line << cell;
    if (g.cell_i.size() >= cell) line << g.cell_i(cell) << g.cell_j(cell);
    run.diag.console.line(line.str());
  }
}

void first_guess(model_run& run) {
  const grid_geometry& g = run.geometry;
  sal_state& st = run.sal_state;
  for (int c = 1; c <= g.ncellsD; ++c) {
    double sw = 0.0, sws = 0.0;
    for (int p = 1; p <= st.npts; ++p) {
      const double dx = static_cast<double>(g.x(c)) - st.sal_scatter_pts(p, 1);
      const double dy = static_cast<double>(g.y(c)) - st.sal_scatter_pts(p, 2);
      const double w = 1.0 / (dx * dx + 1e-15 + dy * dy);
      sw += w;
      sws += w * st.sal_scatter_pts(p, 3);
    }
    st.sal(c) = static_cast<real>(sws / sw);
  }
}

// The wet flags of the start. The flow's start state (with its pond rule,
// which keeps a closed basin dry until it runs) is formed after the modules
// are initialised, so an active cell counts as wet by its depth above the
// drying depth, as the wet/dry update first judges it; ghost cells keep
// their flag (those behind closed edges are dry).
void start_wet(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int i = 1; i <= g.ncells; ++i) f.iwet(i) = level_of_p(f.p(i)) - g.zb(i) >= run.flow_constants.drying_depth ? 1 : 0;
}

// Smoothing of the first guess. Boundary cells are smoothed like the
// others: a boundary's series is an offset from the start salinity, so
// holding its cells at the series value would pin them (and every inflow)
// to that offset.
void smooth(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  sal_state& st = run.sal_state;
  const sal_params& s = run.sal_params;
  // The solver weighs its residual by the wet flags: they are the start's
  // while the smoothing runs, and the flow's again after it.
  const array1<int> flow_wet = f.iwet;
  start_wet(run);
  run.diag.console.line((ff::list() << "Salinity Initial Condition").str());
  run.diag.console.line((ff::list() << "          itersal  ResidueSal").str());
  const int limit = 3 * s.max_iterations;
  for (int j = 1; j <= limit; ++j) {
    for (int i = 1; i <= g.ncells; ++i) {
      for (int k = 1; k <= g.nfacemax; ++k) f.acoef(k, i) = k <= g.ncface(i) ? g.dsxy(k, i) : 0.0f;
      f.su(i) = 0.0f;
      f.sp(i) = 0.0f;
      if (f.iwet(i) == 0) {
        st.sal(i) = 0.0f;
        for (int k = 1; k <= g.nfacemax; ++k) f.acoef(k, i) = 0.0f;
        f.sp(i) = -1.0f;
      } else {
        for (int k = 1; k <= g.ncface(i); ++k) {
          if (f.iwet(g.cell2cell(k, i)) == 0) f.acoef(k, i) = 0.0f;
        }
      }
    }
    for (int p = 1; p <= st.npts; ++p) {
      const int c = static_cast<int>(st.sal_scatter_pts(p, 4));
      for (int k = 1; k <= g.nfacemax; ++k) f.acoef(k, c) = 0.0f;
      f.sp(c) = -1.0f;
      f.su(c) = st.sal_scatter_pts(p, 3);
    }
    solve_eq(run, f.acoef, f.su, f.sp, st.sal_res, st.sal, eq_salinity);
    const real residual = run.eq_solver.eq_residual(eq_salinity);
    if (j % 5 == 0) run.diag.console.line(ff::X(5) + ff::I(j, 10) + ff::X(4) + ff::E(residual, 13, 4) + ff::X(1));
    if (residual <= s.sal_tolerance) break;
  }
  f.iwet = flow_wet;
}

void scatter_field(model_run& run) {
  const std::vector<int> lines = read_scatter(run);
  locate_points(run, lines);
  first_guess(run);
  // The boundaries' values at the start of the run.
  run_clock& c = run.clock;
  const real now = c.time_hours;
  c.time_hours = c.time_start / 3600.0f;
  sal_bnd_update(run);
  c.time_hours = now;
  smooth(run);
  bnd_scalar_ghost(run, run.sal_state.sal);
}

}  // namespace

void sal_init(model_run& run) {
  sal_params& s = run.sal_params;
  sal_state& st = run.sal_state;
  if (s.nsalbnd > 0) {
    diag_warning(run.diag, "Salinity boundary cards are not used",
                 "  A boundary's salinity is given in its own BOUNDARY_BEGIN block, by a sub-block:",
                 "    SALINITY_BLOCK / SALINITY_CONSTANT <ppt> (or SALINITY_CURVE <file> [<path>]) / SALINITY_END",
                 "  or by \"Sal_Times\" and \"Salinity\" of its string's group in an HDF5 identification file");
  }
  sal_bnd_init(run);

  const int n = run.geometry.ncellsD;
  for (array1<real>* a : {&st.sal, &st.sal1, &st.dsalx, &st.dsaly, &st.sal_src, &st.sal_res}) a->resize(n, 0.0f);
  switch (s.sal_ic_kind) {
    case sal_ic_constant: st.sal.fill(s.sal_initial); break;
    case sal_ic_dataset: {
      int status = 0;
      read_scal_dset_nolu(run, s.ic_file, s.ic_path, st.sal, status);
      if (status != 0) {
        run.diag.console.line("ERROR: Check path for salinity initial concentration dataset");
        fatal_wait(run.diag.console, "Press Enter to continue.");
      }
      break;
    }
    default: scatter_field(run); break;
  }

  // The second level exists when the run starts three-level, as the flow's
  // does; the level store copies into it only then.
  st.sal1 = st.sal;
  st.sal2 = run.clock.time_order == 2 ? st.sal1 : array1<real>();

  for (sal_bnd_record& r : s.sal_bnd_table) {
    r.sal_start.resize(r.nbcell, 0.0f);
    for (int k = 1; k <= r.nbcell; ++k) r.sal_start(k) = st.sal(r.bcells(k));
  }
}

void sal_unused_sub_blocks(model_run& run) {
  message_lines lines;
  for (const bnd_block_salinity& e : run.bnd.block_salinity) {
    if (e.sal_kind != sal_data_none) lines.push_back("  Line " + std::to_string(e.sal_line) + " of " + e.card_file);
  }
  if (lines.empty()) return;
  lines.insert(lines.begin(), "Boundary salinity is not used: CALC_SALINITY is OFF");
  diag_warning_lines(run.diag, lines);
}

}  // namespace xur
