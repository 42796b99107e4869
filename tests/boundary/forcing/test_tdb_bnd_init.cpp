// The set-up of tidal-database boundaries: projection, constituents
// matched in the table of the start year, units, smoothing along the
// string, and the cells where the database has no values.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "boundary/forcing/tdb_bnd_init.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "tdb_files.h"

using namespace xur;
using test::tdb_constituent;

namespace {

// Sets the same three values that tdb_bnd_init assumes for a database whose projection is not
// given (geographic, NAD83, degrees), so a test's grid and database agree unless it changes one of
// them.
proj_record geographic() {
  proj_record p;
  init_projection(p);
  p.hdatum = proj_code::nad83;
  p.hsystem = proj_code::geographic;
  p.hunits = proj_code::degrees;
  return p;
}

struct TdbBndInit : ::testing::Test, test::captured_run {
  TdbBndInit() : captured_run("tdbinit") { fresh(); }

  // A new run starting in 2014 on a grid in geographic coordinates.
  void fresh() {
    // The clock and grid are set after the restart because they belong to the run that it leaves
    // in place; tests that loop over cases come back here before each one.
    restart();
    run->clock.start_year = 2014;
    run->grid.grid_proj = geographic();
  }

  // A record over `n` points along the diagonal of the small database mesh.
  template <class R>
  void points(R& r, const std::string& db, int n = 3) {
    r.ncells = n;
    r.cell_x = array1<real>(n);
    r.cell_y = array1<real>(n);
    for (int k = 1; k <= n; ++k) {
      // The step is a fraction 1/n of the span, so the last point stays short of the far end: with
      // n = 3 the points are about (-75.05, 39.72), (-75.017, 39.737) and (-74.983, 39.753).
      r.cell_x(k) = -75.05f + 0.1f * static_cast<real>(k - 1) / static_cast<real>(n);
      r.cell_y(k) = 39.72f + 0.05f * static_cast<real>(k - 1) / static_cast<real>(n);
    }
    r.db_name = db;
    r.db_path = dir.path() + "/";
    // Leaves the database projection unspecified, which is what brings up the warning and the
    // assumed projection. A test that wants neither must set db_proj after calling points().
    init_projection(r.db_proj);
  }
  void database(const std::vector<tdb_constituent>& cons, double amp = 0.1, double phase = 30.0) {
    // The files have lower-case names although the records ask for EC2001. One amplitude and phase
    // serve the whole mesh, so the expected values do not depend on where a point falls in it.
    dir.write("ec2001.grd", test::small_tdb_grid());
    dir.write("ec2001.tdb", test::tdb_text(cons, 4, amp, phase));
  }
  // Matches any part of a line, so callers can leave out a printed value, as with "  Speed: ", or
  // the leading "ERROR: ".
  bool has_line(const std::string& text) const {
    for (const auto& l : lines()) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

// One constituent for each path through the matching: found in the table, accepted without an
// entry at zero speed, and absent from the table with a speed of its own.
const tdb_constituent m2{"M2", 1.405189e-4}, steady{"STEADY", 0.0}, unknown{"XX9", 1.0e-4};

}  // namespace

TEST_F(TdbBndInit, DatabaseConstituentsTakeTheStartYearsFactors) {
  database({m2, steady, unknown});
  tdb_wse_bnd_record r;
  points(r, "EC2001");
  tdb_bnd_init(*run, r);

  EXPECT_TRUE(console_has({"WARNING: Tidal Database Horizontal Projection not specified",
                           " Assuming Projection: Geographic, NAD83, degrees"}));
  EXPECT_EQ(r.db_proj.hdatum, proj_code::nad83);
  EXPECT_EQ(r.db_proj.hsystem, proj_code::geographic);
  EXPECT_EQ(r.db_proj.hunits, proj_code::degrees);
  ASSERT_EQ(r.ncons, 3);
  EXPECT_NEAR((*r.nodal_factor)(1), 1.031f, 1e-3f);
  // Angles in the record are radians and speeds radians per hour: this argument is about 10.68
  // degrees, and M2's 1.405189e-4 rad/s becomes 28.9841 degrees an hour, or 0.505868.
  EXPECT_NEAR((*r.eq_arg)(1), 0.18643607f, 1e-6f);
  EXPECT_NEAR((*r.speed)(1), 0.50586804f, 2e-7f);
  // STEADY: no table entry, no warning, the database's speed.
  EXPECT_EQ((*r.nodal_factor)(2), 1.0f);
  EXPECT_EQ((*r.eq_arg)(2), 0.0f);
  EXPECT_EQ((*r.speed)(2), 0.0f);
  EXPECT_EQ(count("WARNING: Tidal constituent not found"), 1);
  EXPECT_TRUE(has_line("  Name: XX9"));
  EXPECT_TRUE(has_line("  Speed: "));
  EXPECT_TRUE(has_line("  Setting nodal factor to 1.0"));
  EXPECT_TRUE(has_line("  Setting equilibrium argument to 0.0"));
  EXPECT_EQ((*r.nodal_factor)(3), 1.0f);
  // 206264.8 turns rad/s into degrees per hour (57.29578 x 3600) and 0.017453292 turns degrees
  // into radians, so 1.0e-4 rad/s gives about 0.36 rad per hour.
  EXPECT_NEAR((*r.speed)(3), 1.0e-4f * 206264.8f * 0.017453292f, 1e-6f);
  // The first index is the cell and the second the constituent, so this loop checks M2 at the
  // three points.
  for (int j = 1; j <= 3; ++j) {
    EXPECT_NEAR((*r.amp)(j, 1), 0.1f, 1e-6f);
    EXPECT_NEAR((*r.phase)(j, 1), 30.0f * 0.017453292f, 1e-6f);
  }
  EXPECT_EQ(r.cell_x(1), -75.05f);  // the record keeps grid coordinates
}

TEST_F(TdbBndInit, VelocityTypeTakesCurrentsAndTheGridAngle) {
  database({m2});
  run->grid.grid_angle = 330.0f;  // GRID_ANGLE 30
  tdb_wse_vel_bnd_record r;
  points(r, "EC2001");
  tdb_bnd_init(*run, r);
  EXPECT_NEAR(r.grid_angle_rad, 5.7595863f, 1e-6f);
  // The current values differ from the 0.1 and 30 degrees written for the water level, so taking
  // the wrong columns would show. The phases are 90 degrees for u and 180 for v.
  EXPECT_NEAR((*r.u_amp)(2, 1), 0.2f, 1e-6f);
  EXPECT_NEAR((*r.u_phase)(2, 1), 1.5707963f, 1e-5f);
  EXPECT_NEAR((*r.v_phase)(2, 1), 3.1415927f, 1e-5f);
}

// An atlas of amplitude 10 i^2 cm in column i: along five points on
// columns 1..5 a window of 5 gives the centre (10 + 40 + 90 + 160 + 250) / 5
// cm, a window of 3 would give (40 + 90 + 160) / 3.
TEST_F(TdbBndInit, SmoothingAlongTheString) {
  dir.write("M2.legi", test::atlas_text(0.0, 0.0, 1.0, 11, 3, [](int i, int) { return 10.0 * i * i; },
                                        [](int, int) { return 0.0; }, false));
  struct smoothing {
    int iter, width;
    real centre;  // m
    int width_after;
  };
  // Width 4 is raised to 5 and gives 1.10 m. Width 2 stays 2 and leaves the centre at its own 90
  // cm, where a window of 3 would give about 0.967 m. Unset values and zero iterations also leave
  // it unsmoothed.
  const std::vector<smoothing> cases = {{1, 4, 1.10f, 5}, {1, 2, 0.90f, 2}, {-999, -999, 0.90f, -999}, {0, 5, 0.90f, 5}};
  for (const smoothing& s : cases) {
    fresh();
    tdb_wse_bnd_record r;
    points(r, "LEPROVOST", 5);
    r.db_proj = geographic();
    for (int k = 1; k <= 5; ++k) {
      // Columns are one degree apart from 0, so point k sits exactly on column k and interpolation
      // adds nothing to the averages.
      r.cell_x(k) = static_cast<real>(k - 1);
      r.cell_y(k) = 0.0f;
    }
    r.space_smooth_iter = s.iter;
    r.space_smooth_width = s.width;
    r.nlisted = 1;
    r.listed_names = std::make_shared<array1<std::string>>(1, "M2");
    test::working_dir here(dir.path());
    tdb_bnd_init(*run, r);
    EXPECT_NEAR((*r.amp)(3, 1), s.centre, 1e-5f) << s.width;
    EXPECT_EQ(r.space_smooth_width, s.width_after);
    EXPECT_EQ(count("WARNING: Tidal Database Horizontal Projection not specified"), 0);
  }
}

TEST_F(TdbBndInit, StopsOnProjectionsNamesAndUnknownAtlasConstituents) {
  struct stop_case {
    const char* db;
    bool local_grid;
    std::string line;
  };
  database({m2});
  // This atlas covers the points, so the LEPROVOST case can stop on the constituent table and not
  // on a missing file. The same name from EC2001 only warns.
  dir.write("XX9.legi", test::atlas_text(-80.0, 39.0, 1.0, 11, 3, [](int, int) { return 1.0; },
                                         [](int, int) { return 0.0; }, false));
  // Database names are case-sensitive: "ec2001" is refused even though the files on disk are
  // spelled that way.
  const std::vector<stop_case> cases = {
      {"EC2001", true, "ERROR: Cannot convert between different Horizontal Projections"},
      {"ec2001", false, "ERROR: Invalid Tidal Database Name ec2001"},
      {"TPXO7", false, "ERROR: Invalid Tidal Database Name TPXO7"},
      {"LEPROVOST", false, "ERROR: Tidal constituent not found"},
  };
  for (const auto& c : cases) {
    fresh();
    if (c.local_grid) init_projection(run->grid.grid_proj);
    tdb_wse_bnd_record r;
    points(r, c.db);
    r.nlisted = 1;
    r.listed_names = std::make_shared<array1<std::string>>(1, "XX9");
    test::working_dir here(dir.path());
    EXPECT_THROW(tdb_bnd_init(*run, r), fatal_stop) << c.db;
    EXPECT_TRUE(has_line(c.line)) << c.db;
  }
  EXPECT_TRUE(has_line("  Speed: "));
}

// A database speed that disagrees with the table's for the same name.
TEST_F(TdbBndInit, SpeedDisagreeingWithTheTableStops) {
  // About 0.34 % above the table's M2 speed, 29.083 against 28.984 degrees an hour, which is
  // enough to stop the run.
  database({{"M2", 1.41e-4}});
  tdb_wse_bnd_record r;
  points(r, "EC2001");
  EXPECT_THROW(tdb_bnd_init(*run, r), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Invalid tidal constituent", "  speed found in tidal database"}));
}

// Positions 2 and 3 between 1 (1 m at 350 degrees) and 4 (1 m at 10
// degrees), position 5 past the last with values.
TEST_F(TdbBndInit, GapsTakeTheNearestValuesAlongTheStringAsVectors) {
  tdb_values v;
  v.ncons = 1;
  v.con_name = array1<std::string>(1, "M2");
  v.amp = array2<real>(5, 1, 0.0f);
  v.phase = array2<real>(5, 1, 0.0f);
  // The found flag marks a gap; a zero amplitude does not.
  v.found = array2<int>(5, 1, 0);
  v.amp(1, 1) = 1.0f, v.phase(1, 1) = 350.0f, v.found(1, 1) = 1;
  v.amp(4, 1) = 1.0f, v.phase(4, 1) = 10.0f, v.found(4, 1) = 1;
  tdb_fill_gaps(run->diag, "EC2001", 5, v);
  EXPECT_TRUE(console_has({"WARNING: Boundary cells without values in tidal database EC2001",
                           "  Positions along the string: 2 3 5"}));
  const std::complex<double> a = std::polar(1.0, 350.0 * M_PI / 180), b = std::polar(1.0, 10.0 * M_PI / 180);
  for (int i : {2, 3}) {
    // Position 2 has weight 1/3 and so comes to about 0.9865 m at 356.64 degrees. Averaging the
    // angles themselves would give 236.67, on the wrong side of the circle.
    const double w = (i - 1) / 3.0;
    const std::complex<double> z = (1 - w) * a + w * b;
    EXPECT_NEAR(v.amp(i, 1), std::abs(z), 1e-6) << i;
    double deg = std::arg(z) * 180 / M_PI;
    // std::arg returns negative angles below the real axis, while the filled phases lie in 0 to
    // 360.
    if (deg < 0) deg += 360;
    EXPECT_NEAR(v.phase(i, 1), deg, 1e-3) << i;
  }
  // With no values beyond it, position 5 copies position 4 unchanged; nothing is extrapolated.
  EXPECT_NEAR(v.amp(5, 1), 1.0f, 1e-6f);
  EXPECT_NEAR(v.phase(5, 1), 10.0f, 1e-4f);

  // The amplitudes and phases filled above are still there, so the stop depends on the flags
  // alone.
  v.found.fill(0);
  EXPECT_THROW(tdb_fill_gaps(run->diag, "EC2001", 5, v), fatal_stop);
  EXPECT_TRUE(has_line("ERROR: No tidal constituents at the boundary from tidal database EC2001"));
}

// A boundary running off the database mesh: the cells beyond it take the
// last value inside; a boundary wholly outside stops the run.
TEST_F(TdbBndInit, CellsOutsideTheDatabaseMesh) {
  database({m2}, 0.1, 30.0);
  tdb_wse_bnd_record r;
  points(r, "EC2001");
  // Moves only the last point off the mesh, leaving point 2 as the source of its values.
  r.cell_x(3) = -74.5f;
  tdb_bnd_init(*run, r);
  EXPECT_TRUE(console_has({"WARNING: Boundary cells without values in tidal database EC2001",
                           "  Positions along the string: 3"}));
  EXPECT_NEAR((*r.amp)(3, 1), 0.1f, 1e-6f);
  EXPECT_NEAR((*r.phase)(3, 1), 30.0f * 0.017453292f, 1e-5f);

  fresh();
  tdb_wse_bnd_record off;
  points(off, "EC2001");
  // Puts the points at -71, -72 and -73, all off the mesh, so there is no value to copy.
  for (int k = 1; k <= 3; ++k) off.cell_x(k) = -70.0f - static_cast<real>(k);
  EXPECT_THROW(tdb_bnd_init(*run, off), fatal_stop);
  EXPECT_TRUE(has_line("No tidal constituents at the boundary from tidal database EC2001"));
}
