#pragma once
// Lists of special cells of the wave grid, by (i, j) of the depth file's
// orientation: reflecting cells, structures and run-up cells, and the cells
// whose spectra or heights are written out. Each list has a fixed capacity;
// input beyond it stops the run.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

inline constexpr int fwd_reflection_capacity = 10000;
inline constexpr int bwd_reflection_capacity = 5000;
inline constexpr int structure_capacity = 4000;   // features, breakwaters, bottom mounds: each
inline constexpr int runup_capacity = 80000;
inline constexpr int output_cell_capacity = 4000;  // observation cells, nesting cells: each, and both together

// The kinds of structure cell, as the type column of struct.dat numbers them.
enum structure_kind_code : int {
  structure_feature = 1,      // land, reef or trench (0 and below as well)
  structure_runup = 2,        // run-up cell
  structure_floating = 3,     // floating breakwater
  structure_mound = 4,        // bottom-mound breakwater; the run-up over it rises as on a beach
  structure_mound_rough = 5,  // bottom-mound breakwater; the run-up over it rises as on a rough slope
  structure_porous = 6,       // flexible porous breakwater (above 7 as well)
  structure_permeable = 7,    // normal permeable breakwater
};

struct grid_cell {
  int i = 0;
  int j = 0;
};

struct reflection_cell {
  int i = 0;
  int j = 0;
  real coef = 0.0f;   // reflection coefficient
  real angle = 0.0f;  // degrees (forward reflection)
};

struct feature_cell {  // structure types 0 and 1: land, reef, trench
  int i = 0;
  int j = 0;
  real depth = 0.0f;  // m, depth of the feature (negative for land)
};

struct breakwater_cell {  // structure types 3, 6, 7 (and above)
  int i = 0;
  int j = 0;
  int type = 0;
  real value = 0.0f;         // m, draft (type 3) or depth without the breakwater
  real depth_before = 0.0f;  // m, model depth before the structure (types 6 and above)
};

struct mound_cell {  // structure types 4 and 5: bottom-mound breakwaters
  int i = 0;
  int j = 0;
  int type = 0;
  real crest = 0.0f;  // m, crest elevation (negative when submerged)
  real depth = 0.0f;  // m, water depth over the crest in the pass in hand
  int slope = 0;      // 1 when the water level falls toward the cell's downwave neighbour in the pass
};

struct runup_cell {
  int i = 0;
  int j = 0;
  real height = 0.0f;  // m, height of the cell above the water level
};

// The structure, run-up and output lists hold exactly their cells (the
// count is the size); the reflection lists keep their full capacity with
// the default coefficients and a count of the entries in use.
struct wave_cell_lists {
  int n_fwd_reflection = 0;
  array1<reflection_cell> fwd_reflection;  // forward reflecting cells; coefficient 0.5 until set
  int n_bwd_reflection = 0;
  array1<reflection_cell> bwd_reflection;  // backward reflecting cells; coefficient 0.3 until set
  array1<feature_cell> feature;            // land, reef and trench cells
  array1<breakwater_cell> breakwater;      // floating, porous and permeable breakwaters
  array1<mound_cell> mound;                // bottom-mound breakwaters
  array1<runup_cell> runup;                // run-up cells
  array1<grid_cell> obs;                   // observation cells, 1..|kout|
  array1<grid_cell> nest;                  // nesting output cells, 1..inest
};

}  // namespace xur
