#pragma once
// The table of the wave options written before every spectrum.

namespace xur {

struct model_run;

// Writes the table to the console and, in a coupled run, once more to the
// diagnostic file (its first value line there in ten equal columns).
void write_parameter_table(model_run& run);

}  // namespace xur
