#pragma once
// The initial bed of several size classes in bed layers, and the hard
// bottom.

namespace xur {

struct model_run;

// Size classes in bed layers: the class diameters and limits (m), the
// composition of every layer, the thickness of every layer and the median
// and 90th-percentile grain size of each cell's bed; creates diam, dlim,
// dlimln, pbk, pbk1, pbk2, dzbk, db and db1.
void sed_bed_multiple_sizes(model_run& run);

// The hard bottom of HARDBOTTOM_DATASET into hbot (which holds -999 on
// entry), with the list of hard-bottom cells.
void sed_hardbottom_read(model_run& run);

}  // namespace xur
