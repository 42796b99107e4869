// The boundary block: its string, its sub-blocks, the boundary type they
// decide, the parent simulation of a nested boundary, and the record that
// the block appends.

#include <string>

#include "boundary/setup/bnd_block.h"
#include "boundary/setup/bnd_card_table.h"
#include "boundary/setup/bnd_cards.h"
#include "boundary/setup/bnd_lists.h"
#include "boundary/setup/bnd_sub_block.h"
#include "boundary/setup/boundary_id_card.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/input_files.h"
#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr int block_line_limit = 60;
constexpr int name_length = 100;

const char* wse_keyword(bnd_wse_source s) {
  switch (s) {
    case bnd_wse_source::single: return "WSE_CONSTANT or WSE_CURVE";
    case bnd_wse_source::dataset: return "WSE_DATASET";
    case bnd_wse_source::nest: return "WSE_NEST";
    case bnd_wse_source::constituents: return "WSE_CONSTITUENTS with tidal or harmonic constituents";
    case bnd_wse_source::tidal_database: return "WSE_CONSTITUENTS TIDAL_DATABASE";
    default: return "none";
  }
}

const char* vel_keyword(bnd_vel_source s) {
  switch (s) {
    case bnd_vel_source::dataset: return "VEL_DATASET";
    case bnd_vel_source::nest: return "VEL_NEST";
    case bnd_vel_source::tidal_database: return "VEL_CONSTITUENTS TIDAL_DATABASE";
    default: return "none";
  }
}

std::string string_name(const bnd_block& blk) {
  return "  Boundary ID file: " + trimmed(blk.bid_file) + ", Boundary ID: " + std::to_string(blk.bid);
}

// The type from the last water-level and velocity data keywords, whatever
// order the sub-blocks came in. Velocities go with their own kind of water
// level only; a level of another kind would be dropped, so that stops.
int decided_type(diag_state& d, const bnd_block& blk) {
  if (blk.has_flux) return bnd_flux;
  const bnd_wse_source w = blk.wse_key;
  switch (blk.vel_key) {
    case bnd_vel_source::none:
      switch (w) {
        case bnd_wse_source::single: return bnd_wse;
        case bnd_wse_source::dataset: return bnd_mwse;
        case bnd_wse_source::nest: return bnd_nest_wse;
        case bnd_wse_source::constituents: return bnd_tidal;
        case bnd_wse_source::tidal_database: return bnd_tdb_wse;
        default: return blk.bnd_type;
      }
    case bnd_vel_source::dataset:
      if (w == bnd_wse_source::none || w == bnd_wse_source::dataset) return bnd_mwse_vel;
      break;
    case bnd_vel_source::nest:
      if (w == bnd_wse_source::none || w == bnd_wse_source::nest) return bnd_nest_wse_vel;
      break;
    case bnd_vel_source::tidal_database:
      if (w == bnd_wse_source::none || w == bnd_wse_source::tidal_database) return bnd_tdb_wse_vel;
      break;
  }
  diag_error(d, "Invalid boundary specification", std::string("  Water level data ") + wse_keyword(w),
             std::string("  cannot go with velocity data ") + vel_keyword(blk.vel_key), string_name(blk));
}

// Extensions are told apart by their first characters, case mattering.
bool extension_is(const std::string& ext, const std::string& start) { return ext.compare(0, start.size(), start) == 0; }

// The parent's grid and control file names: the one not given follows from
// the other, and both must exist.
void complete_parent_names(diag_state& d, bnd_parent_values& p) {
  if (trimmed(p.grid_file).empty() && trimmed(p.ctl_file).empty()) {
    diag_error(d, "Must specify at the parent grid or control file");
  }
  // A missing file is reported with the card that gave its name, or that
  // the name follows from.
  const char* grid_card = trimmed(p.grid_file).empty() ? "PARENT_CONTROL_FILE" : "PARENT_GRID_FILE";
  const char* ctl_card = trimmed(p.ctl_file).empty() ? "PARENT_GRID_FILE" : "PARENT_CONTROL_FILE";
  if (trimmed(p.grid_file).empty()) {
    const path_parts parts = split_path(trimmed(p.ctl_file));
    const std::string base = parts.directory + parts.name;
    const bool adcirc = extension_is(parts.extension, "15") || extension_is(parts.extension, "ctl");
    if (adcirc) {
      p.grid_file = base + ".14";
      if (!file_exists(p.grid_file)) p.grid_file = base + ".grd";
    } else if (extension_is(parts.extension, "xrcards")) {
      p.grid_file = base + "_grid.h5";
    } else {
      diag_error(d, "Invalid Parent Control File Name: ", p.ctl_file);
    }
  }
  if (!file_exists(trimmed(p.grid_file))) {
    diag_error(d, "Could not find Parent Grid File:", p.grid_file, no_such_file_line(p.grid_file, grid_card));
  }
  if (trimmed(p.ctl_file).empty()) {
    const path_parts parts = split_path(trimmed(p.grid_file));
    const std::string base = parts.directory + parts.name;
    const bool adcirc = extension_is(parts.extension, "14") || extension_is(parts.extension, "grd");
    if (adcirc) {
      p.ctl_file = base + ".15";
      if (!file_exists(p.ctl_file)) p.ctl_file = base + ".ctl";
    } else if (extension_is(parts.extension, "h5")) {
      p.ctl_file = base + ".xrcards";
    } else {
      diag_error(d, "Invalid Parent Grid File Name", p.grid_file);
    }
  }
  if (!file_exists(trimmed(p.ctl_file))) {
    diag_error(d, "Could not find Parent Control File:", p.ctl_file, no_such_file_line(p.ctl_file, ctl_card));
  }
}

// The echo file of a nested boundary's forcing: the name given, or
// Nest_bnd_<what><ID>.tsd; a name that is no file yet goes beside the card
// file.
std::string echo_name(const model_run& run, const std::string& given, const char* what, int bid) {
  std::string name = trimmed(given);
  if (name.empty()) name = std::string("Nest_bnd_") + what + std::to_string(bid) + ".tsd";
  if (!file_exists(name)) name = run.files.flow_path + name;
  return name;
}

// Stops on an output-file card of a boundary that writes no such echo
// file: only a nested boundary echoes its level (and, with a velocity
// sub-block, its velocities). Taken for anything else, the name would be
// read as an input or dropped.
void refuse_echo_card(diag_state& d, const bnd_echo_card& echo, bool echoed, const std::string& file_name,
                      const bnd_block& blk) {
  if (trimmed(echo.file).empty() || echoed) return;
  diag_error(d, "Invalid Card Specification: ", echo.line,
             "  Only a nested boundary (a PARENT_BEGIN sub-block) writes this echo file; this boundary has none",
             "  Line " + std::to_string(echo.line_number) + " of " + file_name, string_name(blk));
}

// The first text unless it is blank, else the second.
const std::string& or_else(const std::string& a, const std::string& b) { return trimmed(a).empty() ? b : a; }

template <class R>
void string_fields(R& r, const bnd_block& blk) {
  r.bid = blk.bid;
  r.string_kind = blk.string_kind;
  r.bid_file = blk.bid_file;
  r.bid_path = blk.bid_path;
}

// The water-level dataset of a multiple-level string, with or without
// velocities: the ID file itself unless a dataset file is named.
template <class R>
void level_dataset_fields(R& r, const bnd_block& blk) {
  string_fields(r, blk);
  r.data_file = or_else(blk.wse_data_file, blk.bid_file);
  r.data_path = trimmed(blk.wse_data_file).empty() ? blk.bid_path : blk.wse_data_path;
  r.curve_order = blk.wse_order;
  r.time_smooth_iter = blk.wse_time_smooth_iter;
  r.time_smooth_width = blk.wse_time_smooth_width;
  r.space_smooth_iter = blk.wse_space_smooth_iter;
  r.space_smooth_width = blk.wse_space_smooth_width;
  r.wse_offset = blk.wse_offset;
}

// A total flux: a constant or a curve, from the ID file unless a data file
// is named.
void flux_fields(flux_bnd_record& r, const bnd_block& blk) {
  string_fields(r, blk);
  r.data_kind = blk.data_kind;
  if (blk.data_kind == flux_data_constant) r.flux_const = blk.flux_const;
  if (blk.data_kind == flux_data_curve) {
    const bool own = !trimmed(blk.flux_data_file).empty();
    r.data_file = own ? blk.flux_data_file : blk.bid_file;
    r.data_path = own ? blk.flux_data_path : blk.bid_path;
  }
  r.inflow_dir = blk.inflow_dir;
  r.conveyance = blk.conveyance;
  r.flux_units = blk.flux_units;
  r.curve_order = blk.flux_order;
  r.time_smooth_iter = blk.flux_time_smooth_iter;
  r.time_smooth_width = blk.flux_time_smooth_width;
}

// Tidal or harmonic constituents; without nodal factors the factors and
// equilibrium arguments are zero and the names blank.
void tidal_fields(tidal_bnd_record& r, const bnd_block& blk) {
  string_fields(r, blk);
  r.incident_dir = blk.incident_dir;
  r.wse_offset = blk.wse_offset;
  r.wse_grad_x = blk.wse_grad_x;
  r.wse_grad_y = blk.wse_grad_y;
  r.wse_corr_on = blk.wse_corr_on;
  r.ncons = blk.ncons;
  if (blk.ncons <= 0) return;
  r.nodal_on = blk.nodal_on;
  r.amp = blk.amp;
  r.phase = blk.phase;
  r.speed = blk.speed;
  if (blk.nodal_on) {
    r.nodal_factor = blk.nodal_factor;
    r.eq_arg = blk.eq_arg;
    r.con_name = blk.con_name;
  } else {
    r.nodal_factor = array1<real>(blk.ncons, 0.0f);
    r.eq_arg = array1<real>(blk.ncons, 0.0f);
    r.con_name = array1<std::string>(blk.ncons);
  }
}

// One water level for the string: a constant or a curve.
void single_level_fields(wse_bnd_record& r, const bnd_block& blk) {
  string_fields(r, blk);
  r.wse_const = blk.wse_const;
  r.wse_offset = blk.wse_offset;
  r.wse_grad_x = blk.wse_grad_x;
  r.wse_grad_y = blk.wse_grad_y;
  r.wse_corr_on = blk.wse_corr_on;
  r.data_file = blk.wse_data_file;
  r.data_path = blk.wse_data_path;
  r.curve_order = blk.wse_order;
  r.time_smooth_iter = blk.wse_time_smooth_iter;
  r.time_smooth_width = blk.wse_time_smooth_width;
}

// Level and velocity datasets, each from the ID file unless a dataset file
// is named.
void level_velocity_dataset_fields(mwse_vel_bnd_record& r, const bnd_block& blk) {
  level_dataset_fields(r, blk);
  r.vel_data_file = or_else(blk.vel_data_file, blk.bid_file);
  r.vel_data_path = trimmed(blk.vel_data_file).empty() ? blk.bid_path : blk.vel_data_path;
  r.vel_time_smooth_iter = blk.vel_time_smooth_iter;
  r.vel_time_smooth_width = blk.vel_time_smooth_width;
  r.vel_space_smooth_iter = blk.vel_space_smooth_iter;
  r.vel_space_smooth_width = blk.vel_space_smooth_width;
}

// A level nested in the parent simulation `parent`, with its echo file.
void nested_level_fields(nest_wse_bnd_record& r, const model_run& run, const bnd_block& blk, int parent) {
  string_fields(r, blk);
  r.wse_offset = blk.wse_offset;
  r.curve_order = blk.wse_order;
  r.wse_out_on = blk.wse_output;
  if (blk.wse_output) r.wse_out_file = echo_name(run, blk.wse_echo.file, "wse", blk.bid);
  r.parent = parent;
}

// A level and velocities nested in the parent simulation `parent`, with
// their echo files.
void nested_flow_fields(nest_wse_vel_bnd_record& r, const model_run& run, const bnd_block& blk, int parent) {
  string_fields(r, blk);
  r.wse_offset = blk.wse_offset;
  r.curve_order = blk.wse_order;
  r.vel_curve_order = blk.vel_order;
  r.wse_out_on = blk.wse_output;
  r.vel_out_on = blk.vel_output;
  if (blk.wse_output) r.wse_out_file = echo_name(run, blk.wse_echo.file, "wse", blk.bid);
  if (blk.vel_output) r.vel_out_file = echo_name(run, blk.vel_echo.file, "vel", blk.bid);
  r.parent = parent;
}

// A tidal database and the constituents listed from it, for either
// database type.
template <class R>
void database_fields(R& r, const bnd_block& blk) {
  string_fields(r, blk);
  r.db_name = blk.tdb_name;
  r.db_path = blk.tdb_path;
  r.db_proj = blk.tdb_proj;
  r.wse_offset = blk.wse_offset;
  r.nlisted = blk.tdb_ncons;
  if (blk.tdb_ncons > 0) r.listed_names = std::make_shared<array1<std::string>>(blk.tdb_con_names);
  r.wse_out_on = blk.wse_output;
  r.wse_corr_on = blk.wse_corr_on;
  r.space_smooth_iter = blk.tdb_space_smooth_iter;
  r.space_smooth_width = blk.tdb_space_smooth_width;
}

// A new record of the block's type at the end of its list.
void append_record(model_run& run, const bnd_block& blk, int type, int parent) {
  bnd_lists& b = run.bnd;
  switch (type) {
    case bnd_flux:
      bnd_add_flux(b);
      flux_fields(b.flux_bnd(b.nflux), blk);
      break;
    case bnd_tidal:
      bnd_add_tidal(b);
      tidal_fields(b.tidal_bnd(b.ntidal), blk);
      break;
    case bnd_wse:
      bnd_add_wse(b);
      single_level_fields(b.wse_bnd(b.nwse), blk);
      break;
    case bnd_mwse:
      bnd_add_mwse(b);
      level_dataset_fields(b.mwse_bnd(b.nmwse), blk);
      break;
    case bnd_mwse_vel:
      bnd_add_mwse_vel(b);
      level_velocity_dataset_fields(b.mwse_vel_bnd(b.nmwse_vel), blk);
      break;
    case bnd_nest_wse:
      bnd_add_nest_wse(b);
      nested_level_fields(b.nest_wse_bnd(b.nnest_wse), run, blk, parent);
      break;
    case bnd_nest_wse_vel:
      bnd_add_nest_wse_vel(b);
      nested_flow_fields(b.nest_wse_vel_bnd(b.nnest_wse_vel), run, blk, parent);
      break;
    case bnd_tdb_wse:
      bnd_add_tdb_wse(b);
      database_fields(b.tdb_wse_bnd(b.ntdb_wse), blk);
      break;
    case bnd_tdb_wse_vel: {
      bnd_add_tdb_wse_vel(b);
      tdb_wse_vel_bnd_record& r = b.tdb_wse_vel_bnd(b.ntdb_wse_vel);
      database_fields(r, blk);
      r.vel_out_on = blk.vel_output;
      break;
    }
    default: break;
  }
}

// Where the block stands and its salinity sub-block, for the boundary
// just appended (the last of its type's list), which names the entry.
void note_block(model_run& run, const bnd_block& blk, int type, const std::string& card_file, int line) {
  bnd_lists& b = run.bnd;
  bnd_block_salinity e;
  e.bnd_type = type;
  const int entry = b.block_salinity.size() + 1;
  for_each_bnd_kind(b, [&](auto kind, auto& list, int count) {
    if (decltype(kind)::code == type && count > 0) list(count).block = entry;
  });
  e.name = trimmed(blk.bnd_name);
  e.card_file = card_file;
  e.line = line;
  static_cast<bnd_salinity_series&>(e) = blk.salinity;
  b.block_salinity.vec().push_back(std::move(e));
}

}  // namespace

void bnd_block_cards(model_run& run, card_stream& cards) {
  diag_state& d = run.diag;
  bnd_block blk;
  bnd_block_default(blk);
  const std::string begin = cards.keyword();
  const int begin_line = cards.line_number();
  const std::string first_line = "  The block begins on line " + std::to_string(begin_line) + " of " + cards.name();

  // The block's own lines, comments included, count toward its limit; the
  // lines of its sub-blocks are theirs.
  card_block block;
  block.begin = begin;
  block.ends = {"BOUNDARY_END"};
  block.limit = block_line_limit;
  block.past_limit = [&](int line) {
    card_block_past_limit(d, cards, "Boundary", "BOUNDARY_END", block_line_limit, line,
                          "  Its own lines count, comments included; the lines of its sub-blocks do not");
  };
  block.keywords = table_of(bnd_card_table);
  block.within = "BOUNDARY_BEGIN";
  walk_card_block(d, cards, block, [&](const std::string& key) {
    if (key == "NAME") {
      card_word(d, cards, blk.bnd_name, name_length);
    } else if (key == "CELLSTRING" || key == "NODESTRING") {
      card_bid_file(d, cards, run.files.flow_path, blk.bid_file, blk.bid_path, blk.bid);
      blk.string_kind = key == "CELLSTRING" ? string_cellstring : string_nodestring;
    } else if (key_is(key, {"FLUX_BEGIN", "FLUX_BOUNDARY_BEGIN"})) {
      bnd_read_flux_block(run, cards, blk);
      blk.bnd_type = bnd_flux;
      blk.has_flux = true;
    } else if (key_is(key, {"WSE_BEGIN", "WSE_BOUNDARY_BEGIN", "WSE_FORCING_BEGIN"})) {
      bnd_read_wse_block(run, cards, blk);
      blk.has_wse = true;
    } else if (key == "VEL_BEGIN") {
      bnd_read_vel_block(run, cards, blk);
      blk.has_vel = true;
    } else if (key_is(key, {"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_BEGIN"})) {
      bnd_read_tidal_block(run, cards, blk);
      blk.nodal_on = true;
    } else if (key_is(key, {"HARMONIC_CONSTITUENTS_BEGIN", "HARMONIC_BEGIN"})) {
      bnd_read_harmonic_block(run, cards, blk);
      blk.nodal_on = false;
    } else if (key_is(key, {"PARENT_BEGIN", "PARENT_SIMULATION_BEGIN"})) {
      if (blk.bnd_type == bnd_no_data) {
        blk.bnd_type = bnd_nest_wse;
      } else if (blk.bnd_type != bnd_nest_wse && blk.bnd_type != bnd_nest_wse_vel) {
        diag_error(d, "Found conflicing boundary specifications",
                   "  Parent block specification conflicts with the boundary type");
      }
      bnd_read_parent_block(run, cards, blk);
      blk.has_parent = true;
    } else if (key_is(key, {"TIDAL_DATABASE_BEGIN", "DATABASE_BEGIN"})) {
      bnd_read_tdb_block(run, cards, blk);
      blk.has_tdb = true;
    } else if (key_is(key, {"SALINITY_BLOCK", "SALT_BLOCK", "SAL_BLOCK"})) {
      bnd_read_salinity_block(run, cards, blk);
    } else {
      // Any other word would be dropped, and with it perhaps the whole
      // forcing.
      return block_line::unknown;
    }
    return block_line::taken;
  });

  if (trimmed(blk.bid_file).empty()) diag_error(d, "Missing Boundary ID file");
  if (blk.has_flux && (blk.has_wse || blk.has_vel)) {
    diag_error(d, "Invalid boundary specification", "  Cannot specify both flux and wse/vel conditions",
               "  at the same boundary");
  }
  int type = decided_type(d, blk);

  int parent = 0;
  if (blk.has_parent) {
    if (!blk.has_wse) diag_warning(d, "WSE block not specified for nested BC");
    type = blk.has_vel ? bnd_nest_wse_vel : bnd_nest_wse;
    // Every parent sub-block, the first of the run included, has its names
    // completed and checked before its record is found or made.
    complete_parent_names(d, blk.parent);
    // A constant water level sets the order to 0, which leaves the nested
    // window without the records it interpolates between.
    if (blk.wse_order < 1) {
      diag_error(d, "Nested boundary without a time interpolation order",
                 "  WSE_CONSTANT set it to 0; give TIME_INTERP_ORDER 1 or 2 after it", string_name(blk));
    }
    blk.parent.wse_order = blk.wse_order;
    blk.parent.vel_order = blk.vel_order;
    parent = bnd_use_parent(run.bnd, blk.parent, type == bnd_nest_wse_vel);
  }
  if (blk.has_tdb) {
    if (!blk.has_wse) diag_warning(d, "WARNING: WSE block not specified for tidal database BC");
    type = blk.has_vel ? bnd_tdb_wse_vel : bnd_tdb_wse;
  }
  if ((type == bnd_nest_wse || type == bnd_nest_wse_vel) && parent == 0) {
    diag_error(d, "Nested boundary without a parent simulation", "  Give the block a PARENT_BEGIN sub-block",
               string_name(blk));
  }
  if ((blk.wse_grad_x != 0.0f || blk.wse_grad_y != 0.0f) && type != bnd_tidal && type != bnd_wse) {
    diag_warning(d, "WSE_GRADIENTS is ignored: only tidal and single water level boundaries keep gradients",
                 string_name(blk));
  }
  if (type < bnd_flux || type > bnd_tdb_wse_vel || type == bnd_xshore) {
    // A run without the boundary the user meant would pass for a sound one.
    diag_error(d, "Boundary block without forcing: no boundary is made", string_name(blk), first_line,
               "  Give it a FLUX_BEGIN, WSE_BEGIN, TIDAL_CONSTITUENTS_BEGIN, HARMONIC_CONSTITUENTS_BEGIN,",
               "  PARENT_BEGIN or TIDAL_DATABASE_BEGIN sub-block");
  }
  refuse_echo_card(d, blk.wse_echo, type == bnd_nest_wse || type == bnd_nest_wse_vel, cards.name(), blk);
  refuse_echo_card(d, blk.vel_echo, type == bnd_nest_wse_vel, cards.name(), blk);
  append_record(run, blk, type, parent);
  note_block(run, blk, type, cards.name(), begin_line);
}

}  // namespace xur
