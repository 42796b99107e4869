#pragma once
// Files the wave model keeps open between spectra and between the calls of
// a coupled run: its inputs, read on from where the last read ended, and
// its text outputs, appended to by the writers of each spectrum. Each
// carries the traditional unit number of the file in its comment.

#include "frame/text_output.h"
#include "wave/driver/input/line_reader.h"

namespace xur {

// A text output of the wave model: a checked text file, opened with the
// wave model's own stop (output_files.h), which names the file after a
// failed open, write, flush or close.
using wave_output_unit = text_file;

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
  wave_output_unit obs_spec;      // 10: observation spectra (spec.out)
  wave_output_unit selhts;        // 12: selected heights (selhts.out)
  wave_output_unit nest_out;      // 13: nesting spectra (nest.out)
  wave_output_unit wave_field;    // 66: wave field (wavfld)
  wave_output_unit breaking;      // 17: breaking (break)
  wave_output_unit total_wav;     // 95: total.wav
  wave_output_unit swell_wav;     // 96: swell.wav
  wave_output_unit sea_wav;       // 97: sea.wav
  wave_output_unit radstress;     // 18: radiation stresses (radstress)
  wave_output_unit setup_wav;     // 98: setup.wav
  wave_output_unit wav_spc;       // 30: wav.spc
  wave_output_unit nst_dat;       // 14: nst.dat
  wave_output_unit wave_pts;      // 25: wave.pts, opened at its first use
};

}  // namespace xur
