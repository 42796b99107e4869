#pragma once
// The output pass of a spectrum: the propagation's fields of the pass grid
// become the results of the spectrum (the backward-reflected waves or the
// first view combined in, the seaward cells of block.dat zeroed, an
// alongshore-uniform sea copied from the middle row, the directions turned
// back to the grid's own axes), and the wave field files receive them in
// the grid's own orientation: wavfld, total.wav, swell.wav, sea.wav, break
// and radstress, each a label record and blocks of grid rows, top row
// first.
//
// Pass cell (i', j') of input cell (i, j) for corner k (NI', NJ' the pass
// grid's size):
//   k = 0 (i, j); 1 (j, NJ' + 1 - i); 2 (NI' + 1 - i, NJ' + 1 - j); 3 (NI' + 1 - j, i)
// Angles of the pass grid turn back by adding k 90 degrees; a vector
// (ax', ay') of the pass grid is (ax', ay'), (-ay', ax'), (-ax', -ay') and
// (ay', -ax') for k = 0 .. 3.

#include <string>

namespace xur {

struct model_run;

// The whole pass, once per spectrum and view.
void write_wave_output(model_run& run);

// The label of a record of the wave files: the index form I8 of the
// spectrum index when the stamp's high part is below 1, else the stamp's
// digits in I8,I5 (an index above 9999) or I7,I6.
std::string wave_record_label(const model_run& run);

// The same label in 13 characters: the index form after five blanks.
std::string wave_wide_label(const model_run& run);

// A pass-grid vector turned back to the grid's own axes for corner k.
void turn_vector_back(int corner, float ax, float ay, float& bx, float& by);

}  // namespace xur
