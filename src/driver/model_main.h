#pragma once
// The program's entry and the report blocks that frame a simulation: the
// banner, the start and end blocks and the summary of what runs.

#include <string>
#include <vector>

namespace xur {

struct model_run;

// Runs one simulation from the command-line arguments (without the
// program's name). A fatal stop leaves by fatal_stop.
void model_main(model_run& run, const std::vector<std::string>& args);

// Denormal floating-point results become zero from here on.
void flush_denormals_to_zero();

std::vector<std::string> banner_lines(const model_run& run);
void print_start_banner(model_run& run);
void print_end_banner(model_run& run);
void print_run_summary(model_run& run);

}  // namespace xur
