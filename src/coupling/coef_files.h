#pragma once
// The interpolation coefficient files: the coefficients between the flow
// grid and the wave grid cost a search over every pair of points, so a run
// keeps them in two files and a later run reuses them while nothing has
// changed.
//
// Both are sequential unformatted files: every record is framed by its
// length in bytes, a 4-byte little-endian integer, before and after its
// data; integers are 4-byte little-endian, reals IEEE single precision.
//
// Intpcoef_flwav.bin (flow to wave)        Intpcoef_wavfl.bin (wave to flow)
//   1  7                                     1  6
//   2  grid_mod_number                       2  grid_mod_number
//   3  ncells ncellsD wave_ni wave_nj        3  ncells ncellsD wave_ni wave_nj
//   4  extrapolation distance (m)            4  extrapolation distance (m)
//   5  ncellmax                              5  signature
//   6  signature                             then per flow cell k = 1..ncellsD:
//   then per wave point, i outer, j inner:     a  wavfl_ij(1, k), wavfl_ij(2, k)
//     a  n = flwav_cells(0, i, j)              b  wavfl_weights(1..4, k)
//     b  flwav_cells(1..max(n, 1), i, j)
//     c  flwav_weights(1..max(n, 1), i, j)
//
// The signature is a 32-bit FNV-1a hash of what the header's counts do not
// show: the wave grid's origin, azimuth and spacings, the flow grid's
// origin, angle and cell centres and, for flow to wave, the cells of the
// boundary strings. A grid moved, turned or reshaped with the same counts
// thus gets new coefficients.
//
// A file is reused when its header matches the run: the counts, the
// modification number, ncellmax, the signature, and the distance within
// 0.001 m (flow to wave) or 0.0001 m (wave to flow). Otherwise, or when it
// cannot be read to its end, the coefficients are built again and the file
// is replaced. Only a file that opens with a framed tag 6 or 7 (or an empty
// one) is ever replaced: any other file of that name stops the run, naming
// it, and is left as it is. A matching file whose records hold a count, a
// cell or a wave index out of range stops the run naming the file and the
// record. A file that cannot be written stops the run naming it and the
// system's reason, and what was written of it is removed: a coefficient
// file is whole or not there.
//
// Under method 2 (run_control) the distance is computed first: twice the
// side of the mean active flow cell, 2 sqrt(area), for flow to wave; twice
// the largest wave-grid spacing for wave to flow.

#include <cstdint>

namespace xur {

struct model_run;

// Fill run.coupling.wave_grid.flwav_cells and flwav_weights (allocated by
// steer_setup), and run.coupling.waves.wavfl_ij and wavfl_weights.
void intp_coef_flwav(model_run& run);
void intp_coef_wavfl(model_run& run);

// The signature record of the files (see above).
std::int32_t coef_signature(const model_run& run, bool flow_to_wave);

}  // namespace xur
