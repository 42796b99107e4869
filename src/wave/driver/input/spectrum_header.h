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
// Set-up step 19 of a coupled run continued from a hot start that carries
// its wave records: its place in the spectrum file, after the record the
// run it continues took last. By time where the records carry dates (the
// stamp `last` of that record, and the file's first, 10^8 or more): the
// records stamped up to `last` are passed over, so that a new file for the
// continued run may begin anywhere before it. Else by count: the `n`
// spectra the chain has treated are passed over, going round the file.
// The run says which. `last` is NaN where the hot start holds no stamp.
// False when the spectrum file ended meanwhile.
bool resume_spectrum_file(model_run& run, int n, double last);

}  // namespace xur
