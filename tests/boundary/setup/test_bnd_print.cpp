// The boundary block of the settings summary. A card file with a boundary
// of every type prints the golden file assembled by hand; records filled by
// hand show each section's lines and conversions. Every numeric field below
// was printed by gfortran with the same edit descriptor and the same
// single-precision products (speeds, phases and directions stored in
// radians times 57.2957763671875).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "boundary/forcing/tdb_files.h"
#include "boundary/setup/bnd_lists.h"
#include "boundary/setup/bnd_print.h"
#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "grid/projection.h"
#include "run/model_run.h"
#include "support/boundary_lists.h"
#include "support/captured_run.h"
#include "support/test_support.h"

using namespace xur;
using lines_t = std::vector<std::string>;

namespace {

using xur::test::deg2rad;

const std::string m2_row_speed = " 28.98410";

// Shared base of the hand-filled cases. The builders append one record to a list of the run, fill
// in what the summary shows and return a reference to it; print() then renders the whole run. The
// tests finish with a returned reference before they append to the same list again, so nothing
// here relies on a record keeping its address while its list grows.
struct BndPrint : ::testing::Test, test::captured_run {
  BndPrint() : captured_run("bndprint") {}
  // Looks the lists up through the run at each call, so a test that calls restart() between cases
  // doesn't hold on to the lists of an earlier case.
  bnd_lists& b() { return run->bnd; }

  // The summary's lines; the diagnostic file holds the same, and nothing else.
  lines_t print() {
    // Prints first and reads both outputs afterwards. The console lines are what the tests
    // compare; the diagnostic file is checked against them here, so each test that goes through
    // print() covers both copies.
    bnd_print(*run);
    const lines_t out = lines();
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and can't stand in
    // a function that returns the lines.
    EXPECT_EQ(file(), out);
    return out;
  }
  // The lines of the summary from the first that equals `first`, `n` of them.
  static lines_t section(const lines_t& all, const std::string& first, std::size_t n) {
    // The first match wins, so `first` has to be a line that occurs once, such as a numbered
    // heading. The end is clipped to the output: asking for more lines than are left gives a
    // shorter list. Several tests ask for one line more than they expect in order to show that the
    // summary stops there.
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i] == first) return lines_t(all.begin() + i, all.begin() + std::min(all.size(), i + n));
    }
    // A heading that was not printed gives an empty list, which shows in a comparison as a missing
    // section.
    return {};
  }

  // Fills the fields that all string records have in common. The cell and face arrays stay unset:
  // the sections print the number of cells, not the cells themselves, so a count is enough for
  // these tests.
  template <class R>
  static void strings(R& r, int ncells, const std::string& file = "/data/case.bid", const std::string& path = "") {
    r.bid_file = file;
    r.bid_path = path;
    r.ncells = ncells;
  }
  // A constant flux: data_kind 1 prints a value, while FluxSections switches a record to 2 for a
  // curve. The value is in m^3/s over the whole string whatever the units code. The codes used
  // here print as 0 m^3/s/cell, 1 m^3/s/boundary, 2 ft^3/s/boundary and 3 ft^3/s/cell.
  flux_bnd_record& flux(real value, int units, int ncells) {
    bnd_add_flux(b());
    flux_bnd_record& r = b().flux_bnd(b().nflux);
    strings(r, ncells);
    r.data_kind = 1;
    r.flux_const = value;
    r.flux_units = units;
    // In degrees, unlike the incident direction of a tidal record, which is in radians. On an
    // unturned grid the printed direction is 90 minus this angle, so 90 prints as 0.
    r.inflow_dir = 90.0f;
    return r;
  }
  // A record with M2 (start year 2014: nodal factor 1.031, equilibrium
  // argument 10.68 degrees), amplitude 0.5 m and phase 120 degrees.
  tidal_bnd_record& tidal(bool nodal, int ncons) {
    // The nodal switch picks the section: with it on the record prints as a tidal boundary with
    // names, nodal factors and equilibrium arguments, with it off as a harmonic boundary without
    // them. Both kinds live in the same list and share its numbering.
    bnd_add_tidal(b());
    tidal_bnd_record& r = b().tidal_bnd(b().ntidal);
    strings(r, 2);
    r.nodal_on = nodal;
    r.ncons = ncons;
    // Turned off here so that the tests show the OFF line as well; one record switches it on
    // again.
    r.wse_corr_on = false;
    r.amp = array1<real>(ncons, 0.5f);
    // Radians per hour; the summary turns it back into degrees per hour, 28.98410 for M2.
    r.speed = array1<real>(ncons, 28.984104f * deg2rad);
    r.phase = array1<real>(ncons, 120.0f * deg2rad);
    r.nodal_factor = array1<real>(ncons, 1.031f);
    r.eq_arg = array1<real>(ncons, 10.68f * deg2rad);
    r.con_name = array1<std::string>(ncons, "M2");
    return r;
  }
  // A tidal-database record with M2 at cells of the given phases
  // (degrees), amplitude 1 everywhere, velocities as the levels.
  template <class R>
  static void database(R& r, const std::vector<real>& phases_deg) {
    // The number of phases sets the number of cells, so an empty list makes a record with a
    // constituent but no cells. The constituent arrays are shared pointers here, where the tidal
    // record owns its arrays, and amplitude and phase run over cell and constituent.
    const int n = static_cast<int>(phases_deg.size());
    strings(r, n);
    r.ncons = 1;
    r.con_name = std::make_shared<array1<std::string>>(1, "M2");
    r.speed = std::make_shared<array1<real>>(1, 28.984104f * deg2rad);
    r.nodal_factor = std::make_shared<array1<real>>(1, 1.031f);
    r.eq_arg = std::make_shared<array1<real>>(1, 10.68f * deg2rad);
    r.amp = std::make_shared<array2<real>>(n, 1, 1.0f);
    r.phase = std::make_shared<array2<real>>(n, 1);
    // The record's arrays count from 1 and the vector from 0, hence the j - 1.
    for (int j = 1; j <= n; ++j) (*r.phase)(j, 1) = phases_deg[static_cast<std::size_t>(j - 1)] * deg2rad;
  }
  parent_sim_record& parent(real start_day) {
    // Only names and a start day: no file is created under these paths, and the velocity path
    // stays empty, so its line is left out where the other paths are shown.
    bnd_add_parent(b());
    parent_sim_record& p = b().parent_sim(b().nparent);
    p.control_file = "/runs/parent.xrcards";
    p.par_grid_file = "/runs/parent_grid.h5";
    p.wse_file = "/runs/parent_sol.h5";
    p.wse_path = "Datasets/WSE";
    p.vel_file = "/runs/parent_vel.h5";
    p.par_start_day = start_day;
    return p;
  }
};

}  // namespace

// The heading stands even when all lists are empty, and the damping line appears only for a value
// that counts: 0.000001 is still treated as no damping, 0.5 is printed.
TEST_F(BndPrint, HeadingAndDamping) {
  struct {
    real damping;
    lines_t expected;
  } cases[] = {
      {0.0f, {"  Boundaries"}},
      {0.000001f, {"  Boundaries"}},
      {0.5f, {"  Boundaries", "    Open WSE Boundary Velocity Damping:  0.500E+00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damping);
    // print() compares the whole captured output, so each case needs a fresh start, and the
    // damping is set after it so that it belongs to the run that is printed.
    restart();
    b().bnd_vel_damping = c.damping;
    EXPECT_EQ(print(), c.expected);
  }
}

// The constant back in the card's unit, the curve's lines instead of a
// value, directions in the cards' convention wrapped once, positions from 1.
TEST_F(BndPrint, FluxSections) {
  // Units per cell: 25 m^3/s over 10 cells prints as 25 / 10 = 2.5 for each cell, followed by the
  // total of 25.
  flux(25.0f, 0, 10);
  // Cubic feet per second over the boundary: the stored 2.5 * 0.028316848 = 0.0708 m^3/s is
  // divided by the same factor and comes back as 2.5.
  flux(2.5f * 0.028316848f, 2, 10).bid_path = "Boundaries/East";
  flux_bnd_record& curve = flux(0.0f, 1, 3);
  // A curve has no constant, so the flux passed to the builder is not shown. No data path is set,
  // yet the path label is expected on its own, as for the cell string.
  curve.data_kind = 2;
  curve.data_file = "/data/flow.xys";
  curve.npts = 48;
  // Degrees from the grid's x axis to the cards' convention: 90 - (-300) = 390, and taking off 360
  // once gives 30.
  flux(1.0f, 3, 4).inflow_dir = -300.0f;
  flux(1.0f, 1, 4).inflow_dir = 200.0f;
  flux_bnd_record& last = flux(1.0f, 1, 4);
  // 90 - (-700) = 790, which a single wrap brings down to 430 only. The case fixes that the
  // direction is wrapped once and not reduced until it lies below 360.
  last.inflow_dir = -700.0f;
  last.conveyance = 1.0e6f;
  const lines_t out = print();
  // A flux per cell also gives its total over the string.
  EXPECT_EQ(section(out, "    Flux Boundary:               1", 9),
            (lines_t{"    Flux Boundary:               1", "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:", "      Boundary Cells:               10",
                     "      Flux Value:                0.250E+01",
                     "      Flux Over the Boundary:    0.250E+02 m^3/s (10 cells)",
                     "      Flux Input Units:          m^3/s/cell",
                     "      Inflow Direction:            0.000 deg", "      Conveyance Coefficient:      0.667"}));
  // A flux given over the boundary is its own total, so the units line follows the value directly.
  EXPECT_EQ(section(out, "    Flux Boundary:               2", 6),
            (lines_t{"    Flux Boundary:               2", "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:          Boundaries/East", "      Boundary Cells:               10",
                     "      Flux Value:                0.250E+01",
                     "      Flux Input Units:          ft^3/s/boundary"}));
  EXPECT_EQ(section(out, "    Flux Boundary:               3", 10),
            (lines_t{"    Flux Boundary:               3", "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:", "      Boundary Cells:                3",
                     "      Flux Data File:           /data/flow.xys", "      Flux Data Path:",
                     "      Flux Data Points:             48", "      Flux Input Units:          m^3/s/boundary",
                     "      Inflow Direction:            0.000 deg", "      Conveyance Coefficient:      0.667"}));
  EXPECT_EQ(count("      Flux Input Units:          ft^3/s/cell"), 1);
  // The stored 1 m^3/s is shown in the card's unit: 1 / 0.028316848 = 35.3 ft^3/s for the four
  // cells together.
  EXPECT_EQ(section(out, "    Flux Boundary:               4", 6).back(),
            "      Flux Over the Boundary:    0.353E+02 ft^3/s (4 cells)");
  // Records 1 and 4 are the two with per-cell units; the other four must not print a total. rfind
  // with position 0 tests whether the line starts with the label.
  EXPECT_EQ(std::count_if(out.begin(), out.end(),
                          [](const std::string& l) { return l.rfind("      Flux Over the Boundary:", 0) == 0; }),
            2);
  EXPECT_TRUE(console_has({"      Inflow Direction:           30.000 deg", "      Conveyance Coefficient:      0.667",
                           "    Flux Boundary:               5"}));
  // 90 - 200 = -110, and one wrap upwards gives 250.
  EXPECT_EQ(count("      Inflow Direction:          250.000 deg"), 1);
  // A value too wide for its field: its E form, and the summary goes on.
  EXPECT_EQ(section(out, "      Inflow Direction:          430.000 deg", 2),
            (lines_t{"      Inflow Direction:          430.000 deg", "      Conveyance Coefficient:    1.000E+06"}));
  // The last record's last line also ends the summary: the empty lists behind the fluxes leave no
  // lines of their own.
  EXPECT_EQ(out.back(), "      Conveyance Coefficient:    1.000E+06");
}

// The same inflow, into the domain from an east face, prints alike with
// GRID_ANGLE 0 (stored as 360) and without the card (0), as a Cartesian
// grid file and a telescoping grid are often given.
TEST_F(BndPrint, InflowDirectionAlikeForTheTwoStoredFormsOfAngleZero) {
  // Both angles must act as no turn: 90 - 180 = -90 wraps to 270. If the stored 360 were
  // subtracted as it stands, the result would be -450, and one wrap would leave it at -90.
  for (const real angle : {360.0f, 0.0f}) {
    SCOPED_TRACE(angle);
    restart();
    run->grid.grid_angle = angle;
    flux(1.0f, 1, 4).inflow_dir = 180.0f;
    const lines_t out = print();
    EXPECT_EQ(std::count(out.begin(), out.end(), "      Inflow Direction:          270.000 deg"), 1);
  }
}

TEST_F(BndPrint, TidalAndHarmonicSections) {
  // A quarter turn moves each gradient component wholly onto the other axis, so a swapped axis or
  // a wrong sign shows at once.
  run->grid.grid_angle = 90.0f;
  // No constituents: the table's two heading lines are still printed, with no rows below them.
  tidal_bnd_record& graded = tidal(true, 0);
  // Any gradient other than zero brings out the gradient lines. In this section they come twice:
  // first as stored in the grid's axes, (0.001, 0), then below the table turned by the grid angle
  // of 90, (0, 0.001).
  graded.wse_grad_x = 0.001f;
  // Stored in radians. Printed as 90 - (-45) - 90 = 45, where the last 90 is the grid angle.
  tidal(false, 1).incident_dir = -45.0f * deg2rad;
  tidal_bnd_record& tide = tidal(true, 1);
  tide.wse_corr_on = true;
  // Without a file name the label stands alone, with no blanks behind it.
  tide.bid_file = "";
  const lines_t out = print();
  // The twelfth line is the next record's heading, which shows that nothing else follows in this
  // section. It also shows the number 2 going to the harmonic record, as the two kinds are
  // numbered together.
  EXPECT_EQ(section(out, "    Tidal Boundary:             1", 12),
            (lines_t{"    Tidal Boundary:             1", "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:", "      Boundary Cells:              2",
                     "      Water Level Offset:       0.000 m", "      Water Level Gradients:    0.10E-02  0.00E+00",
                     "      Number of Constituents:        0",
                     "      ID  Name   Speed     Amplitude  Phase   Nodal Factor  Eq. Arg.",
                     "                [deg/hr]      [m]     [deg]       [-]        [deg]",
                     "      Water Level Gradients:     0.00E+00  0.10E-02", "      WSE Forcing Correction:   OFF",
                     "    Harmonic Boundary:          2"}));
  // The incident direction of -45 degrees from the grid's x axis on a grid
  // turned by 90 is 45 in the cards' convention.
  EXPECT_EQ(section(out, "    Harmonic Boundary:          2", 11),
            (lines_t{"    Harmonic Boundary:          2", "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:", "      Boundary Cells:              2",
                     "      Water Level Offset:       0.000 m", "      Incident Direction:        45.000 deg",
                     "      Number of Harmonics:        1", "      ID    Speed     Amplitude  Phase",
                     "           [deg/hr]      [m]     [deg]", "       1   28.98410    0.500    120.00",
                     "      WSE Forcing Correction:   OFF"}));
  // Eleven lines are asked for and ten expected, so this section has to end the summary. With
  // gradients and incident direction left at zero, neither of their lines appears, while the zero
  // offset is still printed.
  EXPECT_EQ(section(out, "    Tidal Boundary:             3", 11),
            (lines_t{"    Tidal Boundary:             3", "      Cellstring File:", "      Cellstring Path:",
                     "      Boundary Cells:              2", "      Water Level Offset:       0.000 m",
                     "      Number of Constituents:        1",
                     "      ID  Name   Speed     Amplitude  Phase   Nodal Factor  Eq. Arg.",
                     "                [deg/hr]      [m]     [deg]       [-]        [deg]",
                     "       1  M2     28.98410    0.500    120.00     1.031       10.68",
                     "      WSE Forcing Correction:   ON"}));
}

TEST_F(BndPrint, WaterLevelSeriesAndCrossShoreSections) {
  run->grid.grid_angle = 90.0f;
  bnd_add_wse(b());
  wse_bnd_record& level = b().wse_bnd(1);
  strings(level, 4);
  // With no data file the level is a constant, and the value line takes the place of the data
  // lines.
  level.wse_const = 0.25f;
  level.data_path = "Ignored/Path";
  level.wse_grad_y = -0.002f;
  bnd_add_wse(b());
  wse_bnd_record& curve = b().wse_bnd(2);
  strings(curve, 4);
  // A data file switches the section to the data lines. The constant is then not shown, and the
  // interpolation order of 2 is the record's own starting value, as the test doesn't set it.
  curve.data_file = "/data/level.h5";
  curve.data_path = "Levels/South";
  curve.npts = 25;
  curve.wse_offset = -0.1f;
  curve.wse_corr_on = false;
  bnd_add_mwse(b());
  strings(b().mwse_bnd(1), 5);
  // The series has no path set, and in the multiple-level sections an empty path leaves its line
  // out, unlike the flux curve, where the label stays.
  b().mwse_bnd(1).data_file = "/data/levels.tsd";
  b().mwse_bnd(1).npts = 12;
  b().mwse_bnd(1).space_smooth_iter = 2;
  b().mwse_bnd(1).space_smooth_width = 5;
  bnd_add_mwse_vel(b());
  mwse_vel_bnd_record& both = b().mwse_vel_bnd(1);
  strings(both, 5);
  both.data_file = "/data/lv.h5";
  both.data_path = "Levels";
  both.npts = 7;
  // Level and velocity each have their own smoothing settings. The level gets time smoothing and
  // the velocity space smoothing, so a pair read from the wrong set would show.
  both.time_smooth_iter = 1;
  both.time_smooth_width = 3;
  both.vel_data_file = "/data/cur.tsd";
  both.vel_npts = 8;
  // Three digits, to show that the number grows to the left and stays right-aligned in its field.
  both.vel_space_smooth_iter = 123;
  bnd_add_xshore(b());
  strings(b().xshore_bnd(1), 6);
  const lines_t out = print();
  // Gradients (0, -0.002) of a grid turned by 90 are (0.002, 0) in the
  // cards' axes; a constant level shows no data lines even with a path.
  EXPECT_EQ(section(out, "    Single Water Level Boundary:  1", 8),
            (lines_t{"    Single Water Level Boundary:  1", "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:", "      Boundary Cells:                4",
                     "      Water Level Value:        0.250 m", "      Water Level Offset:       0.000 m",
                     "      Water Level Gradients:     0.20E-02  0.00E+00", "      WSE Forcing Correction:   ON"}));
  EXPECT_EQ(section(out, "    Single Water Level Boundary:  2", 10),
            (lines_t{"    Single Water Level Boundary:  2", "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:", "      Boundary Cells:                4",
                     "      Water Level Data File:    /data/level.h5", "      Water Level Data Path:    Levels/South",
                     "      Water Level Data Points:     25", "      Temporal Interp Order:     2",
                     "      Water Level Offset:      -0.100 m", "      WSE Forcing Correction:   OFF"}));
  EXPECT_EQ(section(out, "    Multiple Water Level Boundary:  1", 13),
            (lines_t{"    Multiple Water Level Boundary:  1", "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:", "      Boundary Cells:                5", "      WSE Data:",
                     "        File:                   /data/levels.tsd", "        Data Points:                12",
                     "        Temporal Smothing:", "          Iterations:               0",
                     "          Width:                    0", "        Spatial Smothing:",
                     "          Iterations:               2", "          Width:                    5"}));
  // The list runs on to the cross-shore heading, so the velocity's spatial width has to be the
  // last line of the section. This section calls its counts time steps, where the one for levels
  // alone calls them data points.
  EXPECT_EQ(section(out, "    Multiple Water Level and Velocity Boundary:  1", 24),
            (lines_t{"    Multiple Water Level and Velocity Boundary:  1",
                     "      Cellstring File:          /data/case.bid", "      Cellstring Path:",
                     "      Boundary Cells:                5", "      WSE Data:",
                     "        File:                   /data/lv.h5", "        Path:                   Levels",
                     "        Time Steps:                7", "        Temporal Smothing:",
                     "          Iterations:            1", "          Width:                 3",
                     "        Spatial Smothing:", "          Iterations:            0",
                     "          Width:                 0", "      Velocity Data:",
                     "        File:                   /data/cur.tsd", "        Time Steps:                8",
                     "        Temporal Smothing:", "          Iterations:            0",
                     "          Width:                 0", "        Spatial Smothing:",
                     "          Iterations:          123", "          Width:                 0",
                     "    Cross-shore Boundary:        1"}));
  // A cross-shore string has nothing beyond the common lines. Asking for five and getting four
  // shows that it also closes the summary.
  EXPECT_EQ(section(out, "    Cross-shore Boundary:        1", 5),
            (lines_t{"    Cross-shore Boundary:        1", "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:", "      Boundary Cells:                6"}));
}

// At this size a 32-bit day number moves in steps of 1/256 day, or 337.5 s. 06:30 is 69.33 steps
// into the day and is stored as 69, which is 23287.5 s or 06:28:07.5; the half second is dropped
// in print. Day 0 is 1899-12-30, so the -999 of the second parent lies 999 days before it, on
// 1897-04-05.
TEST_F(BndPrint, NestedSections) {
  // 2010-01-05 06:30 held as a 32-bit day number lies at 06:28:07.5.
  parent_sim_record& p = parent(40183.26953125f);
  p.par_proj.hsystem = proj_code::utm;
  p.par_proj.hdatum = proj_code::nad83;
  p.par_proj.hzone = 18;
  parent_sim_record& q = parent(-999.0f);
  // Without a path the line for it is left out of the level input; the first parent keeps its own
  // to show the other form.
  q.wse_path = "";
  // Neither number is in the name tables. The datum and zone are not set, so the datum prints as
  // LOCAL and the zone line is missing.
  q.par_proj.hsystem = 99;
  q.par_proj.hunits = 42;
  bnd_add_nest_wse(b());
  strings(b().nest_wse_bnd(1), 3);
  // The number of the parent in the list, counted from 1. The section repeats that parent's files,
  // start and projection below it, so two strings with the same parent would each show them.
  b().nest_wse_bnd(1).parent = 1;
  b().nest_wse_bnd(1).wse_out_on = true;
  // The output name is split at its last slash into file and folder. A name without an extension
  // is shown with a closing dot, so this one prints as "Nest_bnd_wse1.".
  b().nest_wse_bnd(1).wse_out_file = "/runs/echo/Nest_bnd_wse1";
  bnd_add_nest_wse_vel(b());
  nest_wse_vel_bnd_record& both = b().nest_wse_vel_bnd(1);
  strings(both, 3);
  both.parent = 2;
  both.vel_out_on = true;
  // No folder in the name, so no path line follows, and the extension is kept as it is.
  both.vel_out_file = "Nest_bnd_vel1.tsd";
  bnd_add_nest_wse_vel(b());
  strings(b().nest_wse_vel_bnd(2), 3);
  // Just two parents exist, so this number has no record behind it; the section must still come
  // out complete, with the values of a parent that was never filled.
  b().nest_wse_vel_bnd(2).parent = 123;
  const lines_t out = print();
  EXPECT_EQ(section(out, "    Nested Water Level Boundary:  1", 22),
            (lines_t{"    Nested Water Level Boundary:  1", "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:", "      Boundary Cells:                3",
                     "      Parent Simulation:        1", "        Control File:           /runs/parent.xrcards",
                     "        Grid File:              /runs/parent_grid.h5", "        WSE Input:",
                     "          File:                 /runs/parent_sol.h5",
                     "          Path:                 Datasets/WSE", "        WSE Output:             ON",
                     "          File:                 Nest_bnd_wse1.", "          Path:                 /runs/echo/",
                     "        Start Date and Time:    2010-01-05 06:28:07 UTC", "        Horizontal Projection",
                     "          Coordinate System:    UTM", "          Datum:                NAD83",
                     "          Zone:                   18", "          Units:                METERS",
                     "    Nested Water Level and Velocity Boundary:  1",
                     "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:"}));
  // A code outside its name table shows the code; LOCAL has neither datum
  // nor zone, and neither has a system whose zone is 0.
  EXPECT_EQ(section(out, "    Nested Water Level and Velocity Boundary:  1", 21),
            (lines_t{"    Nested Water Level and Velocity Boundary:  1",
                     "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:", "      Boundary Cells:                3",
                     "      Parent Simulation:        2", "        Control File:           /runs/parent.xrcards",
                     "        Grid File:              /runs/parent_grid.h5", "        WSE Iput:",
                     "          File:                 /runs/parent_sol.h5", "        Vel Input:",
                     "          File:                 /runs/parent_vel.h5", "        WSE Output:             OFF",
                     "        Velocity Output:        ON", "          File:                 Nest_bnd_vel1.tsd",
                     "        Start Date and Time:    1897-04-05 00:00:00 UTC", "        Horizontal Projection",
                     "          Coordinate System:      99", "          Datum:                LOCAL",
                     "          Units:                  42", "    Nested Water Level and Velocity Boundary:  2",
                     "      Cellstring File:          /data/case.bid"}));
  // A parent number past the list: asterisks in I2 and an empty parent.
  EXPECT_TRUE(console_has({"      Parent Simulation:       **", "        Control File:", "        Grid File:",
                           "        WSE Iput:", "          File:", "        Vel Input:", "          File:",
                           "        WSE Output:             OFF", "        Velocity Output:        OFF",
                           "        Start Date and Time:    1897-04-05 00:00:00 UTC", "        Horizontal Projection",
                           "          Coordinate System:    LOCAL", "          Units:                METERS"}));
  // The section of the unknown parent is printed to its end and is the last one.
  EXPECT_EQ(out.back(), "          Units:                METERS");
}

TEST_F(BndPrint, TidalDatabaseSections) {
  bnd_add_tdb_wse(b());
  // The two phases lie on either side of 0 degrees. A plain average would give 185, on the
  // opposite side of the circle, while averaging the unit vectors gives 5 degrees and a length of
  // cos 35 = 0.906.
  database(b().tdb_wse_bnd(1), {340.0f, 30.0f});
  b().tdb_wse_bnd(1).db_proj.hsystem = proj_code::geographic;
  b().tdb_wse_bnd(1).db_proj.hdatum = proj_code::nad83;
  b().tdb_wse_bnd(1).db_proj.hunits = proj_code::degrees;
  bnd_add_tdb_wse(b());
  // A single cell, so the mean is the cell's own value. The extremes keep the -10 as stored, but
  // the mean direction is wrapped and prints as 350.
  database(b().tdb_wse_bnd(2), {-10.0f});
  b().tdb_wse_bnd(2).wse_out_on = true;
  bnd_add_tdb_wse(b());
  database(b().tdb_wse_bnd(3), {});
  bnd_add_tdb_wse_vel(b());
  tdb_wse_vel_bnd_record& empty = b().tdb_wse_vel_bnd(1);
  // Only the common fields are filled: no constituents and none of the shared arrays attached. The
  // section has to print its three tables as bare headings without reaching for those arrays.
  strings(empty, 2);
  empty.vel_out_on = true;
  // These two heading lines are the same for level and velocity tables; only the unit line between
  // them differs, [m] for the level and [m/s] for the currents.
  const std::string header2 = "                             Amplitude            Phase         Nodal     Eq.";
  const std::string header4 = "      ID  Name   [deg/hr]  Min   Max   Avg    Min   Max   Avg    [-]    [deg]";
  const lines_t out = print();
  // Amplitude 1 at phases 340 and 30: the mean vector has length 0.906 at
  // 5 degrees; the phase extremes are not wrapped.
  EXPECT_EQ(section(out, "    Tidal Database Water Level Boundary:  1", 18),
            (lines_t{"    Tidal Database Water Level Boundary:  1", "      Cellstring File:          /data/case.bid",
                     "      Cellstring Path:", "      Boundary Cells:                2",
                     "      Number of Constituents:    1", "      Summary of Water Level Constitients:", header2,
                     "                  Speed         [m]               [deg]         Factor   Arg.", header4,
                     "       1  M2     28.98410  1.000 1.000 0.906   30.0 340.0   5.0  1.031   10.68",
                     "      WSE Forcing Correction:   ON", "        WSE Output:             OFF",
                     "      Tidal Database Horizontal Projection", "        Coordinate System:      GEOGRAPHIC",
                     "        Datum:                  NAD83", "        Units:                  DEGREES",
                     "    Tidal Database Water Level Boundary:  2", "      Cellstring File:          /data/case.bid"}));
  // Output is on but no file name was given, and no file line is expected below it. The projection
  // was not set either, which shows as LOCAL in METERS without a datum line.
  EXPECT_TRUE(console_has({"       1  M2     28.98410  1.000 1.000 1.000  -10.0 -10.0 350.0  1.031   10.68",
                           "      WSE Forcing Correction:   ON", "        WSE Output:             ON",
                           "      Tidal Database Horizontal Projection", "        Coordinate System:      LOCAL",
                           "        Units:                  METERS"}));
  // No cells: nothing to take extremes from, and no division by zero.
  EXPECT_TRUE(console_has({"      Boundary Cells:                0", "      Number of Constituents:    1",
                           "      Summary of Water Level Constitients:", header2,
                           "                  Speed         [m]               [deg]         Factor   Arg.", header4,
                           "       1  M2     28.98410  0.000 0.000 0.000    0.0   0.0   0.0  1.031   10.68"}));
  const std::string vel_units = "                  Speed        [m/s]              [deg]         Factor   Arg.";
  // One line more is asked for than expected, so the section ends the summary. The correction is
  // OFF here and ON in the level-only sections although no test line sets it: the two record types
  // start with different values.
  EXPECT_EQ(section(out, "    Tidal Database Water Level and Velocity Boundary:  1", 24),
            (lines_t{"    Tidal Database Water Level and Velocity Boundary:  1",
                     "      Cellstring File:          /data/case.bid", "      Cellstring Path:",
                     "      Boundary Cells:                2", "      Number of Constituents:    0",
                     "      Summary of Water Level Constitients:", header2,
                     "                  Speed         [m]               [deg]         Factor   Arg.", header4,
                     "      Summary of U-Velocity Constitients:", header2, vel_units, header4,
                     "      Summary of V-Velocity Constitients:", header2, vel_units, header4,
                     "      WSE Forcing Correction:   OFF", "        WSE Output:               OFF",
                     "        Velocity Output:          ON", "      Tidal Database Horizontal Projection",
                     "        Coordinate System:      LOCAL", "        Units:                  METERS"}));
  EXPECT_EQ(out.back(), "        Units:                  METERS");
}

// A diagnostic file that cannot be appended to: one warning naming it, and
// the summary on the console all the same.
TEST_F(BndPrint, DiagnosticFileThatCannotBeOpened) {
  // The folder "missing" is never created, so opening the file for appending fails.
  run->diag.diag_file = dir.file("missing/XUR_DIAG.txt");
  bnd_add_xshore(b());
  strings(b().xshore_bnd(1), 1);
  // Called directly, as print() would also compare the diagnostic file, which doesn't exist here.
  bnd_print(*run);
  // The order matters: the block goes to the console whole, and the warning follows it, so a
  // failing file can't cut the summary short.
  EXPECT_EQ(lines(), (lines_t{"  Boundaries", "    Cross-shore Boundary:        1",
                              "      Cellstring File:          /data/case.bid", "      Cellstring Path:",
                              "      Boundary Cells:                1", "",
                              "WARNING: Could not write to the diagnostic file: " + dir.file("missing/XUR_DIAG.txt"),
                              "  No such file or directory", "  Messages go to the console only from here on."}));
}

namespace {

// A 14 x 6 grid of 100 m cells in UTM zone 18 (near 75 W, 39.75 N) with ten
// strings in one boundary ID file, one for each boundary type, in type
// order: flux, tidal and single level along the south row, the series and
// cross-shore strings along the north row, the nested strings along the
// west column and the tidal-database strings along the east column.
struct BndPrintRun : test::flow_run_fixture {
  // Text of an output file with a value, or an x and y pair for velocity, at each of the parent
  // mesh's four nodes. The first number of a record line runs in steps of 3600 from 0, so nine
  // records reach 28800 s, eight hours after the parent's start.
  static std::string adcirc_records(int records, bool velocity) {
    std::string s = "header\n" + std::to_string(records) + " 4 3600 3600 1\n";
    for (int k = 0; k < records; ++k) {
      s += std::to_string(3600 * k) + " " + std::to_string(3600 * (k + 1)) + "\n";
      for (int n = 1; n <= 4; ++n) s += std::to_string(n) + (velocity ? " 0.1 0.2\n" : " 0.1\n");
    }
    return s;
  }
  // `columns` counts the time column too, and the number of rows in the header is taken from the
  // list, so the two can't disagree.
  static std::string tsd(const std::string& unit, int columns, const std::vector<std::string>& rows) {
    std::string s = "TIME_SERIES\n\"Boundary\" \"" + unit + "\" " + std::to_string(columns) + " " +
                    std::to_string(rows.size()) + " \"01/01/2014 00:00:00\"\n";
    for (const auto& r : rows) s += r + "\n";
    return s;
  }
  void case_files() {
    // The number of strings, then for each its length and its cells. Cells are numbered row by row
    // from the south-west: row 1 is 1 to 14, the north row 71 to 84, the west column 1, 15, 29 and
    // so on, the east column 14, 28, 42 and so on. No cell is in two strings, and the corners are
    // left out.
    dir.write("all.bid",
              "10\n3\n2 3 4\n2\n6 7\n3\n9 10 11\n4\n72 73 74 75\n3\n77 78 79\n3\n81 82 83\n2\n15 29\n2\n43 57\n"
              "2\n28 42\n2\n56 70\n");
    // Four cells and the time make five columns, matching string 4. The rows reach 3600 s, the
    // full length of the run.
    dir.write("levels.tsd", tsd("m", 5, {"0 0.1 0.1 0.1 0.1", "3600 0.2 0.2 0.2 0.2"}));
    dir.write("wse3.tsd", tsd("m", 4, {"0 0 0 0", "3600 0 0 0"}));
    // Two components for each of the three cells of string 5, plus the time, make seven columns.
    dir.write("vel3.tsd", tsd("m/s", 7, {"0 0 0 0 0 0 0", "1800 0 0 0 0 0 0", "3600 0 0 0 0 0 0"}));
    // The parent: an ADCIRC mesh of two triangles round the grid, hourly
    // records from six hours before the run.
    dir.write("parent.ctl", "ADCIRC run\n");
    // Two elements and four nodes: the rectangle from 76 W to 74 W and 39 N to 40.5 N, cut along
    // the diagonal from node 1 to node 3. It must enclose the grid, since the nested strings take
    // their values from inside it.
    dir.write("fort.14", "parent mesh\n2 4\n1 -76.0 39.0 10.0\n2 -74.0 39.0 10.0\n3 -74.0 40.5 10.0\n"
                         "4 -76.0 40.5 10.0\n1 3 1 2 3\n2 3 1 3 4\n");
    dir.write("fort.63", adcirc_records(9, false));
    dir.write("fort.64", adcirc_records(9, true));
    // The database: S2 (30 degrees per hour) of 0.1 m at 20 degrees, currents
    // 0.2 m/s at 90 degrees in x and 0.3 m/s at 180 degrees in y.
    std::filesystem::create_directories(dir.file("tdb"));
    // The folder has to exist before the files are written into it. The cards name it as tdb/
    // relative to the case, while the parent's files are given with their full paths.
    dir.write("tdb/ec2001.grd", test::small_tdb_grid());
    // The speed is in radians per second: 1.4544410433e-4 * 3600 is 0.5236 radians, or 30 degrees,
    // per hour.
    dir.write("tdb/ec2001.tdb", test::tdb_text({{"S2", 1.4544410433e-4}}, 4, 0.1, 20.0));
  }
  // A text ID file names its strings by number: the card's ID is the
  // string's path in the file, and the summary shows it as such.
  std::string card_text() {
    // Starts six hours before the run. With eight hours of records it covers the run's single hour
    // with room on both sides. The same block serves strings 7 and 8.
    const std::string parent = "PARENT_BEGIN\nCONTROL_FILE " + dir.file("parent.ctl") + "\nGRID_FILE " +
                               dir.file("fort.14") + "\nWSE_FILE " + dir.file("fort.63") + "\nVEL_FILE " +
                               dir.file("fort.64") + "\nSTARTING_DATE_TIME 2013-12-31 18:00:00\nPARENT_END\n";
    const std::string database = "TIDAL_DATABASE_BEGIN\nTIDAL_DATABASE_NAME EC2001\nTIDAL_DATABASE_PATH tdb/\n"
                                 "TIDAL_DATABASE_END\n";
    // Ties a boundary's cards to string `id` of all.bid. The cross-shore string doesn't go through
    // this, as it is named by a single card of its own.
    auto block = [](int id, const std::string& body) {
      return "BOUNDARY_BEGIN\nCELLSTRING all.bid " + std::to_string(id) + "\n" + body + "BOUNDARY_END\n";
    };
    // The ten boundaries are given in type order, so the number of a string is also the place of
    // its section. The flux is 2.5 m^3/s for each cell, or 7.5 over the three cells of string 1.
    return "HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\nCOORDINATE_SYSTEM UTM\nZONE 18\nUNITS METERS\n"
           "HORIZONTAL_PROJECTION_END\nSTARTING_DATE_TIME 2014-01-01 00:00:00\nHYDRO_TIMESTEP 60\n"
           "DURATION_RUN 1 hrs\n" +
           block(1, "FLUX_BEGIN\nFLUX_CONSTANT 2.5 m^3/s/cell\nCONVEYANCE 0.5\nFLUX_END\n") +
           block(2, "TIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 0.5 120\nTIDAL_CONSTITUENTS_END\n") +
           block(3, "WSE_BEGIN\nWSE_CONSTANT 0.5\nWSE_OFFSET 0.1\nWSE_END\n") +
           block(4, "WSE_BEGIN\nWSE_DATASET levels.tsd\nSPACE_SMOOTH_ITER 1\nSPACE_SMOOTH_WIDTH 4\nWSE_END\n") +
           block(5, "WSE_BEGIN\nWSE_DATASET wse3.tsd\nWSE_END\nVEL_BEGIN\nVEL_DATASET vel3.tsd\nTIME_SMOOTH_ITER 1\n"
                    "TIME_SMOOTH_WIDTH 3\nVEL_END\n") +
           "CROSS_SHORE_CELLSTRING all.bid 6\n" +
           block(7, "WSE_BEGIN\nWSE_NEST\nWSE_OUTPUT ON\nWSE_END\n" + parent) +
           block(8, "WSE_BEGIN\nWSE_NEST\nWSE_END\nVEL_BEGIN\nVEL_NEST\nVEL_OUTPUT ON\nVEL_END\n" + parent) +
           block(9, "WSE_BEGIN\nWSE_CONSTITUENTS TIDAL_DATABASE\nWSE_END\n" + database) +
           block(10, "WSE_BEGIN\nWSE_CONSTITUENTS TIDAL_DATABASE\nWSE_END\nVEL_BEGIN\n"
                     "VEL_CONSTITUENTS TIDAL_DATABASE\nVEL_END\n" + database) +
           "END_PARAMETERS\n";
  }
  // The golden lines with the case folder in place of @DIR@.
  lines_t golden() {
    // The case folder differs from run to run, so the stored lines carry a mark for it that is
    // filled in here.
    lines_t out;
    for (std::string l : test::split_lines(test::read_file(XUR_BND_SUMMARY_GOLDEN))) {
      // Repeats until the line holds no mark, so several in one line are all replaced; 5 is the
      // length of the mark.
      for (std::size_t at; (at = l.find("@DIR@")) != std::string::npos;) l.replace(at, 5, dir.path());
      out.push_back(l);
    }
    return out;
  }
};

}  // namespace

TEST_F(BndPrintRun, EveryBoundaryTypeAsTheSetUpLeftIt) {
  // The files have to be in place before flow_startup, which reads what the cards name.
  case_files();
  cards({"ni=14", "nj=6", "dx=100", "dy=100", "depth=const:10", "x0=500000", "y0=4400000"}, card_text());
  flow_startup(*run);
  const lines_t expected = golden();
  // Checked before the list is used: a golden file that was empty or cut short would make the
  // searches below easier to pass.
  ASSERT_EQ(expected.size(), 146u);
  // The start-up's summaries hold the block whole, on the console and in
  // the diagnostic file, after the flow's block and before the structures'.
  EXPECT_TRUE(console_has(expected)) << console.out.str();
  const lines_t all = lines();
  const auto at = std::find(all.begin(), all.end(), "  Boundaries");
  ASSERT_NE(at, all.end());
  EXPECT_GT(std::count(all.begin(), at, "Hydrodynamics"), 0);
  // Strictly less, because the next check reads the line just behind the block; without that line
  // the index would run past the end.
  ASSERT_LT(static_cast<std::size_t>(at - all.begin()) + expected.size(), all.size());
  EXPECT_EQ(at[static_cast<std::ptrdiff_t>(expected.size())].rfind("  Structures", 0), 0u);
  EXPECT_TRUE(test::has_lines(test::read_file(run->diag.diag_file), expected));

  // Printed again: the console copy, then the same in the diagnostic file,
  // and nothing else.
  console.out.str("");
  // Begins the diagnostic file anew, as the console capture was just emptied, so that both hold
  // the second printing alone and can be compared whole.
  ASSERT_TRUE(diag_create(run->diag));
  bnd_print(*run);
  // The same lines as during start-up, so printing leaves the records as they were and what comes
  // later in start-up doesn't alter what is shown.
  EXPECT_EQ(lines(), expected);
  EXPECT_EQ(file(), expected);
}
