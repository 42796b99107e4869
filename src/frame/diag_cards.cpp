#include "frame/diag_cards.h"

#include "frame/card_values.h"
#include "frame/diag.h"

namespace xur {

void diag_default(diag_settings& s) {
  s.debug_mode = false;
  s.diag_level = 0;
}

bool diag_cards(diag_state& d, diag_settings& s, const card_stream& card, const std::string& keyword) {
  if (keyword == "DEBUG_MODE" || keyword == "DIAGNOSTIC_MODE") {
    card_boolean(d, card, s.debug_mode);
  } else if (keyword == "DIAGNOSTIC_FILE") {
    std::string name;
    card_word(d, card, name);
    // Later messages go to the new file; a file that could not be written
    // before is tried afresh.
    d.diag_file = name;
    d.append_failed = false;
  } else if (keyword == "DIAGNOSTIC_LEVEL") {
    card_integer(d, card, s.diag_level);
  } else {
    return false;
  }
  return true;
}

void diag_print(diag_state& d, const diag_settings& s) {
  if (s.debug_mode) diag_write_block(d, {"", "Debug Mode:                     ON"});
}

}  // namespace xur
