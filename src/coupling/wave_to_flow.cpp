#include "coupling/wave_to_flow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "coupling/interp_apply.h"
#include "coupling/roller_solve.h"
#include "numerics/smoothing.h"
#include "coupling/wave_forcing_bulk.h"
#include "frame/constants.h"
#include "frame/dates.h"
#include "frame/fortran_format.h"
#include "numerics/series.h"
#include "run/finite_guard.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real fill = -999.0f;           // flow cells that no wave point reaches
constexpr long long packed_date_above = 10000000;  // a larger index is a date, year first
constexpr real min_period = 1.0f;        // s

// Which record this is, on the console only.
void report_record(const model_run& run) {
  const console_io& con = run.diag.console;
  const long long index = spec_stamp(run.wave);
  con.line(" Starting wave-to-flow interpolation");
  con.line("  imod=" + ff::I(run.wave.orientation, 3));
  con.line("  Wave index = " + ff::I(index, 10));
  if (index > packed_date_above) {
    const unpacked_date d = unpack_date(index);
    con.line("  Wave date = " + ff::I(d.year, 4) + " " + ff::I(d.month, 2) + " " + ff::I(d.day, 2) + " " +
             ff::I(d.hour, 2) + " " + ff::I(d.minute, 2) + " " + ff::I(d.second, 2));
  }
}

// A result of the wave run at (i, j) of its turned grid. The wave driver
// sizes its results to the grid of the pass, so each exchange point has its
// own; should a field hold fewer rows or columns (a field capped one short
// of the largest grid), the point beyond takes its neighbour's value, and a
// field the run did not fill gives 0.
template <class T>
real result_at(const array2<T>& f, int i, int j) {
  if (f.empty()) return 0.0f;
  return static_cast<real>(f(std::min(i, f.size1()), std::min(j, f.size2())));
}

// The results copied onto the wave grid's own points, the vectors
// turned into its own axes (rotate_vec by -90, -180 and +90 degrees for
// corners 1, 2 and 3, written out exactly), breaking indicator and
// dissipation formed.
void copy_results(model_run& run) {
  wave_grid_fields& e = run.coupling.wave_grid;
  const wave_results& r = run.wave.results;
  const int corner = run.wave.orientation;
  const int ni = e.wave_ni, nj = e.wave_nj;
  const real rho = run.flow_constants.water_density;
  for (int J = 1; J <= nj; ++J) {
    for (int I = 1; I <= ni; ++I) {
      int i = I, j = J;
      switch (corner) {
        case corner_lower_right: i = J, j = ni + 1 - I; break;
        case corner_upper_right: i = ni + 1 - I, j = nj + 1 - J; break;
        case corner_upper_left: i = nj + 1 - J, j = I; break;
        default: break;
      }
      e.whgt_wg(I, J) = result_at(r.Height, i, j);
      e.wper_wg(I, J) = result_at(r.Period, i, j);
      const real d = result_at(r.Direction, i, j) * deg_to_rad;
      real wx = std::cos(d), wy = std::sin(d);
      real fx = result_at(r.force_x, i, j), fy = result_at(r.force_y, i, j);
      const real wx0 = wx, fx0 = fx;
      switch (corner) {
        case corner_lower_right: wx = -wy, wy = wx0, fx = -fy, fy = fx0; break;
        case corner_upper_right: wx = -wx, wy = -wy, fx = -fx, fy = -fy; break;
        case corner_upper_left: wx = wy, wy = -wx0, fx = fy, fy = -fx0; break;
        default: break;
      }
      e.wunitx_wg(I, J) = wx;
      e.wunity_wg(I, J) = wy;
      const real b = result_at(r.brk_flag, i, j);
      e.wavebrk_wg(I, J) = std::max(b, 0.0f);
      e.wavediss_wg(I, J) = -(result_at(r.brk_diss, i, j) * rho * b);
      e.wavestrx_wg(I, J) = fx;
      e.wavestry_wg(I, J) = fy;
    }
  }
}

// Breaking where the dissipation exceeds the threshold, smoothing, and the
// forces confined to where the (smoothed) indicator says the waves break.
// Height and direction are never smoothed.
void clean_and_smooth(model_run& run) {
  wave_grid_fields& e = run.coupling.wave_grid;
  const run_control& ctl = run.control;
  const real threshold = ctl.wave_breaking_threshold;
  const real dry = run.flow_constants.drying_depth;
  std::vector<real>& brk = e.wavebrk_wg.vec();
  const std::vector<real>& diss = e.wavediss_wg.vec();
  const std::vector<real>& htot = e.htot_wg.vec();
  const std::size_t n = brk.size();

  for (std::size_t k = 0; k < n; ++k) {
    if (diss[k] <= threshold) brk[k] = 0.0f;
  }
  // Points at or below the drying depth count as breaking before every
  // pass, so that forces next to the shore survive the smoothing.
  for (int pass = 0; pass < ctl.smooth_iter_breaking; ++pass) {
    for (std::size_t k = 0; k < n; ++k) {
      if (htot[k] <= dry) brk[k] = 1.0f;
    }
    smooth_wave_grid(e.wavebrk_wg, 1);
  }
  if (ctl.smooth_iter_diss > 0) smooth_wave_grid(e.wavediss_wg, ctl.smooth_iter_diss);
  if (ctl.smooth_iter_stress > 0) smooth_wave_pair(e.wavestrx_wg, e.wavestry_wg, ctl.smooth_iter_stress);
  std::vector<real>& fx = e.wavestrx_wg.vec();
  std::vector<real>& fy = e.wavestry_wg.vec();
  for (std::size_t k = 0; k < n; ++k) {
    fx[k] *= brk[k];
    fy[k] *= brk[k];
  }
  if (ctl.smooth_iter_period > 0) smooth_wave_grid(e.wper_wg, ctl.smooth_iter_period);
}

// The eight fields onto the flow cells, every wave point usable; cells the
// coefficients do not reach keep what the next record held.
void to_flow_cells(model_run& run) {
  wave_grid_fields& e = run.coupling.wave_grid;
  wave_on_flow& w = run.coupling.waves;
  const int n = run.geometry.ncellsD;
  const array2<int>& mask = every_wave_point(e);
  const array2<int>& ij = w.wavfl_ij;
  const array2<real>& wt = w.wavfl_weights;
  // A cell beyond the wave grid takes w times its nearest point.
  const int code = extrapolate_scaled;
  interp_apply_vector_extrap(e.wavestrx_wg, e.wavestry_wg, mask, ij, wt, n, w.wavestrx2, w.wavestry2, fill, code);
  interp_apply_scalar_extrap(e.whgt_wg, mask, ij, wt, n, w.Whgt2, fill, code);
  interp_apply_scalar_extrap(e.wper_wg, mask, ij, wt, n, w.Wper2, fill, code);
  interp_apply_vector_extrap(e.wunitx_wg, e.wunity_wg, mask, ij, wt, n, w.wunitx2, w.wunity2, fill, code);
  interp_apply_scalar_extrap(e.wavebrk_wg, mask, ij, wt, n, w.wavebrk2, fill, code);
  interp_apply_scalar_extrap(e.wavediss_wg, mask, ij, wt, n, w.wavediss2, fill, code);
}

}  // namespace

void interp_wave_to_flow(model_run& run) {
  report_record(run);
  copy_results(run);
  // The mass-transport correction and the roller difference along the wave
  // grid's rows and columns; the copy has put every vector in its axes.
  if (run.flow_constants.wave_mass_flux_on) wave_forcing_wave_grid(run);
  clean_and_smooth(run);
  if (run.coupling.roller.roller_on) roller_solve(run);
  to_flow_cells(run);

  // Bounds in the active cells; ghost cells keep what the interpolation
  // gave them.
  wave_on_flow& w = run.coupling.waves;
  const int nc = run.geometry.ncells, nd = run.geometry.ncellsD;
  for (int c = 1; c <= nc; ++c) {
    w.Whgt2(c) = std::max(w.Whgt2(c), 0.0f);
    w.wavebrk2(c) = std::max(w.wavebrk2(c), 0.0f);
    w.Wper2(c) = std::max(w.Wper2(c), min_period);
  }

  // The vectors stand in the wave grid's own axes whatever the corner of
  // the spectrum (turned at the copy), so one angle serves. The unit
  // vector is not renormalised: between points of different directions
  // it may be shorter than 1.
  const real a = run.grid.grid_angle - run.coupling.wave_grid.wave_azimuth;
  rotate_vec(nd, a, w.wavestrx2, w.wavestry2);
  rotate_vec(nd, a, w.wunitx2, w.wunity2);

  // The record the flow takes over from the wave model: a value that is no
  // number stops the run here, where it comes from.
  const char* fed_by = "the wave model's results for the spectrum just run, on the flow cells";
  guard_cells(run, w.Whgt2, "Wave height", fed_by);
  guard_cells(run, w.Wper2, "Wave period", fed_by);
  guard_cells(run, w.wunitx2, "Wave direction (x)", fed_by);
  guard_cells(run, w.wunity2, "Wave direction (y)", fed_by);
  guard_cells(run, w.wavestrx2, "Wave forcing (x)", fed_by);
  guard_cells(run, w.wavestry2, "Wave forcing (y)", fed_by);
  guard_cells(run, w.wavediss2, "Wave dissipation", fed_by);
  guard_cells(run, w.wavebrk2, "Wave breaking", fed_by);

  run.diag.console.line(" Wave-to-flow interpolation complete");
}

}  // namespace xur
