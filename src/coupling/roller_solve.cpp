#include "coupling/roller_solve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "coupling/roller_output.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "frame/constants.h"

namespace xur {

namespace {

// What one sweep reads and writes; E is eroll_wg, updated in place.
struct roller_sweep {
  array2<real>& e;
  array2<real>& droll;
  const array2<real>& c;
  const array2<real>& cx;
  const array2<real>& cy;
  const array2<int>& active;
  const array2<real>& diss;
  const array1<real>& dx;
  const array1<real>& dy;
  const array1<real>& dxc;
  const array1<real>& dyc;
  int ni, nj;
  real dt;
  real alpha;  // roller_efficiency
  real decay;  // 9.81 roller_diss_coef

  real qx(int i, int j) const { return cx(i, j) * e(i, j); }
  real qy(int i, int j) const { return cy(i, j) * e(i, j); }

  // First-order upwind differences of q = cx E and p = cy E. A zero x
  // velocity carries nothing; a zero y velocity takes the forward difference.
  real upwind1_x(int i, int j) const {
    const real u = cx(i, j);
    if (u > 0.0f) return (qx(i, j) - qx(i - 1, j)) / dx(i);
    if (u < 0.0f) return (qx(i + 1, j) - qx(i, j)) / dx(i + 1);
    return 0.0f;
  }
  real upwind1_y(int i, int j) const {
    const real v = cy(i, j);
    if (j > 1 && v > 0.0f) return (qy(i, j) - qy(i, j - 1)) / dy(j);
    if (j < nj && v <= 0.0f) return (qy(i, j + 1) - qy(i, j)) / dy(j + 1);
    return 0.0f;
  }

  // Lax-Wendroff: the centred difference less the scheme's diffusion
  // (dt/2) d2(c^2 E)/dx2; at the first and last row y falls back to upwind.
  real lax_x(int i, int j) const {
    const real um = cx(i - 1, j), u = cx(i, j), up = cx(i + 1, j);
    return (qx(i + 1, j) - qx(i - 1, j)) / dxc(i) -
           0.5f * dt * (up * up * e(i + 1, j) - 2.0f * u * u * e(i, j) + um * um * e(i - 1, j)) / (dx(i + 1) * dx(i));
  }
  real lax_y(int i, int j) const {
    if (j == 1 || j == nj) return upwind1_y(i, j);
    const real vm = cy(i, j - 1), v = cy(i, j), vp = cy(i, j + 1);
    return (qy(i, j + 1) - qy(i, j - 1)) / dyc(j) -
           0.5f * dt * (vp * vp * e(i, j + 1) - 2.0f * v * v * e(i, j) + vm * vm * e(i, j - 1)) / (dy(j + 1) * dy(j));
  }

  // Second-order upwind, first order next to the ends; a zero velocity
  // takes the forward difference.
  real upwind2_x(int i, int j) const {
    if (cx(i, j) > 0.0f) {
      if (i > 2) return (3.0f * qx(i, j) - 4.0f * qx(i - 1, j) + qx(i - 2, j)) / (2.0f * dx(i));
      return (qx(i, j) - qx(i - 1, j)) / dx(i);
    }
    if (i < ni - 1) return (4.0f * qx(i + 1, j) - 3.0f * qx(i, j) - qx(i + 2, j)) / (2.0f * dx(i));
    return (qx(i + 1, j) - qx(i, j)) / dx(i + 1);
  }
  real upwind2_y(int i, int j) const {
    if (cy(i, j) > 0.0f) {
      if (j > 2) return (3.0f * qy(i, j) - 4.0f * qy(i, j - 1) + qy(i, j - 2)) / (2.0f * dy(j));
      if (j == 2) return (qy(i, j) - qy(i, j - 1)) / dy(j);
      return 0.0f;
    }
    if (j < nj - 1) return (4.0f * qy(i, j + 1) - 3.0f * qy(i, j) - qy(i, j + 2)) / (2.0f * dy(j));
    if (j == nj - 1) return (qy(i, j + 1) - qy(i, j)) / dy(j + 1);
    return 0.0f;
  }

  // True where a sweep updates the point: an active point inside, and one
  // of the first or last column where the roller leaves the grid through
  // it, by the upwind difference into the grid (LAX's centred one has no
  // point beyond); where it enters or stands still there, the point keeps
  // the roller it holds, the inflow's.
  bool swept(int i, int j) const {
    if (!active(i, j)) return false;
    if (i == 1) return cx(i, j) < 0.0f;
    if (i == ni) return cx(i, j) > 0.0f;
    return true;
  }

  // One pseudo-time step at a point from its flux divergences, in place;
  // returns the squared change.
  double relax(int i, int j, real fx, real fy) {
    const real dr = decay * e(i, j) / c(i, j);
    droll(i, j) = dr;
    const real de = dt * (alpha * diss(i, j) - fx - dr - fy);
    e(i, j) = std::max(e(i, j) + de, 0.0f);
    return static_cast<double>(de) * static_cast<double>(de);
  }

  // One Gauss-Seidel pseudo-time sweep of UPWIND1 or LAX, i outer and j
  // inner, both ascending; values updated earlier in the sweep are used as
  // they stand. Returns the sum of the squared changes.
  template <roller_transport scheme>
  double sweep() {
    double sum = 0.0;
    for (int i = 1; i <= ni; ++i) {
      const bool end = i == 1 || i == ni;
      for (int j = 1; j <= nj; ++j) {
        if (!swept(i, j)) continue;
        if constexpr (scheme == roller_upwind1) {
          sum += relax(i, j, upwind1_x(i, j), upwind1_y(i, j));
        } else {
          sum += relax(i, j, end ? upwind1_x(i, j) : lax_x(i, j), lax_y(i, j));
        }
      }
    }
    return sum;
  }

  // One sweep of second-order upwind, swept the way the roller travels.
  // Each point is updated once, after the two points upwind of it along x
  // and along y: the points with cx > 0 in a pass of ascending i, those
  // with cx <= 0 (which take the forward difference) in a pass of
  // descending i, and in every column those with cy > 0 by ascending j
  // before those with cy <= 0 by descending j. Taken from points not yet
  // updated, the second-order difference makes the march an explicit one
  // that no step keeps stable: it amplifies the shortest waves (by 1 plus
  // the decay 9.81 beta dt / c a sweep, waves along an axis at the common
  // step) and long waves at any step unless the decay outweighs it. Taken
  // from points already updated, it damps every wave while the Courant
  // numbers of a point add to at most 1/2 (upwind2_time_step).
  double sweep_upwind2() {
    double sum = 0.0;
    for (int i = 1; i <= ni; ++i) sum += upwind2_column(i, true);
    for (int i = ni; i >= 1; --i) sum += upwind2_column(i, false);
    return sum;
  }
  double upwind2_column(int i, bool along_x) {
    double sum = 0.0;
    for (int j = 1; j <= nj; ++j) {
      if (swept(i, j) && (cx(i, j) > 0.0f) == along_x && cy(i, j) > 0.0f) {
        sum += relax(i, j, upwind2_x(i, j), upwind2_y(i, j));
      }
    }
    for (int j = nj; j >= 1; --j) {
      if (swept(i, j) && (cx(i, j) > 0.0f) == along_x && !(cy(i, j) > 0.0f)) {
        sum += relax(i, j, upwind2_x(i, j), upwind2_y(i, j));
      }
    }
    return sum;
  }
};

// Sizes a work field to the wave grid; a field of the right size is kept.
template <class T>
void fit(array2<T>& a, int ni, int nj) {
  if (a.size1() != ni || a.size2() != nj) a.resize(ni, nj, T());
}

// True when the four spacing arrays are sized to the wave grid and every
// spacing is positive (and finite): the march divides by them.
bool spacings_fit(const roller_wave_fields& r, int ni, int nj) {
  const auto positive = [](const array1<real>& a, int n) {
    if (a.size() != n) return false;
    for (int i = 1; i <= n; ++i) {
      if (!(a(i) > 0.0f && a(i) < std::numeric_limits<real>::infinity())) return false;
    }
    return true;
  };
  return positive(r.roller_dx, ni) && positive(r.roller_dxc, ni) && positive(r.roller_dy, nj) &&
         positive(r.roller_dyc, nj);
}

// "   iiii  x.xxxE+xx": the layout of the iteration lines after the first.
std::string iteration_line(int iteration, real rms) {
  return "   " + ff::I(iteration, 4) + "  " + ff::ES(rms, 12, 3);
}

// The spacings come from the steering start-up; a solve without them (or
// on a grid that has changed size since) makes them from the wave grid's
// positions while those exist, and stops rather than divide by nothing.
// Every field of the solve is then sized to the wave grid.
void fit_roller_grid(model_run& run, int ni, int nj) {
  const wave_grid_fields& ex = run.coupling.wave_grid;
  roller_wave_fields& r = run.coupling.roller_fields;
  roller_solve_work& w = r.work;
  if (!spacings_fit(r, ni, nj)) {
    if (ex.x_wg.size() == ni && ex.y_wg.size() == nj) roller_grid_spacing(run);
    if (!spacings_fit(r, ni, nj)) {
      diag_error(run.diag, "Roller grid spacings are missing or not positive",
                 "  Wave grid: " + std::to_string(ni) + " x " + std::to_string(nj) + " points");
    }
  }
  for (array2<real>* f : {&r.eroll_wg, &r.droll_wg, &r.frollx_wg, &r.frolly_wg, &w.c, &w.cx, &w.cy, &w.rxx, &w.rxy,
                          &w.ryy}) {
    fit(*f, ni, nj);
  }
  fit(w.active, ni, nj);
}

// Celerity, propagation velocity and the active points. A point that is
// dry or without waves now holds no roller: whatever an earlier solve
// left there would otherwise still count in the stresses and dissipation.
void roller_speeds(const wave_grid_fields& ex, roller_wave_fields& r, real drying) {
  roller_solve_work& w = r.work;
  const int ni = ex.wave_ni, nj = ex.wave_nj;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const real h = ex.htot_wg(i, j);
      const real c = std::sqrt(grav * std::max(h, drying));
      w.c(i, j) = c;
      w.cx(i, j) = c * ex.wunitx_wg(i, j) + ex.u_wg(i, j);
      w.cy(i, j) = c * ex.wunity_wg(i, j) + ex.v_wg(i, j);
      const bool on = h > drying && ex.whgt_wg(i, j) > 1e-6f;
      w.active(i, j) = on ? 1 : 0;
      if (!on) r.eroll_wg(i, j) = r.droll_wg(i, j) = 0.0f;
    }
  }
}

// The common pseudo-time step: half the smallest crossing time of a cell.
real pseudo_time_step(const roller_wave_fields& r, int ni, int nj) {
  real dtmin = 1e20f;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni - 1; ++i) {
      dtmin = std::min(dtmin, std::min(r.roller_dx(i), r.roller_dy(j)) / std::max(r.work.c(i, j), 0.1f));
    }
  }
  return 0.5f * dtmin;
}

// Second-order upwind swept with the roller damps every wave only while
// the Courant numbers of a point, |cx| dt / dx + |cy| dt / dy, add to at
// most 1/2: the common step lets them reach 1/sqrt(2) for waves at 45
// degrees, and more with a following current, where the sweep diverges.
// The step is the common one or the one that keeps that sum at 1/2 at
// every active point, whichever is smaller. Each difference divides by
// roller_dx(i) and roller_dy(j), the last spacing repeating the one before.
real upwind2_time_step(const roller_wave_fields& r, int ni, int nj, real dt) {
  const roller_solve_work& w = r.work;
  real speed = 0.0f;  // 1/s, the largest |cx| / dx + |cy| / dy
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      if (w.active(i, j)) {
        speed = std::max(speed, std::fabs(w.cx(i, j)) / r.roller_dx(i) + std::fabs(w.cy(i, j)) / r.roller_dy(j));
      }
    }
  }
  return speed > 0.0f ? std::min(dt, 0.5f / speed) : dt;
}

enum class march_end { converged, not_converged, diverged };

struct march_result {
  march_end end;
  int sweeps;  // sweeps made
};

// Sweeps to the steady state. The error is the rms change per sweep over
// all points, scaled to the common pseudo-time step (error_scale, that
// step over the one in use) so that it is the same measure of the steady
// residual, and the tolerance means the same, for every scheme. The
// change tests compare it with the sweep before; they end the march, but
// only an error below the tolerance is convergence: an error that has
// stopped changing above it is a march that has stalled short of the
// steady state, not converged. At every 50th sweep an error above the one
// of the last such check (or of the first sweep) is divergence. An
// overflowing sweep passes no test and would run to the cap with infinite
// forces: it diverges at once. The sweep count and last error go to the
// log.
march_result march_to_steady(diag_state& d, roller_sweep& s, const roller_params& p, int cap, double error_scale) {
  const double points = static_cast<double>(s.ni) * static_cast<double>(s.nj);
  diag_message(d, "Iteration  Error");
  int iteration = 1;
  real rms = 0.0f, prev = 0.0f, checked = 0.0f;
  for (; iteration <= cap; ++iteration) {
    double sum = 0.0;
    if (s.ni >= 3) {
      switch (p.roller_scheme) {
        case roller_upwind1: sum = s.sweep<roller_upwind1>(); break;
        case roller_lax: sum = s.sweep<roller_lax>(); break;
        default: sum = s.sweep_upwind2(); break;
      }
    }
    rms = static_cast<real>(std::sqrt(sum / points) * error_scale);
    if (!std::isfinite(rms)) {
      diag_message(d, iteration_line(iteration, rms));
      return {march_end::diverged, iteration};
    }
    if (iteration == 1) {
      diag_message(d, (ff::list() << iteration << rms).str());
      checked = rms;
    } else if (iteration >= 20) {
      const real change = std::fabs(rms - prev);
      if (rms < p.roller_tolerance || change < 1e-6f || change / std::max(rms, p.roller_tolerance) < 0.01f) {
        diag_message(d, iteration_line(iteration, rms));
        return {rms < p.roller_tolerance ? march_end::converged : march_end::not_converged, iteration};
      }
      if (iteration % 50 == 0) {
        diag_message(d, iteration_line(iteration, rms));
        if (rms > checked) return {march_end::diverged, iteration};
        checked = rms;
      }
    }
    prev = rms;
  }
  diag_message(d, iteration_line(iteration, rms));
  return {march_end::not_converged, cap};
}

// Roller dissipation into the wave dissipation, and the roller stresses
// E (w w), at every point.
void roller_stresses(wave_grid_fields& ex, roller_wave_fields& r) {
  roller_solve_work& w = r.work;
  for (int j = 1; j <= ex.wave_nj; ++j) {
    for (int i = 1; i <= ex.wave_ni; ++i) {
      const real e = r.eroll_wg(i, j), ux = ex.wunitx_wg(i, j), uy = ex.wunity_wg(i, j);
      ex.wavediss_wg(i, j) += r.droll_wg(i, j);
      w.rxx(i, j) = e * ux * ux;
      w.rxy(i, j) = e * ux * uy;
      w.ryy(i, j) = e * uy * uy;
    }
  }
}

// Force = -div R (centred, one-sided at the edges), tapered from full at
// a total depth of 2 h_t to nothing at h_t, over the water density; added
// to the wave force.
void roller_force(wave_grid_fields& ex, roller_wave_fields& r, real drying, real rho) {
  const roller_solve_work& w = r.work;
  const int ni = ex.wave_ni, nj = ex.wave_nj;
  const real ht = std::max(5.0f * drying, 0.05f);
  for (int j = 1; j <= nj; ++j) {
    const int jp = std::min(j + 1, nj), jm = std::max(j - 1, 1);
    for (int i = 1; i <= ni; ++i) {
      const int ip = std::min(i + 1, ni), im = std::max(i - 1, 1);
      real fx = -(w.rxx(ip, j) - w.rxx(im, j)) / r.roller_dxc(i) - (w.rxy(i, jp) - w.rxy(i, jm)) / r.roller_dyc(j);
      real fy = -(w.ryy(i, jp) - w.ryy(i, jm)) / r.roller_dyc(j) - (w.rxy(ip, j) - w.rxy(im, j)) / r.roller_dxc(i);
      const real sh = std::min(std::max(ex.htot_wg(i, j) - ht, 0.0f), ht);
      const real taper = 0.5f - 0.5f * std::cos(pi * sh / ht);
      fx *= taper;
      fy *= taper;
      r.frollx_wg(i, j) = fx / rho;
      r.frolly_wg(i, j) = fy / rho;
      ex.wavestrx_wg(i, j) += r.frollx_wg(i, j);
      ex.wavestry_wg(i, j) += r.frolly_wg(i, j);
    }
  }
}

}  // namespace

// The roller balance at every active point of the wave grid,
//   d(cx E)/dx + d(cy E)/dy = alpha D_w - D_r,   D_r = 9.81 beta E / c,
// E = eroll_wg (twice the roller energy per unit area), D_w = wavediss_wg,
// c = sqrt(9.81 h), (cx, cy) = c times the wave direction plus the current,
// alpha = roller_efficiency, beta = roller_diss_coef (Stive and De Vriend
// 1994). It is marched to its steady state by explicit pseudo-time steps of
// half the smallest dx / c, swept in place; second-order upwind is swept
// the way the roller travels, at a step that may be smaller. The converged
// roller adds D_r to the wave dissipation and the divergence of its stress
// E (w w), w the wave direction, to the wave force, tapered to nothing at
// the shoreline.
void roller_solve(model_run& run) {
  diag_state& d = run.diag;
  wave_grid_fields& ex = run.coupling.wave_grid;
  roller_wave_fields& r = run.coupling.roller_fields;
  roller_solve_work& w = r.work;
  const roller_params& p = run.coupling.roller;
  const int ni = ex.wave_ni, nj = ex.wave_nj;
  const real drying = run.flow_constants.drying_depth;

  diag_message(d, "", "*** Starting Roller ****");
  fit_roller_grid(run, ni, nj);
  roller_speeds(ex, r, drying);
  const real dt = pseudo_time_step(r, ni, nj);
  const real dt_scheme = p.roller_scheme == roller_upwind1 || p.roller_scheme == roller_lax
                             ? dt
                             : upwind2_time_step(r, ni, nj, dt);
  roller_sweep s{r.eroll_wg,   r.droll_wg,  w.c,           w.cx,         w.cy,         w.active,
                 ex.wavediss_wg, r.roller_dx, r.roller_dy, r.roller_dxc, r.roller_dyc, ni,
                 nj,           dt_scheme,   p.roller_efficiency, grav * p.roller_diss_coef};

  const march_result m = march_to_steady(d, s, p, w.sweep_cap, static_cast<double>(dt) / dt_scheme);
  if (m.end == march_end::diverged) {
    // The roller of this wave run is dropped whole: a diverged field left
    // in place would still feed the mass flux of every later step and
    // start the next solve.
    for (array2<real>* f : {&r.eroll_wg, &r.droll_wg, &r.frollx_wg, &r.frolly_wg}) f->fill(0.0f);
    diag_warning(d, "Roller Model Divergent", "  Roller Stresses Ignored", "*** Roller Finished ****");
    return;
  }
  if (m.end == march_end::not_converged) {
    diag_warning(d, "Roller Model Not Converged in " + std::to_string(m.sweeps) + " Iterations",
                 "  Last Solution Used");
  }

  roller_stresses(ex, r);
  roller_force(ex, r, drying, run.flow_constants.water_density);
  roller_write_nolu(run);
  diag_message(d, "*** Roller Finished ****", "");
}

}  // namespace xur
