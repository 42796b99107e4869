// The parent of a nested boundary as its files give it: the card file of
// a parent run (grid, start, projection, solution names) and its grids
// (telescoping text and Cartesian model data files). Day numbers are
// checked against Python's datetime (days since 1899-12-30).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boundary/forcing/bnd_records.h"
#include "boundary/forcing/parent_cards.h"
#include "boundary/forcing/parent_grids.h"
#include "datafile/model_side/nl_model_side.h"
#include "driver/card_chain.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "support/captured_run.h"

using namespace xur;

namespace {

// A projection that is not local. The checks demand that parent and child are both local or both
// not, so a test using this block must also set the child's projection unless it wants the stop.
const std::string utm_block =
    "HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\nCOORDINATE_SYSTEM UTM\nZONE 18\nUNITS METERS\n"
    "HORIZONTAL_PROJECTION_END\n";

struct ParentCards : ::testing::Test, test::captured_run {
  parent_sim_record p;
  parent_card_start start;
  // The projection needs its starting values before cards are read, because a parent without a
  // projection block keeps them. Any test that resets `p` has to repeat this.
  ParentCards() { init_projection(p.par_proj); }
  // Reads `text` as sub/parent.xrcards.
  void read(const std::string& text, bool vel = true) {
    // The card file sits in a subfolder, so names resolved against its folder can be told from
    // names resolved against the run's own.
    std::filesystem::create_directories(dir.file("sub"));
    dir.write("sub/parent.xrcards", text);
    p.control_file = dir.file("sub/parent.xrcards");
    // With velocities off, no velocity solution is looked for, and a test then needs to supply the
    // level file only.
    p.vel_on = vel;
    // The table has to be in place before the read, since the parent's cards and blocks are
    // recognised with the help of the run's card tables.
    run->card_tables.refs = &card_file_references();
    read_parent_cards(*run, p, start);
  }
};

}  // namespace

TEST_F(ParentCards, GridOriginAngleAndDefaultSolutionNames) {
  // Empty files are enough: the default solution names are only tested for existence. The grid
  // file is not written at all, as reading the cards does not open it.
  dir.write("sub/parent_sol.h5", "");
  dir.write("sub/parent_wse.h5", "");
  // Covers a value with a unit (2 km becomes 2000) and a card behind an exclamation mark, which
  // must not replace the grid name.
  read(
      "GRID_FILE parent_grid.h5\nGRID_CELL_TYPES Grid/CellTypes\nGRID_ORIGIN_X 1000\nGRID_ORIGIN_Y 2 km\n"
      "GRID_ANGLE 30\n! GRID_FILE other.h5\nSTARTING_JDATE 09032\n");
  EXPECT_TRUE(console_has({"Reading parent XUR grid control file:", dir.file("sub/parent.xrcards")}))
      << console.out.str();
  // A bare file name is taken relative to the folder of the parent's card file.
  EXPECT_EQ(p.par_grid_file, dir.file("sub/") + "parent_grid.h5");
  EXPECT_EQ(p.cell_types_path, "Grid/CellTypes");
  EXPECT_FALSE(p.par_telescoping);
  EXPECT_FLOAT_EQ(p.par_origin_x, 1000.0f);
  EXPECT_FLOAT_EQ(p.par_origin_y, 2000.0f);
  // The angle is stored turned the other way: 360 - 30 = 330.
  EXPECT_FLOAT_EQ(p.par_grid_angle, 330.0f);
  // The _wse file is preferred; velocities fall back to _sol.
  EXPECT_EQ(p.wse_file, dir.file("sub/") + "parent_wse.h5");
  EXPECT_EQ(p.vel_file, dir.file("sub/") + "parent_sol.h5");
  // Without a label card, the paths inside the solution files start with `Simulation`.
  EXPECT_EQ(p.wse_path, "Simulation/Water_Elevation");
  EXPECT_EQ(p.vel_path, "Simulation/Current_Velocity");
  // A Julian date without its hour sets no start.
  EXPECT_FALSE(start.given);
}

TEST_F(ParentCards, NamedFilesLabelAndTelescopingGrid) {
  // Neither solution file exists here, and still nothing stops: names given on cards are not
  // checked at this point, unlike the default ones.
  read(
      "SIMULATION_LABEL Tide\nTELESCOPING /abs/parent.tel\nWSE_OUT_FILE levels.h5\n"
      "GLOBAL_VELOCITY_OUTPUT \"my dir/currents.h5\"\nSTARTING_DATE_TIME 2014-03-01 06:30:00\n");
  EXPECT_TRUE(p.par_telescoping);
  EXPECT_EQ(p.par_grid_file, "/abs/parent.tel");
  EXPECT_EQ(p.wse_file, dir.file("sub/") + "levels.h5");
  // Quotes keep the blank in the name. As it already has a folder, the folder of the card file is
  // not put in front of it.
  EXPECT_EQ(p.vel_file, "my dir/currents.h5");
  // The label replaces `Simulation` as the first part of both paths.
  EXPECT_EQ(p.wse_path, "Tide/Water_Elevation");
  EXPECT_EQ(p.vel_path, "Tide/Current_Velocity");
  ASSERT_TRUE(start.given);
  // 1 March 2014 is day 41699, and 06:30 adds 6.5 / 24 = 0.27. Single precision near 41699 has
  // steps of about 0.004 day, hence the wide tolerance.
  EXPECT_NEAR(start.day, 41699.0f + 6.5f / 24.0f, 0.01f);
  EXPECT_EQ(start.when.hour, 6);
  EXPECT_EQ(start.when.minute, 30);
}

// The parent's card file is another run's whole card file: its cards and
// blocks that the nesting does not read are that run's own, not lines of
// this run passed over, and never stop it.
TEST_F(ParentCards, CardsTheNestingDoesNotReadAreLeftToTheParent) {
  dir.write("sub/parent_wse.h5", "");
  // Holds an unknown card at the top level, an unknown card inside a block and a block nested in
  // another, so that the skipping is tried at each depth.
  read(
      "XUR_VERSION 5\nDURATION_RUN 12\nA_RETIRED_CARD 3\nBOUNDARY_BEGIN\n  CELLSTRING sea.bid 1\n"
      "  WSE_BEGIN\n    WSE_CONSTANT 0.2\n  WSE_END\nBOUNDARY_END\nSEDIMENT_SIZE_CLASS_BEGIN\n  COLOUR red\n"
      "SEDIMENT_SIZE_CLASS_END\nSALINITY_BOUNDARY_BEGIN\n  NAME west\nSALINITY_BOUNDARY_END\n"
      "GRID_FILE parent_grid.h5\nEND_PARAMETERS\n",
      false);
  // The whole console output is compared, so a single warning about an unread card would fail the
  // test.
  EXPECT_EQ(lines(), (std::vector<std::string>{"Reading parent XUR grid control file:", p.control_file}));
  EXPECT_EQ(p.par_grid_file, dir.file("sub/") + "parent_grid.h5");
  EXPECT_EQ(p.wse_file, dir.file("sub/") + "parent_wse.h5");
}

// A parent that is nested itself, or that reads a tidal database or a wind
// field, names grid files, start dates and projections inside its blocks:
// they are not its own, and nothing past its END_PARAMETERS is read.
TEST_F(ParentCards, OnlyTheParentsOwnCardsDescribeIt) {
  dir.write("sub/parent_wse.h5", "");
  // Without this the parent's UTM block would meet a child with a local projection, and the read
  // would stop.
  run->grid.grid_proj.hdatum = proj_code::nad83;  // the child is on UTM too
  run->grid.grid_proj.hsystem = proj_code::utm;
  run->grid.grid_proj.hzone = 18;
  // The decoys all come after the real cards, so a reader that took them would overwrite the right
  // values. They sit one and two blocks deep and behind END_PARAMETERS.
  read("GRID_FILE parent_grid.h5\nSTARTING_DATE_TIME 2015-03-01 00:00:00\n" + utm_block +
           "BOUNDARY_BEGIN\n  CELLSTRING sea.bid 1\n  PARENT_BEGIN\n    GRID_FILE grandparent_grid.h5\n"
           "    WSE_OUT_FILE grandparent_wse.h5\n    STARTING_DATE_TIME 2014-01-01 00:00:00\n"
           "    HORIZ_PROJ_BEGIN\n      COORDINATE_SYSTEM GEOGRAPHIC\n      UNITS DEGREES\n    HORIZ_PROJ_END\n"
           "  PARENT_END\nBOUNDARY_END\n"
           "OCEANWEATHER_BEGIN\n  WIND_FILE storm.win\n  HORIZONTAL_PROJECTION_BEGIN\n    DATUM NAD27\n"
           "  HORIZONTAL_PROJECTION_END\nOCEANWEATHER_END\n"
           "END_PARAMETERS\nGRID_ANGLE 45\nGRID_FILE after_the_end.h5\n",
       false);
  EXPECT_EQ(p.par_grid_file, dir.file("sub/") + "parent_grid.h5");
  EXPECT_EQ(p.wse_file, dir.file("sub/") + "parent_wse.h5");
  EXPECT_EQ(start.when.year, 2015);
  EXPECT_EQ(start.when.month, 3);
  // NAD27 stands in the wind block and GEOGRAPHIC in the nested parent block; either showing up
  // here means that a block was not passed over.
  EXPECT_EQ(p.par_proj.hdatum, proj_code::nad83);
  EXPECT_EQ(p.par_proj.hsystem, proj_code::utm);
  EXPECT_EQ(p.par_proj.hzone, 18);
  EXPECT_EQ(p.par_proj.hunits, proj_code::meters);
  // The 45 degree card lies past the end. With no angle card the angle stays 0 and is not turned
  // into 360.
  EXPECT_FLOAT_EQ(p.par_grid_angle, 0.0f);
}

// The parent's blocks are passed over by the names the parent run read
// them with: a list of observation cells that a card of the file ends
// leaves that card to the parent, and a block the parent's file cuts off
// stops as the parent run itself would have.
TEST_F(ParentCards, BlocksArePassedOverAsTheParentReadThem) {
  dir.write("sub/parent_wse.h5", "");
  // The cell list has no end card; the first line that is a card closes it. A skip that searched
  // for an end card would swallow both grid cards, and the angle would stay 0 instead of 360 - 20
  // = 340.
  read("ELEV_OBS_CELLS_BEGIN\n12\n13\nGRID_FILE parent_grid.h5\nGRID_ANGLE 20\n", false);
  EXPECT_EQ(p.par_grid_file, dir.file("sub/") + "parent_grid.h5");
  EXPECT_FLOAT_EQ(p.par_grid_angle, 340.0f);

  restart();
  // WSE_END closes only the inner block, so the file ends with BOUNDARY_BEGIN still open. The
  // message must name that outer block and the line where it began.
  EXPECT_THROW(read("GRID_FILE parent_grid.h5\nBOUNDARY_BEGIN\nCELLSTRING sea.bid 1\nWSE_BEGIN\nWSE_CONSTANT 1\n"
                    "WSE_END\n",
                    false),
               fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Block not closed: BOUNDARY_BEGIN", "  The card file ends before BOUNDARY_END",
                           "  The block begins on line 2 of " + dir.file("sub/parent.xrcards")}))
      << console.out.str();
}

TEST_F(ParentCards, JulianDatesWithTheirHour) {
  struct jcase {
    const char* word;
    int hour;
    int year, month, day;
    double day_number;  // datetime
  };
  // The date is a two-digit year and a three-digit day of the year: 09032 is day 32 of 2009, thus
  // 1 February, and hour 6 adds 0.25. Year 99 falls in 1999 and year 20 in 2020.
  for (const jcase& c : {jcase{"09032", 6, 2009, 2, 1, 39845.25}, jcase{"99365", 0, 1999, 12, 31, 36525.0},
                         jcase{"20001", 12, 2020, 1, 1, 43831.5}}) {
    // Clears `given`, so that a case which sets no start cannot pass on the result of the case
    // before it.
    start = {};
    dir.write("sub/parent_wse.h5", "");
    read(std::string("STARTING_JDATE ") + c.word + "\nSTARTING_JDATE_HOUR " + std::to_string(c.hour) + "\n", false);
    ASSERT_TRUE(start.given) << c.word;
    EXPECT_EQ(start.when.year, c.year) << c.word;
    EXPECT_EQ(start.when.month, c.month) << c.word;
    EXPECT_EQ(start.when.day, c.day) << c.word;
    EXPECT_EQ(start.when.hour, c.hour) << c.word;
    EXPECT_NEAR(start.day, c.day_number, 1e-3) << c.word;
  }
}

TEST_F(ParentCards, StopsOnMissingFilesProjectionsAndCards) {
  struct stop_case {
    std::string cards;
    bool utm_child;
    std::vector<std::string> lines;
  };
  // Each case has one reason to stop: a parent without a projection under a UTM child, the
  // reverse, an hour card before its date, a card with no value, a Julian date of four digits, and
  // no solution file.
  const std::vector<stop_case> cases = {
      {"GRID_FILE g.h5\n",
       true,
       {"ERROR: If the child XUR-Flow simulation does not have a local projection",
        "  then the parent XUR-Flow simulation must also have a non-local projection."}},
      {utm_block,
       false,
       {"ERROR: If the child XUR-Flow simulation has a local projection",
        "  then the Parent XUR-Flow Simulatation must also have a local projection",
        "  either in the parent or child XUR-Flow card files."}},
      {"STARTING_JDATE_HOUR 6\nSTARTING_JDATE 09032\n",
       false,
       {"ERROR: STARTING_JDATE_HOUR without an earlier STARTING_JDATE card"}},
      {"GRID_ORIGIN_X\n", false, {"ERROR: Invalid Card Specification:", "GRID_ORIGIN_X", "  Missing Card Value"}},
      {"STARTING_JDATE 9032\n", false, {"ERROR: Invalid Card Specification:", "STARTING_JDATE 9032"}},
      {"GRID_FILE g.h5\n", false, {"ERROR: Could not find parent wse solution file: " + dir.file("sub/parent_sol.h5")}},
  };
  for (const stop_case& c : cases) {
    // Must come before the child's projection is set, so that each case starts from a run without
    // the settings and console lines of the one before.
    restart();
    p = {};
    init_projection(p.par_proj);
    std::filesystem::remove(dir.file("sub/parent_wse.h5"));
    // The level file is supplied except in the case that expects it to be missing; otherwise that
    // stop could hide the one under test.
    if (c.lines[0].rfind("ERROR: Could not", 0) != 0) dir.write("sub/parent_wse.h5", "");
    if (c.utm_child) {
      run->grid.grid_proj.hdatum = proj_code::nad83;
      run->grid.grid_proj.hsystem = proj_code::utm;
      run->grid.grid_proj.hzone = 18;
    }
    EXPECT_THROW(read(c.cards, false), fatal_stop) << c.cards;
    EXPECT_TRUE(console_has(c.lines)) << c.cards << console.out.str();
  }
  restart();
  // Calls the reader directly, because `read` would write the card file whose absence is wanted
  // here.
  p.control_file = dir.file("none.xrcards");
  EXPECT_THROW(read_parent_cards(*run, p, start), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not find parent control file: " + dir.file("none.xrcards")}))
      << console.out.str();
}

namespace {

struct ParentGrids : ::testing::Test, test::captured_diag {
  parent_sim_record p;
  // A Cartesian grid file of ni x nj cells with the given cell types.
  void cartesian(const std::string& name, const std::vector<real>& ci, const std::vector<real>& cj,
                 const std::vector<int>& types) {
    hid_t file = -1, st = -1, g = -1;
    nl_create_file(dir.file(name), 1, file, st);
    ASSERT_GE(st, 0);
    nl_create_generic_group(file, "Grid", g, st);
    ASSERT_GE(st, 0);
    int s = 0;
    // One type per cell, running along i first, so the list must hold ni * nj entries. One test
    // breaks this on purpose.
    nl_prop_write_int(g, "CellTypes", static_cast<int>(types.size()), nl_span<const int>(types), -1, s);
    // The coordinates are the far edges of columns and rows, the first starting at 0: edges 10, 30
    // and 60 give widths 10, 20 and 30.
    nl_write_property_float(g, "CoordsI", static_cast<int>(ci.size()), nl_span<const real>(ci), -1, s);
    nl_write_property_float(g, "CoordsJ", static_cast<int>(cj.size()), nl_span<const real>(cj), -1, s);
    ASSERT_GE(s, 0);
    nl_close_group(g, s);
    nl_close_file(file, s);
  }
};

}  // namespace

TEST_F(ParentGrids, TelescopingNeighboursSidesAndActiveCells) {
  // A cell line holds number, centre x and y, sizes, eight neighbour places and a bottom value.
  // Commas between the values are read as well as blanks.
  dir.write("p.tel",
            "header\n0.0 0.0 0.0 3\n"
            "1 5.0 5.0 10.0 10.0 3 0 7 8 0 0 0 12 -999.00005\n"
            "2, 15.0, 5.0, 10.0, 10.0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0\n"
            "3 25.0 5.0 10.0 10.0 1 2 3 0 0 0 0 0 -999\n");
  // Cell 1 names cells beyond the file's three: the checked reader stops.
  EXPECT_THROW(read_parent_telgrid(diag, dir.file("p.tel"), p), fatal_stop);
  EXPECT_TRUE(
      console_has({"ERROR: Could not read parent telescoping grid: " + dir.file("p.tel"), "   Line 3: neighbour 7"}))
      << console.out.str();

  // The same first cell, now with twelve cells in the file, so that its neighbours 7, 8 and 12
  // exist.
  dir.write("q.tel",
            "header\n0 0 0 12\n"
            "1 5.0 5.0 10.0 10.0 3 0 7 8 0 0 0 12 -999.00005\n"
            "2, 15.0, 5.0, 10.0, 10.0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0\n"
            "3 25 5 10 10 1 2 3 4 5 6 7 8 -999\n"
            "4 1 1 1 1 0 0 0 0 0 0 0 0 1\n5 1 1 1 1 0 0 0 0 0 0 0 0 1\n6 1 1 1 1 0 0 0 0 0 0 0 0 1\n"
            "7 1 1 1 1 0 0 0 0 0 0 0 0 1\n8 1 1 1 1 0 0 0 0 0 0 0 0 1\n9 1 1 1 1 0 0 0 0 0 0 0 0 1\n"
            "10 1 1 1 1 0 0 0 0 0 0 0 0 1\n11 1 1 1 1 0 0 0 0 0 0 0 0 1\n12 1 1 1 1 0 0 0 0 0 0 0 0 1\n");
  read_parent_telgrid(diag, dir.file("q.tel"), p);
  ASSERT_EQ(p.npar, 12);
  EXPECT_EQ(p.par_nbr_width, 8);
  // Empty places (0) are dropped and the rest packed to the front, so the side has to be stored
  // apart. Two places belong to each side: places 1, 3, 4 and 8 give sides 1, 2, 2 and 4.
  EXPECT_EQ((*p.par_nnbr)(1), 4);
  const int nbr[4] = {3, 7, 8, 12}, side[4] = {1, 2, 2, 4};
  for (int m = 1; m <= 4; ++m) {
    EXPECT_EQ((*p.par_nbr)(m, 1), nbr[m - 1]);
    EXPECT_EQ((*p.par_nbr_side)(m, 1), side[m - 1]);
  }
  // Eight neighbours all kept.
  EXPECT_EQ((*p.par_nnbr)(3), 8);
  EXPECT_EQ((*p.par_nbr_side)(8, 3), 4);
  // Comparison with -999 allows a small difference, as the file's -999.00005 still marks an
  // inactive cell. A bottom value of 0 is an ordinary active one.
  EXPECT_EQ((*p.par_active)(1), 0);  // -999.00005
  EXPECT_EQ((*p.par_active)(2), 1);  // 0.0
  EXPECT_EQ((*p.par_active)(3), 0);
  // Twelve cells less the inactive cells 1 and 3.
  EXPECT_EQ(p.par_nactive, 10);
  EXPECT_FLOAT_EQ((*p.par_x)(3), 25.0f);

  dir.write("r.tel", "header\n0 0 0 2\n1 5 5 10 10 0 0 0 0 0 0 0 0 1\n2 5 5 10 x\n");
  EXPECT_THROW(read_parent_telgrid(diag, dir.file("r.tel"), p), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not read parent telescoping grid: " + dir.file("r.tel"), "   Line 4: cell 2"}))
      << console.out.str();
  EXPECT_THROW(read_parent_telgrid(diag, dir.file("none.tel"), p), fatal_stop);
  EXPECT_TRUE(console_has(
      {"ERROR: Could not find parent grid: " + dir.file("none.tel"), "   Make sure path is assigned to parent grid."}))
      << console.out.str();
}

TEST_F(ParentGrids, CartesianNeighboursCentresAndCellTypes) {
  // Three columns by two rows, numbered along i first: cells 1 to 3 form the lower row and 4 to 6
  // the upper.
  cartesian("c.h5", {10.0f, 30.0f, 60.0f}, {5.0f, 15.0f}, {1, 2, 0, 1, 1, 1});
  read_parent_grid_nolu(diag, dir.file("c.h5"), "Grid/CellTypes", p);
  ASSERT_EQ(p.npar, 6);
  EXPECT_EQ(p.par_nbr_width, 4);
  // Cell 3: north 6, west 2, empty east and south.
  const int c3[4] = {6, 0, 0, 2}, c4[4] = {0, 5, 1, 0};
  for (int m = 1; m <= 4; ++m) {
    EXPECT_EQ((*p.par_nbr)(m, 3), c3[m - 1]) << m;
    EXPECT_EQ((*p.par_nbr)(m, 4), c4[m - 1]) << m;
    EXPECT_EQ((*p.par_nbr_side)(m, 3), m);
  }
  // Unlike in the telescoping grid, empty places are kept as 0 and counted, so place and side
  // number are the same.
  EXPECT_EQ((*p.par_nnbr)(3), 4);
  // Column 2 runs from 10 to 30, so its centre is 20. Row 2 runs from 5 to 15, which gives cell 5
  // its centre and height of 10.
  EXPECT_FLOAT_EQ((*p.par_x)(2), 20.0f);
  EXPECT_FLOAT_EQ((*p.par_dx)(3), 30.0f);
  EXPECT_FLOAT_EQ((*p.par_y)(5), 10.0f);
  EXPECT_FLOAT_EQ((*p.par_dy)(5), 10.0f);
  // A type other than 0 makes a cell active, not just type 1; only cell 3 is left out, hence five
  // active cells.
  EXPECT_EQ((*p.par_active)(2), 1);  // CellTypes 2
  EXPECT_EQ((*p.par_active)(3), 0);
  EXPECT_EQ(p.par_nactive, 5);

  // Two columns by two rows make 4 cells, but 6 types are given.
  cartesian("bad.h5", {10.0f, 30.0f}, {5.0f, 15.0f}, {1, 1, 1, 1, 1, 1});
  EXPECT_THROW(read_parent_grid_nolu(diag, dir.file("bad.h5"), "Grid/CellTypes", p), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Grid structure is not understood by this code", "  File: " + dir.file("bad.h5")}))
      << console.out.str();
  // The file itself is good; only the group in the cell type path is absent, so the message names
  // that group.
  EXPECT_THROW(read_parent_grid_nolu(diag, dir.file("c.h5"), "Other/CellTypes", p), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not read parent grid file: " + dir.file("c.h5"), "   Item: Other/"}))
      << console.out.str();

  // A file that is there but no model data file is named with the kinds a
  // parent may have: a mesh is none of them.
  const std::string kinds =
      "   The parent grids read: a Cartesian grid in a model data file (GRID_FILE) and a telescoping grid "
      "(TELESCOPING_FILE)";
  dir.write("chan.2dm", "MESH2D\nND 1 0 0 5\nND 2 1 0 5\nND 3 1 1 5\nE3T 1 1 2 3 1\n");
  EXPECT_THROW(read_parent_grid_nolu(diag, dir.file("chan.2dm"), "Grid/CellTypes", p), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not read parent grid file: " + dir.file("chan.2dm"),
                           "   A mesh (.2dm) cannot be a parent grid", kinds}))
      << console.out.str();
  dir.write("grid.txt", "not a grid\n");
  EXPECT_THROW(read_parent_grid_nolu(diag, dir.file("grid.txt"), "Grid/CellTypes", p), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not read parent grid file: " + dir.file("grid.txt"),
                           "   Not a model data file (HDF5)", kinds}))
      << console.out.str();
  // A file that does not exist gets its own message, so a mistyped name is not reported as a wrong
  // kind of file.
  EXPECT_THROW(read_parent_grid_nolu(diag, dir.file("none.h5"), "Grid/CellTypes", p), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not open parent grid file: " + dir.file("none.h5")})) << console.out.str();
}
