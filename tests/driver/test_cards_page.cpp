// The block examples of docs/cards.md, read from the page itself (each
// follows a line "<!-- example: NAME -->") and run by the program as they
// stand, on a channel whose strings they name: the page cannot show a
// boundary block, a constituent line or a flux the program reads otherwise.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace xur::test {
namespace {

// The fenced block after "<!-- example: NAME -->" of docs/cards.md.
std::string page_example(const std::string& name) {
  const std::vector<std::string> lines = read_lines(std::string(XUR_SOURCE_DIR) + "/docs/cards.md");
  std::size_t k = 0;
  while (k < lines.size() && lines[k] != "<!-- example: " + name + " -->") ++k;
  if (k + 1 >= lines.size() || lines[k + 1] != "```") {
    ADD_FAILURE() << "docs/cards.md has no example " << name;
    return "";
  }
  std::string text;
  for (k += 2; k < lines.size() && lines[k] != "```"; ++k) text += lines[k] + "\n";
  return text;
}

bool output_has(const std::string& output, const std::string& line) {
  for (const std::string& l : split_lines(output)) {
    if (l == line) return true;
  }
  return false;
}

// A channel of 5 x 16 cells of 100 m; channel.bid holds its west column
// (string 1) and its east column (string 2), 16 cells each.
// `kept`, when given, takes the text of the file `kept_name` that the run
// leaves.
run_result run_example(const std::string& name, const std::string& kept_name = "", std::string* kept = nullptr) {
  scratch_dir dir("cardspage_" + name);
  std::string west = "16\n", east = "16\n";
  for (int j = 0; j < 16; ++j) {
    west += std::to_string(5 * j + 1) + (j < 15 ? " " : "\n");
    east += std::to_string(5 * j + 5) + (j < 15 ? " " : "\n");
  }
  dir.write("channel.bid", "2\n" + west + east);
  dir.write("case.xrcards", make_grid(dir, "case", {"ni=5", "nj=16", "dx=100", "dy=100", "depth=const:5"}) +
                                "STARTING_DATE_TIME 2014-07-01 00:00:00\nHYDRO_TIMESTEP 60\nDURATION_RUN 0.05\n" +
                                page_example(name) + "END_PARAMETERS\n");
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 0) << name << "\n" << r.output;
  EXPECT_TRUE(output_has(r.output, "  END OF SIMULATION")) << name << "\n" << r.output;
  EXPECT_EQ(r.output.find(" not found"), std::string::npos) << name << "\n" << r.output;
  if (kept != nullptr) *kept = read_file(dir.file(kept_name));
  return r;
}

}  // namespace

// Both forms of the tidal constituents, each where it belongs, give the
// same tide: M2 of 1.2 m at 0 deg and K1 of 0.1 m at 30 deg.
TEST(CardsPage, TidalConstituentsInBothFormsRunAsWritten) {
  for (const std::string name : {"tidal-boundary-block", "tidal-list"}) {
    const run_result r = run_example(name);
    EXPECT_TRUE(output_has(r.output, "      Number of Constituents:        2")) << name << "\n" << r.output;
    bool m2 = false, k1 = false;
    for (const std::string& l : split_lines(r.output)) {
      m2 = m2 || (l.rfind("       1  M2    ", 0) == 0 && l.find("  1.200      0.00") != std::string::npos);
      k1 = k1 || (l.rfind("       2  K1    ", 0) == 0 && l.find("  0.100     30.00") != std::string::npos);
    }
    EXPECT_TRUE(m2 && k1) << name << "\n" << r.output;
  }
}

// A flux without a unit word is per cell: 50 on 16 cells is the 800 m^3/s
// that the boundary's unit word gives, and the summary says so.
TEST(CardsPage, FluxPerCellAndPerBoundaryRunAsWritten) {
  const run_result cell = run_example("flux-per-cell");
  EXPECT_TRUE(output_has(cell.output, "      Flux Value:                0.500E+02")) << cell.output;
  EXPECT_TRUE(output_has(cell.output, "      Flux Over the Boundary:    0.800E+03 m^3/s (16 cells)")) << cell.output;
  EXPECT_TRUE(output_has(cell.output, "      Flux Input Units:          m^3/s/cell")) << cell.output;
  const run_result boundary = run_example("flux-per-boundary");
  EXPECT_TRUE(output_has(boundary.output, "      Flux Value:                0.800E+03")) << boundary.output;
  EXPECT_TRUE(output_has(boundary.output, "      Flux Input Units:          m^3/s/boundary")) << boundary.output;
  EXPECT_TRUE(output_has(boundary.output, "      Inflow Direction:          270.000 deg")) << boundary.output;
  EXPECT_EQ(boundary.output.find("Flux Over the Boundary"), std::string::npos) << boundary.output;
}

// The weir and the culvert as the page shows them, on a channel standing
// level at 0 m: no fall, no flow. The weir writes a line of the time and
// its flow into fort.108 at each of the three steps; the culvert's flow is
// printed at each step, as the page says.
TEST(CardsPage, WeirAndCulvertRunAsWrittenAndReportWhereThePageSays) {
  std::string flow_file;
  run_example("weir", "fort.108", &flow_file);
  const std::vector<std::string> lines = split_lines(flow_file);
  ASSERT_EQ(lines.size(), 3u) << flow_file;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    double t = 0.0, q = 1.0;
    ASSERT_EQ(std::sscanf(lines[k].c_str(), "%lf %lf", &t, &q), 2) << lines[k];
    EXPECT_NEAR(t, (k + 1) * 60.0 / 3600.0, 1e-4) << lines[k];
    EXPECT_EQ(q, 0.0) << lines[k];
  }
  const run_result culvert = run_example("culvert");
  int reports = 0;
  for (const std::string& l : split_lines(culvert.output)) reports += l == "   Culvert    1 Flow     0.00000 m^3/s";
  EXPECT_EQ(reports, 3) << culvert.output;
}

}  // namespace xur::test
