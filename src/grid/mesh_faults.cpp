#include "grid/mesh_faults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <vector>

#include "frame/constants.h"
#include "frame/diag.h"
#include "grid/grid_record.h"

namespace xur {

namespace {

// Round-off in the corner angles of the elements at an interior node stays
// many orders below this (the angles are formed in double precision from
// float positions); an overlap smaller than it is not worth a stop.
constexpr double turn_slack = 1e-6;

// Unused nodes named one by one in the warning; the rest are counted.
constexpr int unused_named = 10;

[[noreturn]] void mesh_stop(diag_state& d, const std::string& file, const std::string& what,
                            const std::string& remedy) {
  diag_error(d, "Problem reading 2dm file: ", file, "  " + what, "  " + remedy);
}

// "1, 2 and 3".
std::string and_list(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    out += (k == 0 ? "" : k + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[k]);
  }
  return out;
}

std::string node_at(const grid_geometry& g, int node) {
  return "node " + std::to_string(node) + " " + node_position(g, node);
}

// The element's signed area in double precision: positive when its nodes
// run anticlockwise.
double signed_area(const grid_geometry& g, int c) {
  const int m = g.ncface(c);
  double a = 0.0;
  for (int k = 1; k <= m; ++k) {
    const int p = g.cell2node(k, c), q = g.cell2node(k == m ? 1 : k + 1, c);
    a += static_cast<double>(g.node_x(p)) * g.node_y(q) - static_cast<double>(g.node_x(q)) * g.node_y(p);
  }
  return 0.5 * a;
}

// Two used nodes at one position, found by sorting the used nodes by x, y.
void duplicate_nodes(diag_state& d, const std::string& file, const grid_geometry& g,
                     const std::vector<char>& used) {
  std::vector<int> order;
  for (int n = 1; n <= g.nnodes; ++n) {
    if (used[static_cast<std::size_t>(n)]) order.push_back(n);
  }
  const auto at = [&](int n) { return std::make_pair(g.node_x(n), g.node_y(n)); };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return at(a) != at(b) ? at(a) < at(b) : a < b; });
  for (std::size_t i = 1; i < order.size(); ++i) {
    const int a = order[i - 1], b = order[i];
    if (at(a) == at(b)) {
      mesh_stop(d, file,
                "Nodes " + std::to_string(a) + " and " + std::to_string(b) + " stand at one position " +
                    node_position(g, a),
                "Elements on two nodes at one position do not meet: give the position one node");
    }
  }
}

// Elements made of the same nodes, found by sorting their sorted node lists.
void same_nodes(diag_state& d, const std::string& file, const grid_geometry& g) {
  const int nc = g.ncells;
  std::vector<std::array<int, 4>> key(static_cast<std::size_t>(nc) + 1);
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(nc));
  for (int c = 1; c <= nc; ++c) {
    std::array<int, 4>& k = key[static_cast<std::size_t>(c)];
    k = {0, 0, 0, 0};
    for (int j = 1; j <= g.ncface(c); ++j) k[static_cast<std::size_t>(j - 1)] = g.cell2node(j, c);
    std::sort(k.begin(), k.end());
    order.push_back(c);
  }
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const auto& ka = key[static_cast<std::size_t>(a)];
    const auto& kb = key[static_cast<std::size_t>(b)];
    return ka != kb ? ka < kb : a < b;
  });
  for (std::size_t i = 1; i < order.size(); ++i) {
    const int a = order[i - 1], b = order[i];
    if (key[static_cast<std::size_t>(a)] == key[static_cast<std::size_t>(b)]) {
      std::string nodes;
      for (int j = 1; j <= g.ncface(a); ++j) nodes += (j > 1 ? ", " : "") + node_at(g, g.cell2node(j, a));
      diag_error(d, "Problem reading 2dm file: ", file,
                 "  Elements " + std::to_string(a) + " and " + std::to_string(b) + " have the same nodes",
                 "  They cover one area twice: " + nodes);
    }
  }
}

// The side of the line from node a to node b on which node c lies: +1 to its
// left, -1 to its right, 0 on it.
int side_of(const grid_geometry& g, int a, int b, int c) {
  const double ux = static_cast<double>(g.node_x(b)) - g.node_x(a);
  const double uy = static_cast<double>(g.node_y(b)) - g.node_y(a);
  const double vx = static_cast<double>(g.node_x(c)) - g.node_x(a);
  const double vy = static_cast<double>(g.node_y(c)) - g.node_y(a);
  const double cross = ux * vy - uy * vx;
  return cross > 0.0 ? 1 : cross < 0.0 ? -1 : 0;
}

// True when the side from p1 to p2 and the side from q1 to q2 cross: each
// has the other's ends on its two sides.
bool sides_cross(const grid_geometry& g, int p1, int p2, int q1, int q2) {
  return side_of(g, p1, p2, q1) * side_of(g, p1, p2, q2) < 0 && side_of(g, q1, q2, p1) * side_of(g, q1, q2, p2) < 0;
}

// A quadrilateral whose opposite sides cross (a bow tie): its nodes do not
// run round it in turn, so it has no inside for the geometry to measure.
// Taking the two middle nodes of the crossing pair in the other order makes
// the crossing sides its diagonals, and a quadrilateral whose diagonals
// cross is convex.
void crossed_sides(diag_state& d, const std::string& file, const grid_geometry& g) {
  for (int c = 1; c <= g.ncells; ++c) {
    if (g.ncface(c) != 4) continue;
    const int n[4] = {g.cell2node(1, c), g.cell2node(2, c), g.cell2node(3, c), g.cell2node(4, c)};
    // Sides 1-2 and 3-4 (swap the 2nd and 3rd nodes), or 2-3 and 4-1 (swap
    // the 3rd and 4th).
    for (int first = 0; first < 2; ++first) {
      const int a = n[first], b = n[first + 1], e = n[first + 2], f = n[(first + 3) % 4];
      if (!sides_cross(g, a, b, e, f)) continue;
      mesh_stop(d, file,
                "Element " + std::to_string(c) + " is a bow tie: its side from " + node_at(g, a) + " to " +
                    node_at(g, b) + " crosses its side from " + node_at(g, e) + " to " + node_at(g, f),
                "The nodes of an element run round it in turn: give nodes " + std::to_string(b) + " and " +
                    std::to_string(e) + " in the other order in its line");
    }
  }
}

// A face of an element by its two nodes, the lower first; `side` is +1 when
// the element lies to the left of the face run from lo to hi, -1 to its
// right.
struct element_face {
  int lo = 0, hi = 0, cell = 0, side = 0;
  bool operator<(const element_face& o) const {
    return lo != o.lo ? lo < o.lo : hi != o.hi ? hi < o.hi : cell < o.cell;
  }
};

// Faces of more than two elements, and two elements on one side of the
// face they share.
void shared_faces(diag_state& d, const std::string& file, const grid_geometry& g, const std::vector<int>& sign) {
  std::vector<element_face> faces;
  faces.reserve(static_cast<std::size_t>(g.ncells) * static_cast<std::size_t>(g.nfacemax));
  for (int c = 1; c <= g.ncells; ++c) {
    const int s = sign[static_cast<std::size_t>(c)];
    if (s == 0) continue;  // no area: the geometry names it
    const int m = g.ncface(c);
    for (int k = 1; k <= m; ++k) {
      const int a = g.cell2node(k, c), b = g.cell2node(k == m ? 1 : k + 1, c);
      // An anticlockwise element lies to the left of each face run in its
      // own order.
      faces.push_back({std::min(a, b), std::max(a, b), c, a < b ? s : -s});
    }
  }
  std::sort(faces.begin(), faces.end());
  for (std::size_t i = 0; i < faces.size();) {
    std::size_t j = i + 1;
    while (j < faces.size() && faces[j].lo == faces[i].lo && faces[j].hi == faces[i].hi) ++j;
    const element_face& f = faces[i];
    const auto face = [&] { return "face from " + node_at(g, f.lo) + " to " + node_at(g, f.hi); };
    if (j - i > 2) {
      std::vector<int> cells;
      for (std::size_t k = i; k < j; ++k) cells.push_back(faces[k].cell);
      mesh_stop(d, file, "Elements " + and_list(cells) + " share the " + face(),
                "A face joins at most two elements: the elements overlap there");
    }
    if (j - i == 2 && faces[i].side == faces[i + 1].side) {
      mesh_stop(d, file,
                "Elements " + std::to_string(faces[i].cell) + " and " + std::to_string(faces[i + 1].cell) +
                    " overlap: both lie on one side of their " + face(),
                "Neighbours across a face lie on its two sides");
    }
    i = j;
  }
}

// The corner angles of the elements at each node, added up: more than a
// full turn covers the area round the node twice.
void full_turns(diag_state& d, const std::string& file, const grid_geometry& g, const std::vector<int>& sign) {
  std::vector<double> turn(static_cast<std::size_t>(g.nnodes) + 1, 0.0);
  for (int c = 1; c <= g.ncells; ++c) {
    const int s = sign[static_cast<std::size_t>(c)];
    if (s == 0) continue;
    const int m = g.ncface(c);
    for (int k = 1; k <= m; ++k) {
      const int p = g.cell2node(k, c);
      const int next = g.cell2node(k == m ? 1 : k + 1, c), prev = g.cell2node(k == 1 ? m : k - 1, c);
      const double ux = static_cast<double>(g.node_x(next)) - g.node_x(p);
      const double uy = static_cast<double>(g.node_y(next)) - g.node_y(p);
      const double vx = static_cast<double>(g.node_x(prev)) - g.node_x(p);
      const double vy = static_cast<double>(g.node_y(prev)) - g.node_y(p);
      // The inside angle turns from the next node to the previous one
      // anticlockwise in an anticlockwise element, clockwise otherwise.
      double angle = std::atan2(s * (ux * vy - uy * vx), ux * vx + uy * vy);
      if (angle < 0.0) angle += 2.0 * pi_d;
      turn[static_cast<std::size_t>(p)] += angle;
    }
  }
  for (int n = 1; n <= g.nnodes; ++n) {
    const double t = turn[static_cast<std::size_t>(n)];
    if (t <= 2.0 * pi_d + turn_slack) continue;
    std::vector<int> cells;
    for (int c = 1; c <= g.ncells; ++c) {
      for (int k = 1; k <= g.ncface(c); ++k) {
        if (g.cell2node(k, c) == n) cells.push_back(c);
      }
    }
    std::ostringstream degrees;
    degrees << std::fixed << std::setprecision(1) << t * rad_to_deg_d;
    mesh_stop(d, file,
              "Elements " + and_list(cells) + " overlap at " + node_at(g, n) + ": their corners there add up to " +
                  degrees.str() + " degrees",
              "The elements round a node cover at most a full turn (360 degrees)");
  }
}

void unused_nodes(diag_state& d, const std::string& file, const grid_geometry& g, const std::vector<char>& used) {
  message_lines lines;
  int count = 0;
  for (int n = 1; n <= g.nnodes; ++n) {
    if (used[static_cast<std::size_t>(n)]) continue;
    if (++count <= unused_named) lines.push_back("  Node " + std::to_string(n) + " " + node_position(g, n));
  }
  if (count == 0) return;
  if (count > unused_named) lines.push_back("  ... " + std::to_string(count - unused_named) + " more");
  lines.insert(lines.begin(), {std::to_string(count) + (count == 1 ? " node" : " nodes") +
                                   " of the 2dm file that no element uses: " + file});
  diag_warning_lines(d, lines);
}

}  // namespace

std::string node_position(const grid_geometry& g, int node) {
  std::ostringstream s;
  s << std::setprecision(9) << '(' << g.node_x(node) << ", " << g.node_y(node) << ')';
  return s.str();
}

void check_mesh_faults(diag_state& d, const std::string& file, const grid_geometry& g) {
  std::vector<char> used(static_cast<std::size_t>(g.nnodes) + 1, 0);
  std::vector<int> sign(static_cast<std::size_t>(g.ncells) + 1, 0);
  for (int c = 1; c <= g.ncells; ++c) {
    for (int k = 1; k <= g.ncface(c); ++k) used[static_cast<std::size_t>(g.cell2node(k, c))] = 1;
    const double a = signed_area(g, c);
    sign[static_cast<std::size_t>(c)] = a > 0.0 ? 1 : a < 0.0 ? -1 : 0;
  }
  duplicate_nodes(d, file, g, used);
  same_nodes(d, file, g);
  crossed_sides(d, file, g);
  shared_faces(d, file, g, sign);
  full_turns(d, file, g, sign);
  unused_nodes(d, file, g, used);
}

}  // namespace xur
