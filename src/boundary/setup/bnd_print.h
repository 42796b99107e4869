#pragma once
// The boundary block of the settings summary: every boundary record as the
// set-up left it, list after list, with the values the set-up converted
// shown again in the units, angles and direction convention of the cards.

namespace xur {

struct model_run;

// Writes the block to the console and then, the same, to the diagnostic
// file. The records are only read.
void bnd_print(model_run& run);

}  // namespace xur
