#pragma once
// The wave model's state: everything it keeps for the whole program run.
// The set-up fills it once; each spectrum works on it; in a coupled run the
// coupling writes the flow fields before each call and reads the results,
// the orientation, the spectrum index and the grid after it.

#include <vector>

#include "frame/array.h"
#include "frame/file_room.h"
#include "frame/input_files.h"
#include "frame/real.h"
#include "wave/driver/wave_cell_lists.h"
#include "wave/driver/wave_fields.h"
#include "wave/driver/wave_file_names.h"
#include "wave/driver/wave_grid.h"
#include "wave/driver/wave_options.h"
#include "wave/driver/wave_pass.h"
#include "wave/driver/wave_spectrum.h"
#include "wave/driver/wave_units.h"

namespace xur {

// The grid corner a spectrum is treated from: the pass grid's origin. The
// corners that turn the grid a quarter exchange ni and nj while the
// spectrum is in hand.
enum wave_corner : int {
  corner_lower_left = 0,
  corner_lower_right = 1,
  corner_upper_right = 2,
  corner_upper_left = 3,
};

inline bool corner_turns_grid(int corner) { return corner == corner_lower_right || corner == corner_upper_left; }

struct wave_model {
  wave_consts consts;              // g, pi and the degree factor
  wave_file_names file_names;      // the twenty file names of the simulation file
  input_files inputs;              // the files the wave run reads, each with the entry or option naming it
  wave_options options;            // the options file's 26 options and derived switches
  wave_grid grid;                  // placement, size, cell widths, depth statistics
  wave_flow_fields flow_fields;    // depth, water level and currents handed over by the flow model
  array2<real> depth;              // m, model depth by input cell [wave_depth]
  wave_input_fields input_fields;  // water level, reflection, friction, mud, current and wind fields
  wave_results results;            // heights, periods, directions, breaking and forcing of the last spectrum
  int orientation = corner_lower_left;  // a wave_corner: the grid corner of the last spectrum [wave_orientation]
  int spec_index = 0;              // index of the last spectrum treated [wave_spec_index]
  int stamp_high = 0;              // high part of that spectrum's time stamp [wave_stamp_high]
  int itms = 0;                    // spectra started since the set-up
  int hot_start_skipped = 0;       // spectra a coupled hot start passed over before its first
  wave_spectrum spectrum;          // the spectrum file's header
  wave_cell_lists cell_lists;      // reflecting, structure, run-up and output cells
  wave_pass pass;                  // the pass in hand: the prepared incident spectrum and the pass grid
  wave_units units;                // files kept open
  // The data file the wave model and the roller have seen to be a model
  // data file: checked again only when its name leads to another file.
  file_identity data_file_checked;
  // The last record of the data file in a coupled run that writes hot
  // starts: its time (hours), then its values in the order written; the
  // hot start carries it.
  std::vector<real> held_record;
};

// The whole index of the last spectrum, as the flow side reads it: a stamp
// of a date and hour, split into stamp_high (its first five digits) and
// spec_index (its last five), joined again; a short stamp's index as it is.
inline long long spec_stamp(const wave_model& w) {
  return w.stamp_high > 0 ? static_cast<long long>(w.stamp_high) * 100000 + w.spec_index : w.spec_index;
}

}  // namespace xur
