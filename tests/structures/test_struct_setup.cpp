// The set-up of the structures on a grid, the summary and the opening of
// the tide gates.

#include <functional>

#include "structures/block_fixture.h"
#include "structures/struct_module.h"
#include "structures/structures.h"

namespace xur::test {
namespace {

// A 10 x 5 grid of 10 m cells, bed -3 m; grid-file cell 51 is inactive.
struct StructSetup : block_fixture {
  // The base fixture has to be set up first, because grid() works on the run.
  void SetUp() override {
    block_fixture::SetUp();
    grid();
  }
  // Builds the basin and then sizes the flow arrays from its cell count, so basin_grid() must come
  // first. All cells start wet with zero pressure. Tests that go on to struct_init call this again
  // after fresh().
  void grid() {
    basin_grid();
    const grid_geometry& g = run->geometry;
    run->flow.iwet.resize(g.ncellsD, 1);
    run->flow.p.resize(g.ncellsD, 0.0f);
  }
  // Reads the cards on a new run and applies the set-up. A failed ASSERT_TRUE leaves only this
  // helper: struct_init is then skipped, but the calling test goes on to its own checks.
  void setup(const std::string& cards) {
    fresh();
    grid();
    ASSERT_TRUE(read(cards).empty()) << cards;
    struct_init(*run);
  }
  real zb(int cell) const { return run->geometry.zb(cell); }
};

// Two gates of type 4, which are always open. The two zeros are the running ends of their control
// values, so none follow.
const std::string gate_schedule = "TIDE_GATE_OPERATION_SCHEDULE 4 4 0 0\n";

// Gates and weirs only raise the bed, culverts only lower it. From a bed of -3, the gate sill at
// -1.5 lifts cell 13 but the one at -4 leaves cell 14 alone, and the weir crest lifts cell 25 to
// 0.5. The culvert invert at -4 digs cell 33 down, while the one at -2 leaves cell 38 as it was.
TEST_F(StructSetup, TheBedAtStructureCells) {
  setup("TIDE_GATE 2 1 2 13 14 1 1 1 .8 .6 2 -1.5 1 1 .8 .6 2 -4 1\n" + gate_schedule +
        "WEIR 1 1 25 1 2 1 .8 .6 .5 1\n"
        "CULVERT 1 33 38 2 0 1 1 -4 -2 20 .5 .5 .5 .5 .04 .02 0 0\n"
        "RUBBLE_MOUND 1 1 43 0.5 0.4 1\n");
  EXPECT_EQ(zb(13), -1.5f);
  EXPECT_EQ(zb(14), -3.0f);
  EXPECT_EQ(zb(25), 0.5f);
  EXPECT_EQ(zb(33), -4.0f);
  EXPECT_EQ(zb(38), -3.0f);
  EXPECT_EQ(zb(43), -3.0f);  // a mound of the one-line card has no base
  // No card names this cell, so its bed must not move.
  EXPECT_EQ(zb(12), -3.0f);
}

TEST_F(StructSetup, AStructureCellOnLandStops) {
  fresh();
  grid();
  read("CULVERT 1 51 38 2 0 1 1 -4 -2 20 .5 .5 .5 .5 .04 .02 0 0\n");
  EXPECT_THROW(struct_init(*run), fatal_stop);
  // The message has to lead the user back to the input, so it gives the culvert, the end, the card
  // and the line the card stood on.
  EXPECT_NE(out.str().find("ERROR: Problem mapping cell from full grid to active\n  Cell: 51\n"
                            "  Culvert 1, end 1, of CULVERT on line 1 of test.xrcards\n"
                            "  It is no active cell of the grid (a land or inactive cell)\n"),
            std::string::npos)
      << out.str();
}

TEST_F(StructSetup, SetUpStops) {
  // A complete and valid gate, so that in the cases built on it only the schedule can be at fault.
  const std::string gate = "TIDE_GATE 1 1 13 1 1 .8 .6 2 -1 1\n";
  // Each pair holds the cards and a piece of the message. In the schedules the number after the
  // type is the running end of the control values: 3 0 0 3 gives start 0, period 0 and duration 3,
  // and 2 0 12 lacks the duration.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {gate, "  The tide gates have no operation schedule"},
      {gate + "TIDE_GATE_OPERATION_SCHEDULE 1 3 0 0 3\n", "  The opening period must be greater than 0"},
      {gate + "TIDE_GATE_OPERATION_SCHEDULE 1 2 0 12\n", "  A regular gate needs 3 control elements"},
      {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nNUM_CELL_TIDE_GATE 1\nCELLS 13\nDISTRIBUTION_COEFFICIENT 1\n"
       "ORIENTATION 1\nFLOW_COEFFICIENT .8 .6\nBOTTOM_ELEVATION -1\nMETH 1\n"
       "SCHEDULE_BEGIN\nOPERATION_TYPE ALW\nSCHEDULE_END\nTIDE_GATE_END\n",
       "  Card: OPEN_HEIGHT"},
      {"CULVERT_BEGIN\nNUMBER_CULVERTS 1\nCELLS 3 8\nWIDTH 1\nHEIGHT 1\nINVERT_ELEVATIONS -1 -1\nCULVERT_END\n",
       "  Card: LENGTH"},
      {"WEIR 1 1 25 1 5 1 .8 .6 .5 1\n", "  Orientation must be 1 to 4, not 5"},
      {"RUBBLE_MOUND 1 1 43 0.5 0.4 5\n", "  Forchheimer method must be 1 to 4, not 5"},
      {"RUBBLE_MOUND 1 1 43 0.5 0 1\n", "  Porosity must lie above 0 and at most 1, not 0"},
      {"RUBBLE_MOUND 1 1 43 0.5 1.2 1\n", "  Porosity must lie above 0 and at most 1, not 1.2"},
      {"RUBBLE_MOUND 1 1 43 0 0.4 1\n", "  Rock diameter must be greater than 0, not 0"},
  };
  for (const auto& [cards, message] : cases) {
    fresh();
    grid();
    // The reader accepts these cards without complaint; the stop must come from struct_init, which
    // checks the values.
    EXPECT_TRUE(read(cards).empty()) << cards;
    EXPECT_THROW(struct_init(*run), fatal_stop) << cards;
    EXPECT_NE(out.str().find(message), std::string::npos) << cards << out.str();
  }
}

TEST_F(StructSetup, AGateWithoutACellOnOneSideStops) {
  fresh();
  grid();
  // The gate faces north, so its from side is the south, face 3, and a 0 there means no neighbour.
  // The change has to come after grid(), which builds the geometry, and before struct_init.
  run->geometry.cell2cell(3, 13) = 0;  // nothing behind the south face of cell 13
  read("TIDE_GATE 1 1 13 1 1 .8 .6 2 -1 1\nTIDE_GATE_OPERATION_SCHEDULE 4 0\n");
  EXPECT_THROW(struct_init(*run), fatal_stop);
  EXPECT_NE(out.str().find("  A structure cell needs a neighbour on both sides of its orientation\n  Cell: 13"),
            std::string::npos)
      << out.str();
}

TEST_F(StructSetup, WeirsOnAMeshStop) {
  fresh();
  grid();
  // A positive polygon count marks the grid as a mesh. The same weir card passes the set-up in
  // TheBedAtStructureCells, so only this setting causes the stop.
  run->geometry.ncellpoly = 50;
  read("WEIR 1 1 25 1 2 1 .8 .6 .5 1\n");
  EXPECT_THROW(struct_init(*run), fatal_stop);
  EXPECT_NE(out.str().find("unstructured mesh"), std::string::npos) << out.str();
}

TEST_F(StructSetup, ACircularCulvertIsAsHighAsItIsWide) {
  // Type 1 with width 2 and height 1.5: the height becomes 2, with a warning and no stop.
  setup("CULVERT 1 33 38 1 0 2 1.5 -4 -2 20 .5 .5 .5 .5 .04 .02 0 0\n");
  EXPECT_EQ(s().culverts.culvert_height(1), 2.0f);
  EXPECT_NE(out.str().find("WARNING: Height of circular culvert 1 replaced by its diameter"), std::string::npos);
}

// The counts are set by hand, without cards or set-up, because the summary depends on them alone.
// Structures with a count of 0 get no line.
TEST_F(StructSetup, Summary) {
  struct_print(*run);
  EXPECT_EQ(console(), (std::vector<std::string>{"  Structures                    OFF"}));
  fresh();
  s().ntidegate = 2;
  s().nculvert = 1;
  struct_print(*run);
  const std::vector<std::string> on = {"  Structures                    ON", "    Number of Tidal Gates:  2",
                                       "    Number of Culverts:  1"};
  EXPECT_EQ(console(), on);
  const auto file = diag_file();
  // The diagnostic file must end with the same three lines as the console.
  EXPECT_EQ(std::vector<std::string>(file.end() - 3, file.end()), on);
  fresh();
  // The count has a field of two characters, so 100 does not fit and prints as asterisks.
  s().nweir = 100;
  struct_print(*run);
  EXPECT_EQ(console().back(), "    Number of Weirs: **");
  // Mounds alone make the structures ON, and are counted after the others.
  fresh();
  s().nrubmound = 3;
  struct_print(*run);
  EXPECT_EQ(console(), (std::vector<std::string>{"  Structures                    ON", "    Number of Rubble Mounds:  3"}));
  fresh();
  s().nculvert = 1;
  s().nrubmound = 1;
  struct_print(*run);
  EXPECT_EQ(console(), (std::vector<std::string>{"  Structures                    ON", "    Number of Culverts:  1",
                                                 "    Number of Rubble Mounds:  1"}));
}

// Four gates of one cell each: regular (start 0, period 12, duration 3) at
// cell 13, designated (5, 2, 10) at 16, ebb at 33, always open (method 2)
// at 36; all facing north, so the from side is south.
const std::string four_gates =
    "TIDE_GATE 4 1 2 3 4 13 16 33 36 1 1 1 1 1 .8 .6 2 -1 1 1 .8 .6 2 -1 1 1 .8 .6 2 -1 1 1 .8 .6 2 -1 2\n"
    "TIDE_GATE_OPERATION_SCHEDULE 1 2 3 4 3 6 6 6 0 12 3 5 2 10\n";

using GateOpening = StructSetup;

TEST_F(GateOpening, ByTheSchedules) {
  setup(four_gates);
  struct row {
    real t;
    int regular, designated;
  };
  // Both ends of an opening count as open. The regular gate is open from 0 to 3 and again from 12
  // to 15, and -10 wraps by the period of 12 to 2, which is inside. The designated gate opens at 5
  // for 2 hours, hence open at 7, shut at 7.1 and shut at 10.
  const row rows[] = {{0, 1, 0},    {3, 1, 0},  {12, 1, 0},  {15, 1, 0}, {-10, 1, 0}, {3.5f, 0, 0},
                      {11.9f, 0, 0}, {5, 0, 1}, {7, 0, 1},   {4.9f, 0, 0}, {7.1f, 0, 0}, {10, 0, 0}};
  for (const auto& r : rows) {
    run->clock.time_hours = r.t;
    tide_gate_schedule(*run);
    const tide_gate_data& t = s().gates;
    // gate_open is indexed by cell, not by gate; the two numbers agree here because each gate has
    // one cell.
    EXPECT_EQ(t.gate_open(1), r.regular) << r.t;
    EXPECT_EQ(t.gate_open(2), r.designated) << r.t;
    EXPECT_EQ(t.gate_open(4), 1) << r.t;
  }
}

TEST_F(GateOpening, EbbGateOpensWithTheFlow) {
  setup(four_gates);
  struct row {
    real from, to;
    int open;
  };
  for (const row& r : {row{1.0f, 0.5f, 1}, row{0.7f, 0.7f, 0}, row{0.5f, 1.0f, 0}}) {
    // The flow state holds pressure as g times the level. On the 10-wide grid cells 23 and 43 lie
    // south and north of the ebb gate at 33, its from and to sides. Equal levels keep it shut: the
    // from side must stand higher.
    run->flow.p(23) = 9.81f * r.from;
    run->flow.p(43) = 9.81f * r.to;
    tide_gate_schedule(*run);
    EXPECT_EQ(s().gates.gate_open(3), r.open) << r.from << " " << r.to;
  }
}

TEST_F(GateOpening, WetFlagsOfGateAndWeirCells) {
  setup(four_gates + "WEIR 3 1 2 3 24 25 26 1 1 1 2 1 .8 .6 -1 1 2 1 .8 .6 -1 2 2 1 .8 .6 -1 2\n");
  flow_state& f = run->flow;
  // Cell 36, an open method-2 gate with its bed raised to -1: wet when a
  // wet neighbour stands more than min_depth (0.05) above that bed.
  for (const auto& [level, wet] : {std::pair{-0.9f, 1}, std::pair{-0.96f, 0}}) {
    // Over the bed at -1, a level of -0.9 is 0.1 deep and wets the cell, while -0.96 is only 0.04
    // deep and stays below the limit.
    f.p.fill(9.81f * level);
    f.iwet.fill(1);
    tide_gate_schedule(*run);
    EXPECT_EQ(f.iwet(36), wet) << level;
    EXPECT_EQ(f.iwet(13), 0) << "a method-1 gate cell is always dry";
    EXPECT_EQ(f.iwet(24), 0) << "a method-1 weir cell is always dry";
  }
  // Weir 3 (cell 26) has no wet neighbour but weir 2 (cell 25), which turns
  // wet from cell 15 just before it.
  f.p.fill(0.0f);
  f.iwet.fill(0);
  // Cell 15 is the south neighbour of 25. Cell 26 can only get wet if the weirs are handled in
  // order and each sees the flags already changed in the same call.
  f.iwet(15) = 1;
  tide_gate_schedule(*run);
  EXPECT_EQ(f.iwet(25), 1);
  EXPECT_EQ(f.iwet(26), 1);
  // A shut method-2 gate cell is dry whatever its neighbours.
  s().gates.gate_op_type(4) = 0;
  // Type 0 leaves the gate shut at the next schedule call. The pressure is still 0, a level 1 m
  // above the bed, so only the shut gate can make cell 36 dry.
  f.iwet.fill(1);
  tide_gate_schedule(*run);
  EXPECT_EQ(f.iwet(36), 0);
}

}  // namespace
}  // namespace xur::test
