/*
 * Caps wave height by local depth and wavelength.
 */
#include "wave/physics/depth_limited_height.h"

#include <algorithm>
#include <cmath>

namespace xur {

// At k = 0 the floor gives height 0 instead of NaN.
real wave_height_limit(real h, real k) {
  const real kh = k * h;
  const real gamma = 0.76f * kh + 0.29f;
  return 0.88f / std::max(k, 1.0e-6f) * std::tanh(gamma * kh / 0.88f);
}

}  // namespace xur
