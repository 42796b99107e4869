// The salinity boundaries: their table from the boundary strings and the
// series of the identification groups, the series in time (against
// numpy.interp inside its range), the stops on a bad group, the masking of
// the assembled equation at dry cells and boundary faces, and the inflow
// as an offset from the start salinity in a whole run.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "numerics/interpolation.h"
#include "output/h5_check.h"
#include "support/nolu_fixture_py.h"
#include "sal_fixture.h"
#include "salinity/sal_bnd.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"

using namespace xur;
using xur::test::sal_run_fixture;
using xur::test::sal_string;

namespace {

struct SalBnd : sal_run_fixture {};

const std::vector<std::string> channel = {"ni=12", "nj=3", "dx=10", "dy=10", "depth=const:5"};

std::string flux_block(const std::string& group) {
  return "BOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/" + group +
         "\nFLUX_BEGIN\nFLUX_CONSTANT 1.5 m^3/s\nFLUX_END\nBOUNDARY_END\n";
}
std::string tidal_block(const std::string& group) {
  return "BOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/" + group +
         "\nHARMONIC_BEGIN\nHARMONIC 30.0 0.1 0.0\nHARMONIC_END\nBOUNDARY_END\n";
}

// One series advanced through the times of a run. Expected values inside
// the range from numpy.interp; outside it the extrapolation of the first
// interval and the last value held.
TEST(SalSeries, ValuesInTime) {
  struct row {
    const char* what;
    std::vector<real> times, values;
    std::vector<real> t;
    std::vector<real> expected;
    std::vector<int> itime;
  } rows[] = {
      {"three points", {0, 10, 20}, {0, 5, 9}, {4, 10, 15, 20, 30}, {2.0f, 5.0f, 7.0f, 9.0f, 9.0f}, {1, 2, 2, 2, 2}},
      {"before the first time", {1, 2}, {10, 20}, {0, 1.5f}, {0.0f, 15.0f}, {1, 1}},
      {"one point is constant", {3}, {4}, {0, 3, 10}, {4.0f, 4.0f, 4.0f}, {1, 1, 1}},
      {"no series", {}, {}, {0, 5}, {0.0f, 0.0f}, {1, 1}},
  };
  for (const row& r : rows) {
    xur::test::captured_run cr;
    model_run& run = *cr.run;
    sal_bnd_record rec;
    rec.ntimes = static_cast<int>(r.times.size());
    rec.times.vec() = r.times;
    rec.values.vec() = r.values;
    run.sal_params.sal_bnd_table = array1<sal_bnd_record>(1, rec);
    run.sal_params.nsalbnd = 1;
    for (std::size_t k = 0; k < r.t.size(); ++k) {
      run.clock.time_hours = r.t[k];
      sal_bnd_update(run);
      const sal_bnd_record& now = run.sal_params.sal_bnd_table(1);
      EXPECT_NEAR(now.sal_value, r.expected[k], 1e-6) << r.what << " at " << r.t[k] << " h";
      EXPECT_EQ(now.itime, r.itime[k]) << r.what << " at " << r.t[k] << " h";
    }
  }
}

// The table follows the boundary types (flux before tidal) whatever the
// order of the blocks, each record with its own string and series.
TEST_F(SalBnd, OneRecordPerStringInTypeOrder) {
  xur::test::write_strings(dir.file("bid.h5"), {{"West", {1, 13, 25}, {0, 10, 20}, {0, 5, 9}},
                                                {"East", {12, 24, 36}, {0, 1}, {3, 3}}});
  start(channel, "CALC_SALINITY ON\nSALINITY_IC_CONSTANT 30\n" + tidal_block("East") + flux_block("West"));
  ASSERT_EQ(settings().nsalbnd, 2);
  const sal_bnd_record& flux = settings().sal_bnd_table(1);
  const sal_bnd_record& tide = settings().sal_bnd_table(2);
  EXPECT_EQ(flux.bcells.vec(), (std::vector<int>{g().full2active(1), g().full2active(13), g().full2active(25)}));
  EXPECT_EQ(flux.values.vec(), (std::vector<real>{0, 5, 9}));
  EXPECT_EQ(tide.bcells.vec(), (std::vector<int>{g().full2active(12), g().full2active(24), g().full2active(36)}));
  EXPECT_EQ(tide.times.vec(), (std::vector<real>{0, 1}));
  for (int j = 1; j <= 3; ++j) {
    EXPECT_GT(g().cell2cell(flux.bfaces(j), flux.bcells(j)), g().ncells);
    EXPECT_EQ(flux.sal_start(j), 30.0f);
  }
  EXPECT_EQ(run->bnd.tidal_bnd(1).ncells, 3);
}

// A group that holds no valid series stops the run naming the file and
// the group.
TEST_F(SalBnd, BadSeriesStop) {
  struct row {
    const char* what;
    sal_string west;
    std::string reason;
  } rows[] = {
      {"no series", {"West", {1, 13, 25}, {}, {}}, ""},
      {"times that do not increase", {"West", {1, 13, 25}, {0, 2, 2}, {0, 1, 2}},
       "  \"Sal_Times\" do not increase at value 3"},
  };
  for (const row& r : rows) {
    SetUp();
    xur::test::write_strings(dir.file("bid.h5"), {r.west});
    ASSERT_TRUE(stops(channel, "CALC_SALINITY ON\n" + flux_block("West"))) << r.what;
    std::vector<std::string> expected = {"ERROR: Salinity must be specified at multi-wse boundary conditions",
                                         "  File:  " + dir.file("bid.h5"), "  Group: Strings/West"};
    if (!r.reason.empty()) expected.push_back(r.reason);
    EXPECT_TRUE(console_has(expected)) << r.what << "\n" << console.out.str();
  }
}

// "Salinity" of another length than "Sal_Times" stops; an empty series is
// no error and keeps the inflow at the start salinity.
TEST_F(SalBnd, SeriesLengths) {
  auto write = [&](int ntimes, int nvalues) {
    hid_t f = -1, st = -1, top = -1, group = -1;
    int s = 0;
    nl_create_file(dir.file("bid.h5"), 1, f, st);
    nl_create_generic_group(f, "Strings", top, st);
    nl_create_generic_group(top, "West", group, st);
    const std::vector<int> cells = {1, 13, 25};
    nl_prop_write_int(group, "Cells", 3, nl_span<const int>(cells), -1, s);
    const std::vector<real> times = {0, 1, 2}, values = {5, 5, 5};
    nl_write_property_float(group, "Sal_Times", ntimes, nl_span<const real>(times), -1, s);
    nl_write_property_float(group, "Salinity", nvalues, nl_span<const real>(values), -1, s);
    ASSERT_GE(s, 0);
    nl_close_group(group, s);
    nl_close_group(top, s);
    nl_close_file(f, s);
  };
  write(3, 2);
  ASSERT_TRUE(stops(channel, "CALC_SALINITY ON\n" + flux_block("West")));
  EXPECT_TRUE(console_has({"ERROR: Salinity must be specified at multi-wse boundary conditions",
                           "  File:  " + dir.file("bid.h5"), "  Group: Strings/West",
                           "  \"Salinity\" holds 2 values, \"Sal_Times\" 3"}));

  SetUp();
  write(0, 0);
  start(channel, "CALC_SALINITY ON\nSALINITY_IC_CONSTANT 30\nDURATION_RUN 600 sec\n" + flux_block("West"));
  ASSERT_EQ(settings().sal_bnd_table(1).ntimes, 0);
  for (int step = 1; step <= 60; ++step) flow_time_step(*run);
  for (int i = 1; i <= g().ncells; ++i) EXPECT_NEAR(sal().sal(i), 30.0f, 1e-4) << "cell " << i;
}

// The masking of an assembled equation on 3 x 3 cells of 10 m (cell 5 in
// the middle; faces north, east, south, west).
struct SalMask : ::testing::Test, xur::test::captured_run {
  grid_geometry& g = run->geometry;
  flow_state& f = run->flow;
  sal_state& st = run->sal_state;

  void SetUp() override {
    xur::test::build_rect_grid(*run, xur::test::square_rects(3));
    const int nd = g.ncellsD;
    f.iwet = array1<int>(nd, 1);
    f.sp = array1<real>(nd, -7.0f);
    st.sal = array1<real>(nd, 20.0f);
    st.sal_src = array1<real>(nd, 9.0f);
    f.acoef = array2<real>(g.nfacemax, nd, 0.25f);
    f.flux = array2<real>(g.nfacemax, nd, 0.0f);
  }
  std::vector<real> coefs(int i) const {
    std::vector<real> a;
    for (int k = 1; k <= g.ncface(i); ++k) a.push_back(f.acoef(k, i));
    return a;
  }
};

TEST_F(SalMask, DryAndWetCells) {
  // Cell 5: wet neighbours north (8) and east (6), dry south (2) and west (4).
  f.iwet(5) = f.iwet(2) = f.iwet(4) = 0;
  // Cell 1: its active neighbours 4 (north) and 2 (east) are dry.
  f.iwet(1) = 0;
  sal_wetdry_mask(*run);
  EXPECT_EQ(coefs(5), (std::vector<real>{1, 1, 0, 0}));
  EXPECT_EQ(st.sal_src(5), 0.0f);
  EXPECT_EQ(f.sp(5), 0.0f);
  EXPECT_EQ(coefs(1), (std::vector<real>{g.dsxy(1, 1), g.dsxy(2, 1), 0, 0}));
  EXPECT_GT(g.dsxy(1, 1), 0.0f);
  // Wet cell 3 loses its face to dry cell 2 and keeps the others, the
  // ghost faces by the ghosts' own flags.
  EXPECT_EQ(coefs(3), (std::vector<real>{0.25f, 0.25f, 0.25f, 0}));
  EXPECT_EQ(st.sal_src(3), 9.0f);
  EXPECT_EQ(f.sp(3), -7.0f);
  f.iwet(g.cell2cell(2, 3)) = 0;
  f.acoef.fill(0.25f);
  sal_wetdry_mask(*run);
  EXPECT_EQ(coefs(3), (std::vector<real>{0.25f, 0, 0.25f, 0}));
}

// An inflow face of coefficient 0.5 with the series at 2 ppt and a start
// salinity of 30 ppt: 32 ppt enters through the face.
TEST_F(SalMask, BoundaryFaces) {
  sal_bnd_record r;
  r.nbcell = 2;
  r.bcells.vec() = {3, 9};
  r.bfaces.vec() = {2, 2};  // east faces
  r.sal_start.vec() = {30.0f, 30.0f};
  r.sal_value = 2.0f;
  run->sal_params.sal_bnd_table = array1<sal_bnd_record>(1, r);
  run->sal_params.nsalbnd = 1;
  f.acoef(2, 3) = 0.5f;
  f.flux(2, 3) = -1.0f;  // into the grid
  f.flux(2, 9) = 1.0f;   // out of it
  st.sal(9) = 27.0f;
  sal_wetdry_mask(*run);
  EXPECT_FLOAT_EQ(st.sal_src(3), 9.0f + 16.0f);
  EXPECT_FLOAT_EQ(f.sp(3), -7.5f);
  EXPECT_EQ(st.sal(g.cell2cell(2, 3)), 32.0f);
  EXPECT_EQ(f.acoef(2, 3), 0.0f);
  EXPECT_EQ(st.sal(g.cell2cell(2, 9)), 27.0f);
  EXPECT_EQ(st.sal_src(9), 9.0f);
  EXPECT_EQ(f.sp(9), -7.0f);
  EXPECT_EQ(f.acoef(2, 9), 0.0f);
}

// The channel of the Ogata-Banks test started at 30 ppt with the west
// series 0, 0, 2, 2: the scheme is linear, so every cell equals 30 + 0.2 x
// its value in the run started at 0 ppt with the series 0, 0, 10, 10, and
// the water entering carries 32 ppt.
TEST_F(SalBnd, InflowIsAnOffsetFromTheStartSalinity) {
  auto channel_run = [&](real start, real step) {
    SetUp();
    xur::test::write_strings(dir.file("bid.h5"),
                             {{"West", {1, 121, 241}, {0.0f, 0.5f, 0.5027778f, 100.0f}, {0, 0, step, step}},
                              {"East", {120, 240, 360}, {0.0f, 100.0f}, {0, 0}}});
    cards({"ni=120", "nj=3", "dx=10", "dy=10", "depth=const:5"},
          "HYDRO_TIMESTEP 10\nDURATION_RUN 1 hrs\nDURATION_RAMP 0.25 hrs\nADVECTION_SCHEME UPWIND\n"
          "TURBULENCE_MODEL CONSTANT\nEDDY_VISCOSITY_CONSTANT 1.0\n"
          "BOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/West\nFLUX_BEGIN\nFLUX_CONSTANT 15 m^3/s\nFLUX_END\n"
          "BOUNDARY_END\nBOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/East\nWSE_BEGIN\nWSE_CONSTANT 0.0\nWSE_END\n"
          "BOUNDARY_END\nCALC_SALINITY ON\nSALINITY_IC_CONSTANT " +
              std::to_string(start) + "\nEND_PARAMETERS\n");
    options.start_level = [](double, double, double) { return 0.0; };
    flow_main(*run, options);
    std::vector<double> row;
    for (int col = 1; col <= 120; ++col) row.push_back(sal().sal(g().full2active(120 + col)));
    return row;
  };
  const std::vector<double> base = channel_run(0.0f, 10.0f);
  const std::vector<double> offset = channel_run(30.0f, 2.0f);
  EXPECT_GT(base[0], 5.0);  // the front has entered
  double worst = 0.0;
  for (std::size_t k = 0; k < base.size(); ++k) {
    EXPECT_NEAR(offset[k], 30.0 + 0.2 * base[k], 1e-3) << "column " << k + 1;
    worst = std::max(worst, std::fabs(offset[k] - 30.0 - 0.2 * base[k]));
  }
  EXPECT_NEAR(sal().sal(g().cell2cell(settings().sal_bnd_table(1).bfaces(2), settings().sal_bnd_table(1).bcells(2))),
              32.0, 1e-4);
  std::cout << "[ figures ] offset rule: first column " << offset[0] << " ppt (30 + 0.2 x " << base[0]
            << "), largest departure " << worst << " ppt\n";
}

// A run continued from a hot start keeps the start salinity of the run that
// wrote it, which the hot start carries (Salinity_Boundary_Start). A hot
// start with salinity but without it (an older file) stops, naming it: the
// hot start's salinity of a boundary cell is not the salinity it started
// from, and the sea would let in water of another salinity.
TEST_F(SalBnd, HotStartGivesTheStartSalinity) {
  auto write_bid = [&] {
    xur::test::write_strings(dir.file("bid.h5"), {{"West", {1, 13, 25}, {0.0f, 0.05f, 100.0f}, {0, 2, 2}},
                                                  {"East", {12, 24, 36}, {0.0f, 100.0f}, {0, 0}}});
  };
  const std::string common = "CALC_SALINITY ON\nSALINITY_IC_CONSTANT 30\n" + flux_block("West") +
                             "BOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/East\nWSE_BEGIN\nWSE_CONSTANT 0.0\nWSE_END\n"
                             "BOUNDARY_END\n";
  write_bid();
  cards(channel, "HYDRO_TIMESTEP 10\nDURATION_RUN 0.5\nHOT_START_TIME 0.5\nHOT_START_OUTPUT_FILE hs.h5\n" + common +
                     "END_PARAMETERS\n");
  options.start_level = [](double, double, double) { return 0.0; };
  flow_main(*run, options);
  std::vector<real> west;
  for (const int c : settings().sal_bnd_table(1).bcells) west.push_back(sal().sal(c));
  ASSERT_GT(west[1], 30.5f);

  SetUp();
  write_bid();
  start(channel, "INITIAL_CONDITION_FILE hs.h5\nDURATION_RUN 1\n" + common);
  {
    const sal_bnd_record& r = settings().sal_bnd_table(1);
    ASSERT_EQ(r.sal_start.size(), 3);
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(r.sal_start(j), 30.0f) << "cell " << j;
      EXPECT_NEAR(sal().sal(r.bcells(j)), west[static_cast<std::size_t>(j - 1)], 1e-5) << "cell " << j;
    }
    EXPECT_TRUE(console_has({"Read the salinity boundary cells' start salinity: Datasets/Salinity_Boundary_Start"}));
  }
  // The added dataset: the start salinity at the boundary cells, -999 at
  // the others.
  EXPECT_EQ(xur::test::h5_check(dir, dir.file("hs.h5"), R"(
v = f['Datasets/Salinity_Boundary_Start/Values'][-1]
check(attr(f['Datasets/Salinity_Boundary_Start'], 'DatasetUnits') == 'ppt', 'units')
set_cells = sorted(int(k) + 1 for k in np.nonzero(v != -999.0)[0])
check(set_cells == [1, 12, 13, 24, 25, 36], 'cells ' + str(set_cells))
check(np.all(v[v != -999.0] == 30.0), 'values ' + str(v[v != -999.0]))
)"),
            "done\n");

  // Without it, the run stops naming it.
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const auto cut = xur::test::run_program(
      {xur::test::python3, "-c",
       "import h5py; f = h5py.File('hs.h5', 'r+'); del f['Datasets/Salinity_Boundary_Start']; f.close()"},
      dir.path());
  ASSERT_EQ(cut.status, 0) << cut.output;
  SetUp();
  write_bid();
  EXPECT_TRUE(stops(channel, "INITIAL_CONDITION_FILE hs.h5\nDURATION_RUN 1\n" + common));
  EXPECT_NE(console.out.str().find("ERROR: The hot start holds no Salinity_Boundary_Start: "), std::string::npos)
      << console.out.str();
}

// A boundary block's salinity sub-block gives its boundary's series, on
// any kind of boundary and whatever the identification group holds: a
// constant (one point), an XYS curve, a model data file's "Times" and
// "Salinity"; a boundary without it keeps its group's series.
TEST_F(SalBnd, SubBlockGivesTheSeries) {
  xur::test::write_strings(dir.file("bid.h5"), {{"West", {1, 13, 25}, {0, 10}, {7, 7}},
                                                {"East", {12, 24, 36}, {}, {}},
                                                {"North", {2, 3, 4}, {}, {}}});
  dir.write("sea.xys", "XYS 1 3 \"sea\"\n0 0\n5 2\n10 4\n");
  // The series of a model data file, in the group Series/Head.
  {
    hid_t f = -1, st = -1, top = -1, group = -1;
    int s2 = 0;
    nl_create_file(dir.file("series.h5"), 1, f, st);
    nl_create_generic_group(f, "Series", top, st);
    nl_create_generic_group(top, "Head", group, st);
    const std::vector<real> t = {0, 1, 2}, v = {-1, -2, -3};
    nl_write_property_float(group, "Times", 3, nl_span<const real>(t), -1, s2);
    nl_write_property_float(group, "Salinity", 3, nl_span<const real>(v), -1, s2);
    ASSERT_GE(s2, 0);
    nl_close_group(group, s2);
    nl_close_group(top, s2);
    nl_close_file(f, s2);
  }
  auto sal_block = [](const std::string& line) { return "SALINITY_BLOCK\n" + line + "\nSALINITY_END\n"; };
  start(channel, "CALC_SALINITY ON\nSALINITY_IC_CONSTANT 30\n"
                 "BOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/East\nHARMONIC_BEGIN\nHARMONIC 30.0 0.1 0.0\nHARMONIC_END\n" +
                     sal_block("SALINITY_CURVE sea.xys") + "BOUNDARY_END\n" + flux_block("West") +
                     "BOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/North\n" + sal_block("SALINITY_CURVE series.h5 Series/Head") +
                     "WSE_BEGIN\nWSE_CONSTANT 0.2\nWSE_END\nBOUNDARY_END\n");
  ASSERT_EQ(settings().nsalbnd, 3);
  // flux, tidal, single level: the group's, the XYS curve, the data file's.
  const sal_bnd_record& flux = settings().sal_bnd_table(1);
  EXPECT_EQ(flux.times.vec(), (std::vector<real>{0, 10}));
  EXPECT_EQ(flux.values.vec(), (std::vector<real>{7, 7}));
  const sal_bnd_record& tide = settings().sal_bnd_table(2);
  EXPECT_EQ(tide.times.vec(), (std::vector<real>{0, 5, 10}));
  EXPECT_EQ(tide.values.vec(), (std::vector<real>{0, 2, 4}));
  EXPECT_EQ(tide.bcells.vec(), (std::vector<int>{g().full2active(12), g().full2active(24), g().full2active(36)}));
  EXPECT_EQ(tide.curve_file, dir.file("sea.xys"));
  const sal_bnd_record& level = settings().sal_bnd_table(3);
  EXPECT_EQ(level.values.vec(), (std::vector<real>{-1, -2, -3}));
  EXPECT_EQ(level.ntimes, 3);

  // A constant, over a group that holds a series too: the sub-block wins.
  SetUp();
  xur::test::write_strings(dir.file("bid.h5"), {{"West", {1, 13, 25}, {0, 10}, {7, 7}}});
  start(channel, "CALC_SALINITY ON\nSALINITY_IC_CONSTANT 30\nDURATION_RUN 600 sec\n"
                 "BOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/West\nFLUX_BEGIN\nFLUX_CONSTANT 1.5 m^3/s\nFLUX_END\n" +
                     sal_block("SALINITY_CONSTANT -30") + "BOUNDARY_END\n");
  const sal_bnd_record& r = settings().sal_bnd_table(1);
  EXPECT_EQ(r.ntimes, 1);
  EXPECT_EQ(r.sal_value, -30.0f);
  for (int step = 1; step <= 30; ++step) flow_time_step(*run);
  // Fresh water (30 - 30) comes in.
  EXPECT_EQ(sal().sal(g().cell2cell(r.bfaces(2), r.bcells(2))), 0.0f);
  EXPECT_LT(sal().sal(r.bcells(2)), 29.0f);
}

// A boundary whose block has no salinity sub-block and whose string has no
// group series stops, naming the string, its block and both ways to give
// its salinity: a group without "Sal_Times", a .bid file, a mesh's node
// string.
TEST_F(SalBnd, BoundaryWithoutSalinityStops) {
  const std::vector<std::string> ways = {
      "  Give the boundary block a salinity sub-block:",
      "    SALINITY_BLOCK / SALINITY_CONSTANT <ppt> (or SALINITY_CURVE <file> [<path>]) / SALINITY_END",
      "  or give the string's group in an HDF5 identification file the properties",
      "    \"Sal_Times\" (h) and \"Salinity\" (ppt)"};
  auto with = [&](std::vector<std::string> lines) {
    lines.insert(lines.end(), ways.begin(), ways.end());
    return lines;
  };
  xur::test::write_strings(dir.file("bid.h5"), {{"West", {1, 13, 25}, {}, {}}});
  ASSERT_TRUE(stops(channel, "CALC_SALINITY ON\n! a boundary\nBOUNDARY_BEGIN\nNAME river\nCELLSTRING bid.h5 Strings/West\n"
                             "FLUX_BEGIN\nFLUX_CONSTANT 1.5 m^3/s\nFLUX_END\nBOUNDARY_END\n"));
  EXPECT_TRUE(console_has(with({"ERROR: Salinity must be specified at multi-wse boundary conditions",
                                "  File:  " + dir.file("bid.h5"), "  Group: Strings/West",
                                "  Its string: CELLSTRING " + dir.file("bid.h5") + " Strings/West",
                                "  Its boundary block begins on line 10 of " + dir.file("case.xrcards") +
                                    " (NAME river)"})))
      << console.out.str();

  SetUp();
  dir.write("w.bid", "1\n3\n1 13 25\n");
  ASSERT_TRUE(stops(channel, "CALC_SALINITY ON\nBOUNDARY_BEGIN\nCELLSTRING w.bid 1\n"
                             "FLUX_BEGIN\nFLUX_CONSTANT 1.5 m^3/s\nFLUX_END\nBOUNDARY_END\n"));
  EXPECT_TRUE(console_has(with({"ERROR: Salinity must be specified at multi-wse boundary conditions",
                                "  Its string: CELLSTRING " + dir.file("w.bid") + " 1",
                                "  Its boundary block begins on line 9 of " + dir.file("case.xrcards")})))
      << console.out.str();

  // On a mesh, without a salinity sub-block on the second string.
  SetUp();
  ASSERT_TRUE(stops({"mesh=chan.2dm", "ni=12", "nj=3", "dx=10", "dy=10", "depth=const:5", "tri=1:12,1:3",
                     "nodestring=west", "nodestring=east"},
                    "CALC_SALINITY ON\nBOUNDARY_BEGIN\nNODESTRING chan.2dm 1\nFLUX_BEGIN\nFLUX_CONSTANT 1.5 m^3/s\n"
                    "FLUX_END\nSALINITY_BLOCK\nSALINITY_CONSTANT 0\nSALINITY_END\nBOUNDARY_END\n"
                    "BOUNDARY_BEGIN\nNAME sea\nNODESTRING chan.2dm 2\nWSE_BEGIN\nWSE_CONSTANT 0\nWSE_END\nBOUNDARY_END\n"));
  EXPECT_TRUE(console_has(with({"ERROR: Salinity must be specified at multi-wse boundary conditions",
                                "  Its string: NODESTRING " + dir.file("chan.2dm") + " 2",
                                "  Its boundary block begins on line 13 of " + dir.file("case.xrcards") +
                                    " (NAME sea)"})))
      << console.out.str();
}

// The older top-level block is read and not used: a run with salinity says
// so and points to the sub-block. A run without salinity says that its
// sub-blocks are not used.
TEST_F(SalBnd, UnusedSalinityCardsWarn) {
  xur::test::write_strings(dir.file("bid.h5"), {{"West", {1, 13, 25}, {0, 1}, {0, 0}}});
  start(channel, "CALC_SALINITY ON\nSALINITY_BOUNDARY_BEGIN\nSALINITY_CONSTANT 3\nSALINITY_BOUNDARY_END\n" +
                     flux_block("West"));
  EXPECT_TRUE(console_has({"WARNING: Salinity boundary cards are not used",
                           "  A boundary's salinity is given in its own BOUNDARY_BEGIN block, by a sub-block:",
                           "    SALINITY_BLOCK / SALINITY_CONSTANT <ppt> (or SALINITY_CURVE <file> [<path>]) / SALINITY_END",
                           "  or by \"Sal_Times\" and \"Salinity\" of its string's group in an HDF5 identification file"}))
      << console.out.str();
  EXPECT_EQ(settings().sal_bnd_table(1).values.vec(), (std::vector<real>{0, 0}));

  SetUp();
  start(channel, "BOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/West\nFLUX_BEGIN\nFLUX_CONSTANT 1.5 m^3/s\nFLUX_END\n"
                 "SALINITY_BLOCK\nSALINITY_CONSTANT 0\nSALINITY_END\nBOUNDARY_END\n");
  EXPECT_TRUE(console_has({"WARNING: Boundary salinity is not used: CALC_SALINITY is OFF",
                           "  Line 14 of " + dir.file("case.xrcards")}))
      << console.out.str();
}

}  // namespace
