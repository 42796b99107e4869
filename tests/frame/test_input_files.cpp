#include <gtest/gtest.h>

#include <filesystem>

#include "frame/diag.h"
#include "frame/input_files.h"
#include "support/diag_capture.h"

using namespace xur;


TEST(InputFiles, OneFileUnderEverySpelling) {
  xur::test::scratch_dir dir("inputs");
  dir.write("grid.h5", "x");
  std::filesystem::create_directory(dir.file("sub"));
  std::filesystem::create_hard_link(dir.file("grid.h5"), dir.file("sub/alias.h5"));

  input_files inputs;
  add_input_file(inputs, "GRID_FILE", dir.file("grid.h5") + "   ");
  add_input_file(inputs, "INITIAL_CONDITION_FILE", "   ");  // blank: no input
  ASSERT_EQ(inputs.size(), 1u);

  struct {
    std::string path;
    bool is_input;
  } table[] = {
      {dir.file("grid.h5"), true},
      {dir.path() + "/./sub/../grid.h5", true},
      {dir.file("sub/alias.h5"), true},          // another name of the same file
      {dir.file("grid.h5.writing"), false},      // not there yet, another name
      {dir.file("sub/../grid2.h5"), false},
      {"", false},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.path);
    const input_file* in = find_input_file(inputs, c.path);
    EXPECT_EQ(in != nullptr, c.is_input);
    if (in) {
      EXPECT_EQ(in->card, "GRID_FILE");
    }
  }
}

TEST(InputFiles, AMissingInputMatchesByItsAbsoluteName) {
  xur::test::scratch_dir dir("inputs");
  input_files inputs;
  add_input_file(inputs, "WIND_FILE", dir.file("wind.dat"));
  EXPECT_NE(find_input_file(inputs, dir.path() + "//wind.dat"), nullptr);
}

TEST(InputFiles, AnOutputOverAnInputStopsNamingBothCards) {
  xur::test::captured_diag c;
  xur::test::scratch_dir dir("inputs");
  dir.write("case_sol.h5", "x");
  input_files inputs;
  add_input_file(inputs, "GRID_FILE", dir.file("case_sol.h5"));

  refuse_output_over_input(c.diag, inputs, "OUTPUT_FILE", dir.file("other.h5"));  // goes on
  EXPECT_THROW(refuse_output_over_input(c.diag, inputs, "OUTPUT_FILE", dir.file("case_sol.h5")), fatal_stop);
  EXPECT_TRUE(c.console_has({"ERROR: An output of the run would replace one of its inputs: " + dir.file("case_sol.h5"),
                             "  It is named as an output by OUTPUT_FILE and as an input by GRID_FILE"}));
}

// A stop that names an input which is not there adds the path that was
// tried and the card that names it; an input that is there, or a name that
// only contains an input's, adds nothing.
TEST(InputFiles, AStopNamingAMissingInputSaysWhereItLookedAndWhichCard) {
  xur::test::scratch_dir dir("inputs");
  dir.write("there.h5", "x");
  const std::string here = std::filesystem::current_path().string();
  input_files inputs;
  add_input_file(inputs, "GRID_FILE", "bay_grd.h5");
  add_input_file(inputs, "WIND_FILE", dir.file("there.h5"));
  add_input_file(inputs, "MET_STATION_FILE", "a.h5");
  struct row {
    std::vector<std::string> stop;
    std::vector<std::string> added;
  };
  const row rows[] = {
      {{"Problem reading grid file: bay_grd.h5"}, {"  No such file: " + here + "/bay_grd.h5 (named by GRID_FILE)"}},
      {{"Problem reading file:", "  bay_grd.h5, line 3"}, {"  No such file: " + here + "/bay_grd.h5 (named by GRID_FILE)"}},
      {{"Problem reading wind file: " + dir.file("there.h5")}, {}},  // it is there: something else is wrong
      {{"Problem reading file: data.h5"}, {}},                       // not a.h5
      {{"Problem reading file: a.h5.tmp"}, {}},
      {{"Invalid time step"}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.stop.front());
    EXPECT_EQ(missing_input_lines(inputs, r.stop), r.added);
  }
  // Every stop of the run adds the lines, after its own.
  xur::test::captured_diag c;
  c.diag.inputs = inputs;
  EXPECT_THROW(diag_error(c.diag, "Problem reading grid file: ", "bay_grd.h5"), fatal_stop);
  EXPECT_TRUE(c.console_has({"ERROR: Problem reading grid file:", "bay_grd.h5",
                             "  No such file: " + here + "/bay_grd.h5 (named by GRID_FILE)"}));
}
