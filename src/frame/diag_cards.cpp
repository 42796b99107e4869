#include "frame/diag_cards.h"

#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/input_files.h"
#include "frame/text.h"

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
    // A relative name is taken from the card file's folder, as the grid
    // files are, so that a run does not depend on where it was started.
    const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' ||
                                            (name.size() > 1 && name[1] == ':'));
    const std::string path = absolute ? name : path_directory(card.name()) + name;
    // The lock file is empty and so would pass for a new diagnostic file;
    // written into, it would no longer keep a second run out. The file the
    // messages go to already may be named again.
    if (find_input_file({{"", d.diag_file}}, path) == nullptr) {
      refuse_output_over_input(d, d.inputs, "DIAGNOSTIC_FILE", path);
    }
    // Later messages go to the new file; a file that could not be written
    // before is tried afresh. Any file that is not a diagnostic file (the
    // card file itself, a grid file) is never written into.
    if (!diag_switch_file(d, path)) {
      diag_error(d, "Invalid Card Specification: ", card.line(),
                 "  The file exists and is not a diagnostic file of XUR: " + path);
    }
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
