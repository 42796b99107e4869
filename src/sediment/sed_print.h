#pragma once
// The sediment settings summary: the transport model and formula, timing,
// grain sizes, adaptation, hard bottom, avalanching, bed slope, hiding,
// mixing, the bed layers and the numerical methods, as the initialisation
// completed them; first the whole block on the console, then the same
// block in the diagnostic file. With transport off, one OFF line.

namespace xur {

struct model_run;

void sed_print(model_run& run);

}  // namespace xur
