#pragma once
// What the hydraulic structures do to the sediment bed: a tide gate's
// bottom is a hard bottom that the bed beneath it cannot erode through.

namespace xur {

struct model_run;

// For every tide gate and each of its cells, hbot(cell) := max(hbot(cell),
// the gate's bottom elevation). Called once by the sediment initialisation,
// after the hard-bottom set-up, also when the hard bottom is off.
void struct_hardbottom(model_run& run);

}  // namespace xur
