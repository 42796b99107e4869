#pragma once
// The wave model data file (inolu > 0): the results of every spectrum as
// one more time step of the datasets under the group "Dataset", each
// created on first use with units "none" and time units "Hours":
//
//   Wave                  vector  height times the unit vector of the world direction
//   RadStress (irs > 0)   vector  wave forcing in the world frame
//   Height, Period        scalar
//   Direction             scalar  degrees in the world frame, brought once into -360 .. 360
//   Breaking_Dissipation  scalar  ibk 1: the breaking flag; ibk 2: the dissipation (ibk > 0)
//   Depth                 scalar  coupled runs with a bed transfer (bed_goes_to_wave)
//   Water_Level           scalar  coupled runs
//   Currents              vector  coupled runs, world frame
//
// Values are per cell of the grid in its input orientation, i fastest. A
// wave-only run stamps each step with the spectrum index; a coupled run
// with the model time of the exchange in hours, counting the spectra a hot
// start passed over. The first spectrum after the set-up of a cold start
// removes the data file of an earlier run; a hot start continues it.

namespace xur {

struct model_run;

void write_wave_nolu(model_run& run);

// A coupled run that writes hot starts holds each record it writes, for
// the hot start to carry. Continued from one, the run writes the record the
// file carries (the last one the run before it wrote, stamped at or after
// the join) where its data file lacks it: continued in a fresh folder, its
// data file holds what the straight run's does from the join on.
void write_wave_join_record(model_run& run);

}  // namespace xur
