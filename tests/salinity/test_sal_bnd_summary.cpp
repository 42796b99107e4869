// What each salinity boundary lets in, as a modeller reads it in the
// program's set-up: per boundary its NAME (or string), the source of its
// series, and the ranges of the series, its cells' start salinity and the
// inflow (their sum). A series that repeats the sea's salinity (35 on a
// start of 35 ppt) or a river at 0 in salt water ran without a hint.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "salinity/sal_fixture.h"
#include "support/test_support.h"

namespace xur::test {
namespace {

// A block example of docs/files.md (after "<!-- example: NAME -->", in a
// fenced block that may be indented as a list item's), without the indent.
std::vector<std::string> page_example(const std::string& name) {
  const std::vector<std::string> page = read_lines(std::string(XUR_SOURCE_DIR) + "/docs/files.md");
  const auto trim = [](const std::string& l) { return l.substr(std::min(l.size(), l.find_first_not_of(' '))); };
  std::size_t k = 0;
  while (k < page.size() && trim(page[k]) != "<!-- example: " + name + " -->") ++k;
  if (k + 1 >= page.size() || trim(page[k + 1]) != "```") {
    ADD_FAILURE() << "docs/files.md has no example " << name;
    return {};
  }
  const std::size_t indent = page[k + 1].find('`');
  std::vector<std::string> lines;
  for (k += 2; k < page.size() && trim(page[k]) != "```"; ++k) {
    lines.push_back(page[k].substr(std::min(indent, page[k].size())));
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// The 1-based line of `cards` that begins with `text`.
int line_of(const std::string& cards, const std::string& text) {
  const std::vector<std::string> lines = split_lines(cards);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find(text) != std::string::npos) return static_cast<int>(k) + 1;
  }
  ADD_FAILURE() << "no line " << text;
  return 0;
}

// An estuary of 6 x 4 squares of 10 m split in two: node string 1 its
// west side, 2 its east side; the elements along the west side are 2, 14,
// 26 and 38. The run starts from the default field of 35 ppt.
run_result run_estuary(scratch_dir& dir, const std::string& boundaries, std::string& cards) {
  cards = make_mesh(dir, "estuary.2dm",
                    {"ni=6", "nj=4", "dx=10", "dy=10", "depth=const:2", "tri=1:6,1:4", "nodestring=west",
                     "nodestring=east"}) +
          "HYDRO_TIMESTEP 60\nDURATION_RUN 0.05\nCALC_SALINITY ON\n" + boundaries + "END_PARAMETERS\n";
  dir.write("case.xrcards", cards);
  return run_program({program_path(), "case.xrcards"}, dir.path());
}

const std::string sea_at_its_level =
    "BOUNDARY_BEGIN\nNAME sea\nNODESTRING estuary.2dm 1\nWSE_BEGIN\nWSE_CONSTANT 0\nWSE_END\n"
    "SALINITY_BLOCK\nSALINITY_CONSTANT 35\nSALINITY_END\nBOUNDARY_END\n";
const std::string river_of_30 =
    "BOUNDARY_BEGIN\nNAME river\nNODESTRING estuary.2dm 2\nFLUX_BEGIN\nFLUX_CONSTANT 30 m^3/s\nFLUX_END\n"
    "SALINITY_BLOCK\nSALINITY_CONSTANT 0\nSALINITY_END\nBOUNDARY_END\n";

// The series mistaken for the salinity: the sea's 35 ppt given again (70
// ppt comes in), and a river at 0 in 35 ppt water (a river of 35 ppt).
TEST(SalBoundarySummary, EachBoundaryShowsTheInflowItsSeriesGives) {
  scratch_dir dir("salsummary");
  std::string cards;
  const run_result r = run_estuary(dir, sea_at_its_level + river_of_30, cards);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string sea_line = std::to_string(line_of(cards, "SALINITY_CONSTANT 35"));
  const std::string river_line = std::to_string(line_of(cards, "SALINITY_CONSTANT 0"));
  // The flux boundary comes first, then the level boundary; then the
  // warning about the sea's 70 ppt.
  EXPECT_TRUE(has_trimmed_lines(
      r.output,
      {"Salinity Boundaries:            2", "  Note: Inflow is the start salinity of its cells plus the series",
       "  Boundary:                     river",
       "    Series Source:              SALINITY_CONSTANT on line " + river_line + " of case.xrcards",
       "    Series:                     0.000 ppt", "    Start Salinity:             35.000 ppt",
       "    Inflow Salinity:            35.000 ppt", "  Boundary:                     sea",
       "    Series Source:              SALINITY_CONSTANT on line " + sea_line + " of case.xrcards",
       "    Series:                     35.000 ppt", "    Start Salinity:             35.000 ppt",
       "    Inflow Salinity:            70.000 ppt", "", "WARNING: Inflow salinity above 42 ppt: 70.000 ppt"}))
      << r.output;
  // Once, after the summaries and before the time loop, in the diagnostic
  // file as on the console.
  const std::size_t at = r.output.find("Salinity Boundaries:");
  EXPECT_LT(r.output.find("Cold Start"), at) << r.output;
  EXPECT_LT(at, r.output.find("START OF SIMULATION")) << r.output;
  EXPECT_EQ(r.output.find("Salinity Boundaries:", at + 1), std::string::npos) << r.output;
  EXPECT_TRUE(has_trimmed_lines(read_file(dir.file("XUR_DIAG.txt")),
                                {"  Boundary:                     sea",
                                 "    Series Source:              SALINITY_CONSTANT on line " + sea_line +
                                     " of case.xrcards"}));
}

// The river of docs/files.md as the page gives it, on the start field it
// names, lets in fresh water; beside it a sea without a NAME whose series
// comes from its string's group, rising over the run. The block the page
// shows is the one the run writes (line numbers aside).
TEST(SalBoundarySummary, PageRiverIsFreshAndItsSummaryIsThePages) {
  scratch_dir dir("salsummary_page");
  // Sal_Times 0 and 1 h, Salinity 0 and 50 ppt: 0 to 2.5 ppt in 0.05 h.
  write_strings(dir.file("bounds.h5"), {{"West", {2, 14, 26, 38}, {0.0f, 1.0f}, {0.0f, 50.0f}}});
  const std::string sea =
      "BOUNDARY_BEGIN\nCELLSTRING bounds.h5 Strings/West\nWSE_BEGIN\nWSE_CONSTANT 0\nWSE_END\nBOUNDARY_END\n";
  std::string cards;
  const run_result r = run_estuary(dir, joined(page_example("salinity-river")) + sea, cards);
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<std::string> shown = page_example("salinity-summary");
  ASSERT_FALSE(shown.empty());
  const std::regex line_number("on line [0-9]+ of");
  for (std::string& l : shown) l = std::regex_replace(l, line_number, "on line N of");
  std::vector<std::string> printed = trimmed_lines(r.output);
  for (std::string& l : printed) l = std::regex_replace(l, line_number, "on line N of");
  EXPECT_TRUE(has_lines(joined(printed), shown)) << r.output;
  EXPECT_TRUE(has_line(printed, "    Inflow Salinity:            0.000 ppt")) << r.output;
  EXPECT_TRUE(has_line(printed, "  Boundary:                     CELLSTRING bounds.h5 Strings/West")) << r.output;
}

}  // namespace
}  // namespace xur::test
