#pragma once
// Applying the interpolation coefficients: a field of the flow cells to the
// wave-grid points (flow to wave, with flwav_cells and flwav_weights of
// wave_grid_fields.h), and a field of the wave-grid points to the flow cells
// (wave to flow, the _extrap routines, with wavfl_ij and wavfl_weights of
// wave_on_flow.h).
//
// A target inside the source grid takes the weighted mean of its sources
// that the mask admits (mask value 1 only), the weights renormalised over
// them:
//   dst = sum(w_k src_k) / sum(w_k)   when sum(w_k) > 1e-6,  else dst = fill
// A wave-to-flow cell at the last column or row reads that column or row
// in place of the corners beyond it.
//
// A target outside the source grid that has a nearest source point p and an
// extrapolation weight w (flow to wave n = 0; wave to flow i, j <= -1)
// follows the code:
//   0 or below, above 3   keeps its value
//   1                     dst = w src(p)
//   2                     dst = (1 - w) dst + w src(p)
//   3                     dst = src(p)
// and takes the fill value, for every code from 1 up, when the mask does
// not admit p. Every other target (n = -1, a point with no cell) keeps its
// value, so what the caller stored in dst beforehand decides what such
// targets hold. The vector forms give both components the same weights,
// mask test and fill and turn nothing: the callers turn vectors between
// the grids' frames.
//
// One pass over the targets; nothing is allocated.

#include "coupling/wave_grid_fields.h"
#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// What a target outside the source grid takes from its nearest source
// point p with the extrapolation weight w (the code of the table above).
enum extrapolation_code : int {
  extrapolate_none = 0,     // keeps its value
  extrapolate_scaled = 1,   // dst = w src(p)
  extrapolate_blended = 2,  // dst = (1 - w) dst + w src(p)
  extrapolate_nearest = 3,  // dst = src(p)
};

// Flow to wave: src and mask over the flow cells (1..ncellsD); dst is
// (wave_ni, wave_nj), the extents of the coefficients.
void interp_apply_scalar(const array1<real>& src, const array1<int>& mask, const flwav_cell_table& flwav_cells,
                         const array3<real>& flwav_weights, array2<real>& dst, real fill, int code);
void interp_apply_vector(const array1<real>& srcx, const array1<real>& srcy, const array1<int>& mask,
                         const flwav_cell_table& flwav_cells, const array3<real>& flwav_weights, array2<real>& dstx,
                         array2<real>& dsty, real fill, int code);

// Wave to flow: src and mask over the wave grid (wave_ni, wave_nj); dst
// over the flow cells 1..n.
void interp_apply_scalar_extrap(const array2<real>& src, const array2<int>& mask, const array2<int>& wavfl_ij,
                                const array2<real>& wavfl_weights, int n, array1<real>& dst, real fill, int code);
void interp_apply_vector_extrap(const array2<real>& srcx, const array2<real>& srcy, const array2<int>& mask,
                                const array2<int>& wavfl_ij, const array2<real>& wavfl_weights, int n,
                                array1<real>& dstx, array1<real>& dsty, real fill, int code);

}  // namespace xur
