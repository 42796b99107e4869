// Output cards in whole runs of the program: a card file with every output
// keyword, and the cards that stop the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output_keywords.h"
#include "support/diag_capture.h"
#include "support/file_guard.h"
#include "support/test_support.h"

namespace {

using xur::test::as_written;
using xur::test::run_program;
using xur::test::scratch_dir;
using xur::test::split_lines;

// Every output keyword of the card file once, each with a valid value
// where it takes one.
std::string every_output_card(int& keywords) {
  std::string text;
  keywords = 0;
  // Keywords are counted only when they are added through this function. Lines put straight into
  // text, such as the cells and the end word of a block, belong to a card already counted.
  auto card = [&](const std::string& line) {
    text += line + "\n";
    ++keywords;
  };
  card("SIMULATION_LABEL \"All cards\"");
  card("OUTPUT_PATH ./");
  // The first number is a count. TIME_SERIES takes that many times after it, here 2 and then 0.0
  // and 1.0. TIME_LIST takes that many groups of three numbers, here 1 and then 0 2 1.
  for (int n = 1; n <= 4; ++n) card("TIME_SERIES_" + std::to_string(n) + " 2 0.0 1.0");
  for (int n = 1; n <= 4; ++n) card("TIME_LIST_" + std::to_string(n) + " 1 0 2 1");
  for (const auto& k : xur::test::list_number_keywords()) {
    for (const auto& name : k.names) card(name + " 1");
  }
  for (const char* name :
       {"TIME_SERIES_INCREMENT", "FLOW_RATE_INCREMENT", "Q_TRANS_RATE_INCREMENT", "BED_COMPOSITION_INCREMENT"}) {
    card(std::string(name) + " 60");
  }
  // The six blocks are closed by the same end word, so a list has to accept the end word of
  // another list as its own end. Cells 1 and 2 are the two triangles of the mesh the test writes.
  for (const char* name : {"ELEV_OBS_CELLS_BEGIN", "HYDRO_OBS_CELLS_BEGIN", "TIME_SERIES_OBS_CELLS_BEGIN",
                           "FLOW_OBS_CELLS_BEGIN", "Q_TRANS_OBS_CELLS_BEGIN", "BED_OBS_CELLS_BEGIN"}) {
    card(name);
    text += "1\n2\nTIME_SERIES_OBS_CELLS_END\n";  // consumed by the block
  }
  // The end words of the lists are read by the lists alone: one met
  // outside a list stops the run (CardReader.AStrayEndLineOfAnyBlockStops).
  card("NOLU_COMPRESSION ON");
  for (const auto& s : xur::test::output_switches()) {
    for (const auto& name : s.names) card(name + " ON");
  }
  for (const auto& k : xur::test::file_name_keywords()) {
    for (const auto& name : k.names) card(name + " unused.h5");
  }
  for (const auto& name : xur::test::no_effect_keywords()) card(name);
  // These intervals carry no unit.
  for (const char* name : {"HYDRO_OUTPUT_INTERVAL", "FLOW_OUTPUT_INTERVAL", "SEDIMENT_OUTPUT_INTERVAL",
                           "SALINITY_OUTPUT_INTERVAL", "WAVE_OUTPUT_INTERVAL"}) {
    card(std::string(name) + " 0.5");
  }
  card("SAVE_POINT_LABEL \"Points\"");
  card("SAVE_POINT p1 1 0.6 0.3 HYDRO");
  card("SAVE_POINT_BEGIN");
  // The quotes around HYDRO WAVES matter: without them the block would take the first word alone.
  text += "NAME p2\nCELL 2\nCOORDINATES 0.3 0.6\nGROUPS \"HYDRO WAVES\"\nSAVE_POINT_END\n";
  return text;
}

TEST(OutputCardsProgram, EveryOutputKeywordIsClaimed) {
  scratch_dir dir("allcards");
  // Four nodes and two triangles form a unit square, the smallest mesh that has the cells 1 and 2
  // named by the cards.
  dir.write("square.2dm", "MESH2D\nND 1 0 0 5\nND 2 1 0 5\nND 3 1 1 5\nND 4 0 1 5\nE3T 1 1 2 3\nE3T 2 1 3 4\n");
  int keywords = 0;
  const std::string cards = every_output_card(keywords);
  // The total guards the test itself. 29 keywords are written out in the function above and the
  // other 216 come from the shared keyword tables. If a table lost an entry, the run would still
  // pass with fewer cards, so this number has to change together with the tables.
  EXPECT_EQ(keywords, 245);
  dir.write("square.xrcards", "GRID_FILE square.2dm\nHYDRO_TIMESTEP 60\nDURATION_RUN 0\n" + cards + "END_PARAMETERS\n");
  const auto r = run_program({xur::test::program_path(), "square.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  // The exit status alone does not show that the cards were claimed, so the output is also
  // searched for the words that report a card not found.
  EXPECT_EQ(r.output.find(" not found"), std::string::npos) << r.output;
  EXPECT_EQ(xur::test::read_lines(dir.file("square_cell2cell.txt")).size(), 7u);
}

TEST(OutputCardsProgram, BadValuesStopNamingTheCard) {
  struct stop_case {
    std::string cards;
    std::vector<std::string> last_lines;
  };
  const std::string invalid = "  Invalid Card Value";
  const std::string missing = "  Missing Card Value";
  const std::string head = "ERROR: Invalid Card Specification: ";
  // Most cards take their values from their own line, so OUTPUT_PATH is missing its value although
  // another line follows. TIME_SERIES_1 reads on over the next lines: in 3 1.0 followed by 2.0 x,
  // the x stands where the third number belongs and is invalid. A following line that begins with
  // a word, such as NEXT_CARD, makes the value missing instead. TIME_LIST_1 with count 2 needs six
  // numbers and has five. A save-point block reports its begin card when a whole line is absent,
  // but the short line itself when that line lacks a number.
  const std::vector<stop_case> cases = {
      {"SIMULATION_LABEL\nWSE_OUT_TIMES_LIST 1\n", {head, "SIMULATION_LABEL", missing}},
      {"OUTPUT_PATH\nWSE_OUT_TIMES_LIST 1\n", {head, "OUTPUT_PATH", missing}},
      {"VEL_OUT_TIMES_LIST two\n", {head, "VEL_OUT_TIMES_LIST two", invalid}},
      {"WSE_OUT_TIMES_LIST 5\n", {head, "WSE_OUT_TIMES_LIST 5", invalid}},
      {"WSE_OUT_TIMES_LIST -1\n", {head, "WSE_OUT_TIMES_LIST -1", invalid}},
      {"TIME_SERIES_INCREMENT\n900\n", {head, "TIME_SERIES_INCREMENT", missing}},
      {"TIME_LIST_1 2 0 10 1 10 20\n", {head, "TIME_LIST_1 2 0 10 1 10 20", missing}},
      {"TIME_LIST_1 x 0 10 1\n", {head, "TIME_LIST_1 x 0 10 1", invalid}},
      {"TIME_LIST_2 1 0 ten 1\n", {head, "TIME_LIST_2 1 0 ten 1", invalid}},
      {"TIME_SERIES_1 3 1.0 2.0\nWSE_OUT_TIMES_LIST 1\n", {head, "TIME_SERIES_1 3 1.0 2.0", missing}},
      {"TIME_SERIES_1 3 1.0\n2.0 x\n", {head, "TIME_SERIES_1 3 1.0", invalid}},
      {"TIME_SERIES_1 2 1.0\n", {head, "TIME_SERIES_1 2 1.0", missing}},
      {"TIME_SERIES_1 -1\n", {head, "TIME_SERIES_1 -1", invalid}},
      {"SAVE_POINT p1 12 100.0\n200.0\n", {head, "SAVE_POINT p1 12 100.0", missing}},
      {"SAVE_POINT p1 twelve 100.0 200.0\n", {head, "SAVE_POINT p1 twelve 100.0 200.0", invalid}},
      {"SAVE_POINT_BEGIN\nNAME p\nCELL 3\nSAVE_POINT_END\n",
       {head, "SAVE_POINT_BEGIN", missing, "  No COORDINATES in save point block"}},
      {"SAVE_POINT_BEGIN\nCOORDINATES 1 2\nSAVE_POINT_END\n",
       {head, "SAVE_POINT_BEGIN", missing, "  No NAME in save point block"}},
      {"SAVE_POINT_BEGIN\nNAME p\nCOORDINATES 1\n2\nSAVE_POINT_END\n", {head, "COORDINATES 1", missing}},
      {"HYDRO_OUTPUT_INTERVAL\n1\n", {head, "HYDRO_OUTPUT_INTERVAL", missing}},
      {"TIME_LIST_1 1 0 24 1 fortnights\n",
       {"ERROR: Unit conversion error", "    Unknown \"from\" unit type: fortnights",
        "  Card: TIME_LIST_1 1 0 24 1 fortnights"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    scratch_dir dir("outstop");
    // NEXT_CARD gives every case a following line, so a card without its value is tested in the
    // middle of a file and not at its end.
    dir.write("case.xrcards", c.cards + "NEXT_CARD 1\nEND_PARAMETERS\n");
    // Standard input is a file, no terminal: no wait, status 1 at once.
    const auto r = run_program({xur::test::program_path(), "case.xrcards"}, dir.path(), "");
    EXPECT_EQ(r.status, 1) << r.output;
    const auto con = as_written(split_lines(r.output));
    const std::vector<std::string>& expected = c.last_lines;
    // The check must stop the test here, as stepping back from the end by more lines than there
    // are would leave the vector.
    ASSERT_GE(con.size(), expected.size()) << r.output;
    // Only the last lines are compared, because the program writes other output before it stops.
    // This also requires that nothing follows the message.
    EXPECT_EQ(std::vector<std::string>(con.end() - static_cast<long>(expected.size()), con.end()),
              as_written(expected));
    EXPECT_EQ(r.output.find(" not found"), std::string::npos) << r.output;
    // The diagnostic file holds the same message.
    const auto diag = as_written(xur::test::read_lines(dir.file("XUR_DIAG.txt")));
    ASSERT_GE(diag.size(), c.last_lines.size());
    EXPECT_EQ(std::vector<std::string>(diag.end() - static_cast<long>(c.last_lines.size()), diag.end()),
              as_written(c.last_lines));
  }
}

// In a run, a card of any module ends an observation list that has no end
// card, and the card loop reads it; a misspelt end card stops the run
// instead of being passed over, and the card file is left as it was.
TEST(OutputCardsProgram, AnObservationListEndsAtACardOfTheFileAndStopsAtAnyOtherWord) {
  const std::string mesh = "MESH2D\nND 1 0 0 5\nND 2 1 0 5\nND 3 1 1 5\nND 4 0 1 5\nE3T 1 1 2 3\nE3T 2 1 3 4\n";
  const std::string head = "GRID_FILE square.2dm\nELEV_OBS_CELLS_BEGIN\n1\n! the second\n2\n";
  {
    scratch_dir dir("obsend");
    dir.write("square.2dm", mesh);
    // HYDRO_TIMESTEP is no output card, yet it ends the list. The list must therefore know the
    // cards of the other modules too, and give the line back so that the time step is read.
    dir.write("square.xrcards", head + "HYDRO_TIMESTEP 60\nDURATION_RUN 0\nEND_PARAMETERS\n");
    // The guard is made after the files are written and before the program starts, so it compares
    // with what the run was given.
    const xur::test::file_guard inputs({dir.file("square.2dm"), dir.file("square.xrcards")});
    const auto r = run_program({xur::test::program_path(), "square.xrcards"}, dir.path(), "");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find(" not found"), std::string::npos) << r.output;
    // A result of 0 means that the header begins with this text. The columns 1 and 2 are the
    // observed cells, so both were kept and the comment line between them did not end the list.
    EXPECT_EQ(xur::test::read_lines(dir.file("square_eta.txt")).front().find("% time(hrs)         1         2"), 0u);
    EXPECT_TRUE(inputs.unchanged());
  }
  scratch_dir dir("obstypo");
  dir.write("square.2dm", mesh);
  // The end word lacks one S. Ending the list there as at a card would hide the mistake, so the
  // run has to stop although valid cards follow.
  dir.write("square.xrcards", head + "ELEV_OBS_CELL_END\nHYDRO_TIMESTEP 60\nDURATION_RUN 0\nEND_PARAMETERS\n");
  const xur::test::file_guard inputs({dir.file("square.2dm"), dir.file("square.xrcards")});
  const auto r = run_program({xur::test::program_path(), "square.xrcards"}, dir.path(), "");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(xur::test::has_lines(r.output, {"ERROR: Unknown keyword in a ELEV_OBS_CELLS_BEGIN block: ELEV_OBS_CELL_END",
                                              "  Line 6 of square.xrcards",
                                              "  Nearest keyword of the block: ELEV_OBS_CELLS_END"}))
      << r.output;
  EXPECT_TRUE(inputs.unchanged());
}

}  // namespace
