#pragma once
// The hard-bottom limiter of the sediment step's outer iterations: where
// the bed at the end of the step, zb1 + dzb, would lie below a cell's hard
// bottom, the formula capacity CtstarP of every class is multiplied by 0.7.
// The factor compounds over the iterations of a step (0.7^5 = 0.168 after
// five), since the formula sets CtstarP afresh only once per step; the
// capacity cap of the class solve stops the bed at the hard bottom, and
// this factor lowers the erosion that the last solve asked for.

namespace xur {

struct model_run;

void sed_hardbottom_limit(model_run& run);

}  // namespace xur
