/*
 * Smooths fields in place by repeated neighbour averages, on a rectangular wave grid or over the
 * wet cells of the flow grid. Each pass fills a scratch array from the old values and only then
 * writes back, so the result does not depend on the order of cells. The pair functions smooth two
 * fields independently.
 */
#include "numerics/smoothing.h"

#include <algorithm>

#include "run/model_run.h"

namespace xur {

namespace {

// One pass of the five-point average of f into t, then back into f.
void wave_grid_pass(array2<real>& f, array2<real>& t) {
  const int ni = f.size1(), nj = f.size2();
  for (int j = 1; j <= nj; ++j) {
    const int jn = std::min(j + 1, nj), js = std::max(j - 1, 1);
    for (int i = 1; i <= ni; ++i) {
      const int ie = std::min(i + 1, ni), iw = std::max(i - 1, 1);
      t(i, j) = (2.0f * f(i, j) + f(ie, j) + f(iw, j) + f(i, jn) + f(i, js)) / 6.0f;
    }
  }
  std::copy(t.vec().begin(), t.vec().end(), f.vec().begin());
}

// The wet flag of a cell; cells beyond the flags count as wet.
int wet_flag(const array1<int>& wet, int c) { return c <= wet.size() ? wet(c) : 1; }

void flow_pass(const model_run& run, array1<real>& f, array1<real>& t) {
  const grid_geometry& g = run.geometry;
  const array1<int>& wet = run.flow.iwet;
  const int n = g.ncells;
  for (int c = 1; c <= n; ++c) {
    if (wet_flag(wet, c) == 0) continue;
    real s = f(c);
    int k = 1;
    for (int m = 1; m <= g.ncface(c); ++m) {
      const int b = g.cell2cell(m, c);
      // A neighbour must have the flag 1 exactly, while the cell itself needs only a nonzero one,
      // so a cell with another nonzero flag is smoothed but lends its value to no neighbour.
      if (b < 1 || b > n || wet_flag(wet, b) != 1) continue;
      s += f(b);
      ++k;
    }
    t(c) = s / static_cast<real>(k);
  }
  for (int c = 1; c <= n; ++c) {
    // Repeats the wet test because t is not filled for dry cells and may still hold values from an
    // earlier field.
    if (wet_flag(wet, c) != 0) f(c) = t(c);
  }
}

}  // namespace

void smooth_wave_grid(array2<real>& f, int passes) {
  if (passes < 1 || f.empty()) return;
  array2<real> t(f.size1(), f.size2());
  for (int p = 0; p < passes; ++p) wave_grid_pass(f, t);
}

void smooth_wave_pair(array2<real>& f1, array2<real>& f2, int passes) {
  smooth_wave_grid(f1, passes);
  smooth_wave_grid(f2, passes);
}

void smooth_wet(model_run& run, array1<real>& f, int passes) {
  const int n = run.geometry.ncells;
  if (passes < 1 || n < 1) return;
  array1<real>& t = run.smoothing.cells;
  // The scratch only grows, so it may be longer than n.
  if (t.size() < n) t.resize(n);
  for (int p = 0; p < passes; ++p) flow_pass(run, f, t);
}

void smooth_flow_pair(model_run& run, array1<real>& f1, array1<real>& f2, int passes) {
  smooth_wet(run, f1, passes);
  smooth_wet(run, f2, passes);
}

}  // namespace xur
