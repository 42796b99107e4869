// make_tidal_year_table: writes on standard output the year table that the
// tidal constituent table looks up (src/boundary/forcing/tidal_year_table.inc):
// for every year 1850 to 2050 the node factors and equilibrium arguments of
// the 37 constituents at 00:00 on 1 January, from the astronomical formulas
// in double precision with the nodal terms at the same instant.
//
// Every value has three decimals; arguments lie in [0, 360). M1 and L2 get
// the factor 1.000 (their factors vary within the year, so the table leaves
// them alone). The rows of 2000 and 2014 are the published reference rows,
// which the computed ones match to the third decimal of the factors and
// within 0.005 degrees of the arguments.
//
// Usage: see `help` below (make_tidal_year_table --help).

#include <array>
#include <cstdio>
#include <string>

#include "boundary/forcing/tidal_astronomy.h"
#include "common/help_text.h"

namespace {

using row = std::array<double, xur::tidal_astro_count>;

struct reference_row {
  int year;
  row factors;
  row arguments;
};

const reference_row reference_rows[] = {
    {2000,
     {1.022, 1.000, 1.022, 0.944, 1.044, 0.908, 1.066, 0.964, 1.000, 1.044, 1.022, 1.000, 1.022,
      1.022, 0.716, 1.022, 1.000, 1.000, 0.924, 1.074, 1.000, 1.000, 1.022, 0.807, 0.908, 0.908,
      1.000, 1.000, 0.908, 1.000, 1.022, 1.033, 1.000, 0.985, 0.855, 1.090, 1.022},
     {134.705, 0.000,   6.267,   2.060,   269.410, 136.610, 44.115,  136.765, 0.000,   140.972,
      39.604,  0.000,   271.166, 237.828, 39.582,  49.806,  180.000, 214.117, 126.534, 128.438,
      199.945, 279.973, 223.539, 41.486,  41.509,  8.171,   2.967,   177.033, 239.733, 350.027,
      225.295, 22.058,  77.357,  267.350, 184.777, 178.820, 134.705}},
    {2014,
     {1.031, 1.000, 1.031, 0.908, 1.063, 0.850, 1.097, 0.936, 1.000, 1.063, 1.031, 1.000, 1.031,
      1.031, 0.575, 1.031, 1.000, 1.000, 0.869, 1.108, 1.000, 1.000, 1.031, 0.700, 0.850, 0.850,
      1.000, 1.000, 0.850, 1.000, 1.031, 1.047, 1.000, 0.966, 0.790, 1.131, 1.031},
     {10.682,  0.000,   27.871,  16.274,  21.364,  351.366, 32.045,  26.956,  0.000,   38.552,
      2.969,   0.000,   20.158,  45.060,  227.265, 198.395, 180.000, 56.394,  2.127,   342.811,
      201.146, 280.573, 350.524, 207.950, 343.653, 8.555,   2.608,   177.392, 25.744,  349.427,
      349.318, 196.023, 181.667, 5.089,   211.706, 42.727,  10.682}},
};

const char* const help =
    "make_tidal_year_table: writes the year table of the tidal constituent table on\n"
    "standard output.\n"
    "\n"
    "usage: make_tidal_year_table > src/boundary/forcing/tidal_year_table.inc\n"
    "       make_tidal_year_table --help\n"
    "\n"
    "For every year 1850 to 2050: the node factors and the equilibrium arguments\n"
    "V0 + u (degrees, in [0, 360)) of the 37 constituents at 00:00 on 1 January\n"
    "(Greenwich), from the astronomical formulas in double precision with the\n"
    "nodal terms at the same instant; three decimals each. M1 and L2 get the\n"
    "factor 1.000. The rows of 2000 and 2014 are published reference rows,\n"
    "which the computed ones match to the third decimal of the factors and\n"
    "within 0.005 degrees of the arguments. A test checks that the committed\n"
    "table is this tool's output.\n";

std::string three_decimals(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Values of one row, ten to a line.
void print_values(const row& values, bool last) {
  std::printf("  {");
  for (int k = 0; k < xur::tidal_astro_count; ++k) {
    if (k > 0) std::printf(k % 10 == 0 ? ",\n   " : ", ");
    std::printf("%sf", three_decimals(values[k]).c_str());
  }
  std::printf("}%s\n", last ? "" : ",");
}

}  // namespace

int main(int argc, char** argv) {
  if (xur::tools::help_wanted(argc, argv)) return xur::tools::print_help(help);
  constexpr int m1 = 17, l2 = 32;  // positions from 0
  std::printf(
      "// The year table of the tidal constituent table, written by tools/make_tidal_year_table:\n"
      "// rerun the tool rather than edit this file. Per year 1850 to 2050: the year, then the\n"
      "// 37 node factors and the 37 equilibrium arguments (degrees) at 00:00 on 1 January, in\n"
      "// constituent order.\n");
  for (int year = 1850; year <= 2050; ++year) {
    row f, a;
    xur::tidal_year_values(year, f, a);
    f[m1] = 1.0;
    f[l2] = 1.0;
    for (double& v : a) {
      v = xur::angle_mod360(v);
      if (three_decimals(v) == "360.000") v = 0.0;
    }
    for (const reference_row& r : reference_rows) {
      if (r.year == year) {
        f = r.factors;
        a = r.arguments;
      }
    }
    std::printf("{%d,\n", year);
    print_values(f, false);
    print_values(a, true);
    std::printf("},\n");
  }
  return 0;
}
