#pragma once
// The start-up dialogue: what the run is (flow, waves or both, with which
// files and coupling), from the command line or the console, before
// anything is read or written.

#include <string>
#include <vector>

namespace xur {

struct model_run;

void run_control_defaults(model_run& run);
// Fixes the run mode and the run's file names from the arguments or the
// console dialogue; stops the program on a bad start.
void get_input_files(model_run& run, const std::vector<std::string>& args);

}  // namespace xur
