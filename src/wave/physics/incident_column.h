#pragma once
// The start of a march: the incident spectrum is loaded into every row of
// the first column of the pass grid, and the values the rows carry along
// the march start from the incident ones.
//
//   E(j, f, d) = row_energy(j) spec_density(f, d)
//
// for every row j, frequency f and direction bin d of the pass; the copy of
// the last computed column receives the same. With nested boundary input
// of mode 2 (ibnd 2) each row's directional distribution is then turned by
// its own shift of row_dir_shift(j) bins (the copy keeps the unturned
// spectrum). Every row starts with the incident height, the incident mean
// direction and the energy (H / 4)^2; the march distance starts at the
// width of the first column. The column state is first fitted to the pass.

namespace xur {

struct model_run;

void incident_column_setup(model_run& run);

}  // namespace xur
