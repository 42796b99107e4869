// tidal_factors: node factors and equilibrium arguments of tidal
// constituents for a run, from the astronomical formulas.
//
// Usage: tidal_factors YEAR MONTH DAY HOUR DAYS NAME...
//   HOUR  the hour of the start (may carry a fraction)
//   DAYS  the length of the run in days; node factors are taken at its middle
// Writes the two heading lines, then a line that labels the columns and
// per name a line with the name, the speed (degrees per hour), the node
// factor and the equilibrium argument (degrees). An unknown name stops with
// status 1, naming it (at a terminal after the wait for Enter); bad
// arguments print the usage and exit with status 2.

#include <cstdio>
#include <string>
#include <vector>

#include "boundary/forcing/tidal_astronomy.h"
#include "frame/diag.h"
#include "frame/free_format.h"

int main(int argc, char** argv) {
  int year = 0, month = 0, day = 0;
  double hour = 0, days = 0;
  if (argc < 7 || !xur::parse_integer(argv[1], year) || !xur::parse_integer(argv[2], month) ||
      !xur::parse_integer(argv[3], day) || !xur::parse_real(argv[4], hour) || !xur::parse_real(argv[5], days) ||
      month < 1 || month > 12) {
    std::fprintf(stderr, "usage: tidal_factors YEAR MONTH DAY HOUR DAYS NAME...\n");
    return 2;
  }
  std::vector<std::string> names(argv + 6, argv + argc);
  std::vector<xur::real> speeds, factors, arguments;
  xur::tidal_astro_state<xur::real> st;
  const xur::console_io console{};
  try {
    xur::tidal_factors(console, st, year, month, day, static_cast<xur::real>(hour), static_cast<xur::real>(days),
                       names, speeds, factors, arguments);
  } catch (const xur::fatal_stop&) {
    return 1;
  }
  std::printf(" %-8s %12s %10s %10s\n", "Name", "Speed deg/h", "Factor", "Arg deg");
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::printf(" %-8s %12.7f %10.6f %10.4f\n", names[k].c_str(), static_cast<double>(speeds[k]),
                static_cast<double>(factors[k]), static_cast<double>(arguments[k]));
  }
  return 0;
}
