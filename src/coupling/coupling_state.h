#pragma once

#include <string>

namespace xur {

// The wave datasets of a run with wave fields read from datasets.
struct wave_dataset_paths {
  std::string wave_height_dset;
  std::string wave_period_dset;
  std::string wave_dir_dset;
  std::string wave_diss_dset;
  std::string wave_rstress_dset;
};

}  // namespace xur
