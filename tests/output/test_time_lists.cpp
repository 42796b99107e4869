// Output time lists: segments expanded and merged in single precision,
// explicit time series over several lines, unit words; the merge against
// a reference written in Python with numpy float32.

#include "output/time_lists.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

#include "cards_harness.h"
#include "support/test_support.h"

using xur::real;
using xur::time_segment;
using xur::test::output_cards_run;

namespace {

// Times a .. b by step in single precision, widened as the list keeps them.
std::vector<double> steps(float a, float b, float step) {
  std::vector<double> t;
  for (int i = 0; a + step * static_cast<float>(i) <= b; ++i) t.push_back(a + step * static_cast<float>(i));
  return t;
}

std::vector<double> list_times(const output_cards_run& r, int n) { return r.out().time_lists(n).times.vec(); }

std::vector<double> widened(std::initializer_list<float> v) { return std::vector<double>(v.begin(), v.end()); }

}  // namespace

TEST(TimeListCard, SegmentsExpandAndMerge) {
  struct list_case {
    const char* card;
    int list;
    std::vector<double> times;
  };
  std::vector<double> by_one_then_two = steps(0, 10, 1);
  for (double t : steps(12, 20, 2)) by_one_then_two.push_back(t);
  const float per_minute = 1.0f / 60.0f;  // the unit table's factor, in single precision
  const list_case cases[] = {
      {"TIME_LIST_1 1 0 24 1", 1, steps(0, 24, 1)},
      {"TIME_LIST_1 1 0 10 3", 1, widened({0, 3, 6, 9})},
      // The 10 of both segments enters once, from the later segment.
      {"TIME_LIST_1 2 0 10 1 10 20 2", 1, by_one_then_two},
      {"TIME_LIST_1 2 0 12 3 1 5 2", 1, widened({0, 1, 3, 5, 6, 9, 12})},
      {"TIME_LIST_1 1 0 60 30 min", 1, widened({0.0f, 30.0f * per_minute, 60.0f * per_minute})},
      {"TIME_LIST_2 1 0 2 1 days", 2, widened({0, 24, 48})},
      // A first time of 0 stays, however large the increment.
      {"TIME_LIST_3 1 0 7200 3600 SEC", 3, widened({0, 1, 2})},
      {"TIME_LIST_3 2 0 200 100 -1.005 -1.005 0", 3, widened({-1.005f, 0, 100, 200})},
      // A segment whose end lies before its start gives nothing and costs
      // the other segments no time.
      {"TIME_LIST_1 2 0 4 1 10 5 1", 1, widened({0, 1, 2, 3, 4})},
      {"TIME_LIST_1 3 5 9 2 0 0 0 1 1 -1", 1, widened({0, 1, 5, 7, 9})},
      // Less than one increment short: the start alone.
      {"TIME_LIST_4 1 3 2.5 1", 4, widened({3})},
      {"TIME_LIST_1 0", 1, {}},
      {"TIME_LIST_1 1 0 2 1 ! hourly", 1, widened({0, 1, 2})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    output_cards_run r;
    r.read(c.card);
    EXPECT_TRUE(r.unclaimed.empty());
    EXPECT_EQ(list_times(r, c.list), c.times);
  }
}

TEST(TimeListCard, TimesAreSinglePrecisionWidened) {
  output_cards_run r;
  r.read("TIME_LIST_1 1 0 0.2 0.1\nTIME_SERIES_2 1 0.1");
  ASSERT_EQ(r.out().time_lists(1).count(), 3);
  EXPECT_EQ(r.out().time_lists(1).times(2), 0.10000000149011612);
  EXPECT_EQ(r.out().time_lists(2).times(1), 0.10000000149011612);
}

TEST(TimeSeriesCard, TimesInCardOrderOverSeveralLines) {
  output_cards_run r;
  r.read(
      "TIME_SERIES_2 3 1.0 2.0\n   \n3.5\nTIME_SERIES_3 3 2.0 1.0 3.0\nTIME_SERIES_4 2 1 2\nTIME_SERIES_4 1 7\n"
      "TIME_LIST_1 1 0 3 1\nTIME_SERIES_1 0\n");
  EXPECT_TRUE(r.unclaimed.empty());  // the continuation line is no card
  EXPECT_EQ(list_times(r, 2), widened({1.0f, 2.0f, 3.5f}));
  EXPECT_EQ(list_times(r, 3), widened({2.0f, 1.0f, 3.0f}));
  EXPECT_EQ(list_times(r, 4), widened({7}));  // a later card replaces the list
  EXPECT_TRUE(list_times(r, 1).empty());
}

TEST(TimeListCard, UnknownUnitStops) {
  output_cards_run r;
  EXPECT_THROW(r.read("TIME_LIST_1 1 0 24 1 fortnights"), xur::fatal_stop);
  EXPECT_EQ(r.file(),
            xur::test::as_written({"", "ERROR: Unit conversion error", "    Unknown \"from\" unit type: fortnights",
                                   "  Card: TIME_LIST_1 1 0 24 1 fortnights"}));
}

TEST(TimeListCard, SegmentCounts) {
  EXPECT_EQ(xur::segment_time_count({0, 24, 1}), 25);
  EXPECT_EQ(xur::segment_time_count({0, 10, 3}), 4);
  EXPECT_EQ(xur::segment_time_count({5, 5, 0}), 1);
  EXPECT_EQ(xur::segment_time_count({5, 1, -2}), 1);
  EXPECT_EQ(xur::segment_time_count({10, 9.5f, 1}), 1);
  EXPECT_EQ(xur::segment_time_count({10, 9, 1}), 0);
  EXPECT_EQ(xur::segment_time_count({10, 0, 1}), 0);
  // A count an int cannot hold is reported as too large, not wrapped.
  EXPECT_GT(xur::segment_time_count({0, 1e20f, 1}), std::int64_t{2147483647});
}

// Too many times, times beyond the float range in hours, and a segment
// count that the line does not back.
TEST(TimeListCard, ListsThatCannotBeHeldStop) {
  const struct {
    const char* card;
    const char* why;
  } rows[] = {
      {"TIME_LIST_1 1 0 1e20 1", "  Invalid Card Value"},
      {"TIME_LIST_1 1 0 3e38 3e38 days", "  Invalid Card Value"},
      {"TIME_LIST_1 2000000000 0 1 1", "  Missing Card Value"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.card);
    output_cards_run r;
    EXPECT_THROW(r.read(row.card), xur::fatal_stop);
    EXPECT_EQ(r.file(), xur::test::as_written({"", "ERROR: Invalid Card Specification: ", row.card, row.why}));
  }
}

// The merge against an independent reference: the cases above and a few
// hundred random segment sets, bit for bit.
TEST(TimeListMerge, AgreesWithNumpyReference) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "no /usr/bin/python3 with numpy";
  std::vector<std::vector<time_segment>> sets = {
      {{0, 24, 1}},
      {{0, 10, 3}},
      {{0, 10, 1}, {10, 20, 2}},
      {{0, 12, 3}, {1, 5, 2}},
      {{0, 4, 1}, {10, 5, 1}},
      {{-1.005f, 3, 1}},
      {{0, 300, 100}, {-1, -1, 0}},
      {{0, 1, 0.1f}, {0.5f, 2, 0.25f}, {0.3f, 0.3f, 0}},
  };
  std::mt19937 gen(20140506);
  std::uniform_int_distribution<int> nseg(1, 5);
  std::uniform_int_distribution<int> tenths(-20, 480);
  const float increments[] = {1, 2, 0.5f, 0.25f, 3, 0.1f, 1.0f / 3.0f, 0.01f, 0, -1, 7.5f};
  std::uniform_int_distribution<int> pick(0, sizeof(increments) / sizeof(increments[0]) - 1);
  for (int k = 0; k < 400; ++k) {
    std::vector<time_segment> set;
    for (int s = nseg(gen); s > 0; --s) {
      const float a = static_cast<float>(tenths(gen)) / 10.0f;
      const float span = static_cast<float>(tenths(gen)) / 20.0f;
      set.push_back({a, a + span, increments[pick(gen)]});
    }
    sets.push_back(set);
  }

  xur::test::scratch_dir dir("merge");
  std::vector<std::string> input;
  std::string text;
  for (const auto& set : sets) {
    std::string line;
    char buf[64];
    for (const auto& s : set) {
      std::snprintf(buf, sizeof buf, "%.9g %.9g %.9g ", s.start, s.end, s.increment);
      line += buf;
    }
    input.push_back(line);
    text += line + "\n";
  }
  dir.write("segments.txt", text);
  const auto r = xur::test::run_shell(
      std::string(xur::test::python3) + " " XUR_SOURCE_DIR "/tests/output/time_list_merge.py < segments.txt",
      dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto lines = xur::test::split_lines(r.output);
  ASSERT_EQ(lines.size(), sets.size());
  std::size_t nonempty = 0;
  for (std::size_t k = 0; k < sets.size(); ++k) {
    std::ostringstream ours;
    bool first = true;
    for (real t : xur::merge_time_segments(sets[k])) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &t, sizeof bits);
      char buf[16];
      std::snprintf(buf, sizeof buf, "%08" PRIx32, bits);
      ours << (first ? "" : " ") << buf;
      first = false;
    }
    nonempty += !first;
    EXPECT_EQ(ours.str(), lines[k]) << "segments: " << input[k];
  }
  EXPECT_GT(nonempty, sets.size() / 2);
}
