#pragma once
// The pass in hand: the incident spectrum as the spectrum loop has prepared
// it for the propagation, and the pass grid (the input grid turned to the
// corner of the pass) that the propagation marches over. A time step is one
// pass, or two views of the same spectrum when iview > 0; everything here
// is renewed for every pass.
//
// Pass-grid fields are (i, j): i = 1..ni the column along the marching
// direction, j = 1..nj the row, with ni and nj of wave_grid as oriented for
// the pass. The tables of frequencies and direction bins keep their fixed
// capacities. Where the wave physics names a field differently, its name
// follows in brackets.

#include "frame/array.h"
#include "frame/real.h"
#include "wave/driver/wave_grid.h"

namespace xur {

struct wave_pass {
  int view_pass = 0;   // 0 a single pass; 1 and 2 the two views of a time step
  int points = 1;      // spectra per record of the input in use [spec_points]
  int plane_mode = 1;  // iprp, copied at the start of the pass; the orientation may make it 2

  // Frequencies and direction bins of the prepared spectrum.
  int nf = 0;                                       // frequencies in use, at most wave_max_freqs
  array1<real> freq = array1<real>(wave_max_freqs);  // Hz, 1..nf [wave_freqs]
  int dir_first = 1;                                // first direction bin in use [d1]
  int dir_last = 0;                                 // last direction bin in use [d2]
  real dir_width = 0.0f;                            // radians, width of a direction bin
  array1<real> dir_angle = array1<real>(wave_max_bins);  // radians, bin centres from the pass grid's x axis
  array1<real> dir_cos = array1<real>(wave_max_bins);  // cosine of each bin's direction [dir_bin_cos]
  array1<real> dir_sin = array1<real>(wave_max_bins);  // sine of each bin's direction [dir_bin_sin]
  array1<real> freq_width = array1<real>(wave_max_freqs);  // Hz, width of each frequency bin, 1..nf
  int merge_flag = 0;  // 0; 1 after fast mode's narrow window, 2 after it merged the bins

  // The incident spectrum, as energy per frequency and direction bin (f, d),
  // and how each boundary row receives it.
  array2<real> spec_density = array2<real>(wave_max_freqs, wave_max_bins);  // m^2
  real hs_incident = 0.0f;     // m, 4 sqrt(m0) of the incident spectrum [incident_hs]
  real peak_dir = 0.0f;        // radians, pass-grid axes: the incident mean direction
  real seed_freq = 0.0f;       // Hz, an empty spectrum is seeded at the first frequency above it
  real hs_target = 0.0f;       // m, the height a nesting record asks for (the height cap without nesting)
  array1<real> row_energy;     // factor on the incident spectrum per boundary row, 1..nj [row_weight]
  array1<real> row_dir_shift;  // direction bins by which each boundary row's spectrum turns (ibnd 2)

  // The pass grid.
  array2<real> depth_oriented;  // m, cell-centre depth, zero or negative on land [wave_depth_or]
  array1<real> dx_oriented;     // m, width of each column, 1..ni [cell_dx]
  array1<real> dy_oriented;     // m, height of each row, 1..nj [cell_dy]
  array2<int> cell_type;        // 0 land, 1 water, 2 edge row, 4 and 5 beside land, 6+ structures [wave_cell_type]

  // Scratch of the record readers, kept so that no record allocates.
  array1<real> densities = array1<real>(wave_max_freqs * wave_max_bins);  // one density block as read
  array1<real> step_depth;  // m, depths of a water-level record's time step by input cell, until committed
  array1<real> step_level;  // m, its water levels
};

}  // namespace xur
