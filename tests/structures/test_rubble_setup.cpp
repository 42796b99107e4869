// Rubble mounds built by the set-up from the datasets of the rubble-mound
// block, in a model data file written by Debian's h5py, on the 10 x 5 grid
// of the set-up tests (grid-file cell 51 inactive).

#include "structures/block_fixture.h"
#include "structures/struct_module.h"
#include "support/nolu_fixture_py.h"

namespace xur::test {
namespace {

// 51 values per dataset, one time step:
//   flag:   positive in cells 3, 7, 15, 22, 48 and in the inactive cell 51
//   none:   no positive value
//   poro:   0.4 everywhere, 0.3 in cell 7
//   gap:    0.4 everywhere but 0 in cell 22
//   base:   5 everywhere
const char* rubble_lines = R"(
with nolu_file(sys.argv[1]) as f:
    flag = np.zeros(51); flag[[2, 6, 14, 21, 47, 50]] = 1
    dataset(f, 'Datasets/flag', 'SCALAR', [flag], [0.0])
    dataset(f, 'Datasets/none', 'SCALAR', [np.zeros(51)], [0.0])
    poro = np.full(51, 0.4); poro[6] = 0.3
    dataset(f, 'Datasets/poro', 'SCALAR', [poro], [0.0])
    gap = np.full(51, 0.4); gap[21] = 0
    dataset(f, 'Datasets/gap', 'SCALAR', [gap], [0.0])
    dataset(f, 'Datasets/base', 'SCALAR', [np.full(51, 5.0)], [0.0])
)";

struct RubbleSetup : block_fixture {
  std::string file;

  void SetUp() override {
    block_fixture::SetUp();
    if (!have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
    dir.write("make.py", std::string(nolu_fixture_py) + rubble_lines);
    file = dir.file("rubble.h5");
    const run_result r = run_program({python3, dir.file("make.py"), file}, dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
  }
  // A block naming datasets of the test file; `lines` go between its ends.
  std::string block(const std::string& lines) {
    return "RUBBLE_MOUND_BEGIN\n" + lines + "RUBBLE_MOUND_END\n";
  }
  std::string ds(const std::string& keyword, const std::string& name) {
    return keyword + " \"" + file + "\" \"Datasets/" + name + "\"\n";
  }
  void setup(const std::string& cards) {
    fresh();
    basin_grid();
    ASSERT_TRUE(read(cards).empty()) << cards;
    struct_init(*run);
  }
};

TEST_F(RubbleSetup, OneMoundPerPositiveCellWithItsOwnValues) {
  // Starts with a constant; the diameter constant wins over a dataset that
  // is not in the file (opening it would stop the run); the viscosity is
  // the one known at the set-up, whatever the card order.
  fresh();
  basin_grid();
  ASSERT_TRUE(read(block("ROCK_DIAMETER_CONSTANT 0.5\n" + ds("ROCK_DIAMETER_DATASET", "missing") +
                         ds("RUBBLE_MOUND_DATASET", "flag") + ds("STRUCTURE_POROSITY_DATASET", "poro") +
                         ds("STRUCTURE_BASE_DEPTH_DATASET", "base") + "FORCHHEIMER_COEFF_METHOD 3\n"))
                  .empty());
  run->flow_constants.kin_viscosity = 1.0e-6f;
  run->geometry.zb(15) = 2.0f;
  struct_init(*run);
  const rubble_mound_data& r = s().rubble;
  EXPECT_EQ(s().nrubmound, 5);
  EXPECT_EQ(values(r.rubble_cells), (std::vector<int>{3, 7, 15, 22, 48}));
  for (int k = 0; k <= 5; ++k) EXPECT_EQ(r.rubble_cell_off(k), k);
  EXPECT_EQ(values(r.rubble_diam), (std::vector<real>(5, 0.5f)));
  EXPECT_EQ(values(r.rubble_porosity), (std::vector<real>{0.4f, 0.3f, 0.4f, 0.4f, 0.4f}));
  for (int cell : {3, 7, 15, 22, 48}) EXPECT_EQ(run->geometry.zb(cell), -5.0f) << cell;
  EXPECT_EQ(run->geometry.zb(4), -3.0f);
  EXPECT_NEAR(r.rubble_forch_a(1), 1.4678898e-4, 1.4678898e-4 * 1e-5);
  EXPECT_NEAR(r.rubble_forch_b(1), 2.12844, 2.12844 * 1e-5);
}

TEST_F(RubbleSetup, NoPositiveValueGivesNoMounds) {
  setup(block(ds("RUBBLE_MOUND_DATASET", "none") + "ROCK_DIAMETER_CONSTANT 0.5\n"));
  EXPECT_EQ(s().nrubmound, 0);
}

TEST_F(RubbleSetup, Stops) {
  const std::string rest = "ROCK_DIAMETER_CONSTANT 0.5\nSTRUCTURE_BASE_DEPTH_CONSTANT 5\nFORCHHEIMER_COEFF_METHOD 1\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {block(ds("RUBBLE_MOUND_DATASET", "flag") + ds("STRUCTURE_POROSITY_DATASET", "gap") + rest),
       "Rubble mound dataset has no positive value at a mound cell\n  File: " + file +
           "\n  Path: Datasets/gap\n  Cell: 22\n"},
      {"RUBBLE_MOUND 1 1 43 0.5 0.4 1\n" +
           block(ds("RUBBLE_MOUND_DATASET", "flag") + "STRUCTURE_POROSITY_CONSTANT 0.4\n" + rest),
       "ERROR: Structure card out of place: RUBBLE_MOUND_BEGIN"},
  };
  for (const auto& [cards, message] : cases) {
    fresh();
    basin_grid();
    EXPECT_TRUE(read(cards).empty()) << cards;
    EXPECT_THROW(struct_init(*run), fatal_stop) << cards;
    EXPECT_NE(out.str().find(message), std::string::npos) << cards << out.str();
  }
}

}  // namespace
}  // namespace xur::test
