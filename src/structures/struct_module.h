#pragma once
// The entry points of the structures module that the card reader calls:
// defaults, cards, the set-up once the grid is read, and the summary.
//
// Behind this header: struct_cards.cpp, struct_setup.cpp.

#include <string>

namespace xur {

struct model_run;
class card_stream;

// Every structure count to 0.
void struct_default(model_run& run);
// Claims the structure cards (one-line cards and blocks) by their exact
// upper-case keyword; false leaves the card to the next routine.
bool struct_card(model_run& run, card_stream& cards, const std::string& keyword);
// Builds the rubble mounds of the block, checks every structure, maps all
// structure cells to active cells and adjusts the bed at them.
void struct_init(model_run& run);
// "Structures ON/OFF" and the count of each type.
void struct_print(model_run& run);

}  // namespace xur
