#pragma once
// The incident spectra: the spectrum file's header, read once at set-up.
// The record of the time step in hand joins it when the spectrum loop reads
// records.

#include <array>

#include "frame/real.h"
#include "wave/driver/wave_grid.h"

namespace xur {

struct wave_spectrum {
  int nf = 0;                                  // frequencies of the header, at most wave_max_freqs
  int nd = 0;                                  // direction bins of the header, at most wave_max_bins
  std::array<real, wave_max_freqs> freqs{};    // Hz, header frequencies 1..nf at [0..nf-1]
  real parent_azimuth = 0.0f;                  // degrees, azimuth of the parent grid (nesting header), unwrapped
  bool nest_file = false;                      // nest.dat replaced the spectrum file
  int nf2 = 0;                                 // frequencies of the second spectrum file's header
  int nd2 = 0;                                 // direction bins of the second spectrum file's header
};

}  // namespace xur
