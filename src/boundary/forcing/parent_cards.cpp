#include "boundary/forcing/parent_cards.h"

#include <cctype>

#include "run/model_run.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "grid/projection.h"

namespace xur {

namespace {

bool is_local(const proj_record& p) {
  return p.hdatum == proj_code::local_datum || p.hsystem == proj_code::local_system;
}

bool has_directory(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }

// A file name of the card, with the card file's directory in front of a
// name that has none of its own.
std::string file_value(diag_state& d, const card_stream& cards, const std::string& dir) {
  std::string name;
  card_word(d, cards, name);
  name = trimmed(name);
  return has_directory(name) ? name : dir + name;
}

// Two-digit year and three-digit day of the year: 00 to 20 are 2000 to
// 2020, 21 to 99 are 1921 to 1999.
void julian_date(diag_state& d, const card_stream& cards, calendar_time& t) {
  std::string word;
  card_word(d, cards, word);
  bool digits = word.size() >= 5;
  for (std::size_t k = 0; digits && k < 5; ++k) digits = std::isdigit(static_cast<unsigned char>(word[k])) != 0;
  if (!digits) card_value_error(d, cards.line(), 0);
  int year = std::stoi(word.substr(0, 2));
  const int day_of_year = std::stoi(word.substr(2, 3));
  year += year <= 20 ? 2000 : 1900;
  t.year = year;
  day_of_year_to_date(d, year, day_of_year, t.month, t.day);
}

void solution_file(diag_state& d, const std::string& base, const char* own, const char* what, std::string& file) {
  if (!trimmed(file).empty()) return;
  file = base + own;
  if (file_exists(file)) return;
  file = base + "_sol.h5";
  if (!file_exists(file)) diag_error(d, std::string("Could not find parent ") + what + " solution file: " + file);
}

}  // namespace

void read_parent_cards(model_run& run, parent_sim_record& p, parent_card_start& start) {
  diag_state& d = run.diag;
  const std::string file = trimmed(p.control_file);
  d.console.line("Reading parent XUR grid control file:");
  d.console.line(file);
  const path_parts parts = split_path(file);
  std::string label = "Simulation";

  card_stream cards;
  if (!file_exists(file) || !cards.open(file)) diag_error(d, "Could not find parent control file: " + file);
  p.par_origin_x = p.par_origin_y = p.par_grid_angle = 0.0f;
  p.par_telescoping = false;

  bool jdate = false;
  calendar_time jday;
  auto is = [](const std::string& key, std::initializer_list<std::string_view> names) { return is_one_of(key, names); };
  // Only the parent run's own cards describe it: the cards inside its
  // blocks (the parent of a parent, a tidal database, a wind field, with
  // their own grid files, start dates and projections) are not its grid,
  // start or projection, and the parent reads nothing past END_PARAMETERS.
  int depth = 0;
  while (cards.next_line()) {
    const std::string key = cards.keyword();
    if (key == "END_PARAMETERS") break;
    const bool projection = is(key, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN", "VERTICAL_PROJECTION_BEGIN",
                                     "VERT_PROJ_BEGIN"});
    // A boundary block's salinity sub-block opens with a word of its own
    // and ends, as the others, with one ending in "_END".
    const bool opens = ends_with(key, "_BEGIN") || is(key, {"SALINITY_BLOCK", "SALT_BLOCK", "SAL_BLOCK"});
    if (depth > 0 || (opens && !projection)) {
      if (opens) ++depth;
      if (ends_with(key, "_END")) --depth;
      continue;
    }
    if (is(key, {"SIMULATION_LABEL"})) {
      card_word(d, cards, label, 100);
      label = trimmed(label);
    } else if (is(key, {"GRID_CELL_TYPES"})) {
      card_word(d, cards, p.cell_types_path);
      p.cell_types_path = trimmed(p.cell_types_path);
    } else if (is(key, {"GRID_FILE"})) {
      p.par_grid_file = file_value(d, cards, parts.directory);
    } else if (is(key, {"TELESCOPING", "TELESCOPING_FILE"})) {
      p.par_grid_file = file_value(d, cards, parts.directory);
      p.par_telescoping = true;
    } else if (is(key, {"GRID_ANGLE", "GRID_ORIENTATION"})) {
      real angle = 0.0f;
      card_scalar(d, cards, "deg", "deg", angle);
      p.par_grid_angle = 360.0f - angle;
    } else if (is(key, {"GRID_ORIGIN_X"})) {
      card_scalar(d, cards, "m", "m", p.par_origin_x);
    } else if (is(key, {"GRID_ORIGIN_Y"})) {
      card_scalar(d, cards, "m", "m", p.par_origin_y);
    } else if (is(key, {"STARTING_DATE_TIME", "START_DATE_TIME"})) {
      const card_date_time t = card_datetime(d, cards);
      start.when = {t.year, t.month, t.day, t.hour, t.minute, t.second};
      start.day = calendar_to_day(t.year, t.month, t.day, t.hour, t.minute, t.second);
      start.given = true;
    } else if (is(key, {"STARTING_JDATE"})) {
      julian_date(d, cards, jday);
      jdate = true;
    } else if (is(key, {"STARTING_JDATE_HOUR"})) {
      // The hour completes a date that an earlier card must have given.
      if (!jdate) {
        diag_error(d, "STARTING_JDATE_HOUR without an earlier STARTING_JDATE card", "   File: " + file,
                   "   Line: " + std::to_string(cards.line_number()));
      }
      int hour = 0;
      card_integer(d, cards, hour);
      start.when = {jday.year, jday.month, jday.day, hour, 0, 0};
      start.day = calendar_to_day(jday.year, jday.month, jday.day, hour, 0, 0);
      start.given = true;
    } else if (is(key, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
      proj_horiz_block(d, cards, p.par_proj);
    } else if (is(key, {"VERTICAL_PROJECTION_BEGIN", "VERT_PROJ_BEGIN"})) {
      proj_vert_block(d, cards, p.par_proj);
    } else if (is(key, {"GLOBAL_WATER_LEVEL_OUTPUT", "WSE_OUT_FILE"})) {
      p.wse_file = file_value(d, cards, parts.directory);
    } else if (is(key, {"GLOBAL_VELOCITY_OUTPUT", "VEL_OUT_FILE"})) {
      if (p.vel_on) p.vel_file = file_value(d, cards, parts.directory);
    }
  }
  cards.close();

  const proj_record& own = run.grid.grid_proj;
  if (is_local(own)) {
    if (!(p.par_proj.hdatum == proj_code::local_datum && p.par_proj.hsystem == proj_code::local_system)) {
      diag_error(d, "If the child XUR-Flow simulation has a local projection",
                 "  then the Parent XUR-Flow Simulatation must also have a local projection",
                 "  either in the parent or child XUR-Flow card files.");
    }
  } else if (is_local(p.par_proj)) {
    diag_error(d, "If the child XUR-Flow simulation does not have a local projection",
               "  then the parent XUR-Flow simulation must also have a non-local projection.");
  }

  const std::string base = parts.directory + parts.name;
  solution_file(d, base, "_wse.h5", "wse", p.wse_file);
  if (trimmed(p.wse_path).empty()) p.wse_path = label + "/Water_Elevation";
  if (p.vel_on) {
    solution_file(d, base, "_vel.h5", "velocity", p.vel_file);
    if (trimmed(p.vel_path).empty()) p.vel_path = label + "/Current_Velocity";
  }
}

}  // namespace xur
