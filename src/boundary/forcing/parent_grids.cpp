/*
 * Turns a parent run's grid file into the per-cell arrays of a parent_sim_record. Both readers
 * first learn the cell count, then let allocate size and zero the arrays, fill them cell by cell
 * and finish with count_active. The telescoping reader parses text line by line. The Cartesian
 * reader copies the raw arrays out of the data file through grid_file, then derives sizes, centres
 * and neighbours from them. Bad input ends in diag_error, which may leave p partly filled.
 */
#include "boundary/forcing/parent_grids.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "run/model_run.h"
#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "frame/text_input.h"

namespace xur {

namespace {

template <class T>
std::shared_ptr<T> make(T value) {
  return std::make_shared<T>(std::move(value));
}

// Puts new arrays behind the shared pointers instead of resizing the old ones, so another holder
// of the old arrays keeps them unchanged. The zero fill matters: a neighbour slot left at 0 means
// no neighbour.
void allocate(parent_sim_record& p, int n, int slots) {
  p.npar = n;
  p.par_nbr_width = slots;
  p.par_x = make(array1<real>(n, 0.0f));
  p.par_y = make(array1<real>(n, 0.0f));
  p.par_dx = make(array1<real>(n, 0.0f));
  p.par_dy = make(array1<real>(n, 0.0f));
  p.par_nbr = make(array2<int>(slots, n, 0));
  p.par_nbr_side = make(array2<int>(slots, n, 0));
  p.par_nnbr = make(array1<int>(n, 0));
  p.par_active = make(array1<int>(n, 0));
}

// Summing gives the count only because both readers store flags of 0 or 1.
void count_active(parent_sim_record& p) {
  p.par_nactive = 0;
  for (int c = 1; c <= p.npar; ++c) p.par_nactive += (*p.par_active)(c);
}

// One line of a telescoping file as a stream of values.
std::istringstream values_of(std::string line) {
  // With commas turned to blanks, ">>" splits the values. An empty field therefore vanishes
  // instead of reading as zero: "4,,7" gives 4 and 7.
  std::replace(line.begin(), line.end(), ',', ' ');
  return std::istringstream(line);
}

[[noreturn]] void bad_line(diag_state& d, const std::string& file, int line, const std::string& what) {
  diag_error(d, "Could not read parent telescoping grid: " + file, "   Line " + std::to_string(line) + ": " + what);
}

// The open objects of a grid file, closed however the read ends.
struct grid_file {
  // Members are destroyed in reverse order of declaration, so the groups go before the file they
  // were opened from; keep file declared ahead of groups.
  diag_state& d;
  std::string name;
  nl_file_handle file;
  std::vector<nl_group_handle> groups;

  grid_file(diag_state& diag, const std::string& n) : d(diag), name(n) {
    if (file.open(name, true) < 0) {
      if (!file_exists(name)) diag_error(d, "Could not open parent grid file: " + name);
      // The file is there but is no model data file: a parent of this
      // model runs on a Cartesian or a telescoping grid, never on a mesh.
      const bool mesh = lower_case(split_path(name).extension) == "2dm";
      diag_error(d, "Could not read parent grid file: " + name,
                 mesh ? "   A mesh (.2dm) cannot be a parent grid" : "   Not a model data file (HDF5)",
                 "   The parent grids read: a Cartesian grid in a model data file (GRID_FILE) and a telescoping "
                 "grid (TELESCOPING_FILE)");
    }
  }
  [[noreturn]] void fail(const std::string& item, const std::string& more = "") {
    if (more.empty()) diag_error(d, "Could not read parent grid file: " + name, "   Item: " + item);
    diag_error(d, "Could not read parent grid file: " + name, "   Item: " + item, "   " + more);
  }
  // An empty path means the root group. The handle stays in groups, so the returned id is borrowed
  // and must not be used after this grid_file is gone.
  hid_t group(const std::string& path) {
    groups.emplace_back();
    if (groups.back().open(file.id(), path.empty() ? std::string("/") : path) < 0) fail(path.empty() ? "/" : path);
    return groups.back().id();
  }
  // st starts at -1 so that a call that leaves it untouched counts as a failure. Callers size
  // their buffers by the result, which is at least 1.
  int count(hid_t g, const std::string& path, const std::string& prop) {
    int n = 0, st = -1;
    nl_get_property_count(g, prop, n, st);
    if (st < 0) fail(path + prop);
    if (n < 1) fail(path + prop, "No values");
    return n;
  }
};

}  // namespace

void read_parent_telgrid(diag_state& d, const std::string& file, parent_sim_record& p) {
  std::ifstream in;
  if (file_exists(file)) in = open_text_input(file);
  if (!in.is_open()) {
    diag_error(d, "Could not find parent grid: " + file, "   Make sure path is assigned to parent grid.");
  }
  std::string line;
  int number = 0;
  if (!std::getline(in, line)) bad_line(d, file, 1, "the file ends");
  ++number;
  if (!std::getline(in, line)) bad_line(d, file, 2, "the file ends");
  ++number;
  real unused[3];
  int n = 0;
  {
    std::istringstream s = values_of(line);
    if (!(s >> unused[0] >> unused[1] >> unused[2] >> n)) bad_line(d, file, number, "three reals and the cell count");
  }
  if (n < 1) bad_line(d, file, number, "cell count " + std::to_string(n));
  allocate(p, n, 8);
  for (int c = 1; c <= n; ++c) {
    ++number;
    if (!std::getline(in, line)) bad_line(d, file, number, "the file ends before cell " + std::to_string(c));
    std::istringstream s = values_of(line);
    // The id is read only to step past it: a cell's number is its position in the file, and
    // neighbour numbers index by that.
    long long id = 0;
    real x = 0, y = 0, dx = 0, dy = 0, depth = 0;
    int nbr[8];
    bool ok = static_cast<bool>(s >> id >> x >> y >> dx >> dy);
    // Reading stops at the first bad value, leaving later entries of nbr unset; the check of ok
    // below must stay ahead of their use.
    for (int k = 0; k < 8 && ok; ++k) ok = static_cast<bool>(s >> nbr[k]);
    // Depth only decides the active flag. The tolerance of 1e-4 is needed because reals near 999
    // are about 6e-5 apart in single precision.
    ok = ok && static_cast<bool>(s >> depth);
    if (!ok) bad_line(d, file, number, "cell " + std::to_string(c));
    (*p.par_x)(c) = x;
    (*p.par_y)(c) = y;
    (*p.par_dx)(c) = dx;
    (*p.par_dy)(c) = dy;
    // Neighbours are packed to the front while the side still comes from the original slot, k / 2
    // + 1. Slots 0 7 0 0 9 0 0 0 become 7 on side 1 and 9 on side 3, with a count of 2.
    int m = 0;
    for (int k = 0; k < 8; ++k) {
      if (nbr[k] == 0) continue;
      if (nbr[k] < 0 || nbr[k] > n) bad_line(d, file, number, "neighbour " + std::to_string(nbr[k]));
      ++m;
      (*p.par_nbr)(m, c) = nbr[k];
      (*p.par_nbr_side)(m, c) = k / 2 + 1;
    }
    (*p.par_nnbr)(c) = m;
    (*p.par_active)(c) = std::fabs(depth + 999.0f) > 1e-4f ? 1 : 0;
  }
  count_active(p);
}

void read_parent_grid_nolu(diag_state& d, const std::string& file, const std::string& cell_types_path,
                           parent_sim_record& p) {
  const std::string path = trimmed(cell_types_path);
  const auto last = path.rfind('/');
  // The final "/" is kept so that item names can be appended in messages. For "A/B/Types" the type
  // group is "A/B/" and the coordinate group "A/"; without any "/" both are the root.
  const std::string type_group = last == std::string::npos ? std::string() : path.substr(0, last + 1);
  // The fixture tool and the grid writers keep the coordinates in the
  // first group of the path.
  const auto first = path.find('/');
  const std::string coord_group = first == std::string::npos ? std::string() : path.substr(0, first + 1);

  std::vector<int> types;
  std::vector<real> ci, cj;
  {
    grid_file g(d, file);
    const hid_t tg = g.group(type_group);
    const int n = g.count(tg, type_group, "CellTypes");
    types.resize(static_cast<std::size_t>(n));
    int st = -1;
    nl_read_property_int(tg, "CellTypes", n, nl_span<int>(types), st);
    if (st < 0) g.fail(type_group + "CellTypes");
    const hid_t cg = g.group(coord_group);
    ci.resize(static_cast<std::size_t>(g.count(cg, coord_group, "CoordsI")));
    cj.resize(static_cast<std::size_t>(g.count(cg, coord_group, "CoordsJ")));
    nl_read_property_float(cg, "CoordsI", static_cast<int>(ci.size()), nl_span<real>(ci), st);
    if (st < 0) g.fail(coord_group + "CoordsI");
    nl_read_property_float(cg, "CoordsJ", static_cast<int>(cj.size()), nl_span<real>(cj), st);
    if (st < 0) g.fail(coord_group + "CoordsJ");
  }
  const int ni = static_cast<int>(ci.size()), nj = static_cast<int>(cj.size());
  const int n = static_cast<int>(types.size());
  // The product is formed in long long because ni * nj could overflow int. Equality also keeps
  // every index into types below within range.
  if (static_cast<long long>(ni) * nj != n) {
    diag_error(d, "Grid structure is not understood by this code", "  File: " + file,
               "  " + type_group + "CellTypes: " + std::to_string(n) + " values",
               "  " + coord_group + "CoordsI: " + std::to_string(ni) + " values, " + coord_group +
                   "CoordsJ: " + std::to_string(nj) + " values");
  }
  allocate(p, n, 4);
  for (int j = 1; j <= nj; ++j) {
    // Edges are cumulative from 0, so a width is the difference of two edges and a centre lies
    // half a width back. CoordsI of 10, 30 gives widths 10, 20 and centres 5, 20.
    const real y0 = j > 1 ? cj[static_cast<std::size_t>(j - 2)] : 0.0f;
    const real dy = cj[static_cast<std::size_t>(j - 1)] - y0;
    for (int i = 1; i <= ni; ++i) {
      const int c = (j - 1) * ni + i;
      const real x0 = i > 1 ? ci[static_cast<std::size_t>(i - 2)] : 0.0f;
      const real dx = ci[static_cast<std::size_t>(i - 1)] - x0;
      (*p.par_dx)(c) = dx;
      (*p.par_x)(c) = ci[static_cast<std::size_t>(i - 1)] - 0.5f * dx;
      (*p.par_dy)(c) = dy;
      (*p.par_y)(c) = cj[static_cast<std::size_t>(j - 1)] - 0.5f * dy;
      // East and west need the test on i, since c + 1 at a row's end is a valid cell of the next
      // row. North and south leave 1..n at the outer rows and become 0 below. With ni = 3 and nj =
      // 2, cell 3 gets 6, 0, 0, 2.
      const int slot[4] = {c + ni, i < ni ? c + 1 : 0, c - ni, i > 1 ? c - 1 : 0};
      // Unlike the telescoping case, slots are not packed: slot k + 1 is always side k + 1 and the
      // count stays 4, so users of par_nbr must expect zeros within the count.
      for (int k = 0; k < 4; ++k) {
        (*p.par_nbr)(k + 1, c) = slot[k] >= 1 && slot[k] <= n ? slot[k] : 0;
        (*p.par_nbr_side)(k + 1, c) = k + 1;
      }
      (*p.par_nnbr)(c) = 4;
      (*p.par_active)(c) = std::clamp(types[static_cast<std::size_t>(c - 1)], 0, 1);
    }
  }
  count_active(p);
}

}  // namespace xur
