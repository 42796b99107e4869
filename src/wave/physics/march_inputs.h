#pragma once
// What the wave driver hands the march for a pass besides the records it
// already keeps in wave_model (the direction bins, the bin mode and the
// plane mode are the pass's, the wind speed the spectrum record's): the
// record's wind direction and the directional weights of the wind input, the incident
// peak period, the corner depths and currents, the per-column flag of the
// shadow-zone spreading, the reference height each row carries and the
// forward-reflection switch. The driver fills them before each propagation;
// the names are the driver's (the march's own name follows in brackets).
//
// Node fields are (i, j) over the pass grid's corners, 1..ni+1 by 1..nj+1:
// node (i, j) is the lower left corner of cell (i, j). Bins keep their own
// numbers, 1..dir_last.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct march_inputs {
  // Wind of the record and the directional weights of the wind input; the
  // speed is the spectrum record's rec_wind_speed.
  real rec_wind_dir = 0.0f;    // radians, pass-grid axes [wave_rec_wind_dir]
  int wind_count = 0;          // wind records of the wind fields; 0: the record's wind applies [wind_field_count]
  real wind_peak = 0.0f;       // rad/s, estimate of the wind sea's peak angular frequency [wind_weights(0)]
  array1<real> wind_weights;   // directional weight of the wind input per bin [wind_weights(b)]

  real peak_period = 0.0f;  // s, peak period of the incident spectrum [incident_peak_period]
  int ref_freq = 1;         // frequency bin nearest the spectrum's reference frequency [ref_freq_index]

  // Corner fields and per-column flags of the pass grid.
  array2<real> depth_node;  // m, depth at the cell corners [wave_depth_node]
  array2<real> cur_u_face;  // m/s, current along x at the corners [wave_current_node]
  array2<real> cur_v_face;  // m/s, current along y at the corners
  array1<int> col_flag2;    // 1 where the column is not uniform along the rows [column_diffraction_flag]

  array1<real> row_height_ref;  // m, reference height of each row [row_ref_height]
  bool fref_on = false;         // forward reflection cells are in use [fwd_reflection_on]
};

// Sizes the fields for a pass grid of ni x nj cells and bins 1..nbins,
// all zero.
void fit_march_inputs(march_inputs& in, int ni, int nj, int nbins);

}  // namespace xur
