#include "output/out_standin.h"

#include "output/save_points.h"
#include "output/stat_reload.h"
#include "run/model_run.h"

namespace xur {

void stat_default(model_run& run) { run.stats = stat_groups{}; }
bool stat_cards(model_run&, card_stream&, const std::string&) { return false; }
void obs_files_init(model_run&) {}
// Keeps each point as the cards hand it; the save-point switch stays off,
// so nothing is set up or written.
void savept_point(model_run& run, const savept_entry& point) { run.output.savept.entered.push_back(point); }
void savept_init(model_run&) {}
void stat_init(model_run&) {}
void stat_print(model_run&) {}
// No statistics group exists yet: nothing to reload.
void stat_read_hotstart(model_run&) {}
void stat_write_flow(model_run&) {}
void stat_write_sed(model_run&) {}
void stat_write_sal(model_run&) {}

}  // namespace xur
