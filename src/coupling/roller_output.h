#pragma once
// The roller's arrays on the wave grid and its datasets in the wave model's
// data file.
//
// roller_grid_spacing, once in the steering start-up while the wave-grid
// positions x_wg, y_wg still exist: the spacings of roller_wave_fields
// (roller_params.h); an axis of one point takes its cell size dx_wg(1)
// (dy_wg(1)) for both spacings. With the roller on it makes the four roller
// fields, zeroed; with it off it clears roller_mass_flux instead.
//
// roller_write_nolu, after each converged roller solve: appends one time
// step to the datasets of the group "Dataset" of the wave data file,
// wave_ni x wave_nj values each, i fastest:
//   "Roller_Energy"      scalar  0.5 eroll_wg
//   "Roller_Stress_Mag"  scalar  |(frollx_wg, frolly_wg)|
//   "Dissipation"        scalar  wavediss_wg (wave plus roller dissipation)
//   "Roller_Stress"      vector  (frollx_wg, frolly_wg), locations 3 and 4
// A dataset is made on first use with units "none", time units "Hours",
// the run's reference time and its data location. The step's time is
// that of the wave datasets of the same exchange, in hours:
//   (spectra a hot start skipped + steering_cycle - 1) x steering_interval / 3600
// A missing file is created. A file, group or dataset that cannot be made
// stops the run after its console lines (console only). A run that writes
// hot starts holds the record it wrote last, for the hot start to carry.
//
// roller_write_join_record, in a run continued from a hot start that
// carries the roller's last record: writes it where the data file lacks it
// (a continuation in a fresh folder), so that the file holds the straight
// run's records from the join on.

namespace xur {

struct model_run;

void roller_grid_spacing(model_run& run);
void roller_write_nolu(model_run& run);
void roller_write_join_record(model_run& run);

}  // namespace xur
