// Observation cells on the hand grid: file names, headers and records, the
// due test of each group, and the rules for long lists, bed classes, the
// transport variables, continued runs, bad and land cells and files that
// the run did not write.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "output/point_outputs.h"
#include "point_run.h"

using namespace xur;
using strings = std::vector<std::string>;

namespace {

// Each test hands its cards to the run first and then sets up the files, since the set-up works
// from the observation groups the cards have filled.
struct ObsCells : xur::test::point_run {
  // Set-up and first output in the order they need: obs_files_init checks the cells and writes the
  // headers, then the record of time 0, due in every group, goes below them. Call it after cards()
  // and after the test has filled its own fields.
  void init_at_zero() {
    obs_files_init(*run);
    at(0.0f);
    out_obs_cells(*run);
  }
};

// The cells of a Time_Series block, one to a line.
std::string time_series_block(const std::vector<int>& cells) {
  // Ids keep their order and duplicates stay, so the list {1, 4, 3} gives columns 1, 4, 3 and a
  // list of equal ids gives equal columns.
  std::string text = "HYDRO_OBS_CELLS_BEGIN\n";
  for (int c : cells) text += std::to_string(c) + "\n";
  return text + "HYDRO_OBS_CELLS_END\n";
}

}  // namespace

TEST_F(ObsCells, FilesHeadersAndRecordsWhenDue) {
  // The increment card belongs to the Time_Series group alone; the flow block has none, which lets
  // one run show both a given and a default increment.
  cards("TIME_SERIES_INCREMENT 3600\n" + time_series_block({1, 4, 3}) +
        "FLOW_OBS_CELLS_BEGIN\n6\nFLOW_OBS_CELLS_END\n");
  obs_files_init(*run);
  // Grid-file cell 3 is land: told once at the set-up, written as -999.0.
  EXPECT_TRUE(console_has({"", "WARNING: Observation cell 3 is not an active cell", "  Observation group: Time_Series",
                           "  Its values are written as -999.0"}));
  // No increment card: the base step.
  EXPECT_EQ(run->output.obs_groups(obs_flow_rate).increment, 10.0f);
  EXPECT_EQ(run->output.obs_groups(obs_time_series).files(1), dir.file("bay_u.txt"));
  // Steps of 10 s that miss the whole hour by 0.3 s: the record of 1 h is
  // written at the first step past it.
  for (real t : {0.0f, 1800.0f, 3599.6f, 3600.3f, 3610.3f}) {
    // With an increment of 3600 s, 3599.6 s is still too early, 3600.3 s is written as 1.0001 h,
    // and 3610.3 s waits for the next hour. With 10 s, 3600.3 s is due although it follows the
    // last record by just 0.7 s, because the multiple 3600 lies between them.
    at(t);
    out_obs_cells(*run);
  }
  // The header gives the time 11 characters and each id 10, while the values below take 12 each,
  // so ids and values do not line up.
  const std::string header = "% time(hrs)         1         4         3";
  // Values are looked up by active cell: grid-file cell 4 is active cell 3, as cell 3 is land,
  // hence 0.3 in the second column.
  EXPECT_EQ(read("bay_u.txt"), (strings{header, "     0.0000  1.0000E-01  3.0000E-01 -9.9900E+02",
                                        "     1.0001  1.0000E-01  3.0000E-01 -9.9900E+02"}));
  EXPECT_EQ(read("bay_v.txt"), (strings{header, "     0.0000 -1.0000E-02 -3.0000E-02 -9.9900E+02",
                                        "     1.0001 -1.0000E-02 -3.0000E-02 -9.9900E+02"}));
  EXPECT_EQ(read("bay_eta.txt").at(1), "     0.0000  1.0000E+00  3.0000E+00 -9.9900E+02");
  // The set-up alone writes this header; no record of these steps goes into the file.
  EXPECT_EQ(read("bay_velpro.txt"), (strings{header}));
  // Flow_Rate at every step: u h and v h of grid-file cell 6 (active 5).
  EXPECT_EQ(read("bay_Qx.txt"), (strings{"% time(hrs)         6", "     0.0000  5.0000E+00", "     0.5000  5.0000E+00",
                                         "     0.9999  5.0000E+00", "     1.0001  5.0000E+00",
                                         "     1.0029  5.0000E+00"}));
  // v h at active cell 5: -0.05 times a depth of 10 gives -0.5, the same depth that makes 0.5 into
  // 5 for u h.
  EXPECT_EQ(read("bay_Qy.txt").at(1), "     0.0000 -5.0000E-01");
  // No transport block was given, so its files are not begun.
  EXPECT_FALSE(xur::test::file_exists(dir.file("bay_sal.txt")));
}

TEST_F(ObsCells, Rules) {
  // One case of the table. The lambdas capture nothing and take the fixture as an argument; a
  // failed ASSERT inside one leaves that lambda alone, and the later cases still run.
  struct rule {
    const char* what;
    std::function<void(ObsCells&)> check;
  };
  const rule rules[] = {
      {"300 cells: lines of 255 ids and values, then the rest",
       [](ObsCells& t) {
         t.cards(time_series_block(std::vector<int>(300, 2)));
         t.init_at_zero();
         const strings u = t.read("bay_u.txt");
         // Two header lines and two record lines, as 300 columns split into 255 and 45.
         ASSERT_EQ(u.size(), 4u);
         std::string ids;
         for (int k = 0; k < 255; ++k) ids += "         2";
         EXPECT_EQ(u[0], "% time(hrs)" + ids);
         // A continued header repeats the 11-character time title before its 45 ids, whereas a
         // continued record, checked below, holds 45 values and no time.
         EXPECT_EQ(u[1].size(), 11u + 45u * 10u);
         EXPECT_EQ(u[1].substr(0, 21), "% time(hrs)         2");
         EXPECT_EQ(u[2].size(), 11u + 255u * 12u);
         EXPECT_EQ(u[2].substr(0, 23), "     0.0000  2.0000E-01");
         EXPECT_EQ(u[3].size(), 45u * 12u);
         EXPECT_EQ(u[3].substr(0, 12), "  2.0000E-01");
       }},
      {"Bed_Composition with 3 classes: a line per class",
       [](ObsCells& t) {
         t.run->sediment.settings.calc_sed = true;
         t.run->sediment.settings.nsed = 3;
         sed_bed_state& b = t.run->sediment.bed;
         b.pbk = array3<real>(t.run->geometry.ncellsD, 3, 2, 0.0f);
         // Fractions 0.1, 0.2 and 0.3 go under last index 1; those under index 2 stay 0 and must
         // not show in the output.
         for (int k = 1; k <= 3; ++k) b.pbk(2, k, 1) = 0.1f * k;
         t.run->sediment.conc.Ct = array1<real>(t.run->geometry.ncellsD, 0.0f);
         t.cards("BED_OBS_CELLS_BEGIN\n2\nBED_OBS_CELLS_END\n");
         t.init_at_zero();
         // The class is not written: the three lines share one time, and their order alone tells
         // the classes apart.
         EXPECT_EQ(t.read("bay_bed.txt"), (strings{"% time(hrs)         2", "     0.0000  1.0000E-01",
                                                   "     0.0000  2.0000E-01", "     0.0000  3.0000E-01"}));
       }},
      {"Transport with only salinity: sal and Csuspro only",
       [](ObsCells& t) {
         t.run->sal_params.calc_sal = true;
         t.run->sal_state.sal = array1<real>(t.run->geometry.ncellsD, 35.0f);
         t.cards("Q_TRANS_OBS_CELLS_BEGIN\n1\nQ_TRANS_OBS_CELLS_END\n");
         t.init_at_zero();
         EXPECT_EQ(t.read("bay_sal.txt"), (strings{"% time(hrs)         1", "     0.0000  3.5000E+01"}));
         EXPECT_EQ(t.read("bay_Csuspro.txt"), (strings{"% time(hrs)         1"}));
         for (const char* name : {"bay_Csus.txt", "bay_qtx.txt", "bay_qty.txt"}) {
           EXPECT_FALSE(xur::test::file_exists(t.dir.file(name))) << name;
         }
       }},
      {"a hot start appends after a second header",
       [](ObsCells& t) {
         t.dir.write("bay_u.txt", "% time(hrs)         1\n     0.0000  1.0000E-01\n");
         t.run->hotstart.cold_start = false;
         // The start time is in hours while at() takes seconds. The old record of 0 h lies before
         // the start at 1 h and stays; 7200 s becomes the record of 2 h.
         t.run->hotstart.hs_start_time = 1.0f;
         t.cards(time_series_block({1}));
         obs_files_init(*t.run);
         t.at(7200.0f);
         out_obs_cells(*t.run);
         EXPECT_EQ(t.read("bay_u.txt"), (strings{"% time(hrs)         1", "     0.0000  1.0000E-01",
                                                 "% time(hrs)         1", "     2.0000  1.0000E-01"}));
         // A file that was missing is begun.
         EXPECT_EQ(t.read("bay_v.txt"), (strings{"% time(hrs)         1", "     2.0000 -1.0000E-02"}));
       }},
      {"a hot start earlier than the file's last record replaces the records from it on",
       [](ObsCells& t) {
         // The old values 0.5 and 0.6 differ from the run's 0.1, so a record left behind would be
         // seen. The one at exactly the start time, 1 h, goes too.
         t.dir.write("bay_u.txt", "% time(hrs)         1\n     0.0000  1.0000E-01\n     1.0000  5.0000E-01\n"
                                  "     2.0000  6.0000E-01\n");
         t.run->hotstart.cold_start = false;
         t.run->hotstart.hs_start_time = 1.0f;
         t.cards(time_series_block({1}));
         obs_files_init(*t.run);
         t.at(3600.0f);
         out_obs_cells(*t.run);
         EXPECT_EQ(t.read("bay_u.txt"), (strings{"% time(hrs)         1", "     0.0000  1.0000E-01",
                                                 "% time(hrs)         1", "     1.0000  1.0000E-01"}));
         EXPECT_TRUE(t.console_has({"Records of an earlier run from 1.000 hours on replaced: " + t.dir.file("bay_u.txt")}))
             << t.console.out.str();
       }},
      {"a cold start replaces the run's own file",
       [](ObsCells& t) {
         // The old header names cell 4 and the new one cell 1, which tells a replaced file from
         // one that was appended to.
         t.dir.write("bay_u.txt", "% time(hrs)         4\n     0.0000  1.0000E-01\n");
         t.cards(time_series_block({1}));
         obs_files_init(*t.run);
         EXPECT_EQ(t.read("bay_u.txt"), (strings{"% time(hrs)         1"}));
       }},
      {"a cold start keeps another file of that name and stops",
       [](ObsCells& t) {
         t.dir.write("bay_v.txt", "my own notes\n");
         t.cards(time_series_block({1}));
         EXPECT_THROW(obs_files_init(*t.run), fatal_stop);
         EXPECT_TRUE(t.console_has(
             {"ERROR: An output of the run would replace a file it did not write: " + t.dir.file("bay_v.txt"),
              "  It is named as an output by ELEV_OBS_CELLS_BEGIN and the file there is not an observation series "
              "of XUR",
              "  Move or rename that file: the run replaces only an earlier output of its own"}))
             << t.console.out.str();
         EXPECT_EQ(t.read("bay_v.txt"), (strings{"my own notes"}));
         // The u file comes first in the group, so its absence shows that the names are all
         // checked before any file is begun.
         EXPECT_FALSE(xur::test::file_exists(t.dir.file("bay_u.txt")));
       }},
      // A 0 or a negative id is no cell of any grid: the card's line says so.
      {"a negative id or 0 stops naming the block and its line",
       [](ObsCells& t) {
         for (const char* id : {"-2", "0"}) {
           // The stop comes while the cards are read, before any set-up.
           EXPECT_THROW(t.cards("FLOW_OBS_CELLS_BEGIN\n1\n" + std::string(id) + "\nFLOW_OBS_CELLS_END\n"), fatal_stop);
           EXPECT_TRUE(t.console_has({"ERROR: Invalid observation cell ID: " + std::string(id),
                                      "  Observation block: FLOW_OBS_CELLS_BEGIN"}))
               << t.console.out.str();
         }
       }},
      {"an id above the grid file's cells stops",
       [](ObsCells& t) {
         // The grid file has six cells. Reading the cards accepts 7, and the set-up, which
         // compares ids with the grid, stops.
         t.cards(time_series_block({7}));
         EXPECT_THROW(obs_files_init(*t.run), fatal_stop);
         EXPECT_TRUE(t.console_has(
             {"ERROR: Invalid observation cell ID: 7", "  Observation group: Time_Series (HYDRO_OBS_CELLS_BEGIN)"}));
       }},
  };
  for (const rule& r : rules) {
    SCOPED_TRACE(r.what);
    // Cases switch on sediment, salinity or a hot start, and leave files behind. Without a new run
    // and the removal of the Time_Series files, a later hot start would append to an earlier
    // case's series.
    fresh();
    for (const char* name : {"bay_u.txt", "bay_v.txt", "bay_eta.txt", "bay_velpro.txt"}) {
      std::remove(dir.file(name).c_str());
    }
    r.check(*this);
  }
}

// A record that cannot be written (/dev/full takes nothing: a full disk)
// stops the run naming the file, instead of going on without it.
TEST_F(ObsCells, ARecordThatCannotBeWrittenStopsTheRun) {
  if (!xur::test::file_exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  cards("TIME_SERIES_INCREMENT 3600\n" + time_series_block({1, 4}));
  obs_files_init(*run);
  // The name is changed after the set-up, which has already begun the real file, so the failure
  // falls on the record and not on the header.
  run->output.obs_groups(obs_time_series).files(1) = "/dev/full";
  at(0.0f);
  EXPECT_THROW(out_obs_cells(*run), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not write file: /dev/full", "  No space left on device"})) << console.out.str();
}
