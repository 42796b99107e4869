// The inflow salinity of a boundary (each cell's start salinity plus the
// boundary's series) over the run's times, checked at set-up: below 0 or
// above 350 ppt stops naming the boundary, the time and both figures; above
// 42 ppt warns; a series that does not cover the run says so. The figures
// stay in the boundary's record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sal_fixture.h"

using namespace xur;
using xur::test::sal_run_fixture;

namespace {

struct SalInflow : sal_run_fixture {
  // The west side of a inflow_channel of 12 x 3 cells at a level of 0 m, with the
  // salinity sub-block `series`, in water of `start` ppt, for `hours`.
  std::string cards(const std::string& series, const std::string& start, const std::string& hours) {
    xur::test::write_strings(dir.file("bid.h5"), {{"West", {1, 13, 25}, {}, {}}});
    return "CALC_SALINITY ON\nSALINITY_IC_CONSTANT " + start + "\nDURATION_RUN " + hours +
           "\nSTARTING_DATE_TIME 2014-01-01 00:00:00\n"
           "BOUNDARY_BEGIN\nNAME river\nCELLSTRING bid.h5 Strings/West\nWSE_BEGIN\nWSE_CONSTANT 0\nWSE_END\n"
           "SALINITY_BLOCK\n" +
           series + "\nSALINITY_END\nBOUNDARY_END\n";
  }
  bool said(const std::string& text) const { return console.out.str().find(text) != std::string::npos; }
};

const std::vector<std::string> inflow_channel = {"ni=12", "nj=3", "dx=10", "dy=10", "depth=const:5"};

TEST_F(SalInflow, WaterOfNoSalinityOrBeyondSaturationStops) {
  struct stop_case {
    const char* what;
    std::string series, start, hours;
    std::vector<std::string> lines;  // after the line of the boundary block
  };
  // late.tsd begins a day later than the run, rising 5 ppt in its hour:
  // back at the start, 24 h before its first time, the series is -120 ppt.
  const std::vector<stop_case> cases = {
      {"a curve from -5 to -50 on 35", "SALINITY_CURVE fresh.xys", "35", "2",
       {"ERROR: Inflow salinity below 0 ppt: -15.000 ppt",
        "  At 1.00 h: start salinity 35.000 ppt plus series -50.000 ppt"}},
      {"a river at -35 in 30 ppt water", "SALINITY_CONSTANT -35", "30", "1",
       {"ERROR: Inflow salinity below 0 ppt: -5.000 ppt",
        "  At 0.00 h: start salinity 30.000 ppt plus series -35.000 ppt"}},
      {"a series extrapolated back to the start", "SALINITY_CURVE late.tsd", "35", "1",
       {"ERROR: Inflow salinity below 0 ppt: -85.000 ppt",
        "  At 0.00 h: start salinity 35.000 ppt plus series -120.000 ppt"}},
      {"brine beyond saturation", "SALINITY_CONSTANT 330", "30", "1",
       {"ERROR: Inflow salinity above 350 ppt: 360.000 ppt",
        "  At 0.00 h: start salinity 30.000 ppt plus series 330.000 ppt"}},
  };
  for (const stop_case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    dir.write("late.tsd", "TIME_SERIES\n\"sal\" \"ppt\" 2 2 \"01/02/2014 00:00:00\"\n0 0\n3600 5\n");
    dir.write("fresh.xys", "XYS 1 2 \"sal\"\n0 -5\n1 -50\n");
    ASSERT_TRUE(stops(inflow_channel, cards(c.series, c.start, c.hours))) << console.out.str();
    EXPECT_TRUE(console_has({c.lines.front()})) << console.out.str();
    EXPECT_TRUE(said(" of " + dir.file("case.xrcards") + " (NAME river)\n" + c.lines.back() + "\n"))
        << console.out.str();
    EXPECT_TRUE(said("  is the change from each boundary cell's start salinity")) << console.out.str();
  }
}

TEST_F(SalInflow, HypersalineWarnsAndFiguresAreKept) {
  // The sea's salinity given again as the series: 70 ppt comes in.
  dir.write("sea.xys", "XYS 1 2 \"sal\"\n0 35\n1 35\n");
  start(inflow_channel, cards("SALINITY_CURVE sea.xys", "35", "1"));
  EXPECT_TRUE(console_has({"WARNING: Inflow salinity above 42 ppt: 70.000 ppt"})) << console.out.str();
  EXPECT_TRUE(said("  At 0.00 h: start salinity 35.000 ppt plus series 35.000 ppt")) << console.out.str();
  EXPECT_EQ(count_prefix("WARNING: Inflow salinity"), 1);
  const sal_bnd_record& r = settings().sal_bnd_table(1);
  EXPECT_EQ(r.inflow_max, 70.0f);
  EXPECT_NE(r.boundary.find("(NAME river)"), std::string::npos) << r.boundary;

  // A series from 1 h to 2 h in a run of 3 h: extrapolated back to the start
  // (3 ppt at 0 h), its last value held after 2 h; told once.
  SetUp();
  dir.write("mid.xys", "XYS 1 2 \"sal\"\n1 2\n2 1\n");
  start(inflow_channel, cards("SALINITY_CURVE mid.xys", "30", "3"));
  EXPECT_TRUE(console_has(
      {"WARNING: Salinity series does not cover the run: 1.00 h to 2.00 h, the run 0.00 h to 3.00 h"}))
      << console.out.str();
  EXPECT_TRUE(said("  Before 1.00 h it is extrapolated from its first two points: 3.000 ppt at 0.00 h\n"
                   "  After 2.00 h its last value is held: 1.000 ppt\n"))
      << console.out.str();
  EXPECT_EQ(count_prefix("WARNING: Salinity series does not cover"), 1);
  EXPECT_EQ(count_prefix("WARNING: Inflow salinity"), 0);
  const sal_bnd_record& m = settings().sal_bnd_table(1);
  EXPECT_EQ(m.series_min, 1.0f);
  EXPECT_EQ(m.series_max, 3.0f);
  EXPECT_EQ(m.start_min, 30.0f);
  EXPECT_EQ(m.start_max, 30.0f);
  EXPECT_EQ(m.inflow_min, 31.0f);
  EXPECT_EQ(m.inflow_max, 33.0f);
  EXPECT_NE(m.source.find("SALINITY_CURVE on line "), std::string::npos) << m.source;
}

}  // namespace
