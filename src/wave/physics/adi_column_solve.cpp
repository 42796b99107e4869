#include "wave/physics/adi_column_solve.h"

#include <cmath>

#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "wave/physics/column_stop_rule.h"

namespace xur {

namespace {
constexpr real usable_diag = 1.0e-4f;    // start value only where the diagonal exceeds this
constexpr real any_positive = 1.0e-20f;  // a start value above this makes the system worth solving
constexpr real pivot_shift = 1.0e-10f;   // added to every elimination pivot
constexpr real value_clip = 5000.0f;     // values beyond this are cleared

// The work of one solve with border-inclusive views: row p = 0..nrow+1,
// bin m = 0..nd+1; elimination vectors from index 0.
struct adi_view {
  adi_work& w;
  int nd = 0, nrow = 0;

  real& x(int p, int m) const { return w.x(p + 1, m + 1); }
  real& c(int k) const { return w.c(k + 1); }
  real& e(int k) const { return w.e(k + 1); }
  real value_of(int var) const { return x((var - 1) / nd + 1, (var - 1) % nd + 1); }
};

// The couplings with their sign changed, the right-hand side and the start
// values R / D; returns whether a start value is worth solving for.
bool load_system(const adi_view& a, const wave_column_state& col) {
  adi_work& w = a.w;
  const int nd = a.nd, nrow = a.nrow;
  for (int p = 0; p <= nrow + 1; ++p) {
    for (int m = 0; m <= nd + 1; ++m) a.x(p, m) = 0.0f;
  }
  bool any = false;
  for (int p = 1; p <= nrow; ++p) {
    for (int m = 1; m <= nd; ++m) {
      const int v = (p - 1) * nd + m;
      const real d = col.sys_coef(1, v);
      w.diag(p, m) = d;
      w.below(p, m) = -col.sys_coef(2, v);
      w.above(p, m) = -col.sys_coef(3, v);
      w.bin_down(p, m) = -col.sys_coef(4, v);
      w.bin_up(p, m) = -col.sys_coef(5, v);
      w.rhs(p, m) = col.sys_rhs(v);
      a.x(p, m) = d > usable_diag ? col.sys_rhs(v) / d : 0.0f;
      if (a.x(p, m) > any_positive) any = true;
    }
  }
  // Partners of the reflecting couplings; a link outside the run couples
  // nothing.
  const int nvar = nd * nrow;
  for (int m = 1; m <= nd; ++m) {
    const int lb = col.sys_link(2, m);
    w.partner_below(m) = lb >= 1 && lb <= nvar ? lb : 0;
    const int la = col.sys_link(3, (nrow - 1) * nd + m);
    w.partner_above(m) = la >= 1 && la <= nvar ? la : 0;
  }
  return any;
}

// Along the bins, row by row, the rows above and below taking their latest
// values; the first and last rows take their reflecting partners' values
// as borders. Keeps the values before the sweep in x_old.
inline void sweep_rows(const adi_view& a) {
  adi_work& w = a.w;
  const int nd = a.nd, nrow = a.nrow;
  for (int p = 1; p <= nrow; ++p) {
    for (int m = 1; m <= nd; ++m) w.x_old(p, m) = a.x(p, m);
    if (p == 1) {
      for (int m = 1; m <= nd; ++m) {
        if (w.partner_below(m) > 0) a.x(0, m) = a.value_of(w.partner_below(m));
      }
    }
    if (p == nrow) {
      for (int m = 1; m <= nd; ++m) {
        if (w.partner_above(m) > 0) a.x(nrow + 1, m) = a.value_of(w.partner_above(m));
      }
    }
    a.c(0) = 0.0f;
    a.e(0) = 0.0f;
    for (int m = 1; m <= nd; ++m) {
      const real piv = 1.0f / (w.diag(p, m) + pivot_shift - a.c(m - 1) * w.bin_down(p, m));
      a.c(m) = w.bin_up(p, m) * piv;
      a.e(m) = (w.below(p, m) * a.x(p - 1, m) + w.above(p, m) * a.x(p + 1, m) + w.rhs(p, m) +
                w.bin_down(p, m) * a.e(m - 1)) * piv;
    }
    for (int m = nd; m >= 1; --m) a.x(p, m) = a.c(m) * a.x(p, m + 1) + a.e(m);
  }
}

// Along the rows, bin by bin, clearing values beyond the clip. Returns the
// largest relative change from x_old; finite becomes false when a change
// is not a finite number.
inline real sweep_bins(const adi_view& a, bool& finite) {
  adi_work& w = a.w;
  const int nd = a.nd, nrow = a.nrow;
  real measure = 0.0f;
  finite = true;
  for (int m = 1; m <= nd; ++m) {
    a.c(0) = 0.0f;
    a.e(0) = w.partner_below(m) > 0 ? a.value_of(w.partner_below(m)) : 0.0f;
    for (int p = 1; p <= nrow; ++p) {
      const real piv = 1.0f / (w.diag(p, m) + pivot_shift - a.c(p - 1) * w.below(p, m));
      a.c(p) = w.above(p, m) * piv;
      a.e(p) = (w.bin_down(p, m) * a.x(p, m - 1) + w.bin_up(p, m) * a.x(p, m + 1) + w.rhs(p, m) +
                w.below(p, m) * a.e(p - 1)) * piv;
    }
    if (w.partner_above(m) > 0) a.x(nrow + 1, m) = a.value_of(w.partner_above(m));
    for (int p = nrow; p >= 1; --p) {
      real now = a.c(p) * a.x(p + 1, m) + a.e(p);
      if (std::fabs(now) > value_clip) now = 0.0f;
      a.x(p, m) = now;
      const real old = w.x_old(p, m);
      const real rel = std::fabs((now - old) / (old + 1.0e-20f));
      if (!std::isfinite(rel)) finite = false;
      else if (rel > measure) measure = rel;
    }
  }
  return measure;
}

}  // namespace

void adi_column_solve(model_run& run, int column, int q, int r, int /*n*/, int& status) {
  if (r < q) return;
  wave_column_state& col = run.wave_column;
  const int d1 = run.wave.pass.dir_first;
  const adi_view a{col.adi, run.wave.pass.dir_last - d1 + 1, r - q + 1};
  const column_stop_rule rule = column_stop_rule_for(run.wave.grid.dx);

  if (load_system(a, col)) {
    bool converged = false;
    real measure = 0.0f;
    for (int it = 1; it <= rule.adi_cap && !converged; ++it) {
      sweep_rows(a);
      bool finite = true;
      measure = sweep_bins(a, finite);
      // A change that is not a finite number is divergence, never
      // convergence.
      converged = finite && measure < rule.tolerance;
    }
    if (!converged) {
      run.diag.console.line((ff::list() << "ADI TYPE 2" << column << rule.adi_cap << measure).str());
      status = 2;
      return;
    }
  }

  // The solution into the rows' action, values beyond the clip cleared.
  for (int m = 1; m <= a.nd; ++m) {
    for (int p = 1; p <= a.nrow; ++p) {
      if (a.x(p, m) > value_clip) a.x(p, m) = 0.0f;
      col.row_action(q + p - 1, d1 + m - 1) = a.x(p, m);
    }
  }
}

}  // namespace xur
