#pragma once
// The wave model's options, as the options file sets them (the fixed form
// gives positions 1 to 25 in this order; the named form names each one),
// and the switches the set-up derives from its files.

#include "frame/real.h"

namespace xur {

struct wave_options {
  int iprp = 1;      // propagation mode of the spectrum loop; 1 also closes the wind file
  int icur = 0;      // current fields per spectrum, and their output
  int ibk = 0;       // breaking output: > 0 opens the breaking file
  int irs = 0;       // radiation stresses (> 0) and set-up (>= 2)
  int kout = 0;      // observation cells: > 0 heights and spectra, < 0 heights only
  int ibnd = 0;      // nested boundary input (spectrum file with the parent-grid header)
  int iwet = 0;      // 1: cells shallower than 0.01 m become land; -1..-3 swell/sea/total outputs
  int ibf = 0;       // bottom friction; 0 forces bf to 0, otherwise the friction file is read
  int iark = 0;      // forward reflection: 0 none, 1 constant ark, 2 field file
  int iarkr = 0;     // backward reflection: as iark, with arkr
  real akap = 1.0f;  // diffraction coefficient, at most 4
  real bf = 0.0f;    // bottom friction coefficient, at most 1
  real ark = 0.5f;   // forward reflection coefficient, at most 1
  real arkr = 0.3f;  // backward reflection coefficient, at most 1
  int iwvbk = 0;     // breaking formula; only 2 and 4 reach the propagation
  int nonln = 0;     // handed to the propagation
  int igrav = 0;     // handed to the propagation
  int irunup = 0;    // > 0: automatic run-up cells
  int imud = 0;      // mud: 1 no mud field, <= 0 mud field read per spectrum
  int iwnd = 0;      // 1: no wind (the wind file is closed)
  int isolv = 0;     // column solver of the propagation; non-zero forces iproc 1
  int inolu = 0;     // > 0 wave data file; 0 ASCII wave field file; 2 no observation files
  int iproc = 1;     // 0 becomes 1
  int iview = 0;     // second wave input: 0 none, 1 cycle counter file, >= 2 second spectrum file
  int iroll = 0;     // strength of the wave-grid roller, 0 off
  int inest = 0;     // nesting output cells

  int spec_points = 1;        // spectra (boundary points) per record of the spectrum file
  int spec_points_2 = 1;      // the same for the second spectrum file
  bool spec2_open = false;    // the second spectrum file is open
  bool wind_open = false;     // the wind file is open [wind_file_open]
  bool eta_in_use = false;    // the water-level file supplies a level per time step (wave-only runs)
  bool named_form = false;    // the options file was in its named form

  // File-based steering: an outside procedure runs the wave model once per
  // cycle; counter files in the working folder carry the cycle on.
  bool swsteer = false;       // the simulation file's name ends in swsteer
  int steer_cycle = 0;        // the steering cycle number taken from that name
  int wind_cycle = 0;         // wind records of earlier cycles (wind1.dat)
  int wave_cycle = 0;         // second-input records of earlier cycles (wave1.dat)
  int nest_cycle = 0;         // nesting records of earlier cycles (nest1.dat)
};

}  // namespace xur
