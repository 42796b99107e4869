#pragma once
// The two results of a transport-rate formula: the bed load and the
// suspended load, each a volume per unit width and time (m^2/s).

#include "frame/real.h"

namespace xur {

struct load_rates {
  real qb = 0.0f;  // bed load, m^2/s
  real qs = 0.0f;  // suspended load, m^2/s
};

}  // namespace xur
