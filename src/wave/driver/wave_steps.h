#pragma once
// Steps of the wave set-up and of the spectrum loop, in the driver's order.
// Those not built yet are stand-ins in wave_standin.cpp that do nothing.

namespace xur {

struct model_run;

void open_wind_file(model_run& run);          // set-up step 5: wind file and its cycle counter
void read_depth_file(model_run& run);         // step 8: grid size and depths
void read_setup_water_level(model_run& run);  // step 9: water level of a wave-only run
void read_cell_sizes(model_run& run);         // step 10: cell widths; closes the depth file
void read_structures(model_run& run);         // step 11: structures and run-up cells
void check_field_files(model_run& run);       // step 12: reflection, mud and friction fields
void open_output_files(model_run& run);       // step 16: wave output files
void open_second_input(model_run& run);       // step 17: second wave input and its counter
void read_spectrum_header(model_run& run);    // step 18: spectrum file header, nesting input
void skip_hot_start_spectra(model_run& run);  // step 19: coupled hot start
void write_nesting_headers(model_run& run);   // step 20: nesting, wav.spc and nst.dat headers

// Treats the next spectrum of the input; false when the input has ended.
// Until records are read the input ends at once.
bool treat_next_spectrum(model_run& run);

}  // namespace xur
