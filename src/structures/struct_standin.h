#pragma once
// Stand-in for the hydraulic structures until they land: no structure
// cards, no structures.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void struct_default(model_run& run);
bool struct_card(model_run& run, card_stream& cards, const std::string& keyword);
void struct_init(model_run& run);
void struct_print(model_run& run);

}  // namespace xur
