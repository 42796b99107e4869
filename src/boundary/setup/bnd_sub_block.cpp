#include "boundary/setup/bnd_sub_block.h"

#include <algorithm>

#include "frame/card_values.h"
#include "frame/diag.h"

namespace xur {

bool key_is(std::string_view key, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), key) != words.end();
}

void read_sub_block(diag_state& d, card_stream& cards, std::initializer_list<std::string_view> end_keywords,
                    const std::function<void(const std::string& key)>& on_line) {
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
                 "  Line " + std::to_string(cards.line_number()) + " of " + cards.name());
    }
    on_line(key);
  }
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
