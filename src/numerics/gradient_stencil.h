#pragma once
// What the gradient coefficient schemes share: the per-cell working weights
// before they are compacted into an operator, which neighbours take part,
// the compaction itself and the closure checks. A derivative's weights must
// sum to 0 (a constant field has no gradient): the schemes check the sum
// before compaction, and the compaction then removes the rounding left.

#include <string>
#include <vector>

#include "numerics/gradient_operators.h"

namespace xur::stencil {

constexpr real closure_limit = 1.0e-5f;  // weight sums of a derivative

// Per-cell working arrays: entry 0 is the cell itself, the others follow
// the faces (or the least-squares stencil).
struct work_arrays {
  std::vector<real> wx, wy;
  std::vector<int> ix, iy;
  explicit work_arrays(int n) : wx(n, 0.0f), wy(n, 0.0f), ix(n, 0), iy(n, 0) {}
  void reset(int c);
};

// Entries a cell of grid g may need.
int work_size(const grid_geometry& g);

// Whether neighbour nb takes part in op (every cell in the all-cells
// operator, wet cells in the wet one), and whether cell c gets no stencil.
bool takes_part(const grad_inputs& in, const grad_op& op, int nb);
bool skip_dry(const grad_inputs& in, const grad_op& op, int c);

// "head" followed by the weights 0..hi, for the failure messages.
std::string weight_list(const std::string& head, const std::vector<real>& w, int hi);

// Appends the entries 0..hi whose weight exceeds 1e-8 to the points of one
// derivative (idx, wt) of cell c; returns their number. More points than
// `room` stop the run.
int compact_one(diag_state& d, int c, int hi, const std::vector<real>& w, const std::vector<int>& ix, int room,
                array2<int>& idx, array2<real>& wt);

// Compacts both derivatives of cell c into op and makes each weight sum
// exactly 0 by taking the mean off every weight.
void store_stencil(const grad_inputs& in, grad_op& op, int c, int hi, const work_arrays& w);

// The relative closure test of the finite-difference and least-squares
// schemes: |sum / largest| of the weights 0..hi above closure_limit. sum
// receives the sum. No weights at all (0/0) is not a failure.
bool relative_sum_fails(const std::vector<real>& w, int hi, real& sum);

}  // namespace xur::stencil
