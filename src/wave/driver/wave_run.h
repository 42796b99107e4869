#pragma once
// The one entry of the wave model, XUR-Wave.
//
// A wave-only run (run mode 1) calls it once: it does the whole set-up and
// treats every spectrum of the spectrum file, then returns. In a coupled run
// (run mode 3) the coupling calls it at each steering time: the call of
// steering cycle 1 does the set-up and treats the first spectrum, every
// later call treats one more. State, open files and read positions persist
// in run.wave from one call to the next.

namespace xur {

struct model_run;

void wave_model_run(model_run& run);

}  // namespace xur
