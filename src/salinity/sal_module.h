#pragma once
// The salinity module as the card reader and the flow driver call it:
// defaults, cards and summary of the settings, the initial field, and the
// transport step of every flow time step.
//
// Behind this header: sal_cards.cpp, sal_init.cpp, sal_step.cpp.

#include <string>

namespace xur {

struct model_run;
class card_stream;

// Every setting at its default, no salinity boundary.
void sal_default(model_run& run);
// Claims the salinity cards (true) and reads their values from the card's
// line; a salinity boundary block is read to its end line.
bool sal_cards(model_run& run, card_stream& cards, const std::string& keyword);
// The settings summary: console, then the diagnostic file.
void sal_print(model_run& run);

// Builds the salinity boundaries and the salinity field: a constant, a
// dataset or a scatter set of measured points.
void sal_init(model_run& run);
// A run without salinity: the salinity sub-blocks of its boundary blocks
// are not used, which a warning says, naming their lines.
void sal_unused_sub_blocks(model_run& run);

// One implicit transport step of the salinity field with the fluxes of the
// flow step just completed.
void sal_step(model_run& run);

}  // namespace xur
