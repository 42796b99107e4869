// The boundary set-up on grids of the fixture tool: closed faces, the
// string list in type order, the repeated multiple water-level strings, the
// older tidal cards, the refused combinations, the start-year completions,
// and the tidal set-up's phase lags against the long-wave travel time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boundary/setup/bnd_init.h"
#include "boundary/setup/bnd_lists.h"
#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"
#include "boundary/forcing/tdb_files.h"
#include "support/boundary_lists.h"
#include "support/diag_capture.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

using xur::test::deg2rad;

constexpr real speed_m2 = 28.984104f * deg2rad;  // radians per hour
constexpr real speed_k1 = 15.041069f * deg2rad;

struct BndInit : flow_run_fixture {
  // Reads a Cartesian grid of ni x nj cells of `size` metres, bed -depth.
  void grid(int ni, int nj, real size = 10.0f, real depth = 2.0f) {
    cards({"ni=" + std::to_string(ni), "nj=" + std::to_string(nj), "dx=" + std::to_string(size),
           "dy=" + std::to_string(size), "depth=const:" + std::to_string(depth)},
          "HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
    flow_startup(*run);
  }
  bnd_lists& b() { return run->bnd; }
  const grid_geometry& g() { return run->geometry; }

  // Writes the text Boundary ID file `file` holding these strings of
  // grid-file cells.
  void bid(const std::string& file, const std::vector<std::vector<int>>& strings) {
    std::string text = std::to_string(strings.size()) + "\n";
    for (const auto& cells : strings) {
      text += std::to_string(cells.size()) + "\n";
      for (int c : cells) text += std::to_string(c) + " ";
      if (!cells.empty()) text += "\n";
    }
    dir.write(file, text);
  }
  template <class R>
  void names(R& r, const std::string& file, const std::string& path = "", int id = 1) {
    r.bid_file = dir.file(file);
    r.bid_path = path;
    r.bid = id;
    r.string_kind = 1;
  }
  // The open faces of active cells as (cell, face), in cell order.
  std::vector<std::pair<int, int>> open_faces() {
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= g().ncells; ++i) {
      for (int k = 1; k <= g().ncface(i); ++k) {
        if (g().cell2cell(k, i) > g().ncells) out.emplace_back(i, k);
      }
    }
    return out;
  }
  std::vector<int> types() {
    std::vector<int> t;
    for (int s = 1; s <= b().nbndstr; ++s) t.push_back(b().bnd_string(s).bnd_type);
    return t;
  }
  // A tidal record on a string of the given cells along the south side,
  // with M2 and K1.
  tidal_bnd_record& tidal_on(const std::vector<int>& cells) {
    for (int c : cells) EXPECT_GT(g().cell2cell(face_south, c), g().ncells) << c;
    const std::string file = "strip" + std::to_string(++strips) + ".bid";
    bid(file, {cells});
    bnd_add_tidal(b());
    tidal_bnd_record& r = b().tidal_bnd(b().ntidal);
    names(r, file, "", 1);
    r.nodal_on = false;
    r.ncons = 2;
    r.speed = array1<real>(2);
    r.speed(1) = speed_m2;
    r.speed(2) = speed_k1;
    r.amp = array1<real>(2, 1.0f);
    r.phase = array1<real>(2, 0.0f);
    return r;
  }
  int strips = 0;
  bool stops() {
    try {
      bnd_init(*run);
    } catch (const fatal_stop&) {
      return true;
    }
    return false;
  }
};

std::vector<int> first_cells(int n) {
  std::vector<int> c;
  for (int i = 1; i <= n; ++i) c.push_back(i);
  return c;
}

TEST_F(BndInit, ClosedFacesAndTheStringList) {
  grid(5, 7);
  // No records: every ghost face of the 5 x 7 grid is closed.
  const auto open = open_faces();
  ASSERT_EQ(open.size(), 24u);
  EXPECT_EQ(b().nbndstr, 0);
  EXPECT_EQ(b().nclosed, 24);

  // A corner cell open on two faces, listed twice, owns both ghosts; a
  // string left with no entries gives an empty entry and owns nothing.
  int corner = 0, f1 = 0, f2 = 0;
  for (std::size_t m = 0; m + 1 < open.size() && corner == 0; ++m) {
    if (open[m].first == open[m + 1].first) corner = open[m].first, f1 = open[m].second, f2 = open[m + 1].second;
  }
  ASSERT_GT(corner, 0);
  // The corner cell alone takes both its open faces.
  bid("corner.bid", {{corner}, {}});
  bnd_add_wse(b());
  names(b().wse_bnd(1), "corner.bid", "", 1);
  bnd_add_wse(b());
  names(b().wse_bnd(2), "corner.bid", "", 2);
  bnd_init(*run);
  ASSERT_EQ(b().nbndstr, 2);
  EXPECT_EQ(b().bnd_string(1).cells.vec(), (std::vector<int>{corner, corner}));
  EXPECT_EQ(b().bnd_string(1).faces.vec(), (std::vector<int>{f1, f2}));
  EXPECT_EQ(b().bnd_string(2).ncells, 0);
  EXPECT_TRUE(b().bnd_string(2).cells.empty());
  EXPECT_EQ(b().nclosed, 22);
  for (int m = 1; m <= b().nclosed; ++m) EXPECT_NE(b().closed_cell(m), corner);
}

TEST_F(BndInit, StringOrderAndRepeatedMultipleLevelStrings) {
  grid(5, 7);
  // The string paths of the files are their IDs: A 1, B 2, C 3.
  bid("a.bid", {{2}, {3}, {4}});
  bid("b.bid", {{2}});
  // Flux, tidal, flux: the fluxes come first.
  bnd_add_flux(b());
  names(b().flux_bnd(1), "a.bid", "2", 2);
  bnd_add_tidal(b());
  names(b().tidal_bnd(1), "a.bid", "3", 3);
  b().tidal_bnd(1).nodal_on = false;
  bnd_add_flux(b());
  names(b().flux_bnd(2), "a.bid", "3", 3);
  // Constant fluxes: a flux curve must name its file.
  b().flux_bnd(1).data_kind = b().flux_bnd(2).data_kind = 1;
  // Two multiple-level strings, one after the other, on the path of a
  // velocity string in another file: both go; the one on B stays.
  bnd_add_mwse(b());
  names(b().mwse_bnd(1), "a.bid", "1  ", 1);
  bnd_add_mwse(b());
  names(b().mwse_bnd(2), "a.bid", "1", 1);
  bnd_add_mwse(b());
  names(b().mwse_bnd(3), "a.bid", "2", 2);
  bnd_add_mwse_vel(b());
  names(b().mwse_vel_bnd(1), "b.bid", "1", 1);
  // The strings that stay read their series, one cell each.
  dir.write("one.tsd", "TIME_SERIES\n\"L\" \"m\" 2 1 \"01/01/2014 00:00:00\"\n0 0.5\n");
  dir.write("pair.tsd", "TIME_SERIES\n\"V\" \"m/s\" 3 1 \"01/01/2014 00:00:00\"\n0 0.1 0.2\n");
  b().mwse_bnd(3).data_file = b().mwse_vel_bnd(1).data_file = dir.file("one.tsd");
  b().mwse_vel_bnd(1).vel_data_file = dir.file("pair.tsd");
  bnd_init(*run);
  EXPECT_EQ(b().nmwse, 1);
  EXPECT_EQ(b().mwse_bnd(1).bid_path, "2");
  EXPECT_EQ(types(), (std::vector<int>{1, 1, 2, 4, 5}));
  EXPECT_EQ(b().bnd_string(5).cells(1), 2);
}

TEST_F(BndInit, OlderTidalCards) {
  grid(5, 7);
  bid("t.bid", {{2}});
  auto two_records = [&] {
    b().tidal_bnd.vec().clear();
    b().ntidal = 0;
    bnd_add_tidal(b());  // a boundary block's, with its string
    names(b().tidal_bnd(1), "t.bid");
    b().tidal_bnd(1).nodal_on = false;
    bnd_add_tidal(b());  // a list's, waiting for its cell string card
    b().tidal_bnd(2).nodal_on = false;
  };
  struct {
    bool tread, tide_read;
    bool stop;
    int ntidal;
  } cases[] = {{true, false, true, 0}, {false, true, false, 1}, {true, true, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tread) + std::to_string(c.tide_read));
    console.out.str("");
    two_records();
    if (c.tread && c.tide_read) names(b().tidal_bnd(2), "t.bid");
    b().Tread = c.tread;
    b().Tide_read = c.tide_read;
    ASSERT_EQ(stops(), c.stop);
    if (c.stop) {
      const auto all = lines();
      auto at = std::find(all.begin(), all.end(), "ERROR: Missing tidal constituents for cell string");
      ASSERT_NE(at, all.end());
      ASSERT_NE(at + 1, all.end());
      EXPECT_EQ(test::tokens(*(at + 1)), (std::vector<std::string>{"Tread=", "T", "Tide_read=", "F"}));
      continue;
    }
    EXPECT_EQ(b().ntidal, c.ntidal);
    EXPECT_EQ(b().tidal_bnd.size(), c.ntidal);
    EXPECT_EQ(b().tidal_bnd(1).bid_file, dir.file("t.bid"));
    EXPECT_EQ(console_has({"WARNING: Missing cell string for tidal constituents",
                           "  Tidal constituents will be ignored"}),
              !c.tread);
  }
}

TEST_F(BndInit, RefusedCombinations) {
  grid(5, 7);
  bid("t.bid", {{2}});
  auto clear = [&] {
    b().tdb_wse_bnd.vec().clear();
    b().tdb_wse_vel_bnd.vec().clear();
    b().ntdb_wse = b().ntdb_wse_vel = 0;
    console.out.str("");
  };
  const std::vector<std::string> refusal = {"ERROR: Invalid Boundary Specified",
                                            "  Cannot use the LEPROVOST, FES952 or FES2004 tidal databases",
                                            "  These databases do not contain velocities.",
                                            "  Either change the boundary condition or select",
                                            "  a the tidal database which contains current velocities",
                                            "  such as EC2001 or ENPAC2003"};
  for (const char* db : {"FES2004", "LEPROVOST", "FES95"}) {
    SCOPED_TRACE(db);
    // Water levels alone pass on to the database set-up (which finds no
    // projection to convert this grid's local coordinates from).
    clear();
    bnd_add_tdb_wse(b());
    names(b().tdb_wse_bnd(1), "t.bid");
    b().tdb_wse_bnd(1).db_name = db;
    stops();
    EXPECT_FALSE(console_has({refusal[0]}));
    clear();
    bnd_add_tdb_wse_vel(b());
    names(b().tdb_wse_vel_bnd(1), "t.bid");
    b().tdb_wse_vel_bnd(1).db_name = db;
    ASSERT_TRUE(stops());
    EXPECT_TRUE(console_has(refusal));
  }
  clear();
  bnd_add_tdb_wse_vel(b());
  names(b().tdb_wse_vel_bnd(1), "t.bid");
  b().tdb_wse_vel_bnd(1).db_name = "EC2001";
  stops();
  EXPECT_FALSE(console_has({refusal[0]}));
}

// A database boundary without a constituent list hands the set-up a list
// of one entry, and an atlas then reads its own constituents: FES95's 8.
TEST_F(BndInit, DatabaseBoundaryWithoutAList) {
  grid(5, 7);
  run->grid.grid_proj.hdatum = proj_code::nad83;
  run->grid.grid_proj.hsystem = proj_code::geographic;
  run->grid.grid_proj.hunits = proj_code::degrees;
  bid("t.bid", {{2, 3}});
  for (const char* con : {"M2", "S2", "N2", "K1", "O1", "2N2", "Q1", "K2"}) {
    dir.write(std::string(con) + ".fes95.2",
              test::atlas_text(0.0, 0.0, 5.0, 11, 3, [](int, int) { return 50.0; }, [](int, int) { return 90.0; },
                               false));
  }
  bnd_add_tdb_wse(b());
  tdb_wse_bnd_record& r = b().tdb_wse_bnd(1);
  names(r, "t.bid");
  r.db_name = "FES95";
  r.db_path = dir.path() + "/";
  {
    test::working_dir here(dir.path());
    bnd_init(*run);
  }
  ASSERT_EQ(r.ncells, 2);
  ASSERT_TRUE(r.listed_names);
  EXPECT_EQ(r.listed_names->size(), 1);
  EXPECT_EQ(r.nlisted, 0);
  ASSERT_EQ(r.ncons, 8);
  EXPECT_EQ((*r.con_name)(8), "K2");
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(r.cell_x(k), g().x_global((*r.cells)(k)));
    EXPECT_EQ(r.cell_y(k), g().y_global((*r.cells)(k)));
    EXPECT_EQ(r.wse_now(k), 0.0f);
    EXPECT_NEAR((*r.amp)(k, 3), 0.5f, 1e-6f);
    EXPECT_NEAR((*r.phase)(k, 3), 1.5707963f, 1e-5f);
  }
  EXPECT_EQ(r.wse_start.size(), 2);
  EXPECT_EQ(r.wse_corr.size(), 2);
}

TEST_F(BndInit, CrossShoreOnAMesh) {
  dir.write("square.2dm", "MESH2D\nND 1 0 0 5\nND 2 1 0 5\nND 3 1 1 5\nND 4 0 1 5\nE3T 1 1 2 3\nE3T 2 1 3 4\n");
  dir.write("case.xrcards", "GRID_FILE square.2dm\nHYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  flow_startup(*run);
  ASSERT_GT(g().ncellpoly, 0);
  bnd_add_xshore(b());
  names(b().xshore_bnd(1), "square.2dm", "1");
  // Stops before any string is read, naming the card, its string and the
  // grid kind.
  ASSERT_TRUE(stops());
  EXPECT_TRUE(console_has({"", "ERROR: Cross-shore boundary condition not supported",
                           "  Card: CROSS-SHORE_CELLSTRING " + dir.file("square.2dm") + " 1",
                           "  Grid: an unstructured mesh; cross-shore strings act on Cartesian and telescoping "
                           "grids only"}));
}

TEST_F(BndInit, StartYearCompletions) {
  grid(5, 7);
  bid("t.bid", {{2}});
  // The cards read the constituents before the start date: year 0.
  bnd_add_tidal(b());
  tidal_bnd_record& r = b().tidal_bnd(1);
  names(r, "t.bid");
  r.ncons = 2;
  r.con_name = array1<std::string>(2);
  r.con_name(1) = "M2    ";
  r.con_name(2) = "K2";
  r.speed = r.amp = r.phase = array1<real>(2, 0.0f);
  r.nodal_factor = array1<real>(2, 1.0f);
  r.eq_arg = array1<real>(2, 0.0f);
  // A harmonic list switched to nodal corrections has no names.
  bnd_add_tidal(b());
  names(b().tidal_bnd(2), "t.bid");
  b().tidal_bnd(2).ncons = 1;

  run->clock.start_year = 2014;
  bnd_init(*run);
  EXPECT_FLOAT_EQ(b().tidal_bnd(1).nodal_factor(1), 1.031f);
  EXPECT_NEAR(b().tidal_bnd(1).eq_arg(1), 0.18643607f, 1e-7f);
  EXPECT_FLOAT_EQ(b().tidal_bnd(1).nodal_factor(2), 0.790f);
  EXPECT_EQ(b().tidal_bnd(2).nodal_factor.vec(), std::vector<real>{1.0f});
  EXPECT_EQ(b().tidal_bnd(2).eq_arg.vec(), std::vector<real>{0.0f});
  EXPECT_FALSE(console_has({"", "WARNING: No tidal node factors for the start year 2014"}));

  for (int year : {0, 1849}) {
    SCOPED_TRACE(year);
    console.out.str("");
    run->clock.start_year = year;
    bnd_init(*run);
    EXPECT_EQ(b().tidal_bnd(1).nodal_factor.vec(), (std::vector<real>{1.0f, 1.0f}));
    EXPECT_EQ(b().tidal_bnd(1).eq_arg.vec(), (std::vector<real>{0.0f, 0.0f}));
    EXPECT_EQ(count("WARNING: No tidal node factors for the start year " + std::to_string(year)), 1);
  }
}

TEST_F(BndInit, TidalLagsAlongAStrip) {
  // 21 cells of 1 km along the south side, bed -10 m: c = sqrt(98.1) =
  // 9.9045 m/s, so 10 km take 1009.64 s, 8.1287 degrees of M2.
  grid(21, 3, 1000.0f, 10.0f);
  tidal_bnd_record& along = tidal_on(first_cells(21));
  along.incident_dir = 0.0f;
  bnd_init(*run);
  const tidal_bnd_record& r = b().tidal_bnd(1);
  ASSERT_EQ(r.phase_lag.size1(), 21);
  ASSERT_EQ(r.phase_lag.size2(), 2);
  EXPECT_EQ(r.phase_lag(10, 1), 0.0f);  // the reference, entry 21 / 2
  EXPECT_NEAR(r.phase_lag(20, 1), 0.141873f, 1e-6f);
  EXPECT_NEAR(r.phase_lag(20, 2), 0.073624f, 1e-6f);
  EXPECT_NEAR(r.phase_lag(1, 1), -0.127686f, 1e-6f);
  EXPECT_NEAR(r.phase_lag(20, 1) / deg2rad, 8.1287f, 1e-3f);
  EXPECT_TRUE(r.wse_corr_on);
  EXPECT_EQ(r.wse_corr.size(), 21);
  EXPECT_EQ(r.wse_slope.vec(), std::vector<real>(21, 0.0f));

  // Normal incidence and no direction: no lags. Without a direction the
  // depth is not even looked at (here it would be negative).
  for (real dir : {1.5707964f, -999.0f}) {
    SCOPED_TRACE(dir);
    b().tidal_bnd(1).incident_dir = dir;
    b().tidal_bnd(1).wse_offset = dir < -900.0f ? -30.0f : 0.0f;
    bnd_init(*run);
    for (int k = 1; k <= 21; ++k) EXPECT_NEAR(b().tidal_bnd(1).phase_lag(k, 1), 0.0f, 1e-6f) << k;
  }
  // With a direction, a level at or below the mean bed stops the run.
  b().tidal_bnd(1).incident_dir = 0.0f;
  b().tidal_bnd(1).wse_offset = -10.0f;
  console.out.str("");
  ASSERT_TRUE(stops());
  EXPECT_TRUE(console_has({"", "ERROR: Tidal boundary 1 has no water depth for its incident tide",
                           "  Mean depth along the string:      0.0000 m"}));
}

TEST_F(BndInit, TidalGradientFromTheReferenceCell) {
  // Strings along the south side from cell 2, clear of the corner.
  grid(23, 3, 1000.0f, 10.0f);
  struct {
    int ncells, reference;
  } cases[] = {{21, 10}, {5, 2}, {6, 3}, {1, 1}, {2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ncells);
    b().tidal_bnd.vec().clear();
    b().ntidal = 0;
    std::vector<int> cells = first_cells(c.ncells);
    for (int& cell : cells) ++cell;
    tidal_on(cells).wse_grad_x = 1e-5f;
    bnd_init(*run);
    const tidal_bnd_record& r = b().tidal_bnd(1);
    for (int k = 1; k <= c.ncells; ++k) {
      EXPECT_NEAR(r.wse_slope(k), 1e-5f * 1000.0f * static_cast<real>(k - c.reference), 1e-6f) << k;
    }
    EXPECT_EQ(r.wse_corr_on, c.ncells >= 3);
    EXPECT_EQ(r.wse_corr.size(), c.ncells >= 3 ? c.ncells : 0);
    EXPECT_EQ(r.wse_now.vec(), std::vector<real>(c.ncells, 0.0f));
  }
}

TEST(BndAddString, EmptyRecord) {
  bnd_lists b;
  b.bnd_string.resize(2);
  int counter = 0;
  bnd_add_string(b, counter, bnd_tidal, 0, nullptr, nullptr);
  array1<int> cells(3, 7), faces(3, 2);
  bnd_add_string(b, counter, bnd_xshore, 2, &cells, &faces);
  EXPECT_EQ(counter, 2);
  EXPECT_EQ(b.bnd_string(1).bnd_type, bnd_tidal);
  EXPECT_EQ(b.bnd_string(1).ncells, 0);
  EXPECT_TRUE(b.bnd_string(1).cells.empty());
  EXPECT_TRUE(b.bnd_string(1).faces.empty());
  EXPECT_EQ(b.bnd_string(2).cells.vec(), (std::vector<int>{7, 7}));
  EXPECT_EQ(b.bnd_string(2).faces.vec(), (std::vector<int>{2, 2}));
}

}  // namespace
