#pragma once
// One simulation's state: every module's records live here and routines
// receive the run, so that a test can build a small run in-process.

#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/run_records.h"
#include "frame/watches.h"
#include "coupling/coupling_state.h"
#include "frame/run_clock.h"
#include "input/hotstart_state.h"
#include "numerics/advection_settings.h"
#include "hydro/hydro_params.h"
#include "hydro/friction_state.h"

namespace xur {

struct model_run {
  diag_state diag;
  version_record version;
  run_control control;
  run_files files;
  run_timing timing;
  clock_state wall_clock;
  watch_table watches;
  run_clock clock;

  wave_dataset_paths wave_datasets;
  hotstart_settings hotstart;
  advection_settings advection;
  hydro_params hydro;
  friction_state friction;
};

}  // namespace xur
