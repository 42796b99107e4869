/*
 * Three grid routines that return at once and leave the run untouched.
 */
#include "grid/grid_standin.h"

namespace xur {

void read_telescoping(model_run&) {}
void read_2dm(model_run&) {}
void geometry_unstructured(model_run&) {}

}  // namespace xur
