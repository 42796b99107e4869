#pragma once
// The wave simulation file (.sim): the grid's origin and azimuth on its
// first line, then one line per input or output file:
//
//   XUR       x0 y0 azimuth          (model field in columns 1-10, values from column 11)
//   OPTS  case.opt                   (keyword in columns 1-6, file name from column 7)
//   DEP   case.dep
//   ...
//
// Keywords are matched on their leading characters, case-sensitively; every
// name is then moved into the simulation file's folder, and the wave data
// file is named after the last line's file. Nothing the file says is passed
// over: a keyword line whose keyword matches none, keyword lines under a
// model field other than FENDRA, QUIRN or XUR, and a line 1 without its
// three values (or with more) while the file says anything else, each stop
// the run naming the file and the line. Blank lines name nothing.

#include <string>
#include <vector>

#include "wave/driver/wave_file_names.h"

namespace xur {

struct model_run;

// The default name of every slot, without a folder.
void wave_file_defaults(wave_file_names& names);

// Fills the file names and the grid's placement from the named file, and
// the steering-cycle switches from its name. A name beginning with "none"
// keeps the defaults, and so do an empty file and one that holds a line 1
// without values only; a file that does not exist stops the run.
void read_sim_file(model_run& run, const std::string& name);

// The entry or option that names a slot's file, as messages name it
// ("DEP (simulation file)").
const char* wave_slot_entry(wave_slot slot);

// For a stop on a slot's file: the lines saying that the slot's keyword line
// of the simulation file names no file (a keyword alone, such as SURGE);
// empty when the slot has a file name.
std::vector<std::string> sim_line_without_file(const wave_file_names& names, wave_slot slot);

// The coupled run's simulation file: the wave path followed by the wave
// simulation file's name. Reads it and returns the name.
std::string coupled_sim_file(model_run& run);

// File-based steering: an outside procedure runs the wave model once per
// cycle with a simulation file named <n>swsteer.<ext> in a folder.
struct steer_name {
  bool swsteer = false;  // the name ends in "swsteer" and a four-character extension
  int cycle = 0;         // the number written before "swsteer" (0 when none)
};
steer_name steering_cycle_name(const std::string& sim_name);

}  // namespace xur
