#include "sediment/transport/bed_layers.h"

#include "run/model_run.h"

namespace xur {

void sed_layer_update(model_run& run) {
  const sed_params& s = run.sediment.settings;
  sed_bed_state& b = run.sediment.bed;
  array3<real>& pbk = b.pbk;
  const array2<real>& db1 = b.db1;
  array2<real>& db = b.db;
  const int N = s.nlayers, nsed = s.nsed;
  const real tmin = s.bed_layers_min_thickness, tmax = s.bed_layers_max_thickness;
  const real tnew = s.layer_split_thickness;
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (run.flow.iwet(i) == 0) {
      for (int j = 1; j <= N; ++j) db(i, j) = db1(i, j);
      continue;
    }
    const real D = db(i, 1) - db1(i, 1) - b.dzb(i);
    const real T2 = db1(i, 2);
    const real H = T2 - D;
    if (tmax >= H && H >= tmin) {
      db(i, 2) = H;
      for (int k = 1; k <= nsed; ++k) pbk(i, k, 2) = (pbk(i, k, 2) * T2 - b.pbkstar(i, k) * D) / H;
      for (int j = 3; j <= N; ++j) db(i, j) = db1(i, j);
    } else if (H > tmax) {
      // Deepest first, so that every layer is read before it is overwritten.
      db(i, N) = db1(i, N - 1) + db1(i, N);
      for (int k = 1; k <= nsed; ++k) {
        pbk(i, k, N) = (pbk(i, k, N - 1) * db1(i, N - 1) + pbk(i, k, N) * db1(i, N)) / db(i, N);
      }
      for (int j = N - 2; j >= 3; --j) {
        db(i, j + 1) = db1(i, j);
        for (int k = 1; k <= nsed; ++k) pbk(i, k, j + 1) = pbk(i, k, j);
      }
      if (-D > tnew) {
        db(i, 2) = -D;
        db(i, 3) = T2;
        for (int k = 1; k <= nsed; ++k) {
          pbk(i, k, 3) = pbk(i, k, 2);
          pbk(i, k, 2) = b.pbk1(i, k);
        }
      } else {
        const real half = 0.5f * H;
        db(i, 2) = half;
        db(i, 3) = half;
        for (int k = 1; k <= nsed; ++k) {
          pbk(i, k, 3) = pbk(i, k, 2);
          pbk(i, k, 2) = (pbk(i, k, 2) * (D + half) - b.pbk1(i, k) * D) / half;
        }
      }
    } else {
      db(i, 2) = H + db1(i, 3);
      for (int k = 1; k <= nsed; ++k) pbk(i, k, 2) = (pbk(i, k, 3) * db1(i, 3) + pbk(i, k, 2) * H) / db(i, 2);
      for (int j = 3; j <= N - 1; ++j) {
        db(i, j) = db1(i, j + 1);
        for (int k = 1; k <= nsed; ++k) pbk(i, k, j) = pbk(i, k, j + 1);
      }
      db(i, N) = db1(i, N);
    }
  }
}

}  // namespace xur
