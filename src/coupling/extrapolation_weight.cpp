#include <algorithm>
#include <cmath>

#include "coupling/coef_builders.h"
#include "frame/constants.h"

namespace xur {

real extrapolation_weight(real d, real D) {
  // A distance of 0 or less (a steering card may give it) extrapolates
  // nothing rather than dividing by zero.
  if (!(D > 0.0f)) return 0.0f;
  return 0.5f + 0.5f * std::cos(pi * std::min(d, D) / D);
}

}  // namespace xur
