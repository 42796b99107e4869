#pragma once
// Records of the coupling beside the wave fields on the flow grid.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// The wave datasets of a run with wave fields read from datasets (run mode
// 4): paths inside the grid's model data file.
struct wave_dataset_paths {
  std::string wave_height_dset;
  std::string wave_period_dset;
  std::string wave_dir_dset;
  std::string wave_diss_dset;
  std::string wave_rstress_dset;
};

// The wave grid's coordinates as the exchange set-up keeps them while it
// builds the interpolation coefficients; released once they are made.
struct wave_grid_exchange {
  array1<real> x_wg, dx_wg;  // m, column centres and widths (wave_ni long)
  array1<real> y_wg, dy_wg;  // m, row centres and heights (wave_nj long)
};

}  // namespace xur
