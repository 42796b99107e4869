#pragma once
// Stand-in for the parts of output and statistics that have not landed:
// no statistics cards or files, no debug datasets.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void stat_default(model_run& run);
bool stat_cards(model_run& run, card_stream& cards, const std::string& keyword);
void stat_init(model_run& run);
void stat_print(model_run& run);
void stat_write_flow(model_run& run);
void stat_write_sed(model_run& run);
void stat_write_sal(model_run& run);

}  // namespace xur
