#pragma once
// The sediment module's defaults and its card routine. The card routine
// claims the sediment settings and hands the size-class and bed-layer cards
// and blocks on to their readers (sed_blocks.h).

#include <string>

namespace xur {

struct model_run;
class card_stream;

// Defaults pass: every setting to its default, the class and layer tables
// empty, the percentile slots mapped.
void sed_default(model_run& run);

// Offered every card line that the card routines ahead of it left; true
// when the keyword is a sediment card (its values are then read from the
// current line, and a block reads on to its end line).
bool sed_cards(model_run& run, card_stream& cards, const std::string& keyword);

}  // namespace xur
