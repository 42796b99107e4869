#pragma once
// One simulation's state: every module's records live here and routines
// receive the run, so that a test can build a small run in-process.

#include "boundary/setup/node_strings.h"
#include "coupling/coupling_state.h"
#include "coupling/wave_on_flow.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/diag_cards.h"
#include "frame/watches.h"
#include "grid/grid_record.h"
#include "hydro/flow_state.h"
#include "hydro/friction_state.h"
#include "hydro/hydro_params.h"
#include "input/hotstart_state.h"
#include "numerics/advection_settings.h"
#include "numerics/gradients.h"
#include "numerics/interpolation.h"
#include "numerics/solver_settings.h"
#include "output/out_settings.h"
#include "output/stat_groups.h"
#include "run/run_clock.h"
#include "run/run_records.h"
#include "sediment/setup/sed_records.h"
#include "sediment/transport/sal_records.h"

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
  diag_settings diagnostics;
  grid_settings grid;
  grid_geometry geometry;
  bnd_node_strings node_strings;
  flow_state flow;
  solver_settings solver;
  eq_solver_arrays eq_solver;  // solver type, counts, residuals and relaxation per equation
  sed_params sed;
  sed_class_props sed_classes;
  sed_bed_state sed_bed;
  sed_conc_state sed_conc;
  sal_params sal_settings;
  sal_state sal;
  out_settings output;
  stat_groups stats;

  wave_dataset_paths wave_datasets;
  wave_on_flow waves;
  hotstart_settings hotstart;
  advection_settings advection;
  der_settings der;        // spatial-derivative cards
  der_state deriv;         // gradient operators
  interp_state interp;     // face and node weights
  hydro_numerics hydro_num;  // numerical switches of the hydrodynamic cards
  hydro_params hydro;
  friction_state friction;
};

}  // namespace xur
