#pragma once
// What a continued run carries: the state a step takes from the steps
// before it besides the values the hot start file specifies (levels,
// currents, bed, concentrations, salinity), so that a run continued from a
// hot start is the run it continues. Each piece is declared once, in the
// table carried_pieces (carried_state.cpp), with its dataset name; the hot
// start writer writes every piece of the table, the reader reads every one
// the file holds into carried_state, and the flow's start takes them over
// in one stage (take_carried_state, after the start state is formed as for
// a cold start), so that nothing is handed over anywhere else.
//
// The datasets lie under "Cells/" below the hot start's group path (see
// hotstart_cells_path), one value per active cell 1..ncells in the order of
// the grid's cells, on every grid kind (a piece of values stands as its
// get_values gives it). A file without a piece reads as before: the run
// keeps what it formed itself.
//
// The pieces of the coupled waves are taken over by the steering's start
// (stage steering), before the flow forms its start from the wave fields:
// the steering decides by them whether the wave model runs at the join,
// and only its set-up sizes the wave grid's fields.
//
// Adding a piece is its name in carried_names.h and one entry in the
// table:
//   {name, units, form, grids, written, what, x, y, faces}
// with
//   name     the dataset, a constant of carried_names.h (face form:
//            one dataset of every face slot k of every cell, slot by
//            slot, value (k - 1) ncells + i; a file of an earlier version
//            holds name1 .. name<nfacemax>, one per slot, and still reads;
//            class form: name_1 .. name_<nsed>, one per sediment size
//            class, or name alone with one class; numbers form: a
//            property of that name on the Cells/ group);
//   units    its units ("none" for flags and counts);
//   form     cell_scalar, cell_vector, face_scalar, class_scalar, numbers
//            or values;
//   grids    the grid kinds it is written on (on_every_grid, on_mesh, ...);
//   written  whether this run writes it (and a continued run takes it):
//            nullptr for always, else a test of the run's settings;
//   what     the reader's line before the dataset's path ("  Read face
//            pressures: ");
//   x, y     a plain cell piece: the run's array (cells 1..ncells) it is
//            written from and taken into; a vector has both;
//   faces    a plain face piece: the run's (face slot, cell) array;
//   classes  a plain class piece: the run's (cell, class) array.
// A piece that is not a plain copy gives get and put instead (column c:
// 1 of a scalar, 1 and 2 of a vector, face slot k of a face piece, class
// k of a class piece), or, for numbers, get_numbers and put_numbers (with
// counted where the run decides how many); a piece of values gives
// get_values and put_values. A piece marked beside stands in the specified
// datasets' layout at the group path itself (on a mesh with its cells' own
// values under Cells/ as well). A piece of stage steering is taken over by
// the steering's start. Pieces are taken over in the order of the table.

#include <array>
#include <string>
#include <vector>

#include "frame/array.h"
#include "input/carried_names.h"
#include "frame/real.h"
#include "numerics/krylov_solvers.h"
#include "numerics/solver_settings.h"

namespace xur {

struct model_run;
class dataset_batch;

enum class carried_form {
  cell_scalar,  // one value per cell: one scalar dataset
  cell_vector,  // two per cell: one vector dataset
  face_scalar,  // one per face slot of each cell: one dataset of them all
  class_scalar, // one per sediment size class of each cell: a scalar dataset per class
  numbers,      // a few numbers of the run: a property of the Cells/ group
  values,       // values as they stand, as many as the piece gives: one scalar dataset
};

// Who takes a piece over: the steering's start, or the flow's.
enum class carried_stage { steering, flow };

// Grid kinds, as bits of carried_piece::grids.
enum carried_grids : unsigned {
  on_cartesian = 1u,
  on_telescoping = 2u,
  on_mesh = 4u,
  on_every_grid = 7u,
};

struct carried_piece {
  carried_name name;
  const char* units;
  carried_form form;
  unsigned grids;
  bool (*written)(const model_run&);
  const char* what;
  array1<real>& (*x)(model_run&) = nullptr;
  array1<real>& (*y)(model_run&) = nullptr;
  array2<real>& (*faces)(model_run&) = nullptr;
  array2<real>& (*classes)(model_run&) = nullptr;  // a plain class piece: the run's (cell, class) array
  void (*get)(model_run&, int column, array1<real>& out) = nullptr;  // out: cells 1..ncellsD, zero at the start
  void (*put)(model_run&, int column, const array1<real>& in) = nullptr;
  void (*get_numbers)(const model_run&, std::vector<double>& out) = nullptr;
  void (*put_numbers)(model_run&, const std::vector<double>& in) = nullptr;
  // Values form: get_values gives the values (none: nothing to write);
  // put_values takes them, checking their count against the run's.
  void (*get_values)(model_run&, std::vector<real>& out) = nullptr;
  void (*put_values)(model_run&, const std::vector<real>& in) = nullptr;
  int count = 0;        // numbers form: how many
  int (*counted)(const model_run&) = nullptr;  // numbers form: how many, where the run decides
  bool beside = false;  // written beside the specified datasets, in their layout
  bool every_run = false;  // values form: every run it is written for has them, so a file without them lacks them
  carried_stage stage = carried_stage::flow;
};

// The table: every piece a continued run carries.
const std::vector<carried_piece>& carried_pieces();

// What the reader found, until the flow's start takes it over: per piece of
// the table (same index) its columns as read, cells 1..ncellsD (empty when
// the file held none, or not every column of it), or its numbers; and the
// kept factors of the equations in kept_factor_equations (same index; a
// form without a diagonal where the file held none).
struct carried_state {
  std::vector<std::vector<array1<real>>> columns;
  std::vector<std::vector<double>> numbers;
  std::vector<std::vector<real>> values;
  std::array<kept_factor_form, kept_factor_equation_count> factors;
};

// Whether the reader found piece `name` of the table (whole).
bool carried_piece_read(const model_run& run, carried_name name);
// The numbers the reader found of piece `name` (empty when none).
std::vector<double> carried_numbers(const model_run& run, carried_name name);
// A piece as a reader of an earlier layout found it (numbers, or values),
// to be taken over as if read; and a piece that this run does not take
// over after all.
void carried_piece_set(model_run& run, carried_name name, const std::vector<double>& numbers);
void carried_piece_set(model_run& run, carried_name name, const std::vector<real>& values);
void carried_piece_drop(model_run& run, carried_name name);

// The numbers of the piece Steering_State, in their order: the times of
// the previous and the next wave record (s), the mean boundary levels at
// the flow and wave times of the last exchange (m), the steering cycle and
// the spectra the first run of the chain passed over.
//   With the wave model in the run (run mode 3), steer_cycle counts the
//   exchanges from the start of the run that wrote the file (1 for the
//   wave run at its start), and steer_skipped the spectra its chain's
//   first run passed over before its first exchange (0 for a chain begun
//   cold): the next exchange takes the spectrum after the
//   steer_skipped + steer_cycle treated so far.
//   With waves read from datasets (run mode 4), steer_cycle is the dataset
//   time step that the next record holds (at least 2: the start reads
//   time steps 1 and 2; past the last time step the count goes on and the
//   records stay), steer_skipped and the two levels are 0.
// Spectrum_State (run mode 3), one number: the time stamp of the spectrum
// record the last exchange took. A stamp of a date and hour (10^8 or more)
// places a continued run in its spectrum file by time: it passes over the
// records stamped up to it. A shorter stamp is an index, and the run passes
// over steer_skipped + steer_cycle records.
enum steering_number : int {
  steer_time_prev,
  steer_time_next,
  steer_tide_flow,
  steer_tide_wave,
  steer_cycle,
  steer_skipped,
  steering_numbers
};

// The hot start writer: every piece of the table that this run has, on
// this grid kind, and the kept factors of every equation that keeps them,
// added to the file's datasets; the properties to write on them once they
// stand in the file.
struct carried_property {
  std::string path;  // the group, in the file
  const char* name;
  std::vector<double> values;
};
std::vector<carried_property> carried_state_write(model_run& run, dataset_batch& out);
// The hot start reader: every piece the file holds whole, into
// hotstart_settings::carried. Sets flux_read when it held the face fluxes.
void carried_state_read(model_run& run);
// The take-over of the pieces of one stage, in the order of the table.
// The steering's, called by the steering's start once it has made the
// wave fields. The flow's, called once by the flow's start state for every
// start, after the steering's: its pieces and the kept factors, made anew
// where this run's solver keeps them; the record is then emptied. It marks
// the equations whose matrix a run that writes a hot start copies
// (kept_preconditioner::copy_matrix).
void carried_state_take(model_run& run, carried_stage stage = carried_stage::flow);
// A count a hot start carries (steps, halvings, cycles, samples, records
// passed over): a whole number from `lowest` to `highest`, or the run stops
// naming the file, the piece, which of its numbers it is and its value.
int carried_count(model_run& run, const char* piece, int number, const char* what, double value, double lowest,
                  double highest);

}  // namespace xur
