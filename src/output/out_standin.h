#pragma once
// Stand-in for output and statistics until they land: of the output cards
// only the switches of the grid's connectivity and geometry listings, no
// observation cells or save points, every statistics group off, and
// nothing written.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void out_default(model_run& run);
void stat_default(model_run& run);
bool out_cards(model_run& run, card_stream& cards, const std::string& keyword);
bool stat_cards(model_run& run, card_stream& cards, const std::string& keyword);
void out_files_init(model_run& run);
void obs_files_init(model_run& run);
void savept_init(model_run& run);
void stat_init(model_run& run);
void out_print(model_run& run);
void stat_print(model_run& run);
void out_step(model_run& run);
void stat_write_flow(model_run& run);
void stat_write_sed(model_run& run);
void stat_write_sal(model_run& run);

}  // namespace xur
