#pragma once
// One simulation's state. Every module's records live here and routines
// receive the run, so that a test can build a small run in-process.
//
// The run reads as a table of contents:
// - members are grouped by the folder that owns their records, in the order
//   of src/CMakeLists.txt (bottom to top), with a heading per folder and a
//   comment per member; the run's own records (what runs, with which files,
//   and the clocks) close the list;
// - a member is named after what it holds, in words that do not pair
//   badly with a neighbour's name;
// - a module (one model or one service) with three or more records holds
//   them in one sub-record named after it (run.sediment.settings,
//   .classes, .bed, .conc); with one or two they are members of their own
//   (run.gradient_cards, run.gradients);
// - a record that nothing reads is not a member.
//
// Module headers name the run by a forward declaration only. The headers
// included here are read for their records: the run object calls none of
// their routines.

#include "boundary/setup/bnd_lists.h"
#include "coupling/roller_params.h"
#include "coupling/coupling_state.h"
#include "coupling/wave_grid_fields.h"
#include "coupling/wave_on_flow.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/diag_cards.h"
#include "grid/grid_record.h"
#include "hydro/flow_state.h"
#include "hydro/friction_state.h"
#include "hydro/hydro_maxima.h"
#include "hydro/hydro_params.h"
#include "hydro/outer_history.h"
#include "hydro/q3d_settings.h"
#include "input/hotstart_state.h"
#include "met/met_field_records.h"
#include "met/met_records.h"
#include "met/met_stations.h"
#include "numerics/advection_settings.h"
#include "numerics/gradient_operators.h"
#include "numerics/gradient_settings.h"
#include "numerics/interpolation.h"
#include "numerics/smooth_work.h"
#include "numerics/solver_settings.h"
#include "output/output_records.h"
#include "output/stat_groups.h"
#include "run/run_clock.h"
#include "run/run_records.h"
#include "sediment/sed_records.h"
#include "salinity/sal_records.h"
#include "structures/structure_records.h"
#include "wave/driver/wave_model.h"
#include "wave/physics/column_state.h"
#include "wave/physics/radstress_work.h"

namespace xur {

struct model_run {
  // frame: messages, the diagnostic file and the wall clock
  diag_state diag;                   // console and diagnostic file
  diag_settings diagnostics;         // switches of the diagnostic cards
  clock_state wall_clock;            // clock readings for the elapsed-time reports

  // grid
  grid_settings grid;                // grid kind, dataset paths and projection from the cards
  grid_geometry geometry;            // cells, faces, nodes, connectivity and bed

  // numerics: linear solvers, spatial derivatives, interpolation, advection
  solver_settings solver;            // solver set-up, state word and work space
  eq_solver_arrays eq_solver;        // solver type, counts, residuals and relaxation per equation
  der_settings gradient_cards;       // method, weight power and slope limiter of the derivative cards
  der_state gradients;               // gradient operators built from those cards
  interp_state interp;               // face and node weights
  advection_settings advection;      // advection scheme

  // hydro: the hydrodynamic model and bed friction
  hydro_params hydro;                // physical parameters and numerical switches
  flow_state flow;                   // flow fields now and at the previous levels
  hydro_maxima maxima;               // largest level, velocities and Courant number of the last report
  outer_history outer;               // residuals of the last outer iterations, for the convergence test
  friction_state friction;           // bottom-friction settings and coefficients
  q3d_settings quasi3d;              // quasi-3D module: settings and vertical eddy-viscosity coefficients
  q3d_fields quasi3d_fields;         // quasi-3D module: dispersion, profiles and layer velocities per cell

  // input: initial condition and hot start
  hotstart_settings hotstart;        // cold or hot start, hot start output

  // boundary/setup
  bnd_lists bnd;                     // boundary records, boundary strings, closed faces, mesh node strings

  // output
  output_records output;             // settings, groups, time lists, observation cells, save points
  stat_groups stats;                 // statistics groups in force

  // wave/physics: the wave march
  wave_column_state wave_column;     // the column being marched: spectrum, wavenumbers, per-row values, column system
  radstress_work wave_stresses;      // radiation stresses and energy fluxes per cell of the pass grid

  // wave/driver: the wave model
  wave_model wave;                   // the wave model's state: files, options, grid, fields, cell lists

  // coupling: the wave fields on the flow grid and the surface roller
  wave_dataset_paths wave_datasets;  // wave datasets of a run with waves read from datasets
  steer_state steering;              // coupling clock: times of the previous and the next wave record
  smooth_work smoothing;             // scratch of the flow-grid smoothers (numerics)
  wave_grid_fields wave_exchange;    // wave grid: exchange fields and flow-to-wave coefficients
  wave_on_flow waves;                // wave fields per flow cell
  roller_params roller;              // surface roller settings
  roller_wave_fields roller_fields;  // roller dissipation and stress on the wave grid

  // sediment
  sediment_records sediment;         // settings, size classes, bed and concentrations

  // salinity
  sal_params salinity_settings;      // whether salinity is computed
  sal_state salinity;                // salinity per cell now and at the previous levels

  // met
  met_params met;                    // wind: reference frame, switches, drag law, files, the curve's wind now
  met_pres_vars met_pres;            // atmospheric pressure fields, smoothing, precipitation and evaporation
  met_fields met_cells;              // wind, wind stress, wind drag and pressure gradient per cell
  met_curve_work met_curves;         // series of the wind and pressure curves
  met_station_list met_stations;     // met station records and their weights per cell
  met_field_state met_grid;          // wind grid, coefficients, snapshot records and files of the gridded forcing

  // structures
  structure_records structures;      // tide gates, weirs, culverts and rubble mounds

  // run: the run as a whole
  version_record version;            // program version and the card file's version
  run_control control;               // run mode and coupling choices
  run_files files;                   // paths and file names of the run
  run_timing timing;                 // clock and processor readings at the start
  run_clock clock;                   // the flow model's model time and time step
  start_level_hook start_level;      // tests and benchmarks: level at a cold start
};

}  // namespace xur
