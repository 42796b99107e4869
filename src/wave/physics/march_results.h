#pragma once
// Results of the march that the driver's records do not hold, and the
// driver's special cells as the march reads them. The second result set
// (the first view's or the backward-reflected heights, periods and
// directions) and the swell and sea split live in the driver's wave_results
// (back_height, view1_period, back_dir, pass_accum), which the writers read.
//
// Spectra are densities: energy per frequency bin width and
// direction bin width, (slot, f, d) with d the bin's own number.
//
// The cell lists are the driver's (wave_cell_lists, unrotated indices)
// turned to the pass grid by its orientation and sorted by column, so that
// each column finds its cells without scanning the lists.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// A structure cell on the pass grid. Types below 6 (floating breakwater 3,
// bottom mounds 4 and 5) transmit by the depth gap under them: a is the
// draft of a floating breakwater or the crest elevation of a mound. Types 6
// and above (porous and permeable breakwaters): c is the depth the depth
// file gives over the breakwater.
struct march_structure {
  int i = 0;
  int j = 0;
  int type = 0;
  real a = 0.0f;  // m
  real c = 0.0f;  // m
};

// An output cell (observation cells first, then nesting cells) and its slot
// in cell_out_spectra.
struct march_output_cell {
  int i = 0;
  int j = 0;
  int slot = 0;
};

// A run-up cell on the pass grid: type 4 rises like a beach, type 5 (a
// bottom mound under it) like a rough slope; bank is the cell's top
// elevation relative to the water level, negated (m, negative for a bank
// above the water); a fixed cell never deepens the cell behind it.
struct march_runup_cell {
  int i = 0;
  int j = 0;
  int type = 4;  // structure_mound (the default) or structure_mound_rough
  real bank = 0.0f;  // m
  bool fixed = false;
};

struct march_results {
  array3<real> cell_out_spectra;    // m^2/Hz/rad, (slot, f, d): observation then nesting cells
  array3<real> bwd_source_spectra;  // m^2, (entry, f, d): E at each backward-reflection cell

  // The driver's lists on the pass grid, sorted by column.
  array1<march_structure> structures;
  array1<march_output_cell> outputs;
  array1<march_runup_cell> runup;
};

}  // namespace xur
