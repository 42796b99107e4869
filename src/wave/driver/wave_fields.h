#pragma once
// Per-cell fields of the wave model: what the flow model hands over, the
// input fields read from files, and the results of a spectrum.
//
// Every field is sized to the grid in use (ni x nj, i fastest) when the
// depth file is read; fields of the pass grid are turned with it (ni and nj
// exchanged for corners 1 and 3) within the same storage. Where the wave
// physics names a field differently, its name follows in brackets.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// Written by the coupling before each coupled call, in the wave grid's
// input orientation; the set-up fills the depth and the water level.
struct wave_flow_fields {
  array2<real> flow_depth;        // m, positive downwards, as read from the depth file
  array2<real> flow_water_level;  // m; below -900 marks a missing value
  array2<real> flow_u;            // m/s, along the grid's x axis
  array2<real> flow_v;            // m/s, along the grid's y axis
};

struct wave_input_fields {
  array2<real> eta_field;   // m, water level: of the set-up and each time step by input cell,
                            //    then of the pass by pass cell
  array2<real> fref_field;  // forward reflection coefficient per input cell (iark 2)
  array2<real> bref_field;  // backward reflection coefficient per input cell (iarkr 2)
  array2<real> fric_field;  // bottom friction coefficient per pass cell
  array2<real> mud_field;   // mud per pass cell
  array2<real> cur_u;       // m/s, current along the pass grid's x axis
  array2<real> cur_v;       // m/s, current along the pass grid's y axis
  array2<real> wind_u;      // m/s, wind along the pass grid's x axis
  array2<real> wind_v;      // m/s, wind along the pass grid's y axis
};

// The swell and sea split of a pass (iwet < 0) and, with a second view, the
// first view's split that the second combines with its own.
struct wave_partitions {
  array2<real> swell_height;  // m [swell_hgt]
  array2<real> sea_height;    // m [sea_hgt]
  array2<real> swell_period;  // s [swell_period]
  array2<real> sea_period;    // s [sea_period]
  array2<real> swell_dir;     // degrees from the pass grid's x axis
  array2<real> sea_dir;       // degrees from the pass grid's x axis
};

// Left on the pass grid after each spectrum; read by the outputs and by the
// coupling, which turns them back by wave_orientation.
struct wave_results {
  array2<real> prop_height;  // m, significant wave height as the propagation leaves it [wave_hgt]
  array2<real> Height;       // m, the height written as the Height dataset [result_height]
  array2<real> Period;       // s [wave_period]
  array2<real> Direction;    // degrees from the pass grid's x axis [wave_dir]
  array2<int> brk_flag;      // 1 where waves break
  array2<real> brk_diss;     // energy dissipation by breaking (zero or negative)
  array2<real> force_x;      // wave forcing along the pass grid's x axis (irs > 0)
  array2<real> force_y;      // wave forcing along the pass grid's y axis

  // A second result set: without a second view the backward-reflected
  // waves (zero where there are none); with one, the first view's height,
  // period and direction, which the second view combines with its own. The
  // driver sizes them to the pass grid and clears them when a time step
  // starts.
  array2<real> back_height;   // m [alt_hgt]
  array2<real> back_dir;      // degrees (backward reflection) or radians (first view) [alt_dir]
  array2<real> view1_period;  // s, first view [alt_period]
  wave_partitions pass_accum;  // swell and sea (iwet < 0)

  // m, water level raised by half the wave height, with the run-up rules
  // when the set-up is computed (irs >= 2); per pass cell, made by the
  // output pass.
  array2<real> level_field;
};

}  // namespace xur
