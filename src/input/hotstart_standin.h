#pragma once
// Stand-in for the initial condition and hot start module until it lands:
// a cold start, no hot start output, no cards claimed.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void hotstart_default(model_run& run);
bool hotstart_cards(model_run& run, card_stream& cards, const std::string& keyword);
void hotstart_print(model_run& run);
void read_initial_cond(model_run& run);
void hotstart_init(model_run& run);
void hotstart_write(model_run& run);

}  // namespace xur
