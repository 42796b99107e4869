#include "support/grid_kinds.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace xur::test {

namespace {

const std::vector<std::string> raster = {"ni=12", "nj=6", "dx=100", "dy=100"};

// Whether cell (i, j) of the raster lies in one of the land blocks.
bool is_land(const std::vector<std::string>& land, int i, int j) {
  for (const std::string& block : land) {
    int i1 = 0, i2 = 0, j1 = 0, j2 = 0;
    if (std::sscanf(block.c_str(), "%d:%d,%d:%d", &i1, &i2, &j1, &j2) != 4) {
      throw std::runtime_error("land block not I1:I2,J1:J2: " + block);
    }
    if (i >= i1 && i <= i2 && j >= j1 && j <= j2) return true;
  }
  return false;
}

// The water cells of the raster up to cell (i, j), i fastest.
int water_cells_to(const std::vector<std::string>& land, int i, int j) {
  int count = 0;
  for (int k = 1; k <= 12 * (j - 1) + i; ++k) count += is_land(land, (k - 1) % 12 + 1, (k - 1) / 12 + 1) ? 0 : 1;
  return count;
}

// The lines of a text file that start with `word`.
int lines_starting(const std::string& file, const std::string& word) {
  int count = 0;
  for (const std::string& line : read_lines(file)) count += line.rfind(word, 0) == 0 ? 1 : 0;
  return count;
}

}  // namespace

grid_case make_grid_of_kind(const scratch_dir& dir, grid_kind kind, const std::string& sub, const std::string& depth,
                            const std::vector<std::string>& land) {
  for (int j = 1; j <= 6; ++j) {
    if (is_land(land, 1, j) || is_land(land, 12, j)) throw std::runtime_error("land along the west or east side");
  }
  if (is_land(land, 3, 3) || is_land(land, 10, 3)) throw std::runtime_error("land over the cells {C1} or {C2}");
  const std::string at = sub.empty() ? "" : sub + "/";
  std::filesystem::create_directories(dir.file(sub));
  std::vector<std::string> argv = {XUR_MAKE_CARTESIAN_GRID};
  grid_case g;
  if (kind == cartesian) {
    argv.insert(argv.end(), {"out=chan_grid.h5", "cards=grid.cards"});
    // The west and east columns, cells numbered with i fastest.
    dir.write(at + "chan.bid", "2\n6\n1 13 25 37 49 61\n6\n12 24 36 48 60 72\n");
    g = {"", "CELLSTRING chan.bid 1", "CELLSTRING chan.bid 2", "chan.bid", "27", "34", "72", "72"};
  } else if (kind == telescoping) {
    argv.insert(argv.end(), {"tel=chan.tel", "refine=5:8,2:5", "cellstring=west", "cellstring=east", "bid=chan.bid",
                             "cards=grid.cards"});
    // Rows 1 and 2 take 12 and 24 records: (3, 3) is record 39 and (10, 3)
    // record 36 + 4 + 16 + 2.
    g = {"", "CELLSTRING chan.bid 1", "CELLSTRING chan.bid 2", "chan.bid", "39", "58", "120", "120"};
  } else {
    argv.insert(argv.end(), {"mesh=chan.2dm", "tri=1:12,1:6", "nodestring=west", "nodestring=east", "cards=grid.cards"});
    // Cell (i, j) is the triangles 2k - 1 and 2k, k = 12 (j - 1) + i.
    g = {"", "NODESTRING chan.2dm 1", "NODESTRING chan.2dm 2", "chan.2dm", "54", "67", "144", "91"};
  }
  argv.insert(argv.end(), raster.begin(), raster.end());
  argv.push_back("depth=" + depth);
  for (const std::string& block : land) argv.push_back("land=" + block);
  const auto r = run_program(argv, dir.file(sub));
  if (r.status != 0) throw std::runtime_error("make_cartesian_grid failed: " + r.output);
  g.cards = read_file(dir.file(at + "grid.cards"));
  if (kind == mesh && !land.empty()) {
    // The land cells are no elements, and corners that only they share no
    // nodes: the numbers after them move up.
    g.c1 = std::to_string(2 * water_cells_to(land, 3, 3));
    g.c2 = std::to_string(2 * water_cells_to(land, 10, 3) - 1);
    g.n = std::to_string(lines_starting(dir.file(at + "chan.2dm"), "E3T "));
    g.nv = std::to_string(lines_starting(dir.file(at + "chan.2dm"), "ND "));
  }
  return g;
}

std::string replaced(std::string text, const std::string& key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
    text.replace(at, key.size(), value);
  }
  return text;
}

std::string with_values(const std::string& text, const grid_case& g) {
  std::string t = text;
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"{S1}", g.s1}, {"{S2}", g.s2}, {"{SFILE}", g.sfile}, {"{C1}", g.c1}, {"{C2}", g.c2}, {"{NV}", g.nv}, {"{N}", g.n}}) {
    t = replaced(t, key, value);
  }
  return t;
}

std::string wind_grid_file(int snapshots) {
  std::string text;
  for (int k = 0; k < snapshots; ++k) {
    for (int node = 0; node < 16; ++node) {
      text += std::to_string(5 + k) + " 2 " + std::to_string(101300 - 10 * node) + "\n";
    }
  }
  return text;
}

}  // namespace xur::test
