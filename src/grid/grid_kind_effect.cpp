/*
 * Warns about cards that do not act on the grid in use and switches off the settings that its kind
 * cannot use, so that code running later sees only what applies. warn_grid_cards_without_effect
 * needs the final grid_type, and each warning has to come before its setting is cleared, because
 * it tests that same setting. The warnings that depend on the grid kind share their wording
 * through the two small functions.
 */
#include "grid/grid_kind_effect.h"

#include <utility>

#include "frame/diag.h"
#include "frame/input_files.h"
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
  grid_settings& s = run.grid;
  // The Coriolis parameter needs latitudes only.
  if (!s.cell_lon_path.empty() || !s.cell_lon_file.empty()) {
    diag_warning(run.diag, "CELL_LONGITUDES has no effect: no longitude is read",
                 "  The Coriolis parameter takes the latitudes of CELL_LATITUDES or AVERAGE_LATITUDE");
  }
  // The depths always come from the grid file: a bathymetry card that names
  // another file must not look as if that file were read.
  if (s.grid_type == grid_cartesian && !s.depth_dataset_path.empty() && !s.depth_dataset_file.empty() &&
      !find_input_file({{"GRID_FILE", run.files.grid_file}}, s.depth_dataset_file)) {
    // The file word is compared with GRID_FILE alone, so a card that names the grid file itself
    // gives no warning.
    diag_warning(run.diag, "BATHYMETRY_DATASET names " + s.depth_dataset_file + ", which is not read",
                 "  The depths are read from " + s.depth_dataset_path + " in the grid file " + run.files.grid_file);
  }
  if (s.grid_type != grid_cartesian) {
    const std::string own = s.grid_type == grid_mesh ? "A mesh takes its elements and depths from its .2dm file"
                                                     : "A telescoping grid takes its cells and depths from its own file";
    if (!s.depth_dataset_path.empty()) warn_no_effect_on_grid(run, "BATHYMETRY_DATASET", own);
    if (!s.cell_types_path.empty()) warn_no_effect_on_grid(run, "GRID_CELL_TYPES", own);
    s.depth_dataset_path.clear();
    s.cell_types_path.clear();
  }
  // A mesh keeps its listing switches as the cards set them; what follows concerns the other two
  // kinds.
  if (s.grid_type == grid_mesh) return;
  out_settings& o = run.output.settings;
  const char* const mesh_only = "The connectivity and geometry listings are written for a mesh only";
  // Each pair holds the address of a switch, not its value, so the loop can turn the switch itself
  // off after the warning.
  for (const auto& [on, card] : {std::pair<bool*, const char*>{&o.cell2cell_output, "CELL_TO_CELL_OUTPUT"},
                                 {&o.cell2node_output, "CELL_TO_NODE_OUTPUT"},
                                 {&o.node2cell_output, "NODE_TO_CELL_OUTPUT"},
                                 {&o.geo_output, "GEOMETRY_OUTPUT"}}) {
    if (*on) warn_no_effect_on_grid(run, card, mesh_only);
    *on = false;
  }
}

}  // namespace xur
