#include "boundary/setup/bnd_standin.h"

namespace xur {

void bnd_default(model_run&) {}
bool bnd_card(model_run&, card_stream&, const std::string&) { return false; }
void bnd_init(model_run&) {}
void bnd_print(model_run&) {}

}  // namespace xur
