// A boundary's salinity sub-block stays with its boundary when the set-up
// drops a repeated string: three blocks on a basin of 4 x 3 cells, string 1
// (west) with levels per cell, string 2 (east) with levels per cell, and
// string 1 again with levels and currents per cell. The set-up drops the
// first block's level string (the third block forces its cells), which
// used to shift the east string onto the first block's salinity. On a
// Cartesian grid (strings of an identification file) and on a mesh (node
// strings).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "salinity/sal_fixture.h"

namespace xur::test {
namespace {

// Levels and currents per cell for cells 1 to n: group Bnd with "Times",
// "WSE/WaterLevel_<c>" and the four sides' "Velocity_<c>", all at rest.
void write_levels_and_currents(const std::string& file, int n) {
  hid_t f = -1, st = -1, top = -1;
  int s = 0;
  nl_create_file(file, 1, f, st);
  ASSERT_GE(st, 0);
  nl_create_generic_group(f, "Bnd", top, st);
  ASSERT_GE(st, 0);
  const std::vector<real> times = {0.0f, 10.0f}, zero = {0.0f, 0.0f};
  nl_write_property_float(top, "Times", 2, nl_span<const real>(times), -1, s);
  ASSERT_GE(s, 0);
  for (const char* sub : {"WSE", "Left", "Right", "Top", "Bottom"}) {
    hid_t group = -1;
    nl_create_generic_group(top, sub, group, st);
    ASSERT_GE(st, 0);
    const std::string prefix = std::string(sub) == "WSE" ? "WaterLevel_" : "Velocity_";
    for (int c = 1; c <= n; ++c) {
      nl_write_property_float(group, prefix + std::to_string(c), 2, nl_span<const real>(zero), -1, s);
      ASSERT_GE(s, 0);
    }
    nl_close_group(group, s);
  }
  nl_close_group(top, s);
  nl_close_file(f, s);
}

std::string sub_block(const std::string& value) {
  return value.empty() ? "" : "SALINITY_BLOCK\nSALINITY_CONSTANT " + value + "\nSALINITY_END\n";
}

// The three blocks, with the salinity constants of their sub-blocks ("" for
// none); each is 7 lines long (10 with a sub-block), the third 10 (13).
std::string three_blocks(const std::string& west, const std::string& east, const std::string& s1,
                         const std::string& s2, const std::string& s3) {
  const std::string levels = "WSE_BEGIN\nWSE_DATA lev.h5 Bnd\nWSE_END\n";
  return "BOUNDARY_BEGIN\nNAME first\n" + west + "\n" + levels + sub_block(s1) + "BOUNDARY_END\n" +
         "BOUNDARY_BEGIN\nNAME river\n" + east + "\n" + levels + sub_block(s2) + "BOUNDARY_END\n" +
         "BOUNDARY_BEGIN\nNAME again\n" + west + "\n" + levels + "VEL_BEGIN\nVEL_DATA lev.h5 Bnd\nVEL_END\n" +
         sub_block(s3) + "BOUNDARY_END\n";
}

struct grid_of_kind {
  const char* name;
  std::vector<std::string> shape;
  std::string west, east;
  int cells;
};

struct SalRepeatedString : sal_run_fixture {
  const std::vector<grid_of_kind> grids = {
      {"Cartesian", {"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:5"}, "CELLSTRING bid.h5 Strings/West",
       "CELLSTRING bid.h5 Strings/East", 12},
      {"mesh",
       {"mesh=chan.2dm", "ni=4", "nj=3", "dx=10", "dy=10", "depth=const:5", "tri=1:4,1:3", "nodestring=west",
        "nodestring=east"},
       "NODESTRING chan.2dm 1", "NODESTRING chan.2dm 2", 24},
  };
  void files(const grid_of_kind& g) {
    write_strings(dir.file("bid.h5"), {{"West", {1, 5, 9}, {}, {}}, {"East", {4, 8, 12}, {}, {}}});
    write_levels_and_currents(dir.file("lev.h5"), g.cells);
  }
  std::string head() const { return "CALC_SALINITY ON\nSALINITY_IC_CONSTANT 20\nDURATION_RUN 0.1\n"; }
};

TEST_F(SalRepeatedString, EachBoundaryKeepsItsSubBlock) {
  struct salinity_case {
    const char* what;
    std::string s1, s2, s3;
    real east, west;  // the series constants of the two strings left
  };
  const std::vector<salinity_case> cases = {
      {"the later block of the repeated string gives it", "", "2", "3", 2.0f, 3.0f},
      {"the dropped block gives it", "3", "2", "", 2.0f, 3.0f},
      {"both give the same", "3", "2", "3", 2.0f, 3.0f},
  };
  for (const grid_of_kind& g : grids) {
    for (const salinity_case& c : cases) {
      SCOPED_TRACE(std::string(g.name) + ": " + c.what);
      SetUp();
      files(g);
      start(g.shape, head() + three_blocks(g.west, g.east, c.s1, c.s2, c.s3));
      ASSERT_EQ(settings().nsalbnd, 2);
      // In type order: the east levels, then the west levels and currents.
      const sal_bnd_record& east = settings().sal_bnd_table(1);
      const sal_bnd_record& west = settings().sal_bnd_table(2);
      EXPECT_EQ(east.values.vec(), std::vector<real>{c.east});
      EXPECT_EQ(west.values.vec(), std::vector<real>{c.west});
      EXPECT_EQ(east.bcells.vec(), run->bnd.mwse_bnd(1).cells->vec());
      EXPECT_EQ(west.bcells.vec(), run->bnd.mwse_vel_bnd(1).cells->vec());
    }
  }
}

TEST_F(SalRepeatedString, StopsNamingTheBlocks) {
  for (const grid_of_kind& g : grids) {
    SCOPED_TRACE(g.name);
    const std::string file = dir.file("case.xrcards");
    const std::string string_line = g.west.rfind("NODESTRING", 0) == 0
                                        ? "  Its string: NODESTRING " + dir.file("chan.2dm") + " 1"
                                        : "  Its string: CELLSTRING " + dir.file("bid.h5") + " Strings/West";
    // The card file opens with the grid's cards: the line of the first
    // block is read from the message.
    SetUp();
    files(g);
    ASSERT_TRUE(stops(g.shape, head() + three_blocks(g.west, g.east, "30", "2", "3")));
    const std::vector<std::string> lines = this->lines();
    int first = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::string& l = lines[k];
      if (l.find("(NAME first)") != std::string::npos) first = std::stoi(l.substr(l.find("on line ") + 8));
    }
    ASSERT_GT(first, 0) << console.out.str();
    EXPECT_TRUE(console_has({"ERROR: Two boundary blocks of one string give different salinity", string_line,
                             "  A boundary block on line " + std::to_string(first) + " of " + file + " (NAME first)",
                             "    gives it on line " + std::to_string(first + 7),
                             "  A boundary block on line " + std::to_string(first + 20) + " of " + file +
                                 " (NAME again)",
                             "    gives it on line " + std::to_string(first + 30),
                             "  Give the salinity in one of them"}))
        << console.out.str();

    // The east string without a sub-block: its own block is named.
    SetUp();
    files(g);
    ASSERT_TRUE(stops(g.shape, head() + three_blocks(g.west, g.east, "", "", "3")));
    EXPECT_TRUE(console_has({"ERROR: Salinity must be specified at multi-wse boundary conditions"}))
        << console.out.str();
    EXPECT_NE(console.out.str().find("  Its boundary block begins on line " + std::to_string(first + 7) + " of " +
                                     file + " (NAME river)"),
              std::string::npos)
        << console.out.str();
    EXPECT_EQ(console.out.str().find("(NAME first)"), std::string::npos) << console.out.str();
  }
}

}  // namespace
}  // namespace xur::test
