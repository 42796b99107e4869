// The initial condition and hot start cards, their summary, and the
// initial condition time of a date card.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/card_values.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "input/hotstart.h"
#include "run/model_run.h"
#include "support/captured_run.h"

using namespace xur;

namespace {

// Feeds hot start card text to the card handler of a fresh run and checks the settings it leaves,
// the summary printed from them and the errors or warnings of bad cards. A read goes through a
// fixed sequence: restart, defaults, the cards one by one, then the closing step, so that a row of
// a table starts without the settings of the row before. The tests then compare run->hotstart
// directly, or the captured console text through lines() and summary().
struct HotstartCards : ::testing::Test, xur::test::captured_run {
  HotstartCards() : captured_run("hscards") {}
  // Defaults, then every card of `text` offered to the module in turn.
  void read(const std::string& text) {
    restart();
    // Must be set before the defaults and cards are handled: bare output names come out with this
    // path in front, so hs.h5 becomes /data/case/hs.h5.
    run->files.flow_path = "/data/case/";
    hotstart_default(*run);
    card_stream cards;
    cards.open_text(text, "case.xrcards");
    while (cards.next_line()) {
      // An unclaimed keyword is recorded as a failure without leaving the loop, so the remaining
      // cards are still offered.
      if (!hotstart_cards(*run, cards, cards.keyword())) ADD_FAILURE() << "not claimed: " << cards.line();
    }
    hotstart_cards_done(*run);
  }
  std::vector<std::string> summary() {
    // Empties the captured console so that lines() holds the summary alone; messages from reading
    // the cards must be checked before this call.
    console.out.str("");
    hotstart_print(*run);
    return lines();
  }
};

}  // namespace

TEST_F(HotstartCards, DefaultsStartColdWithoutOutput) {
  read("");
  const hotstart_settings& h = run->hotstart;
  EXPECT_TRUE(h.cold_start);
  EXPECT_FALSE(h.hs_output);
  // -999 stands for "no time given", since 0 is a valid start time.
  EXPECT_EQ(h.ic_time, -999.0f);
  EXPECT_EQ(h.ic_file, "Initial_Cond_File.h5");
  EXPECT_EQ(h.hs_file, "/data/case/Hot_Start.h5");
  EXPECT_EQ(h.hs_path, "Datasets/");
  EXPECT_EQ(summary(), (std::vector<std::string>{"", "Cold Start"}));
  // The diagnostic file has the same lines.
  const auto f = file();
  // Stops the test here if the file is too short, because back() on an empty vector is undefined.
  ASSERT_GE(f.size(), 2u);
  EXPECT_EQ(f.back(), "Cold Start");
}

TEST_F(HotstartCards, CardsSetTheFieldsAndTheSummary) {
  struct row {
    std::string cards;
    bool output, single, recurring;
    real time, interval;
    std::vector<std::string> summary;
  };
  // Times are held in hours and a number without a unit counts as hours: 1800 sec / 3600 = 0.5, 30
  // min / 60 = 0.5, 1 day x 24 = 24. A time or an interval turns the output on; an output file
  // name alone does not.
  const std::vector<row> rows = {
      {"HOT_START_TIME 12.5\n", true, true, false, 12.5f, 0.0f,
       {"", "Cold Start", "  Hot Start Output Time:       12.50 hrs"}},
      {"HOT_START_TIME 1800 sec\n", true, true, false, 0.5f, 0.0f,
       {"", "Cold Start", "  Hot Start Output Time:        0.50 hrs"}},
      {"HOT_START_INTERVAL 6\n", true, false, true, 0.0f, 6.0f,
       {"", "Cold Start", "  Hot Start Recurring Interval:   6.00 hrs"}},
      {"HOT_START_INTERVAL 30 min\n", true, false, true, 0.0f, 0.5f,
       {"", "Cold Start", "  Hot Start Recurring Interval:   0.50 hrs"}},
      {"AUTO_HOT_START_INTERVAL 1 days\nHOT_START_TIME 2\n", true, true, true, 2.0f, 24.0f,
       {"", "Cold Start", "  Hot Start Output Time:        2.00 hrs", "  Hot Start Recurring Interval:  24.00 hrs"}},
      {"HOT_START_OUTPUT_FILE out.h5\n", false, false, false, 0.0f, 0.0f, {"", "Cold Start"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    read(r.cards);
    const hotstart_settings& h = run->hotstart;
    EXPECT_EQ(h.hs_output, r.output);
    EXPECT_EQ(h.hs_single, r.single);
    EXPECT_EQ(h.hs_recurring, r.recurring);
    EXPECT_FLOAT_EQ(h.hs_time, r.time);
    EXPECT_FLOAT_EQ(h.hs_interval, r.interval);
    EXPECT_EQ(summary(), r.summary);
  }
}

TEST_F(HotstartCards, FileNames) {
  struct row {
    std::string cards;
    bool cold;
    std::string ic_file, hs_file, state;
  };
  const std::string hs = "/data/case/Hot_Start.h5";
  // A name beginning with "none" in either case, even none_ic.h5, or the word Default means no
  // file and a cold start. A bare name gets the flow path, while one with a directory, such as
  // runs/ic.h5, stays as written. Naming an output file leaves the start cold.
  const std::vector<row> rows = {
      {"INITIAL_CONDITION_FILE none\n", true, "NONE", hs, "Cold Start"},
      {"INITIAL_CONDITION_FILE Default\n", true, "NONE", hs, "Cold Start"},
      {"INITIAL_STARTUP_FILE none_ic.h5\n", true, "NONE", hs, "Cold Start"},
      {"INITIAL_CONDITION_FILE ic_start.h5\n", false, "/data/case/ic_start.h5", hs, "Hot Start"},
      {"INITIAL_CONDITION_FILE runs/ic.h5\n", false, "runs/ic.h5", hs, "Hot Start"},
      {"INITIAL_CONDITION_FILE \"old runs/ic.h5\"\n", false, "old runs/ic.h5", hs, "Hot Start"},
      // The last card wins.
      {"INITIAL_CONDITION_FILE ic.h5\nINITIAL_CONDITION_FILE NONE\n", true, "NONE", hs, "Cold Start"},
      {"HOT_START_OUTPUT_FILE saves/hs.h5\n", true, "Initial_Cond_File.h5", "saves/hs.h5", "Cold Start"},
      {"HOT_START_FILE hs.h5\n", true, "Initial_Cond_File.h5", "/data/case/hs.h5", "Cold Start"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    read(r.cards);
    EXPECT_EQ(run->hotstart.cold_start, r.cold);
    EXPECT_EQ(run->hotstart.ic_file, r.ic_file);
    EXPECT_EQ(run->hotstart.hs_file, r.hs_file);
    // Element 0 is the blank line that opens the summary; the start state follows it.
    EXPECT_EQ(summary()[1], r.state);
  }
}

TEST_F(HotstartCards, InitialConditionTime) {
  const std::string start = "STARTING_DATE_TIME 2010-01-01 00:00:00\n";
  // One day and six hours after the start date, so 24 + 6 = 30 hours.
  const std::string date = "INITIAL_CONDITION_DATE_TIME 2010-01-02 06:00:00\n";
  // The start date card belongs to another module: set what it leaves.
  for (bool start_first : {true, false}) {
    SCOPED_TRACE(start_first);
    // The steps of read() are repeated by hand, since read() would report the start date card as
    // not claimed.
    restart();
    hotstart_default(*run);
    card_stream cards;
    cards.open_text(start_first ? start + date : date + start);
    while (cards.next_line()) {
      // The clock is filled only when this card is reached, so with the date card first the start
      // is still unknown while that card is handled.
      if (cards.keyword() == "STARTING_DATE_TIME") {
        run->clock.start_year = 2010;
        run->clock.start_month = 1;
        run->clock.start_day = 1;
        run->clock.start_day_number = calendar_to_day(2010, 1, 1, 0, 0, 0);
      } else {
        EXPECT_TRUE(hotstart_cards(*run, cards, cards.keyword()));
      }
    }
    // With the start date last, the hours since the start can be settled only here, after all
    // cards are in.
    hotstart_cards_done(*run);
    EXPECT_FLOAT_EQ(run->hotstart.ic_time, 30.0f);
  }
  read("INITIAL_CONDITION_TIME 90 min\n");
  EXPECT_FLOAT_EQ(run->hotstart.ic_time, 1.5f);
}

TEST_F(HotstartCards, Failures) {
  struct row {
    std::string cards;
    std::string error;  // the line after "ERROR: ", as far as given
  };
  // The first row has a valid date but no start date to count the hours from; the others lack a
  // value or give a word for a number.
  const std::vector<row> rows = {
      {"INITIAL_CONDITION_DATE_TIME 2010-01-02 06:00:00\n",
       "ERROR: Invalid Card Specification: INITIAL_CONDITION_DATE_TIME"},
      {"HOT_START_TIME\n", "ERROR: Invalid Card Specification:"},
      {"HOT_START_TIME soon\n", "ERROR: "},
      {"HOT_START_INTERVAL\n", "ERROR: Invalid Card Specification:"},
      {"INITIAL_CONDITION_FILE\n", "ERROR: "},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    EXPECT_THROW(read(r.cards), fatal_stop);
    bool found = false;
    // rfind with position 0 can match only at the beginning of the line, which makes this a prefix
    // test.
    for (const auto& l : lines()) found = found || l.rfind(r.error, 0) == 0;
    EXPECT_TRUE(found);
  }
}

TEST_F(HotstartCards, AnIntervalOfZeroWarnsAndGivesNoRecurringOutput) {
  for (const char* text : {"HOT_START_INTERVAL 0\n", "HOT_START_INTERVAL -6\n"}) {
    SCOPED_TRACE(text);
    read(text);
    EXPECT_FALSE(run->hotstart.hs_recurring);
    EXPECT_FALSE(run->hotstart.hs_output);
    int warnings = 0;
    for (const auto& l : lines()) warnings += l.rfind("WARNING: Invalid Hot Start Interval: ", 0) == 0;
    // Exactly one warning in the second pass too relies on restart() clearing the console text of
    // the first.
    EXPECT_EQ(warnings, 1) << console.out.str();
  }
  // A single time keeps the output on.
  read("HOT_START_TIME 3\nHOT_START_INTERVAL 0\n");
  EXPECT_TRUE(run->hotstart.hs_output);
  EXPECT_TRUE(run->hotstart.hs_single);
}
