#include "boundary/setup/bnd_standin.h"

namespace xur {

bool bnd_card(model_run&, card_stream&, const std::string&) { return false; }

void bnd_print(model_run&) {}

}  // namespace xur
