#pragma once
// The bed of the new level: zb = zb0 + the bed change since the start of
// the run, summed in double precision. A float bed 5 m below the datum
// cannot take a change below about 2.4e-7 m (half its spacing): added step
// by step to zb, a slow deposit would vanish with the sediment it stands
// for. Where the bed was moved outside the sediment step (a hot start, a
// structure), the sum starts again from the bed as the step found it, zb1.

namespace xur {

struct model_run;

// Adds the step's dzb to the sum of every active cell and sets zb from it.
void sed_bed_from_sum(model_run& run);

}  // namespace xur
