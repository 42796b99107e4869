#pragma once
// Stand-in for the boundary cards, set-up and summary until they land: no
// boundary cards; the set-up makes the string list and the closed faces
// from whatever records exist.

#include <string>

namespace xur {

struct model_run;
class card_stream;

bool bnd_card(model_run& run, card_stream& cards, const std::string& keyword);
void bnd_init(model_run& run);
void bnd_print(model_run& run);

}  // namespace xur
