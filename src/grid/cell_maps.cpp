#include "grid/cell_maps.h"

#include <algorithm>
#include <string>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"

namespace xur {

namespace {

bool selected(const array1<int>& iwet, int a, int all_cells) {
  return all_cells == 1 || iwet(a) == 1;
}

}  // namespace

void cell_full2active(diag_state& d, const grid_geometry& g, int n, array1<int>& cells) {
  n = std::min(n, cells.size());
  for (int i = 1; i <= n; ++i) {
    const int k = cells(i);
    const int a = g.active_cell(k);
    if (a == 0) {
      diag_error(d, "Problem mapping cell from full grid to active", "  Cell: " + ff::I(k, 0),
                 "  Check all cell references including cell strings and structures.");
    }
    cells(i) = a;
  }
}

void scal_active2full(const grid_geometry& g, const array1<int>& iwet, const array1<real>& src,
                      array1<real>& dst, int all_cells) {
  dst.resize(g.ncellsfull, cell_null_value);
  for (int k = 1; k <= g.ncellsfull; ++k) {
    const int a = g.full2active(k);
    if (a == 0 || !selected(iwet, a, all_cells)) continue;
    dst(k) = src(a);
  }
}

void vec_active2full(const grid_geometry& g, const array1<int>& iwet, const array1<real>& src_x,
                     const array1<real>& src_y, array1<real>& dst, int all_cells) {
  dst.resize(2 * g.ncellsfull, cell_null_value);
  for (int k = 1; k <= g.ncellsfull; ++k) {
    const int a = g.full2active(k);
    if (a == 0 || !selected(iwet, a, all_cells)) continue;
    dst(2 * k - 1) = src_x(a);
    dst(2 * k) = src_y(a);
  }
}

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

  std::vector<real> lats(static_cast<std::size_t>(std::max(g.ncellsfull, 0)));
  int status = -1;
  {
    nl_file_handle file;
    nl_group_handle group;
    // A path without a group would read the file's root: that is no
    // latitude group either.
    if (file.open(file_name, true) >= 0 && !group_path.empty() && group.open(file.id(), group_path) >= 0)
      nl_read_property_float(group.id(), "Lats", g.ncellsfull, nl_span<nl_real>(lats), status);
  }

  // Zero latitudes would silently remove the Coriolis force: stop instead.
  if (status < 0) {
    diag_error(run.diag, "Error reading cell latitudes from: " + file_name, "  Path: " + card_path);
  }

  if (cell_lat.size() < g.ncellsD) cell_lat.resize(g.ncellsD);
  for (int k = 1; k <= g.ncellsfull; ++k) {
    const int a = g.full2active(k);
    if (a != 0) cell_lat(a) = lats[static_cast<std::size_t>(k - 1)];
  }
}

}  // namespace xur
