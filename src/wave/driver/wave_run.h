#pragma once
// The one entry of the wave model, XUR-Wave.
//
// A wave-only run (run mode 1) calls it once: it does the whole set-up and
// treats every spectrum of the spectrum file, then returns. In a coupled run
// (run mode 3) the coupling calls it at each steering time: the call of
// steering cycle 1 does the set-up and treats the first spectrum, every
// later call treats one more. State, open files and read positions persist
// in run.wave from one call to the next.
//
// A coupled run continued from a hot start that carries the wave records
// (the steering's start) calls wave_model_resume instead of the first
// call: the set-up alone, no spectrum treated, placed in the spectrum file
// so that its next call treats the spectrum that the uninterrupted run
// treats next: after the record stamped `last_stamp` (the last one the run
// it continues took) where the records carry dates, else after the
// `treated` spectra that the run it continues has treated (NaN: the hot
// start holds no stamp). False when the spectrum input ended meanwhile.

namespace xur {

struct model_run;

void wave_model_run(model_run& run);
bool wave_model_resume(model_run& run, int treated, double last_stamp);

}  // namespace xur
