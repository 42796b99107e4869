#pragma once
// The coupling's records together, as the run holds them: the wave fields
// on the flow grid, the exchange record on the wave grid, the coupling
// clock, the wave datasets of run mode 4, and the surface roller's settings
// and arrays.

#include "coupling/coupling_state.h"
#include "coupling/roller_params.h"
#include "coupling/wave_grid_fields.h"
#include "coupling/wave_on_flow.h"

namespace xur {

struct coupling_records {
  wave_dataset_paths datasets;       // wave datasets of a run with waves read from datasets
  steer_state steering;              // coupling clock: times of the previous and the next wave record
  wave_grid_fields wave_grid;        // wave grid: exchange fields and flow-to-wave coefficients
  wave_on_flow waves;                // wave fields per flow cell
  roller_params roller;              // surface roller settings
  roller_wave_fields roller_fields;  // roller dissipation and stress on the wave grid
};

}  // namespace xur
