/*
 * Checks a finished grid geometry against the rules its arrays must keep together, and reports
 * each broken rule as a line of text. Array sizes are checked first, because the later checks
 * index without bounds tests of their own wherever the sizes already guarantee them. Then each
 * active cell has its neighbour links, face geometry and face ownership tested, followed by the
 * ghost cells and, on Cartesian grids, the cell lists. All checks add to one list of failures,
 * which stops growing at a limit. Cells and faces count from 1, with ghost cells numbered after
 * the active ones up to ncellsD.
 */
#include "grid_invariants.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace xur::test {

namespace {

// Filled by brace initialisation in member order, so reordering the fields breaks
// grid_invariant_failures. It refers to the grid without copying it, so the grid must outlive it.
struct checker {
  const grid_geometry& g;
  std::size_t limit;
  std::vector<std::string> failures;

  bool full() const { return failures.size() >= limit; }

  template <class... T>
  void fail(const std::string& what, const T&... parts) {
    // Failures past the limit are dropped before any text is built. Nothing is thrown, so callers
    // must return by themselves when going on would index badly.
    if (full()) return;
    std::ostringstream s;
    s << what << ": ";
    (s << ... << parts);
    failures.push_back(s.str());
  }

  // Geometry is computed in 32-bit reals, side by side.
  static bool near(double a, double b) {
    // The tolerance is absolute for values up to 1 and relative above: 1000 and 1000.005 agree,
    // since 0.005 is below 0.01. A NaN on either side compares false and is therefore reported.
    return std::fabs(a - b) <= 1e-5 * std::max({1.0, std::fabs(a), std::fabs(b)});
  }

  template <class T>
  void extent1(const array1<T>& a, int n, const char* name) {
    if (a.size() != n) fail("extent", name, " has ", a.size(), " entries, not ", n);
  }
  template <class T>
  void extent2(const array2<T>& a, int n1, int n2, const char* name) {
    if (a.size1() != n1 || a.size2() != n2) {
      fail("extent", name, " is ", a.size1(), " by ", a.size2(), ", not ", n1, " by ", n2);
    }
  }

  // A count of zero marks a Cartesian grid; on a mesh, extents() requires it to equal the number
  // of active cells.
  bool cartesian() const { return g.ncellpoly == 0; }

  // False when indexing the record would not be safe.
  bool extents() {
    const int nd = g.ncellsD, nf = g.nfacemax;
    if (g.ncells < 0 || nd < g.ncells) fail("extent", "ncells ", g.ncells, " and ncellsD ", nd);
    for (const auto* a : {&g.x, &g.y, &g.areap, &g.zb, &g.zbx, &g.zby}) extent1(*a, nd, "a per-cell real array");
    extent1(g.ncface, nd, "ncface");
    extent1(g.nface_own, nd, "nface_own");
    extent2(g.cell2cell, nf, nd, "cell2cell");
    extent2(g.face_back, nf, nd, "face_back");
    extent2(g.face_own, nf, nd, "face_own");
    for (const auto* a : {&g.ds, &g.fnx, &g.fny, &g.dsx, &g.dsy, &g.dn, &g.dnx, &g.dny, &g.dsxy, &g.dcc, &g.rx,
                          &g.ry, &g.rnx, &g.rny, &g.rpx, &g.rpy, &g.zbk}) {
      extent2(*a, nf, nd, "a per-face real array");
    }
    if (cartesian()) {
      for (const auto* a : {&g.x_global, &g.y_global, &g.dx, &g.dy}) extent1(*a, nd, "a Cartesian per-cell array");
      extent1(g.nface_own_x, nd, "nface_own_x");
      extent1(g.nface_own_y, nd, "nface_own_y");
      extent2(g.face_dir, nf, nd, "face_dir");
      extent2(g.face_own_x, g.nfaceaxis, nd, "face_own_x");
      extent2(g.face_own_y, g.nfaceaxis, nd, "face_own_y");
      extent1(g.simple_cells, g.ncellsimple, "simple_cells");
      extent1(g.joint_cells, g.ncelljoint, "joint_cells");
    } else {
      if (g.ncellpoly != g.ncells) fail("extent", "ncellpoly ", g.ncellpoly, " on a mesh of ", g.ncells, " cells");
      extent1(g.ncell_ext, nd, "ncell_ext");
      extent2(g.cell_ext, g.nextstencil, nd, "cell_ext");
      for (const auto* a : {&g.node_x, &g.node_y, &g.node_z}) extent1(*a, g.nnodes, "a node array");
      extent1(g.nncell, g.nnodes, "nncell");
      extent2(g.node2cell, g.ncellmax, g.nnodes, "node2cell");
    }
    // The face counts are read only once their array is known to have the right size.
    if (!failures.empty()) return false;
    // Face counts bound the loops over per-face arrays, so a count above nfacemax would read past
    // their first dimension.
    for (int i = 1; i <= nd; ++i) {
      if (g.ncface(i) < 1 || g.ncface(i) > nf) fail("extent", "cell ", i, " has ", g.ncface(i), " faces");
    }
    return failures.empty();
  }

  // Checks that a face's link leads back from the other side. For example, if face 2 of cell 4
  // leads to cell 5 with back face 4, then face 4 of cell 5 must lead to cell 4. Two active cells
  // are visited from both sides, so one mismatch may be reported twice.
  void neighbours(int i, int k) {
    const int n = g.cell2cell(k, i);
    if (n < 1 || n > g.ncellsD || n == i) {
      fail("invariant 1", "face ", k, " of cell ", i, " has neighbour ", n);
      return;
    }
    // For a ghost neighbour only the range of its number is checked, not a link back or matching
    // face values.
    if (n > g.ncells) return;
    const int kb = g.face_back(k, i);
    // The range tests come first because kb is used as an index in the last one.
    if (kb < 1 || kb > g.ncface(n) || g.cell2cell(kb, n) != i) {
      fail("invariant 1", "face ", k, " of cell ", i, " leads to face ", kb, " of cell ", n, ", which does not lead back");
      return;
    }
    // Lengths and their ratio have no direction, so both sides must hold the same value.
    for (const auto* a : {&g.ds, &g.dn, &g.dcc, &g.dsxy}) {
      if (!near((*a)(k, i), (*a)(kb, n))) {
        fail("invariant 2", "face ", k, " of cell ", i, " and face ", kb, " of cell ", n, " differ: ", (*a)(k, i),
             " and ", (*a)(kb, n));
      }
    }
    // Components along the normal point out of each cell, so the two sides must differ in sign.
    for (const auto* a : {&g.fnx, &g.fny, &g.dsx, &g.dsy, &g.dnx, &g.dny}) {
      if (!near((*a)(k, i), -(*a)(kb, n))) {
        fail("invariant 2", "face ", k, " of cell ", i, " and face ", kb, " of cell ", n,
             " are not opposite: ", (*a)(k, i), " and ", (*a)(kb, n));
      }
    }
  }

  void face_geometry(int i, int k) {
    const double fnx = g.fnx(k, i), fny = g.fny(k, i), ds = g.ds(k, i), dn = g.dn(k, i);
    // With normal (0, -1), ds 10 and dn 5, the arrays must hold dsx 0, dsy -10, dnx 0, dny -5 and
    // dsxy 2. The test for a zero dn stands before the division by it.
    if (!near(g.dsx(k, i), fnx * ds) || !near(g.dsy(k, i), fny * ds) || !near(g.dnx(k, i), fnx * dn) ||
        !near(g.dny(k, i), fny * dn) || dn == 0.0 || !near(g.dsxy(k, i), ds / dn)) {
      fail("invariant 3", "face ", k, " of cell ", i, ": products of the normal, ds and dn do not hold");
    }
    if (!near(g.rx(k, i), g.rnx(k, i) + g.rpx(k, i)) || !near(g.ry(k, i), g.rny(k, i) + g.rpy(k, i))) {
      fail("invariant 4", "face ", k, " of cell ", i, ": r is not rn + rp");
    }
    if (!cartesian()) return;
    // Indexed by direction code: 1 is +y, 2 is +x, 3 is -y and 4 is -x. Row 0 only fills the place
    // below the first code.
    static const int normal[5][2] = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const int c = g.face_dir(k, i);
    // The code is checked before it indexes the table. Axis normals are exactly 0, 1 or -1, so
    // they are compared without tolerance.
    if (c < 1 || c > 4 || fnx != normal[c][0] || fny != normal[c][1]) {
      fail("invariant 5", "face ", k, " of cell ", i, " with direction ", c, " has normal (", fnx, ", ", fny, ")");
    }
  }

  // A face belongs to the lower-numbered of its two cells, so work done over owned faces meets it
  // once: cell 3 lists the face it shares with cell 7, and cell 7 does not.
  void ownership(int i) {
    std::vector<int> expected;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(k, i);
      if (n > i) expected.push_back(k);  // a ghost cell or a higher-numbered active cell
    }
    std::vector<int> listed;
    const int count = g.nface_own(i);
    if (count < 0 || count > g.nfacemax) {
      fail("invariant 6", "cell ", i, " owns ", count, " faces");
      return;
    }
    for (int m = 1; m <= count; ++m) listed.push_back(g.face_own(m, i));
    // The order counts too: owned faces must be listed by ascending face number.
    if (listed != expected) {
      fail("invariant 6", "cell ", i, " owns ", listed.size(), " faces, not the ", expected.size(),
           " faces towards ghost or higher-numbered cells");
    }
    if (!cartesian()) return;
    std::vector<int> along_x, along_y;
    for (int k : listed) {
      // A listed face number may itself be wrong, so it is checked before use; a bad one gets code
      // 0 and falls in the y group.
      const int c = k >= 1 && k <= g.nfacemax ? g.face_dir(k, i) : 0;
      (c == 2 || c == 4 ? along_x : along_y).push_back(k);
    }
    const auto axis = [&](const array1<int>& counts, const array2<int>& lists, const std::vector<int>& want,
                          const char* name) {
      const int nax = counts(i);
      if (nax < 0 || nax > g.nfaceaxis) {
        fail("invariant 6", "cell ", i, " has ", nax, " faces in ", name);
        return;
      }
      std::vector<int> got;
      for (int m = 1; m <= nax; ++m) got.push_back(lists(m, i));
      // Each axis list must keep the order of face_own, not just hold the same faces.
      if (got != want) fail("invariant 6", name, " of cell ", i, " does not split face_own by axis");
    };
    axis(g.nface_own_x, g.face_own_x, along_x, "face_own_x");
    axis(g.nface_own_y, g.face_own_y, along_y, "face_own_y");
  }

  void ghosts_own_nothing() {
    for (int i = g.ncells + 1; i <= g.ncellsD; ++i) {
      if (g.nface_own(i) != 0) fail("invariant 6", "ghost cell ", i, " owns ", g.nface_own(i), " faces");
    }
  }

  void cell_lists() {
    std::vector<int> seen(static_cast<std::size_t>(g.ncells) + 1, 0);
    for (const auto* list : {&g.simple_cells, &g.joint_cells}) {
      // Starts again for each list, so each must ascend on its own, whatever the other holds.
      int previous = 0;
      for (int c : *list) {
        if (c < 1 || c > g.ncells) {
          fail("invariant 7", "cell list holds ", c);
          // Skipped before it can index the tally, and without disturbing the order check of the
          // next entry.
          continue;
        }
        if (c <= previous) fail("invariant 7", "cell list not ascending at ", c);
        previous = c;
        ++seen[static_cast<std::size_t>(c)];
      }
    }
    for (int i = 1; i <= g.ncells; ++i) {
      // Every active cell must be in exactly one of the two lists: 0 means it was left out, 2 that
      // it is in both or repeated.
      if (seen[static_cast<std::size_t>(i)] != 1) {
        fail("invariant 7", "cell ", i, " is listed ", seen[static_cast<std::size_t>(i)], " times");
      }
    }
  }

  void run() {
    if (!extents()) return;
    // The limit is tested once per cell; the rest of a cell's checks still run, but add nothing.
    for (int i = 1; i <= g.ncells && !full(); ++i) {
      for (int k = 1; k <= g.ncface(i); ++k) {
        neighbours(i, k);
        face_geometry(i, k);
      }
      ownership(i);
    }
    ghosts_own_nothing();
    if (cartesian()) cell_lists();
  }
};

}  // namespace

std::vector<std::string> grid_invariant_failures(const grid_geometry& g, std::size_t limit) {
  checker c{g, limit, {}};
  c.run();
  return c.failures;
}

::testing::AssertionResult grid_invariants_hold(const grid_geometry& g) {
  const auto failures = grid_invariant_failures(g);
  if (failures.empty()) return ::testing::AssertionSuccess();
  auto result = ::testing::AssertionFailure();
  // A failing test prints each broken rule on its own line, up to the default limit.
  for (const auto& f : failures) result << "\n  " << f;
  return result;
}

}  // namespace xur::test
