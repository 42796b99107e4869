#include <gtest/gtest.h>

#include <filesystem>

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
