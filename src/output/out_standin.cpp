#include "output/out_standin.h"

#include "output/diag_output.h"
#include "output/stat_reload.h"
#include "run/model_run.h"

namespace xur {

void stat_default(model_run& run) { run.stats = stat_groups{}; }
bool stat_cards(model_run&, card_stream&, const std::string&) { return false; }
void stat_init(model_run&) {}
void stat_print(model_run&) {}
// No statistics group exists yet: nothing to reload.
void stat_read_hotstart(model_run&) {}
void stat_write_flow(model_run&) {}
void stat_write_sed(model_run&) {}
void stat_write_sal(model_run&) {}
// No debug datasets are written yet.
void diag_output(model_run&) {}

}  // namespace xur
