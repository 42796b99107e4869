// Save points on the hand grid: the list file, the headers and records of
// the ".sp" files, the cell found from the coordinates, the turn into the
// global frame, continued runs, long records, files the run did not write,
// and the save-point part of the output summary.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/text.h"
#include "output/out_files.h"
#include "output/point_outputs.h"
#include "point_run.h"

using namespace xur;
using strings = std::vector<std::string>;

namespace {

// Hand-grid centres: active 1 (5, 2), 2 (20, 2), 3 (5, 7), 4 (20, 7), 5 (32.5, 7).
const std::string two_points =
    "SAVE_POINT p1 0 5.0 2.0 HYDRO\nSAVE_POINT p2 0 20.0 7.0 HYDRO WAVE\nHYDRO_OUTPUT_INTERVAL 1\n";

// Runs save points from cards to files: a test gives the cards, calls savept_init to read them and
// begin the files, then moves the clock and writes records.
struct SavePoints : xur::test::point_run {
  SavePoints() { dated(); }
  // Fills what the file headers quote: the date becomes REFERENCE_TIME 2014-05-06 00:00:00 UTC.
  // The blanks after the projection text are there to show that the header drops them. It has to
  // run before savept_init writes the headers.
  void dated() {
    run_clock& c = run->clock;
    c.start_year = 2014, c.start_month = 5, c.start_day = 6;
    run->geometry.grid_proj_text = {"UTM NAD83 Zone 17 (m)   ", "NAVD88 (m)"};
  }
  // The clock is set before the call, because the output routine decides from it whether a record
  // is due and which hour it carries.
  void write_at(real seconds) {
    at(seconds);
    out_save_points(*run);
  }
  // Names in the list file are padded with blanks, which would otherwise spoil a plain comparison.
  strings trimmed_lines(const std::string& name) const {
    strings out;
    for (const auto& l : read(name)) out.push_back(trimmed(l));
    return out;
  }
  // Gives the lines after the header. The marker is matched as a prefix, since the vector one
  // carries "!Global space" behind it. A file without a marker gives an empty list, because the
  // start is capped at the number of lines.
  strings records(const std::string& name) const {
    const strings all = read(name);
    std::size_t k = 0;
    while (k < all.size() && all[k].rfind("SCALAR_TS_BEGIN", 0) != 0 && all[k].rfind("VECTOR_TS_BEGIN", 0) != 0) ++k;
    return strings(all.begin() + static_cast<long>(std::min(k + 1, all.size())), all.end());
  }
};

}  // namespace

TEST_F(SavePoints, ListHeadersAndRecords) {
  cards(two_points);
  savept_init(*run);
  EXPECT_EQ(trimmed_lines("bay.spx"),
            (strings{"XUR_FLOW_SAVE_PTS_FILENAMES", "SAVE_POINT_LABEL    \"\"", dir.file("bay_eta.sp"),
                     dir.file("bay_uv.sp"), dir.file("bay_flux.sp"), dir.file("bay_totdep.sp")}));
  // Entry 2 is the first file name, padded to a fixed 200 characters.
  EXPECT_EQ(read("bay.spx").at(2).size(), 200u);
  // A flow-only run writes no wave files.
  EXPECT_FALSE(xur::test::file_exists(dir.file("bay_height.sp")));
  // The second point also asks for WAVE, yet without waves in the run the group stays off.
  EXPECT_FALSE(run->output.savept.group(savept_waves).on);

  const strings eta = read("bay_eta.sp");
  // Stops the test here if the header is short, as fixed positions are read below.
  ASSERT_EQ(eta.size(), 22u);
  // The creation date comes from the wall clock, so this line is matched by its form only and the
  // exact comparisons go round it.
  EXPECT_TRUE(std::regex_match(eta[3], std::regex("CREATION_DATE       \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d"))) << eta[3];
  EXPECT_EQ(
      strings(eta.begin(), eta.begin() + 3),
      (strings{"SAVE_POINT_OUTPUT   eta", "REFERENCE_TIME      2014-05-06 00:00:00 UTC", "SAVE_POINT_LABEL    \"\""}));
  // The remaining 18 lines. Both points are listed by name and then by coordinates in the order of
  // the cards, which is also the order of the values in a record.
  EXPECT_EQ(strings(eta.begin() + 4, eta.end()),
            (strings{"XUR_VERSION         4.10.43", "HORIZ_PROJECTION    UTM NAD83 Zone 17 (m)",
                     "VERT_DATUM          NAVD88 (m)", "TIME_UNITS          hrs", "OUTPUT_UNITS        m         ",
                     "NUMBER_POINTS       2", " ", "NAME_BEGIN", "  \"p1\"", "  \"p2\"", "NAME_END", " ", "XY_BEGIN",
                     "        5.0000       2.0000", "       20.0000       7.0000", "XY_END", " ", "SCALAR_TS_BEGIN"}));
  EXPECT_EQ(read("bay_uv.sp").back(), "VECTOR_TS_BEGIN    !Global space");
  EXPECT_EQ(read("bay_uv.sp").at(8), "OUTPUT_UNITS        m/sec     ");

  // Hourly records; u = i / 10, v = -i / 100, eta = i, h = 2 i at cells 1 and 4.
  for (real t : {0.0f, 1800.0f, 3600.0f, 3600.4f}) write_at(t);
  // Four writes leave three records. 1800 s is half an interval and is dropped, while 3600.4 s is
  // still close enough to the hour to be written, as 1.0001.
  EXPECT_EQ(records("bay_eta.sp"),
            (strings{"     0.0000  1.0000E+00  4.0000E+00", "     1.0000  1.0000E+00  4.0000E+00",
                     "     1.0001  1.0000E+00  4.0000E+00"}));
  // A vector record holds u and v point by point: 0.1 and -0.01 for cell 1, then 0.4 and -0.04 for
  // cell 4.
  EXPECT_EQ(records("bay_uv.sp").at(0), "     0.0000  1.0000E-01 -1.0000E-02  4.0000E-01 -4.0000E-02");
  // The flux is velocity times total depth: 0.1 * 2 = 0.2 at cell 1 and 0.4 * 8 = 3.2 at cell 4.
  EXPECT_EQ(records("bay_flux.sp").at(0), "     0.0000  2.0000E-01 -2.0000E-02  3.2000E+00 -3.2000E-01");
  EXPECT_EQ(records("bay_totdep.sp").at(0), "     0.0000  2.0000E+00  8.0000E+00");
}

TEST_F(SavePoints, Rules) {
  // The check gets the fixture itself, so a rule can lay out files and cards, run the
  // initialisation and look at the console.
  struct rule {
    const char* what;
    std::function<void(SavePoints&)> check;
  };
  const rule rules[] = {
      {"a cell that disagrees with the coordinates is warned of and replaced",
       [](SavePoints& t) {
         // (5, 7) is the centre of active cell 3 while the card says 2. The coordinates win.
         t.cards("SAVE_POINT p 2 5.0 7.0 HYDRO\n");
         savept_init(*t.run);
         const strings l = t.lines();
         ASSERT_EQ(l.size(), 3u);
         EXPECT_EQ(l[0], " WARNING: Specifie cell ID for Save Point may be incorrect");
         EXPECT_EQ(xur::test::tokens(l[1]), (strings{"Specified", "Cell", "ID:", "2"}));
         EXPECT_EQ(xur::test::tokens(l[2]), (strings{"Calculated", "Cell", "ID:", "3"}));
         EXPECT_EQ(t.run->output.savept.group(savept_hydro).points[0].cell, 3);
         for (const auto& line : t.file()) EXPECT_EQ(line.find("Specifie"), std::string::npos);  // screen only
       }},
      {"cell 0 is found without a warning",
       [](SavePoints& t) {
         // (33, 9) is off every centre and still lies in cell 5, so the search goes by the cell's
         // extent and not by an exact match.
         t.cards("SAVE_POINT p 0 33.0 9.0 HYDRO\n");
         savept_init(*t.run);
         EXPECT_TRUE(t.lines().empty());
         EXPECT_EQ(t.run->output.savept.group(savept_hydro).points[0].cell, 5);
       }},
      {"GRID_ANGLE 90 turns the grid's x axis to the south: (u, v) is written (v, -u)",
       [](SavePoints& t) {
         t.run->grid.grid_angle = 270.0f;  // as the card stores 90
         t.cards(two_points);
         savept_init(*t.run);
         t.write_at(0.0f);
         // Cell 1 has (0.1, -0.01) on the grid and is written as (-0.01, -0.1); cell 4 turns from
         // (0.4, -0.04) to (-0.04, -0.4).
         EXPECT_EQ(t.records("bay_uv.sp").at(0), "     0.0000 -1.0000E-02 -1.0000E-01 -4.0000E-02 -4.0000E-01");
       }},
      {"no interval card: every step",
       [](SavePoints& t) {
         // FLOW on the card puts the point into the same group as HYDRO does.
         t.cards("SAVE_POINT p 0 5.0 2.0 FLOW\n");
         savept_init(*t.run);
         // With no card the interval is the 10 s step, so the three writes below, one step apart,
         // give three records.
         EXPECT_EQ(t.run->output.savept.group(savept_hydro).interval, 10.0f);
         for (real s : {0.0f, 10.0f, 20.0f}) t.write_at(s);
         EXPECT_EQ(t.records("bay_totdep.sp").size(), 3u);
       }},
      {"a hot start appends, begins missing files and skips its own start time in the files it continues",
       [](SavePoints& t) {
         // Only the eta file and the list exist beforehand, so the same start has one series to
         // continue and others to begin.
         t.dir.write("bay_eta.sp", "SAVE_POINT_OUTPUT   eta\nSCALAR_TS_BEGIN\n     0.0000  9.0000E+00\n");
         t.dir.write("bay.spx", "XUR_FLOW_SAVE_PTS_FILENAMES\nold\n");
         t.run->hotstart.cold_start = false;
         // The start time is 1 h, the same moment as the first write at 3600 s. The eta file takes
         // only the 2 h record from this run, while the uv file gets both.
         t.run->hotstart.hs_start_time = 1.0f;
         t.cards(two_points);
         savept_init(*t.run);
         t.write_at(3600.0f);
         t.write_at(7200.0f);
         EXPECT_EQ(t.read("bay_eta.sp"), (strings{"SAVE_POINT_OUTPUT   eta", "SCALAR_TS_BEGIN",
                                                  "     0.0000  9.0000E+00", "     2.0000  1.0000E+00  4.0000E+00"}));
         EXPECT_EQ(t.read("bay_uv.sp").at(0), "SAVE_POINT_OUTPUT   uv");
         // A file the run begins holds its start time too, as a straight
         // run's would.
         EXPECT_EQ(t.records("bay_uv.sp").size(), 2u);
         EXPECT_EQ(t.read("bay.spx"), (strings{"XUR_FLOW_SAVE_PTS_FILENAMES", "old"}));
       }},
      {"a record of more than 255 values goes on",
       [](SavePoints& t) {
         std::string text;
         // 130 points with two components make 260 values, which is 255 on the first line and 5 on
         // the next. All the points share one place, so the values simply alternate.
         for (int k = 1; k <= 130; ++k) text += "SAVE_POINT p" + std::to_string(k) + " 0 5.0 2.0 HYDRO\n";
         t.cards(text);
         savept_init(*t.run);
         t.write_at(0.0f);
         const strings uv = t.records("bay_uv.sp");
         ASSERT_EQ(uv.size(), 2u);
         // 11 characters of time, then 12 for each value.
         EXPECT_EQ(uv[0].size(), 11u + 255u * 12u);
         // Value 255 is a u, so the second line opens with the v of the same point. It repeats no
         // time, so a reader has to join the lines.
         EXPECT_EQ(uv[1], " -1.0000E-02  1.0000E-01 -1.0000E-02  1.0000E-01 -1.0000E-02");
       }},
      {"a long name keeps its closing quote",
       [](SavePoints& t) {
         t.cards("SAVE_POINT " + std::string(37, 'n') + " 0 5.0 2.0 HYDRO\n");
         savept_init(*t.run);
         // Entry 12 is the first line after NAME_BEGIN.
         EXPECT_EQ(t.read("bay_eta.sp").at(12), "  \"" + std::string(37, 'n') + "\"");
       }},
      {"a cold start keeps another list file of that name and stops",
       [](SavePoints& t) {
         t.dir.write("bay.spx", "notes\n");
         t.cards(two_points);
         EXPECT_THROW(savept_init(*t.run), fatal_stop);
         EXPECT_TRUE(t.console_has(
             {"ERROR: An output of the run would replace a file it did not write: " + t.dir.file("bay.spx"),
              "  It is named as an output by SAVE_POINT and the file there is not a save point list of XUR", "  Move or rename that file: the run replaces only an earlier output of its own"}))
             << t.console.out.str();
         // The stop comes before any series file is begun, so the refused run leaves no partial
         // output behind.
         EXPECT_FALSE(xur::test::file_exists(t.dir.file("bay_eta.sp")));
       }},
      {"a cold start keeps another save-point file and stops",
       [](SavePoints& t) {
         t.dir.write("bay_flux.sp", "1 2 3\n");
         t.cards(two_points);
         EXPECT_THROW(savept_init(*t.run), fatal_stop);
         EXPECT_TRUE(t.console_has(
             {"ERROR: An output of the run would replace a file it did not write: " + t.dir.file("bay_flux.sp"),
              "  It is named as an output by SAVE_POINT and the file there is not a save point series of XUR", "  Move or rename that file: the run replaces only an earlier output of its own"}))
             << t.console.out.str();
         // The file that caused the stop keeps its contents.
         EXPECT_EQ(t.read("bay_flux.sp"), (strings{"1 2 3"}));
       }},
      {"a cold start removes its own files of a group that writes nothing, and keeps others",
       [](SavePoints& t) {
         // The first line of a file decides whose it is. The eta file is begun anew, the height
         // file goes because waves write nothing here, and the period file, with a foreign first
         // line, stays without stopping the run, as nothing would replace it.
         t.dir.write("bay_eta.sp", "SAVE_POINT_OUTPUT   eta\n     1.0000  2.0000E+00\n");
         t.dir.write("bay_height.sp", "SAVE_POINT_OUTPUT   height\n");
         t.dir.write("bay_period.sp", "kept\n");
         t.cards(two_points);
         savept_init(*t.run);
         EXPECT_EQ(t.read("bay_eta.sp").size(), 22u);
         EXPECT_FALSE(xur::test::file_exists(t.dir.file("bay_height.sp")));
         EXPECT_EQ(t.read("bay_period.sp"), (strings{"kept"}));
       }},
  };
  for (const rule& r : rules) {
    SCOPED_TRACE(r.what);
    fresh();
    dated();
    // The rules use the same file names, and a leftover such as the "notes" list would make the
    // next cold start stop. A new rule that leaves other files behind needs its names added here.
    for (const char* name : {"bay.spx", "bay_eta.sp", "bay_uv.sp", "bay_flux.sp", "bay_totdep.sp"}) {
      std::remove(dir.file(name).c_str());
    }
    r.check(*this);
  }
}

TEST_F(SavePoints, Summary) {
  // An increment of 0 is reported as 10.00 sec in the summary below.
  cards(two_points + "TIME_SERIES_INCREMENT 0\nHYDRO_OBS_CELLS_BEGIN\n1\nHYDRO_OBS_CELLS_END\n");
  obs_files_init(*run);
  // Both initialisations come before the print, since the summary shows what they worked out, such
  // as the cells found from the coordinates.
  savept_init(*run);
  out_print(*run);
  const std::string d = dir.path() + "/";
  EXPECT_TRUE(
      console_has({"Observation Cells:              ON", "  Time series increment:         10.00 sec",
                   "Save Points:                    ON", "  Group:                        HYDRO",
                   "  Number of variables:            4", "    Variable:                   eta",
                   "      File:                     " + d + "bay_eta.sp", "      Units:                    m"}));
  // The cells are given here by active number, so the second point shows 4.
  EXPECT_TRUE(console_has({"      Units:                    m", "  Number of Points:                2",
                           "  Point ID:                     \"p1\"", "    Cell:                            1",
                           "    Coordinates:                      5.000       2.000 m",
                           "  Point ID:                     \"p2\"", "    Cell:                            4"}));
}

// A record that cannot be written (/dev/full takes nothing: a full disk)
// stops the run naming the file, instead of going on without it.
TEST_F(SavePoints, ARecordThatCannotBeWrittenStopsTheRun) {
  if (!xur::test::file_exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  cards(two_points);
  savept_init(*run);
  // Variable 1 is eta. The path is swapped only after the headers are written, so the failure
  // falls on the record and not on the initialisation.
  run->output.savept.group(savept_hydro).variables(1).file = "/dev/full";
  at(3600.0f);
  EXPECT_THROW(out_save_points(*run), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not write file: /dev/full", "  No space left on device"})) << console.out.str();
}

// A value that is no number never reaches a series line: the run stops
// naming the file, the point and its cell as the grid file numbers it, and
// the file keeps the records before.
TEST_F(SavePoints, AValueThatIsNoNumberStopsTheRunBeforeItsLine) {
  cards(two_points);
  savept_init(*run);
  // A good record at time 0 gives the file something that the later stop must leave intact.
  write_at(0.0f);
  at(3600.0f);
  // Only the second point is spoiled. The value of p1 is finite, but the record is held back
  // whole, so no half line is left in the file.
  run->flow.eta(4) = std::numeric_limits<real>::infinity();
  EXPECT_THROW(out_save_points(*run), fatal_stop);
  // Active cell 4 is reported as 5, because the grid file also counts the cell that is not active.
  EXPECT_TRUE(console_has({"ERROR: Value not finite in a save point series: " + dir.file("bay_eta.sp"),
                           "   Point: \"p2\"", "   Cell: 5 (as the grid file numbers it)", "   Value: Inf"}))
      << console.out.str();
  EXPECT_EQ(records("bay_eta.sp"), (strings{"     0.0000  1.0000E+00  4.0000E+00"}));
}
