// The horizontal and vertical projection blocks of card files: a begin
// card, lines of a keyword and one value, an end card.
//
// Every line of a block is used or refused: a keyword that is none of the
// block's, a word that names nothing in its table, a block without its end
// line within its ten lines and the end of the card file inside a block
// stop the run, naming the line and, where one is near, the name meant. A
// projection that silently stayed LOCAL or kept its last datum would place
// every converted point wrong.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "grid/grid_card_table.h"
#include "grid/projection.h"

namespace xur {

namespace {

// A block holds at most this many lines, comments and its end line
// included; blank lines do not count. The line after them may still be
// the end line.
constexpr int max_block_lines = 10;

// The names of one kind of block; the begin and end names stand in pairs,
// so that a block is told its end in the form its begin was written.
struct block_kind {
  std::string_view within;  // the begin keyword the card table files the block's rows under
  std::initializer_list<std::string_view> begins;
  std::initializer_list<std::string_view> ends;
  std::string_view nested;  // the second line of the stop on a begin inside the block
};

const block_kind horizontal_block = {"HORIZONTAL_PROJECTION_BEGIN",
                                     {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"},
                                     {"HORIZONTAL_PROJECTION_END", "HORIZ_PROJ_END"},
                                     "horizontal"};
const block_kind vertical_block = {"VERTICAL_PROJECTION_BEGIN",
                                   {"VERTICAL_PROJECTION_BEGIN", "VERT_PROJ_BEGIN"},
                                   {"VERTICAL_PROJECTION_END", "VERT_PROJ_END"},
                                   "vertical"};

// The first `width` characters of a word, blank-padded.
std::string head(const std::string& word, std::size_t width) {
  std::string s = word.substr(0, width);
  s.resize(width, ' ');
  return s;
}

// Reads the lines after the begin line (the current line) up to the end
// line; each value line goes to on_line, which returns false for a keyword
// that is none of the block's. The card stream is left on the end line.
void read_projection_block(diag_state& d, card_stream& cards, const block_kind& kind,
                           const std::function<bool(const std::string& keyword)>& on_line) {
  // The block is named by its begin keyword as the file writes it, and
  // told its end in the same form.
  std::size_t form = 0;
  while (form < kind.begins.size() && cards.keyword() != kind.begins.begin()[form]) ++form;
  if (form == kind.begins.size()) form = 0;
  card_block block;
  block.begin = kind.begins.begin()[form];
  block.ends = {std::string(kind.ends.begin()[form])};
  for (std::string_view end : kind.ends) {
    if (end != block.ends.front()) block.ends.emplace_back(end);
  }
  block.limit = max_block_lines;
  block.counting = block_count::non_blank_line;
  block.limit_rule = "  Its lines count, comments included; blank lines do not";
  block.keywords = table_of(grid_card_table);
  block.within = kind.within;
  walk_card_block(d, cards, block, [&](const std::string& keyword) {
    if (is_one_of(keyword, kind.begins)) {
      diag_error(d, "Found a " + std::string(kind.nested) + " projection block within another ",
                 "  " + std::string(kind.nested) + " projection block");
    }
    return on_line(keyword) ? block_line::taken : block_line::unknown;
  });
}

// The names of codes first to last of a name table.
std::vector<std::string> table_names(const std::function<std::string(int)>& name, int first, int last) {
  std::vector<std::string> names;
  for (int code = first; code <= last; ++code) names.push_back(name(code));
  return names;
}

// "  Nearest names: ..." for a word that names nothing in its table.
std::string nearest_line(const std::string& word, const std::vector<std::string>& names) {
  const std::vector<std::string_view> views(names.begin(), names.end());
  return "  Nearest names: " + nearest_name_list(word, views);
}

void set_horizontal_datum(diag_state& d, const card_stream& cards, const std::string& word, proj_record& p) {
  // Five characters are compared: "NAD83X" is NAD83.
  for (int code = 0; code <= 2; ++code) {
    if (head(word, 5) == head(hdatum_name(code), 5)) {
      p.hdatum = code;
      return;
    }
  }
  diag_error(d, "Unknown horizontal datum: " + trimmed(word), card_line_place(cards),
             nearest_line(word, table_names(hdatum_name, 0, 2)));
}

void set_horizontal_system(diag_state& d, const card_stream& cards, const std::string& word, proj_record& p) {
  const std::string w = trimmed(word);
  for (int code = 0; code <= proj_code::local_system; ++code) {
    if (w == hsystem_name(code)) {
      p.hsystem = code;
      return;
    }
  }
  diag_error(d, "Unknown horizontal coordinate system: " + w, card_line_place(cards),
             nearest_line(w, table_names(hsystem_name, 0, proj_code::local_system)));
}

void set_horizontal_units(diag_state& d, const card_stream& cards, const std::string& word, proj_record& p) {
  const std::string w = trimmed(word);
  // Feet of either kind are feet to the conversion; a grid in feet must
  // not pass for one in metres.
  if (w == "US_FEET" || w == "INTL_FEET") {
    p.hunits = proj_code::feet;
    return;
  }
  for (int code = proj_code::radians; code <= proj_code::degrees; ++code) {
    if (w == hunits_name(code)) {
      p.hunits = code;
      return;
    }
  }
  diag_error(d, "Unknown horizontal units: " + w, card_line_place(cards),
             nearest_line(w, table_names(hunits_name, 0, 6)));
}

// The vertical unit words as a user writes them; six characters of them
// are compared with the table.
const std::vector<std::string> vertical_unit_words = {"FEET", "METERS", "US_FEET", "INTL_FEET"};

}  // namespace

void proj_horiz_block(diag_state& d, card_stream& cards, proj_record& p) {
  read_projection_block(d, cards, horizontal_block, [&](const std::string& keyword) {
    std::string word;
    if (is_one_of(keyword, {"COORDINATE_DATUM", "HORIZONTAL_DATUM", "DATUM"})) {
      card_word(d, cards, word);
      set_horizontal_datum(d, cards, word, p);
    } else if (is_one_of(keyword, {"COORDINATE_SYSTEM", "COORD_SYSTEM", "SYSTEM", "HORIZONTAL_COORDINATE_SYSTEM"})) {
      card_word(d, cards, word);
      set_horizontal_system(d, cards, word, p);
    } else if (is_one_of(keyword, {"COORDINATE_ZONE", "ZONE"})) {
      card_integer(d, cards, p.hzone);
    } else if (is_one_of(keyword, {"COORDINATE_UNITS", "HORIZONTAL_UNITS", "UNITS"})) {
      card_word(d, cards, word);
      set_horizontal_units(d, cards, word, p);
    } else {
      return false;
    }
    return true;
  });
  if (p.hsystem == proj_code::state_plane && p.hzone == 0) {
    diag_error(d, "Invalid horizontal projection specified",
               "  Zone must be specified for State Plane Coordinate System");
  }
}

void proj_vert_block(diag_state& d, card_stream& cards, proj_record& p) {
  read_projection_block(d, cards, vertical_block, [&](const std::string& keyword) {
    std::string word;
    if (is_one_of(keyword, {"DATUM", "VERTICAL_DATUM"})) {
      card_word(d, cards, word);
      int code = 0;
      while (code <= 9 && head(word, 6) != head(vdatum_name(code), 6)) ++code;
      if (code > 9) {
        diag_error(d, "Invalid Input Vertical Coordinate Datum: ", word, card_line_place(cards),
                   nearest_line(word, table_names(vdatum_name, 0, 9)));
      }
      p.vdatum = code;
    } else if (is_one_of(keyword, {"UNITS", "VERTICAL_UNITS"})) {
      card_word(d, cards, word);
      int code = 1;
      while (code <= 4 && head(word, 6) != head(vunits_name(code), 6)) ++code;
      if (code > 4) {
        diag_error(d, "Invalid Input Vertical Coordinate Units: ", word, card_line_place(cards),
                   nearest_line(word, vertical_unit_words));
      }
      p.vunits = code;
    } else if (is_one_of(keyword, {"OFFSET", "VERTICAL_OFFSET"})) {
      card_real(d, cards, p.voffset);
    } else {
      return false;
    }
    return true;
  });
}

}  // namespace xur
