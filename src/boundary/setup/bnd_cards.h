#pragma once
// The card routine of the boundary module: the velocity damping card, the
// boundary blocks, and the one-line boundary cards of older card files with
// their tidal constituent and harmonic lists.

#include <string>

namespace xur {

struct model_run;
class card_stream;

// Claims the boundary cards; false for any other keyword (compared
// exactly). The lists and blocks are read on from the card stream; the card
// loop goes on after the last line taken.
bool bnd_card(model_run& run, card_stream& cards, const std::string& keyword);

// Reads one boundary block, from the line after BOUNDARY_BEGIN (the current
// line) to BOUNDARY_END, and appends the record of its boundary type.
// At most 60 lines are read at the block's own level (sub-block lines
// aside): whatever follows them is left to the card loop.
void bnd_block_cards(model_run& run, card_stream& cards);

}  // namespace xur
