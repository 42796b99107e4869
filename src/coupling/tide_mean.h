#pragma once
// The mean water level of the flow model's water-level boundaries at a
// model time: the coupling carries the flow model's level forward to the
// time for which the wave model runs by the difference of two such means.
//
// Each boundary is read at its middle cell m = n / 2 (its only cell when it
// has one) and ramped from its base level by the run's ramp factor r:
//   level = r forced(m, t) + (1 - r) base(m)
// where forced is
//   tidal, harmonic and tidal-database boundaries: the level that the
//     boundary forcing imposes, with its start-time origin, nodal factors,
//     equilibrium arguments and the cell's gradient share;
//   single water level: the constant, or the curve at t by Lagrange
//     weights of at most second order, plus the offset;
//   multiple water level (with or without velocity): the cell's curve at t
//     the same way, plus the offset;
//   nested water level and velocity: the level taken from the parent.
// A nested water-level boundary holds only its level as the forcing has
// already ramped it, which enters as it is. The result is the mean over
// every boundary of the kinds that force a level (those of the table of
// kinds whose behaviour is a level, with or without the current), in the
// table's order; 0 without one.
//
// The boundary records are only read: every curve's saved window start is
// copied before the window search, so the forcing's next step is not
// disturbed.

#include "frame/real.h"

namespace xur {

struct model_run;

// t in seconds of model time; metres.
real tide_mean_at(model_run& run, real t);

}  // namespace xur
