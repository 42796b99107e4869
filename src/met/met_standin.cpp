#include "met/met_standin.h"

namespace xur {

void met_default(model_run&) {}
bool met_cards(model_run&, card_stream&, const std::string&) { return false; }
void met_init(model_run&) {}
void met_print(model_run&) {}

}  // namespace xur
