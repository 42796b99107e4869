#include "wave/physics/column_radiation_stress.h"

#include "run/model_run.h"
#include "wave/physics/dispersion_current.h"

namespace xur {

void column_radiation_stress(model_run& run, int i) {
  const wave_pass& pass = run.wave.pass;
  const wave_column_state& col = run.wave_column;
  radstress_work& rs = run.radstress_work;
  const array2<real>& h = pass.depth_oriented;
  const array3<real>& e = col.col_spectrum;
  const array3<real>& kw = col.col_wavenumber;
  const int nj = run.wave.grid.nj;
  const int nf = pass.nf;
  const real g = run.wave.consts.g;

  for (int j = 2; j <= nj - 1; ++j) {
    real sxx = 0.0f, syy = 0.0f, sxy = 0.0f;
    if (h(i, j) > 0.001f) {
      // The mean over the row and its neighbours smooths the stress field
      // across rows; next to dry land it may fall to nothing, and the
      // row's own depth serves.
      real hm = (h(i, j - 1) + h(i, j) + h(i, j + 1)) / 3.0f;
      if (hm <= 0.01f) hm = h(i, j);
      for (int d = pass.dir_first; d <= pass.dir_last; ++d) {
        const real c = pass.dir_cos(d);
        const real s = pass.dir_sin(d);
        for (int l = 1; l <= nf; ++l) {
          const real k = kw(j, l, d);
          const real ej = e(j, l, d);
          if (k <= 1.0e-10f || ej == 0.0f) continue;  // empty bins cost no sinh
          const real n = group_velocity_ratio(k * hm);
          sxx += ((c * c + 1.0f) * n - 0.5f) * ej;
          syy += ((s * s + 1.0f) * n - 0.5f) * ej;
          sxy += s * c * n * ej;
        }
      }
    }
    if (!col.backward_pass) {
      rs.sxx(i, j) = g * sxx;
      rs.syy(i, j) = g * syy;
      rs.sxy(i, j) = g * sxy;
    } else {
      rs.sxx(i, j) += g * sxx;
      rs.syy(i, j) += g * syy;
      rs.sxy(i, j) -= g * sxy;
    }
  }

  // The edge rows copy their inner neighbours; a one-row grid has none.
  if (nj >= 2) {
    for (array2<real>* f : {&rs.sxx, &rs.sxy, &rs.syy}) {
      (*f)(i, 1) = (*f)(i, 2);
      (*f)(i, nj) = (*f)(i, nj - 1);
    }
  }
}

}  // namespace xur
