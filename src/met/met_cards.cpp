/*
 * Turns the meteorological cards of the card file into settings, chiefly in run.met.settings and
 * run.met.pressure. met_cards offers the current keyword to a chain of readers; the first that
 * knows it reads the values from the same line and returns true, and a false passes it to the
 * next. Block readers hand read_met_block a handler that is called per line until an end keyword.
 * Many cards write the same fields, such as wind_file, wind_path and met_proj, so the order of
 * cards in the file matters. met_default has to run before the first card, because it resets all
 * these settings and empties the station list.
 */
#include "met/met_cards.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "grid/projection.h"
#include "met/met_card_table.h"
#include "met/met_records.h"
#include "met/met_stations.h"
#include "output/out_groups.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The width given for a station's name alone; file and path words are read without one.
constexpr int station_name_length = 100;
// Keywords are read in their first 37 characters: the longest card arrives
// cut.
constexpr std::string_view pres_smoothing_card =
    std::string_view("ATM_PRESSURE_SPATIAL_SMOOTHING_ITERATIONS").substr(0, keyword_length);

// The keyword and then every value of the card line; a value missing from
// the line or one that cannot be read stops the run naming the card.
// Returns the reader, standing after the values.
template <class... T>
free_input line_values(diag_state& d, const card_stream& cards, T&... values) {
  // A fresh reader starts at the beginning of the line, so the keyword comes back as the first
  // item and has to be read and dropped before the values.
  free_input in(cards.line());
  in.start_read();
  std::string key;
  int status = in.item(key);
  auto one = [&](auto& v) {
    // The first failure sticks: once status is not read_ok, or a slash has ended the line, the
    // remaining values are left untouched.
    if (status == read_ok && !in.slash_ended()) status = in.item(v);
  };
  (one(values), ...);
  // A slash can end the items while status is still read_ok, so it is turned into read_end here to
  // reach the same stop as a line that is too short.
  if (status == read_ok && in.slash_ended()) status = read_end;
  if (status != read_ok) card_value_error(d, cards.line(), status);
  return in;
}

// The numbers of a card line, all in `unit` (empty: a unit word stops the
// run), followed by an optional unit word by the rule of every card.
template <class... T>
void line_numbers(diag_state& d, const card_stream& cards, std::string_view unit, T&... values) {
  // The values are read raw first, because the unit word that decides their conversion stands
  // after the last of them on the line.
  free_input in = line_values(d, cards, values...);
  const unit_conversion c = card_unit_word(d, cards, in, unit);
  // Leaving early for the identity keeps the values exactly as read. An integer among them would
  // otherwise pass through a float, which holds every whole number only up to 16777216.
  if (c.factor == 1.0f && c.offset == 0.0f) return;
  auto one = [&](auto& v) { v = v * c.factor + c.offset; };
  (one(values), ...);
}

// Returns the word by value, so that a card can be assigned or tested in one expression.
std::string word_of(diag_state& d, const card_stream& cards, int width = 0) {
  std::string w;
  card_word(d, cards, w, width);
  return w;
}

real real_of(diag_state& d, const card_stream& cards) {
  real v = 0.0f;
  card_real(d, cards, v);
  return v;
}

int int_of(diag_state& d, const card_stream& cards) {
  int v = 0;
  card_integer(d, cards, v);
  return v;
}

// A smoothing count: below 1 none, at most 100 passes.
int smoothing_count(int n) { return n < 1 ? 0 : std::min(n, 100); }

// Only the first two characters of the extension count: "h5" and "h5x" both pass, while a file
// without an extension does not.
bool is_h5(const std::string& file) { return split_path(file).extension.compare(0, 2, "h5") == 0; }

// A file word; when it names an .h5 file the dataset path inside it
// follows on the line and is required.
void file_or_h5(diag_state& d, const card_stream& cards, std::string& file, std::string& path, bool& h5) {
  // This first read only decides the form of the card; for an .h5 file line_values below reads the
  // same line again from its start to get both words.
  const std::string w = word_of(d, cards);
  // Set on both routes, so the caller can tell whether path was filled. For a plain file, path
  // keeps its earlier value, which lets a speed card and a direction card fill one field each.
  h5 = is_h5(w);
  if (!h5) {
    file = w;
    return;
  }
  // Read into locals so that file and path change together, once both words have been read.
  std::string f, p;
  line_values(d, cards, f, p);
  file = f;
  path = p;
}

// Reads the lines after a block's begin line (the current line) to one of
// its end keywords, with no limit on their number, through the walk of a
// card block: every line but a comment or a blank one goes to on_line, which
// returns false for a keyword that is none of the block's; that line stops
// the run, naming the nearest keyword of the card table's rows read in
// `within`, as does the end of the card file before the end keyword.
void read_met_block(diag_state& d, card_stream& cards, std::string_view within,
                    std::initializer_list<std::string_view> end_keywords,
                    const std::function<bool(const std::string& key)>& on_line) {
  card_block block;
  // This is the spelling on the card, which may be one of several aliases, while `within` is the
  // fixed spelling under which the table's rows are found. It is taken before the walk moves the
  // stream on.
  block.begin = cards.keyword();
  block.ends.assign(end_keywords.begin(), end_keywords.end());
  block.keywords = table_of(met_card_table);
  block.within = within;
  walk_card_block(d, cards, block,
                  [&](const std::string& key) { return on_line(key) ? block_line::taken : block_line::unknown; });
}

bool is_projection_begin(const std::string& key) {
  return is_one_of(key, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"});
}

// The met inputs are in longitude and latitude (degrees).
void geographic_degrees(proj_record& p) {
  // Only the system and the units change; the datum and zone already in the record stay.
  p.hsystem = proj_code::geographic;
  p.hunits = proj_code::degrees;
}

// Cards of the wind settings that the wind-curve block knows too.
bool wind_setting_card(model_run& run, const card_stream& cards, const std::string& key, bool one_line) {
  met_params& m = run.met.settings;
  diag_state& d = run.diag;
  if (is_one_of(key, {"WIND_REFERENCE_FRAME", "WIND_RELATIVE_VELOCITY"})) {
    // The frames are told apart by their first three capital letters.
    const std::string w = word_of(d, cards, keyword_length);
    const bool lagrangian = w.compare(0, 3, "LAG") == 0;
    // Three letters decide: "LAGR" is Lagrangian and "EULERIAN" is Eulerian, but "LA" matches
    // neither and is reported with the options of the card table.
    if (!lagrangian && w.compare(0, 3, "EUL") != 0) {
      card_unknown_option(d, cards, key, w, card_options(table_of(met_card_table), "WIND_REFERENCE_FRAME"));
    }
    m.ref_frame = lagrangian ? frame_lagrangian : frame_eulerian;
  } else if (key == "WIND_DRAG_COEFFICIENT") {
    m.drag_coef_factor = real_of(d, cards);
  } else if (key == "WIND_DRAG_SCALE_FACTOR") {
    // Shares its field with WIND_DRAG_COEFFICIENT, so the later card wins. The factor is relative
    // to 0.4: a card value of 0.5 stores 0.2.
    m.drag_coef_factor = 0.4f * real_of(d, cards);
  } else if (is_one_of(key, {"WIND_FACTOR", "WIND_VELOCITY_FACTOR"})) {
    m.wind_factor = real_of(d, cards);
  } else if (key == "ANEMOMETER_HEIGHT") {
    card_scalar(d, cards, "m", "m", m.anemometer_height);
  } else if (is_one_of(key, {"AMBIENT_ATM_PRESSURE", "AMBIENT_ATMOSPHERIC_PRESSURE", "ATMOSPHERIC_PRESSURE"}) ||
             (one_line && is_one_of(key, {"AMB_ATM_PRESSURE", "AMB_ATM_PRES"}))) {
    // The two AMB_ATM_ spellings get here only as one-line cards. Within a wind-curve block they
    // fall through to false, which stops the run as an unknown keyword.
    card_scalar(d, cards, "mb", "Pa", m.ambient_pressure);
  } else {
    return false;
  }
  return true;
}

void grid_parameters(model_run& run, const card_stream& cards) {
  met_params& m = run.met.settings;
  // Rows come before columns and y before x. "20 30 45 -90 0.5 0.25" means 20 rows and 30 columns
  // from top 45 and left -90, spaced 0.5 in y and 0.25 in x; met_field_init counts rows downward,
  // so row 20 lies at 45 - 19 x 0.5 = 35.5.
  line_numbers(run.diag, cards, "", m.wind_grid_ny, m.wind_grid_nx, m.wind_grid_ytop, m.wind_grid_xleft, m.wind_grid_dy,
              m.wind_grid_dx);
}

void wind_curve_block(model_run& run, card_stream& cards) {
  met_params& m = run.met.settings;
  diag_state& d = run.diag;
  // The begin line alone switches the curve on, whatever the block then holds.
  m.wind_curve_on = true;
  read_met_block(d, cards, "WIND_CURVE_BEGIN", {"WIND_CURVE_END"}, [&](const std::string& key) {
    if (key == "WIND_FILE") {
      card_dataset(d, cards, run.files.params_file, run.files.flow_path, m.wind_file, m.wind_path);
      // When card_dataset leaves the file blank, the word it put in the path is taken as the file.
      // The path is cleared so that the default after the block can fill it.
      if (trimmed(m.wind_file).empty()) {
        m.wind_file = m.wind_path;
        m.wind_path.clear();
      }
    } else if (key == "STATION_NAME") {
      m.wind_file = word_of(d, cards);
    } else if (key == "STATION_PATH") {
      m.wind_path = word_of(d, cards);
    } else if (is_projection_begin(key)) {
      proj_horiz_block(d, cards, m.met_proj);
    } else {
      // Keywords that are not the block's own may still be general wind settings, which act on the
      // whole run; a false from there stops the run.
      return wind_setting_card(run, cards, key, false);
    }
    return true;
  });
  // Done after the walk, so the card folder is used only if no line of the block left a path, in
  // whatever order the lines came.
  if (trimmed(m.wind_path).empty()) m.wind_path = run.files.flow_path;
}

void oceanweather_block(model_run& run, card_stream& cards) {
  met_params& m = run.met.settings;
  diag_state& d = run.diag;
  // The type is set by the begin line, but the wind and pressure fields are switched on only by
  // their file cards below.
  m.wind_field_type = field_oceanweather;
  bool projection = false;
  read_met_block(d, cards, "OCEANWEATHER_BEGIN", {"OCEANWEATHER_END"}, [&](const std::string& key) {
    if (key == "WIND_FILE") {
      m.wind_file = word_of(d, cards);
      m.wind_field_on = true;
      // The directory is kept because met_field_init puts the coefficient file there; if it is
      // blank, the card file's folder is used instead.
      m.wind_path = path_directory(m.wind_file);
    } else if (is_one_of(key, {"PRESSURE_FILE", "PRES_FILE", "PRESS_FILE"})) {
      m.pres_file = word_of(d, cards);
      // met_field_init stops the run when pressure is on without wind, so a pressure file needs a
      // wind file from this block or another card.
      run.met.pressure.pres_field_on = true;
      m.pres_path = path_directory(m.pres_file);
    } else if (is_projection_begin(key)) {
      proj_horiz_block(d, cards, m.met_proj);
      projection = true;
    } else {
      return false;
    }
    return true;
  });
  // Oceanweather files are in longitude and latitude on NAD83 unless the
  // block says otherwise.
  if (!projection) {
    // The flag knows only this block's projection, so one set by an earlier block is overwritten
    // here.
    m.met_proj.hdatum = proj_code::nad83;
    m.met_proj.hzone = 0;
    geographic_degrees(m.met_proj);
  }
}

void single_file_block(model_run& run, card_stream& cards) {
  met_params& m = run.met.settings;
  met_pres_vars& mp = run.met.pressure;
  diag_state& d = run.diag;
  m.wind_field_type = field_single;
  m.wind_field_on = true;
  mp.pres_field_on = true;
  // Either end keyword closes the block, whichever of the two begin keywords opened it.
  read_met_block(d, cards, "WIND_PRESSURE_SINGLE_BEGIN", {"WIND_PRESSURE_SINGLE_END", "WIND_PRESSURE_END"},
                 [&](const std::string& key) {
    if (is_one_of(key, {"FILE", "WIND_PRESSURE_FILE"})) {
      m.wind_file = word_of(d, cards);
    } else if (is_one_of(key, {"GRID_PARAM", "GRID_PARAMETERS"})) {
      grid_parameters(run, cards);
    } else if (key == "TIME_INCREMENT") {
      card_scalar(d, cards, "sec", "hrs", m.met_time_increment);
    } else if (is_one_of(key, {"XY_FILE", "COORDINATES_FILE"})) {
      m.wind_xy_file = word_of(d, cards);
      // With this on, met_field_init takes the node coordinates from the file instead of computing
      // them from corner and spacing. The numbers of rows and columns are still needed, since they
      // say how many pairs to read.
      m.wind_xy_file_on = true;
    } else if (is_one_of(key, {"UNDEFINED_VELOCITY", "VELOCITY_UNDEFINED"})) {
      m.undef_velocity = real_of(d, cards);
    } else if (is_one_of(key, {"DEFAULT_VELOCITY", "VELOCITY_DEFAULT"})) {
      m.default_velocity = real_of(d, cards);
    } else if (is_one_of(key, {"UNDEFINED_PRESSURE", "PRESSURE_UNDEFINED"})) {
      mp.undef_pressure = real_of(d, cards);
    } else if (is_one_of(key, {"DEFAULT_PRESSURE", "PRESSURE_DEFAULT"})) {
      mp.default_pressure = real_of(d, cards);
      // The flag separates a given value from an untouched default: without it met_field_init
      // replaces default_pressure with the ambient pressure.
      mp.default_pressure_given = true;
    } else if (key == "OUTPUT_GRID_FILE") {
      m.wind_grid_file = word_of(d, cards);
      m.wind_grid_output = true;
    } else if (is_projection_begin(key)) {
      proj_horiz_block(d, cards, m.met_proj);
    } else {
      return false;
    }
    return true;
  });
}

// The curve files of precipitation and evaporation are kept for the
// summary, but only the constant rates act on the water level.
void precip_curve_card(model_run& run, const card_stream& cards, std::string& file) {
  file = word_of(run.diag, cards);
  // A curve card switches the process on just as a rate card does; the rates in force are then
  // whatever the constant-rate cards or the defaults have set.
  run.met.pressure.precip_evap_on = true;
  diag_warning(run.diag, "Precipitation and evaporation curve files are not read: " + trimmed(file),
               "  Only the constant precipitation and evaporation rates act on the water level");
}

bool pressure_and_rain_card(model_run& run, const card_stream& cards, const std::string& key) {
  met_pres_vars& mp = run.met.pressure;
  diag_state& d = run.diag;
  if (is_one_of(key, {"WIND_SPATIAL_SMOOTHING_ITERATIONS", "WIND_SPATIAL_SMOOTH_ITER"})) {
    // The count is brought into 0 to 100: -3 becomes 0 and 250 becomes 100.
    mp.wind_smooth_iter = smoothing_count(int_of(d, cards));
  } else if (is_one_of(key, {pres_smoothing_card, "ATM_PRES_SPATIAL_SMOOTHING_ITERATIONS",
                             "ATM_PRES_SPATIAL_SMOOTH_ITER"})) {
    // The second spelling is exactly 37 characters long and arrives whole, so unlike the first it
    // can be compared uncut.
    mp.pres_smooth_iter = smoothing_count(int_of(d, cards));
  } else if (is_one_of(key, {"RAIN_EVAP_INPUT_CURVE", "PRECIP_EVAP_INPUT_CURVE", "RAIN_EVAP_CURVE",
                             "PRECIP_EVAP_CURVE"})) {
    precip_curve_card(run, cards, mp.precip_evap_curve);
  } else if (is_one_of(key, {"RAIN_INPUT_CURVE", "PRECIPITATION_INPUT_CURVE", "RAIN_CURVE", "PRECIPITATION_CURVE"})) {
    precip_curve_card(run, cards, mp.precip_curve);
  } else if (is_one_of(key, {"EVAP_INPUT_CURVE", "EVAPORATION_INPUT_CURVE", "EVAP_CURVE", "EVAPORATION_CURVE"})) {
    precip_curve_card(run, cards, mp.evap_curve);
  } else if (is_one_of(key, {"RAIN_VALUE", "RAIN", "RAIN_CONSTANT", "PRECIPITATION_CONSTANT",
                             "PRECIPITATION_VALUE"})) {
    card_scalar(d, cards, "m/hr", "m/hr", mp.precip_rate);
    // One switch serves both rates, so giving only precipitation leaves evap_rate at the value it
    // had.
    mp.precip_evap_on = true;
  } else if (is_one_of(key, {"EVAPORATION_VALUE", "EVAPORATION", "EVAPORATION_CONSTANT"})) {
    card_scalar(d, cards, "m/hr", "m/hr", mp.evap_rate);
    mp.precip_evap_on = true;
  } else {
    // Last in the chain of met_cards, so this false becomes its answer that the card belongs to
    // another module.
    return false;
  }
  return true;
}

bool gridded_file_card(model_run& run, card_stream& cards, const std::string& key) {
  met_params& m = run.met.settings;
  met_pres_vars& mp = run.met.pressure;
  diag_state& d = run.diag;
  if (key == "OCEANWEATHER_WIND_FILE") {
    // Unlike the WIND_FILE line of the Oceanweather block, this card leaves wind_path alone, so
    // the coefficient file goes to the path set elsewhere or to the card file's folder.
    m.wind_file = word_of(d, cards);
    m.wind_field_on = true;
    m.wind_field_type = field_oceanweather;
  } else if (is_one_of(key, {"OCEANWEATHER_PRES_FILE", "OCEANWEATHER_PRESSURE_FILE"})) {
    m.pres_file = word_of(d, cards);
    mp.pres_field_on = true;
    // Each Oceanweather card sets the type itself, so they work in any order; among cards of
    // different types the last one decides how the file is read.
    m.wind_field_type = field_oceanweather;
  } else if (key == "OCEANWEATHER_XY_FILE") {
    m.wind_xy_file = word_of(d, cards);
    m.wind_xy_file_on = true;
    m.wind_field_type = field_oceanweather;
  } else if (key == "OCEANWEATHER_BEGIN") {
    oceanweather_block(run, cards);
  } else if (key == "WIND_FLEET_FILE") {
    m.wind_file = word_of(d, cards);
    m.wind_field_on = true;
    // A fleet file switches pressure off, undoing any earlier card that had turned it on, so
    // met_field_init makes no pressure arrays for it.
    mp.pres_field_on = false;
    m.wind_field_type = field_fleet;
  } else if (is_one_of(key, {"WIND_PRESSURE_SINGLE_FILE", "WIND_PRESSURE_FLEET_FILE", "WIND_AND_PRESSURE_FILE"})) {
    m.wind_file = word_of(d, cards);
    m.wind_field_on = mp.pres_field_on = true;
    m.wind_field_type = field_single;
  } else if (key == "STRESS_PRESSURE_SINGLE_FILE") {
    m.wind_file = word_of(d, cards);
    m.wind_field_on = mp.pres_field_on = true;
    // Handled like a single wind and pressure file except for the type.
    m.wind_field_type = field_stress_single;
  } else if (is_one_of(key, {"WIND_PRESSURE_XY_FILE", "WIND_PRES_XY_FILE", "WIND_PRESSURE_COORDINATES_FILE"})) {
    m.wind_xy_file = word_of(d, cards);
    m.wind_xy_file_on = true;
  } else if (is_one_of(key, {"WIND_PRESSURE_GRID_PARAM", "WIND_GRID_PARAMETERS", "STRESS_PRESSURE_GRID_PARAMETERS"})) {
    grid_parameters(run, cards);
  } else if (is_one_of(key, {"WIND_PRESSURE_TIME_INCREMENT", "WIND_TIME_INCREMENT",
                             "STRESS_PRESSURE_TIME_INCREMENT"})) {
    card_scalar(d, cards, "sec", "hrs", m.met_time_increment);
  } else if (is_one_of(key, {"WIND_PRESSURE_SINGLE_BEGIN", "WIND_PRESSURE_BEGIN"})) {
    single_file_block(run, cards);
  } else if (key == "OUTPUT_WIND_PRESSURE_GRID") {
    // Order counts: OUTPUT_WIND_PRESSURE_GRID_FILE also turns this on, so a false value suppresses
    // the grid file only when it comes after that card.
    card_boolean(d, cards, m.wind_grid_output);
  } else if (key == "OUTPUT_WIND_PRESSURE_GRID_FILE") {
    m.wind_grid_file = word_of(d, cards);
    m.wind_grid_output = true;
  } else {
    return false;
  }
  return true;
}

bool curve_card(model_run& run, card_stream& cards, const std::string& key) {
  met_params& m = run.met.settings;
  diag_state& d = run.diag;
  bool h5 = false;
  if (key == "WIND_INPUT_CURVE") {
    card_dataset(d, cards, run.files.params_file, run.files.flow_path, m.wind_file, m.wind_path);
    m.wind_curve_on = true;
  } else if (key == "WIND_SPEED_CURVE") {
    // A plain file fills only wind_file and leaves wind_path for WIND_DIRECTION_CURVE; an .h5 file
    // fills both at once.
    file_or_h5(d, cards, m.wind_file, m.wind_path, h5);
    m.wind_curve_on = true;
  } else if (key == "WIND_DIRECTION_CURVE") {
    // The direction curve of an XYS pair, or the .h5 file and its path.
    std::string file;
    file_or_h5(d, cards, file, m.wind_path, h5);
    if (h5) {
      // With an .h5 file the direction card replaces both the file and the path of a speed card
      // before it.
      m.wind_file = file;
    } else {
      // For a pair of curve files wind_path holds the name of the direction file, not a folder.
      m.wind_path = file;
    }
    m.wind_curve_on = true;
  } else if (key == "WIND_CURVE_BEGIN") {
    wind_curve_block(run, cards);
  } else if (is_one_of(key, {"ATM_PRESSURE_INPUT_CURVE", "ATM_PRESSURE_CURVE", "PRESSURE_INPUT_CURVE",
                             "PRESSURE_CURVE"})) {
    card_dataset(d, cards, run.files.params_file, run.files.flow_path, m.pres_file, m.pres_path);
    m.pres_curve_on = true;
  } else {
    return false;
  }
  return true;
}

// One line of a station block for the station's record; false for a
// keyword that is none of the block's.
bool station_card(model_run& run, card_stream& cards, met_station& s, const std::string& key) {
  met_params& m = run.met.settings;
  diag_state& d = run.diag;
  bool h5 = false;
  if (is_one_of(key, {"NAME", "STATION_NAME"})) {
    s.name = word_of(d, cards, station_name_length);
  } else if (is_one_of(key, {"MET_FILE", "METEOROLOGICAL_FILE", "FILE", "WIND_DATASET", "WIND_DATA"})) {
    s.file = word_of(d, cards);
  } else if (is_one_of(key, {"WIND_PATH", "PATH"})) {
    s.path = word_of(d, cards);
  } else if (is_one_of(key, {"WIND_INPUT_CURVE", "WIND_CURVE"})) {
    // Both words are required here whatever the file's extension, unlike the speed and direction
    // cards below.
    line_values(d, cards, s.file, s.path);
  } else if (key == "WIND_SPEED_CURVE") {
    file_or_h5(d, cards, s.file, s.path, h5);
  } else if (key == "WIND_DIRECTION_CURVE") {
    std::string file;
    // Same rule as the direction card in curve_card, applied to this station's own file and path.
    file_or_h5(d, cards, file, s.path, h5);
    if (h5) {
      s.file = file;
    } else {
      s.path = file;
    }
  } else if (key == "COORDINATES") {
    // The order is x then y, and a unit word stops the run because none is expected.
    line_numbers(d, cards, "", s.x, s.y);
  } else if (key == "LATITUDE_LONGITUDE") {
    // Latitude comes first, the reverse of the x, y order of COORDINATES: "29.5 -94.7" gives lat
    // 29.5 and lon -94.7.
    line_numbers(d, cards, "deg", s.lat, s.lon);
    // met_proj is shared by all stations and the gridded input, so this changes how every one of
    // them is interpreted, not just this station.
    geographic_degrees(m.met_proj);
  } else if (key == "LATITUDE") {
    s.lat = real_of(d, cards);
    // Repeated on the LONGITUDE card, so the two may come in either order or alone.
    geographic_degrees(m.met_proj);
  } else if (key == "LONGITUDE") {
    s.lon = real_of(d, cards);
    geographic_degrees(m.met_proj);
  } else if (is_one_of(key, {"WIND_FACTOR", "WIND_VELOCITY_FACTOR"})) {
    // Stored in the station's record; the card of the same name outside a station block sets the
    // run's wind_factor instead.
    s.station_wind_factor = real_of(d, cards);
  } else if (key == "ANEMOMETER_HEIGHT") {
    card_scalar(d, cards, "m", "m", s.anem_height);
  } else if (is_one_of(key, {"TIME_SMOOTH_ITER", "SMOOTHING_ITERATIONS"})) {
    s.smooth_iter = int_of(d, cards);
  } else if (is_one_of(key, {"TIME_SMOOTH_WIDTH", "SMOOTHING_WIDTH"})) {
    // Kept as given: the smoother makes an even width odd.
    s.smooth_width = int_of(d, cards);
  } else if (key == "POWER_PARAMETER") {
    s.power = card_clamped(d, cards, real_of(d, cards), 1.0f, 5.0f);
  } else if (is_projection_begin(key)) {
    proj_horiz_block(d, cards, m.met_proj);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void met_default(model_run& run) {
  run.met.settings = met_params{};
  run.met.pressure = met_pres_vars{};
  // Has to follow the reset of settings, which replaces the projection record along with
  // everything else.
  init_projection(run.met.settings.met_proj);
  // Emptied together with settings, because met_station_block derives nstations from the length of
  // this list.
  run.met.stations = met_station_list{};
}

bool met_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  if (keyword == "WIND_OUT_TIMES_LIST") {
    int n = int_of(run.diag, cards);
    // The list number must be 0 to 4; 5 or -1 stops the run as an unreadable value would.
    if (n < 0 || n > 4) card_value_error(run.diag, cards.line(), read_bad);
    // Kept with the output groups, outside run.met, so met_default does not reset it.
    run.output.groups(group_met).list_number = n;
    return true;
  }
  // The readers are tried in turn and a block is consumed whole by the one that knows its begin
  // line, so the lines inside a block never reach this chain.
  if (wind_setting_card(run, cards, keyword, true)) return true;
  if (curve_card(run, cards, keyword)) return true;
  if (gridded_file_card(run, cards, keyword)) return true;
  if (is_one_of(keyword, {"MET_STATION_BEGIN", "METEOROLOGICAL_STATION_BEGIN", "MET_STA_BEGIN"})) {
    met_station_block(run, cards);
    return true;
  }
  return pressure_and_rain_card(run, cards, keyword);
}

void met_station_block(model_run& run, card_stream& cards) {
  // The list grows by one record; the earlier ones keep their contents.
  std::vector<met_station>& list = run.met.stations.stations.vec();
  // Added before any line is read, so even an empty block leaves a station with default contents.
  list.emplace_back();
  // Taken from the list rather than counted up, so the two cannot drift apart.
  run.met.settings.nstations = static_cast<int>(list.size());
  run.met.settings.met_stations_on = true;
  // Stations are numbered from 1, so the count is also the number of the new record: after the
  // first block n is 1, the first element of the vector.
  const int n = run.met.settings.nstations;
  // The record is looked up by number for each line rather than held by reference from before the
  // walk.
  read_met_block(run.diag, cards, "MET_STATION_BEGIN", {"MET_STATION_END", "METEOROLOGICAL_STATION_END", "MET_STA_END"},
                 [&](const std::string& key) { return station_card(run, cards, run.met.stations.stations(n), key); });
}

}  // namespace xur
