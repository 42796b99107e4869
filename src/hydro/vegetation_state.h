#pragma once
// Settings and stem density of the vegetation drag. The module is complete
// but not connected to a run: no card reaches it, and nothing adds its term
// to the momentum equations, so the run object holds no instance.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct veg_state {
  bool veg_on = false;             // INCLUDE_VEGETATION
  std::string stem_density_file;   // model data file of the stem-density dataset
  std::string stem_density_path;   // dataset path inside it
  real veg_diameter = 0.0064f;     // m, stem diameter (VEGETATION_DIAMETER)
  real drag_coef = 0.75f;          // fixed coefficient of the drag term; no card sets it
  real veg_height = 1.0f;          // m, vegetation height (VEGETATION_HEIGHT)
  real height_factor = 1.0f;       // fixed factor of the drag term; no card sets it
  array1<real> veg_density;        // stems per m^2, per cell (ncellsD entries)
};

}  // namespace xur
