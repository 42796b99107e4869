#include "grid/grid_standin.h"

#include "run/model_run.h"

namespace xur {

void grid_default(model_run& run) {
  run.grid = grid_settings{};
  run.geometry = grid_geometry{};
}
bool grid_cards(model_run&, card_stream&, const std::string&) { return false; }
void read_grid_nolu(model_run&) {}
void read_telescoping(model_run&) {}
void read_2dm(model_run&) {}
void geometry_cartesian(model_run&) {}
void geometry_unstructured(model_run&) {}
void grid_print(model_run&) {}

}  // namespace xur
