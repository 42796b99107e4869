#pragma once
// The water level eta of a cell, written from its pressure p. The level is
// derived (p is the flow model's primary variable), and a dry cell has none:
// there eta holds the dry value that the outputs and the tests recognise.
// Start-up, the hot start and the end of every step write the level here
// and nowhere else.

#include "frame/constants.h"
#include "frame/real.h"
#include "numerics/flow_state.h"

namespace xur {

// The level of a dry cell (m): no level.
constexpr real dry_level = -999.0f;

// eta(i) = p(i) / 9.81 in a wet cell, dry_level in a dry one.
inline void set_cell_level(flow_state& f, int i, bool wet) { f.eta(i) = wet ? level_of_p(f.p(i)) : dry_level; }

}  // namespace xur
