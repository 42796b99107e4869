// The card reader: pre-scan, card loop, module chain and start state, in
// the test's process; and a whole flow run of the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "coupling/steering.h"
#include "driver/card_chain.h"
#include "driver/card_reader.h"
#include "frame/text.h"
#include "flow_run_fixture.h"
#include "support/diag_capture.h"
#include "support/nolu_fixture_py.h"

using namespace xur;
using xur::test::as_written;
using xur::test::flow_run_fixture;

namespace {

// Index of the first line equal to `line` at or after `from`; -1 if none.
long find_from(const std::vector<std::string>& lines, const std::string& line, long from) {
  auto it = std::find(lines.begin() + from, lines.end(), line);
  return it == lines.end() ? -1 : it - lines.begin();
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The card reader in the test's process, on a card file of its own.
struct CardReader : flow_run_fixture {};

}  // namespace

TEST(ProgramFlow, CardFileRunsToTheEndWithReportsInOrder) {
  xur::test::scratch_dir dir("e2e");
  dir.write("case.xrcards",
            xur::test::make_grid(dir) + "XUR_VERSION 3.8\n! comment\nDURATION_RUN 1 hrs\nHYDRO_TIMESTEP 60 sec\nTEMPORAL_WAVE_INTERPOLATION ON\n"
            "DEBUG_MODE ON\nMISSPELT_CARD 5\nEND_PARAMETERS\nLATE_CARD 1\n");
  auto r = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto con = as_written(xur::test::split_lines(r.output));

  long at = 0;
  for (const char* line :
       {"Setting Module Defaults", "Reading XUR-Flow Card File: case.xrcards", "MISSPELT_CARD not found",
        "Reading Grid", "Initializing Modules", "Input Version:                  3.80", "",
        "Debug Mode:                     ON", "  START OF SIMULATION"}) {
    long found = find_from(con, line, at);
    ASSERT_GE(found, 0) << "missing or out of order: " << line;
    at = found + 1;
  }
  // Four clock reports (steps 11, 20, 40, 60) between the blocks.
  const long end = find_from(con, "  END OF SIMULATION", at);
  ASSERT_GE(end, 0);
  int reports = 0;
  for (long i = at; i < end; ++i) {
    if (!starts_with(con[i], "Elapsed Clock Time:  ")) continue;
    ++reports;
    EXPECT_EQ(con[i - 1], "");
    EXPECT_TRUE(starts_with(con[i + 1], "Computational Speed: "));
    EXPECT_TRUE(starts_with(con[i + 2], "Remaining Clock Time: "));
  }
  EXPECT_EQ(reports, 4);
  EXPECT_TRUE(std::any_of(con.begin() + end, con.end(),
                          [](const std::string& l) { return starts_with(l, "  - Computational Speed: "); }));
  EXPECT_EQ(std::count_if(con.begin(), con.end(),
                          [](const std::string& l) { return l.find(" not found") != std::string::npos; }),
            1);

  // The diagnostic file holds the same lines but the console-only progress
  // (the start-up steps, and the outer iterations' lines, of which the file
  // keeps the last of each step only).
  const std::regex iteration_line(" {4}[ 0-9]{4}[0-9]( {4}[ -][0-9]\\.[0-9]{4}E[-+][0-9]{2}){3}");
  const auto without_iterations = [&](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (!std::regex_match(l, iteration_line)) out.push_back(l);
    return out;
  };
  std::vector<std::string> expected;
  for (const auto& l : without_iterations(con)) {
    if (l != "Setting Module Defaults" && !starts_with(l, "Reading XUR-Flow Card File: ") && l != "Reading Grid" &&
        l != "Initializing Modules") {
      expected.push_back(l);
    }
  }
  const auto in_file = as_written(xur::test::read_lines(dir.file("XUR_DIAG.txt")));
  EXPECT_EQ(without_iterations(in_file), expected);
  EXPECT_EQ(in_file.size() - without_iterations(in_file).size(), 60u);
}

TEST(ProgramFlow, DiagnosticFileCardMovesLaterMessages) {
  xur::test::scratch_dir dir("diagfile");
  dir.write("logs/.keep", "");
  dir.write("case.xrcards",
            xur::test::make_grid(dir) + "HYDRO_TIMESTEP 60\nDURATION_RUN 0\nEARLY_TYPO 1\nDIAGNOSTIC_LEVEL 3\nDIAGNOSTIC_FILE logs/diag2.txt\nLATER_TYPO 1\nEND_PARAMETERS\n");
  auto r = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("DIAGNOSTIC_LEVEL not found"), std::string::npos);
  const auto first = xur::test::read_lines(dir.file("XUR_DIAG.txt"));
  const auto moved = xur::test::read_lines(dir.file("logs/diag2.txt"));
  EXPECT_EQ(first.back(), "EARLY_TYPO not found");
  // The new file opens with the banner, as every diagnostic file does.
  ASSERT_GT(moved.size(), 9u);
  EXPECT_EQ(as_written(std::vector<std::string>(moved.begin(), moved.begin() + 8)),
            as_written(std::vector<std::string>(first.begin(), first.begin() + 8)));
  EXPECT_EQ(moved[8], "LATER_TYPO not found");
  EXPECT_NE(std::find(moved.begin(), moved.end(), "  END OF SIMULATION"), moved.end());
}

// A relative name is taken from the card file's folder; a diagnostic file
// of an earlier run is appended to; any other file is never written into.
TEST(ProgramFlow, DiagnosticFileCardWritesOnlyDiagnosticFiles) {
  xur::test::scratch_dir dir("diagsafe");
  const std::string grid = xur::test::make_grid(dir) + "HYDRO_TIMESTEP 60\nDURATION_RUN 0\n";
  dir.write("elsewhere/.keep", "");
  dir.write("case.xrcards", grid + "DIAGNOSTIC_FILE diag2.txt\nLATER_TYPO 1\nEND_PARAMETERS\n");
  for (int pass = 1; pass <= 2; ++pass) {
    auto r = xur::test::run_program({xur::test::program_path(), "../case.xrcards"}, dir.file("elsewhere"));
    ASSERT_EQ(r.status, 0) << r.output;
  }
  EXPECT_FALSE(xur::test::file_exists(dir.file("elsewhere/diag2.txt")));
  const auto moved = xur::test::read_lines(dir.file("diag2.txt"));
  EXPECT_EQ(std::count(moved.begin(), moved.end(), "LATER_TYPO not found"), 2);
  EXPECT_EQ(std::count(moved.begin(), moved.end(), "  END OF SIMULATION"), 2);

  dir.write("notes.txt", "my own notes\n");
  for (const std::string target : {"case.xrcards", "case_grid.h5", "notes.txt"}) {
    SCOPED_TRACE(target);
    dir.write("bad.xrcards", grid + "DIAGNOSTIC_FILE " + target + "\nEND_PARAMETERS\n");
    const std::string before = xur::test::read_file(dir.file(target));
    auto r = xur::test::run_program({xur::test::program_path(), "bad.xrcards"}, dir.path());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(xur::test::read_file(dir.file(target)), before);
    const auto con = as_written(xur::test::split_lines(r.output));
    ASSERT_GE(con.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(con.end() - 3, con.end()),
              as_written({"ERROR: Invalid Card Specification: ", "DIAGNOSTIC_FILE " + target,
                          "  The file exists and is not a diagnostic file of XUR: " + target}));
  }
}

TEST(ProgramFlow, BadCardStopsWithStatusOne) {
  xur::test::scratch_dir dir("badcard");
  dir.write("case.xrcards", "HYDRO_TIMESTEP 6O\nNEXT_CARD 1\n");
  auto r = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1);
  const auto con = as_written(xur::test::split_lines(r.output));
  ASSERT_GE(con.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(con.end() - 5, con.end()),
            as_written({"ERROR: Invalid Card Specification: ", "HYDRO_TIMESTEP 6O", "  Invalid Card Value",
                        "  Line 1 of case.xrcards",
                        "  The card takes a number, alone (in sec) or with a unit word after a blank: 2 sec"}));
  EXPECT_EQ(r.output.find("NEXT_CARD"), std::string::npos);
}

TEST_F(CardReader, CardLoopSkipsCommentsAndSteeringCardsAndReportsTheRest) {
  const std::string long_keyword = std::string(37, 'L') + "XYZ";
  cards("!\n#comment with text\n   HYDRO_TIMESTEP 30\n\nTYPO 1\nTYPO 2\n" + long_keyword +
        " 1\nSTEERING_INTERVAL 2\nTEMPORAL_WAVE_INTERPOLATION OFF\nDIAGNOSTIC_MODE ON\nEND_PARAMETERS\n"
        "XUR_VERSION 3.5\nAFTER_END 1\n");
  flow_startup(*run);
  EXPECT_FLOAT_EQ(run->version.input_version, 3.5f);  // the pre-scan reads past END_PARAMETERS
  EXPECT_DOUBLE_EQ(run->clock.dt_base, 30.0);          // an indented card is a card
  EXPECT_TRUE(run->diagnostics.debug_mode);
  EXPECT_EQ(count("TYPO not found"), 2);
  EXPECT_EQ(count(std::string(37, 'L') + " not found"), 1);
  std::vector<std::string> reports;
  for (const auto& l : file()) {
    if (l.find(" not found") != std::string::npos) reports.push_back(l);
  }
  EXPECT_EQ(reports, (std::vector<std::string>{"TYPO not found", "TYPO not found", std::string(37, 'L') + " not found"}));
  EXPECT_EQ(run->grid.grid_type, 0);
}

// A card of a block met outside any block stops, naming its line and its
// block: a misspelt block header would otherwise drop the whole block line
// by line, a misspelt BOUNDARY_BEGIN a boundary and with it the run's
// forcing. An unknown card just above is named as the header it may be.
// A card the card file knows itself too, and an unknown card of no block,
// keep their meaning.
TEST_F(CardReader, ACardOfABlockOutsideItsBlockStops) {
  // The line of the card file that holds `text` first.
  const auto line_of = [&](const std::string& text) {
    const auto lines = xur::test::read_lines(dir.file("case.xrcards"));
    return "Line " + std::to_string(std::find(lines.begin(), lines.end(), text) - lines.begin() + 1);
  };
  const std::string place = " of " + dir.file("case.xrcards");
  const std::string boundary = "CELLSTRING bnd.bid 1\nWSE_BEGIN\nWSE_CONSTANT 1\nWSE_END\nBOUNDARY_END\n";
  struct row {
    const char* name;
    std::string text;
    std::string card, block, header;  // header: the misspelt line, empty for none
  };
  const std::vector<row> rows = {
      {"a misspelt boundary header", "HYDRO_TIMESTEP 60\nBOUNDRY_BEGIN\n" + boundary, "CELLSTRING",
       "It is read only in the block BOUNDARY_BEGIN", "BOUNDRY_BEGIN, may be the block's header misspelt: BOUNDARY_BEGIN"},
      {"a misspelt sub-block header", "HYDRO_TIMESTEP 60\nWSE_BEGN\nWSE_CONSTANT 1\nWSE_END\n", "WSE_CONSTANT",
       "It is read only in the block BOUNDARY_BEGIN / WSE_BEGIN",
       "WSE_BEGN, may be the block's header misspelt: WSE_BEGIN"},
      {"a sub-block without its header", "HYDRO_TIMESTEP 60\nWSE_CONSTANT 1\n", "WSE_CONSTANT",
       "It is read only in the block BOUNDARY_BEGIN / WSE_BEGIN", ""},
      {"a misspelt size-class header", "SEDIMENT_SIZE_CLAS_BEGIN\nNAME fine\n", "NAME", "", 
       "SEDIMENT_SIZE_CLAS_BEGIN, may be the block's header misspelt: SEDIMENT_SIZE_CLASS_BEGIN"},
      {"a misspelt station header", "MET_STATON_BEGIN\nLATITUDE 40\n", "LATITUDE", "It is read only in the block MET_STATION_BEGIN",
       "MET_STATON_BEGIN, may be the block's header misspelt: MET_STATION_BEGIN"},
      // An observation list's lines are numbers, unknown cards as well: its
      // end line finds the header among the unknown lines above it.
      {"a misspelt observation list header", "HYDRO_TIMESTEP 60\nRETIRED_CARD 1\nELEV_OBS_CELS_BEGIN\n2\n5\nELEV_OBS_CELLS_END\n",
       "ELEV_OBS_CELLS_END", "It is read only in the block ELEV_OBS_CELLS_BEGIN",
       "ELEV_OBS_CELS_BEGIN, may be the block's header misspelt: ELEV_OBS_CELLS_BEGIN"},
      {"an observation list without its header", "HYDRO_TIMESTEP 60\n2\n5\nFLOW_OBS_CELLS_END\n",
       "FLOW_OBS_CELLS_END", "It is read only in the block FLOW_OBS_CELLS_BEGIN", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    dir.write("bnd.bid", "1\n1\n1\n");
    cards(r.text + "END_PARAMETERS\n");
    EXPECT_THROW(flow_startup(*run), fatal_stop);
    std::vector<std::string> expected = {"ERROR: A card of a block outside its block: " + r.card};
    const auto lines = xur::test::read_lines(dir.file("case.xrcards"));
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(r.card, 0) == 0; });
    expected.push_back("  Line " + std::to_string(at - lines.begin() + 1) + place);
    if (!r.block.empty()) expected.push_back("  " + r.block);
    EXPECT_TRUE(console_has(expected)) << console.out.str();
    const std::string header = r.header.empty() ? "  The block's header above it is missing or misspelt"
                                                : "  " + line_of(r.header.substr(0, r.header.find(','))) + ", " + r.header;
    EXPECT_TRUE(console_has({header})) << console.out.str();
  }

  // A card of the card file itself that blocks know too, after an unknown
  // card, and an unknown card of no block: read on, the unknown card
  // listed as before.
  SetUp();
  cards("HYDRO_TIMESTEP 60\nDURATION_RUN 0\nMISSPELT_CARD 1\nHORIZONTAL_PROJECTION_BEGIN\n"
        "HORIZONTAL_PROJECTION_END\nEND_PARAMETERS\n");
  flow_startup(*run);
  EXPECT_EQ(count("MISSPELT_CARD not found"), 1);
}

// The end line of any block (every name and synonym of a card table's end
// rows) met outside its block stops naming its line: it ends nothing, and a
// block whose header was misspelt would otherwise be lost without a word.
TEST_F(CardReader, AStrayEndLineOfAnyBlockStops) {
  std::vector<std::string> ends;
  for (const card_module& m : card_chain()) {
    for (const card_ref& row : m.cards) {
      for (std::string_view name : names_of_card(row)) {
        if (ends_with(name, "_END") && std::find(ends.begin(), ends.end(), name) == ends.end()) {
          ends.emplace_back(name);
        }
      }
    }
  }
  for (const char* listed : {"ELEV_OBS_CELLS_END", "FLOW_OBS_CELLS_END", "Q_TRANS_OBS_CELLS_END", "BED_OBS_CELLS_END",
                             "TIDAL_CONSTITUENTS_END", "HARMONIC_END", "HARMONICS_END", "HARMONIC_COMPONENTS_END"}) {
    EXPECT_NE(std::find(ends.begin(), ends.end(), listed), ends.end()) << listed;
  }
  for (const std::string& end : ends) {
    SCOPED_TRACE(end);
    SetUp();
    cards("HYDRO_TIMESTEP 60\nDURATION_RUN 0\n" + end + "\nEND_PARAMETERS\n");
    EXPECT_THROW(flow_startup(*run), fatal_stop);
    const auto lines = xur::test::read_lines(dir.file("case.xrcards"));
    const auto line = std::find(lines.begin(), lines.end(), end) - lines.begin() + 1;
    EXPECT_TRUE(console_has({"ERROR: A card of a block outside its block: " + end,
                             "  Line " + std::to_string(line) + " of " + dir.file("case.xrcards")}))
        << console.out.str();
  }
}

// A card file that ends inside a block, at any depth, stops in one wording
// that names the block's begin word, its line and the end word it lacks:
// a block taken as read there would have lost its end and with it what the
// user meant to follow. Each row is a card file cut inside one kind of block.
TEST_F(CardReader, ACardFileEndingInsideAnyBlockStopsInOneWording) {
  const std::string boundary = "BOUNDARY_BEGIN\nCELLSTRING bnd.bid 1\n";
  const std::string nested = boundary + "WSE_BEGIN\nWSE_NEST\nWSE_END\n";
  const std::string cut = "! the card file ends here\n";
  struct row {
    std::string text;
    std::string begin, end;
  };
  const std::vector<row> rows = {
      // boundary blocks, their sub-blocks and the old-style lists
      {boundary + "WSE_BEGIN\nWSE_CONSTANT 1\nWSE_END\n", "BOUNDARY_BEGIN", "BOUNDARY_END"},
      {boundary + "FLUX_BEGIN\n" + cut, "FLUX_BEGIN", "FLUX_END"},
      {boundary + "WSE_FORCING_BEGIN\nWSE_CONSTANT 1\n", "WSE_FORCING_BEGIN", "WSE_FORCING_END"},
      {boundary + "VEL_BEGIN\n" + cut, "VEL_BEGIN", "VEL_END"},
      {boundary + "TIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 0.5 10\n", "TIDAL_CONSTITUENTS_BEGIN",
       "TIDAL_CONSTITUENTS_END"},
      {boundary + "HARMONIC_CONSTITUENTS_BEGIN\n" + cut, "HARMONIC_CONSTITUENTS_BEGIN", "HARMONIC_CONSTITUENTS_END"},
      {nested + "PARENT_BEGIN\n" + cut, "PARENT_BEGIN", "PARENT_END"},
      {nested + "PARENT_BEGIN\nHORIZ_PROJ_BEGIN\nDATUM NAD83\n", "HORIZ_PROJ_BEGIN", "HORIZ_PROJ_END"},
      {boundary + "TIDAL_DATABASE_BEGIN\n" + cut, "TIDAL_DATABASE_BEGIN", "TIDAL_DATABASE_END"},
      {boundary + "SALINITY_BLOCK\nSALINITY_CONSTANT 30\n", "SALINITY_BLOCK", "SALINITY_END"},
      {"TIDAL_CONSTITUENTS_BEGIN\nTIDAL_CONSTITUENT_M2 0.5 10\n", "TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENTS_END"},
      {"HARMONIC_BEGIN\nHARMONIC 0.3 45 0.1\n", "HARMONIC_BEGIN", "HARMONIC_END"},
      {"HARMONICS_BEGIN\n" + cut, "HARMONICS_BEGIN", "HARMONICS_END"},
      // structures
      {"TIDE_GATE_BEGIN\n" + cut, "TIDE_GATE_BEGIN", "TIDE_GATE_END"},
      {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\n", "SCHEDULE_BEGIN", "SCHEDULE_END"},
      {"WEIR_BEGIN\n" + cut, "WEIR_BEGIN", "WEIR_END"},
      {"CULVERT_BEGIN\n" + cut, "CULVERT_BEGIN", "CULVERT_END"},
      {"RUBBLE_MOUND_BEGIN\n" + cut, "RUBBLE_MOUND_BEGIN", "RUBBLE_MOUND_END"},
      // sediment and salinity
      {"SEDIMENT_SIZE_CLASS_BEGIN\n" + cut, "SEDIMENT_SIZE_CLASS_BEGIN", "SEDIMENT_SIZE_CLASS_END"},
      {"BED_LAYER_BEGIN\n" + cut, "BED_LAYER_BEGIN", "BED_LAYER_END"},
      {"SALINITY_BOUNDARY_BEGIN\nSALINITY_CONSTANT 30\n", "SALINITY_BOUNDARY_BEGIN", "SALINITY_BOUNDARY_END"},
      // meteorological forcing and projections
      {"WIND_CURVE_BEGIN\n" + cut, "WIND_CURVE_BEGIN", "WIND_CURVE_END"},
      {"WIND_CURVE_BEGIN\nHORIZONTAL_PROJECTION_BEGIN\n" + cut, "HORIZONTAL_PROJECTION_BEGIN",
       "HORIZONTAL_PROJECTION_END"},
      {"OCEANWEATHER_BEGIN\n" + cut, "OCEANWEATHER_BEGIN", "OCEANWEATHER_END"},
      {"WIND_PRESSURE_SINGLE_BEGIN\n" + cut, "WIND_PRESSURE_SINGLE_BEGIN", "WIND_PRESSURE_SINGLE_END"},
      {"MET_STATION_BEGIN\n" + cut, "MET_STATION_BEGIN", "MET_STATION_END"},
      {"VERT_PROJ_BEGIN\nDATUM MSL\n", "VERT_PROJ_BEGIN", "VERT_PROJ_END"},
      // output lists
      {"SAVE_POINT_BEGIN\nNAME gauge\n", "SAVE_POINT_BEGIN", "SAVE_POINT_END"},
      {"ELEV_OBS_CELLS_BEGIN\n12\n", "ELEV_OBS_CELLS_BEGIN", "ELEV_OBS_CELLS_END"},
      {"HYDRO_OBS_CELLS_BEGIN\n" + cut, "HYDRO_OBS_CELLS_BEGIN", "HYDRO_OBS_CELLS_END"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.begin + " in\n" + r.text);
    SetUp();
    dir.write("bnd.bid", "1\n1\n1\n");
    cards("HYDRO_TIMESTEP 60\n" + r.text);
    const auto lines = xur::test::read_lines(dir.file("case.xrcards"));
    const long begin_line = std::find(lines.begin(), lines.end(), r.begin) - lines.begin() + 1;
    EXPECT_THROW(flow_startup(*run), fatal_stop);
    EXPECT_TRUE(console_has({"ERROR: Block not closed: " + r.begin, "  The card file ends before " + r.end,
                             "  The block begins on line " + std::to_string(begin_line) + " of " +
                                 dir.file("case.xrcards"),
                             "  End the block with " + r.end + " after its last line"}))
        << console.out.str();
  }
}

// The top-level harmonic list reads its own end line: no card of it is left
// unclaimed.
TEST_F(CardReader, TheTopLevelHarmonicListLeavesNoCardUnclaimed) {
  for (const char* begin : {"HARMONIC_BEGIN", "HARMONICS_BEGIN", "HARMONIC_COMPONENTS_BEGIN"}) {
    SCOPED_TRACE(begin);
    SetUp();
    std::string end = begin;
    end.replace(end.size() - 5, 5, "END");
    cards("HYDRO_TIMESTEP 60\nDURATION_RUN 0\n" + std::string(begin) + "\n! a comment\nHARMONIC 0.3 45 0.1\n" + end +
          "\nEND_PARAMETERS\n");
    flow_startup(*run);
    EXPECT_TRUE(console_has({"Harmonic components read"})) << console.out.str();
    EXPECT_EQ(console.out.str().find(" not found"), std::string::npos) << console.out.str();
  }
}

TEST_F(CardReader, WithoutVersionCardAndWithATelescopingFile) {
  cards("HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  // Two active cells side by side.
  dir.write("case.tel",
            "two cells\n0 0 0 2\n"
            "1 0 0 10 10  0 0 2 0  0 0 0 0  2\n"
            "2 10 0 10 10  0 0 0 0  0 0 1 0  2\n");
  run->version.input_version = 9.0f;
  flow_startup(*run);
  EXPECT_FLOAT_EQ(run->version.input_version, 9.0f);  // untouched without the card
  EXPECT_EQ(run->grid.grid_type, 1);
}

TEST_F(CardReader, LongCardFileIsReadToItsEnd) {
  std::string text;
  for (int i = 1; i <= 1500; ++i) text += i == 1400 ? "TYPO_AT_1400 1\n" : "HYDRO_TIMESTEP 10\n";
  cards(text);
  flow_startup(*run);
  EXPECT_EQ(count("TYPO_AT_1400 not found"), 1);
}

TEST_F(CardReader, StartStateSetsTheWaterLevelFromThePressure) {
  // A closed basin at rest: the first update dries every cell by the pond
  // rule, so the start-up switches ponding on and every active cell is wet
  // again; the ghost cells behind the closed edges stay dry.
  cards("HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  flow_startup(*run);
  const flow_state& f = run->flow;
  const int ncells = 12, ncellsD = 12 + 14;  // the 4 x 3 cells of the test grid and their ghosts
  ASSERT_EQ(f.iwet.size(), ncellsD);
  EXPECT_TRUE(run->hydro.settings.ponding_on);
  for (int i = 1; i <= ncellsD; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.iwet(i), i <= ncells ? 1 : 0);
    EXPECT_EQ(f.eta(i), i <= ncells ? 0.0f : -999.0f);
  }
  EXPECT_EQ(f.iwet1.vec(), f.iwet.vec());
}

// A hot start with sediment on: concentrations the file holds are kept; a
// file without them starts every cell at its capacity for the flow read
// (one grain size, so the whole bed is the one class).
TEST_F(CardReader, HotStartWithoutConcentrationsStartsAtCapacity) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  struct start_case {
    const char* extra;  // python lines after the flow datasets
    bool at_capacity;
  };
  const start_case cases[] = {
      {"", true},
      {"    dataset(f, 'Datasets/Concentration', 'SCALAR', [0.25 * np.ones(12)], [1.0])\n", false},
  };
  for (const start_case& c : cases) {
    SCOPED_TRACE(c.extra);
    SetUp();
    // Still level 0.5 m above the 2 m deep bed, a current of 1 m/s along x.
    dir.write("make.py", std::string(test::nolu_fixture_py) +
                             "with nolu_file(sys.argv[1]) as f:\n"
                             "    dataset(f, 'Datasets/Water_Elevation', 'SCALAR', [0.5 * np.ones(12)], [1.0])\n"
                             "    dataset(f, 'Datasets/Current_Velocity', 'VECTOR', "
                             "[np.column_stack((np.ones(12), np.zeros(12)))], [1.0])\n" +
                             c.extra);
    const test::run_result made = test::run_program({test::python3, dir.file("make.py"), dir.file("ic.h5")},
                                                    dir.path());
    ASSERT_EQ(made.status, 0) << made.output;
    cards("HYDRO_TIMESTEP 60\nCALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\n"
          "INITIAL_CONDITION_FILE ic.h5\nEND_PARAMETERS\n");
    flow_startup(*run);
    const sed_conc_state& conc = run->sediment.conc;
    EXPECT_EQ(count("   Setting initial sediment concentrations to equilibrium concentration"),
              c.at_capacity ? 1 : 0);
    for (int i = 1; i <= 12; ++i) {
      SCOPED_TRACE(i);
      if (c.at_capacity) {
        EXPECT_GT(conc.CtstarP(i, 1), 0.0f);
        EXPECT_EQ(conc.Ctk(i, 1), conc.CtstarP(i, 1));
      } else {
        EXPECT_EQ(conc.Ctk(i, 1), 0.25f);
      }
      EXPECT_EQ(conc.Ctk1(i, 1), conc.Ctk(i, 1));
    }
  }
}

// A hot start of three classes whose file gives D50 instead of fractions
// (the fit's standard deviation is the first layer's):
// the bed is fitted, and a total concentration spread over it, before the
// previous time levels are stored, so that every level (the second of the
// three-level scheme too) starts from the fitted bed.
TEST_F(CardReader, HotStartBedFromD50BeforeThePreviousLevels) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  dir.write("make.py", std::string(test::nolu_fixture_py) +
                           "with nolu_file(sys.argv[1]) as f:\n"
                           "    dataset(f, 'Datasets/Water_Elevation', 'SCALAR', [0.5 * np.ones(12)], [1.0])\n"
                           "    dataset(f, 'Datasets/Current_Velocity', 'VECTOR', [np.zeros((12, 2))], [1.0])\n"
                           "    dataset(f, 'Datasets/D50', 'SCALAR', [0.2 * np.ones(12)], [1.0])\n"
                           "    dataset(f, 'Datasets/Concentration', 'SCALAR', [0.5 * np.ones(12)], [1.0])\n");
  const test::run_result made = test::run_program({test::python3, dir.file("make.py"), dir.file("ic.h5")},
                                                  dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  cards("HYDRO_TIMESTEP 60\nTEMPORAL_SCHEME THREE-LEVEL\nCALC_SEDIMENT_TRANSPORT ON\n"
        "MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.5\nBED_LAYERS_MAX_NUMBER 2\nBED_LAYER_BEGIN\n  LAYER 1\n"
        "  FRACTIONS 3 1 1 1\n  SIGMA 1.5\nBED_LAYER_END\nINITIAL_CONDITION_FILE ic.h5\nEND_PARAMETERS\n");
  flow_startup(*run);
  EXPECT_EQ(count("   Calculating bed composition based on D50 dataset and standard deviation"), 1);
  const sediment_records& s = run->sediment;
  ASSERT_TRUE(three_level(run->clock));
  ASSERT_EQ(s.conc.Ctk2.size1(), s.conc.Ctk.size1());
  for (int i = 1; i <= 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(s.bed.pbk(i, 2, 1), s.bed.pbk(i, 1, 1));  // fitted about 0.2 mm, not the even fractions
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(s.bed.pbk(i, k, 2), s.bed.pbk(i, k, 1));
      EXPECT_EQ(s.bed.pbk1(i, k), s.bed.pbk(i, k, 1));
      EXPECT_EQ(s.conc.Ctk(i, k), s.bed.pbk(i, k, 1) * 0.5f);
      EXPECT_EQ(s.conc.Ctk1(i, k), s.conc.Ctk(i, k));
      EXPECT_EQ(s.conc.Ctk2(i, k), s.conc.Ctk(i, k));
    }
  }
}

TEST_F(CardReader, BadCardsStopWithoutConsumingTheNextCard) {
  struct bad_case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<bad_case> cases = {
      // A word glued to the number: the line and the forms the card takes.
      {"HYDRO_TIMESTEP 6O\nNEXT 1\n",
       {"", "ERROR: Invalid Card Specification: ", "HYDRO_TIMESTEP 6O", "  Invalid Card Value", "{place}",
        "  The card takes a number, alone (in sec) or with a unit word after a blank: 2 sec"}},
      {"HYDRO_TIMESTEP\nNEXT 1\n", {"", "ERROR: Invalid Card Specification: ", "HYDRO_TIMESTEP", "  Missing Card Value"}},
      {"DEBUG_MODE\nHYDRO_TIMESTEP 10\n",
       {"", "ERROR: Could not read XUR-Flow Control file card: ", "DEBUG_MODE", "{place}"}},
      {"DURATION_RUN 2 fortnights\nNEXT 1\n",
       {"", "ERROR: Unit conversion error", "    Unknown \"from\" unit type: fortnights",
        "  Card: DURATION_RUN 2 fortnights", "{place}",
        "  The card's unit words: s, min, h, d, w, y (other spellings of each: docs/cards.md, Units)"}},
      {"XUR_VERSION three\nNEXT 1\n", {"", "ERROR: Invalid Card Specification: ", "XUR_VERSION three", "  Invalid Card Value"}},
      {"DIAGNOSTIC_LEVEL\nNEXT 1\n", {"", "ERROR: Invalid Card Specification: ", "DIAGNOSTIC_LEVEL", "  Missing Card Value"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    cards(c.text);
    EXPECT_THROW(flow_startup(*run), fatal_stop);
    // "{place}": the line of the case's first card.
    const auto card_lines = xur::test::read_lines(dir.file("case.xrcards"));
    const auto first = std::find(card_lines.begin(), card_lines.end(), c.text.substr(0, c.text.find('\n')));
    std::vector<std::string> expected = c.lines;
    for (std::string& l : expected) {
      if (l == "{place}") l = "  Line " + std::to_string(first - card_lines.begin() + 1) + " of " + dir.file("case.xrcards");
    }
    EXPECT_EQ(file(), as_written(expected));
    EXPECT_EQ(run->clock.dt_base, 0.0);
  }
}

TEST_F(CardReader, InvalidBooleanOnlyWarns) {
  cards("DEBUG_MODE OF\nHYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  flow_startup(*run);
  EXPECT_FALSE(run->diagnostics.debug_mode);
  const auto lines = file();
  const auto card_lines = xur::test::read_lines(dir.file("case.xrcards"));
  const auto at = std::find(card_lines.begin(), card_lines.end(), "DEBUG_MODE OF") - card_lines.begin();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            as_written({"", "WARNING: Invalid value for card: ", "DEBUG_MODE", "  Value must be either ON or OFF",
                        "  Line " + std::to_string(at + 1) + " of " + dir.file("case.xrcards"), ""}));
}

TEST_F(CardReader, MissingOrAbsentCardFileStops) {
  run->files.card_file = dir.file("none.xrcards");
  EXPECT_THROW(flow_startup(*run), fatal_stop);
  EXPECT_EQ(file(), as_written({"", "ERROR: Could not find file: ", dir.file("none.xrcards")}));
  EXPECT_FALSE(xur::test::file_exists(dir.file("none.xrcards")));  // not created by the attempt

  SetUp();
  run->files.card_file.clear();  // a start from a flow start file names none
  EXPECT_THROW(flow_startup(*run), fatal_stop);
  EXPECT_EQ(file(), as_written({"", "ERROR: No XUR-Flow Card File was given"}));
}

TEST_F(CardReader, SteeringCardNames) {
  for (const char* k : {"XUR_VERSION", "STEERING_INTERVAL", "FLOW-TO-WAVE_WATER_DEPTH", "WAVE_STRESS_SMOOTH_ITER",
                        "TEMPORAL_WAVE_INTERPOLATION"}) {
    EXPECT_TRUE(is_steering_card(k)) << k;
  }
  for (const char* k : {"steering_interval", "STEERING_INTERVAL_X", "END_PARAMETERS", ""}) {
    EXPECT_FALSE(is_steering_card(k)) << k;
  }
}

// A grid file that is not there: the stop says where it was looked for and
// which card named it.
TEST(ProgramFlow, MissingGridFileStopSaysThePathAndTheCard) {
  xur::test::scratch_dir dir("nogrid");
  dir.write("bay.xrcards", "GRID_FILE bay_grd.h5\nHYDRO_TIMESTEP 60\nDURATION_RUN 1\nEND_PARAMETERS\n");
  const auto r = xur::test::run_program({xur::test::program_path(), "bay.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(xur::test::has_line(xur::test::trimmed_lines(r.output),
                                  "  No such file: " + dir.file("bay_grd.h5") + " (named by GRID_FILE)"))
      << r.output;
}
