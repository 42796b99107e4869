#pragma once
// What the convergence test of the hydrodynamic step keeps from one outer
// iteration to the next, to tell a step that has stopped changing at single
// precision from one that still improves: the pressure-correction and
// velocity residuals of the two iterations before the current one.

#include <array>

#include "frame/real.h"

namespace xur {

struct outer_history {
  std::array<real, 2> rp{};   // rp of iterations n-1 and n-2
  std::array<real, 2> ruv{};  // ruv (the larger of U and V) of the same
  int kept = 0;               // iterations of the current call kept, 0 to 2
};

}  // namespace xur
