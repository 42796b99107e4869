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
}  // namespace

void adi_column_solve(model_run& run, int column, int q, int r, int /*n*/, int& status) {
  if (r < q) return;
  wave_column_state& col = run.wave_column;
  adi_work& w = col.adi;
  const int d1 = run.wave.pass.dir_first;
  const int nd = run.wave.pass.dir_last - d1 + 1;
  const int nrow = r - q + 1;
  const int nvar = nd * nrow;
  const column_stop_rule rule = column_stop_rule_for(run.wave.grid.dx);

  // Border-inclusive views: row p = 0..nrow+1, bin m = 0..nd+1; elimination
  // vectors from index 0.
  auto x = [&w](int p, int m) -> real& { return w.x(p + 1, m + 1); };
  auto c = [&w](int k) -> real& { return w.c(k + 1); };
  auto e = [&w](int k) -> real& { return w.e(k + 1); };
  auto value_of = [&](int var) -> real { return x((var - 1) / nd + 1, (var - 1) % nd + 1); };

  for (int p = 0; p <= nrow + 1; ++p) {
    for (int m = 0; m <= nd + 1; ++m) x(p, m) = 0.0f;
  }
  bool any = false;
  for (int p = 1; p <= nrow; ++p) {
    for (int m = 1; m <= nd; ++m) {
      const int v = (p - 1) * nd + m;
      const real a = col.sys_coef(1, v);
      w.diag(p, m) = a;
      w.below(p, m) = -col.sys_coef(2, v);
      w.above(p, m) = -col.sys_coef(3, v);
      w.bin_down(p, m) = -col.sys_coef(4, v);
      w.bin_up(p, m) = -col.sys_coef(5, v);
      w.rhs(p, m) = col.sys_rhs(v);
      x(p, m) = a > usable_diag ? col.sys_rhs(v) / a : 0.0f;
      if (x(p, m) > any_positive) any = true;
    }
  }
  // Partners of the reflecting couplings; a link outside the run couples
  // nothing.
  for (int m = 1; m <= nd; ++m) {
    const int lb = col.sys_link(2, m);
    w.partner_below(m) = lb >= 1 && lb <= nvar ? lb : 0;
    const int la = col.sys_link(3, (nrow - 1) * nd + m);
    w.partner_above(m) = la >= 1 && la <= nvar ? la : 0;
  }

  if (any) {
    bool converged = false;
    real measure = 0.0f;
    for (int it = 1; it <= rule.adi_cap && !converged; ++it) {
      // Along the bins, row by row.
      for (int p = 1; p <= nrow; ++p) {
        for (int m = 1; m <= nd; ++m) w.x_old(p, m) = x(p, m);
        if (p == 1) {
          for (int m = 1; m <= nd; ++m) {
            if (w.partner_below(m) > 0) x(0, m) = value_of(w.partner_below(m));
          }
        }
        if (p == nrow) {
          for (int m = 1; m <= nd; ++m) {
            if (w.partner_above(m) > 0) x(nrow + 1, m) = value_of(w.partner_above(m));
          }
        }
        c(0) = 0.0f;
        e(0) = 0.0f;
        for (int m = 1; m <= nd; ++m) {
          const real piv = 1.0f / (w.diag(p, m) + pivot_shift - c(m - 1) * w.bin_down(p, m));
          c(m) = w.bin_up(p, m) * piv;
          e(m) = (w.below(p, m) * x(p - 1, m) + w.above(p, m) * x(p + 1, m) + w.rhs(p, m) +
                  w.bin_down(p, m) * e(m - 1)) * piv;
        }
        for (int m = nd; m >= 1; --m) x(p, m) = c(m) * x(p, m + 1) + e(m);
      }

      // Along the rows, bin by bin.
      measure = 0.0f;
      bool finite = true;
      for (int m = 1; m <= nd; ++m) {
        c(0) = 0.0f;
        e(0) = w.partner_below(m) > 0 ? value_of(w.partner_below(m)) : 0.0f;
        for (int p = 1; p <= nrow; ++p) {
          const real piv = 1.0f / (w.diag(p, m) + pivot_shift - c(p - 1) * w.below(p, m));
          c(p) = w.above(p, m) * piv;
          e(p) = (w.bin_down(p, m) * x(p, m - 1) + w.bin_up(p, m) * x(p, m + 1) + w.rhs(p, m) +
                  w.below(p, m) * e(p - 1)) * piv;
        }
        if (w.partner_above(m) > 0) x(nrow + 1, m) = value_of(w.partner_above(m));
        for (int p = nrow; p >= 1; --p) {
          real now = c(p) * x(p + 1, m) + e(p);
          if (std::fabs(now) > value_clip) now = 0.0f;
          x(p, m) = now;
          const real old = w.x_old(p, m);
          const real rel = std::fabs((now - old) / (old + 1.0e-20f));
          if (!std::isfinite(rel)) finite = false;
          else if (rel > measure) measure = rel;
        }
      }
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

  for (int m = 1; m <= nd; ++m) {
    for (int p = 1; p <= nrow; ++p) {
      if (x(p, m) > value_clip) x(p, m) = 0.0f;
      col.row_action(q + p - 1, d1 + m - 1) = x(p, m);
    }
  }
}

}  // namespace xur
