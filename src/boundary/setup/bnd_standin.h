#pragma once
// Stand-in for the boundary module until it lands: no boundary cards, no
// boundaries; only the node strings that the mesh reader collects.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void bnd_default(model_run& run);
bool bnd_card(model_run& run, card_stream& cards, const std::string& keyword);
void bnd_init(model_run& run);
void bnd_print(model_run& run);

}  // namespace xur
