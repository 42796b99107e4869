#include "grid/adcirc_grid.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "frame/free_format.h"
#include "frame/text_input.h"

namespace xur {

namespace {

// Reads the file line by line, keeping the line number for the messages.
// Every record starts on a new line and must find its values on that line;
// values after the last one needed are ignored.
class grid_lines {
 public:
  grid_lines(const std::string& name, std::ifstream& in, diag_state& diag)
      : name_(name), in_(in), diag_(diag) {}

  // Takes the next line; stops the run at the end of the file.
  void next() {
    if (!std::getline(in_, text_)) {
      diag_error(diag_, "Unexpected end of ADCIRC grid file: ", name_,
                 "  Line: " + std::to_string(number_ + 1));
    }
    ++number_;
  }
  // Reads the values of the current line; stops the run when the line does
  // not hold them.
  template <class... T>
  void read(T&... targets) {
    free_input line(text_);
    if (line.read(targets...) != read_ok || line.slash_ended()) {
      diag_error(diag_, "Problem reading ADCIRC grid file: ", name_,
                 "  Line: " + std::to_string(number_));
    }
  }
  int number() const { return number_; }

 private:
  const std::string& name_;
  std::ifstream& in_;
  diag_state& diag_;
  std::string text_;
  int number_ = 0;
};

}  // namespace

void read_adcirc_grid(const std::string& file_name, adcirc_mesh& mesh, diag_state& diag) {
  std::error_code ec;
  if (!std::filesystem::exists(file_name, ec)) {
    diag_error(diag, "Could not find ADCIRC grid file: ", file_name);
  }
  std::ifstream in = open_text_input(file_name);
  if (!in) diag_error(diag, "Could not open ADCIRC grid file: ", file_name);

  grid_lines lines(file_name, in, diag);
  lines.next();  // title
  lines.next();
  int ne = 0, np = 0;
  lines.read(ne, np);
  if (ne < 0 || np < 0) {
    diag_error(diag, "Invalid element or node count in ADCIRC grid file: ", file_name,
               "  Line: " + std::to_string(lines.number()));
  }

  // Storage grows with the lines actually read, so that a corrupt count
  // cannot demand memory the file does not fill.
  constexpr int reserve_cap = 1 << 20;
  adcirc_mesh m;
  m.ne = ne;
  m.np = np;
  m.x.vec().reserve(static_cast<std::size_t>(std::min(np, reserve_cap)));
  m.y.vec().reserve(static_cast<std::size_t>(std::min(np, reserve_cap)));
  m.depth.vec().reserve(static_cast<std::size_t>(std::min(np, reserve_cap)));
  for (int i = 1; i <= np; ++i) {
    lines.next();
    int number = 0;  // not used: the line order numbers the nodes
    real x = 0, y = 0, depth = 0;
    lines.read(number, x, y, depth);
    m.x.vec().push_back(x);
    m.y.vec().push_back(y);
    m.depth.vec().push_back(depth);
  }

  std::vector<int> conn;
  conn.reserve(3 * static_cast<std::size_t>(std::min(ne, reserve_cap)));
  for (int i = 1; i <= ne; ++i) {
    lines.next();
    int number = 0;
    int per_element = 0;  // not used: triangles are assumed
    int nodes[3] = {0, 0, 0};
    lines.read(number, per_element, nodes[0], nodes[1], nodes[2]);
    if (number != i) {
      diag_error(diag, "Problem reading ADCIRC grid connectivity at ",
                 "  Element: " + std::to_string(i), "  File: " + file_name,
                 "  Line: " + std::to_string(lines.number()));
    }
    for (int k = 0; k < 3; ++k) {
      if (nodes[k] < 1 || nodes[k] > np) {
        diag_error(diag, "Element names a node that is not in ADCIRC grid file: ", file_name,
                   "  Line: " + std::to_string(lines.number()),
                   "  Element: " + std::to_string(i) + "  Node: " + std::to_string(nodes[k]));
      }
      conn.push_back(nodes[k]);
    }
  }
  m.conn.resize(3, ne);
  std::copy(conn.begin(), conn.end(), m.conn.vec().begin());
  mesh = std::move(m);
}

void extract_subgrid(const adcirc_mesh& mesh, real xmin, real xmax, real ymin, real ymax,
                     adcirc_subgrid& sub, diag_state& diag) {
  const int ne = mesh.ne, np = mesh.np;
  array1<char> keep_element(ne, 0), keep_node(np, 0);

  // An element is kept when its bounding box meets the closed rectangle, so
  // that every point of the rectangle the mesh covers lies in a kept element.
  int ne_sub = 0;
  for (int e = 1; e <= ne; ++e) {
    real exmin = mesh.x(mesh.conn(1, e)), exmax = exmin;
    real eymin = mesh.y(mesh.conn(1, e)), eymax = eymin;
    for (int k = 2; k <= 3; ++k) {
      const int n = mesh.conn(k, e);
      exmin = std::min(exmin, mesh.x(n));
      exmax = std::max(exmax, mesh.x(n));
      eymin = std::min(eymin, mesh.y(n));
      eymax = std::max(eymax, mesh.y(n));
    }
    if (exmin <= xmax && exmax >= xmin && eymin <= ymax && eymax >= ymin) {
      keep_element(e) = 1;
      for (int k = 1; k <= 3; ++k) keep_node(mesh.conn(k, e)) = 1;
      ++ne_sub;
    }
  }
  int np_sub = 0;
  for (int n = 1; n <= np; ++n) np_sub += keep_node(n);

  adcirc_subgrid s;
  s.ne_sub = ne_sub;
  s.np_sub = np_sub;
  s.node_map.resize(np_sub);
  s.x_sub.resize(np_sub);
  s.y_sub.resize(np_sub);
  s.depth_sub.resize(np_sub);
  s.conn_sub.resize(3, ne_sub);

  array1<int> sub_number(np, 0);
  int numbered = 0;
  for (int n = 1; n <= np; ++n) {
    if (!keep_node(n)) continue;
    ++numbered;
    sub_number(n) = numbered;
    s.node_map(numbered) = n;
    s.x_sub(numbered) = mesh.x(n);
    s.y_sub(numbered) = mesh.y(n);
    s.depth_sub(numbered) = mesh.depth(n);
  }
  int listed = 0;
  for (int e = 1; e <= ne; ++e) {
    if (!keep_element(e)) continue;
    ++listed;
    for (int k = 1; k <= 3; ++k) s.conn_sub(k, listed) = sub_number(mesh.conn(k, e));
  }
  if (listed != ne_sub) diag_error(diag, "Problem counting elements on subgrid");
  if (numbered != np_sub) diag_error(diag, "Problem counting nodes on subgrid");
  sub = std::move(s);
}

}  // namespace xur
