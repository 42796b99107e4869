/*
 * Interpolates a tabulated curve in two steps: plagr_fit finds a window of abscissae around xi and
 * turns it into weights, then plagr_eval applies them to the values on the same rows. The order
 * and istart from the fit must reach the evaluation unchanged.
 */
#include "numerics/lagrange_interpolation.h"

#include <algorithm>
#include <cassert>

#include "frame/diag.h"

namespace xur {

void plagr_fit(diag_state& d, int n, const array1<real>& x, real xi, int nw, array1<real>& w, int m, int& order,
               int& istart) {
  assert(w.size() >= nw && x.size() >= n);
  order = std::min({n - 1, nw - 1, m});
  for (int j = 1; j <= nw; ++j) w(j) = 0.0f;
  if (n < 1) {  // no curve: nothing to weight, plagr_eval gives 0
    istart = 1;
    return;
  }
  if (xi < x(1)) {
    w(1) = 1.0f;
    istart = 1;
    return;
  }
  if (xi > x(n)) {
    // Slot order + 1 pairs with row istart + order = n, so plagr_eval returns the last value.
    w(order + 1) = 1.0f;
    istart = n - order;
    return;
  }
  const int last = n - order;  // last possible window start
  int s = std::max(istart, 1);
  while (s <= last && x(s + order) < xi) ++s;
  if (s <= last && x(s) <= xi && xi <= x(s + order)) {
    istart = s;
  } else {
    d.console.line(" WARNING: Problem calculating starting location in plagr_fit");
    d.console.line("   Using Bisection search");
    if (last == 1) {
      istart = 1;
    } else {
      // Row last + 1 is never read, since mid stays below hi; lo ends as the last start with x(lo)
      // <= xi.
      int lo = 1, hi = last + 1;
      while (lo + 1 < hi) {
        const int mid = (lo + hi) / 2;
        if (xi < x(mid))
          hi = mid;
        else
          lo = mid;
      }
      istart = lo;
    }
  }
  real sum = 0.0f;
  for (int i = 0; i <= order; ++i) {
    real wi = 1.0f;
    const real xi_i = x(istart + i);
    for (int k = 0; k <= order; ++k) {
      // With abscissae 1 and 2 and xi = 1.25 the weights come out as 0.75 and 0.25.
      if (k == i) continue;
      const real xk = x(istart + k);
      wi *= (xi - xk) / (xi_i - xk);
    }
    w(i + 1) = wi;
    sum += wi;
  }
  for (int j = 1; j <= nw; ++j) w(j) /= sum;
}

real plagr_eval(int, const array1<real>& y, int, const array1<real>& w, int order, int istart) {
  real sum = 0.0f;
  for (int j = 0; j <= order; ++j) sum += w(j + 1) * y(istart + j);
  return sum;
}

int first_nonincreasing(int n, const array1<real>& x) {
  // The negated test also reports a NaN.
  for (int i = 2; i <= n; ++i)
    if (!(x(i) > x(i - 1))) return i;
  return 0;
}

}  // namespace xur
