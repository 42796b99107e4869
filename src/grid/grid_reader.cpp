#include "grid/grid_reader.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "grid/grid_record.h"
#include "grid/grid_limits.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The neighbour across face k (a face_direction) is at column i + di[k],
// row j + dj[k].
constexpr int di[5] = {0, 0, 1, 0, -1};
constexpr int dj[5] = {0, 1, 0, -1, 0};

// The grid file, open for reading while the reader needs it. Every failure
// names the file and the item that could not be had; the file and its
// groups are closed however the reader leaves.
class grid_file_reader {
 public:
  grid_file_reader(diag_state& d, const std::string& name) : d_(d), name_(name) {
    if (file_.open(name_, true) < 0) {
      // A missing file is named as such by the fatal path; a file that is
      // there is of a kind this reader does not know.
      if (!file_exists(name_)) diag_error(d_, "Problem reading grid file: ", name_);
      diag_error(d_, "Problem reading grid file: ", name_,
                 "  Not a model data file (HDF5). The grids read: a Cartesian grid in a model data file and a "
                 "mesh in a .2dm file (GRID_FILE), a telescoping grid (TELESCOPING_FILE)");
    }
  }
  grid_file_reader(const grid_file_reader&) = delete;
  grid_file_reader& operator=(const grid_file_reader&) = delete;

  [[noreturn]] void fail(const std::string& item, const std::string& why = "") {
    if (why.empty()) diag_error(d_, "Problem reading grid file: ", name_, "  Item: " + item);
    diag_error(d_, "Problem reading grid file: ", name_, "  Item: " + item, "  " + why);
  }

  // A group (or a dataset group) at `path`; `item` names what it was
  // opened for.
  hid_t group(const std::string& path, const std::string& item) {
    groups_.emplace_back();
    if (groups_.back().open(file_.id(), path) < 0) fail(item);
    return groups_.back().id();
  }

  int property_count(hid_t group, const std::string& prefix, const std::string& name) {
    int count = 0, status = -1;
    nl_get_property_count(group, name, count, status);
    if (status == nl_err_range) {
      diag_error(d_, "Grid is too large", "  File: " + name_, "  Item: " + prefix + name,
                 "  More values than " + std::to_string(max_cell_count));
    }
    if (status < 0 || count < 0) fail(prefix + name);
    return count;
  }

  // A property whose dataspace declares more values than the file stores
  // would read back as fill values: it is refused before anything is sized
  // from its count.
  void require_stored(hid_t group, const std::string& prefix, const std::string& name, int count) {
    int stored = 0, status = -1;
    nl_prop_values_stored(group, name, stored, status);
    if (status < 0) fail(prefix + name);
    if (stored != 1) fail(prefix + name, "The file does not hold the " + std::to_string(count) + " values declared");
  }

  void read_floats(hid_t group, const std::string& prefix, const std::string& name, std::vector<real>& v) {
    int status = -1;
    nl_read_property_float(group, name, static_cast<int>(v.size()), nl_span<real>(v), status);
    if (status < 0) fail(prefix + name);
  }

  void read_ints(hid_t group, const std::string& prefix, const std::string& name, std::vector<int>& v) {
    int status = -1;
    nl_read_property_int(group, name, static_cast<int>(v.size()), nl_span<int>(v), status);
    if (status < 0) fail(prefix + name);
  }

  // Step 1 of the scalar dataset at `path`, which must hold exactly
  // v.size() values per step.
  void read_first_step(const std::string& path, std::vector<real>& v) {
    const hid_t dataset = group(path, path);
    int n = 0, status = -1;
    nl_dset_get_num_values(dataset, n, status);
    if (status < 0) fail(path);
    if (n != static_cast<int>(v.size())) {
      fail(path, "Values per step: " + std::to_string(n) + ", grid cells: " + std::to_string(v.size()));
    }
    nl_read_scalar_timestep_float(dataset, 1, n, nl_span<real>(v), status);
    if (status < 0) fail(path);
  }

 private:
  diag_state& d_;
  std::string name_;
  nl_file_handle file_;
  std::vector<nl_group_handle> groups_;
};

// A path up to and including its last (first) "/"; empty without one.
std::string up_to_last_slash(const std::string& path) {
  const auto at = path.rfind('/');
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}
std::string up_to_first_slash(const std::string& path) {
  const auto at = path.find('/');
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// Cell edges must rise from a positive first value, or the cell sizes
// would not be sizes; an edge that is no finite number gives no size
// either. The number (from 1) of the first edge that breaks the rule; 0
// when none does.
int first_bad_edge(const std::vector<real>& edges) {
  real last = 0.0f;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    if (!(edges[k] > last) || !std::isfinite(edges[k])) return static_cast<int>(k) + 1;
    last = edges[k];
  }
  return 0;
}

}  // namespace

namespace {

// What the grid file gives: the cell edges along each axis (m), the cell
// types and depths (m, positive downwards) of every grid-file cell.
struct cartesian_file_data {
  std::vector<real> coords_i, coords_j, depth;
  std::vector<int> types;
};

// The cell counts: the cell types must number ni x nj. Ghost cells come
// behind the open faces of active cells, so their count depends on the cell
// types; but the most these dimensions can give is known now, and a grid
// whose count could pass the limit is refused before gigabytes of arrays
// are read only to find it too large. An active cell has at most four open
// faces, and the faces it shares with inactive cells are at most four per
// inactive cell plus the border: at most 5/2 of the cells and the border
// faces.
void check_dimensions(model_run& run, const std::string& type_group, const std::string& coord_group) {
  const grid_settings& s = run.grid;
  const grid_geometry& g = run.geometry;
  diag_state& d = run.diag;
  if (static_cast<long long>(s.ni) * s.nj != g.ncellsfull) {
    diag_error(d, "Grid structure is not understood by this code", "  File: " + run.files.grid_file,
               "  " + type_group + "CellTypes: " + std::to_string(g.ncellsfull) + " values",
               "  " + coord_group + "CoordsI: " + std::to_string(s.ni) + " values, " + coord_group +
                   "CoordsJ: " + std::to_string(s.nj) + " values");
  }
  const long long border = 2LL * (s.ni + s.nj);
  const long long most = (5LL * g.ncellsfull) / 2 + border;
  if (most > max_cell_count) {
    diag_error(d, "Grid is too large", "  File: " + run.files.grid_file, "  Item: " + type_group + "CellTypes",
               "  " + std::to_string(s.ni) + " x " + std::to_string(s.nj) + " cells can number up to " +
                   std::to_string(most) + " with their ghost cells, more than " + std::to_string(max_cell_count));
  }
}

void read_cell_edges(grid_file_reader& file, hid_t cg, const std::string& coord_group, const grid_settings& s,
                     cartesian_file_data& data) {
  file.require_stored(cg, coord_group, "CoordsI", s.ni);
  file.require_stored(cg, coord_group, "CoordsJ", s.nj);
  data.coords_i.resize(s.ni);
  data.coords_j.resize(s.nj);
  file.read_floats(cg, coord_group, "CoordsI", data.coords_i);
  file.read_floats(cg, coord_group, "CoordsJ", data.coords_j);
  for (const auto& [edges, name] : {std::pair{&data.coords_i, "CoordsI"}, std::pair{&data.coords_j, "CoordsJ"}}) {
    if (const int bad = first_bad_edge(*edges)) {
      file.fail(coord_group + name, "Values must rise from a first value above 0 and be finite; value " +
                                        std::to_string(bad) + " does not");
    }
  }
}

// The cell types and the first step of the depths. The depth of an active
// cell becomes its bed; one that is no number would spread through every
// equation. Inactive cells are never read.
void read_types_and_depths(grid_file_reader& file, hid_t tg, const std::string& type_group, const grid_settings& s,
                           int ncellsfull, cartesian_file_data& data) {
  file.require_stored(tg, type_group, "CellTypes", ncellsfull);
  data.types.resize(ncellsfull);
  file.read_ints(tg, type_group, "CellTypes", data.types);
  data.depth.resize(ncellsfull);
  file.read_first_step(s.depth_dataset_path, data.depth);
  for (std::size_t k = 0; k < data.depth.size(); ++k) {
    if (data.types[k] >= 1 && !std::isfinite(data.depth[k])) {
      const int cell = static_cast<int>(k) + 1;
      file.fail(s.depth_dataset_path, "Depth is not finite at grid cell " + std::to_string(cell) +
                                          " (i=" + std::to_string((cell - 1) % s.ni + 1) +
                                          ", j=" + std::to_string((cell - 1) / s.ni + 1) + ")");
    }
  }
}

// The grid file, read and checked; the file is closed on return.
cartesian_file_data read_cartesian_file(model_run& run, const std::string& type_group,
                                        const std::string& coord_group) {
  grid_settings& s = run.grid;
  grid_geometry& g = run.geometry;
  cartesian_file_data data;
  grid_file_reader file(run.diag, run.files.grid_file);
  const hid_t tg = file.group(type_group, type_group + "CellTypes");
  g.ncellsfull = file.property_count(tg, type_group, "CellTypes");
  const hid_t cg = file.group(coord_group, coord_group + "CoordsI");
  s.ni = file.property_count(cg, coord_group, "CoordsI");
  s.nj = file.property_count(cg, coord_group, "CoordsJ");
  check_dimensions(run, type_group, coord_group);
  read_cell_edges(file, cg, coord_group, s, data);
  read_types_and_depths(file, tg, type_group, s, g.ncellsfull, data);
  return data;
}

// Which cells of the ni x nj grid are active, by column i and row j.
struct active_mask {
  int ni, nj;
  const std::vector<int>& types;
  int full(int i, int j) const { return i + (j - 1) * ni; }
  bool operator()(int i, int j) const {
    return i >= 1 && i <= ni && j >= 1 && j <= nj && types[full(i, j) - 1] >= 1;
  }
};

// Active cells, and one ghost cell behind each of their open faces;
// counted wide, as four ghost cells per active cell can pass what an int
// numbers. Sets ncells and ncellsD.
void count_cells(model_run& run, const active_mask& active, const std::string& type_group) {
  long long active_count = 0, open_faces = 0;
  for (int j = 1; j <= active.nj; ++j) {
    for (int i = 1; i <= active.ni; ++i) {
      if (!active(i, j)) continue;
      ++active_count;
      for (int k = 1; k <= 4; ++k) open_faces += active(i + di[k], j + dj[k]) ? 0 : 1;
    }
  }
  if (active_count == 0) {
    diag_error(run.diag, "Problem reading grid file: ", run.files.grid_file, "  Item: " + type_group + "CellTypes",
               "  No cell is active");
  }
  run.geometry.ncellsD = checked_cell_count(run.diag, run.files.grid_file, active_count + open_faces);
  run.geometry.ncells = static_cast<int>(active_count);
}

// The active cells in grid-file order: their column and row, bed, sizes
// and centres, and the maps between active and grid-file numbers.
void place_active_cells(grid_geometry& g, const active_mask& active, const cartesian_file_data& data) {
  const int nd = g.ncellsD;
  g.cell_i.resize(nd, 0);
  g.cell_j.resize(nd, 0);
  g.zb.resize(nd, 0.0f);
  g.zbk.resize(g.nfacemax, nd, 0.0f);
  g.x.resize(nd, 0.0f);
  g.y.resize(nd, 0.0f);
  g.dx.resize(nd, 0.0f);
  g.dy.resize(nd, 0.0f);
  g.full2active.resize(g.ncellsfull, 0);
  g.active2full.resize(nd, 0);  // ghost cells have no grid-file cell

  const std::vector<real>& ci = data.coords_i;
  const std::vector<real>& cj = data.coords_j;
  int n = 0;
  for (int j = 1; j <= active.nj; ++j) {
    for (int i = 1; i <= active.ni; ++i) {
      const int k = active.full(i, j);
      if (!active(i, j)) continue;
      ++n;
      g.full2active(k) = n;
      g.active2full(n) = k;
      g.cell_i(n) = i;
      g.cell_j(n) = j;
      g.zb(n) = -data.depth[k - 1];
      g.dx(n) = i == 1 ? ci[0] : ci[i - 1] - ci[i - 2];
      g.dy(n) = j == 1 ? cj[0] : cj[j - 1] - cj[j - 2];
      g.x(n) = ci[i - 1] - g.dx(n) / 2.0f;
      g.y(n) = cj[j - 1] - g.dy(n) / 2.0f;
    }
  }
}

// Neighbours across the four faces; then ghost cells: a copy of their cell
// moved by one cell size across the open face, leading back to it through
// the opposite face.
void link_cells(grid_geometry& g, const active_mask& active) {
  const int ncells = g.ncells;
  g.cell2cell.resize(g.nfacemax, g.ncellsD, 0);
  for (int c = 1; c <= ncells; ++c) {
    const int i = g.cell_i(c), j = g.cell_j(c);
    for (int k = 1; k <= 4; ++k) {
      if (active(i + di[k], j + dj[k])) g.cell2cell(k, c) = g.full2active(active.full(i + di[k], j + dj[k]));
    }
  }
  g.cell_types.clear();

  int ghost = ncells;
  for (int c = 1; c <= ncells; ++c) {
    for (int k = 1; k <= 4; ++k) {
      if (g.cell2cell(k, c) >= 1) continue;
      ++ghost;
      g.cell2cell(k, c) = ghost;
      g.cell2cell(opposite_face(k), ghost) = c;
      g.dx(ghost) = g.dx(c);
      g.dy(ghost) = g.dy(c);
      g.zb(ghost) = g.zb(c);
      g.x(ghost) = g.x(c) + static_cast<real>(di[k]) * g.dx(c);
      g.y(ghost) = g.y(c) + static_cast<real>(dj[k]) * g.dy(c);
    }
  }

  g.ncface.resize(g.ncellsD, 4);
  g.face_dir.resize(g.nfacemax, g.ncellsD, 0);
  for (int c = 1; c <= ncells; ++c) {
    for (int k = 1; k <= 4; ++k) g.face_dir(k, c) = k;
  }
}

// An active cell needs at least one active neighbour.
void refuse_lone_cells(const grid_geometry& g, diag_state& d) {
  for (int c = 1; c <= g.ncells; ++c) {
    bool alone = true;
    for (int k = 1; k <= 4; ++k) alone = alone && g.cell2cell(k, c) > g.ncells;
    if (alone) {
      diag_error(d, "Invalid ocean cell at:", "i=" + ff::I(g.cell_i(c), 6) + " j=" + ff::I(g.cell_j(c), 6));
    }
  }
}

void read_cartesian(model_run& run) {
  grid_geometry& g = run.geometry;
  const grid_settings& s = run.grid;
  g.nfacemax = 4;
  g.nfaceaxis = 2;
  const std::string type_group = up_to_last_slash(s.cell_types_path);
  const std::string coord_group = up_to_first_slash(s.depth_dataset_path);

  const cartesian_file_data data = read_cartesian_file(run, type_group, coord_group);
  const active_mask active{s.ni, s.nj, data.types};
  count_cells(run, active, type_group);
  place_active_cells(g, active, data);
  link_cells(g, active);
  refuse_lone_cells(g, run.diag);
}

}  // namespace

void read_grid_nolu(model_run& run) {
  read_grid_file_guarded(run.diag, run.files.grid_file, [&] { read_cartesian(run); });
}

}  // namespace xur
