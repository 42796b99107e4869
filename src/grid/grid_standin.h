#pragma once
// Stand-ins for the grid readers and geometry that have not landed yet:
// they leave the record as the defaults set it (no cells). The Cartesian
// reader and geometry are the real ones.

#include "grid/geometry_cartesian.h"
#include "grid/grid_reader.h"

namespace xur {

struct model_run;

void read_telescoping(model_run& run);
void read_2dm(model_run& run);
void geometry_unstructured(model_run& run);

}  // namespace xur
