#pragma once
// The incident spectra: the spectrum file's header, read once at set-up,
// and the time-stamp line of the record in hand, read by the spectrum loop.

#include <array>

#include "frame/array.h"
#include "frame/real.h"
#include "wave/driver/wave_grid.h"

namespace xur {

inline constexpr int wave_max_points = 4000;  // spectra (boundary points) per record

struct wave_spectrum {
  int nf = 0;                                  // frequencies of the header, at most wave_max_freqs
  int nd = 0;                                  // direction bins of the header, at most wave_max_bins
  std::array<real, wave_max_freqs> freqs{};    // Hz, header frequencies 1..nf at [0..nf-1]
  real parent_azimuth = 0.0f;                  // degrees, azimuth of the parent grid (nesting header), unwrapped
  bool nest_file = false;                      // nest.dat replaced the spectrum file
  bool from_land_told = false;                 // the run has said once that a record's waves all come from land
  int nf2 = 0;                                 // frequencies of the second spectrum file's header
  int nd2 = 0;                                 // direction bins of the second spectrum file's header

  // The time-stamp line of the record in hand (a nesting record also gives
  // the position and height of each of its points).
  double stamp = 0.0;                          // the record's time stamp
  int record = 0;                              // the record of the plain spectrum file last read or passed
                                               // over, 1 the first after the header (0: none since the start
                                               // of the file)
  real rec_wind_speed = 0.0f;                  // m/s
  real rec_wind_dir = 0.0f;                    // degrees toward which the wind blows, grid frame after preparation;
                                               // radians once the frequencies are regrouped
  real rec_freq = 0.0f;                        // Hz, the record's frequency value
  real rec_wl = 0.0f;                          // m, water-level offset added to every depth of the pass grid
  array1<real> rec_x = array1<real>(wave_max_points);   // m, world x of each point of the record
  array1<real> rec_y = array1<real>(wave_max_points);   // m, world y of each point
  array1<real> rec_hs = array1<real>(wave_max_points);  // m, wave height given with each point
};

}  // namespace xur
