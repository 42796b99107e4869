/*
 * Sizes the march's per-bin wind storage.
 */
#include "wave/physics/march_inputs.h"

namespace xur {

// Only the weights change; the scalar inputs keep their values.
void fit_march_inputs(march_inputs& in, int nbins) { in.wind_weights.resize(nbins); }

}  // namespace xur
