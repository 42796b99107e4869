#pragma once
// The wave grid: a rotated rectangle of ni x nj cells placed in the world by
// its origin and azimuth, with its cell widths and the depth statistics of
// its depth file; and the wave model's constants.
//
// Cells are (i, j): i = 1..ni along the grid's own x axis, j = 1..nj along
// its y axis. The input files list rows from j = nj down to j = 1. While a
// spectrum is treated from grid corner 1 or 3 the axes are exchanged (ni and
// nj swap); between spectra, and whenever a caller reads them, ni and nj
// are in the depth file's order.

#include "frame/array.h"
#include "frame/constants.h"
#include "frame/real.h"

namespace xur {

// Fixed limits of the wave model.
inline constexpr int wave_max_cells = 2500;  // cells along either grid axis
inline constexpr int wave_max_freqs = 50;    // frequencies of a spectrum
inline constexpr int wave_max_bins = 50;     // direction bins of a spectrum

// Set at the start of every wave set-up.
struct wave_consts {
  real g = grav_wave;                   // m/s^2
  real two_pi = xur::two_pi;
  real pi = xur::pi;
  real half_pi = xur::half_pi;
  real deg_to_rad = xur::deg_to_rad;  // the factor of every degree-to-radian turn
};

struct wave_grid {
  // Placement, from the simulation file's first line.
  real x0 = 0.0f;           // m, world x of the grid origin
  real y0 = 0.0f;           // m, world y of the grid origin
  real azimuth = 0.0f;      // degrees, the grid's x axis in the world frame
  real sin_azimuth = 0.0f;  // sine of the azimuth
  real cos_azimuth = 1.0f;  // cosine of the azimuth

  // Size and cell widths, from the depth file.
  int ni = 0;              // cells along x (at most wave_max_cells)
  int nj = 0;              // cells along y (at most wave_max_cells)
  real dx = 0.0f;          // m, the cell size of the depth file header
  real dy = 0.0f;          // m, the header's dy: 0 square cells, 999 variable widths, else constant
  array1<real> width_x;    // m, width of column i, 1..ni (dx unless variable)
  array1<real> width_y;    // m, height of row j, 1..nj (dx, a constant dy, or variable)
  real length_x = 0.0f;    // m, sum of width_x: the grid's length along x
  real length_y = 0.0f;    // m, sum of width_y

  // Depth statistics of the depth file.
  real max_depth = 0.0f;            // m, largest model depth after clipping (wave_max_depth)
  real min_depth = 10000.0f;        // m, smallest model depth after clipping
  real first_col_min = 10000.0f;    // m, smallest raw depth of column 1
  real first_col_max = 0.0f;        // m, largest raw depth of column 1
  real small_depth = 0.0f;          // m, 0.05 when max_depth exceeds 3 m, else 0.001
  real break_limit = 0.0f;          // m, breaking-limit height at the offshore boundary: 0.78 x first_col_max
};

}  // namespace xur
