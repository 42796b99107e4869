#include "boundary/forcing/parent_cards.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "grid/projection.h"
#include "run/model_run.h"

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

// The names of the card tables' rows, synonyms included: the parent run
// read its own card file by these names, so its file means to the nesting
// what it meant to the parent.
class parent_keywords {
 public:
  explicit parent_keywords(const card_references& refs) {
    for (const card_table& table : refs.tables) {
      for (const card_ref& row : table) {
        for (std::string_view n : names_of_card(row)) names_.push_back({n, &row});
      }
    }
  }

  // The row of the file itself (read in no block) that `key` names, by its
  // name; empty when `key` names none.
  std::string_view file_card(const std::string& key) const {
    const card_ref* row = row_of(key, {});
    return row != nullptr ? row->name : std::string_view();
  }

  // The row (by its name) of a block that `key` opens in the block `within`
  // (empty: the file itself); empty when `key` opens none.
  std::string_view block_opened(const std::string& key, std::string_view within) const {
    const card_ref* row = row_of(key, within);
    return row != nullptr && row->value == card_value::block ? row->name : std::string_view();
  }

  // True when `key` is a card read in the block `within` (empty: a card of
  // the file itself).
  bool read_in(const std::string& key, std::string_view within) const { return row_of(key, within) != nullptr; }

 private:
  struct name_of_row {
    std::string_view name;  // the row's name or a synonym
    const card_ref* row;
  };

  const card_ref* row_of(const std::string& key, std::string_view within) const {
    for (const name_of_row& n : names_) {
      if (n.name == key && n.row->within == within) return n.row;
    }
    return nullptr;
  }

  std::vector<name_of_row> names_;
};

// Passes over the block that the current line opens, `within` naming it as
// the card tables do ("BOUNDARY_BEGIN", "BOUNDARY_BEGIN / PARENT_BEGIN"),
// and the blocks inside it: their cards describe a boundary, a wind field
// or the parent of a parent, with their own grid files, start dates and
// projections, not the parent run itself. A block ends with a word ending
// in "_END"; in a block of the file itself, a card of the file that is none
// of the block's ends it too (as it ends a list of observation cells) and is
// read as the parent's.
void pass_over_block(diag_state& d, card_stream& cards, const parent_keywords& names, const std::string& within) {
  card_block block;
  block.begin = cards.keyword();
  block.ends = {block.begin.substr(0, block.begin.rfind('_')) + "_END"};
  block.is_end = [](const std::string& key) { return ends_with(key, "_END"); };
  walk_card_block(d, cards, block, [&](const std::string& key) {
    const std::string_view inner = names.block_opened(key, within);
    if (!inner.empty()) {
      pass_over_block(d, cards, names, within + " / " + std::string(inner));
    } else if (within.find(" / ") == std::string::npos && !names.read_in(key, within) && names.read_in(key, "")) {
      return block_line::hand_back;
    }
    return block_line::taken;
  });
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

  if (run.card_tables.refs == nullptr) {
    diag_error(d, "The card tables are not set: the parent control file cannot be read");
  }
  const parent_keywords names(*run.card_tables.refs);
  bool jdate = false;
  calendar_time jday;
  // Only the parent run's own cards describe it, and it reads nothing past
  // END_PARAMETERS; its projection blocks are read, its other blocks passed
  // over.
  while (cards.next_line()) {
    const std::string key = cards.keyword();
    const std::string_view row = names.file_card(key);
    auto is = [&](std::string_view name) { return row == name; };
    if (is("END_PARAMETERS")) break;
    if (is("SIMULATION_LABEL")) {
      card_word(d, cards, label, 100);
      label = trimmed(label);
    } else if (is("GRID_CELL_TYPES")) {
      card_word(d, cards, p.cell_types_path);
      p.cell_types_path = trimmed(p.cell_types_path);
    } else if (is("GRID_FILE")) {
      p.par_grid_file = file_value(d, cards, parts.directory);
    } else if (is("TELESCOPING")) {
      p.par_grid_file = file_value(d, cards, parts.directory);
      p.par_telescoping = true;
    } else if (is("GRID_ANGLE")) {
      real angle = 0.0f;
      card_scalar(d, cards, "deg", "deg", angle);
      p.par_grid_angle = 360.0f - angle;
    } else if (is("GRID_ORIGIN_X")) {
      card_scalar(d, cards, "m", "m", p.par_origin_x);
    } else if (is("GRID_ORIGIN_Y")) {
      card_scalar(d, cards, "m", "m", p.par_origin_y);
    } else if (is("STARTING_DATE_TIME")) {
      const card_date_time t = card_datetime(d, cards);
      start.when = {t.year, t.month, t.day, t.hour, t.minute, t.second};
      start.day = calendar_to_day(t.year, t.month, t.day, t.hour, t.minute, t.second);
      start.given = true;
    } else if (is("STARTING_JDATE")) {
      julian_date(d, cards, jday);
      jdate = true;
    } else if (is("STARTING_JDATE_HOUR")) {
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
    } else if (is("HORIZONTAL_PROJECTION_BEGIN")) {
      proj_horiz_block(d, cards, p.par_proj);
    } else if (is("VERTICAL_PROJECTION_BEGIN")) {
      proj_vert_block(d, cards, p.par_proj);
    } else if (is("GLOBAL_WATER_LEVEL_OUTPUT")) {
      p.wse_file = file_value(d, cards, parts.directory);
    } else if (is("GLOBAL_VELOCITY_OUTPUT")) {
      if (p.vel_on) p.vel_file = file_value(d, cards, parts.directory);
    } else if (!key.empty()) {
      const std::string_view block = names.block_opened(key, "");
      if (!block.empty()) pass_over_block(d, cards, names, std::string(block));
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
