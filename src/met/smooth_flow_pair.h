#pragma once
// Smoothing of a pair of per-cell fields over the wet flow cells.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// Each pass replaces the value of every active cell whose wet flag is not 0
// by the mean of its own value and those of its active neighbours whose wet
// flag is 1, all cells from the values before the pass; dry and ghost cells
// keep theirs. Fewer than one pass changes nothing.
void smooth_flow_pair(model_run& run, array1<real>& a, array1<real>& b, int passes);

}  // namespace xur
