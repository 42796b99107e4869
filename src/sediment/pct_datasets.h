#pragma once
// A bed layer's mixture read from maps: percentile diameters (one dataset
// per percentile) turned into class fractions, or the class fractions
// themselves; and the stop for a percentile map that a layer needs but
// was not given. The class limits and the percentile diameters must be in
// the same unit (millimetres while the bed is set up).

#include <string>

namespace xur {

struct model_run;

// Reads the given percentile maps of layer j into their slots and sets
// layer j of pbk from them: cumulative percent at every class limit,
// linear in diameter between the given percentiles (0 below the smallest,
// 100 above the largest), each fraction at least 1e-10, normalised. A cell
// whose fractions sum below 0.8 stops the run.
void sed_pct_dsets_read(model_run& run, int j);

// Reads the class fractions of layer j from the fractional-composition
// dataset file: class k from the path followed by k and "(j)", taken as
// they stand.
void sed_frac_dsets_read(model_run& run, int j);

// Tells that a percentile dataset could not be found, then waits for a line
// of input and stops the run.
[[noreturn]] void pct_dset_not_found(model_run& run, const std::string& file, const std::string& path);

}  // namespace xur
