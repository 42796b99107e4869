#pragma once
// Stand-in for the boundary cards and summary until they land: no
// boundary cards, no summary.

#include <string>

namespace xur {

struct model_run;
class card_stream;

bool bnd_card(model_run& run, card_stream& cards, const std::string& keyword);
void bnd_print(model_run& run);

}  // namespace xur
