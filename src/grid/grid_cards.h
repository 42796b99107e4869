#pragma once
// The grid module's defaults, card routine and settings summary.

#include <string>

namespace xur {

struct model_run;
class card_stream;

// Start values of the grid settings and of the grid record's counts.
void grid_default(model_run& run);
// Claims the grid cards and the grid's projection blocks; false for any
// other keyword.
bool grid_cards(model_run& run, card_stream& cards, const std::string& keyword);
// The grid summary, to the console and then to the diagnostic file.
void grid_print(model_run& run);

}  // namespace xur
