#pragma once
// The spectrum loop: one incident spectrum after another, from reading its
// record to writing its outputs (spectrum/).

namespace xur {

struct model_run;

// Treats the next spectrum of the input; false when the input has ended.
bool treat_next_spectrum(model_run& run);

}  // namespace xur
