#pragma once
// The output module's defaults and card routine: simulation label and
// output path, time lists, list numbers of the output groups,
// observation-cell blocks and their increments, compression, the output
// switches, file-name cards, cards kept for old card files, and the
// save-point cards.

#include <string>

namespace xur {

struct model_run;
class card_stream;

// Output defaults, in the defaults pass after the roller's.
void out_default(model_run& run);

// Claims and reads the card whose keyword the card loop read; false when
// the keyword is none of the output module's.
bool out_cards(model_run& run, card_stream& cards, const std::string& keyword);

// Reads the cell ids that follow an observation-cell block card, one per
// line (blank and comment lines between them), into observation group k
// (1 to 4), replacing its cells. The list ends at a line whose first word
// ends in "_OBS_CELLS_END" (consumed), at a card of the card file (given
// back to the card loop), or at the end of the file. Any other line, a 0
// included, stops the run as an unknown keyword of the block.
void obs_cells_block(model_run& run, card_stream& cards, int k);

}  // namespace xur
