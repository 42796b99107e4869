#pragma once
// The program's entry, the start-up dialogue and the report blocks that
// frame a simulation.

#include <string>
#include <vector>

namespace xur {

struct model_run;

// Runs one simulation from the command-line arguments (without the
// program's name). A fatal stop leaves by fatal_stop.
void model_main(model_run& run, const std::vector<std::string>& args);

// Denormal floating-point results become zero from here on.
void flush_denormals_to_zero();

void run_control_defaults(model_run& run);
// Fixes the run mode and the run's file names from the arguments or the
// console dialogue; stops the program on a bad start.
void get_input_files(model_run& run, const std::vector<std::string>& args);

std::vector<std::string> banner_lines(const model_run& run);
void print_start_banner(model_run& run);
void print_end_banner(model_run& run);
void print_run_summary(model_run& run);

// The flow driver: reads the cards, initialises the modules and runs the
// time loop.
void flow_main(model_run& run);

}  // namespace xur
