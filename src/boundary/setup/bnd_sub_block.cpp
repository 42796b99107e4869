#include "boundary/setup/bnd_sub_block.h"

#include <algorithm>

#include "boundary/forcing/tidal_const_table.h"
#include "boundary/setup/bnd_card_table.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/text.h"

namespace xur {

bool key_is(std::string_view key, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), key) != words.end();
}

void read_sub_block(diag_state& d, card_stream& cards, std::string_view within,
                    std::initializer_list<std::string_view> end_keywords,
                    const std::function<bool(const std::string& key)>& on_line) {
  const std::string begin = cards.keyword();
  for (;;) {
    if (!cards.next_line()) {
      diag_error(d, "Missing end of boundary sub-block " + begin, "  The card file ended before it");
    }
    const std::string key = cards.keyword();
    if (key.empty() || key[0] == '!' || key[0] == '#') continue;
    if (key_is(key, end_keywords)) return;
    if (key == "BOUNDARY_END") {
      diag_error(d, "Missing end of boundary sub-block " + begin, "  BOUNDARY_END came before it",
                 card_line_place(cards));
    }
    if (!on_line(key)) bnd_unknown_keyword(d, cards, key, begin, bnd_block_keywords(within));
  }
}

std::vector<std::string_view> bnd_block_keywords(std::string_view within) {
  std::vector<std::string_view> names;
  for (const card_ref& row : bnd_card_table) {
    if (row.within != within) continue;
    for (std::string_view name : names_of_card(row)) names.push_back(name);
  }
  return names;
}

std::string card_line_place(const card_stream& cards) {
  return "  Line " + std::to_string(cards.line_number()) + " of " + cards.name();
}

namespace {

// The names nearest to the word, compared in upper case (the names are),
// as one comma-separated line.
std::string nearest_list(std::string_view word, const std::vector<std::string_view>& names) {
  std::string list;
  for (const std::string& name : nearest_names(upper_case(word), names)) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

}  // namespace

void bnd_unknown_keyword(diag_state& d, const card_stream& cards, std::string_view word, std::string_view begin,
                         const std::vector<std::string_view>& keywords) {
  diag_error(d, "Unknown keyword in a " + std::string(begin) + " block: " + std::string(word),
             card_line_place(cards), "  Nearest keyword of the block: " + nearest_list(word, keywords));
}

void bnd_unknown_constituent(diag_state& d, const card_stream& cards, std::string_view name) {
  diag_error(d, "Unknown tidal constituent: " + std::string(name), card_line_place(cards),
             "  Nearest names in the constituent table: " + nearest_list(name, tidal_const_names()));
}

int clamped(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

int even_width(int v) { return v % 2 != 0 ? v + 1 : v; }

double grid_direction(double grid_angle, double d) {
  double a = 90.0 - grid_angle - d;
  if (a < 0.0) {
    a += 360.0;
  } else if (a > 360.0) {
    a -= 360.0;
  }
  return a;
}

}  // namespace xur
