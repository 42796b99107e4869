/*
 * Supplies the common walk through a boundary sub-block and the small rules its readers share. The
 * walk is described in a card_block and run by walk_card_block, which passes keywords back to the
 * reader's own callback; the card table provides the known keywords.
 */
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
                    const std::function<bool(const std::string& key)>& on_line, int line_limit) {
  card_block block;
  // Taken before the walk moves the stream, so the caller must still be on the begin line.
  block.begin = cards.keyword();
  block.ends.assign(end_keywords.begin(), end_keywords.end());
  block.limit = line_limit;
  block.limit_rule = "  Its own lines count, comments included";
  block.keywords = table_of(bnd_card_table);
  block.within = within;
  walk_card_block(d, cards, block, [&](const std::string& key) {
    // Caught ahead of on_line, so a forgotten end keyword is reported as such and not as an
    // unknown keyword.
    if (key == "BOUNDARY_END") {
      diag_error(d, "Missing end of boundary sub-block " + block.begin, "  BOUNDARY_END came before it",
                 card_line_place(cards));
    }
    return on_line(key) ? block_line::taken : block_line::unknown;
  });
}

std::vector<std::string_view> bnd_block_keywords(std::string_view within) {
  return block_keywords(table_of(bnd_card_table), within);
}

void bnd_unknown_constituent(diag_state& d, const card_stream& cards, std::string_view name) {
  diag_error(d, "Unknown tidal constituent: " + std::string(name), card_line_place(cards),
             "  Nearest names in the constituent table: " + nearest_name_list(name, tidal_const_names()));
}

// Testing against zero also catches negative odd values, whose remainder is -1: 3 gives 4, -3
// gives -2.
int even_width(int v) { return v % 2 != 0 ? v + 1 : v; }

double grid_direction(double grid_angle, double d) {
  // With a grid angle of 30, direction 270 gives -210 and so 150; 150 gives -90 and so 270 again.
  // Exactly 360 is left as it is.
  double a = 90.0 - grid_angle - d;
  if (a < 0.0) {
    a += 360.0;
  } else if (a > 360.0) {
    a -= 360.0;
  }
  return a;
}

}  // namespace xur
