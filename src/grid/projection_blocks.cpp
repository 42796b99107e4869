// The horizontal and vertical projection blocks of card files: a begin
// card, lines of a keyword and one value, an end card.

#include <initializer_list>
#include <string>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "grid/projection.h"

namespace xur {

namespace {

// A block ends after this many lines even without its end keyword; the
// next line goes back to the card loop.
constexpr int max_block_lines = 10;

bool is_one_of(const std::string& word, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (word == name) return true;
  }
  return false;
}

// The first `width` characters of a word, blank-padded.
std::string head(const std::string& word, std::size_t width) {
  std::string s = word.substr(0, width);
  s.resize(width, ' ');
  return s;
}

// Steps to the next line of the block; false at the end of the file or
// after the block's last line. Empty lines are passed over and not counted.
bool next_block_line(card_stream& cards, int& handled, std::string& keyword) {
  if (handled >= max_block_lines) return false;
  while (cards.next_line()) {
    keyword = cards.keyword();
    if (keyword.empty()) continue;
    ++handled;
    return true;
  }
  return false;
}

bool is_comment(const std::string& keyword) { return keyword[0] == '!' || keyword[0] == '#'; }

void set_horizontal_datum(const std::string& word, proj_record& p) {
  // Five characters are compared: "NAD83X" is NAD83.
  for (int code = 0; code <= 2; ++code) {
    if (head(word, 5) == head(hdatum_name(code), 5)) {
      p.hdatum = code;
      return;
    }
  }
}

void set_horizontal_system(const std::string& word, proj_record& p) {
  const std::string w = trimmed(word);
  for (int code = 0; code <= proj_code::local_system; ++code) {
    if (w == hsystem_name(code)) {
      p.hsystem = code;
      return;
    }
  }
}

void set_horizontal_units(const std::string& word, proj_record& p) {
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
}

}  // namespace

void proj_horiz_block(diag_state& d, card_stream& cards, proj_record& p) {
  int handled = 0;
  std::string keyword;
  while (next_block_line(cards, handled, keyword)) {
    if (is_comment(keyword)) continue;
    std::string word;
    if (is_one_of(keyword, {"COORDINATE_DATUM", "HORIZONTAL_DATUM", "DATUM"})) {
      card_word(d, cards, word);
      set_horizontal_datum(word, p);
    } else if (is_one_of(keyword,
                         {"COORDINATE_SYSTEM", "COORD_SYSTEM", "SYSTEM", "HORIZONTAL_COORDINATE_SYSTEM"})) {
      card_word(d, cards, word);
      set_horizontal_system(word, p);
    } else if (is_one_of(keyword, {"COORDINATE_ZONE", "ZONE"})) {
      card_integer(d, cards, p.hzone);
    } else if (is_one_of(keyword, {"COORDINATE_UNITS", "HORIZONTAL_UNITS", "UNITS"})) {
      card_word(d, cards, word);
      set_horizontal_units(word, p);
    } else if (is_one_of(keyword, {"HORIZONTAL_PROJECTION_END", "HORIZ_PROJ_END"})) {
      break;
    } else if (is_one_of(keyword, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
      diag_error(d, "Found a horizontal projection block within another ", "  horizontal projection block");
    }
  }
  if (p.hsystem == proj_code::state_plane && p.hzone == 0) {
    diag_error(d, "Invalid horizontal projection specified",
               "  Zone must be specified for State Plane Coordinate System");
  }
}

void proj_vert_block(diag_state& d, card_stream& cards, proj_record& p) {
  int handled = 0;
  std::string keyword;
  while (next_block_line(cards, handled, keyword)) {
    if (is_comment(keyword)) continue;
    std::string word;
    if (is_one_of(keyword, {"DATUM", "VERTICAL_DATUM"})) {
      card_word(d, cards, word);
      int code = 0;
      while (code <= 9 && head(word, 6) != head(vdatum_name(code), 6)) ++code;
      if (code > 9) diag_error(d, "Invalid Input Vertical Coordinate Datum: ", word);
      p.vdatum = code;
    } else if (is_one_of(keyword, {"UNITS", "VERTICAL_UNITS"})) {
      card_word(d, cards, word);
      int code = 1;
      while (code <= 4 && head(word, 6) != head(vunits_name(code), 6)) ++code;
      if (code > 4) diag_error(d, "Invalid Input Vertical Coordinate Units: ", word);
      p.vunits = code;
    } else if (is_one_of(keyword, {"OFFSET", "VERTICAL_OFFSET"})) {
      card_real(d, cards, p.voffset);
    } else if (is_one_of(keyword, {"VERTICAL_PROJECTION_END", "VERT_PROJ_END"})) {
      break;
    } else if (is_one_of(keyword, {"VERTICAL_PROJECTION_BEGIN", "VERT_PROJ_BEGIN"})) {
      diag_error(d, "Found a vertical projection block within another ", "  vertical projection block");
    }
  }
}

}  // namespace xur
