#pragma once
// The output step of the flow model's time loop: the Tecplot schedule, the
// solution datasets of every due group, the ASCII dataset files, the
// observation cells and the save points, in this order.

namespace xur {

struct model_run;

void out_step(model_run& run);

// True when the next list time of group k (1 to 13) has come: within a
// third of a step (implicit scheme) or half a step (the others). Moves the
// group's index past the list times left behind; when due, sets
// time_hours and time to the list time for the rest of the step (time_dp
// stays, so the next time advance restores the clock).
bool out_time_due(model_run& run, int k);

// Writes " WRITING GLOBAL OUTPUT - <time>" after an empty line, once per
// step: only while the flag is false, which it then sets.
void out_banner(model_run& run, bool& banner_written);

// The solution datasets of every due group into the group files.
void out_global_datasets(model_run& run, bool& banner_written);

}  // namespace xur
