#include "grid/grid_kind_effect.h"

#include <utility>

#include "frame/diag.h"
#include "grid/grid_record.h"
#include "run/model_run.h"

namespace xur {

std::string grid_kind_phrase(const model_run& run) {
  switch (run.grid.grid_type) {
    case grid_telescoping: return "a telescoping grid";
    case grid_mesh: return "a mesh";
    default: return "a Cartesian grid";
  }
}

void warn_no_effect_on_grid(model_run& run, const std::string& card, const std::string& instead) {
  diag_warning(run.diag, card + " has no effect on " + grid_kind_phrase(run), "  " + instead);
}

void warn_grid_cards_without_effect(model_run& run) {
  if (run.grid.grid_type == grid_mesh) {
    const char* const placed = "A mesh gives its nodes in the coordinates of its projection";
    if (run.grid.x_origin != 0.0f) warn_no_effect_on_grid(run, "GRID_ORIGIN_X", placed);
    if (run.grid.y_origin != 0.0f) warn_no_effect_on_grid(run, "GRID_ORIGIN_Y", placed);
    return;
  }
  out_settings& o = run.output.settings;
  const char* const mesh_only = "The connectivity and geometry listings are written for a mesh only";
  for (const auto& [on, card] : {std::pair<bool*, const char*>{&o.cell2cell_output, "CELL_TO_CELL_OUTPUT"},
                                 {&o.cell2node_output, "CELL_TO_NODE_OUTPUT"},
                                 {&o.node2cell_output, "NODE_TO_CELL_OUTPUT"},
                                 {&o.geo_output, "GEOMETRY_OUTPUT"}}) {
    if (*on) warn_no_effect_on_grid(run, card, mesh_only);
    *on = false;
  }
}

}  // namespace xur
