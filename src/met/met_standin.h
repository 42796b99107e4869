#pragma once
// Stand-in for the meteorological forcing until it lands: no wind or
// pressure cards, no forcing.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void met_default(model_run& run);
bool met_cards(model_run& run, card_stream& cards, const std::string& keyword);
void met_init(model_run& run);
void met_print(model_run& run);

}  // namespace xur
