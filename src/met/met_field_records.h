#pragma once
// The state of the gridded wind and pressure forcing: the wind grid and its
// node coordinates, the last snapshot read, the interpolation coefficients
// of every flow cell, the two records of each quantity on the cells, and the
// open gridded files. met_field_init builds it once per run; the per-step
// update advances it.

#include <fstream>
#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// A gridded file open for reading, with the scratch into which a reader takes
// a snapshot before it replaces the last complete one: a snapshot cut short
// leaves the arrays in force as they were.
struct met_file {
  std::ifstream in;
  std::string name;
  array2<real> work_a, work_b, work_c;  // wind_grid_ny x wind_grid_nx
  bool is_open() const { return in.is_open(); }
};

struct met_field_state {
  // wind-grid cell (row, column) of every flow cell, 0 0 when there is none
  array2<int> wind_interp_cell;   // 2 x ncellsD
  array3<real> wind_interp_wgt;   // 2 x 2 x ncellsD: weight of node (i + a - 1, j + b - 1)
  array2<real> wind_grid_x, wind_grid_y;  // nodes in the flow grid's projection
  array2<real> wind_grid_u, wind_grid_v;  // last wind (or stress) snapshot read, scaled
  array2<real> wind_grid_p;               // Pa, last pressure snapshot read
  array1<real> windx1, windy1, windx2, windy2;  // earlier and later wind record on the cells
  array1<real> pressatm1, pressatm2;            // earlier and later pressure record on the cells
  met_file wind_in, pres_in;
  bool records_started = false;  // the first update has set the record clock of fleet and single files
  bool coef_searched = false;    // the last set-up searched the wind grid rather than read the coefficient file
};

}  // namespace xur
