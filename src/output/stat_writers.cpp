// The statistics of the time loop: sampling at the window's sampling
// times and, at its end, the datasets of the statistics file.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "numerics/gradient_evaluation.h"
#include "output/dataset_writers.h"
#include "output/interval_samples.h"
#include "output/out_files.h"
#include "output/statistics.h"
#include "run/finite_guard.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr int all_cells = 1;

// A sampling time: the step reaches a multiple of the interval, counted
// from model time 0, that is not before the window start.
bool sampling_time(const model_run& run, const stat_window& w) {
  return interval_sample_due(run.clock, w.interval, w.start);
}

// The window closes at the first call at or past its end.
bool window_ends(const model_run& run, const stat_window& w) { return interval_end_reached(run.clock, w.end); }

void announce(model_run& run, const char* what) {
  console_io& c = run.diag.console;
  c.line("");
  c.line(std::string("Writing ") + what + " Statistics at: " + ff::F(run.clock.time_hours, 7, 2) + " hrs");
  c.line("");
}

// Must run once per window, after the work done in seconds and before the datasets are written,
// since their two times are read from w.
void to_hours(stat_window& w) {
  w.start /= 3600.0f;
  w.end /= 3600.0f;
  w.interval /= 3600.0f;
}

// One dataset's two steps: `first` at the window start, `last` at its end.
struct stat_file_writer {
  model_run& run;
  // A reference, not a copy: the writer takes the times from the group's window at each write, so
  // to_hours must have run by then.
  const stat_window& w;
  bool replaced = false;
  // A continued run's window replaces what the file holds of it, with one
  // line once the window is written.
  void replace(const char* name) {
    // The cold-start test comes first, so such a run does not look for earlier datasets; its whole
    // file is replaced instead.
    if (!run.hotstart.cold_start && drop_earlier_dataset(run, run.stats.file, run.stats.path + name)) replaced = true;
  }
  ~stat_file_writer() {
    // Runs when the writer leaves scope at the end of the closing function, so many replaced
    // datasets give a single message.
    if (replaced) diag_message(run.diag, "Statistics of an earlier run replaced: " + run.stats.file);
  }
  void scalar(const char* name, const array1<real>& first, const array1<real>& last, const char* units) {
    const stat_groups& s = run.stats;
    // Dropping the earlier dataset has to precede both writes, or it would take the new start step
    // with it.
    replace(name);
    write_scalar_dataset(run, s.file, s.path, name, first, units, w.start, all_cells);
    write_scalar_dataset(run, s.file, s.path, name, last, units, w.end, all_cells);
  }
  void vector(const char* name, const array1<real>& zero, const array1<real>& x, const array1<real>& y,
              const char* units) {
    const stat_groups& s = run.stats;
    replace(name);
    // The one zero field stands for both components at the window start.
    write_vector_dataset(run, s.file, s.path, name, zero, zero, units, w.start, all_cells);
    write_vector_dataset(run, s.file, s.path, name, x, y, units, w.end, all_cells);
  }
};

// Adds one sample to the running sums and extremes; close_flow later turns the sums into averages.
// In between, the arrays hold raw sums that a hot start can carry on.
void sample_flow(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  stat_flow_acc& a = run.stats.flow_acc;
  const grad_op& op = run.der_state.grad_op_wet;
  const auto& curvature = run.output.hydro.streamline_curvature;
  // Counted once per sampling time, not per cell, because this number is the divisor of the
  // averages.
  ++run.stats.flow.samples;
  for (int i = 1; i <= g.ncells; ++i) {
    a.cur_max_mag(i) = std::max(a.cur_max_mag(i), f.uv(i));
    // The first wet sample sets the level outright, since a maximum begun at zero would hide
    // negative levels: -0.6 then -0.4 gives -0.4, not 0. Hydroperiod tells whether the cell was
    // wet before, so it must be read here before this sample is added to it below.
    if (f.iwet(i) == 1) a.wl_max(i) = a.hydroperiod(i) > 0.0f ? std::max(a.wl_max(i), f.eta(i)) : f.eta(i);
    // Compares sizes but stores the signed value: 0.8 then -1.2 keeps -1.2, and a later 1.0
    // changes nothing. The x and y peaks may come from different samples, which is why the largest
    // speed is followed separately from uv.
    if (std::fabs(f.u(i)) > std::fabs(a.cur_max_x(i))) a.cur_max_x(i) = f.u(i);
    if (std::fabs(f.v(i)) > std::fabs(a.cur_max_y(i))) a.cur_max_y(i) = f.v(i);
    // Signed sums, so opposing currents cancel: 0.5 and -0.3 m/s leave a residual of 0.1 m/s over
    // two samples.
    a.cur_res_x(i) += f.u(i);
    a.cur_res_y(i) += f.v(i);
    // The curvature function may be unset; the accumulator then stays as it was.
    if (curvature) a.curvature(i) += curvature(f.u(i), f.v(i), f.uv(i), f.dux(i), f.duy(i), f.dvx(i), f.dvy(i));
    // Counts wet samples for now; a cell wet at 30 of 40 samples ends as 0.75 once close_flow
    // divides.
    a.hydroperiod(i) += static_cast<real>(f.iwet(i));
    a.vx_res_avg(i) += f.vx_norm_res(i);
    a.vy_res_avg(i) += f.vy_norm_res(i);
    a.pres_res_avg(i) += f.pres_norm_res(i);
    a.vx_res_max(i) = std::max(a.vx_res_max(i), f.vx_norm_res(i));
    a.vy_res_max(i) = std::max(a.vy_res_max(i), f.vy_norm_res(i));
    a.pres_res_max(i) = std::max(a.pres_res_max(i), f.pres_norm_res(i));
    a.wl_grad_max(i) = std::max(a.wl_grad_max(i), std::sqrt(f.dpx(i) * f.dpx(i) + f.dpy(i) * f.dpy(i)) * 0.101936795f);
    const real gu = std::sqrt(f.dux(i) * f.dux(i) + f.duy(i) * f.duy(i));
    const real gv = std::sqrt(f.dvx(i) * f.dvx(i) + f.dvy(i) * f.dvy(i));
    // Takes the larger of the two gradient magnitudes, not their combination: 0.03 and 0.04 give
    // 0.04, not 0.05.
    a.cur_grad_max(i) = std::max({a.cur_grad_max(i), gu, gv});
    const real c = std::sqrt(grav * f.h(i));
    a.froude_x(i) = std::max(a.froude_x(i), f.u(i) / c);
    a.froude_y(i) = std::max(a.froude_y(i), f.v(i) / c);
    real gx = 0.0f, gy = 0.0f;
    cell_ddx_ddy(op, i, f.dux, f.duy, gx, gy);
    a.dudx_max(i) = std::max(a.dudx_max(i), gx);
    a.dudy_max(i) = std::max(a.dudy_max(i), gy);
    cell_ddx_ddy(op, i, f.dvx, f.dvy, gx, gy);
    a.dvdx_max(i) = std::max(a.dvdx_max(i), gx);
    a.dvdy_max(i) = std::max(a.dvdy_max(i), gy);
  }
  // What follows divides by dx and dy per cell, which the mesh branch does without; close_flow
  // leaves out the Courant and grid-quality datasets under the same test.
  if (grid_is_mesh(g)) return;
  const real dt = run.clock.dt;
  for (int i = 1; i <= g.ncells; ++i) {
    const real c = std::sqrt(grav * f.h(i));
    const real au = std::fabs(f.u(i)), av = std::fabs(f.v(i));
    // For dx = 20 m, dt = 1 s, a speed of 1 m/s and c = 4 m/s this is 0.25, while the grid-quality
    // value below is its reciprocal, 4. One peaks in the fastest flow, the other in the slowest.
    a.courant_x(i) = std::max(a.courant_x(i), (au + c) * dt / g.dx(i));
    a.courant_y(i) = std::max(a.courant_y(i), (av + c) * dt / g.dy(i));
    // Starts from the value stat_init took from the initial flow, so that state counts even when
    // it lies before the window.
    a.gq_courant_x(i) = std::max(a.gq_courant_x(i), (g.dx(i) / dt) / (au + c));
    a.gq_courant_y(i) = std::max(a.gq_courant_y(i), (g.dy(i) / dt) / (av + c));
    a.gq_froude_x(i) = std::max(a.gq_froude_x(i), au * (g.dx(i) / dt) / c);
    a.gq_froude_y(i) = std::max(a.gq_froude_y(i), av * (g.dy(i) / dt) / c);
  }
}

// What feeds the statistics of a group: its fields at the samples and, in
// a continued run, the fields and sums the hot start carried.
std::string stat_fed_by(const model_run& run, const char* group) {
  // The wording for a stop on a bad value. In a continued run it names the hot start file too,
  // since the value may have come in with the carried sums.
  std::string fed_by = "the " + lower_case(group) + " fields sampled";
  if (!run.hotstart.cold_start) {
    fed_by += ", and the fields and sums (" + std::string(group) + "_Statistics) carried by the hot start " +
              trimmed(run.hotstart.ic_file);
  }
  return fed_by;
}

void close_flow(model_run& run) {
  stat_groups& s = run.stats;
  const grid_geometry& g = run.geometry;
  stat_flow_acc& a = s.flow_acc;
  // Cleared first: stat_write_flow tests this flag, so the group closes once. A second pass would
  // divide the sums again, because the averages overwrite them in place.
  s.flow_on = false;
  announce(run, "Flow");
  // A window that closes without a sample divides by 1, which leaves its zero sums at zero instead
  // of making them NaN.
  const real n = static_cast<real>(std::max(s.flow.samples, 1));
  for (int i = 1; i <= g.ncells; ++i) {
    // A cell never wet at a sample has no level to report.
    if (a.hydroperiod(i) == 0.0f) a.wl_max(i) = -999.0f;
    a.cur_res_x(i) /= n;
    a.cur_res_y(i) /= n;
    // The size of the mean vector, not the mean speed: currents of 1 and -1 m/s give 0. It needs
    // the averaged components, so it follows their division.
    a.cur_res_mag(i) = std::sqrt(a.cur_res_x(i) * a.cur_res_x(i) + a.cur_res_y(i) * a.cur_res_y(i));
    a.curvature(i) /= n;
    a.hydroperiod(i) /= n;
    a.vx_res_avg(i) /= n;
    a.vy_res_avg(i) /= n;
    a.pres_res_avg(i) /= n;
  }
  // The components passed check_sums after each sample, but their squares can still overflow: a
  // finite 1e20 squared is beyond the largest float.
  guard_cells(run, a.cur_res_mag, "Flow statistics Current_Residual_Mag", stat_fed_by(run, "Flow"));
  const bool structured = !grid_is_mesh(g);
  array1<real> smoothness;
  if (structured) stat_grid_smoothness(run, smoothness);
  to_hours(s.flow);
  // The start step of most datasets: at that time nothing has been gathered.
  array1<real> zero(g.ncellsD, 0.0f);
  stat_file_writer w{run, s.flow};
  w.vector("Current_Max", zero, a.cur_max_x, a.cur_max_y, "m/s");
  w.scalar("Current_Max_Mag", zero, a.cur_max_mag, "m/s");
  w.scalar("Water_Level_Max", zero, a.wl_max, "m");
  w.vector("Current_Residual", zero, a.cur_res_x, a.cur_res_y, "m/s");
  w.scalar("Current_Residual_Mag", zero, a.cur_res_mag, "m/s");
  w.scalar("Flow_Curvature", zero, a.curvature, "1/m");
  w.scalar("Hydroperiod", zero, a.hydroperiod, "none");
  w.scalar("Water_Level_Grad_Max_Mag", zero, a.wl_grad_max, "none");
  w.scalar("Cur_Grad_Max_Mag", zero, a.cur_grad_max, "1/s");
  if (structured) {
    // Grid-quality fields are written alike at both times, so a reader finds the same values at
    // the start and at the end of the window.
    w.scalar("Grid_Qual_Smoothness", smoothness, smoothness, "none");
    w.scalar("Grid_Qual_Courant_X", a.gq_courant_x, a.gq_courant_x, "none");
    w.scalar("Grid_Qual_Courant_Y", a.gq_courant_y, a.gq_courant_y, "none");
    w.scalar("Grid_Qual_Froude_X", a.gq_froude_x, a.gq_froude_x, "none");
    w.scalar("Grid_Qual_Froude_Y", a.gq_froude_y, a.gq_froude_y, "none");
  }
  w.scalar("Vx_Norm_Res_Avg", zero, a.vx_res_avg, "none");
  w.scalar("Vy_Norm_Res_Avg", zero, a.vy_res_avg, "none");
  w.scalar("Pres_Norm_Res_Avg", zero, a.pres_res_avg, "none");
  w.scalar("Vx_Norm_Res_Max", zero, a.vx_res_max, "none");
  w.scalar("Vy_Norm_Res_Max", zero, a.vy_res_max, "none");
  w.scalar("Pres_Norm_Res_Max", zero, a.pres_res_max, "none");
  if (structured) {
    w.scalar("Courant_Max_X", zero, a.courant_x, "none");
    w.scalar("Courant_Max_Y", zero, a.courant_y, "none");
    w.scalar("Froude_Max_X", zero, a.froude_x, "none");
    w.scalar("Froude_Max_Y", zero, a.froude_y, "none");
  }
  w.scalar("dudx_Max", zero, a.dudx_max, "1/s");
  w.scalar("dudy_Max", zero, a.dudy_max, "1/s");
  w.scalar("dvdx_Max", zero, a.dvdx_max, "1/s");
  w.scalar("dvdy_Max", zero, a.dvdy_max, "1/s");
}

}  // namespace

void stat_grid_smoothness(const model_run& run, array1<real>& smoothness) {
  const grid_geometry& g = run.geometry;
  const array1<real>& area = g.areap;
  // Cells past ncells keep zero, as the loops below stop at ncells.
  smoothness.resize(g.ncellsD, 0.0f);
  auto distance = [&g](int a, int b) { return std::hypot(g.x(a) - g.x(b), g.y(a) - g.y(b)); };
  // Cells of equal area add nothing to the pairing of step two: on a grid
  // of one cell size it is skipped.
  bool one_size = true;
  // Stops at the first cell whose area differs from that of cell 1.
  for (int i = 2; i <= g.ncells && one_size; ++i) one_size = area(i) == area(1);
  for (int i = 1; i <= g.ncells; ++i) {
    // Both begin at the cell itself, so a cell whose neighbours match it in area keeps big equal
    // to small and gets zero, without a division by a zero distance.
    int big = i, small = i;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      if (area(j) > area(big)) big = j;
      if (area(j) < area(small)) small = j;
    }
    real s = 0.0f;
    // The largest and the smallest may both be neighbours of i. Areas of 400 and 100 m2 whose
    // centres lie 15 m apart give 300 / 10 / 15 = 2.
    if (big != small) s = (area(big) - area(small)) / std::sqrt(area(small)) / distance(big, small);
    if (!one_size) {
      // Visits every other cell, so the work grows with the square of ncells; it is done once,
      // when the flow window closes. The result of step one stands unless a pair exceeds it.
      for (int j = 1; j <= g.ncells; ++j) {
        if (j == i || area(j) == area(i)) continue;
        s = std::max(s, std::fabs(area(i) - area(j)) / std::sqrt(std::min(area(i), area(j))) / distance(i, j));
      }
    }
    smoothness(i) = s;
  }
}

namespace {

// The sums and extremes of a group after a sample: one that turned NaN or
// infinite (a field sampled so, or a sum carried from a hot start that the
// sample took past the largest float) stops the run rather than reach the
// statistics file.
void check_sums(model_run& run, int k) {
  const stat_group_state g = stat_group_of(run, k);
  for (const auto& [name, acc] : g.accumulators) {
    const int i = first_non_finite(*acc, run.geometry.ncells);
    // Zero means that no bad cell was found, which is unambiguous because cells are numbered from
    // 1.
    if (i == 0) continue;
    stop_non_finite(run, std::string(g.name) + " statistics " + name, i, (*acc)(i), stat_fed_by(run, g.name));
  }
}

}  // namespace

void stat_write_flow(model_run& run) {
  stat_groups& s = run.stats;
  if (!s.flow_on) return;
  if (sampling_time(run, s.flow)) {
    sample_flow(run);
    check_sums(run, 1);
  }
  // Tested after the sampling, so a sample that falls on the window's end still counts.
  if (window_ends(run, s.flow)) close_flow(run);
}

void stat_write_sed(model_run& run) {
  stat_groups& s = run.stats;
  if (!s.sed_on) return;
  const grid_geometry& g = run.geometry;
  const sed_conc_state& c = run.sediment.conc;
  stat_sed_acc& a = s.sed_acc;
  if (sampling_time(run, s.sed)) {
    ++s.sed.samples;
    for (int i = 1; i <= g.ncells; ++i) {
      a.conc_res(i) += c.concres(i);
      if (std::fabs(c.qtx(i)) > std::fabs(a.max_x(i))) a.max_x(i) = c.qtx(i);
      if (std::fabs(c.qty(i)) > std::fabs(a.max_y(i))) a.max_y(i) = c.qty(i);
      a.net_x(i) += c.qtx(i);
      a.net_y(i) += c.qty(i);
      // Sums magnitudes, so a reversing transport does not cancel: 2 then -2 along x gives a gross
      // of 4 and a net of 0.
      a.gross(i) += std::sqrt(c.qtx(i) * c.qtx(i) + c.qty(i) * c.qty(i));
    }
    check_sums(run, 2);
  }
  if (!window_ends(run, s.sed)) return;
  s.sed_on = false;
  announce(run, "Sediment");
  const real n = static_cast<real>(std::max(s.sed.samples, 1));
  // The transports scale by the interval over the window's length.
  const real scale = s.sed.interval / (s.sed.end - s.sed.start);
  for (int i = 1; i <= g.ncells; ++i) {
    a.conc_res(i) /= n;
    a.gross(i) *= scale;
    a.net_x(i) *= scale;
    a.net_y(i) *= scale;
    // Must follow the scaling of its components.
    a.net_mag(i) = std::sqrt(a.net_x(i) * a.net_x(i) + a.net_y(i) * a.net_y(i));
    // Built from the two component peaks, which may belong to different samples: (3, 0) at one and
    // (0, 4) at another give 5.
    a.max_mag(i) = std::sqrt(a.max_x(i) * a.max_x(i) + a.max_y(i) * a.max_y(i));
  }
  for (const auto& [name, field] : {std::pair<const char*, const array1<real>*>{"Sed_Transp_Net_Mag", &a.net_mag},
                                    {"Sed_Transp_Max_Mag", &a.max_mag},
                                    {"Sed_Transp_Gross_Mag", &a.gross}}) {
    guard_cells(run, *field, std::string("Sediment statistics ") + name, stat_fed_by(run, "Sediment"));
  }
  to_hours(s.sed);
  array1<real> zero(g.ncellsD, 0.0f), ones(g.ncellsD, 1.0f);
  stat_file_writer w{run, s.sed};
  // A constant field under the name that stat_group_of gives as the dataset this window writes, so
  // the two names must agree.
  w.scalar("Ones", ones, ones, "none");
  w.vector("Sed_Transp_Max", zero, a.max_x, a.max_y, "kg/m/s");
  w.scalar("Sed_Transp_Max_Mag", zero, a.max_mag, "kg/m/s");
  w.vector("Sed_Transp_Net", zero, a.net_x, a.net_y, "kg/m/s");
  w.scalar("Sed_Transp_Net_Mag", zero, a.net_mag, "kg/m/s");
  w.scalar("Sed_Transp_Gross_Mag", zero, a.gross, "kg/m/s");
  w.scalar("Conc_Norm_Res", zero, a.conc_res, "none");
}

void stat_write_sal(model_run& run) {
  stat_groups& s = run.stats;
  if (!s.salt_on) return;
  const grid_geometry& g = run.geometry;
  const sal_state& sal = run.sal_state;
  stat_salt_acc& a = s.salt_acc;
  if (sampling_time(run, s.salt)) {
    ++s.salt.samples;
    // The residual array can be shorter than the grid; its sum is then left alone rather than read
    // past the end.
    const bool have_residual = sal.sal_res.size() >= g.ncells;
    for (int i = 1; i <= g.ncells; ++i) {
      a.avg(i) += sal.sal(i);
      if (have_residual) a.norm_res(i) += sal.sal_res(i);
    }
    check_sums(run, 3);
  }
  if (!window_ends(run, s.salt)) return;
  s.salt_on = false;
  announce(run, "Salinity");
  const real n = static_cast<real>(std::max(s.salt.samples, 1));
  for (int i = 1; i <= g.ncells; ++i) {
    // Dividing a finite sum by one or more keeps it finite, so the averages need no further check
    // before they are written.
    a.avg(i) /= n;
    a.norm_res(i) /= n;
  }
  to_hours(s.salt);
  array1<real> zero(g.ncellsD, 0.0f);
  stat_file_writer w{run, s.salt};
  w.scalar("Salinity_Avg", zero, a.avg, "none");
  w.scalar("Salinity_Norm_Res", zero, a.norm_res, "none");
}

}  // namespace xur
