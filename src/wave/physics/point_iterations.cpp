#include "wave/physics/point_iterations.h"

#include <cmath>

#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "wave/physics/column_stop_rule.h"

namespace xur {

namespace {

constexpr real usable_coef = 1.0e-4f;    // smallest coefficient magnitude that counts
constexpr real live_value = 1.0e-18f;    // smallest neighbour value that contributes
constexpr real any_positive = 1.0e-20f;  // a start value above this makes the system worth solving
constexpr real sum_reset = 100.0f;       // a running coupling sum beyond this is dropped
constexpr real value_clip = 5000.0f;     // copied-back values above this become 0

// One sweep's bookkeeping: the largest relative change among the variables
// that count, and whether a change was not a finite number (a diverging
// sweep, never taken for convergence).
struct sweep_change {
  real measure = 0.0f;
  bool finite = true;
  bool within(real tol) const { return finite && measure <= tol; }
};

// Start values; false when none exceeds 1e-20. threshold: the magnitude
// from which a variable's change counts.
bool start_values(wave_column_state& col, int n, real& threshold) {
  real largest = 0.0f;
  bool any = false;
  for (int m = 1; m <= n; ++m) {
    const real a = col.sys_coef(1, m);
    const real v = std::fabs(a) >= usable_coef ? col.sys_rhs(m) / a : 0.0f;
    col.sys_action(m) = v;
    if (std::fabs(v) > largest) largest = std::fabs(v);
    if (v > any_positive) any = true;
  }
  threshold = largest / 1000.0f;
  return any;
}

// Recomputes variable m (usable diagonal) in place.
void update(wave_column_state& col, int m, int n, real threshold, sweep_change& ch) {
  const real a = col.sys_coef(1, m);
  real s = 0.0f;
  for (int k = 2; k <= 5; ++k) {
    const real c = col.sys_coef(k, m);
    if (std::fabs(c) < usable_coef) continue;
    const int l = col.sys_link(k, m);
    if (l < 1 || l > n || l == m) continue;
    const real v = col.sys_action(l);
    if (!(v > live_value)) continue;
    s = (std::fabs(s) > sum_reset ? 0.0f : s) + c * v;
  }
  const real old = col.sys_action(m);
  const real now = (col.sys_rhs(m) - s) / a;
  col.sys_action(m) = now;
  if (std::fabs(old) >= threshold) {
    const real rel = std::fabs(now - old) / std::fabs(old);
    if (!std::isfinite(rel)) ch.finite = false;
    else if (rel > ch.measure) ch.measure = rel;
  }
}

void copy_back(model_run& run, int q, int r) {
  wave_column_state& col = run.wave_column;
  const int d1 = run.wave.pass.dir_first;
  const int d2 = run.wave.pass.dir_last;
  int m = 0;
  for (int j = q; j <= r; ++j) {
    for (int d = d1; d <= d2; ++d) {
      ++m;
      if (col.sys_action(m) > value_clip) col.sys_action(m) = 0.0f;
      col.row_action(j, d) = col.sys_action(m);
    }
  }
}

}  // namespace

void gsr_iterate(model_run& run, int column, int q, int r, int n, int& status) {
  wave_column_state& col = run.wave_column;
  const column_stop_rule rule = column_stop_rule_for(run.wave.grid.dx);
  real threshold = 0.0f;
  if (start_values(col, n, threshold)) {
    sweep_change ch;
    ch.measure = 100.0f;
    int sweeps = 0;
    while (!ch.within(rule.tolerance) && sweeps < rule.point_cap) {
      ++sweeps;
      ch = sweep_change();
      bool malformed = false;
      for (int m = 1; m <= n; ++m) {
        if (std::fabs(col.sys_coef(1, m)) < usable_coef) continue;
        if (col.sys_link(1, m) != m) malformed = true;
        update(col, m, n, threshold, ch);
      }
      if (malformed) {
        run.diag.console.line((ff::list() << "GSR TYPE 1:" << column).str());
        status = 1;
        return;
      }
    }
    // The tolerance decides: a sweep that meets it succeeds even when it
    // is the last one allowed.
    if (!ch.within(rule.tolerance)) {
      run.diag.console.line((ff::list() << "GSR TYPE 2:" << column << sweeps << ch.measure).str());
      status = 2;
      return;
    }
  }
  copy_back(run, q, r);
}

void gsm_iterate(model_run& run, int column, int q, int r, int n, int& status) {
  wave_column_state& col = run.wave_column;
  const column_stop_rule rule = column_stop_rule_for(run.wave.grid.dx);
  real threshold = 0.0f;
  if (start_values(col, n, threshold)) {
    int sweeps = 0;
    sweep_change ch;
    do {
      ++sweeps;
      ch = sweep_change();
      for (int m = 1; m <= n; ++m) {
        if (std::fabs(col.sys_coef(1, m)) < usable_coef) continue;
        if (col.sys_link(1, m) != m) {
          run.diag.console.line((ff::list() << "GSM TYPE 1:" << column).str());
          status = 1;
          return;
        }
        update(col, m, n, threshold, ch);
      }
      if (sweeps > rule.point_cap) {
        run.diag.console.line((ff::list() << "GSM TYPE 2:" << column << sweeps << ch.measure).str());
        status = 2;
        return;
      }
    } while (!ch.within(rule.tolerance));
  }
  copy_back(run, q, r);
}

}  // namespace xur
