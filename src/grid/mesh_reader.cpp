#include "grid/mesh_reader.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/text_input.h"
#include "grid/grid_limits.h"
#include "grid/ghost_cells.h"
#include "grid/mesh_faults.h"
#include "run/model_run.h"

namespace xur {

namespace {

enum class card { none, e3t, e4q, e4r, e5j, nd, ns };

card card_of(const std::string& word) {
  const std::string w3 = word.substr(0, 3), w2 = word.substr(0, 2);
  if (w3 == "E3T") return card::e3t;
  if (w3 == "E4Q") return card::e4q;
  if (w3 == "E4R") return card::e4r;
  if (w3 == "E5J") return card::e5j;
  if (w2 == "ND") return card::nd;
  if (w2 == "NS") return card::ns;
  return card::none;
}

// The card word of a line; empty for a line without items.
std::string first_word(const std::string& line) {
  free_input items(line);
  std::string word;
  items.start_read();
  if (items.item(word) != read_ok) return std::string();
  return word;
}

struct mesh_file {
  diag_state& d;
  const std::string& name;
  [[noreturn]] void fail(int line, const std::string& why) const {
    diag_error(d, "Problem reading 2dm file: ", name, "  Line: " + std::to_string(line), "  " + why);
  }
};

// A node string as read, with the line of each of its numbers.
struct string_read {
  std::vector<int> nodes, lines;
  int first_line = 0;  // the line of its first NS card
};

// A node string from its first line on: every number of each NS line, up to
// and including the first negative one, however many a line holds (the
// numbers after it are passed over, as after an element's nodes).
string_read read_node_string(const mesh_file& mf, std::ifstream& in, std::string& line, int& number) {
  string_read s;
  s.first_line = number;
  for (;;) {
    free_input items(line);
    items.start_read();
    std::string word;
    items.item(word);
    for (;;) {
      int node = 0;
      const int status = items.item(node);
      if (status == read_end) break;
      if (status != read_ok) mf.fail(number, "Node string numbers cannot be read");
      // The last node is written negative; the most negative int
      // has no positive twin and is kept as it is, to be refused
      // below as a node that does not exist.
      s.nodes.push_back(node < 0 && node != std::numeric_limits<int>::min() ? -node : node);
      s.lines.push_back(number);
      if (node < 0) return s;
    }
    if (!std::getline(in, line)) mf.fail(number, "The file ends inside a node string");
    ++number;
    if (card_of(first_word(line)) != card::ns) mf.fail(number, "Node string continuation expected");
  }
}

// First pass: count elements and nodes, read the node strings.
std::vector<string_read> count_pass(const mesh_file& mf, grid_geometry& g, long long& nsegments) {
  std::vector<string_read> strings;
  std::ifstream in = open_text_input(mf.name);
  if (!in) diag_error(mf.d, "Could not open 2dm file: ", mf.name);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    switch (card_of(first_word(line))) {
      case card::e4q: g.nfacemax = std::max(g.nfacemax, 4); [[fallthrough]];
      case card::e3t: ++g.ncellpoly; break;
      case card::e4r:
      case card::e5j:
        mf.fail(number, "Regular (E4R) and joint (E5J) cells are not supported: they have no nodes");
      case card::nd: ++g.nnodes; break;
      case card::ns: {
        string_read s = read_node_string(mf, in, line, number);
        nsegments += static_cast<long long>(s.nodes.size()) - 1;
        strings.push_back(std::move(s));
        break;
      }
      case card::none: break;
    }
  }
  return strings;
}

void check_string_nodes(const mesh_file& mf, const grid_geometry& g, const std::vector<string_read>& strings) {
  for (const string_read& s : strings) {
    for (std::size_t i = 0; i < s.nodes.size(); ++i) {
      if (s.nodes[i] < 1 || s.nodes[i] > g.nnodes) {
        mf.fail(s.lines[i], "Node " + std::to_string(s.nodes[i]) + " of a node string does not exist");
      }
    }
  }
}

// A face of an element by its two nodes, the lower first, with the
// element it belongs to.
struct element_face {
  int lo = 0, hi = 0, cell = 0;
  bool operator<(const element_face& o) const {
    return lo != o.lo ? lo < o.lo : hi != o.hi ? hi < o.hi : cell < o.cell;
  }
};

// Each segment of a node string gets a ghost cell, which only a boundary
// face (a face of exactly one element) can lead to: a segment that is no
// element face, a face between two elements, or a face that an earlier
// segment has taken would leave a ghost cell without a way back, and the
// connectivity would fail on a ghost-cell number the user cannot find.
// Such a string stops the run here, with its number, the segment's two
// nodes and its line, whether or not a boundary uses it.
void check_string_segments(const mesh_file& mf, const grid_geometry& g, const std::vector<string_read>& strings) {
  std::vector<element_face> faces;
  faces.reserve(static_cast<std::size_t>(g.ncells) * static_cast<std::size_t>(g.nfacemax));
  for (int c = 1; c <= g.ncells; ++c) {
    const int m = g.ncface(c);
    for (int k = 1; k <= m; ++k) {
      const int a = g.cell2node(k, c), b = g.cell2node(k == m ? 1 : k + 1, c);
      faces.push_back({std::min(a, b), std::max(a, b), c});
    }
  }
  std::sort(faces.begin(), faces.end());
  // For each boundary face taken: the string and the segment's nodes.
  struct taken_by {
    int string = 0, from = 0, to = 0;
  };
  std::vector<taken_by> taken(faces.size());
  for (std::size_t n = 0; n < strings.size(); ++n) {
    const string_read& s = strings[n];
    const std::string which = "Node string " + std::to_string(n + 1) + ": nodes ";
    for (std::size_t i = 0; i + 1 < s.nodes.size(); ++i) {
      const int a = s.nodes[i], b = s.nodes[i + 1];
      const std::string pair = which + std::to_string(a) + " and " + std::to_string(b);
      const element_face key{std::min(a, b), std::max(a, b), 0};
      const auto first = std::lower_bound(faces.begin(), faces.end(), key);
      auto last = first;
      while (last != faces.end() && last->lo == key.lo && last->hi == key.hi) ++last;
      const int line = s.lines[i + 1];
      if (first == last) mf.fail(line, pair + " are not the two ends of an element face");
      if (last - first > 1) {
        mf.fail(line, pair + " join elements " + std::to_string(first->cell) + " and " +
                          std::to_string((first + 1)->cell) + ": a face inside the mesh, not on its boundary");
      }
      taken_by& t = taken[static_cast<std::size_t>(first - faces.begin())];
      if (t.string != 0) {
        mf.fail(line, pair + " lie on the face of node string " + std::to_string(t.string) + ", nodes " +
                          std::to_string(t.from) + " and " + std::to_string(t.to));
      }
      t = {static_cast<int>(n + 1), a, b};
    }
  }
}

// An E3T or E4Q line: the element's corner nodes, each element once.
void read_element(const mesh_file& mf, grid_geometry& g, const std::string& line, int number, card kind,
                  std::vector<int>& element_line) {
  const int nc = g.ncells;
  const int m = kind == card::e3t ? 3 : 4;
  free_input items(line);
  items.start_read();
  std::string word;
  int element = 0, nodes[4] = {};
  int status = items.item(word);
  if (status == read_ok) status = items.item(element);
  for (int j = 0; j < m && status == read_ok; ++j) status = items.item(nodes[j]);
  if (status != read_ok || items.slash_ended()) mf.fail(number, "The element cannot be read");
  if (element < 1 || element > nc) {
    mf.fail(number, "Element " + std::to_string(element) + " outside 1 to " + std::to_string(nc));
  }
  if (element_line[element] != 0) mf.fail(number, "Element " + std::to_string(element) + " given twice");
  element_line[element] = number;
  for (int j = 0; j < m; ++j) {
    if (nodes[j] < 1 || nodes[j] > g.nnodes) {
      mf.fail(number, "Node " + std::to_string(nodes[j]) + " of the element does not exist");
    }
    g.cell2node(j + 1, element) = nodes[j];
  }
  g.ncface(element) = m;
}

// An ND line: the node's position and its depth (positive downwards) as a
// bed level. Nodes come in sequence.
void read_node(const mesh_file& mf, grid_geometry& g, const std::string& line, int number, int& nodes_read) {
  free_input items(line);
  items.start_read();
  std::string word;
  int node = 0;
  real x = 0, y = 0, z = 0;
  int status = items.item(word);
  if (status == read_ok) status = items.item(node);
  if (status == read_ok) status = items.item(x);
  if (status == read_ok) status = items.item(y);
  if (status == read_ok) status = items.item(z);
  if (status != read_ok || items.slash_ended()) mf.fail(number, "The node cannot be read");
  ++nodes_read;
  if (node != nodes_read) {
    mf.fail(number, "Node " + std::to_string(node) + " out of sequence: node " + std::to_string(nodes_read) +
                        " expected");
  }
  g.node_x(node) = x;
  g.node_y(node) = y;
  g.node_z(node) = -z;
}

// Second pass: elements and nodes.
void element_pass(const mesh_file& mf, grid_geometry& g) {
  std::ifstream in = open_text_input(mf.name);
  if (!in) diag_error(mf.d, "Could not open 2dm file: ", mf.name);
  std::vector<int> element_line(static_cast<std::size_t>(g.ncells) + 1, 0);
  std::string line;
  int number = 0, nodes_read = 0;
  while (std::getline(in, line)) {
    ++number;
    const card kind = card_of(first_word(line));
    if (kind == card::e3t || kind == card::e4q) {
      read_element(mf, g, line, number, kind, element_line);
    } else if (kind == card::nd) {
      read_node(mf, g, line, number, nodes_read);
    }
  }
}

// Node strings: into the boundary list, one ghost cell per segment.
void add_node_strings(model_run& run, const std::vector<string_read>& strings) {
  grid_geometry& g = run.geometry;
  int ghost = g.ncells;
  for (const string_read& s : strings) {
    node_string ns;
    ns.nnodes = static_cast<int>(s.nodes.size());
    ns.line = s.first_line;
    ns.nsegs = ns.nnodes - 1;
    ns.nodes.resize(ns.nnodes);
    for (int i = 1; i <= ns.nnodes; ++i) ns.nodes(i) = s.nodes[i - 1];
    ns.cells.resize(ns.nsegs, 0);
    ns.faces.resize(ns.nsegs, 0);
    for (int i = 1; i <= ns.nsegs; ++i) {
      ++ghost;
      g.cell2node(1, ghost) = ns.nodes(i);
      g.cell2node(2, ghost) = ns.nodes(i + 1);
      g.ncface(ghost) = 1;
    }
    run.bnd.bnd_nodestring.vec().push_back(std::move(ns));
    ++run.bnd.nnodestr;
  }
}

// Neighbours across faces: a cell around the face's first node that has
// its second node too; the highest number wins. A segment ghost cell is
// walked both ways, node 1 to 2 and back.
void face_neighbours(grid_geometry& g) {
  const int nc = g.ncells;
  g.cell2cell.resize(g.nfacemax, g.ncellsD, 0);
  const auto nodes_of = [&](int c) { return c > nc ? 2 : g.ncface(c); };
  for (int c = 1; c <= g.ncellsD; ++c) {
    if (g.ncface(c) < 1) continue;
    const int m = nodes_of(c);
    for (int k = 1; k <= m; ++k) {
      const int a = g.cell2node(k, c), b = g.cell2node(k == m ? 1 : k + 1, c);
      for (int i = 1; i <= g.nncell(a); ++i) {
        const int q = g.node2cell(i, a);
        if (q == c) continue;
        for (int j = 1; j <= nodes_of(q); ++j) {
          if (g.cell2node(j, q) == b) g.cell2cell(k, c) = q;
        }
      }
    }
  }
}

void read_mesh(model_run& run) {
  grid_geometry& g = run.geometry;
  diag_state& d = run.diag;
  const std::string& name = run.files.grid_file;
  const mesh_file mf{d, name};

  g.nfacemax = 3;
  g.ncellmax = 8;
  g.ncellpoly = g.ncellsimple = g.ncelljoint = 0;
  g.nnodes = 0;

  long long nsegments = 0;
  const std::vector<string_read> strings = count_pass(mf, g, nsegments);
  if (g.ncellpoly == 0) diag_error(d, "Problem reading 2dm file: ", name, "  No E3T or E4Q element");
  check_string_nodes(mf, g, strings);

  g.ncells = g.ncellpoly + g.ncellsimple + g.ncelljoint;
  g.ncellsD = checked_cell_count(d, name, g.ncells + nsegments);
  g.cell2node.resize(g.nfacemax, g.ncellsD, 0);
  g.ncface.resize(g.ncellsD, 0);
  g.node_x.resize(g.nnodes, 0.0f);
  g.node_y.resize(g.nnodes, 0.0f);
  g.node_z.resize(g.nnodes, 0.0f);

  element_pass(mf, g);
  check_mesh_faults(d, name, g);
  check_string_segments(mf, g, strings);
  add_node_strings(run, strings);
  node_to_cell(run);
  face_neighbours(g);
  add_ghost_cells_2dm(run);
  node_to_cell(run);
  cell2cell_backward(run);
  g.ncellsfull = g.nnodes;
}

}  // namespace

void read_2dm(model_run& run) {
  read_grid_file_guarded(run.diag, run.files.grid_file, [&] { read_mesh(run); });
}

}  // namespace xur
