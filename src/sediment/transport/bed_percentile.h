#pragma once
// Percentile diameters of the bed mixture, cell by cell.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// d(i), i = 1..ncells: the diameter (m) below which `percent` % of the top
// layer's mixture of cell i lies, from the class limits and the fractions
// of the layer.
void bed_percentile_diam(const model_run& run, real percent, array1<real>& d);

}  // namespace xur
