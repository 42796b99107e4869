#pragma once
// Files the wave model keeps open between spectra and between the calls of
// a coupled run: its inputs, read on from where the last read ended, and
// its text outputs, appended to by the writers of each spectrum. Each
// carries the traditional unit number of the file in its comment.

#include <fstream>

#include "wave/driver/input/line_reader.h"

namespace xur {

struct wave_units {
  // Inputs.
  line_reader options;      // 11: options file
  line_reader spectrum;     // 8: spectrum file (or nest.dat)
  line_reader depth;        // 15: depth file
  line_reader structures;   // 23: structures file
  line_reader wind;         // 27: wind file
  line_reader current;      // 16: current file
  line_reader water_level;  // 21: water-level file
  line_reader spectrum2;    // 24: second spectrum file

  // Outputs.
  std::ofstream obs_spec;    // 10: observation spectra (spec.out)
  std::ofstream selhts;      // 12: selected heights (selhts.out)
  std::ofstream nest_out;    // 13: nesting spectra (nest.out)
  std::ofstream wave_field;  // 66: wave field (wavfld)
  std::ofstream breaking;    // 17: breaking (break)
  std::ofstream total_wav;   // 95: total.wav
  std::ofstream swell_wav;   // 96: swell.wav
  std::ofstream sea_wav;     // 97: sea.wav
  std::ofstream radstress;   // 18: radiation stresses (radstress)
  std::ofstream setup_wav;   // 98: setup.wav
  std::ofstream wav_spc;     // 30: wav.spc
  std::ofstream nst_dat;     // 14: nst.dat
  std::ofstream wave_pts;    // 25: wave.pts, opened at its first use
};

}  // namespace xur
