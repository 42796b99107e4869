#include "boundary/setup/bnd_standin.h"

#include "run/model_run.h"

namespace xur {

void bnd_default(model_run& run) { run.node_strings = bnd_node_strings{}; }
bool bnd_card(model_run&, card_stream&, const std::string&) { return false; }
void bnd_init(model_run&) {}
void bnd_print(model_run&) {}

}  // namespace xur
