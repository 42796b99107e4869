#include "wave/physics/incident_column.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "run/model_run.h"

namespace xur {

namespace {

// Turns one directional distribution of nd bins (bin b at e[b * stride],
// b = 0..nd-1) by `shift` bins, towards higher bins when positive, in place.
// The whole part moves bin by bin, what would leave the range piling into
// the end bin; the remaining fraction r then gives each bin the share
// 1 - |r| of its own energy and |r| of its neighbour on the side the shift
// comes from. The end bin towards which the shift goes keeps its whole
// energy, so that the fraction, like the whole part, loses nothing over the
// edge and the row's total stays as it was.
void turn_bins(real* e, std::ptrdiff_t stride, int nd, real shift) {
  auto at = [&](int b) -> real& { return e[b * stride]; };
  const int n = static_cast<int>(shift);  // towards zero
  const real r = shift - static_cast<real>(n);

  if (n > 0) {
    real pile = 0.0f;
    for (int b = std::max(nd - 1 - n, 0); b <= nd - 1; ++b) pile += at(b);
    for (int b = nd - 2; b >= n; --b) at(b) = at(b - n);
    for (int b = 0; b <= std::min(n - 1, nd - 2); ++b) at(b) = 0.0f;
    at(nd - 1) = pile;
  } else if (n < 0) {
    const int m = -n;
    real pile = 0.0f;
    for (int b = 0; b <= std::min(m, nd - 1); ++b) pile += at(b);
    for (int b = 1; b <= nd - 1 - m; ++b) at(b) = at(b + m);
    for (int b = std::max(nd - m, 1); b <= nd - 1; ++b) at(b) = 0.0f;
    at(0) = pile;
  }

  if (r >= 0.01f) {
    for (int b = nd - 1; b >= 0; --b) {
      const real own = b == nd - 1 ? at(b) : (1.0f - r) * at(b);
      at(b) = own + (b > 0 ? r * at(b - 1) : 0.0f);
    }
  } else if (r <= -0.01f) {
    const real p = -r;
    for (int b = 0; b <= nd - 1; ++b) {
      const real own = b == 0 ? at(b) : (1.0f - p) * at(b);
      at(b) = own + (b < nd - 1 ? p * at(b + 1) : 0.0f);
    }
  }
}

}  // namespace

void incident_column_setup(model_run& run) {
  const wave_pass& pass = run.wave.pass;
  wave_column_state& col = run.wave_column;
  const int nj = run.wave.grid.nj;
  const int nf = pass.nf;
  const int d1 = pass.dir_first;
  const int d2 = pass.dir_last;

  fit_column_state(col, nj, nf, d2);
  col.march_distance = pass.dx_oriented(1);

  for (int d = d1; d <= d2; ++d) {
    for (int l = 1; l <= nf; ++l) {
      const real s = pass.spec_density(l, d);
      for (int j = 1; j <= nj; ++j) {
        const real e = pass.row_energy(j) * s;
        col.col_spectrum(j, l, d) = e;
        col.col_spectrum_prev(j, l, d) = e;
      }
    }
  }

  if (run.wave.options.ibnd == 2 && d2 >= d1) {
    // Bins of one row and frequency lie a row-and-frequency plane apart.
    const std::ptrdiff_t stride =
        static_cast<std::ptrdiff_t>(col.col_spectrum.size1()) * col.col_spectrum.size2();
    for (int j = 1; j <= nj; ++j) {
      const real shift = pass.row_dir_shift(j);
      if (std::fabs(shift) < 0.01f) continue;
      for (int l = 1; l <= nf; ++l) turn_bins(&col.col_spectrum(j, l, d1), stride, d2 - d1 + 1, shift);
    }
  }

  const real m0 = (pass.hs_incident / 4.0f) * (pass.hs_incident / 4.0f);
  for (int j = 1; j <= nj; ++j) {
    col.row_hgt(j) = pass.hs_incident;
    col.row_dir(j) = pass.peak_dir;
    col.row_energy_prev(j) = m0;
  }
}

}  // namespace xur
