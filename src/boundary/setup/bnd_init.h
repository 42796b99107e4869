#pragma once
// The boundary set-up after the grid is read: every boundary string is
// resolved into active cells and open faces, each type's forcing is
// prepared, the combinations the model cannot run are refused, and the
// list of all strings and the closed-face list are built.

namespace xur {

struct model_run;

// Runs once, after the grid geometry exists and every card has been read.
// In order: the multiple water-level strings that a velocity string repeats
// are dropped; the older one-line tidal cards are paired with their
// constituent lists; the tidal records take the node factors and arguments
// of the final start year; the strings are resolved and set up type by
// type (parents after the cross-shore strings, with their start times
// completed); then bnd_string in type order and the closed faces.
void bnd_init(model_run& run);

// A start from a file (bnd_start_values.cpp): the level of every cell of
// the level kinds, and the current too of the kinds that prescribe it, from
// the flow state at the start (the level that each cell's pressure gives,
// wet or dry). The forcing is ramped from these; on a cold start they stay
// 0.
void bnd_start_values(model_run& run);

// Tidal and harmonic boundary n after its string is resolved: per-cell
// arrays, the phase lags of an obliquely incident tide (long-wave travel
// time from the string's reference cell), and the offsets of the prescribed
// level gradient.
void tidal_bnd_setup(model_run& run, int n);

}  // namespace xur
