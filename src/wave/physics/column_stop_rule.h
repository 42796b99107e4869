#pragma once
// When the column iterations stop: a fine grid (cell size dx at most 0.5 m)
// asks for a relative change of 1e-6 per sweep and allows more sweeps, a
// coarser one 1e-3. The ADI iteration, whose iterations each solve every
// line exactly, allows half the sweeps of the point iterations.

#include "frame/real.h"

namespace xur {

struct column_stop_rule {
  real tolerance = 0.0f;  // largest relative change of a converged sweep
  int point_cap = 0;      // sweeps of the GSR and GSM iterations
  int adi_cap = 0;        // iterations of the ADI iteration
};

inline column_stop_rule column_stop_rule_for(real dx) {
  if (dx <= 0.5f) return {1.0e-6f, 10000, 5000};
  return {1.0e-3f, 1000, 500};
}

}  // namespace xur
