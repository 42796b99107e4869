#include "wave/driver/wave_steps.h"

namespace xur {

void open_wind_file(model_run&) {}
void read_depth_file(model_run&) {}
void read_setup_water_level(model_run&) {}
void read_cell_sizes(model_run&) {}
void read_structures(model_run&) {}
void check_field_files(model_run&) {}
void open_output_files(model_run&) {}
void open_second_input(model_run&) {}
void read_spectrum_header(model_run&) {}
void skip_hot_start_spectra(model_run&) {}
void write_nesting_headers(model_run&) {}

bool treat_next_spectrum(model_run&) { return false; }

}  // namespace xur
