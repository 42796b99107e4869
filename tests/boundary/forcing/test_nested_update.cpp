// Parent record windows and the nested boundary update on small parents
// written at test time (fort.63 and fort.64 text) or filled by hand: when
// the windows move, the interpolation in time and space, the gap filling
// along a string and the velocity warnings.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "boundary/forcing/bnd_records.h"
#include "boundary/forcing/nest_update.h"
#include "boundary/forcing/parent_records.h"
#include "boundary/setup/bnd_lists.h"
#include "run/model_run.h"
#include "support/captured_run.h"

using namespace xur;

namespace {

// Hourly records from `first` hours (stored in seconds), level = hours at
// node 1 and hours + 10 at node 2; velocities (hours, -hours).
std::string fort_file(int records, double first, bool velocity) {
  std::ostringstream s;
  // Two header lines come first; the second starts with the record count and the node count, 2.
  // Each record then opens with its time in seconds.
  s << "header line\n" << records << " 2 3600 3600 1\n";
  for (int k = 0; k < records; ++k) {
    const double h = first + k;
    s << h * 3600.0 << " " << 3600 * (k + 1) << "\n";
    if (velocity) {
      s << "1 " << h << " " << -h << "\n2 " << h << " " << -h << "\n";
    } else {
      // Both nodes share one line here, while velocities get a line per node, so the reader must
      // take values by node number and not by line.
      s << "1 " << h << " 2 " << h + 10.0 << "\n";
    }
  }
  return s.str();
}

struct ParentWindows : ::testing::Test, test::captured_run {
  parent_sim_record p;
  // Writes both files and resets `p`, so the next window call starts again at the first record. A
  // test that wants other file contents overwrites them after this call.
  void parent(int order, real offset, int records = 20, double first = 0.0) {
    dir.write("fort.63", fort_file(records, first, false));
    dir.write("fort.64", fort_file(records, first, true));
    p = {};
    p.npar = 2;
    p.curve_order = p.vel_curve_order = order;
    // 1/3600: turns the files' seconds into hours. The offset is added after it, so 3600 s with an
    // offset of -2 gives -1 h.
    p.time_scale = 0.00027777778f;
    p.time_offset = offset;
    p.wse_file = dir.file("fort.63");
    p.vel_file = dir.file("fort.64");
    // A window of order n holds n + 1 records, one column of `values` for each entry of `times`.
    p.times = array1<real>(order + 1, 0.0f);
    p.values = array2<real>(2, order + 1, 0.0f);
    p.vel_times = array1<real>(order + 1, 0.0f);
    p.u_values = p.v_values = array2<real>(2, order + 1, 0.0f);
  }
  void expect_times(const std::vector<real>& t) {
    // Arrays count from 1 and the expected vector from 0. A size mismatch leaves this helper only,
    // and the calling test goes on.
    ASSERT_EQ(p.times.size(), static_cast<int>(t.size()));
    for (int k = 1; k <= p.times.size(); ++k) EXPECT_NEAR(p.times(k), t[k - 1], 1e-4) << k;
  }
};

}  // namespace

TEST_F(ParentWindows, MoveWhenTheTimeReachesTheirRecord) {
  struct step {
    real t;
    std::vector<real> times;
  };
  struct window_case {
    int order;
    std::vector<step> steps;
  };
  // Orders 1 and 2 move once the time reaches the window's second record, order 3 once it reaches
  // the third: {0, 1, 2, 3} stays at 1.9 h and becomes {1, 2, 3, 4} at 2.0 h. The step from 1.0 to
  // 3.5 h needs two moves in one call.
  const std::vector<window_case> cases = {
      {1, {{0.5f, {0, 1}}, {0.99f, {0, 1}}, {1.0f, {1, 2}}, {3.5f, {3, 4}}}},
      {2, {{0.0f, {0, 1, 2}}, {1.0f, {1, 2, 3}}}},
      {3, {{0.0f, {0, 1, 2, 3}}, {1.9f, {0, 1, 2, 3}}, {2.0f, {1, 2, 3, 4}}}},
  };
  for (const window_case& c : cases) {
    parent(c.order, 0.0f);
    for (const step& s : c.steps) {
      parent_wse_window(run->diag, p, s.t);
      expect_times(s.times);
    }
    // Levels must shift together with their times: node 2 is 10 above the hour of the record in
    // the same column.
    EXPECT_FLOAT_EQ(p.values(2, 1), p.times(1) + 10.0f);
  }
  // A first call at 10.3 h reads records until the window holds 10 and 11 h.
  parent(1, 0.0f);
  parent_wse_window(run->diag, p, 10.3f);
  expect_times({10, 11});
  // Records 0 to 11 h have been read, which makes 12.
  EXPECT_EQ(p.nrec, 12);
  // 3600 s two hours before this run's start lies at -1 h.
  parent(1, -2.0f);
  parent_wse_window(run->diag, p, -1.5f);
  expect_times({-2, -1});
}

TEST_F(ParentWindows, LastRecordHoldsUntilPassed) {
  parent(1, 0.0f, 3);
  // The time has reached the second entry, which would normally move the window, but there is no
  // record after 2 h. The window stays, since it still covers the time.
  parent_wse_window(run->diag, p, 2.0f);
  expect_times({1, 2});
  // Past the last record the window no longer covers the time, so a further read is needed and
  // meets the end of the file.
  EXPECT_THROW(parent_wse_window(run->diag, p, 2.01f), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not read time stamp information in", "  ADCIRC fort.63 file"}))
      << console.out.str();
}

TEST_F(ParentWindows, VelocitiesAndTheirWarning) {
  parent(1, 0.0f);
  // Replaces the generated velocities; the file is first opened by the window call below. Only
  // node 1, at -5.2, is large enough to appear in the expected warning.
  dir.write("fort.64", "h\nh\n0 1\n1 -5.2 0.5\n2 1.0 2.0\n3600 1\n1 0 0\n2 0 0\n");
  parent_vel_window(run->diag, p, 0.0f);
  EXPECT_FLOAT_EQ(p.u_values(1, 1), -5.2f);
  EXPECT_FLOAT_EQ(p.v_values(2, 1), 2.0f);
  EXPECT_TRUE(console_has({"WARNING: Large velocities found in", "  ADCIRC fort.64 file", "   k=           1",
                           "   un(k)=  -5.19999981", "   vn(k)=  0.500000000"}))
      << console.out.str();
}

TEST_F(ParentWindows, TimesThatDoNotIncreaseAndUnknownFormatsStop) {
  parent(1, 0.0f);
  // Two records at time 0 give a window of zero length, which interpolation in time would have to
  // divide by.
  dir.write("fort.63", "h\nh\n0\n1 0 2 0\n0\n1 0 2 0\n");
  EXPECT_THROW(parent_wse_window(run->diag, p, 0.0f), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Parent simulation record times do not increase", "   File: " + dir.file("fort.63")}))
      << console.out.str();
  parent(1, 0.0f);
  // No such file is written, yet the format message is expected and not one about a missing file:
  // the name alone decides.
  p.wse_file = dir.file("parent.H5");
  EXPECT_THROW(parent_wse_window(run->diag, p, 0.0f), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Format not understood for file:", dir.file("parent.H5")})) << console.out.str();
}

namespace {

// A type-8 boundary of n cells on parent p, cell i taking parent point i.
struct NestedUpdate : ParentWindows {
  // Call `parent` first, since the stencils depend on `p.npar`, and call this once per test, since
  // it hands back record 1 whatever was appended.
  nest_wse_vel_bnd_record& boundary(int n, int order) {
    run->bnd.nparent = bnd_append(run->bnd.parent_sim);
    run->bnd.nnest_wse_vel = bnd_append(run->bnd.nest_wse_vel_bnd);
    nest_wse_vel_bnd_record& r = run->bnd.nest_wse_vel_bnd(1);
    r.parent = 1;
    r.ncells = n;
    r.cells = std::make_shared<array1<int>>(n);
    for (int i = 1; i <= n; ++i) (*r.cells)(i) = i;
    r.curve_order = r.vel_curve_order = order;
    r.times = array1<real>(order + 1, 0.0f);
    r.vel_times = array1<real>(order + 1, 0.0f);
    r.values = r.u_values = r.v_values = array2<real>(n, order + 1, 0.0f);
    r.wse_now = r.u_now = r.v_now = array1<real>(n, 0.0f);
    r.interp_npts = 4;
    // Row 1 is the number of parent points a cell uses and rows 2 to 5 are their numbers, so the
    // weight of row m belongs to the point in index row m + 1.
    r.interp_index = std::make_shared<array2<int>>(5, n, 0);
    r.interp_weight = std::make_shared<array2<real>>(4, n, 0.0f);
    // One point of weight 1 per cell, so a cell shows its parent value unchanged. Cells beyond the
    // parent's two points take point 2.
    for (int i = 1; i <= n; ++i) {
      (*r.interp_index)(1, i) = 1;
      (*r.interp_index)(2, i) = std::min(i, p.npar);
      (*r.interp_weight)(1, i) = 1.0f;
    }
    run->flow.iwet = array1<int>(n, 1);
    return r;
  }
  // One time step in the order the run needs: the parent windows are read first, then the boundary
  // takes its records from them.
  void at(real t) {
    run->clock.time_hours = t;
    // `p` goes in before the step and comes back after it, so windows and record counts carry over
    // to the next call and a test can change them in between.
    run->bnd.parent_sim(1) = p;
    read_parent_wse(*run, 1);
    read_parent_vel(*run, 1);
    nest_bnd_wse_update(*run, 8, 1);
    nest_bnd_vel_update(*run, 1);
    p = run->bnd.parent_sim(1);
  }
};

}  // namespace

TEST_F(NestedUpdate, BoundaryWindowMovesOnlyPastItsRecord) {
  parent(1, 0.0f);
  nest_wse_vel_bnd_record& r = boundary(2, 1);
  at(0.0f);
  at(1.0f);
  // The parent has moved to 1 and 2 h; the boundary holds 0 and 1 h.
  EXPECT_FLOAT_EQ(p.times(1), 1.0f);
  EXPECT_FLOAT_EQ(r.times(1), 0.0f);
  // At exactly 1 h the boundary's second record carries the full weight: 1 + 10 at node 2.
  EXPECT_FLOAT_EQ(r.wse_now(2), 11.0f);
  at(1.01f);
  EXPECT_FLOAT_EQ(r.times(1), 1.0f);
  EXPECT_FLOAT_EQ(r.times(2), 2.0f);
  // Now between 1 and 2 h: 1 + 0.01 * (2 - 1) = 1.01.
  EXPECT_NEAR(r.wse_now(1), 1.01f, 1e-5);
  EXPECT_NEAR(r.u_now(1), 1.01f, 1e-5);
  EXPECT_NEAR(r.v_now(2), -1.01f, 1e-5);
}

TEST_F(NestedUpdate, OrderThreeUsesQuadraticWeights) {
  parent(3, 0.0f);
  nest_wse_vel_bnd_record& r = boundary(1, 3);
  // Cubic levels t^3 at the records: a quadratic through three of them.
  at(0.0f);
  // The boundary's own copy is overwritten with 0, 1, 8 and 27. Neither window moves before 2 h,
  // so these values are still there at 1.5 h.
  for (int k = 1; k <= 4; ++k) r.values(1, k) = std::pow(r.times(k), 3.0f);
  at(1.5f);
  const real quadratic_low = 3.75f, quadratic_high = 3.0f;  // through 0, 1, 2 h or 1, 2, 3 h
  EXPECT_TRUE(std::fabs(r.wse_now(1) - quadratic_low) < 1e-4f || std::fabs(r.wse_now(1) - quadratic_high) < 1e-4f)
      << r.wse_now(1);
}

TEST_F(NestedUpdate, LevelHoldsItsFirstRecordVelocityDoesNot) {
  parent(1, 0.0f, 20, 0.5);
  nest_wse_vel_bnd_record& r = boundary(1, 1);
  // Only 5e-6 h past the first record, yet well above single precision spacing near 0.5. The level
  // must equal the record exactly, while the velocity already interpolates.
  at(0.500005f);
  EXPECT_EQ(r.wse_now(1), 0.5f);
  EXPECT_GT(r.u_now(1), 0.5f);
  EXPECT_NEAR(r.u_now(1), 0.500005f, 1e-6);
}

TEST(NestedPoints, WeightsRenormaliseOverValidPoints) {
  // Cell 1: points 1-4 with weights 0.5, 0.2, 0.2, 0.1, point 4 dry;
  // cell 2: all four dry; cell 3: no stencil.
  array2<int> index(5, 3, 0);
  array2<real> weights(4, 3, 0.0f);
  const real w[4] = {0.5f, 0.2f, 0.2f, 0.1f};
  for (int m = 1; m <= 4; ++m) {
    index(m + 1, 1) = m;
    index(m + 1, 2) = m + 4;
    weights(m, 1) = weights(m, 2) = w[m - 1];
  }
  index(1, 1) = index(1, 2) = 4;
  // The -90 of point 7 counts as dry too, although it is not the -999 marker; otherwise cell 2
  // would take a level of -90.
  const real record[8] = {1.0f, 2.0f, 4.0f, -999.0f, -999.0f, -999.0f, -90.0f, -999.0f};
  real out[3];
  interp_parent_points(8, 3, index, weights, -999.0f, record, out);
  // Without the dry point the weights sum to 0.9: 1.7 / 0.9 = 1.889. Leaving out the division
  // would lower the level to 1.7.
  EXPECT_FLOAT_EQ(out[0], (0.5f * 1.0f + 0.2f * 2.0f + 0.2f * 4.0f) / 0.9f);
  EXPECT_EQ(out[1], -999.0f);
  EXPECT_EQ(out[2], -999.0f);
}

TEST(NestedPoints, GapsFilledAlongTheString) {
  test::captured_diag c;
  struct gap_case {
    std::vector<int> gap;
    std::vector<real> values, expected;
  };
  // A gap between two sources is filled linearly by cell count: 1.0 to 1.3 over three steps gives
  // 1.1 and 1.2. A gap at an end of the string copies the nearest source.
  const std::vector<gap_case> cases = {
      {{0, 1, 1, 0}, {1.0f, -999.0f, -999.0f, 1.3f}, {1.0f, 1.1f, 1.2f, 1.3f}},
      {{1, 0, 0}, {-999.0f, 0.7f, 0.2f}, {0.7f, 0.7f, 0.2f}},
      {{0, 0, 1}, {0.4f, -999.0f, -999.0f}, {0.4f, -999.0f, -999.0f}},  // a dry source keeps its value
  };
  for (const gap_case& g : cases) {
    const int n = static_cast<int>(g.gap.size());
    array1<int> gap(n);
    array1<real> v(n);
    for (int i = 1; i <= n; ++i) {
      gap(i) = g.gap[i - 1];
      v(i) = g.values[i - 1];
    }
    fill_string_gaps(c.diag, n, gap, v);
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(v(i), g.expected[i - 1], 1e-6) << i;
  }
  // With every cell a gap there is no source to copy from, so the fill stops and names the first
  // cell.
  array1<int> all(2, 1);
  array1<real> none(2, -999.0f);
  EXPECT_THROW(fill_string_gaps(c.diag, 2, all, none), fatal_stop);
  EXPECT_TRUE(c.console_has({"ERROR: Could not fill-in gap", "   Boundary String Cell:           1"}))
      << c.console.out.str();
}

TEST_F(NestedUpdate, DryCellsKeepNoLevelWetOnesAreFilled) {
  parent(1, 0.0f);
  nest_wse_vel_bnd_record& r = boundary(4, 1);
  (*r.interp_index)(1, 2) = (*r.interp_index)(1, 3) = 0;  // cells 2 and 3 outside the parent
  at(0.0f);
  // Cells 1 and 4 hold 0 and 10 (cell 4 takes point 2), and the two gaps divide the rise into
  // thirds.
  EXPECT_NEAR(r.wse_now(2), 0.0f + 10.0f / 3.0f, 1e-5);
  EXPECT_NEAR(r.wse_now(3), 0.0f + 20.0f / 3.0f, 1e-5);
  // Dry, they are no gaps: they keep no level, without a word.
  run->flow.iwet(2) = run->flow.iwet(3) = 0;
  at(0.5f);
  EXPECT_EQ(r.wse_now(2), -999.0f);
  EXPECT_EQ(r.wse_now(3), -999.0f);
  EXPECT_NEAR(r.wse_now(4), 10.5f, 1e-5);
  EXPECT_EQ(count("WARNING: Could not fill-in gap"), 0);
}

TEST_F(NestedUpdate, LargeVelocitiesWarnedTwiceAStep) {
  parent(1, 0.0f);
  dir.write("fort.64", "h\nh\n0\n1 3.5 0\n2 0 0\n3600\n1 3.5 0\n2 0 0\n7200\n1 3.5 0\n2 0 0\n");
  boundary(1, 1);
  at(0.5f);
  // `count` takes whole lines: the shorter text on the next line is the start of this one and yet
  // must count 0.
  EXPECT_EQ(count("WARNING: Large forcing velocities found"), 2);
  EXPECT_EQ(count("WARNING: Large forcing velocities"), 0);
  EXPECT_TRUE(console_has({"WARNING: Large forcing velocities found", "    Cell:            1",
                           "    Velocities:    3.50000000       0.00000000"}))
      << console.out.str();
  console.out.str("");
  // Rewinds the velocity windows of both boundary and parent, so the step at 0 h loads them as a
  // first call does. The level windows still cover 0 h and stay as they are.
  run->bnd.nest_wse_vel_bnd(1).vel_times.fill(0.0f);
  p.vel_nrec = 0;
  p.vel_times.fill(0.0f);
  at(0.0f);
  // At the time of the first record there are again two warnings, but one of them uses the shorter
  // wording.
  EXPECT_EQ(count("WARNING: Large forcing velocities"), 1);
  EXPECT_EQ(count("WARNING: Large forcing velocities found"), 1);
}
