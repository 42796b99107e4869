#pragma once
// Counter files of file-based steering. An outside procedure runs the wave
// model once per steering cycle with a simulation file named
// <n>swsteer.<ext>; small files in the working folder (wind1.dat, wave1.dat,
// nest1.dat) count the cycles from one program run to the next.

#include <string>

namespace xur {

struct model_run;

// The counter of a counter file; 0 when the file is missing or unreadable.
int read_cycle_counter(const std::string& file);

// Writes `count` into the counter file anew and tells the user which cycle
// runs, naming the file to modify when the cycle is wrong.
void write_cycle_counter(model_run& run, const std::string& file, int count);

// The simulation file's name marks steering cycle 1 (or 2).
bool marks_cycle(const model_run& run, int cycle);

}  // namespace xur
