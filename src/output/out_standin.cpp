#include "output/out_standin.h"

#include "run/model_run.h"

namespace xur {

void out_default(model_run& run) { run.output = out_settings{}; }
void stat_default(model_run& run) { run.stats = stat_groups{}; }
bool out_cards(model_run&, card_stream&, const std::string&) { return false; }
bool stat_cards(model_run&, card_stream&, const std::string&) { return false; }
void out_files_init(model_run&) {}
void obs_files_init(model_run&) {}
void savept_init(model_run&) {}
void stat_init(model_run&) {}
void out_print(model_run&) {}
void stat_print(model_run&) {}
void out_step(model_run&) {}
void stat_write_flow(model_run&) {}
void stat_write_sed(model_run&) {}
void stat_write_sal(model_run&) {}

}  // namespace xur
