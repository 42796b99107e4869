// Nesting in an ADCIRC parent and in a rotated parent of this model, set up
// through the cards of a small child run: the parent files are written at
// test time (fort.14 / fort.63 / fort.64 text; a Cartesian grid file and
// water levels through the data file procedures). Fields linear in space
// and time are reproduced exactly by the stencils and the time windows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/forcing/bnd_forcing.h"
#include "datafile/model_side/nl_model_side.h"
#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"
#include "support/test_support.h"

using namespace xur;

namespace {

const std::string utm_cards =
    "HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\nCOORDINATE_SYSTEM UTM\nZONE 18\nUNITS METERS\n"
    "HORIZONTAL_PROJECTION_END\nSTARTING_DATE_TIME 2014-03-01 00:00:00\nHYDRO_TIMESTEP 60\nDURATION_RUN 4 hrs\n";

// Four nodes in degrees around the child (UTM 18 near 75 W, 39.7 N), two
// triangles.
const std::string fort14 =
    "parent mesh\n2 4\n1 -76.0 39.0 10.0\n2 -74.0 39.0 10.0\n3 -74.0 40.5 10.0\n4 -76.0 40.5 10.0\n"
    "1 3 1 2 3\n2 3 1 3 4\n";

// Levels 0.1 + 0.05 h uniform over the nodes, velocities (u0, 0.5), records
// every hour from 0 s.
std::string fort_records(int records, bool velocity, double u0) {
  std::ostringstream s;
  s << "header\n" << records << " 4 3600 3600 1\n";
  for (int k = 0; k < records; ++k) {
    s << 3600.0 * k << " " << 3600 * (k + 1) << "\n";
    for (int n = 1; n <= 4; ++n) {
      if (velocity) {
        s << n << " " << u0 << " 0.5\n";
      } else {
        s << n << " " << 0.1 + 0.05 * k << "\n";
      }
    }
  }
  return s.str();
}

struct AdcircParent : test::flow_run_fixture {
  void child(const std::string& parent_block, const std::string& forcing = "WSE_BEGIN\nWSE_NEST\nWSE_END\n") {
    dir.write("child.bid", "1\n3\n1 5 9\n");
    cards({"ni=4", "nj=3", "dx=100", "dy=100", "depth=const:10", "x0=500000", "y0=4400000"},
          utm_cards + "BOUNDARY_BEGIN\nCELLSTRING child.bid 1\n" + forcing + "PARENT_BEGIN\n" + parent_block +
              "PARENT_END\nBOUNDARY_END\nEND_PARAMETERS\n");
    flow_startup(*run);
  }
  std::string files(const std::string& ctl) {
    dir.write(ctl, "ADCIRC run\n");
    dir.write("fort.14", fort14);
    dir.write("fort.63", fort_records(8, false, 0.0));
    dir.write("fort.64", fort_records(8, true, -5.2));
    return "CONTROL_FILE " + dir.file(ctl) + "\nGRID_FILE " + dir.file("fort.14") + "\nWSE_FILE " +
           dir.file("fort.63") + "\nVEL_FILE " + dir.file("fort.64") + "\n";
  }
  void at(real hours) {
    run->clock.time_hours = hours;
    run->clock.ramp_factor = 1.0f;
    bnd_update(*run);
  }
};

}  // namespace

TEST_F(AdcircParent, LevelLinearInTimeThroughTriangleStencils) {
  child(files("case.ctl") + "RELATIVE_START_TIME -2 hrs\n");
  EXPECT_TRUE(console_has(
      {"WARNING: No horizontal projection defined for ADCIRC grid", "   Assuming Geographic, NAD83, Degrees"}))
      << console.out.str();
  const parent_sim_record& p = run->bnd.parent_sim(1);
  EXPECT_EQ(p.par_kind, 2);
  const nest_wse_bnd_record& r = run->bnd.nest_wse_bnd(1);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ((*r.interp_index)(1, j), 3) << j;
  for (real t : {0.0f, 0.25f, 1.0f, 1.7f, 3.0f}) {
    at(t);
    // The record at 3600 s lies at -1 h: the level is 0.1 + 0.05 (t + 2).
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(r.wse_now(j), 0.1f + 0.05f * (t + 2.0f), 1e-5) << t;
  }
  EXPECT_NEAR(p.time_offset, -2.0f, 1e-6);
}

// A parent solution file that is not there is no time stamp that cannot be
// read: the stop says where the file was looked for and which card named it.
TEST_F(AdcircParent, MissingSolutionFilesSayWhereTheyWereLookedFor) {
  struct {
    const char* file;
    const char* card;
  } cases[] = {{"fort.63", "PARENT_WSE_FILE"}, {"fort.64", "PARENT_VEL_FILE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string parent = files("case.ctl") + "RELATIVE_START_TIME -2 hrs\n";
    std::remove(dir.file(c.file).c_str());
    console.out.str("");
    EXPECT_THROW(
        {
          child(parent, "WSE_BEGIN\nWSE_NEST\nWSE_END\nVEL_BEGIN\nVEL_NEST\nVEL_END\n");
          at(0.5f);
        },
        fatal_stop);
    EXPECT_TRUE(console_has({"ERROR: Could not read time stamp information in",
                             "  ADCIRC " + std::string(c.file) + " file",
                             "  No such file: " + dir.file(c.file) + " (named by " + c.card + ")"}))
        << console.out.str();
    SetUp();
  }
}

TEST_F(AdcircParent, LargeParentVelocitiesAreWarnedAndKept) {
  child(files("case.XRCARDS") + "STARTING_DATE_TIME 2014-02-28 18:00:00\n",
        "WSE_BEGIN\nWSE_NEST\nWSE_END\nVEL_BEGIN\nVEL_NEST\nVEL_END\n");
  EXPECT_EQ(run->bnd.parent_sim(1).par_kind, 2);
  at(0.5f);
  EXPECT_TRUE(console_has({"WARNING: Large velocities found in", "  ADCIRC fort.64 file", "   k=           1",
                           "   un(k)=  -5.19999981", "   vn(k)=  0.500000000"}))
      << console.out.str();
  const nest_wse_vel_bnd_record& r = run->bnd.nest_wse_vel_bnd(1);
  EXPECT_NEAR(r.u_now(1), -5.2f, 1e-5);
  EXPECT_NEAR(r.v_now(1), 0.5f, 1e-5);
  // The parent started six hours before this run.
  EXPECT_NEAR(run->bnd.parent_sim(1).time_offset, -6.0f, 1e-4);
  EXPECT_NEAR(r.wse_now(2), 0.425f, 1e-5);
}

// A 32-bit day number near 2014 resolves some 6 minutes: the offset of a
// start given in the PARENT block comes from its date and time.
TEST_F(AdcircParent, StartTenMinutesBeforeTheRunIsOffsetExactly) {
  child(files("case.ctl") + "STARTING_DATE_TIME 2014-02-28 23:50:00\n");
  EXPECT_NEAR(run->bnd.parent_sim(1).time_offset, -1.0f / 6.0f, 1e-6);
}

TEST_F(AdcircParent, WithoutStartTheRunStops) {
  EXPECT_THROW(child(files("case.ctl")), fatal_stop);
  EXPECT_TRUE(
      console_has({"ERROR: No start time for the ADCIRC parent simulation", "   Parent: " + dir.file("case.ctl"),
                   "   Give STARTING_DATE_TIME or RELATIVE_START_TIME in its PARENT block"}))
      << console.out.str();
}

namespace {

// A parent of this model on a grid rotated by 30 degrees with its origin
// at (1000, 2000), and hourly levels a + b x + c y + d t (+ e t^2) at its
// cell centres in the global frame, written as parent_wse.h5.
struct RotatedParent : test::flow_run_fixture {
  double a = 0.3, b = 2e-4, c = -1e-4, d = 0.05, e = 0.0;
  void parent(const std::string& grid = "ni=12 nj=10 dx=50 dy=40 x0=1000 y0=2000 angle=30") {
    std::vector<std::string> argv = {XUR_BINARY_DIR "/tools/make_cartesian_grid/make_cartesian_grid",
                                     "out=parent_grid.h5", "depth=const:5", "cards=parent_grid.cards"};
    std::istringstream words(grid);
    for (std::string w; words >> w;) argv.push_back(w);
    const test::run_result made = test::run_program(argv, dir.path());
    ASSERT_EQ(made.status, 0) << made.output;
    dir.write("parent.xrcards", test::read_file(dir.file("parent_grid.cards")) + "END_PARAMETERS\n");
  }
  // Levels at the centres (xg, yg) of the n parent cells.
  void levels(const std::vector<double>& xg, const std::vector<double>& yg, int hours) {
    hid_t file = -1, st = -1, ds = -1;
    nl_create_file(dir.file("parent_wse.h5"), 1, file, st);
    ASSERT_GE(st, 0);
    nl_create_scalar_dataset(file, "Simulation/Water_Elevation", "m", "Hours", -1, ds, st);
    ASSERT_GE(st, 0);
    std::vector<real> v(xg.size());
    int s = 0;
    for (int h = 0; h <= hours; ++h) {
      for (std::size_t k = 0; k < xg.size(); ++k)
        v[k] = static_cast<real>(a + b * xg[k] + c * yg[k] + d * h + e * h * h);
      nl_write_scalar_timestep_float(ds, static_cast<double>(h), static_cast<int>(v.size()), nl_span<const real>(v), s);
      ASSERT_GE(s, 0);
    }
    nl_close_group(ds, s);
    nl_close_file(file, s);
  }
  void at(real hours) {
    run->clock.time_hours = hours;
    run->clock.ramp_factor = 1.0f;
    bnd_update(*run);
  }
  // A 3 x 3 child of 30 m cells from (x0, 2000), nested on its west column.
  void child(const std::string& x0, int order) {
    SetUp();
    dir.write("child.bid", "1\n3\n1 4 7\n");
    cards({"ni=3", "nj=3", "dx=30", "dy=30", "depth=const:5", x0, "y0=2000"},
          "HYDRO_TIMESTEP 60\nDURATION_RUN 4 hrs\nBOUNDARY_BEGIN\nCELLSTRING child.bid 1\nWSE_BEGIN\nWSE_NEST\n"
          "TIME_INTERP_ORDER " +
              std::to_string(order) + "\nWSE_END\nPARENT_BEGIN\nCONTROL_FILE " + dir.file("parent.xrcards") +
              "\nGRID_FILE " + dir.file("parent_grid.h5") + "\nPARENT_END\nBOUNDARY_END\nEND_PARAMETERS\n");
  }
};

}  // namespace

TEST_F(RotatedParent, BoundaryOutsideTheParentStops) {
  parent();
  if (HasFatalFailure()) return;
  dir.write("parent_wse.h5", "");  // not read before the first step
  child("x0=90000", 1);
  EXPECT_THROW(flow_startup(*run), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Nested boundary lies outside its parent grid",
                           "   Boundary: nested water level 1, string 1 of " + dir.file("child.bid"),
                           "   Parent grid: " + dir.file("parent_grid.h5")}))
      << console.out.str();
}

// A mesh of triangles with the parent's outline: the western triangles'
// centres lie 10/3 m in from the edge, between it and the parent's first
// centres 5 m in, so no block or triangle of centres holds any of them.
// Each lies sqrt(2) 5/3 = 2.36 m from its nearest parent centre.
TEST_F(RotatedParent, MeshChildOfTheParentsOutlineSaysHowFar) {
  parent("ni=12 nj=6 dx=10 dy=10");
  if (HasFatalFailure()) return;
  dir.write("parent_wse.h5", "");  // not read before the first step
  const std::string mesh =
      test::make_mesh(dir, "m.2dm", {"ni=12", "nj=6", "dx=10", "dy=10", "depth=const:5", "tri=1:12,1:6",
                                     "nodestring=west"});
  dir.write("case.xrcards", mesh + "HYDRO_TIMESTEP 60\nDURATION_RUN 1 hrs\nBOUNDARY_BEGIN\nNODESTRING m.2dm 1\n"
                            "WSE_BEGIN\nWSE_NEST\nWSE_END\nPARENT_BEGIN\nCONTROL_FILE " + dir.file("parent.xrcards") +
                            "\nGRID_FILE " + dir.file("parent_grid.h5") + "\nPARENT_END\nBOUNDARY_END\nEND_PARAMETERS\n");
  EXPECT_THROW(flow_startup(*run), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Nested boundary lies outside its parent grid",
                           "   Boundary: nested water level 1, string 1 of " + dir.file("m.2dm"),
                           "   Parent grid: " + dir.file("parent_grid.h5"),
                           "   Its cell centres lie 2.36 to 2.36 m from the parent's nearest cell centres",
                           "   A boundary cell takes the parent's values only inside a block or triangle of the "
                           "parent's cell centres"}))
      << console.out.str();
}

TEST_F(RotatedParent, LinearFieldsReproducedInSpaceAndTime) {
  parent();
  if (HasFatalFailure()) return;
  // Parent centres in the global frame: GRID_ANGLE 30 turns the grid by
  // -30 degrees about its origin.
  std::vector<double> xg, yg;
  const double th = -30.0 * 3.14159265358979323846 / 180.0;
  for (int j = 1; j <= 10; ++j) {
    for (int i = 1; i <= 12; ++i) {
      const double x = 50.0 * i - 25.0, y = 40.0 * j - 20.0;
      xg.push_back(1000.0 + x * std::cos(th) - y * std::sin(th));
      yg.push_back(2000.0 + x * std::sin(th) + y * std::cos(th));
    }
  }
  for (int order : {1, 2}) {
    e = order == 2 ? 0.01 : 0.0;
    levels(xg, yg, 6);
    child("x0=1230", order);
    flow_startup(*run);
    // Neither the PARENT block nor the parent's cards give a start.
    EXPECT_TRUE(console_has({"WARNING: No start time for the parent simulation",
                             "   Parent: " + dir.file("parent.xrcards"), "   It is taken to start with this run"}));
    EXPECT_EQ(run->bnd.parent_sim(1).time_offset, 0.0f);
    const nest_wse_bnd_record& r = run->bnd.nest_wse_bnd(1);
    ASSERT_EQ(r.curve_order, order);
    for (real t : {0.0f, 0.5f, 1.25f, 2.0f, 3.6f}) {
      at(t);
      for (int k = 1; k <= 3; ++k) {
        EXPECT_GT((*r.interp_index)(1, k), 0);
        const double x = r.cell_x(k), y = r.cell_y(k);
        EXPECT_NEAR(r.wse_now(k), a + b * x + c * y + d * t + e * t * t, 1e-5) << "order " << order << " t " << t;
      }
    }
  }
}
