#pragma once
// Stand-in for the sediment input and bed set-up until it lands: sediment
// transport stays off and no sediment card is claimed.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void sed_default(model_run& run);
bool sed_cards(model_run& run, card_stream& cards, const std::string& keyword);
void sed_init(model_run& run);
void sed_print(model_run& run);

}  // namespace xur
