#include "sediment/setup/sed_standin.h"

#include "run/model_run.h"

namespace xur {

void sed_default(model_run& run) { run.sediment.settings = sed_params{}; }
bool sed_cards(model_run&, card_stream&, const std::string&) { return false; }
void sed_init(model_run&) {}
void sed_print(model_run&) {}

}  // namespace xur
