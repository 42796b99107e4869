#pragma once
// The maxima report: the largest water level, current components and
// Courant number over the wet cells, kept in hydro_maxima and, when asked,
// written as one line.

namespace xur {

struct model_run;

// Always finds and keeps the maxima; writes the line when print is not 0.
void print_max_values(model_run& run, int print);

}  // namespace xur
