#pragma once
// The diagnostics cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

inline constexpr card_ref diag_card_table[] = {
    {"DEBUG_MODE", "DIAGNOSTIC_MODE", card_value::on_off, "", "OFF", "Debug mode."},
    {"DIAGNOSTIC_FILE", "", card_value::file, "", "XUR_DIAG.txt", "Diagnostic file; a relative name lies beside the card file."},
    {"DIAGNOSTIC_LEVEL", "", card_value::integer, "", "0", "Level of detail of the diagnostic file."},
};

}  // namespace xur
