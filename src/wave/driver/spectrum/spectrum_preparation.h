#pragma once
// The incident spectrum of a pass prepared for the propagation.
//
// Direction bins: n bins of width dtheta = 180 / (n + 1) degrees (180 / n
// with a second view), bin k centred at k dtheta - 90 degrees from the
// grid's x axis (half a bin less with a second view), so the middle bin of
// an odd count points along x. Frequency bins: df(i) = (f(i+1) - f(i-1)) / 2,
// the end bins as their neighbour. Incident height:
//
//   hs_incident = 4 sqrt(dtheta sum_i sum_k S(i, k) df(i))
//
// Then: the rules for a spectrum without energy and for a wind sea, the
// fast mode that brings 35 bins down to a window of 7 or to 5 or 7 merged
// bins, the seed of an empty spectrum, the turn from the azimuth of a
// parent grid, the peak direction, and the height cap (or the height a
// nesting record asks for).

namespace xur {

struct model_run;
struct wave_pass;

// Bin width, frequency widths and the incident height as read.
void measure_incident_spectrum(model_run& run);

// Wind-sea rules, fast mode, bin angles and the seed of an empty spectrum.
void shape_incident_spectrum(model_run& run);

// The turn into the grid's frame, the peak direction and the final height;
// writes the height line. True when the time step is calm and needs no
// propagation: the pass grid, calm results and their lines are then set.
bool finish_incident_spectrum(model_run& run);

// The frequency widths df of the pass's frequencies.
void form_frequency_widths(wave_pass& p);

// The height of the active bins with the current widths, m.
float active_height(const model_run& run);

}  // namespace xur
