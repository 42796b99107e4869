#include "sediment/transport/bed_layers.h"

#include "run/model_run.h"

namespace xur {

namespace {

// The second layer's class contents in double, taken afresh from the
// float layer wherever it no longer matches them (the first step, a hot
// start, a layer merged or split).
void sync_second_layer(sed_bed_state& b, int i, int nsed) {
  double t = 0.0;
  for (int k = 1; k <= nsed; ++k) t += b.db2k(i, k);
  bool same = static_cast<real>(t) == b.db1(i, 2);
  for (int k = 1; k <= nsed && same; ++k) same = static_cast<real>(b.db2k(i, k) / t) == b.pbk(i, k, 2);
  if (same) return;
  for (int k = 1; k <= nsed; ++k) b.db2k(i, k) = double(b.pbk(i, k, 2)) * b.db1(i, 2);
}

// Layer 2 from its contents after the exchange.
void set_second_layer(sed_bed_state& b, int i, int nsed) {
  double t = 0.0;
  for (int k = 1; k <= nsed; ++k) t += b.db2k(i, k);
  b.db(i, 2) = static_cast<real>(t);
  for (int k = 1; k <= nsed; ++k) b.pbk(i, k, 2) = static_cast<real>(b.db2k(i, k) / t);
}

}  // namespace

void sed_layer_update(model_run& run) {
  const sed_params& s = run.sediment.settings;
  sed_bed_state& b = run.sediment.bed;
  array3<real>& pbk = b.pbk;
  const array2<real>& db1 = b.db1;
  array2<real>& db = b.db;
  const int N = s.nlayers, nsed = s.nsed;
  const real tmin = s.bed_layers_min_thickness, tmax = s.bed_layers_max_thickness;
  const real tnew = s.layer_split_thickness;
  if (b.db2k.size1() != b.db.size1() || b.db2k.size2() != nsed) b.db2k.resize(b.db.size1(), nsed, 0.0);
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (run.flow.iwet(i) == 0) {
      for (int j = 1; j <= N; ++j) db(i, j) = db1(i, j);
      continue;
    }
    const real D = db(i, 1) - db1(i, 1) - b.dzb(i);
    const real T2 = db1(i, 2);
    const real H = T2 - D;
    if (tmax >= H && H >= tmin) {
      // H = T2 - D and pbk(2) = (pbk(2) T2 - pbkstar D) / H, through the
      // contents in double: a float layer of 0.2 m cannot take an exchange
      // below about 7e-9 m, and slow deposits would vanish from the stack.
      sync_second_layer(b, i, nsed);
      for (int k = 1; k <= nsed; ++k) b.db2k(i, k) -= double(b.pbkstar(i, k)) * D;
      set_second_layer(b, i, nsed);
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
