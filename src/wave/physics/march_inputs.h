#pragma once
// What the wave driver hands the march for a pass besides the records it
// already keeps in wave_model (the direction bins, the bin mode, the plane
// mode, the corner depths and currents, the column flags, the reference
// height of each row and the reflection switches are the pass's, the wind
// speed the spectrum record's): the record's wind direction in radians and
// the directional weights of the wind input, the incident peak period and
// the reference frequency. The driver fills them before each propagation;
// the names are the driver's (the march's own name follows in brackets).
//
// Bins keep their own numbers, 1..dir_last.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct march_inputs {
  // Wind of the record and the directional weights of the wind input; the
  // speed is the spectrum record's rec_wind_speed. The driver keeps the
  // direction in degrees until the frequencies are regrouped; the march
  // needs radians.
  real rec_wind_dir = 0.0f;    // radians, pass-grid axes [wave_rec_wind_dir]
  int wind_count = 0;          // wind records of the wind fields; 0: the record's wind applies [wind_field_count]
  real wind_peak = 0.0f;       // rad/s, estimate of the wind sea's peak angular frequency [wind_weights(0)]
  array1<real> wind_weights;   // directional weight of the wind input per bin [wind_weights(b)]

  real peak_period = 0.0f;  // s, peak period of the incident spectrum [incident_peak_period]
  int ref_freq = 1;         // frequency bin nearest the spectrum's reference frequency [ref_freq_index]
};

// Sizes the wind weights for bins 1..nbins, all zero.
void fit_march_inputs(march_inputs& in, int nbins);

}  // namespace xur
