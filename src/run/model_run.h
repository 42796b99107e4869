#pragma once
// One simulation's state. Every module's records live here and routines
// receive the run, so that a test can build a small run in-process.
//
// The run reads as a table of contents:
// - members are grouped by the folder that owns their records, in the order
//   of src/CMakeLists.txt (bottom to top), with a heading per folder and a
//   comment per member; the work arrays follow under a heading of their
//   own, and the run's own records (what runs, with which files, and the
//   clocks) close the list;
// - a member carries its record's name (run.der_settings), or the word
//   that names the record without its kind (_params, _settings, _state,
//   _records: run.hydro, run.flow, run.sediment); where the member carries
//   the whole name, its type is written with the namespace, since inside
//   the run the plain name means the member;
// - a module (one model or one service) with three or more records holds
//   them in one sub-record named after it (run.sediment.settings,
//   .classes, .bed, .conc; run.met; run.coupling; run.hydro); with one or two they
//   are members of their own (run.der_settings, run.der_state);
// - work arrays, which carry nothing that a later step or a report reads,
//   stand together; a module's own scratch inside its sub-record stays
//   there (run.sediment.work);
// - a record that nothing reads is not a member.
//
// Module headers name the run by a forward declaration only. The headers
// included here are read for their records: the run object calls none of
// their routines.

#include "boundary/forcing/bnd_records.h"
#include "coupling/coupling_records.h"
#include "coupling/coupling_state.h"
#include "frame/card_reference.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/diag_cards.h"
#include "grid/grid_record.h"
#include "hydro/hydro_records.h"
#include "input/hotstart_state.h"
#include "met/met_records.h"
#include "numerics/advection_settings.h"
#include "numerics/flow_constants.h"
#include "numerics/flow_state.h"
#include "numerics/gradient_operators.h"
#include "numerics/gradient_settings.h"
#include "numerics/interpolation.h"
#include "numerics/smooth_work.h"
#include "numerics/solver_settings.h"
#include "output/output_records.h"
#include "output/stat_groups.h"
#include "run/run_clock.h"
#include "run/run_records.h"
#include "salinity/sal_records.h"
#include "sediment/transport/sed_records.h"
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

  // numerics: the flow fields they work on, linear solvers, spatial
  // derivatives, interpolation, advection
  flow_state flow;                   // flow fields now and at the previous levels
  xur::flow_constants flow_constants;  // density, viscosity, depths, switches and time weights shared with other modules
  solver_settings solver;            // solver set-up, state word and work space
  eq_solver_arrays eq_solver;        // solver type, counts, residuals and relaxation per equation
  xur::der_settings der_settings;    // method, weight power and slope limiter of the derivative cards
  xur::der_state der_state;          // gradient operators built from those cards
  interp_state interp;               // face and node weights
  advection_settings advection;      // advection scheme

  // output
  output_records output;             // settings, groups, time lists, observation cells, save points
  stat_groups stats;                 // statistics groups in force

  // input: initial condition and hot start
  hotstart_settings hotstart;        // cold or hot start, hot start output

  // structures
  structure_records structures;      // tide gates, weirs, culverts and rubble mounds

  // met
  met_records met;                   // settings, pressure, per-cell fields, curves, stations, gridded forcing

  // boundary/setup
  bnd_lists bnd;                     // boundary records, boundary strings, closed faces, mesh node strings

  // wave/driver: the wave model
  wave_model wave;                   // the wave model's state: files, options, grid, fields, cell lists

  // coupling: the wave fields on the flow grid and the surface roller
  coupling_records coupling;         // wave datasets, coupling clock, wave-grid exchange, waves per flow cell, roller

  // hydro: the hydrodynamic model and bed friction
  hydro_records hydro;               // parameters, maxima, outer-loop residuals, bed friction, quasi-3D module

  // sediment
  sediment_records sediment;         // settings, size classes, bed and concentrations

  // salinity
  xur::sal_params sal_params;        // whether salinity is computed
  xur::sal_state sal_state;          // salinity per cell now and at the previous levels

  // work arrays: the smoothers' scratch and the wave march's (wave/physics)
  smooth_work smoothing;             // scratch of the flow-grid smoothers, one value per active cell
  wave_column_state wave_column;     // the column being marched: spectrum, wavenumbers, per-row values, column system
  xur::radstress_work radstress_work;  // radiation stresses and energy fluxes per cell of the pass grid, refilled every pass

  // run: the run as a whole
  version_record version;            // program version and the card file's version
  run_control control;               // run mode and coupling choices
  run_files files;                   // paths and file names of the run
  run_timing timing;                 // clock and processor readings at the start
  run_clock clock;                   // the flow model's model time and time step
  card_file_tables card_tables;      // the card tables a card file of this model is read by (a parent's too)
};

}  // namespace xur
