/*
 * Turns stored source indices and weights into field values, in both directions between the flow
 * cells and the wave-grid points. The public routines pack their one or two components into
 * pointer arrays and hand them to one of two templates. Each template loops over its targets, uses
 * the index entries to tell targets inside the source grid from those with only a nearest source,
 * and reads only sources whose mask is 1. Targets that fit neither case are skipped, so dst must
 * hold meaningful values before the call.
 */
#include "coupling/interp_apply.h"

namespace xur {

namespace {

// The extrapolation code at one target: t the target, v the source value.
inline void extrapolate(real& t, real v, real w, int code) {
  switch (code) {
    case extrapolate_scaled: t = w * v; break;
    // The old target value is an input here: with w = 0.25, an old value of 4 and a source of 8
    // give 0.75 * 4 + 0.25 * 8 = 5.
    case extrapolate_blended: t = (1.0f - w) * t + w * v; break;
    case extrapolate_nearest: t = v; break;
    default: break;
  }
}

// Flow to wave over NC components at once.
template <int NC>
void flow_to_wave(const array1<real>* const src[NC], const array1<int>& mask, const flwav_cell_table& cells,
                  const array3<real>& weights, array2<real>* const dst[NC], real fill, int code) {
  const int ni = cells.size2(), nj = cells.size3();
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      // Index 0 of the table holds the source count; the cells follow at 1..n, with their weights
      // at the same k.
      const int n = cells(0, i, j);
      if (n > 0) {
        real s = 0.0f, v[NC] = {};
        for (int k = 1; k <= n; ++k) {
          const int c = cells(k, i, j);
          if (mask(c) != 1) continue;
          const real w = weights(k, i, j);
          s += w;
          for (int m = 0; m < NC; ++m) v[m] += w * (*src[m])(c);
        }
        // Dividing by s spreads the share of masked sources over the admitted ones: weights 0.5,
        // 0.3 and 0.2 with the last one masked give s = 0.8 and shares 0.625 and 0.375. With every
        // source masked s is 0, and the test keeps the division from happening.
        for (int m = 0; m < NC; ++m) (*dst[m])(i, j) = s > 1e-6f ? v[m] / s : fill;
      } else if (n == 0 && code > 0) {
        const int c = cells(1, i, j);
        // Cells count from 1, so 0 marks a missing nearest cell and must not reach the mask or the
        // source.
        if (c == 0) continue;
        const bool admitted = mask(c) == 1;
        for (int m = 0; m < NC; ++m) {
          real& t = (*dst[m])(i, j);
          if (admitted) extrapolate(t, (*src[m])(c), weights(1, i, j), code);
          else t = fill;
        }
      }
    }
  }
}

// Wave to flow over NC components at once.
template <int NC>
void wave_to_flow(const array2<real>* const src[NC], const array2<int>& mask, const array2<int>& ij,
                  const array2<real>& weights, int n, array1<real>* const dst[NC], real fill, int code) {
  const int ni = mask.size1(), nj = mask.size2();
  for (int k = 1; k <= n; ++k) {
    const int i = ij(1, k), j = ij(2, k);
    if (i >= 1 && j >= 1) {
      const int i2 = i + 1 < ni ? i + 1 : ni, j2 = j + 1 < nj ? j + 1 : nj;
      // The corners run around the cell from (i, j), along i first; rows 1 to 4 of the weights
      // must follow this same order.
      const int pi[4] = {i, i2, i2, i}, pj[4] = {j, j, j2, j2};
      real s = 0.0f, v[NC] = {};
      for (int c = 0; c < 4; ++c) {
        if (mask(pi[c], pj[c]) != 1) continue;
        const real w = weights(c + 1, k);
        s += w;
        for (int m = 0; m < NC; ++m) v[m] += w * (*src[m])(pi[c], pj[c]);
      }
      for (int m = 0; m < NC; ++m) (*dst[m])(k) = s > 1e-6f ? v[m] / s : fill;
    } else if (i <= -1 && j <= -1 && code > 0) {
      // Negative indices carry the nearest wave point with its sign turned: (-3, -7) reads point
      // (3, 7).
      const bool admitted = mask(-i, -j) == 1;
      for (int m = 0; m < NC; ++m) {
        real& t = (*dst[m])(k);
        if (admitted) extrapolate(t, (*src[m])(-i, -j), weights(1, k), code);
        else t = fill;
      }
    }
  }
}

}  // namespace

void interp_apply_scalar(const array1<real>& src, const array1<int>& mask, const flwav_cell_table& flwav_cells,
                         const array3<real>& flwav_weights, array2<real>& dst, real fill, int code) {
  const array1<real>* s[1] = {&src};
  array2<real>* d[1] = {&dst};
  flow_to_wave<1>(s, mask, flwav_cells, flwav_weights, d, fill, code);
}

void interp_apply_vector(const array1<real>& srcx, const array1<real>& srcy, const array1<int>& mask,
                         const flwav_cell_table& flwav_cells, const array3<real>& flwav_weights, array2<real>& dstx,
                         array2<real>& dsty, real fill, int code) {
  const array1<real>* s[2] = {&srcx, &srcy};
  array2<real>* d[2] = {&dstx, &dsty};
  flow_to_wave<2>(s, mask, flwav_cells, flwav_weights, d, fill, code);
}

void interp_apply_scalar_extrap(const array2<real>& src, const array2<int>& mask, const array2<int>& wavfl_ij,
                                const array2<real>& wavfl_weights, int n, array1<real>& dst, real fill, int code) {
  const array2<real>* s[1] = {&src};
  array1<real>* d[1] = {&dst};
  wave_to_flow<1>(s, mask, wavfl_ij, wavfl_weights, n, d, fill, code);
}

void interp_apply_vector_extrap(const array2<real>& srcx, const array2<real>& srcy, const array2<int>& mask,
                                const array2<int>& wavfl_ij, const array2<real>& wavfl_weights, int n,
                                array1<real>& dstx, array1<real>& dsty, real fill, int code) {
  const array2<real>* s[2] = {&srcx, &srcy};
  array1<real>* d[2] = {&dstx, &dsty};
  wave_to_flow<2>(s, mask, wavfl_ij, wavfl_weights, n, d, fill, code);
}

}  // namespace xur
