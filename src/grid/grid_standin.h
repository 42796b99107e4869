#pragma once
// Stand-in for the grid module until its cards, readers and geometry land:
// an empty grid (no cells) whatever the cards say.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
class card_stream;

struct grid_settings {
  int grid_type = 0;  // 0 Cartesian from a model data file, 1 telescoping, 2 unstructured mesh
};

struct grid_geometry {
  int ncells = 0;   // active cells
  int ncellsD = 0;  // active and ghost cells
  array1<real> zb, zbx, zby;  // bed elevation and its slopes per cell
  array2<real> zbk;           // bed elevation per face slot and cell
};

void grid_default(model_run& run);
bool grid_cards(model_run& run, card_stream& cards, const std::string& keyword);
void read_grid_nolu(model_run& run);
void read_telescoping(model_run& run);
void read_2dm(model_run& run);
void geometry_cartesian(model_run& run);
void geometry_unstructured(model_run& run);
void grid_print(model_run& run);

}  // namespace xur
