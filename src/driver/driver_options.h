#pragma once
// What a test or a benchmark may hand the driver beside the card file. A
// run from the command line leaves every option at its default, so these
// never change what a user's run computes.

#include <functional>

namespace xur {

struct driver_options {
  // A water level given as a function of a cell centre (x, y) and its bed
  // elevation zb, for tests and benchmarks that start from a known level:
  // flow_startup applies it on a cold start where an initial condition file
  // would be read, before the start state. Empty: no level is applied.
  std::function<double(double x, double y, double zb)> start_level;
};

}  // namespace xur
