/*
 * Gives the tidal constituents at a set of points by interpolating the node constants of a
 * triangle-mesh database. The whole mesh is read first and cut to the box around the points, so
 * that only the constants of the remaining nodes are kept from the much longer constants file.
 * Those nodes are renumbered from 1, and that numbering ties the steps together: the constants are
 * stored by it and the interpolation stencils refer to it. Input errors end the run through the
 * diagnostics, with the file and, where known, the line or node.
 */
#include "boundary/forcing/adcirc_tidal_database.h"

#include <cmath>
#include <fstream>

#include "boundary/forcing/interp_coef.h"
#include "frame/constants.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "frame/text_input.h"
#include "grid/adcirc_grid.h"

namespace xur {

namespace {

// The .tdb file line by line, with the number of the current line for the
// messages.
struct tdb_file_reader {
  diag_state& diag;
  // Held by reference, as is diag, so the caller's string must outlive the reader.
  const std::string& file;
  std::ifstream in;
  std::string line;
  int line_number = 0;

  [[noreturn]] void fail(const std::string& what) const {
    diag_error(diag, "Problem reading tidal database file: " + file, "  " + what,
               "  Line: " + std::to_string(line_number));
  }
  // The next line; the end of the file stops the run.
  free_input next(const char* expected) {
    if (!std::getline(in, line)) {
      ++line_number;
      fail(std::string("The file ends before the ") + expected);
    }
    // Files with CR LF line ends would otherwise leave a carriage return on the last item.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++line_number;
    free_input items(line);
    items.start_read();
    return items;
  }
  // Reads n (amplitude, phase) pairs of the current line into row `row`.
  void pairs(free_input& items, int n, array2<real>& amp, array2<real>& phase, int row, const char* what) {
    // All n pairs must stand on the one line; for the water level the caller has already taken the
    // node number off its front.
    for (int k = 1; k <= n; ++k) {
      float a = 0.0f, p = 0.0f;
      if (items.item(a) != read_ok || items.item(p) != read_ok) fail(std::string("Missing or bad ") + what + " pair");
      amp(row, k) = a;
      phase(row, k) = p;
    }
  }
};

}  // namespace

void read_adcirc_tdb(diag_state& diag, const std::string& file, int nwanted, const array1<int>& wanted,
                     bool currents, tdb_values& nodes) {
  const console_io& console = diag.console;
  tdb_file_reader r{diag, file, open_text_input(file), {}, 0};
  if (!r.in) diag_error(diag, "Could not find tidal database file: " + file);

  int n = 0;
  free_input head = r.next("number of constituents");
  if (head.item(n) != read_ok) r.fail("Bad number of constituents");
  if (n > tdb_max_constituents) {
    console.line("ERROR: Maximum number of constituents exceeded in");
    console.line("Tidal Database File: " + file);
    fatal_wait(console, "Press Enter to continue.");
  }
  if (n < 1) r.fail("The number of constituents must be at least 1");

  nodes.ncons = n;
  nodes.con_name = array1<std::string>(n);
  nodes.speed = array1<real>(n);
  for (int k = 1; k <= n; ++k) {
    free_input items = r.next("constituent lines");
    float freq = 0.0f, unused = 0.0f;
    std::string name;
    // The two reals between frequency and name are read only to step over them, but they must
    // still be valid numbers.
    if (items.item(freq) != read_ok || items.item(unused) != read_ok || items.item(unused) != read_ok ||
        items.item(name, 6) != read_ok) {
      r.fail("Bad constituent line");
    }
    // The factor is 3600 s/h x 57.29578 deg/rad; 1.405189e-4 rad/s becomes about 28.984 deg/h.
    nodes.speed(k) = freq * 206264.8f;  // rad/s to deg/h
    nodes.con_name(k) = name;
  }

  int m = 0;
  free_input count = r.next("number of nodes");
  if (count.item(m) != read_ok) r.fail("Bad number of nodes");
  if (m < 1) r.fail("The number of nodes must be at least 1");

  nodes.currents = currents;
  nodes.amp = array2<real>(nwanted, n, 0.0f);
  nodes.phase = array2<real>(nwanted, n, 0.0f);
  // Without currents the four arrays are reset to empty, so nothing stays from an earlier use of
  // the same structure.
  for (auto* a : {&nodes.u_amp, &nodes.u_phase, &nodes.v_amp, &nodes.v_phase}) {
    *a = currents ? array2<real>(nwanted, n, 0.0f) : array2<real>();
  }
  nodes.found = array2<int>(nwanted, n, 1);

  // At least 1, since it divides in the loop below: 3 records give 1, and 10 records give 2, a
  // line at every second record.
  const int every = m / 4 > 0 ? m / 4 : 1;
  int p = 1;
  // Walks the file and the wanted list together: p is the row of the next wanted node, and rows 1
  // to p - 1 are filled. This works only with both in ascending order.
  for (int c = 1; c <= m && p <= nwanted; ++c) {
    free_input items = r.next("last node record");
    int node = 0;
    if (items.item(node) != read_ok) r.fail("Bad node number");
    if (c % every == 0) console.line(" Percent Read: " + ff::F(100.0 * c / m, 5, 1));
    // Once the file has passed the wanted node it cannot come later. With 5 and 9 wanted and
    // records 4, 5, 7, 10, record 4 is skipped, 5 fills row 1, 7 is skipped and 10 stops the run
    // for node 9.
    if (node > wanted(p)) {
      diag_error(diag, "Node missing from tidal database file: " + file,
                 "  Node: " + std::to_string(wanted(p)),
                 "  Node records must hold every node of the grid in ascending order",
                 "  Line: " + std::to_string(r.line_number));
    }
    if (node == wanted(p)) {
      r.pairs(items, n, nodes.amp, nodes.phase, p, "water level");
      // Both current lines are consumed even when currents are not wanted, because the next record
      // starts after them.
      free_input u = r.next("x current line");
      free_input v = r.next("y current line");
      if (currents) {
        r.pairs(u, n, nodes.u_amp, nodes.u_phase, p, "x current");
        r.pairs(v, n, nodes.v_amp, nodes.v_phase, p, "y current");
      }
      ++p;
    } else {
      r.next("x current line");
      r.next("y current line");
    }
  }
  // The records ran out before the wanted list did.
  if (p <= nwanted) {
    diag_error(diag, "Node missing from tidal database file: " + file, "  Node: " + std::to_string(wanted(p)),
               "  Node records must hold every node of the grid in ascending order");
  }
}

void interp_amp_phase(int n, const array2<int>& icoef, const array2<real>& wcoef, const tdb_values& nodes,
                      tdb_values& points) {
  const int nc = nodes.ncons;
  // Interpolates one quantity by summing the weighted cosine and sine parts. Averaging phases
  // directly would fail across north: 350 and 10 degrees at amplitude 1 and weights 0.5 would give
  // 180, whereas the sums give c = 0.985 and s about 0, a phase at the 0/360 wrap.
  auto one = [&](const array2<real>& na, const array2<real>& np, array2<real>& pa, array2<real>& pp) {
    pa = array2<real>(n, nc, 0.0f);
    pp = array2<real>(n, nc, 0.0f);
    for (int j = 1; j <= n; ++j) {
      for (int k = 1; k <= nc; ++k) {
        real c = 0.0f, s = 0.0f;
        for (int i = 1; i <= icoef(1, j); ++i) {
          // Row 1 of icoef holds the stencil count, so node i stands in row i + 1 while its weight
          // stands in row i.
          const int node = icoef(i + 1, j);
          const real w = wcoef(i, j), ph = np(node, k) * deg_to_rad;
          c += w * na(node, k) * std::cos(ph);
          s += w * na(node, k) * std::sin(ph);
        }
        const real a = std::sqrt(c * c + s * s);
        pa(j, k) = a;
        // A zero amplitude has no direction; the phase keeps its initial 0 and the division by a
        // is avoided.
        if (a != 0.0f) {
          // Rounding can push c / a just beyond 1, where acos gives NaN, hence the clamp. As acos
          // covers only 0 to 180 degrees, the sign of s picks the half: c = 0, s = -1 gives 90,
          // then 270.
          const real deg = std::acos(std::fmax(-1.0f, std::fmin(1.0f, c / a))) * rad_to_deg_tidal;
          pp(j, k) = s < 0.0f ? 360.0f - deg : deg;
        }
      }
    }
  };
  points.ncons = nc;
  points.con_name = nodes.con_name;
  points.speed = nodes.speed;
  points.currents = nodes.currents;
  one(nodes.amp, nodes.phase, points.amp, points.phase);
  // Without currents the current arrays of points are left as they were passed in.
  if (nodes.currents) {
    one(nodes.u_amp, nodes.u_phase, points.u_amp, points.u_phase);
    one(nodes.v_amp, nodes.v_phase, points.v_amp, points.v_phase);
  }
  points.found = array2<int>(n, nc, 0);
  for (int j = 1; j <= n; ++j) {
    for (int k = 1; k <= nc; ++k) points.found(j, k) = icoef(1, j) > 0 ? 1 : 0;
  }
}

adcirc_database_files adcirc_files(const std::string& name, const std::string& path) {
  const std::string dir = trimmed(path);
  // Only the first six characters are compared, and every name that does not start with EC2001
  // selects the enpac2003 files.
  const std::string base = name.compare(0, 6, "EC2001") == 0 ? "ec2001" : "enpac2003";
  return {dir + base + ".grd", dir + base + ".tdb"};
}

void tdb_adcirc_extract(diag_state& diag, const std::string& name, const std::string& path, int n,
                        const array1<real>& x, const array1<real>& y, bool currents, tdb_values& points) {
  const console_io& console = diag.console;
  const adcirc_database_files files = adcirc_files(name, path);
  const std::string& grid_file = files.grid_file;
  const std::string& tdb_file = files.tdb_file;

  console.line((ff::list() << "Reading Tidal Database Grid ...").str());
  adcirc_mesh mesh;
  read_adcirc_grid(grid_file, mesh, diag);
  console.line((ff::list() << "  Elements: " << mesh.ne << " Nodes: " << mesh.np).str());

  // Starts from the largest float values with the signs reversed, so that the first point replaces
  // all four limits.
  real xmin = 3.4028235e38f, ymin = 3.4028235e38f, xmax = -3.4028235e38f, ymax = -3.4028235e38f;
  for (int j = 1; j <= n; ++j) {
    xmin = std::fmin(xmin, x(j));
    xmax = std::fmax(xmax, x(j));
    ymin = std::fmin(ymin, y(j));
    ymax = std::fmax(ymax, y(j));
  }

  console.line((ff::list() << "Extracting Subgrid ...").str());
  adcirc_subgrid sub;
  extract_subgrid(mesh, xmin, xmax, ymin, ymax, sub, diag);
  console.line((ff::list() << "  Elements: " << sub.ne_sub << " Nodes: " << sub.np_sub).str());

  console.line((ff::list() << "Reading Tidal Database: " + tdb_file).str());
  tdb_values nodes;
  // Row i of nodes belongs to subgrid node i, whose full-mesh number is node_map(i). The stencils
  // computed below from the subgrid arrays can therefore index nodes directly.
  read_adcirc_tdb(diag, tdb_file, sub.np_sub, sub.node_map, currents, nodes);

  console.line((ff::list() << "Calculating Interpolation Coefficients ...").str());
  array2<int> icoef;
  array2<real> wcoef;
  interp_coef_unstructured(console, sub.ne_sub, sub.np_sub, sub.x_sub, sub.y_sub, sub.conn_sub, n, x, y, 1e20f,
                           icoef, wcoef);

  console.line((ff::list() << "Interpolating Tidal Constituents ...").str());
  interp_amp_phase(n, icoef, wcoef, nodes, points);
}

}  // namespace xur
