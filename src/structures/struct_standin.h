#pragma once
// Stand-in for the structures module until its cards and set-up land: the
// card routine claims the tide gate, weir and culvert blocks and reads them;
// the one-line cards and the rubble-mound block stay unclaimed, and nothing
// acts on the flow.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void struct_default(model_run& run);
bool struct_card(model_run& run, card_stream& cards, const std::string& keyword);
void struct_init(model_run& run);
void struct_print(model_run& run);


}  // namespace xur
