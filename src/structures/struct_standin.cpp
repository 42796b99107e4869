#include "structures/struct_standin.h"

namespace xur {

void struct_default(model_run&) {}
bool struct_card(model_run&, card_stream&, const std::string&) { return false; }
void struct_init(model_run&) {}
void struct_print(model_run&) {}

}  // namespace xur
