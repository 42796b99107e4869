#pragma once
// Avalanching: after the bed update, every face slope steeper than the
// repose slope tan(phi) (by more than 1e-4) is relaxed by moving sediment
// from the higher to the lower cell, at constant volume. For a face of
// length-to-centre distance d between cells c and n of areas Ac and An and
// slope s = (z(n) - z(c)) / d, the exchange is
//   g = d (s -+ tan phi) / (Ac + An),  z(c) += R An g,  z(n) -= R Ac g
// (on regular cells the same with the cell sizes dx, dy and d / 2), with
// R = AVALANCHE_RELAX; R = 1 brings the face back to tan(phi) at once.
// Regular cells relax their west and south faces, joint and polygon cells
// the faces they own; the sweeps repeat until no face is too steep or
// AVALANCHE_MAXIMUM_ITERATIONS is reached. A cell at or below its hard
// bottom gives nothing to a lower neighbour. The change is added to dzb.
//
// Messages: "Avalanching:   Iteration    Number" with the first iteration
// and its exchange count (12X, I8, 3X, I9), the same record every 50
// iterations, and the largest change (3X, "dzbav(", I6, ") = ", F9.5).

namespace xur {

struct model_run;

void avalanche(model_run& run);

}  // namespace xur
