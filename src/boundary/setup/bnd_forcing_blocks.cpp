// The flux, water-level, velocity and salinity sub-blocks of a boundary
// block.

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "boundary/setup/bnd_block.h"
#include "boundary/setup/bnd_sub_block.h"
#include "frame/card_values.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The longest word in the flux units table, CUBIC_METERS_PER_SECOND_PER_BOUNDARY, has 36
// characters and so fits this length.
constexpr int option_word_length = 40;
// The salinity sub-block's own lines, comments included (its end line may
// follow them).
constexpr int salinity_line_limit = 10;

// The units words of each flux units code, the code's index in the table.
struct flux_units_words {
  // Used only in the message for an unknown word; matching goes by the words alone.
  const char* meaning;
  std::array<std::string_view, 5> words;  // empty entries unused
};
// The row position is the code that flux_units_code returns, so rows must not be reordered: m^3/s
// stands in the second row and gives 1, ft^3/s/cell in the last and gives 3.
constexpr flux_units_words flux_units_table[] = {
    {"m^3/s per cell", {"m^3/s/cell", "m^3/sec/cell", "CUBIC_METERS_PER_SECOND_PER_CELL"}},
    {"m^3/s for the boundary",
     {"m^3/s", "m^3/s/boundary", "m^3/sec", "m^3/sec/boundary", "CUBIC_METERS_PER_SECOND_PER_BOUNDARY"}},
    {"ft^3/s for the boundary",
     {"ft^3/s", "ft^3/sec", "ft^3/s/boundary", "ft^3/sec/boundary", "CUBIC_FEET_PER_SECOND_PER_BOUNDARY"}},
    {"ft^3/s per cell", {"ft^3/s/cell", "ft^3/sec/cell", "CUBIC_FEET_PER_SECOND_PER_CELL"}},
};

// The code of a flux units word; -1 for a word outside the table. A word
// that begins a comment means the default, flow per cell.
int flux_units_code(const std::string& w) {
  if (card_comment(w)) return flux_m3s_per_cell;
  // The bound is the number of rows in the table and has to grow with it.
  for (int code = 0; code < 4; ++code) {
    for (std::string_view word : flux_units_table[code].words) {
      // Short rows are padded with empty entries. Skipping those keeps an empty word from matching
      // the padding of the first row and passing as its code. The comparison is exact, case
      // included.
      if (!word.empty() && w == word) return code;
    }
  }
  return -1;
}

// The stop for a units word outside the table: the long word of each of the
// four codes, where the word was written, and every word of each code.
[[noreturn]] void unknown_flux_units(diag_state& d, const std::string& word, const std::string& where) {
  message_lines lines{"Unrecognized Flux Units",
                      " Optional units are:",
                      "  CUBIC_METERS_PER_SECOND_PER_CELL",
                      "  CUBIC_METERS_PER_SECOND_PER_BOUNDARY",
                      "  CUBIC_FEET_PER_SECOND_PER_BOUNDARY",
                      "  CUBIC_FEET_PER_SECOND_PER_CELL",
                      "  The units word \"" + word + "\" " + where};
  // The lists are built from the table itself, so a word added there shows up in this message too.
  for (const flux_units_words& u : flux_units_table) {
    std::string list;
    for (std::string_view w : u.words) {
      if (!w.empty()) list += (list.empty() ? "" : ", ") + std::string(w);
    }
    lines.push_back("  " + std::string(u.meaning) + ": " + list);
  }
  lines.push_back("  A flux without a units word is per cell");
  diag_error_lines(d, lines);
}

// FLUX_CONSTANT: the value, and the units word when the line has one (then
// true).
bool read_flux_constant(diag_state& d, const card_stream& card, real& value, std::string& units) {
  free_input in(card.line());
  in.start_read();
  std::string key;
  // The value goes into a local first, so the caller's flux stays as it was unless the whole read
  // succeeds.
  real v = 0.0f;
  int status = in.item(key);
  if (status == read_ok) status = in.item(v);
  // A slash ahead of the value leaves the status good with nothing read, so it is turned into a
  // missing value.
  if (status == read_ok && in.slash_ended()) status = read_end;
  if (status != read_ok) card_value_error(d, card.line(), status);
  value = v;
  std::string word;
  // A line without a units word is no error: units keeps what an earlier card or the default gave.
  // The line FLUX_CONSTANT 12.5 ft^3/s sets 12.5 and ft^3/s and returns true. A trailing comment
  // is also picked up as a word, which flux_units_code then takes as the default.
  if (in.item(word, option_word_length) != read_ok) return false;
  units = word;
  return true;
}

// The spellings are matched as they stand, so changing one makes card files that use it lose the
// card.
bool space_iter_key(const std::string& key) {
  return key_is(key, {"SPACE_SMOOTH_ITER", "SPACE_SMOOTH_ITERATIONS", "SPACIAL_SMOOTHING_ITERATIONS",
                      "SMOOTHING_ITERATIONS", "SMOOTH_ITERATIONS", "SMOOTHING_ITER"});
}
bool space_width_key(const std::string& key) {
  return key_is(key, {"SPACE_SMOOTH_WIDTH", "SPACAIAL_SMOOTHING_WIDTH", "SMOOTHING_WIDTH", "SMOOTH_WIDTH"});
}

// The text and number of the card are copied along with the file name because the stream moves on
// to other lines after this.
void read_echo_card(diag_state& d, const card_stream& card, bnd_echo_card& echo) {
  card_word(d, card, echo.file);
  echo.line = card.line();
  echo.line_number = card.line_number();
}

int read_int(diag_state& d, const card_stream& card) {
  int v = 0;
  card_integer(d, card, v);
  return v;
}

}  // namespace

// The data cards set the type to bnd_flux; options alone leave it at no data, which stops the run
// after the block. The units word is only collected while reading and turned into a code at the
// end, so units may stand before or after the flow. The flow itself is stored as written, with its
// units code beside it.
void bnd_read_flux_block(model_run& run, card_stream& cards, bnd_block& blk) {
  diag_state& d = run.diag;
  blk.bnd_type = bnd_no_data;
  const int begin_line = cards.line_number();
  std::string units = "m^3/s/cell";
  // Zero means that no line gave a word. The default word is in the table, so the unknown-word
  // message is not reached with a line number of zero.
  int units_line = 0;  // the line that gave the units word
  read_sub_block(d, cards, "BOUNDARY_BEGIN / FLUX_BEGIN", {"FLUX_END", "FLUX_BOUNDARY_END"}, [&](const std::string& key) {
    if (key_is(key, {"FLUX_CONSTANT", "FLUX_VALUE", "VALUE"})) {
      // The units word given last counts, whether it came from this line or from a units card. The
      // line number moves only when this line really had a word.
      if (read_flux_constant(d, cards, blk.flux_const, units)) units_line = cards.line_number();
      blk.data_kind = flux_data_constant;
      blk.bnd_type = bnd_flux;
    } else if (key_is(key, {"FLUX_CURVE", "FLUX_DATA", "FLUX_TIMESERIES", "CURVE"})) {
      card_dataset(d, cards, run.files.params_file, run.files.flow_path, blk.flux_data_file, blk.flux_data_path);
      blk.data_kind = flux_data_curve;
      blk.bnd_type = bnd_flux;
    } else if (key_is(key, {"FLUX_UNITS", "UNITS"})) {
      card_word(d, cards, units, option_word_length);
      units_line = cards.line_number();
    } else if (key_is(key, {"INFLOW_DIRECTION", "INFLOW_ANGLE", "ANGLE", "DIRECTION", "POSITIVE_FLOW_DIRECTION"})) {
      real dir = 0.0f;
      card_real(d, cards, dir);
      // The direction is stored in degrees, as grid_direction returns it, whereas the constituent
      // blocks convert their incident direction to radians.
      blk.inflow_dir = static_cast<real>(grid_direction(run.grid.grid_angle, dir));
    } else if (key_is(key, {"CONVEYANCE_COEFFICIENT", "CONVEYANCE_COEF", "CONVEYANCE"})) {
      real c = 0.0f;
      card_real(d, cards, c);
      blk.conveyance = card_clamped(d, cards, c, 0.5f, 1.0f);
    } else if (key_is(key, {"TEMPORAL_INTERPOLATION_ORDER", "ORDER", "ORDER_INTERP"})) {
      blk.flux_order = card_clamped(d, cards, read_int(d, cards), 1, 3);
    } else if (key == "TIME_SMOOTH_ITER") {
      // Flux allows at most 3 smoothing passes in time, against 10 for water level and velocity.
      blk.flux_time_smooth_iter = card_clamped(d, cards, read_int(d, cards), 0, 3);
    } else if (key == "TIME_SMOOTH_WIDTH") {
      blk.flux_time_smooth_width = card_clamped(d, cards, read_int(d, cards), 0, 9);
    } else {
      return false;
    }
    return true;
  });
  // Reached, for example, by a block that holds only a units or direction card.
  if (blk.bnd_type == bnd_no_data) {
    diag_error(d, "Input flux data must be specified for flux block",
               "  The flux block begins on line " + std::to_string(begin_line) + " of " + cards.name(),
               "  Give its flow with FLUX_CONSTANT (a value and its units word)",
               "  or FLUX_CURVE (a file and the curve's path in it)");
  }
  const int code = flux_units_code(units);
  if (code < 0) {
    unknown_flux_units(d, units, "stands on line " + std::to_string(units_line) + " of " + cards.name());
  }
  blk.flux_units = code;
}

// Each source card sets the type together with wse_key, and the two must stay in step. Options
// such as offset or smoothing leave the type alone, and a block with options only ends with no
// data and without a stop, unlike the flux block.
void bnd_read_wse_block(model_run& run, card_stream& cards, bnd_block& blk) {
  diag_state& d = run.diag;
  blk.bnd_type = bnd_no_data;
  read_sub_block(d, cards, "BOUNDARY_BEGIN / WSE_BEGIN", {"WSE_END", "WSE_BOUNDARY_END", "WSE_FORCING_END"},
                 [&](const std::string& key) {
    if (key_is(key, {"WSE_CONSTANT", "WSE_VALUE", "VALUE"})) {
      card_scalar(d, cards, "m", "m", blk.wse_const);
      blk.bnd_type = bnd_wse;
      blk.nodal_on = false;
      // Order 0 lies below the range 1 to 3 of TIME_INTERP_ORDER; that card, if it follows,
      // replaces it.
      blk.wse_order = 0;
      blk.wse_key = bnd_wse_source::single;
    } else if (key_is(key, {"WSE_CURVE", "CURVE"})) {
      card_dataset(d, cards, run.files.params_file, run.files.flow_path, blk.wse_data_file, blk.wse_data_path);
      blk.bnd_type = bnd_wse;
      blk.nodal_on = false;
      blk.wse_key = bnd_wse_source::single;
    } else if (key_is(key, {"WSE_DATA", "WSE_DATASET", "DATASET", "DATA", "CURVES"})) {
      // The dataset shares its file and path fields with WSE_CURVE, so type and key are what tell
      // a dataset from a single curve. With both cards in a block, the later one sets all four.
      card_dataset(d, cards, run.files.params_file, run.files.flow_path, blk.wse_data_file, blk.wse_data_path);
      blk.bnd_type = bnd_mwse;
      blk.nodal_on = false;
      blk.wse_key = bnd_wse_source::dataset;
    } else if (key_is(key, {"WSE_OUTPUT", "OUT", "OUTPUT"})) {
      card_boolean(d, cards, blk.wse_output);
    } else if (key_is(key, {"WSE_OUTPUT_FILE", "OUTPUT_FILE"})) {
      // The echo file of a nested boundary, never the curve the level is read from.
      read_echo_card(d, cards, blk.wse_echo);
      // Naming an echo file turns the output on by itself; a WSE_OUTPUT card further down can
      // still change that.
      blk.wse_output = true;
    } else if (key_is(key, {"WSE_NEST", "WSE_PARENT", "SIMULATION", "SOLUTION", "WSE_SOLUTION"})) {
      if (blk.bnd_type != bnd_nest_wse_vel) blk.bnd_type = bnd_nest_wse;
      blk.nodal_on = false;
      blk.wse_key = bnd_wse_source::nest;
    } else if (key == "TIME_INTERP_ORDER") {
      blk.wse_order = card_clamped(d, cards, read_int(d, cards), 1, 3);
    } else if (key == "TIME_SMOOTH_ITER") {
      blk.wse_time_smooth_iter = card_clamped(d, cards, read_int(d, cards), 0, 10);
    } else if (key == "TIME_SMOOTH_WIDTH") {
      blk.wse_time_smooth_width = card_clamped(d, cards, read_int(d, cards), 0, 9);
    } else if (space_iter_key(key)) {
      blk.wse_space_smooth_iter = read_int(d, cards);
    } else if (space_width_key(key)) {
      blk.wse_space_smooth_width = even_width(read_int(d, cards));
    } else if (key_is(key, {"WSE_OFFSET", "OFFSET_WSE", "OFFSET"})) {
      card_scalar(d, cards, "m", "m", blk.wse_offset);
    } else if (key_is(key, {"WSE_ADJUSTMENT", "ADJUSTMENT", "WIND_WAVE_CORRECTION", "WIND_WAVE_ADJUSTMENT",
                            "CORRECTION"})) {
      card_boolean(d, cards, blk.wse_corr_on);
    } else if (key == "WSE_GRADIENTS") {
      free_input in(cards.line());
      in.start_read();
      std::string k;
      double gx = 0.0, gy = 0.0;
      int status = in.item(k);
      if (status == read_ok) status = in.item(gx);
      // Both components are required: a slash before the second one leaves the status good, and
      // the test after it turns that into a missing value.
      if (status == read_ok && !in.slash_ended()) status = in.item(gy);
      if (status == read_ok && in.slash_ended()) status = read_end;
      if (status != read_ok) card_value_error(d, cards.line(), status);
      card_unit_word(d, cards, in, "");  // gradients take no unit
      // The gradient is turned by the grid angle into the grid's own axes. With an angle of 90
      // degrees, an input of 0.00001 and 0 gives 0 along grid x and -0.00001 along grid y.
      const double t = static_cast<double>(run.grid.grid_angle) * pi_d / 180.0;
      blk.wse_grad_x = static_cast<real>(gx * std::cos(t) + gy * std::sin(t));
      blk.wse_grad_y = static_cast<real>(gy * std::cos(t) - gx * std::sin(t));
    } else if (key == "WSE_CONSTITUENTS") {
      // This card only names the kind of source; the constituents themselves are not on it. Tidal
      // and harmonic share one type and key and differ in nodal_on, which is true for tidal only.
      std::string w;
      card_word(d, cards, w, option_word_length);
      if (key_is(w, {"TIDAL_CONSTITUENTS", "TIDAL"})) {
        blk.bnd_type = bnd_tidal;
        blk.nodal_on = true;
        blk.wse_key = bnd_wse_source::constituents;
      } else if (key_is(w, {"HARMONIC_CONSTITUENTS", "HARMONIC"})) {
        blk.bnd_type = bnd_tidal;
        blk.nodal_on = false;
        blk.wse_key = bnd_wse_source::constituents;
      } else if (w == "TIDAL_DATABASE") {
        if (blk.bnd_type != bnd_tdb_wse_vel) blk.bnd_type = bnd_tdb_wse;
        blk.wse_key = bnd_wse_source::tidal_database;
      } else {
        diag_error(d, "Invalid value for card WSE_CONSTITUENTS", "  Valid options are:", "    TIDAL_CONSTITUENTS",
                   "    HARMONIC_CONSTITUENTS", "    TIDAL_DATABASE");
      }
    } else {
      // False tells read_sub_block that the keyword is not one of this block's cards.
      return false;
    }
    return true;
  });
}

// Works like the water level block, with its own fields for file, smoothing and echo. A block with
// options only ends with the type at no data and does not stop.
void bnd_read_vel_block(model_run& run, card_stream& cards, bnd_block& blk) {
  diag_state& d = run.diag;
  blk.bnd_type = bnd_no_data;
  read_sub_block(d, cards, "BOUNDARY_BEGIN / VEL_BEGIN", {"VEL_END", "VEL_BOUNDARY_END", "VEL_FORCING_END"},
                 [&](const std::string& key) {
    if (key_is(key, {"VEL_DATA", "VEL_DATASET", "DATASET", "DATA", "CURVES"})) {
      card_dataset(d, cards, run.files.params_file, run.files.flow_path, blk.vel_data_file, blk.vel_data_path);
      blk.bnd_type = bnd_mwse_vel;
      blk.vel_key = bnd_vel_source::dataset;
    } else if (key_is(key, {"VEL_NEST", "VEL_PARENT", "SIMULATION", "SOLUTION", "VEL_SOLUTION"})) {
      blk.bnd_type = bnd_nest_wse_vel;
      blk.vel_key = bnd_vel_source::nest;
    } else if (key_is(key, {"VEL_OUTPUT", "OUT", "OUTPUT"})) {
      card_boolean(d, cards, blk.vel_output);
    } else if (key_is(key, {"VEL_OUTPUT_FILE", "OUTPUT_FILE"})) {
      read_echo_card(d, cards, blk.vel_echo);
      // As with the water level, an echo file implies output.
      blk.vel_output = true;
    } else if (key_is(key, {"TEMPORAL_INTERPOLATION_ORDER", "ORDER", "ORDER_INTERP"})) {
      blk.vel_order = card_clamped(d, cards, read_int(d, cards), 1, 3);
    } else if (key == "TIME_SMOOTH_ITER") {
      blk.vel_time_smooth_iter = card_clamped(d, cards, read_int(d, cards), 0, 10);
    } else if (key == "TIME_SMOOTH_WIDTH") {
      blk.vel_time_smooth_width = card_clamped(d, cards, read_int(d, cards), 0, 9);
    } else if (space_iter_key(key)) {
      blk.vel_space_smooth_iter = read_int(d, cards);
    } else if (space_width_key(key)) {
      blk.vel_space_smooth_width = even_width(read_int(d, cards));
    } else if (key == "VEL_CONSTITUENTS") {
      std::string w;
      card_word(d, cards, w, option_word_length);
      // The tidal and harmonic words that WSE_CONSTITUENTS accepts stop the run here.
      if (w != "TIDAL_DATABASE") {
        diag_error(d, "Invalid value for card VEL_CONSTITUENTS", "  Only valid options is:", "    TIDAL_DATABASE");
      }
      blk.bnd_type = bnd_tdb_wse;
      blk.vel_key = bnd_vel_source::tidal_database;
    } else {
      return false;
    }
    return true;
  });
}

// The boundary's salinity series: a constant or a curve (hours, ppt), the
// change from each boundary cell's start salinity. The last of its lines
// counts; a sub-block that names neither stops.
void bnd_read_salinity_block(model_run& run, card_stream& cards, bnd_block& blk) {
  diag_state& d = run.diag;
  // Line number and keyword are taken now because the stream stands on a later line when the
  // message below needs them.
  const int begin_line = cards.line_number();
  const std::string begin = cards.keyword();
  bnd_salinity_series& sal = blk.salinity;
  // The kind is kept in a local until the block has been read, so sal_kind changes only once a
  // series has been found.
  int kind = sal_data_none;
  read_sub_block(d, cards, "BOUNDARY_BEGIN / SALINITY_BLOCK", {"SALINITY_END", "SALT_END", "SAL_END"},
                 [&](const std::string& key) {
    if (key == "SALINITY_CONSTANT") {
      card_real(d, cards, sal.sal_const);
      kind = sal_data_constant;
    } else if (key == "SALINITY_CURVE") {
      card_dataset(d, cards, run.files.params_file, run.files.flow_path, sal.sal_file, sal.sal_path);
      kind = sal_data_curve;
    } else {
      return false;
    }
    sal.sal_line = cards.line_number();
    return true;
  }, salinity_line_limit);
  if (kind == sal_data_none) {
    diag_error(d, "Salinity sub-block without its series: " + begin,
               "  The sub-block begins on line " + std::to_string(begin_line) + " of " + cards.name(),
               "  Give it SALINITY_CONSTANT <ppt> or SALINITY_CURVE <file> [<path>]");
  }
  sal.sal_kind = kind;
}

}  // namespace xur
