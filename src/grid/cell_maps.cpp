#include "grid/cell_maps.h"

#include <algorithm>
#include <string>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"

namespace xur {

namespace {

// A mesh keeps no grid-file map: its dataset locations are nodes.
bool on_nodes(const grid_geometry& g) { return grid_is_mesh(g); }

// Grid-file cells to active cells: each grid-file cell with an active
// cell gives it its value.
void scal_full2active(const grid_geometry& g, const array1<real>& src, array1<real>& dst) {
  for (int k = 1; k <= g.ncellsfull; ++k) {
    const int a = g.full2active(k);
    if (a != 0) dst(a) = src(k);
  }
}

void vec_full2active(const grid_geometry& g, const array1<real>& src, array1<real>& dst_x,
                     array1<real>& dst_y) {
  for (int k = 1; k <= g.ncellsfull; ++k) {
    const int a = g.full2active(k);
    if (a == 0) continue;
    dst_x(a) = src(2 * k - 1);
    dst_y(a) = src(2 * k);
  }
}

// Mesh nodes to cells: each active cell takes the plain mean of the values
// at its ncface corner nodes (cell2node).
void node_to_cell_average(const grid_geometry& g, const array1<real>& node, array1<real>& cell) {
  for (int i = 1; i <= g.ncells; ++i) {
    const int n = g.ncface(i);
    real sum = 0.0f;
    for (int k = 1; k <= n; ++k) sum += node(g.cell2node(k, i));
    cell(i) = sum / static_cast<real>(n);
  }
}

void node_to_cell_average_vector(const grid_geometry& g, const array1<real>& node, array1<real>& x,
                                 array1<real>& y) {
  for (int i = 1; i <= g.ncells; ++i) {
    const int n = g.ncface(i);
    real sx = 0.0f, sy = 0.0f;
    for (int k = 1; k <= n; ++k) {
      const int m = g.cell2node(k, i);
      sx += node(2 * m - 1);
      sy += node(2 * m);
    }
    x(i) = sx / static_cast<real>(n);
    y(i) = sy / static_cast<real>(n);
  }
}

}  // namespace

void cell_full2active(diag_state& d, const grid_geometry& g, int n, array1<int>& cells,
                      const std::function<std::string(int entry)>& where) {
  n = std::min(n, cells.size());
  for (int i = 1; i <= n; ++i) {
    const int k = cells(i);
    const int a = g.active_cell(k);
    if (a == 0) {
      const std::string check = "  Check all cell references including cell strings and structures.";
      if (where) {
        const int count = g.file_cell_count();
        diag_error(d, "Problem mapping cell from full grid to active", "  Cell: " + ff::I(k, 0), where(i),
                   k >= 1 && k <= count ? std::string("  It is no active cell of the grid (a land or inactive cell)")
                                        : "  Cells of the grid file are numbered 1 to " + ff::I(count, 0));
      }
      diag_error(d, "Problem mapping cell from full grid to active", "  Cell: " + ff::I(k, 0), check);
    }
    cells(i) = a;
  }
}

void dataset_to_cells(const grid_geometry& g, const array1<real>& full, array1<real>& cells) {
  if (on_nodes(g)) {
    node_to_cell_average(g, full, cells);
  } else {
    scal_full2active(g, full, cells);
  }
}

void dataset_to_cells(const grid_geometry& g, const array1<real>& full, array1<real>& x, array1<real>& y) {
  if (on_nodes(g)) {
    node_to_cell_average_vector(g, full, x, y);
  } else {
    vec_full2active(g, full, x, y);
  }
}

void read_cell_latitudes(model_run& run, array1<real>& cell_lat) {
  grid_settings& s = run.grid;
  const grid_geometry& g = run.geometry;
  const std::string file_name = s.cell_lat_file;
  const std::string card_path = s.cell_lat_path;

  // The card's last component only marks where the group ends: the
  // property is always "Lats" of that group.
  const std::size_t slash = card_path.find_last_of('/');
  const std::string group_path = slash == std::string::npos ? "" : card_path.substr(0, slash + 1);
  s.cell_lat_path = group_path;

  array1<real> lats(std::max(g.ncellsfull, 0), 0.0f);
  int status = -1, stored = -1;
  {
    nl_file_handle file;
    nl_group_handle group;
    // A path without a group would read the file's root: that is no
    // latitude group either.
    if (file.open(file_name, true) >= 0 && !group_path.empty() && group.open(file.id(), group_path) >= 0) {
      int counted = -1;
      nl_get_property_count(group.id(), "Lats", stored, counted);
      if (counted < 0) stored = -1;
      nl_read_property_float(group.id(), "Lats", g.ncellsfull, nl_span<nl_real>(lats.vec()), status);
    }
  }

  // Zero latitudes would silently remove the Coriolis force: stop instead.
  // Latitudes of another grid name both counts.
  if (status < 0 && stored >= 0 && stored != g.ncellsfull) {
    diag_error(run.diag, "Error reading cell latitudes from: " + file_name, "  Path: " + card_path,
               "  It holds " + std::to_string(stored) + " latitudes; the grid has " + std::to_string(g.ncellsfull) +
                   (grid_is_mesh(g) ? " nodes" : " cells"));
  }
  if (status < 0) {
    diag_error(run.diag, "Error reading cell latitudes from: " + file_name, "  Path: " + card_path);
  }

  if (cell_lat.size() < g.ncellsD) cell_lat.resize(g.ncellsD);
  dataset_to_cells(g, lats, cell_lat);
}

}  // namespace xur
