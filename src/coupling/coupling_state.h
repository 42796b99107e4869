#pragma once
// Records of the coupling beside the wave fields on the flow grid
// (wave_on_flow.h) and the exchange record on the wave grid
// (wave_grid_fields.h).

#include <array>
#include <string>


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

// The coupling clock: the model times of the previous and of the next wave
// record, between which the steering step interpolates the wave fields.
// Kept in double precision so that long runs place their exchanges exactly.
struct steer_state {
  double wave_time_prev = 0.0;  // s
  double wave_time_next = 0.0;  // s

  // Waves read from datasets: seconds per unit of each dataset's times
  // (its "TimeUnits"), in the order height, period, direction,
  // dissipation, radiation stress; and whether the height series has run
  // out, after which no later step opens the file again.
  std::array<double, 5> dataset_time_scale = {1.0, 1.0, 1.0, 1.0, 1.0};
  bool height_series_ended = false;
};

}  // namespace xur
