#pragma once
// The diagnostics cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

// Describes as compile-time data the cards that diag_cards handles. The defaults repeat by hand
// what diag_default sets, OFF for false and 0 for the level, so a change belongs in both places.
inline constexpr card_ref diag_card_table[] = {
    {"DEBUG_MODE", "DIAGNOSTIC_MODE", card_value::on_off, "", "OFF", "Debug mode: stricter divergence checks (the velocity and water level limits) in the outer iterations."},
    {"DIAGNOSTIC_FILE", "", card_value::file, "", "XUR_DIAG.txt", "Diagnostic file for the later messages; a relative name lies beside the card file; a file that is not a diagnostic file stops the run."},
    {"DIAGNOSTIC_LEVEL", "", card_value::integer, "", "0", "Read and kept; no effect."},
};

}  // namespace xur
