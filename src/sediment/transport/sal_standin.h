#pragma once
// Stand-in for sediment and salinity transport until they land: salinity
// stays off, no card is claimed and its step does nothing.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void sal_default(model_run& run);
bool sal_cards(model_run& run, card_stream& cards, const std::string& keyword);
void sal_init(model_run& run);
void sal_print(model_run& run);
void sal_step(model_run& run);

}  // namespace xur
