#include "support/grid_kinds.h"

#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace xur::test {

namespace {

const std::vector<std::string> raster = {"ni=12", "nj=6", "dx=100", "dy=100"};

}  // namespace

grid_case make_grid_of_kind(const scratch_dir& dir, grid_kind kind, const std::string& sub, const std::string& depth) {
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
  const auto r = run_program(argv, dir.file(sub));
  if (r.status != 0) throw std::runtime_error("make_cartesian_grid failed: " + r.output);
  g.cards = read_file(dir.file(at + "grid.cards"));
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
