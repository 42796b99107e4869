#pragma once
// The structures file marks cells that carry a feature or a structure:
//
//   n                      number of structure lines
//   i j type value         n lines; a missing value counts as -1000
//
// type 0, 1 (and below)  land, reef or trench: the value is the cell's depth (-10 when not given)
// type 2                 run-up cell: top elevation; no effect on the depth when negative
// type 3                 floating breakwater: average draft, at least 0.05 m and at most the depth
// type 4, 5              bottom-mound breakwater: crest elevation (negative when submerged)
// type 6, 7 (and above)  flexible porous, normal permeable breakwater: depth without it, at least 0.05 m
//
// A line with j = 0 is ignored. Run-up cells can also be made automatically
// (option irunup) along the shore of a grid with land.

namespace xur {

struct model_run;

// Set-up step 11: reads the structures file (when one is open), changes the
// depths of the marked cells, fills the structure and run-up lists and
// writes their summary.
void read_structures(model_run& run);

}  // namespace xur
