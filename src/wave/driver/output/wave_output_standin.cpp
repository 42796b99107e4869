#include "wave/driver/output/wave_output_steps.h"

namespace xur {

// Until the spectral, set-up and point outputs land, these steps write nothing.
void write_nesting_spectra(model_run&) {}
void write_point_outputs(model_run&) {}
void write_level_field(model_run&) {}
void write_setup_label(model_run&) {}
void write_setup_row(model_run&, int, int) {}
void write_observation_outputs(model_run&) {}

}  // namespace xur
