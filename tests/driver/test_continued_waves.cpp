// Waves in a continued run: a run continued from a hot start is the run it
// continues, at every record from the join on, when its waves come from
// the wave datasets of the grid file (run mode 4), when the wave model runs
// in the run and the join lies inside the ramp, and when the continued run
// is given a spectrum file of its own that begins at the join.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/continued_runs.h"
#include "support/nolu_fixture_py.h"
#include "support/test_support.h"

// One namespace of its own: the test programs are built a few sources to a
// unit.
namespace xur::test::continued_waves {

std::string replaced_all(std::string text, const std::string& key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
    text.replace(at, key.size(), value);
  }
  return text;
}

// The grid of `shape` in the folder `sub` of `dir` as beach_grid.h5; its
// cards, naming it from that folder.
std::string beach_grid(const scratch_dir& dir, const std::string& sub, const std::vector<std::string>& shape) {
  return replaced_all(make_grid(dir, sub + "/beach", shape), sub + "/", "");
}

// Prints the comparison's figures and holds it to the straight run.
void expect_equal_runs(const scratch_dir& dir, const continued_case& c, const continued_runs& r,
                       const std::string& name) {
  const comparison compared = compare_continued(dir, c, r);
  std::cout << "[ figures ] " << name << ": " << compared.records << " records, largest relative difference "
            << compared.largest << "\n";
  EXPECT_EQ(compared.status, 0) << compared.output;
  EXPECT_GT(compared.records, 0) << compared.output;
}

// --- waves from datasets --------------------------------------------------------------
//
// A plane beach of 16 x 4 cells of 10 m, 3 m deep at the west rising
// 0.15 m a cell, every side closed, whose grid file holds wave datasets
// of a record every 0.1 h from 0 to 1 h: the height grows from 0.5 m by
// 0.1 m a record, the direction turns 5 degrees a record, the waves break
// everywhere and their stress, a bump across the beach, grows, so that the
// flow takes each record as it comes. Steps of 60 s, the ramp over the
// first 0.2 h; run straight to 0.9 h, and stopped at 0.45 h (between two
// records) and continued in the same folder. Read again from the first two
// time steps, the continued run's records were 0.5 h behind at the join
// and caught up one record a step.
const std::vector<std::string> dataset_beach = {"ni=16", "nj=4", "dx=10", "dy=10", "depth=plane:3,-0.015,0"};

const char* const dataset_waves_py = R"(
n = 64
x = (np.arange(n) % 16 + 0.5) * 10.0
bump = np.exp(-((x - 100.0) / 40.0) ** 2)
times = [0.1 * k for k in range(11)]
ks = np.arange(11.0)
with h5py.File(sys.argv[1], 'a') as f:
    dataset(f, 'Waves/Height', 'SCALAR', [np.full(n, 0.5 + 0.1 * k) for k in ks], times)
    dataset(f, 'Waves/Period', 'SCALAR', [np.full(n, 8.0 + 0.2 * k) for k in ks], times)
    dataset(f, 'Waves/Direction', 'SCALAR', [np.full(n, 10.0 + 5.0 * k) for k in ks], times)
    dataset(f, 'Waves/Dissipation', 'SCALAR', [np.full(n, -0.01 - 0.002 * k) for k in ks], times)
    dataset(f, 'Waves/Stress', 'VECTOR',
            [np.stack([-0.004 * (1 + 0.2 * k) * bump, 0.002 * (1 + 0.3 * k) * bump], axis=1) for k in ks], times)
)";

const std::string dataset_cards =
    "HYDRO_TIMESTEP 60 sec\nDURATION_RAMP 0.2 hrs\nWAVE_HEIGHT_DATASET g Waves/Height\n"
    "WAVE_PERIOD_DATASET g Waves/Period\nWAVE_DIRECTION_DATASET g Waves/Direction\n"
    "WAVE_DISS_DATASET g Waves/Dissipation\nWAVE_RSTRESS_DATASET g Waves/Stress\n"
    "TIME_LIST_1 1 0 0.9 0.05\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nWAVE_OUT_TIMES_LIST 1\n"
    "WAVE_BREAK_INDEX_OUTPUT ON\nWAVE_RAD_OUTPUT ON\nWAVE_DISS_OUTPUT ON\n";

TEST(ContinuedWaves, FromDatasetsReadOnAsTheStraightRun) {
  if (!have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  scratch_dir dir("continued_dataset_waves");
  continued_case c;
  c.set_up = [&](const std::string& sub) {
    const std::string cards = beach_grid(dir, sub, dataset_beach);
    dir.write(sub + "/waves.py", std::string(nolu_fixture_py) + dataset_waves_py);
    const run_result r = run_program({python3, "waves.py", "beach_grid.h5"}, dir.file(sub));
    EXPECT_EQ(r.status, 0) << r.output;
    return cards;
  };
  c.cards = dataset_cards;
  c.end = "0.9";
  c.legs = {{"0.45"}, {"0.9"}};
  c.folders = leg_folders::same;
  const continued_runs r = run_straight_and_continued(dir, c);
  ASSERT_TRUE(r.ran()) << r.failure();
  const std::vector<std::string> lines = split_lines(r.legs.back().output);
  EXPECT_TRUE(has_line(lines, "  Read wave fields: Datasets/Cells/Wave_Fields")) << r.legs.back().output;
  expect_equal_runs(dir, c, r, "waves from datasets joined at 0.45 h");
}

// --- the wave model in the run ----------------------------------------------------------
//
// Waves at 0.1 Hz straight onshore break on a plane beach, 30 x 4 cells of
// 5 m rising from 2 m deep to dry land past the 21st column, with the
// roller and the wave mass flux on; steps of 28.125 s and an exchange
// every 0.03125 h (four steps). The spectrum file is written here: three
// frequencies, 35 bins, each record a density in bin 18 of the middle
// frequency that gives a height of its own.
const std::string coupled_cards =
    "HYDRO_TIMESTEP 28.125 sec\nWAVE_SIM_FILE w.sim\nSTEERING_INTERVAL 0.03125 hrs\n"
    "CALC_ROLLER ON\nROLLER_SCHEME LAX\nROLLER_MASS_FLUX ON\nWAVE_FLUX ON\n"
    "TIME_LIST_1 1 0 1 0.0078125\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nWAVE_OUT_TIMES_LIST 1\n"
    "WAVE_BREAK_INDEX_OUTPUT ON\nWAVE_RAD_OUTPUT ON\nWAVE_DISS_OUTPUT ON\nWAVE_BOT_ORB_VEL_OUTPUT ON\n"
    "WAVE_LENGTH_OUTPUT ON\n";

// A spectrum file of the records `from` on, one per stamp; record k (from
// 0) of a height of its own, 0.5 m + 0.1 m k.
std::string spectrum_file(const std::vector<std::string>& stamps, std::size_t from = 0) {
  std::string text = "3 35\n0.09 0.10 0.11\n";
  for (std::size_t k = from; k < stamps.size(); ++k) {
    const double h = 1.0 + 0.2 * static_cast<double>(k);
    text += stamps[k] + " 0 0 0.1 0\n";
    for (int f = 1; f <= 3; ++f) {
      for (int b = 1; b <= 35; ++b) {
        text += (f == 2 && b == 18) ? std::to_string(71.6197 * h * h) : "0";
        text += b % 12 == 0 || b == 35 ? "\n" : " ";
      }
    }
  }
  return text;
}

// The beach and the wave model's inputs in `sub`, the spectrum file
// w.spc holding `spectrum`; the grid's cards.
std::string coupled_beach(const scratch_dir& dir, const std::string& sub, const std::string& spectrum) {
  const std::string cards =
      beach_grid(dir, sub, {"ni=30", "nj=4", "dx=5", "dy=5", "depth=plane:2.05,-0.02,0"});
  dir.write(sub + "/w.sim", "XUR       0.0 0.0 0.0\nOPTS  w.opt\nDEP   w.dep\nSPEC  w.spc\nNOLU  w.h5\n");
  dir.write(sub + "/w.opt", "1 !iprp\n2 !ibreak\n1 !irs\n1 !inolu\n0 !iroll\n");
  dir.write(sub + "/w.spc", spectrum);
  const run_result made = run_program({std::string(XUR_BINARY_DIR) + "/tools/make_wave_case/make_wave_case",
                                       "depth=w.dep", "ni=30", "nj=4", "dx=5", "depths=plane:2.05,-0.02,0"},
                                      dir.file(sub));
  EXPECT_EQ(made.status, 0) << made.output;
  return cards;
}

// A join inside the ramp: a tide of 0.3 m on the offshore side, the ramp
// over the first 0.1 h, joined at 0.0625 h (at an exchange) and at
// 0.0703125 h (between two), continued in the same folder to 0.1015625 h.
// Ramped from the hot start's levels instead of the start's, the tide
// and the wave model's mean level at the boundary were off from the join
// to the end of the ramp.
TEST(ContinuedWaves, CoupledJoinInsideTheRamp) {
  if (!have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  for (const char* join : {"0.0625", "0.0703125"}) {
    SCOPED_TRACE(join);
    scratch_dir dir("continued_coupled_ramp");
    continued_case c;
    c.set_up = [&](const std::string& sub) {
      // The offshore column's cells, 1 + 30 j.
      dir.write(sub + "/west.bid", "1\n4\n1 31 61 91\n");
      return coupled_beach(dir, sub, spectrum_file({"1", "2", "3", "4", "5", "6"}));
    };
    c.cards = coupled_cards +
              "DURATION_RAMP 0.1 hrs\nBOUNDARY_BEGIN\nCELLSTRING west.bid 1\nHARMONIC_BEGIN\nHARMONIC 28.9841 0.3 0.0\n"
              "HARMONIC_END\nBOUNDARY_END\n";
    c.end = "0.1015625";
    c.legs = {{join}, {"0.1015625"}};
    c.folders = leg_folders::same;
    const continued_runs r = run_straight_and_continued(dir, c);
    ASSERT_TRUE(r.ran()) << r.failure();
    expect_equal_runs(dir, c, r, std::string("coupled, joined inside the ramp at ") + join + " h");
  }
}

// Spectrum records in time. The straight run takes the records of one
// file, six of them, one per exchange (the start, steps 1, 5, 9 and 13);
// the continued run, joined at 0.0625 h after the record of its third
// exchange, is given a file for its second leg. Stamped with dates and
// hours, that file may begin at the join (with the third record): the
// continued run passes over the records stamped up to the last one taken
// and takes the fourth at its next exchange, as the straight run does.
// Stamped with indices, the records go by count, and the second leg is
// given the straight run's file. Counted, the file that begins at the join
// gave the continued run the sixth record where the straight run took the
// fourth.
TEST(ContinuedWaves, SpectrumRecordsOfTheJoinedFile) {
  if (!have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  struct row {
    const char* name;
    std::vector<std::string> stamps;  // the straight run's file
    std::size_t second_from;          // the record the second leg's file begins with (from 0)
    std::vector<std::string> lines;   // lines of the second leg's console
  };
  const std::vector<std::string> dates = {"2013120100", "2013120101", "2013120102",
                                          "2013120103", "2013120104", "2013120105"};
  const std::vector<row> rows = {
      {"dates",
       dates,
       2,
       {"Spectrum records by time: passed over 1 record of \"w.spc\" stamped up to 2013120102",
        "Spectrum record 2 of \"w.spc\", stamp 2013120103", "Spectrum record 3 of \"w.spc\", stamp 2013120104"}},
      {"indices",
       {"1", "2", "3", "4", "5", "6"},
       0,
       {"Spectrum records by count: passing over the 3 spectra treated (the stamps are no dates)",
        "Spectrum record 4 of \"w.spc\", stamp 4", "Spectrum record 5 of \"w.spc\", stamp 5"}},
  };
  for (const row& w : rows) {
    SCOPED_TRACE(w.name);
    scratch_dir dir("continued_spectrum_records");
    const std::vector<std::string> first(w.stamps.begin(), w.stamps.begin() + 3);
    continued_case c;
    c.set_up = [&](const std::string& sub) {
      return coupled_beach(dir, sub, spectrum_file(sub == "straight" ? w.stamps : first));
    };
    c.before_leg = [&](const std::string& folder, std::size_t) {
      std::filesystem::remove(folder + "/w.spc");
      std::ofstream(folder + "/w.spc") << spectrum_file(w.stamps, w.second_from);
    };
    c.cards = coupled_cards + "DURATION_RAMP 0.05 hrs\n";
    c.end = "0.1015625";
    c.legs = {{"0.0625"}, {"0.1015625"}};
    c.folders = leg_folders::same;
    const continued_runs r = run_straight_and_continued(dir, c);
    ASSERT_TRUE(r.ran()) << r.failure();
    const std::vector<std::string> lines = split_lines(r.legs.back().output);
    for (const std::string& line : w.lines) EXPECT_TRUE(has_line(lines, line)) << line << "\n" << r.legs.back().output;
    // The straight run names each record it takes, in the file's order.
    const std::vector<std::string> straight = split_lines(r.straight.output);
    for (std::size_t k = 0; k < 5; ++k) {
      const std::string line = "Spectrum record " + std::to_string(k + 1) + " of \"w.spc\", stamp " + w.stamps[k];
      EXPECT_TRUE(has_line(straight, line)) << line;
    }
    expect_equal_runs(dir, c, r, std::string("spectrum records by ") + w.name);
  }
}

}  // namespace xur::test::continued_waves
