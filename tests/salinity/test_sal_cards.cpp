// The salinity cards and the settings summary.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "output/out_groups.h"
#include "run/model_run.h"
#include "salinity/sal_module.h"
#include "support/captured_run.h"

using namespace xur;
using strings = std::vector<std::string>;

namespace {

// Runs card text through sal_cards with no other card routine, then checks the sal_params it
// leaves, the console text of its fatal stops and the block that sal_print writes. Each case goes
// through read, which puts the salinity defaults back before it takes the first card; stops wraps
// read and turns a fatal_stop into true. The run, the scratch directory, the console text and
// unclaimed last for the whole test, so a case that looks at fresh output must clear the console
// itself.
struct SalCards : ::testing::Test, xur::test::captured_run {
  strings unclaimed;
  sal_params& s() { return run->sal_params; }

  // The card loop over `text` with the salinity routine alone.
  void read(const std::string& text) {
    // Defaults first, so that one test can call read several times: a limit of 1000 iterations
    // from one text is back at 30 in the next. The hydro settings and unclaimed are not reset
    // here.
    sal_default(*run);
    run->files.flow_path = dir.path() + "/";
    run->files.grid_file = dir.file("grid.h5");
    card_stream cards;
    cards.open_text(text, "cards");
    while (cards.next_line()) {
      const std::string k = cards.keyword();
      if (k.empty() || k[0] == '!' || k[0] == '#') continue;
      // A block card takes its own lines up to the end line inside sal_cards, so this loop next
      // sees the card after the block. A false return means the keyword is not a salinity card.
      if (!sal_cards(*run, cards, k)) unclaimed.push_back(k);
    }
  }
  bool stops(const std::string& text) {
    try {
      read(text);
    } catch (const fatal_stop&) {
      // Only fatal_stop counts as a stop; another exception leaves the function and fails the
      // test.
      return true;
    }
    return false;
  }
  // The summary block on the console and, the same, at the end of the file.
  void expect_summary(const strings& block) {
    console.out.str("");
    sal_print(*run);
    // The summary opens with a blank line, hence the empty first string.
    strings expected = {""};
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(lines(), expected);
    // The file is not emptied between summaries as the console is, so only its last lines are
    // compared.
    const strings f = file();
    // Without this check a file shorter than the block would put the start of the range below
    // before f.begin().
    ASSERT_GE(f.size(), expected.size());
    EXPECT_EQ(strings(f.end() - static_cast<long>(expected.size()), f.end()), expected);
  }
};

}  // namespace

TEST_F(SalCards, ValuesUnitsAndTheLastInitialConditionCard) {
  dir.write("ic.h5", "");
  run->hydro.settings.water_salinity = 12.0f;
  // Percent is parts in a hundred and the setting is in parts per thousand, so 3.5 % is stored as
  // 35.
  read("SALINITY_IC_CONSTANT 3.5 %\n");
  EXPECT_FLOAT_EQ(s().sal_initial, 35.0f);
  EXPECT_EQ(s().sal_ic_kind, sal_ic_constant);
  // The initial condition card leaves the water salinity of the flow alone; WATER_SALINITY below
  // sets both figures.
  EXPECT_FLOAT_EQ(run->hydro.settings.water_salinity, 12.0f);

  read("SALINITY_IC_DATASET ic.h5 Datasets/Sal\nWATER_SALINITY 30 g/kg\n");
  // WATER_SALINITY comes after the dataset card and changes sal_initial, yet the kind stays
  // dataset.
  EXPECT_EQ(s().sal_ic_kind, sal_ic_dataset);
  EXPECT_EQ(s().ic_file, dir.file("ic.h5"));
  EXPECT_EQ(s().ic_path, "Datasets/Sal");
  EXPECT_FLOAT_EQ(s().sal_initial, 30.0f);
  EXPECT_FLOAT_EQ(run->hydro.settings.water_salinity, 30.0f);

  read("SALINITY_IC_DATASET ic.h5 Datasets/Sal\nSALINITY_IC_ASCII pts.txt\n");
  EXPECT_EQ(s().sal_ic_kind, sal_ic_scatter);
  // The scatter name is kept as given, while the dataset name above gains the run's directory. No
  // pts.txt exists in this test, so reading the card does not need the file.
  EXPECT_EQ(s().scatter_file, "pts.txt");
  read("SALINITY_IC_SCATTERSET pts.txt\nSALINITY_IC 20\n");
  EXPECT_EQ(s().sal_ic_kind, sal_ic_constant);
  EXPECT_FLOAT_EQ(s().sal_initial, 20.0f);

  read("CALC_SALINITY ON\nSALINITY_MAX_ITER 12\nSALINITY_SCHMIDT_NUMBER 0.7\nSALT_OUT_TIMES_LIST 3\n");
  EXPECT_TRUE(s().calc_sal);
  EXPECT_EQ(s().max_iterations, 12);
  EXPECT_FLOAT_EQ(s().schmidt_number, 0.7f);
  // No card here sets the tolerance, so this is the value from sal_default.
  EXPECT_FLOAT_EQ(s().sal_tolerance, 1e-5f);
  EXPECT_EQ(run->output.groups(group_salt).list_number, 3);
  // Covers every read of this test, as unclaimed gathers over them.
  EXPECT_TRUE(unclaimed.empty());
}

// A block is read to its end line whatever its length; the cellstring card
// makes a record too, so that the count is the number of records.
TEST_F(SalCards, BoundaryBlocksAndCellstrings) {
  dir.write("sal.h5", "");
  read("SALINITY_BOUNDARY_BEGIN\n! one\n# two\n\n! four\n! five\n! six\n! seven\n"
       "SALINITY_CURVE sal.h5 Curves/West\n! nine\n! ten\nSALINITY_CONSTANT 12.5\nSALINITY_BOUNDARY_END\n"
       "SALINITY_CELLSTRING west.bid 1\nSALINITY_BOUNDARY_BEGIN\nSALINITY_CONSTANT 4\nSALT_BOUNDARY_END\n"
       "NEXT_CARD 1\n");
  // A block that ended early would hand its remaining lines to the loop; one that ran on would
  // swallow NEXT_CARD.
  EXPECT_EQ(unclaimed, strings{"NEXT_CARD"});
  ASSERT_EQ(s().nsalbnd, 3);
  ASSERT_EQ(s().sal_bnd_table.size(), 3);
  // The first record keeps both the constant and the curve, so neither card clears the other.
  EXPECT_FLOAT_EQ(s().sal_bnd_table(1).sal_value, 12.5f);
  EXPECT_EQ(s().sal_bnd_table(1).curve_file, dir.file("sal.h5"));
  EXPECT_EQ(s().sal_bnd_table(1).curve_path, "Curves/West");
  EXPECT_EQ(s().sal_bnd_table(2).ntimes, 0);
  EXPECT_FLOAT_EQ(s().sal_bnd_table(3).sal_value, 4.0f);

  EXPECT_TRUE(stops("SALINITY_BOUNDARY_BEGIN\nSALINITY_CONSTANT 4\n"));
  EXPECT_TRUE(console_has({"ERROR: Block not closed: SALINITY_BOUNDARY_BEGIN"}));
}

// A line the block does not know stops the run naming it, its place and the
// nearest keyword of the block: passed over, it would drop the boundary's
// value or, a misspelt end line, every card after it.
TEST_F(SalCards, WhatTheBoundaryBlockDoesNotKnowStopsTheRun) {
  struct stop_case {
    std::string cards;
    strings lines;
  };
  const std::vector<stop_case> cases = {
      {"CALC_SALINITY ON\nSALINITY_BOUNDARY_BEGIN\n! a note\nNAME west\nSALINITY_CONSTANT 4\nSALINITY_BOUNDARY_END\n",
       {"ERROR: Unknown keyword in a SALINITY_BOUNDARY_BEGIN block: NAME", "  Line 4 of cards",
        "  Nearest keyword of the block: SALINITY_CURVE"}},
      {"SALINITY_BOUNDARY_BEGIN\nSALINITY_CONSTAN 4\nSALINITY_BOUNDARY_END\n",
       {"ERROR: Unknown keyword in a SALINITY_BOUNDARY_BEGIN block: SALINITY_CONSTAN", "  Line 2 of cards",
        "  Nearest keyword of the block: SALINITY_CONSTANT"}},
      {"SALINITY_BOUNDARY_BEGIN\nSALINITY_CONSTANT 4\nSALINITY_BOUNDRY_END\nCALC_SALINITY ON\n",
       {"ERROR: Unknown keyword in a SALINITY_BOUNDARY_BEGIN block: SALINITY_BOUNDRY_END", "  Line 3 of cards",
        "  Nearest keyword of the block: SALINITY_BOUNDARY_END"}},
      {"SALINITY_BOUNDARY_BEGIN\n\nSALINITY_CONSTANT 4\n",
       {"ERROR: Block not closed: SALINITY_BOUNDARY_BEGIN", "  The card file ends before SALINITY_BOUNDARY_END",
        "  The block begins on line 1 of cards"}},
      {"WATER_SALINITY 30\nSALINITY_BOUNDARY_BEGIN\nSALINITY_CONSTANT 4\nEND_PARAMETERS\nSALINITY_BOUNDARY_END\n",
       {"ERROR: Unknown keyword in a SALINITY_BOUNDARY_BEGIN block: END_PARAMETERS", "  Line 4 of cards",
        "  Nearest keyword of the block: SALINITY_CURVE, SALT_BOUNDARY_END"}},
  };
  for (const stop_case& c : cases) {
    SCOPED_TRACE(c.cards);
    // Cleared for each case, or a message left by an earlier one could satisfy the check.
    console.out.str("");
    EXPECT_TRUE(stops(c.cards));
    EXPECT_TRUE(console_has(c.lines)) << console.out.str();
  }
}

// A value that is missing or unreadable stops the run naming the card; the
// card never takes the next line.
TEST_F(SalCards, BadValuesStopNamingTheCard) {
  for (const std::string text : {"SALINITY_MAX_ITERATIONS abc\n", "SALINITY_MAX_ITERATIONS\nCALC_SALINITY ON\n",
                                 "SALINITY_SCHMIDT_NUMBER x\n", "SALINITY_IC_CONSTANT\n", "SALINITY_CELLSTRING a\n",
                                 "SALINITY_BOUNDARY_BEGIN\nSALINITY_CONSTANT ten\nSALINITY_BOUNDARY_END\n"}) {
    SCOPED_TRACE(text);
    console.out.str("");
    EXPECT_TRUE(stops(text));
    const std::string out = console.out.str();
    const std::string keyword = text.substr(0, text.find_first_of(" \n"));
    // In the block case the message must name the card inside the block whose value is bad, not
    // the line that opens the block.
    EXPECT_NE(out.find(keyword == "SALINITY_BOUNDARY_BEGIN" ? "SALINITY_CONSTANT" : keyword), std::string::npos)
        << out;
    EXPECT_NE(out.find("ERROR"), std::string::npos) << out;
  }
}

TEST_F(SalCards, SummaryOnConsoleThenInTheDiagnosticFile) {
  dir.write("ic.h5", "");
  read("");
  expect_summary({"Salinity Transport:             OFF"});
  read("CALC_SALINITY ON\n");
  expect_summary({"Salinity Transport:             ON", "  Initial Salinity:             35.000",
                  "  Salinity Max Iterations:       30"});
  read("CALC_SALINITY ON\nSALINITY_IC_DATASET ic.h5 Datasets/Sal\nSALINITY_MAX_ITERATIONS 1000\n");
  // The iteration count has a field of three characters: 30 is padded to fit, 1000 does not fit
  // and prints as asterisks.
  expect_summary({"Salinity Transport:             ON", "  Initial Condition File:       " + dir.file("ic.h5"),
                  "  Initial Condition Dataset:    Datasets/Sal", "  Salinity Max Iterations:      ***"});
  read("CALC_SALINITY ON\nSALINITY_IC_ASCII pts.txt\n");
  expect_summary({"Salinity Transport:             ON", "  Initial Condition Scatter:    pts.txt",
                  "  Salinity Max Iterations:       30"});
}
