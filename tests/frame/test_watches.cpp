/*
 * Checks the watch table, which adds up clock and CPU time under names, by calling its functions
 * directly and reading back both the table and the console text. Every test starts from a freshly
 * initialised table, with the console's output collected in a string stream. That text
 * accumulates, so tests empty the stream before a step whose output they compare. Fatal errors
 * arrive as fatal_stop exceptions after their message has been written.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/watches.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::split_lines;

namespace {

// The diagnostic state keeps pointers to both streams, so they are declared before it and outlive
// it on destruction. The scratch folder comes first and goes last.
struct Watches : ::testing::Test {
  xur::test::scratch_dir dir{"watches"};
  std::istringstream in;
  std::ostringstream out;
  diag_state d;
  clock_state c;
  watch_table t;
  void SetUp() override {
    d.console.in = &in;
    d.console.out = &out;
    d.diag_file = dir.file("XUR_DIAG.txt");
    // A failed assertion here makes GoogleTest skip the test body, so no test runs without its
    // diagnostic file.
    ASSERT_TRUE(diag_create(d));
    watch_defaults(t);
    watch_init(t);
  }
  std::vector<std::string> console() const { return split_lines(out.str()); }
  // The items of the console's error line, as free-format output wrote it.
  std::vector<std::string> error_items() const {
    // Only the first error line counts. Splitting at blanks makes the comparison independent of
    // column widths; with no error line the empty result fails the comparison.
    for (const auto& l : console()) {
      if (l.rfind("ERROR:", 0) == 0) {
        std::istringstream s(l.substr(6));
        std::vector<std::string> items;
        std::string w;
        while (s >> w) items.push_back(w);
        return items;
      }
    }
    return {};
  }
  // sleep_for waits at least this long, so tests can rely on a lower bound but not on a close
  // upper one.
  static void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

const std::string header = " Watch Name                    Clock Time (sec)   CPU Time (sec)";

}  // namespace

TEST_F(Watches, TwoIntervalsOfOneWatchAddUp) {
  const std::string solve = "solve";
  int index = 0;
  // The index handed back counts from 1, so watch 1 lives in watches[0].
  watch_start(t, d, c, solve, &index);
  EXPECT_EQ(index, 1);
  pause_ms(30);
  watch_stop(t, d, c, &solve, nullptr);
  const double first = t.watches[0].clock_total;
  EXPECT_GE(first, 0.025);
  watch_start(t, d, c, solve);
  pause_ms(30);
  // This time the watch is chosen by the index kept from the first start, with no name given.
  watch_stop(t, d, c, nullptr, &index);
  EXPECT_EQ(t.count, 1);
  // The difference shows that the second interval was added; had it replaced the first, this would
  // be near zero.
  EXPECT_GE(t.watches[0].clock_total - first, 0.025);
  EXPECT_LT(t.watches[0].clock_total, 5.0);
  EXPECT_GE(t.watches[0].cpu_total, 0.0);

  out.str("");
  watch_print(t, d);
  const auto lines = console();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], header);
  // One blank and a name padded to 30 characters make 31; the times after them vary from run to
  // run.
  EXPECT_EQ(lines[2].substr(0, 31), " solve" + std::string(25, ' '));
  // The file was not emptied along with the stream, so equality also shows that starting and
  // stopping wrote nothing to it.
  EXPECT_EQ(xur::test::read_lines(d.diag_file), lines);
}

TEST_F(Watches, PrintLayout) {
  watch_print(t, d);
  EXPECT_EQ(console(), (std::vector<std::string>{"", header}));

  watch_index(t, d, "solve");
  // Totals set by hand give exact digits: each is printed with four decimals in a width of 10,
  // with six blanks between.
  t.watches[0].clock_total = 1.5;
  t.watches[0].cpu_total = 0.25;
  out.str("");
  watch_print(t, d);
  EXPECT_EQ(console().back(), " solve" + std::string(25, ' ') + "    1.5000" + "      " + "    0.2500");

  out.str("");
  watch_print_flag(d);
  EXPECT_EQ(console(), (std::vector<std::string>{"Watches                         ON"}));
}

TEST_F(Watches, NamesAreComparedOverThirtyCharacters) {
  const std::string thirty(30, 'w');
  EXPECT_EQ(watch_index(t, d, thirty + "-first"), 1);
  EXPECT_EQ(watch_index(t, d, thirty + "-second"), 1);
  EXPECT_EQ(watch_index(t, d, thirty), 1);
  EXPECT_EQ(watch_index(t, d, "solve"), 2);
  EXPECT_EQ(watch_index(t, d, "solve   "), 2);
  EXPECT_EQ(t.count, 2);
}

TEST_F(Watches, FiftyWatchesAndNoMore) {
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(watch_index(t, d, "w" + std::to_string(i)), i);
  // A full table still finds its existing names; only a new name exceeds it.
  EXPECT_EQ(watch_index(t, d, "w50"), 50);
  EXPECT_THROW(watch_index(t, d, "w51"), fatal_stop);
  EXPECT_EQ(error_items(), (std::vector<std::string>{"Maximum", "size", "of", "watches", "50", "exceeded"}));
  EXPECT_EQ(console().back(), "   Press Enter to continue.");
}

TEST_F(Watches, StartingARunningWatchWarns) {
  watch_start(t, d, c, "solve");
  const double started = t.watches[0].clock_start;
  out.str("");
  watch_start(t, d, c, "solve");
  EXPECT_EQ(console(), (std::vector<std::string>{"", "WARNING: Trying to starts running watch:", "solve", ""}));
  // The refused start keeps the first start time, so the running interval is not cut short.
  EXPECT_EQ(t.watches[0].clock_start, started);
}

TEST_F(Watches, BadStopsAreFatal) {
  EXPECT_THROW(watch_stop(t, d, c, nullptr, nullptr), fatal_stop);
  EXPECT_EQ(error_items(),
            (std::vector<std::string>{"Call", "to", "watch_stop", "requires", "a", "watch", "name", "or", "index"}));

  out.str("");
  // The limit reported is the table's capacity of 50, although no watch has been entered yet.
  const int fifty_one = 51;
  EXPECT_THROW(watch_stop(t, d, c, nullptr, &fifty_one), fatal_stop);
  EXPECT_EQ(error_items(), (std::vector<std::string>{"Invalid", "watch", "index:", "51", ">", "50"}));

  // Refused rather than read outside the table.
  out.str("");
  const int zero = 0;
  EXPECT_THROW(watch_stop(t, d, c, nullptr, &zero), fatal_stop);
  EXPECT_EQ(error_items(), (std::vector<std::string>{"Invalid", "watch", "index:", "0"}));

  out.str("");
  // The message identifies this never-started watch by its index, 1, not by its name.
  const std::string idle = "idle";
  EXPECT_THROW(watch_stop(t, d, c, &idle, nullptr), fatal_stop);
  EXPECT_EQ(error_items(), (std::vector<std::string>{"Trying", "to", "stop", "inactive", "watch:", "1"}));
}

// A second stop without a new start adds nothing: the interval is counted once.
TEST_F(Watches, SecondStopAddsNothing) {
  const std::string solve = "solve";
  watch_start(t, d, c, solve);
  watch_stop(t, d, c, &solve, nullptr);
  const double clock = t.watches[0].clock_total;
  const double cpu = t.watches[0].cpu_total;
  // The pause makes a second count from the old start time visible in the clock total.
  pause_ms(20);
  watch_stop(t, d, c, &solve, nullptr);
  EXPECT_EQ(t.watches[0].clock_total, clock);
  EXPECT_EQ(t.watches[0].cpu_total, cpu);
}

TEST_F(Watches, FreeEmptiesTheTable) {
  watch_start(t, d, c, "solve");
  watch_free(t);
  EXPECT_EQ(t.count, 0);
  EXPECT_TRUE(t.watches.empty());
  watch_init(t);
  EXPECT_EQ(watch_index(t, d, "other"), 1);
  // The slot held a running watch before the table was freed; the new one must not inherit that
  // state.
  EXPECT_FALSE(t.watches[0].active);
}
