#pragma once
// The working values of one boundary block and the readers of its
// sub-blocks. Every field starts at its default with each block; the
// sub-block readers fill them and the block reader decides from them the
// boundary type and the record to append.
//
// Each reader is called with the card stream on the sub-block's begin line
// and reads on to the sub-block's end line, however many lines lie between.
// A BOUNDARY_END, or the end of the card file, met first stops the run.

#include <string>

#include "boundary/forcing/bnd_records.h"
#include "frame/array.h"
#include "frame/real.h"
#include "grid/projection.h"

namespace xur {

class card_stream;
struct model_run;

// The type of a block whose forcing sub-block has named no data yet.
constexpr int bnd_no_data = 0;

// What the last water-level data keyword of the block named, whichever
// sub-block gave it.
enum class bnd_wse_source : int {
  none = 0,
  single = 1,          // a constant or a curve: type 3
  dataset = 2,         // a level per cell: type 4
  nest = 3,            // a parent simulation: type 7
  constituents = 4,    // tidal or harmonic constituents: type 2
  tidal_database = 5,  // type 9
};

// What the last velocity data keyword of the block named.
enum class bnd_vel_source : int {
  none = 0,
  dataset = 1,         // type 5
  nest = 2,            // type 8
  tidal_database = 3,  // type 10
};

// The echo file an output-file card of a sub-block names, with the card's
// line: only a nested boundary writes one, which the block knows only at
// its end.
struct bnd_echo_card {
  std::string file;   // blank: no card
  std::string line;   // the card's line, as written
  int line_number = 0;
};

struct bnd_block {
  // The string.
  int bid = -999;
  int string_kind = -999;  // a bnd_string_kind_code
  std::string bid_file;
  std::string bid_path;
  std::string bnd_name;

  // The type while the block is read (a bnd_type_code; -999 before any
  // sub-block, bnd_no_data while a forcing sub-block has named no data) and
  // the data keywords that decide the final type.
  int bnd_type = -999;
  bnd_wse_source wse_key = bnd_wse_source::none;
  bnd_vel_source vel_key = bnd_vel_source::none;
  bool has_flux = false, has_wse = false, has_vel = false, has_parent = false, has_tdb = false;

  // Flux sub-block.
  int data_kind = flux_data_curve;  // a flux_data_kind_code
  real flux_const = 0.0f;      // in the units of flux_units
  int flux_units = flux_m3s_per_cell;  // a flux_unit_code
  std::string flux_data_file;
  std::string flux_data_path;
  real inflow_dir = -999.0f;   // degrees in the grid frame; -999 not given
  real conveyance = 0.667f;    // 0.5 to 1
  int flux_order = 1;          // 1 to 3
  int flux_time_smooth_iter = 0;   // 0 to 3
  int flux_time_smooth_width = 0;  // 0 to 9

  // Water-level sub-block.
  bool nodal_on = true;        // tidal (true) or harmonic (false) constituents
  std::string wse_data_file;   // the curve or dataset file
  std::string wse_data_path;
  real wse_const = 0.0f;       // m
  real wse_offset = 0.0f;      // m
  real wse_grad_x = 0.0f;      // along the grid's axes
  real wse_grad_y = 0.0f;
  int wse_order = 2;           // 1 to 3; 0 after a constant; also set by the parent sub-block
  int wse_time_smooth_iter = 0;    // 0 to 10
  int wse_time_smooth_width = 0;   // 0 to 9
  int wse_space_smooth_iter = 0;
  int wse_space_smooth_width = 0;  // even
  bool wse_output = false;
  bool wse_corr_on = true;
  bnd_echo_card wse_echo;      // WSE_OUTPUT_FILE

  // Velocity sub-block.
  std::string vel_data_file;   // the dataset file
  std::string vel_data_path;
  int vel_order = 1;
  int vel_time_smooth_iter = 0;
  int vel_time_smooth_width = 0;
  int vel_space_smooth_iter = 0;
  int vel_space_smooth_width = 0;
  bool vel_output = false;
  bnd_echo_card vel_echo;      // VEL_OUTPUT_FILE

  // Tidal or harmonic constituents: ncons entries each; names, nodal
  // factors and equilibrium arguments of named (tidal) constituents only.
  int ncons = 0;
  array1<std::string> con_name;
  array1<real> amp;           // m
  array1<real> phase;         // radians
  array1<real> speed;         // radians per hour
  array1<real> nodal_factor;
  array1<real> eq_arg;        // radians
  real incident_dir = -999.0f;  // radians in the grid frame; -999 none

  // Parent simulation. Its orders are the block's wse_order and vel_order,
  // copied in when the parent record is chosen.
  bnd_parent_values parent;

  // Salinity sub-block.
  bnd_salinity_series salinity;

  // Tidal database.
  int tdb_ncons = 0;
  array1<std::string> tdb_con_names;  // 6 characters each
  std::string tdb_name;               // 10 characters
  std::string tdb_path;               // ends in a separator
  proj_record tdb_proj;
  int tdb_space_smooth_iter = -999;   // -999 not given
  int tdb_space_smooth_width = -999;
};

// Every field at its default; the projections at the LOCAL values.
void bnd_block_default(bnd_block& blk);

// The sub-block readers.
void bnd_read_flux_block(model_run& run, card_stream& cards, bnd_block& blk);
void bnd_read_wse_block(model_run& run, card_stream& cards, bnd_block& blk);
void bnd_read_vel_block(model_run& run, card_stream& cards, bnd_block& blk);
void bnd_read_tidal_block(model_run& run, card_stream& cards, bnd_block& blk);
void bnd_read_harmonic_block(model_run& run, card_stream& cards, bnd_block& blk);
void bnd_read_parent_block(model_run& run, card_stream& cards, bnd_block& blk);
void bnd_read_tdb_block(model_run& run, card_stream& cards, bnd_block& blk);
void bnd_read_salinity_block(model_run& run, card_stream& cards, bnd_block& blk);

}  // namespace xur
