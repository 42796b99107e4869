#pragma once
// The largest water level, current components and Courant number over the
// wet cells, with their cells, as the last report found them. The
// convergence test of the hydrodynamic step compares them with its limits.

#include "frame/real.h"

namespace xur {

struct hydro_maxima {
  real max_wse = 0.0f;  // m^2/s^2, the pressure p of largest magnitude, signed (9.81 x the level)
  real max_u = 0.0f;    // m/s, the u of largest magnitude, signed
  real max_v = 0.0f;    // m/s, the v of largest magnitude, signed
  real max_cr = 0.0f;   // the largest Courant number
  // The cell of each, by its grid-file number (grid_geometry::file_number:
  // on a mesh the element's own number); cell 1's when no wet cell gave a
  // value.
  int max_wse_cell = 1, max_u_cell = 1, max_v_cell = 1, max_cr_cell = 1;
};

}  // namespace xur
