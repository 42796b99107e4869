#pragma once
// The diagnostics module: the debug switch that makes other modules write
// extra checks, and the cards that move the diagnostic file.

#include <string>

namespace xur {

struct diag_state;
class card_stream;

struct diag_settings {
  bool debug_mode = false;
  int diag_level = 0;  // DIAGNOSTIC_LEVEL; nothing else reads it
};

void diag_default(diag_settings& s);
// DEBUG_MODE, DIAGNOSTIC_MODE, DIAGNOSTIC_FILE and DIAGNOSTIC_LEVEL; false
// for any other keyword.
bool diag_cards(diag_state& d, diag_settings& s, const card_stream& card, const std::string& keyword);
// Writes the debug line when debug mode is on; nothing otherwise.
void diag_print(diag_state& d, const diag_settings& s);

}  // namespace xur
