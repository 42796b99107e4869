// The set-up of flux and single water-level boundaries on a grid of 2 x 4
// cells of 10 m built in the test (cells 1, 3, 5, 7 the west column,
// 2, 4, 6, 8 the east one), their strings given as resolved; and the
// stops of the set-up through the program, which must end with status 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "boundary/setup/bnd_type_setup.h"
#include "run/model_run.h"
#include "support/boundary_lists.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"
#include "support/test_support.h"

using namespace xur;
using namespace xur::test;

namespace {

// Gives each test a fresh run on the 2 x 4 grid. The helpers below put exactly one record in a
// boundary list, so the set-up routines are always called with index 1.
struct BoundarySetup : ::testing::Test, captured_run {
  BoundarySetup() : captured_run("bndsetup") {}
  void SetUp() override { build_rect_grid(*run, cartesian_rects({0, 10, 20}, {0, 10, 20, 30, 40})); }

  // Replaces the whole list, so nothing set up for an earlier case survives into the next. The
  // returned reference is the list's own element: a test changes fields through it before
  // flux_bnd_setup and reads the results from it afterwards. cells and faces are parallel and must
  // have equal lengths. The bid of 3 is the number the stop message prints.
  flux_bnd_record& flux(const std::vector<int>& cells, const std::vector<int>& faces) {
    bnd_lists& b = run->bnd;
    b.flux_bnd.vec().assign(1, flux_bnd_record{});
    b.nflux = 1;
    flux_bnd_record& r = b.flux_bnd(1);
    r.bid = 3;
    r.string_kind = 1;
    r.ncells = static_cast<int>(cells.size());
    r.cells = ints(cells);
    r.faces = ints(faces);
    r.data_kind = 1;
    return r;
  }
  // As flux(), but every entry gets the east face, so pass cells of the east column (2, 4, 6, 8).
  wse_bnd_record& wse(const std::vector<int>& cells) {
    bnd_lists& b = run->bnd;
    b.wse_bnd.vec().assign(1, wse_bnd_record{});
    b.nwse = 1;
    wse_bnd_record& r = b.wse_bnd(1);
    r.ncells = static_cast<int>(cells.size());
    r.cells = ints(cells);
    r.faces = ints(std::vector<int>(cells.size(), east));
    return r;
  }
};

}  // namespace

TEST_F(BoundarySetup, FlowIsTurnedIntoCubicMetresPerSecondForTheWholeBoundary) {
  struct unit_case {
    int units;
    // For 2.5 on a string of four entries. Units 0 and 3 count per entry, so they are multiplied
    // by 4: 2.5 * 4 = 10 and 2.5 * 4 * 0.028316848 = 0.28316848. Units 1 and 2 are already totals:
    // 2.5 stays, and 2.5 * 0.028316848 = 0.07079212.
    real expected;
  };
  // 1 ft^3 = 0.028316848 m^3.
  const std::vector<unit_case> cases = {{0, 10.0f}, {1, 2.5f}, {2, 0.07079212f}, {3, 0.28316848f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    flux_bnd_record& r = flux({2, 4, 6, 8}, {east, east, east, east});
    r.flux_units = c.units;
    r.flux_const = 2.5f;
    flux_bnd_setup(*run, 1);
    EXPECT_FLOAT_EQ(r.flux_const, c.expected);
  }
  // A curve is converted point by point.
  dir.write("q.xys", "XYS 1 2\n0 1.5\n1 2\n");
  // This new record leaves flux_units at its default, which scales by the entry count as units 0
  // does: 1.5 and 2 become 6 and 8.
  flux_bnd_record& r = flux({2, 4, 6, 8}, {east, east, east, east});
  r.data_kind = 2;
  r.data_file = dir.file("q.xys");
  flux_bnd_setup(*run, 1);
  ASSERT_EQ(r.npts, 2);
  EXPECT_EQ(r.values->vec(), (std::vector<real>{6.0f, 8.0f}));
  EXPECT_EQ(r.flux_const, 0.0f);
}

TEST_F(BoundarySetup, FlowCurveOrderAndSmoothing) {
  // One peak of 10 among zeros. Two passes of the 5-wide window (narrowed
  // at the ends) leave 1.7333 at the peak; a 3-wide one would leave 3.3333.
  dir.write("one.xys", "XYS 1 1\n0 5\n");
  dir.write("peak.xys", "XYS 1 5\n0 0\n1 0\n2 10\n3 0\n4 0\n");
  struct smooth_case {
    std::string name, file;
    int order, iter, width;
    int order_after, width_after;
    // Pass one of width 5 turns 0 0 10 0 0 into 0, 10/3, 2, 10/3, 0, since the second point can
    // only reach one neighbour each way. Pass two gives (10/3 + 2 + 10/3) / 5 = 1.7333 in the
    // middle.
    real peak;  // value at the third point
  };
  // The order is limited by the number of points but does not drop below 1: one point turns 3 into
  // 1, while five points leave 3 alone. An even width is raised only when there are passes to
  // make.
  const std::vector<smooth_case> cases = {
      {"one point", "one.xys", 3, 0, 0, 1, 0, 0.0f},
      {"even width raised and stored", "peak.xys", 3, 2, 4, 3, 5, 1.7333333f},
      {"no passes: width kept", "peak.xys", 2, 0, 4, 2, 4, 10.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    flux_bnd_record& r = flux({1}, {west});
    // With units 1 the flow is not scaled, so the peak shows the smoothing alone.
    r.flux_units = 1;
    r.data_kind = 2;
    r.data_file = dir.file(c.file);
    r.curve_order = c.order;
    r.time_smooth_iter = c.iter;
    r.time_smooth_width = c.width;
    flux_bnd_setup(*run, 1);
    EXPECT_EQ(r.curve_order, c.order_after);
    EXPECT_EQ(r.time_smooth_width, c.width_after);
    // The one-point curve has no third value to read.
    if (r.npts >= 3) {
      EXPECT_FLOAT_EQ((*r.values)(3), c.peak);
    }
  }
}

TEST_F(BoundarySetup, InflowDirectionFromTheReferenceFace) {
  struct dir_case {
    std::string name;
    int kind;
    std::vector<int> cells, faces;
    // -999 marks a direction that was not given; the set-up then derives it from the reference
    // face, pointing into the cell: west 0, east 180, north 270.
    real given, expected;
  };
  // Cell 1 opens west and south: the faces of the entries tell which entry
  // (ncells / 2, at least 1) was the reference.
  const std::vector<dir_case> cases = {
      {"east column", 1, {2, 4, 6, 8}, {east, east, east, east}, -999.0f, 180.0f},
      {"north row", 1, {7, 8}, {north, north}, -999.0f, 270.0f},
      {"given direction kept", 1, {1, 3}, {west, west}, 45.0f, 45.0f},
      {"two entries: the first", 1, {1, 1}, {west, south}, -999.0f, 0.0f},
      {"three entries: the first", 1, {1, 1, 1}, {west, south, south}, -999.0f, 0.0f},
      {"four entries: the second", 1, {1, 1, 1, 1}, {south, west, south, south}, -999.0f, 0.0f},
      {"nodestring on a west face", 2, {1}, {west}, -999.0f, 0.0f},
      {"nodestring on a south face", 2, {1}, {south}, -999.0f, -270.0f},
      {"no cells", 1, {}, {}, -999.0f, -999.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    flux_bnd_record& r = flux(c.cells, c.faces);
    r.string_kind = c.kind;
    r.inflow_dir = c.given;
    flux_bnd_setup(*run, 1);
    // The angle is compared as stored, not wrapped: a south face gives -270, the same heading as
    // 90.
    EXPECT_FLOAT_EQ(r.inflow_dir, c.expected);
  }
}

TEST_F(BoundarySetup, InflowDirectionWithoutInwardComponentStops) {
  // Into a west face is 0 degrees. 180 points straight out, while 90 and -90 run along the face: a
  // direction with no inward part is refused as well as an outward one.
  for (real given : {180.0f, 90.0f, -90.0f}) {
    SCOPED_TRACE(given);
    // Empties the captured console, so the message found below must come from this pass.
    console.out.str("");
    flux_bnd_record& r = flux({1, 3, 5, 7}, {west, west, west, west});
    r.inflow_dir = given;
    EXPECT_THROW(flux_bnd_setup(*run, 1), fatal_stop);
    EXPECT_TRUE(console_has({"ERROR: Inflow direction does not enter the domain at flux boundary",
                             "  Flux Boundary:   3"}))
        << console.out.str();
  }
}

TEST_F(BoundarySetup, SingleWaterLevelCurveOffsetsAndCorrection) {
  dir.write("two.xys", "XYS 1 2\n0 0.5\n6 1.5\n");
  struct wse_case {
    std::string name;
    std::vector<int> cells;
    bool curve;
    real grad_x, grad_y;
    std::vector<real> slope;
    bool corr;
  };
  // East column: x = 15, y = 5, 15, 25, 35; reference entry ncells / 2,
  // so an x gradient adds nothing along it.
  const std::vector<wse_case> cases = {
      {"constant that names a curve", {2, 4, 6, 8}, true, 0.0f, 0.0f, {0, 0, 0, 0}, true},
      {"gradient along the string", {2, 4, 6, 8}, false, 0.5f, 0.01f, {-0.1f, 0.0f, 0.1f, 0.2f}, true},
      {"gradients below 1e-20 are none", {2, 4, 6, 8}, false, 1e-21f, 1e-21f, {0, 0, 0, 0}, true},
      {"three cells keep the correction", {2, 4, 6}, false, 0.0f, 0.0f, {0, 0, 0}, true},
      {"two cells switch it off", {2, 4}, false, 0.0f, 0.01f, {0.0f, 0.1f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wse_bnd_record& r = wse(c.cells);
    r.wse_const = 2.0f;
    // wse_const is set as well; the two points expected below show that the curve is still read.
    if (c.curve) r.data_file = dir.file("two.xys");
    r.wse_grad_x = c.grad_x;
    r.wse_grad_y = c.grad_y;
    wse_bnd_setup(*run, 1);
    EXPECT_EQ(r.npts, c.curve ? 2 : 0);
    // Two points cap the default order 2 at 1.
    EXPECT_EQ(r.curve_order, c.curve ? 1 : 2);
    ASSERT_EQ(r.wse_slope.size(), static_cast<int>(c.cells.size()));
    // Offsets are the gradient times the distance from the reference entry. For four cells that is
    // entry 2 at y = 15, so 0.01 * (5 - 15) = -0.1 at the first; for two cells it is entry 1,
    // giving 0 and 0.1.
    for (int k = 1; k <= r.ncells; ++k) EXPECT_NEAR(r.wse_slope(k), c.slope[k - 1], 1e-6f) << k;
    EXPECT_EQ(r.wse_corr_on, c.corr);
    // The correction array is sized only while the correction is on, unlike the start and current
    // levels, which get one value per cell in every case.
    EXPECT_EQ(r.wse_corr.size(), c.corr ? r.ncells : 0);
    EXPECT_EQ(r.wse_start.size(), r.ncells);
    EXPECT_EQ(r.wse_now.size(), r.ncells);
  }
}

// The stops that the set-up adds end the program with status 1 and their
// message.
TEST(BoundarySetupProgram, UnusableFlowBoundariesStopTheRun) {
  // block holds the cards placed between FLUX_BEGIN and FLUX_END.
  struct stop_case {
    std::string name, block;
    std::vector<std::string> lines;
  };
  const std::vector<stop_case> cases = {
      {"curve file of no known kind", "FLUX_CURVE flow.TSD\n",
       {"ERROR: Unsupported boundary curve file type:", "flow.TSD", "  File must be *.h5, *.xys, or *.tsd"}},
      {"curve times that go back", "FLUX_CURVE back.xys\n",
       {"ERROR: Times do not increase in boundary curve file:", "back.xys"}},
      {"inflow out of the domain", "FLUX_CONSTANT 5 m^3/s\nINFLOW_DIRECTION 270\n",
       {"ERROR: Inflow direction does not enter the domain at flux boundary", "  Flux Boundary:   1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_dir dir("fluxstop");
    // The extension is in capitals and that is what stops the run: the kind is matched on
    // lower-case *.tsd.
    dir.write("flow.TSD", "TIME_SERIES\n\"Q\" \"m^3/s\" 2 1 \"01/01/2010 00:00:00\"\n0 1\n");
    // The times run 0, 2, 1, so the third goes back.
    dir.write("back.xys", "XYS 1 3\n0 1\n2 2\n1 3\n");
    // One string of three cells: 1, 5 and 9.
    dir.write("west.bid", "1\n3\n1 5 9\n");
    dir.write("case.xrcards", make_grid(dir) + "HYDRO_TIMESTEP 60\nDURATION_RUN 1 hrs\nBOUNDARY_BEGIN\n" +
                                  "CELLSTRING west.bid 1\nFLUX_BEGIN\n" + c.block +
                                  "FLUX_END\nBOUNDARY_END\nEND_PARAMETERS\n");
    // Runs the real program, since a fatal stop inside the test process shows up as an exception
    // and not as an exit status. The scratch folder is the working directory, so the cards can use
    // bare file names.
    const run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(has_lines(r.output, c.lines)) << r.output;
  }
}
