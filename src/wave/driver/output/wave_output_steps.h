#pragma once
// Steps of the output pass that belong to the spectral, set-up and point
// outputs: the nesting spectra, the observation spectra and selected
// heights, the level field with the set-up exchange between the views and
// the setup.wav blocks, and the point file with its cell centres.

namespace xur {

struct model_run;

// The spectra of the nesting output cells (inest > 0).
void write_nesting_spectra(model_run& run);

// Cell-centre coordinates and wave.pts (only a pass of corner 0).
void write_point_outputs(model_run& run);

// The level and run-up field; with irs >= 2 the set-up exchange between the
// two views.
void write_level_field(model_run& run);

// setup.wav: its label, then grid row `row` (input order) of `block` (1..3),
// written after the same row of the wave field files.
void write_setup_label(model_run& run);
void write_setup_row(model_run& run, int block, int row);

// The spectrum of observation cell k (1..kout) to spec.out.
void write_observation_spectrum(model_run& run, int k);

// Per observation cell: the spectrum to spec.out and the selhts.out line.
void write_observation_outputs(model_run& run);

}  // namespace xur
