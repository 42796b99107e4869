/*
 * Turns the working weights of one cell into the stored points of an operator. A scheme resets the
 * working arrays, fills entries 0 to hi, tests their sum and calls store_stencil, which drops
 * negligible weights and levels the rest. takes_part and skip_dry settle from op.kind and the wet
 * flags which cells enter at all.
 */
#include "numerics/gradient_stencil.h"

#include <algorithm>
#include <cmath>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "grid/grid_record.h"

namespace xur::stencil {

namespace {

constexpr real keep_weight = 1.0e-8f;  // smaller weights are dropped from a stencil

// Takes the mean off the n stored weights: 0.5 and -0.498 sum to 0.002, the mean is 0.001, and
// they become 0.499 and -0.499. An empty stencil returns before the division by n.
void zero_sum(int n, int c, array2<real>& wt) {
  if (n < 1) return;
  real s = 0.0f;
  for (int j = 1; j <= n; ++j) s += wt(j, c);
  const real m = s / static_cast<real>(n);
  for (int j = 1; j <= n; ++j) wt(j, c) -= m;
}

}  // namespace

void work_arrays::reset(int c) {
  std::fill(wx.begin(), wx.end(), 0.0f);
  std::fill(wy.begin(), wy.end(), 0.0f);
  std::fill(ix.begin(), ix.end(), 0);
  std::fill(iy.begin(), iy.end(), 0);
  // The other indices stay 0, which names no cell; compaction passes over them while their weight
  // is 0.
  ix[0] = iy[0] = c;
}

int work_size(const grid_geometry& g) { return g.nfacemax + next_stencil_max + 1; }

bool takes_part(const grad_inputs& in, const grad_op& op, int nb) { return op.kind == 0 || in.iwet(nb) == 1; }

bool skip_dry(const grad_inputs& in, const grad_op& op, int c) { return op.kind == 1 && in.iwet(c) == 0; }

std::string weight_list(const std::string& head, const std::vector<real>& w, int hi) {
  ff::list l;
  if (!head.empty()) l << head;
  for (int j = 0; j <= hi; ++j) l << w[j];
  return l.str();
}

int compact_one(diag_state& d, int c, int hi, const std::vector<real>& w, const std::vector<int>& ix, int room,
                array2<int>& idx, array2<real>& wt) {
  int n = 0;
  for (int j = 0; j <= hi; ++j) {
    // The negated comparison drops a NaN weight as well as a small one.
    if (!(std::fabs(w[j]) > keep_weight)) continue;
    if (n == room) {
      diag_error(d, "Problem calculating gradient coefficients", (ff::list() << "Cell: " << c).str(),
                 "  More stencil points than the operator has room for");
    }
    ++n;
    idx(n, c) = ix[j];
    wt(n, c) = w[j];
  }
  return n;
}

void store_stencil(const grad_inputs& in, grad_op& op, int c, int hi, const work_arrays& w) {
  op.nx(c) = compact_one(in.diag, c, hi, w.wx, w.ix, op.nstencil, op.idx_x, op.wx);
  op.ny(c) = compact_one(in.diag, c, hi, w.wy, w.iy, op.nstencil, op.idx_y, op.wy);
  zero_sum(op.nx(c), c, op.wx);
  zero_sum(op.ny(c), c, op.wy);
}

bool relative_sum_fails(const std::vector<real>& w, int hi, real& sum) {
  sum = 0.0f;
  real mx = 0.0f;
  for (int j = 0; j <= hi; ++j) {
    sum += w[j];
    mx = std::max(mx, std::fabs(w[j]));
  }
  return std::fabs(sum / mx) > closure_limit;  // no weights at all: 0/0, not a failure
}

}  // namespace xur::stencil
