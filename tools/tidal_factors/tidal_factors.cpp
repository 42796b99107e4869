// tidal_factors: node factors and equilibrium arguments of tidal
// constituents for a run, from the astronomical formulas. Its arguments and
// output are in `help` below (tidal_factors --help).

#include <cstdio>
#include <string>
#include <vector>

#include "boundary/forcing/tidal_astronomy.h"
#include "common/help_text.h"
#include "frame/diag.h"
#include "frame/free_format.h"

namespace {

// The option list and usage here are plain text that nothing checks against main, and main prints
// its own copy of the usage line on bad input, so a change to the arguments has to be made in
// both.
const char* const help =
    "tidal_factors: node factors and equilibrium arguments of tidal constituents\n"
    "for a run, from Schureman's astronomical formulas.\n"
    "\n"
    "usage: tidal_factors YEAR MONTH DAY HOUR DAYS NAME...\n"
    "       tidal_factors --help\n"
    "\n"
    "  YEAR MONTH DAY   the date of the run's start\n"
    "  HOUR             the hour of the start (may carry a fraction: 6.5 is 06:30)\n"
    "  DAYS             the length of the run in days (a number of days, not an\n"
    "                   end date); the node factors are taken at its middle\n"
    "  NAME...          constituent names: M2 S2 N2 K1 M4 O1 M6 MK3 S4 MN4 NU2 S6\n"
    "                   MU2 2N2 OO1 LAMBDA2 S1 M1 J1 MM SSA SA MSF MF RHO1 Q1 T2\n"
    "                   R2 2Q1 P1 2SM2 M3 L2 2MK3 K2 M8 MS4 (in upper case)\n"
    "\n"
    "Writes two heading lines (the start and the length of the run), a line that\n"
    "labels the columns and per name a line with the name, the speed (degrees\n"
    "per hour), the node factor (at the middle of the run) and the equilibrium\n"
    "argument V0 + u (degrees, the mean longitudes at the start of the run read\n"
    "as Greenwich time, the nodal term u at its middle). The model's tidal\n"
    "boundaries use a year table instead: the values at 00:00 on 1 January of\n"
    "the start year (docs/conventions.md).\n"
    "\n"
    "Example: a run of 30 days from 06:00 on 15 June 2010:\n"
    "  tidal_factors 2010 6 15 6.0 30.0 M2 S2 K1 O1\n"
    "\n"
    "Exit status 0; 1 after \"ERROR: Constituent not found\" and the name when a\n"
    "name is not in the list (at a terminal after a wait for Enter); 2 with the\n"
    "usage line when the arguments cannot be read.\n";

}  // namespace

int main(int argc, char** argv) {
  // Asked before the argument count, because a lone --help gives argc 2 and would otherwise end in
  // the usage error with status 2.
  if (xur::tools::help_wanted(argc, argv)) return xur::tools::print_help(help);
  int year = 0, month = 0, day = 0;
  double hour = 0, days = 0;
  // Seven is the program name, five run values and at least one name. The || chain stops at the
  // first failure, so argv[1] to argv[5] are read only once they are known to exist, and month is
  // compared only after it has been parsed.
  if (argc < 7 || !xur::parse_integer(argv[1], year) || !xur::parse_integer(argv[2], month) ||
      !xur::parse_integer(argv[3], day) || !xur::parse_real(argv[4], hour) || !xur::parse_real(argv[5], days) ||
      month < 1 || month > 12) {
    std::fprintf(stderr, "usage: tidal_factors YEAR MONTH DAY HOUR DAYS NAME...\n");
    return 2;
  }
  // The names start at argv[6] and run to the end; the count test above keeps the list from being
  // empty. The example in the help has argc 10, which gives four names.
  std::vector<std::string> names(argv + 6, argv + argc);
  // Parallel to names: entry k of each belongs to names[k], and the print loop relies on that.
  std::vector<xur::real> speeds, factors, arguments;
  xur::tidal_astro_state<xur::real> st;
  const xur::console_io console{};
  try {
    xur::tidal_factors(console, st, year, month, day, static_cast<xur::real>(hour), static_cast<xur::real>(days),
                       names, speeds, factors, arguments);
  } catch (const xur::fatal_stop&) {
    // Leaving here keeps the column labels and rows from being printed after a failed calculation.
    return 1;
  }
  // The widths 8, 12, 10 and 10 match the row format below, so change both together.
  std::printf(" %-8s %12s %10s %10s\n", "Name", "Speed deg/h", "Factor", "Arg deg");
  for (std::size_t k = 0; k < names.size(); ++k) {
    // The casts make each value a double, as %f requires, whatever type xur::real is.
    std::printf(" %-8s %12.7f %10.6f %10.4f\n", names[k].c_str(), static_cast<double>(speeds[k]),
                static_cast<double>(factors[k]), static_cast<double>(arguments[k]));
  }
  return 0;
}
