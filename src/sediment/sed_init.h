#pragma once
// The sediment initialisation: once the grid, the boundaries, the
// structures, the flow state, friction and the meteorological forcing are
// set up, it turns the sediment settings and the size-class and bed-layer
// records into the sediment state on the grid, in this order:
//   1. derived constants of the sediment and the fluid
//   2. median and 90th-percentile grain size per cell
//   3. the initial bed: one grain size, or size classes in bed layers
//   4. fall velocity, critical Shields number and critical stress per class
//   5. the concentration, capacity, transport, bed-change and adaptation
//      state, and the settings that are completed from the others
//   6. the hard bottom, and the structures' share of it
//   7. constant waves, the iteration limit, wave-induced transport factors,
//      the inflow inputs, the correction factors and their table, mixing
//      and the capacity limit
// Every array of the sediment records is created here once, with the
// extents that sed_records.h lists.

namespace xur {

struct model_run;

void sed_init(model_run& run);

}  // namespace xur
