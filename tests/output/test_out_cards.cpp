// Output defaults and output cards: values, switches and their synonyms,
// observation-cell blocks and save points, on card texts held in memory.

#include "output/out_cards.h"

#include <gtest/gtest.h>

#include <functional>

#include "cards_harness.h"
#include "output/out_card_table.h"
#include "output_keywords.h"
#include "support/test_support.h"

using xur::output_records;
using xur::test::as_written;
using xur::test::output_cards_run;
using strings = std::vector<std::string>;

namespace {

}  // namespace

// No card is read here, so the checks see the state that the harness and the defaults leave. The
// folder given to the harness comes back as out_path, which is why it is the one setting that
// depends on the constructor argument.
TEST(OutDefault, SettingsGroupsAndSavePointVariables) {
  output_cards_run r("/data/bay/");
  const output_records& o = r.out();
  EXPECT_EQ(o.settings.sim_label, "Simulation");
  EXPECT_EQ(o.settings.out_path, "/data/bay/");
  EXPECT_EQ(o.settings.compression, 0);
  for (bool on : {o.settings.super_files_on, o.settings.tecplot_on, o.settings.ascii_input_on, o.settings.obs_cells_on,
                  o.settings.save_points_on}) {
    EXPECT_FALSE(on);
  }
  // Of the optional datasets only these four are on.
  strings on;
  // Each table entry holds a pointer to member for its switch and the names that set it.
  // Collecting the first name of the switches that are on makes a failure print keywords, and a
  // new switch that defaults to on shows up here without a line of its own. The expected list
  // follows the order of the table.
  for (const auto& s : xur::test::output_switches()) {
    if (o.settings.*s.on_off) on.push_back(s.names.front());
  }
  EXPECT_EQ(on, (strings{"VEL_MAG_OUTPUT", "CONC_OUTPUT", "CAPAC_OUTPUT", "MORPH_OUTPUT"}));

  // List number 0 stands for no time list. It goes together with an inactive group and a count of
  // 0, so a run without output cards has no output times in these groups.
  ASSERT_EQ(o.groups.size(), 13);
  for (const auto& g : o.groups) {
    EXPECT_FALSE(g.active);
    EXPECT_EQ(g.list_number, 0);
    EXPECT_EQ(g.count(), 0);
  }
  ASSERT_EQ(o.time_lists.size(), 4);
  ASSERT_EQ(o.obs_groups.size(), 4);
  for (const auto& g : o.obs_groups) EXPECT_FALSE(g.on);

  ASSERT_EQ(o.savept.group.size(), 4);
  strings names, variables;
  // Names, units and kinds are flattened over the four groups into one list. A variable that moves
  // to another place, or gets another unit or kind, then fails a single comparison. The list is
  // flat, so it does not tell where one group ends and the next begins.
  for (const auto& g : o.savept.group) {
    EXPECT_FALSE(g.on);
    EXPECT_EQ(g.interval, 0.0f);
    EXPECT_TRUE(g.points.empty());
    names.push_back(g.name);
    for (const auto& v : g.variables) variables.push_back(v.name + " " + v.units + " " + std::to_string(v.kind));
  }
  EXPECT_EQ(names, (strings{"HYDRO", "SEDIMENT", "SALINITY", "WAVES"}));
  EXPECT_EQ(variables, (strings{"eta m 1", "uv m/sec 2", "flux m^2/sec 2", "totdep m 1", "susp_conc kg/m^3 1",
                                "trans kg/m/sec 2", "susp_epsv m^2/sec 1", "susp_beta - 1", "salt ppt 1", "height m 1",
                                "period sec 1", "hgt-vec m 2", "diss N/m/s 1"}));

  // An empty folder and one made of blanks both give an empty out_path; the blanks must not end up
  // in front of file names.
  EXPECT_EQ(output_cards_run("").out().settings.out_path, "");
  EXPECT_EQ(output_cards_run("   ").out().settings.out_path, "");
}

TEST(OutCards, CardValues) {
  struct card_case {
    const char* cards;
    std::function<void(const output_records&)> check;
  };
  using namespace xur;
  // A later card overrides an earlier one, as the pair WSE_OUT_TIMES_LIST 2 and then 0 shows.
  // Save-point intervals are stored in seconds and read as hours when no unit follows: 2 becomes
  // 7200, 30 min becomes 1800 and 900 sec stays 900. The increments of the observation groups are
  // taken as seconds, so a bare 900 stays 900.
  const card_case cases[] = {
      {"SIMULATION_LABEL \"Bay run 1\"", [](const output_records& o) { EXPECT_EQ(o.settings.sim_label, "Bay run 1"); }},
      {"OUTPUT_PATH out/run1/", [](const output_records& o) { EXPECT_EQ(o.settings.out_path, "out/run1/"); }},
      {"OUTPUT_PATH ../runs/b1/", [](const output_records& o) { EXPECT_EQ(o.settings.out_path, "../runs/b1/"); }},
      {"OUTPUT_PATH \"my runs/b1/\"", [](const output_records& o) { EXPECT_EQ(o.settings.out_path, "my runs/b1/"); }},
      {"NOLU_COMPRESSION ON", [](const output_records& o) { EXPECT_EQ(o.settings.compression, 1); }},
      {"NOLU_COMPRESSION ON\nNOLU_COMPRESSION OFF",
       [](const output_records& o) { EXPECT_EQ(o.settings.compression, 0); }},
      {"NOLU_COMPRESSION ON\nNOLU_COMPRESSION on",
       [](const output_records& o) { EXPECT_EQ(o.settings.compression, 1); }},
      {"NOLU_COMPRESSION ONE", [](const output_records& o) { EXPECT_EQ(o.settings.compression, 0); }},
      {"EDDY_VISCOSITY_OUT_TIMES_LIST 1",
       [](const output_records& o) { EXPECT_EQ(o.groups(group_eddy).list_number, 1); }},
      {"ROUGHNESS_STRESS_OUT_TIMES_LIST 3",
       [](const output_records& o) { EXPECT_EQ(o.groups(group_fric).list_number, 3); }},
      {"WAVES_OUT_TIMES_LIST 2", [](const output_records& o) { EXPECT_EQ(o.groups(group_wave).list_number, 2); }},
      {"WSE_OUT_TIMES_LIST 2\nWSE_OUT_TIMES_LIST 0",
       [](const output_records& o) { EXPECT_EQ(o.groups(group_wse).list_number, 0); }},
      {"OUTPUT_VOLUME_BALANCE ON", [](const output_records& o) { EXPECT_TRUE(o.settings.vol_res_output); }},
      {"VEL_MAG_OUTPUT OFF\nOUTPUT_VELOCITY_MAGNITUDE ON",
       [](const output_records& o) { EXPECT_TRUE(o.settings.vel_mag_output); }},
      {"GLOBAL_SUPER_ASCII on", [](const output_records& o) { EXPECT_TRUE(o.settings.super_files_on); }},
      {"HYDRO_OUTPUT_INTERVAL 30 min",
       [](const output_records& o) { EXPECT_EQ(o.savept.group(savept_hydro).interval, 1800.0f); }},
      {"FLOW_OUTPUT_INTERVAL 2",
       [](const output_records& o) { EXPECT_EQ(o.savept.group(savept_hydro).interval, 7200.0f); }},
      {"WAVE_OUTPUT_INTERVAL 900 sec",
       [](const output_records& o) { EXPECT_EQ(o.savept.group(savept_waves).interval, 900.0f); }},
      {"TIME_SERIES_INCREMENT 900",
       [](const output_records& o) { EXPECT_EQ(o.obs_groups(obs_time_series).increment, 900.0f); }},
      {"BED_COMPOSITION_INCREMENT 60.5",
       [](const output_records& o) { EXPECT_EQ(o.obs_groups(obs_bed_composition).increment, 60.5f); }},
      {"SAVE_POINT_LABEL \"Inlet points\"", [](const output_records& o) { EXPECT_EQ(o.savept.label, "Inlet points"); }},
      {"WSE_OUT_FILE out/a_wse.h5",
       [](const output_records& o) { EXPECT_EQ(o.groups(group_wse).file, "out/a_wse.h5"); }},
      {"GLBL_CONC_CAPAC_OUTPUT", [](const output_records& o) { EXPECT_EQ(o.settings.compression, 0); }},
  };
  // A fresh harness per case keeps the values of one case out of the next. Cases that need an
  // earlier state, such as compression already on, therefore build it with a first card in their
  // own text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    output_cards_run r;
    r.read(c.cards);
    EXPECT_TRUE(r.unclaimed.empty());
    // A compression word that is neither ON nor OFF changes nothing, and
    // says so.
    const std::string cards = c.cards;
    // The search is case-sensitive. COMPRESSION on matches the lower-case word alone, so the cases
    // with ON and OFF expect no message. A new case with another odd compression word has to be
    // added to this condition, or the check below fails for it.
    const bool other_word = cards.find("COMPRESSION on") != std::string::npos ||
                            cards.find("COMPRESSION ONE") != std::string::npos;
    EXPECT_EQ(r.file().empty(), !other_word);
    c.check(r.out());
  }
}

// The card loop hands back words that no output card claims, in the order of the file and without
// their values. The end words and NAME have a meaning inside a block only; met outside one they
// must not be taken as output cards.
TEST(OutCards, ListNumbersOfSalinityAndWindAreNotOutputCards) {
  output_cards_run r;
  r.read("SALT_OUT_TIMES_LIST 1\nWIND_OUT_TIMES_LIST 2\nSAVE_POINT_END\nNAME p\nHYDRO_OBS_CELLS_END\n");
  EXPECT_EQ(r.unclaimed,
            (strings{"SALT_OUT_TIMES_LIST", "WIND_OUT_TIMES_LIST", "SAVE_POINT_END", "NAME", "HYDRO_OBS_CELLS_END"}));
}

TEST(OutCards, EverySwitchKeywordSetsItsOwnSwitch) {
  for (const auto& s : xur::test::output_switches()) {
    for (const auto& name : s.names) {
      SCOPED_TRACE(name);
      output_cards_run r;
      // This is a copy, not a reference, so it keeps the defaults while the read below changes the
      // settings of the run.
      const xur::out_settings before = r.out().settings;
      // The card asks for the opposite of the default, since a card that repeats the default would
      // pass even if it did nothing. MORPH_OUTPUT is on at the start and so is tested with OFF,
      // while a switch that starts off is tested with ON.
      r.read(name + (before.*s.on_off ? " OFF" : " ON"));
      EXPECT_TRUE(r.unclaimed.empty());
      for (const auto& other : xur::test::output_switches()) {
        const bool changed = r.out().settings.*other.on_off != before.*other.on_off;
        // The whole table is compared after the one card, by the member each entry points to. This
        // catches a keyword wired to the wrong switch as well as one that changes a second switch
        // on the side.
        EXPECT_EQ(changed, other.on_off == s.on_off) << other.names.front();
      }
    }
  }
}

// The keyword tables give the group that each synonym belongs to. Looking at the 13 groups after
// one card proves that the right group changed and that the other 12 kept their defaults, 0 for
// the list number and an empty file name. The value 4 is the highest list number, as there are
// four time lists.
TEST(OutCards, EveryListNumberAndFileNameKeywordSetsItsGroup) {
  for (const auto& k : xur::test::list_number_keywords()) {
    for (const auto& name : k.names) {
      output_cards_run r;
      r.read(name + " 4");
      for (int g = 1; g <= 13; ++g) EXPECT_EQ(r.out().groups(g).list_number, g == k.group ? 4 : 0) << name;
    }
  }
  for (const auto& k : xur::test::file_name_keywords()) {
    for (const auto& name : k.names) {
      output_cards_run r;
      r.read(name + " x.h5");
      for (int g = 1; g <= 13; ++g) EXPECT_EQ(r.out().groups(g).file, g == k.group ? "x.h5" : "") << name;
    }
  }
}

// MORPH_OUTPUT is on by default, so a reader that took an unknown word as OFF would fail here.
// NEXT_CARD must still reach the card loop, which shows that the warning does not end the reading.
TEST(OutCards, InvalidSwitchValueWarnsAndKeepsTheSwitch) {
  output_cards_run r;
  r.read("MORPH_OUTPUT maybe\nNEXT_CARD 1\n");
  EXPECT_TRUE(r.out().settings.morph_output);
  EXPECT_EQ(r.unclaimed, strings{"NEXT_CARD"});
  EXPECT_EQ(r.file(), as_written({"", "WARNING: Invalid value for card: ", "MORPH_OUTPUT",
                                  "  Value must be either ON or OFF", "  Line 1 of case.xrcards", ""}));
}

// The begin word selects the group: HYDRO_ fills the time series group and FLOW_ the flow rate
// group. The block also sets the name and the variables of its group. A cell line may be indented
// and may carry a comment after the number, as with 37.
TEST(ObsCellsBlock, CellsUpToTheEndCard) {
  output_cards_run r;
  r.read(
      "HYDRO_OBS_CELLS_BEGIN\n12\n  37  ! inlet\nHYDRO_OBS_CELLS_END\nFLOW_OBS_CELLS_BEGIN\n5\nFLOW_OBS_CELLS_END\n");
  EXPECT_TRUE(r.unclaimed.empty());
  const xur::obs_group& ts = r.out().obs_groups(xur::obs_time_series);
  EXPECT_EQ(ts.name, "Time_Series");
  EXPECT_TRUE(ts.on);
  EXPECT_EQ(ts.variables.vec(), (strings{"u", "v", "eta", "velpro"}));
  EXPECT_EQ(ts.cells.vec(), (std::vector<int>{12, 37}));
  const xur::obs_group& fr = r.out().obs_groups(xur::obs_flow_rate);
  EXPECT_EQ(fr.name, "Flow_Rate");
  EXPECT_EQ(fr.variables.vec(), (strings{"Qx", "Qy"}));
  EXPECT_EQ(fr.cells.vec(), (std::vector<int>{5}));
  EXPECT_TRUE(r.out().settings.obs_cells_on);
  EXPECT_FALSE(r.out().obs_groups(xur::obs_transport).on);
}

TEST(ObsCellsBlock, HowAListEnds) {
  {
    SCOPED_TRACE("begin then end: group on, no cells");
    output_cards_run r;
    // The block itself turns the group on, but the overall switch obs_cells_on needs a cell. An
    // empty block therefore leaves the two in different states.
    r.read("BED_OBS_CELLS_BEGIN\nBED_OBS_CELLS_END\n");
    const xur::obs_group& g = r.out().obs_groups(xur::obs_bed_composition);
    EXPECT_TRUE(g.on);
    EXPECT_EQ(g.name, "Bed_Composition");
    EXPECT_EQ(g.variables.vec(), strings{"bed"});
    EXPECT_TRUE(g.cells.empty());
    EXPECT_FALSE(r.out().settings.obs_cells_on);
    EXPECT_TRUE(r.unclaimed.empty());
  }
  {
    SCOPED_TRACE("without the card tables, a word without an end line goes back to the card loop");
    output_cards_run r;
    // The harness has no card tables here, so the list cannot tell a card of the file from a
    // misspelt word and simply ends at WSE_OUT_TIMES_LIST. That line must be given back unread, or
    // list number 1 would be lost.
    r.read("Q_TRANS_OBS_CELLS_BEGIN\n8\n9\nWSE_OUT_TIMES_LIST 1\n");
    EXPECT_EQ(r.out().obs_groups(xur::obs_transport).variables.vec(),
              (strings{"Csus", "qtx", "qty", "sal", "Csuspro"}));
    EXPECT_EQ(r.out().obs_groups(xur::obs_transport).cells.vec(), (std::vector<int>{8, 9}));
    EXPECT_EQ(r.out().groups(xur::group_wse).list_number, 1);
    EXPECT_TRUE(r.unclaimed.empty());
  }
  {
    SCOPED_TRACE("no fixed capacity");
    std::string text = "TIME_SERIES_OBS_CELLS_BEGIN\n";
    // The count of 1001 lies just past a round limit of 1000, so a fixed array of that size would
    // show. Index 1001 is the last cell because these arrays count from 1.
    for (int i = 1; i <= 1001; ++i) text += std::to_string(i) + "\n";
    output_cards_run r;
    r.read(text + "TIME_SERIES_OBS_CELLS_END\n");
    const auto& cells = r.out().obs_groups(xur::obs_time_series).cells;
    ASSERT_EQ(cells.size(), 1001);
    EXPECT_EQ(cells(1001), 1001);
    EXPECT_TRUE(r.unclaimed.empty());
  }
  {
    SCOPED_TRACE("a second block replaces the first");
    output_cards_run r;
    // HYDRO_ and ELEV_ begin words fill the same group, so the second block replaces cells 1 and 2
    // by 7 instead of adding to them.
    r.read("HYDRO_OBS_CELLS_BEGIN\n1\n2\nHYDRO_OBS_CELLS_END\nELEV_OBS_CELLS_BEGIN\n7\nELEV_OBS_CELLS_END\n");
    EXPECT_EQ(r.out().obs_groups(xur::obs_time_series).cells.vec(), (std::vector<int>{7}));
    // Reading again on the same harness checks that an empty block also clears: the cell 7 goes,
    // and with no cell left in the run the overall switch goes back to off.
    r.read("HYDRO_OBS_CELLS_BEGIN\nHYDRO_OBS_CELLS_END\n");
    EXPECT_TRUE(r.out().obs_groups(xur::obs_time_series).cells.empty());
    EXPECT_FALSE(r.out().settings.obs_cells_on);
  }
  {
    SCOPED_TRACE("the end of the file inside the list stops");
    output_cards_run r;
    // The text ends without a line break after 6, so the last line is still a cell line and the
    // end of the file comes while the list is open. The message names the line where the block
    // begins, since the place of the missing end card is not known.
    EXPECT_THROW(r.read("FLOW_OBS_CELLS_BEGIN\n4\n\n6"), xur::fatal_stop);
    EXPECT_TRUE(r.cap.console_has({"ERROR: Block not closed: FLOW_OBS_CELLS_BEGIN",
                                   "  The card file ends before FLOW_OBS_CELLS_END",
                                   "  The block begins on line 1 of case.xrcards"}));
  }
}

// The points of one save-point group as (quoted name, cell, x, y) texts.
strings points(const output_cards_run& r, int g) {
  // The stored names carry their quotes, so the expected texts contain them too. Coordinates are
  // cut to whole numbers to keep the texts short, which means that a wrong fraction would not be
  // noticed here.
  strings out;
  for (const auto& p : r.out().savept.group(g).points) {
    out.push_back(p.name + " " + std::to_string(p.cell) + " " + std::to_string(static_cast<int>(p.x)) + " " +
                  std::to_string(static_cast<int>(p.y)));
  }
  return out;
}

TEST(SavePointCards, OneLineCards) {
  output_cards_run r;
  // WAVE and WAVES name one group, and FLOW is another word for HYDRO. Repeated group words are
  // not merged: p4 with SALT FLOW FLOW is entered once under salinity and twice under hydro. A
  // comment after ! or # ends the card, so its words are not read as groups.
  r.read(
      "SAVE_POINT p1 12 100.0 200.0 HYDRO SEDIMENT\nSAVE_POINT \"p 2\" 13 150.0 250.0 WAVE\n"
      "SAVE_POINT " +
      std::string(40, 'n') + " 1 0 0\nSAVE_POINT p4 2 5 6 SALT FLOW FLOW\n"
      "SAVE_POINT p5 3 7 8 WAVES ! the outer buoy\nSAVE_POINT p6 4 9 9 HYDRO SEDIMENT SALINITY WAVES # all\n");
  EXPECT_EQ(points(r, xur::savept_hydro),
            (strings{"\"p1\" 12 100 200", "\"p4\" 2 5 6", "\"p4\" 2 5 6", "\"p6\" 4 9 9"}));
  EXPECT_EQ(points(r, xur::savept_sediment), (strings{"\"p1\" 12 100 200", "\"p6\" 4 9 9"}));
  EXPECT_EQ(points(r, xur::savept_salinity), (strings{"\"p4\" 2 5 6", "\"p6\" 4 9 9"}));
  EXPECT_EQ(points(r, xur::savept_waves), (strings{"\"p 2\" 13 150 250", "\"p5\" 3 7 8", "\"p6\" 4 9 9"}));
  // A group is turned on by the first point put into it. The cards together reach the four groups,
  // so each of them must be on.
  for (const auto& g : r.out().savept.group) EXPECT_TRUE(g.on) << g.name;
  EXPECT_TRUE(r.out().settings.save_points_on);
  EXPECT_TRUE(r.unclaimed.empty());
  // A point in no group is not written; its name is cut to 37 characters.
  EXPECT_TRUE(r.cap.console_has({"WARNING: Save point names no group: " + std::string(37, 'n'),
                                 "  The point is not written"}));
}

TEST(SavePointCards, Block) {
  output_cards_run r;
  // LABEL and SAVEPOINT_END are read like NAME and SAVE_POINT_END. Inside the block the comment
  // line and the blank line are passed over. The label of 40 letters comes out with 34 letters
  // between its quotes, 36 characters in all.
  r.read(
      "SAVE_POINT_BEGIN\nNAME p3\n! note\n\nCELL 40\nCOORDINATES 10.0 20.0\nGROUPS \"HYDRO SALINITY\"\n"
      "SAVE_POINT_END\n"
      "SAVE_POINT_BEGIN\nLABEL " +
      std::string(40, 'q') + "\nCOORDINATES 1 2\nGROUPS HYDRO SALINITY\nSAVEPOINT_END\n");
  EXPECT_TRUE(r.unclaimed.empty());
  // Unquoted, only the first group word counts; no CELL line leaves 0.
  // The quoted name is kept whole.
  EXPECT_EQ(points(r, xur::savept_hydro), (strings{"\"p3\" 40 10 20", "\"" + std::string(34, 'q') + "\" 0 1 2"}));
  EXPECT_EQ(points(r, xur::savept_salinity), (strings{"\"p3\" 40 10 20"}));
  EXPECT_TRUE(r.console().empty());
  EXPECT_TRUE(r.file().empty());
}

TEST(SavePointCards, TheEndCardMayBeTheLineAfterTheTenLines) {
  output_cards_run r;
  // NAME, COORDINATES and the eight comment lines make ten; the blank line does not count. The end
  // card is then the eleventh line and must still close the block. If it did not, CELL would be
  // read as part of the block instead of coming back unclaimed.
  r.read("SAVE_POINT_BEGIN\nNAME p\nCOORDINATES 1 2\n\n!1\n!2\n!3\n!4\n!5\n!6\n!7\n!8\nSAVE_POINT_END\nCELL 5\n");
  EXPECT_EQ(r.unclaimed, (strings{"CELL"}));
  // Without GROUPS the point is in no group.
  EXPECT_TRUE(r.cap.console_has({"WARNING: Save point names no group: p", "  The point is not written"}));
  EXPECT_FALSE(r.out().settings.save_points_on);
}

// The lines of an observation list or a save-point block are used or
// refused: a line that is neither a cell, a comment, the end card nor (for
// a list) a card of the card file, a block still open after its lines, and
// a group word that names no group stop the run, naming the line and the
// nearest name. The card loop would otherwise pass over them.
TEST(OutputBlocks, UnknownLinesAndCutBlocksStop) {
  // With these references a list can look up whether a word is a card of the file. That decides
  // between ending the list quietly and stopping at an unknown word. The harness keeps a pointer,
  // so refs has to live until the reads are done.
  const xur::card_references refs{{xur::table_of(xur::out_card_table)}};
  // The stop's lines after the blank line that opens it.
  auto unknown = [](const std::string& begin, const std::string& word, int line, const std::string& nearest) {
    strings lines{""};
    for (const std::string& l : xur::test::unknown_keyword_lines(begin, word, line, nearest)) lines.push_back(l);
    return lines;
  };
  auto group = [](const std::string& word, int line, const std::string& nearest) {
    return strings{"", "ERROR: Save point group not recognised: " + word,
                   "  Line " + std::to_string(line) + " of case.xrcards", "  Nearest names: " + nearest};
  };
  const std::string block = "SAVE_POINT_BEGIN\nNAME p\nCOORDINATES 1 2\n";
  const struct {
    const char* name;
    std::string cards;
    strings error;
  } cases[] = {
      // A 0 is a number, but no cell: told as such, not as a keyword.
      {"a 0 in a list", "ELEV_OBS_CELLS_BEGIN\n3\n0\n4\nELEV_OBS_CELLS_END\n",
       {"", "ERROR: Invalid observation cell ID: 0", "  Observation block: ELEV_OBS_CELLS_BEGIN", "  Line 3 of case.xrcards",
        "  Cell IDs count from 1"}},
      {"a misspelt end of a list", "\nHYDRO_OBS_CELLS_BEGIN\n12\nHYDRO_OBS_CELL_END\n",
       unknown("HYDRO_OBS_CELLS_BEGIN", "HYDRO_OBS_CELL_END", 4, "HYDRO_OBS_CELLS_END")},
      {"a number that is no cell", "FLOW_OBS_CELLS_BEGIN\n4\n5.5\nFLOW_OBS_CELLS_END\n",
       unknown("FLOW_OBS_CELLS_BEGIN", "5.5", 3, "FLOW_OBS_CELLS_END")},
      {"a keyword of another block", "Q_TRANS_OBS_CELLS_BEGIN\n2\nNAME p\n",
       unknown("Q_TRANS_OBS_CELLS_BEGIN", "NAME", 3, "Q_TRANS_OBS_CELLS_END")},
      {"a misspelt save-point line", block + "GROUP HYDRO\nSAVE_POINT_END\n",
       unknown("SAVE_POINT_BEGIN", "GROUP", 4, "GROUPS")},
      {"a misspelt save-point end", block + "SAVE_POINT_ED\n",
       unknown("SAVE_POINT_BEGIN", "SAVE_POINT_ED", 4, "SAVE_POINT_END")},
      {"a save-point block past its 10 lines",
       block + "\n!1\n!2\n!3\n!4\n!5\n!6\n!7\n!8\nCELL 5\nSAVE_POINT_END\n",
       {"", "ERROR: SAVE_POINT_BEGIN block without SAVE_POINT_END in its 10 lines",
        "  The block begins on line 1 of case.xrcards", "  Line 13 of case.xrcards is past the limit",
        "  Its lines count, comments included; blank lines do not"}},
      {"a group word of a block that names no group", block + "GROUPS \"HYDRO WAVS\"\nSAVE_POINT_END\n",
       group("WAVS", 4, "WAVE, WAVES")},
      {"a group word in lower case", "SAVE_POINT_LABEL x\nSAVE_POINT p4 2 5 6 SALT hydro\n", group("hydro", 2, "HYDRO")},
      {"a fifth group word", "SAVE_POINT p5 2 5 6 HYDRO SEDIMENT SALINITY WAVES FLOW\n",
       {"", "ERROR: Save point group past the fourth: FLOW", "  Line 1 of case.xrcards",
        "  A save point takes at most four group words (HYDRO, SEDIMENT, SALINITY, WAVES)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    output_cards_run r;
    r.refs = &refs;
    EXPECT_THROW(r.read(c.cards), xur::fatal_stop);
    // The whole content is compared, not just its end, so a second message or a warning before the
    // stop would fail the case.
    EXPECT_EQ(r.file(), as_written(c.error));
  }

  // What the lists are specified to accept still reads: cells between
  // comment and blank lines, and a card of the card file after the last
  // cell, which the card loop then reads.
  output_cards_run r;
  // The same references are set as for the refused cases. This shows that the check for unknown
  // words does not refuse a real card, a comment of either sign or a blank line inside a list.
  r.refs = &refs;
  r.read("Q_TRANS_OBS_CELLS_BEGIN\n8\n! a note\n\n# another\n9\nWSE_OUT_TIMES_LIST 1\n");
  EXPECT_EQ(r.out().obs_groups(xur::obs_transport).cells.vec(), (std::vector<int>{8, 9}));
  EXPECT_EQ(r.out().groups(xur::group_wse).list_number, 1);
  EXPECT_TRUE(r.unclaimed.empty());
  EXPECT_TRUE(r.file().empty());
}
