// The mesh form of make_cartesian_grid.
//
//   mesh=NAME.2dm            the mesh file to create (in place of out=)
//   ni=N nj=N dx= dy=        the cells, as for the grid file
//   depth=const:D | plane:D0,SX,SY   depth (m, positive down) at each
//                            corner node
//   land=I1:I2,J1:J2         cells of that block are left out (repeatable)
//   tri=I1:I2,J1:J2          cells of that block are two triangles each,
//                            split along the diagonal from the lower left
//                            corner (repeatable)
//   nodestring=west|east|south|north[,K1:K2]   that outer side as a node
//                            string, from its south or west end
//                            (repeatable, the strings in the order given),
//                            or only the edges of its cells K1 to K2 (rows
//                            along west and east, columns along south and
//                            north); no land cell may lie along it
//   cards=FILE               the card line GRID_FILE NAME.2dm
//
// The nodes are the corners of the water cells, numbered with i fastest
// (node (i, j), i = 0..ni, j = 0..nj, is node j (ni + 1) + i + 1 when no
// cell is land); a corner that only land cells share is no node. Elements follow the cells, I fastest;
// a quadrilateral lists its corners counter-clockwise from the lower left,
// so that its face s joins corners s and s + 1: 1 south, 2 east, 3 north,
// 4 west. Files are never replaced.

#include "make_cartesian_grid/mesh_form.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/description_words.h"
#include "make_cartesian_grid/cell_words.h"

namespace xur::tools {

namespace {

const char* const mesh_usage =
    "usage: make_cartesian_grid mesh=NAME.2dm ni=N nj=N dx=W[,W...] dy=H[,H...] "
    "depth=const:D|plane:D0,SX,SY|profile:D0,S1[,X1,S2...] [land=I1:I2,J1:J2]... [tri=I1:I2,J1:J2]... "
    "[nodestring=west|east|south|north[,K1:K2]]... [cards=FILE]";

struct mesh_description {
  std::string mesh, cards;
  int ni = 0, nj = 0;
  std::vector<double> dx, dy;
  plane depth;
  std::vector<cell_block> land, tri;
  std::vector<std::string> sides;
  std::vector<int> side_first, side_last;  // the cells along each side: 0 for all
};

mesh_description parse_mesh(int argc, char** argv) {
  const description_words words =
      read_words(argc, argv, {"mesh", "ni", "nj", "dx", "dy", "depth", "cards"}, {"land", "tri", "nodestring"});
  for (const char* k : {"mesh", "ni", "nj", "dx", "dy", "depth"}) {
    if (!words.has(k)) throw bad_description{std::string("missing: ") + k};
  }
  mesh_description d;
  d.mesh = words["mesh"];
  if (d.mesh.size() < 5 || d.mesh.compare(d.mesh.size() - 4, 4, ".2dm") != 0) {
    throw bad_description{"mesh: give a file name ending in .2dm"};
  }
  d.ni = count("ni", words["ni"]);
  d.nj = count("nj", words["nj"]);
  if (static_cast<long long>(d.ni + 1) * (d.nj + 1) > 10000000) throw bad_description{"ni * nj: too many cells"};
  d.dx = sizes("dx", words["dx"], d.ni);
  d.dy = sizes("dy", words["dy"], d.nj);
  d.depth = field("depth", words["depth"]);
  for (const std::string& l : words.all("land")) d.land.push_back(parse_block("land", l, d.ni, d.nj));
  for (const std::string& t : words.all("tri")) d.tri.push_back(parse_block("tri", t, d.ni, d.nj));
  for (const std::string& word : words.all("nodestring")) {
    const std::size_t comma = word.find(',');
    const std::string s = word.substr(0, comma);
    if (s != "west" && s != "east" && s != "south" && s != "north") {
      throw bad_description{"nodestring: give west, east, south or north: " + word};
    }
    int first = 0, last = 0;
    if (comma != std::string::npos) {
      // The cells along the side, as a land or tri block's range.
      const int along = s == "south" || s == "north" ? d.ni : d.nj;
      const std::string range = word.substr(comma + 1);
      const std::size_t colon = range.find(':');
      std::size_t used1 = 0, used2 = 0;
      try {
        if (colon == std::string::npos) throw std::invalid_argument("no colon");
        first = std::stoi(range.substr(0, colon), &used1);
        last = std::stoi(range.substr(colon + 1), &used2);
      } catch (const std::exception&) {
        throw bad_description{"nodestring: give the cells along the side as K1:K2: " + word};
      }
      if (used1 != colon || used2 != range.size() - colon - 1 || first < 1 || last < first || last > along) {
        throw bad_description{"nodestring: cells K1:K2 with 1 <= K1 <= K2 <= " + std::to_string(along) + ": " + word};
      }
    }
    d.sides.push_back(s);
    d.side_first.push_back(first);
    d.side_last.push_back(last);
  }
  if (words.has("cards")) {
    d.cards = words["cards"];
    if (d.cards.empty()) throw bad_description{"cards: no file name"};
    if (d.cards == d.mesh) throw bad_description{"cards: the same file as mesh"};
  }
  return d;
}

std::string mesh_text(const mesh_description& d) {
  const int ni = d.ni, nj = d.nj;
  // Corner (i, j), i = 0..ni, j = 0..nj, in the order of the grid frame.
  auto corner = [&](int i, int j) { return static_cast<std::size_t>(j) * (ni + 1) + i; };
  auto is_land = [&](int i, int j) {
    for (const cell_block& b : d.land) {
      if (b.has(i, j)) return true;
    }
    return false;
  };
  std::vector<int> cells;  // the water cells' corners sw, se, ne, nw and whether split
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      bool tri = false;
      for (const cell_block& b : d.tri) tri = tri || b.has(i, j);
      if (is_land(i, j)) continue;
      cells.insert(cells.end(), {static_cast<int>(corner(i - 1, j - 1)), static_cast<int>(corner(i, j - 1)),
                                 static_cast<int>(corner(i, j)), static_cast<int>(corner(i - 1, j)), tri ? 1 : 0});
    }
  }
  if (cells.empty()) throw bad_description{"land: no cell is left"};
  // Only the corners of water cells are nodes, numbered in the grid frame's
  // order: a corner inside a land block would be a node of no element.
  std::vector<int> node(corner(ni, nj) + 1, 0);
  for (std::size_t c = 0; c < cells.size(); c += 5) {
    for (std::size_t k = 0; k < 4; ++k) node[static_cast<std::size_t>(cells[c + k])] = 1;
  }
  int nodes = 0;
  for (int& n : node) {
    if (n != 0) n = ++nodes;
  }

  std::ostringstream out;
  out.precision(12);
  out << "MESH2D\n";
  int element = 0;
  for (std::size_t c = 0; c < cells.size(); c += 5) {
    const int sw = node[static_cast<std::size_t>(cells[c])], se = node[static_cast<std::size_t>(cells[c + 1])];
    const int ne = node[static_cast<std::size_t>(cells[c + 2])], nw = node[static_cast<std::size_t>(cells[c + 3])];
    if (cells[c + 4] != 0) {
      out << "E3T " << ++element << " " << sw << " " << se << " " << ne << " 1\n";
      out << "E3T " << ++element << " " << sw << " " << ne << " " << nw << " 1\n";
    } else {
      out << "E4Q " << ++element << " " << sw << " " << se << " " << ne << " " << nw << " 1\n";
    }
  }
  double y = 0.0;
  for (int j = 0; j <= nj; ++j) {
    double x = 0.0;
    for (int i = 0; i <= ni; ++i) {
      const int n = node[corner(i, j)];
      if (n != 0) out << "ND " << n << " " << x << " " << y << " " << d.depth.at(x, y) << "\n";
      if (i < ni) x += d.dx[static_cast<std::size_t>(i)];
    }
    if (j < nj) y += d.dy[static_cast<std::size_t>(j)];
  }
  for (std::size_t m = 0; m < d.sides.size(); ++m) {
    const std::string& side = d.sides[m];
    // Every cell along the string is water, so that each pair of the
    // string's nodes is an edge of an element.
    const bool along_i = side == "south" || side == "north";
    const int first = d.side_first[m] > 0 ? d.side_first[m] : 1;
    const int last = d.side_last[m] > 0 ? d.side_last[m] : (along_i ? ni : nj);
    for (int k = first; k <= last; ++k) {
      if (along_i ? is_land(k, side == "south" ? 1 : nj) : is_land(side == "west" ? 1 : ni, k)) {
        throw bad_description{"nodestring=" + side + ": a land cell lies along that side"};
      }
    }
    std::vector<int> nodes_of_side;
    if (along_i) {
      for (int i = first - 1; i <= last; ++i) nodes_of_side.push_back(node[corner(i, side == "south" ? 0 : nj)]);
    } else {
      for (int j = first - 1; j <= last; ++j) nodes_of_side.push_back(node[corner(side == "west" ? 0 : ni, j)]);
    }
    // Ten nodes a line; the last node of the string is negative.
    for (std::size_t k = 0; k < nodes_of_side.size(); ++k) {
      if (k % 10 == 0) out << (k == 0 ? "NS" : "\nNS");
      out << " " << (k + 1 == nodes_of_side.size() ? -nodes_of_side[k] : nodes_of_side[k]);
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace

bool mesh_wanted(int argc, char** argv) { return form_wanted(argc, argv, "mesh="); }

int make_mesh(int argc, char** argv) {
  mesh_description d;
  std::string text;
  try {
    d = parse_mesh(argc, argv);
    text = mesh_text(d);
  } catch (const bad_description& e) {
    std::cerr << "make_cartesian_grid: " << e.why << "\n" << mesh_usage << "\n";
    return 2;
  }
  for (const std::string* name : {&d.mesh, &d.cards}) {
    if (!name->empty() && exists(*name)) {
      std::cerr << "make_cartesian_grid: " << *name << " exists; it is not replaced\n";
      return 1;
    }
  }
  if (!write_new(d.mesh, text)) {
    std::cerr << "make_cartesian_grid: cannot write " << d.mesh << "\n";
    return 1;
  }
  const std::string name = d.mesh.find(' ') == std::string::npos ? d.mesh : "\"" + d.mesh + "\"";
  if (!d.cards.empty() && !write_new(d.cards, "GRID_FILE " + name + "\n")) {
    std::cerr << "make_cartesian_grid: cannot write " << d.cards << "\n";
    return 1;
  }
  return 0;
}

}  // namespace xur::tools
