#pragma once
// The input files that the simulation file names and the options ask for.
// A name that the simulation file gives is the user's word that this file
// is to be read: when an option asks for it and it cannot be opened, the run
// stops naming the file, the keyword and the option rather than falling
// back to a default (no breakwater, no water level, a constant reflection
// coefficient). A default name the simulation file does not give keeps its
// meaning: the file is read when it is there.

#include <string>

#include "wave/driver/wave_file_names.h"

namespace xur {

struct model_run;

// After the options are read (set-up step 6): stops on the first named
// file that is asked for and cannot be opened.
void check_named_inputs(model_run& run);

// Stops the run on a slot's file that cannot be opened: the existing
// "Could not open" line, then the path made absolute with the keyword that
// named it (or the default it stands for), and what asks for it.
[[noreturn]] void stop_unopened_input(model_run& run, wave_slot slot, const std::string& asked_by);

// Stops the run on a slot's file that opens but whose header cannot be
// read: "!ERROR - <what> "<name>" <lacks>" (the friction file's "has no
// header of ni and nj"), then the path made absolute, said to be empty
// when it holds nothing but blanks, with the keyword that named it (or the
// default it stands for), and what asks for it.
[[noreturn]] void stop_unreadable_input(model_run& run, wave_slot slot, const std::string& what,
                                        const std::string& lacks, const std::string& asked_by);

// An option as the stops above name it: "imud = 0 (options file)".
std::string option_asking(const char* option, int value);

}  // namespace xur
