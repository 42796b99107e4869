#pragma once
// The spectrum file's header, and the second wave input (option iview).
//
// Spectrum file (or nest.dat, which replaces it for a nested boundary):
//
//   nf nd                    ibnd 0: frequency and direction-bin counts
//   nf nd points azimuth     ibnd not 0: also the spectra per record (1 when absent)
//                            and the parent grid's azimuth (degrees)
//   f(1) ... f(nf)           frequencies, Hz, over as many lines as needed
//   records                  per time step: a time-stamp line (stamp, wind speed and
//                            direction, frequency, water level), then nd x nf densities
//
// The second spectrum file has the header "nf nd [records per spectrum]"
// and the same records.

namespace xur {

struct model_run;

// Set-up step 17: the option check of iprp against iview, the second
// spectrum file and its cycle counter.
void open_second_input(model_run& run);
// Set-up step 18: the header of the spectrum file (or nest.dat with its
// cycle counter), and the observation-spectra file's header.
void read_spectrum_header(model_run& run);
// Set-up step 19, a coupled hot start: passes over `n` spectra, those of
// the steering times before the start. False when the spectrum file ended
// meanwhile. With `go_round` (the spectra a continued run's predecessor
// has treated) a plain spectrum file is gone round as the coupled run
// reads it, from its first record again at its end.
bool skip_hot_start_spectra(model_run& run, int n, bool go_round = false);

}  // namespace xur
