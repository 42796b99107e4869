#include "output/out_standin.h"

#include "frame/card_values.h"
#include "run/model_run.h"

namespace xur {

void out_default(model_run& run) { run.output = out_settings{}; }
void stat_default(model_run& run) { run.stats = stat_groups{}; }
bool out_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  out_settings& o = run.output;
  bool* sw = nullptr;
  if (keyword == "CELL_TO_NODE_OUTPUT" || keyword == "OUTPUT_CELL_TO_NODE") {
    sw = &o.cell2node_output;
  } else if (keyword == "CELL_TO_CELL_OUTPUT" || keyword == "OUTPUT_CELL_TO_CELL") {
    sw = &o.cell2cell_output;
  } else if (keyword == "NODE_TO_CELL_OUTPUT" || keyword == "OUTPUT_NODE_TO_CELL") {
    sw = &o.node2cell_output;
  } else if (keyword == "GEOMETRY_OUTPUT" || keyword == "OUTPUT_GEOMETRY" || keyword == "GEO_CELLS_OUTPUT" ||
             keyword == "OUTPUT_GEO_CELLS") {
    sw = &o.geo_output;
  } else {
    return false;
  }
  card_boolean(run.diag, cards, *sw);
  return true;
}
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
