#pragma once
// Straight and continued runs of one case, and the comparison of their
// outputs: the one harness of every test that holds a continued run to the
// run it continues.
//
// A case is its input files, its card lines, the straight run's end and
// the legs of the continued run. The straight run goes from the start to
// the end in one go; the first leg starts cold and writes a hot start at
// its end, and each later leg continues from the hot start the leg before
// it wrote, the last to the same end. Each leg may add card lines of its
// own (a new HYDRO_TIMESTEP, wind switched on, a new statistics window, an
// output list). The legs run each in a fresh folder (the hot start copied
// in, as a modeller who moves it) or all in one folder (the earlier legs'
// outputs left where they are, as a modeller who continues in place); in
// one folder a leg may run on past its hot start (`runs_on_to`), so that
// the next leg continues before the folder's last output.
//
//   xur::test::scratch_dir dir("my_case");
//   xur::test::continued_case c;
//   c.set_up = [&](const std::string& sub) { return make_grid_of_kind(dir, kind, sub).cards; };
//   c.cards = "HYDRO_TIMESTEP 60 sec\n" + ...;
//   c.end = "0.2";
//   c.legs = {{"0.1"}, {"0.2"}};  // one join at 0.1 h
//   const auto runs = xur::test::run_straight_and_continued(dir, c);
//   ASSERT_TRUE(runs.ran()) << runs.failure();
//   const auto compared = xur::test::compare_continued(dir, c, runs);
//   EXPECT_EQ(compared.status, 0) << compared.output;
//
// The comparison (Debian's /usr/bin/python3 with h5py and numpy; a test
// skips without them, `have_python_h5py`) takes every output the straight
// run wrote, each model data file and text output (series, blocks of
// numbers, Tecplot zones), and holds the continued run's to it at every
// record from the first join on, the join's record included: each field
// of each record within the tolerance (1e-6) of that field's largest
// magnitude in the straight run's record; -999 is no value and must stand
// at the same places; directions differ modulo 360 degrees; a text
// number has a unit in its last printed digit to spare. A record missing
// from the continued run, one it holds twice or one the straight run has
// not fails the comparison; so does a record the continued run holds
// twice outside the span (a record written again at each continuation).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace xur::test {

// One run of the continued run: it runs until `until` hours (its
// DURATION_RUN) with the case's cards and its own `cards` besides.
struct continued_leg {
  std::string until;
  std::string cards = "";
  std::string card_file = "";  // the leg's card file; "" is the case's
  // Hours past `until` that the leg runs on to (its DURATION_RUN), its hot
  // start still written at `until`: a run that went on after its last hot
  // start. The next leg continues in the same folder from that earlier hot
  // start and must replace this leg's records past the join. "": the leg
  // ends at `until`.
  std::string runs_on_to = "";
};

// Where the legs of the continued run run.
enum class leg_folders {
  fresh,  // each in a folder of its own, legN/, with the inputs and the hot start it reads
  same,   // all in the folder continued/, one after the other
};

struct continued_case {
  // Writes the case's input files into the folder `sub` of the scratch
  // folder (the grid, curves, the wave model's files, ...) and returns the
  // card lines that name them or take values from them (the grid's, a
  // row's cards with the grid's placeholders filled), the same for every
  // folder;
  // called once for the straight run's folder and once for each folder of
  // the continued run.
  std::function<std::string(const std::string& sub)> set_up = [](const std::string&) { return std::string(); };
  // The card lines of every run after those (the start, the modules, the
  // outputs), without DURATION_RUN, hot start cards or END_PARAMETERS.
  std::string cards;
  std::string end;                    // hours, the straight run's DURATION_RUN
  std::string straight_cards = "";    // card lines of the straight run only
  // The legs in order: the first starts cold, each later one from the hot
  // start the one before wrote at its `until`; two legs are one join.
  std::vector<continued_leg> legs;
  leg_folders folders = leg_folders::fresh;
  // The card that names the hot start a continued leg reads.
  std::string start_card = "INITIAL_STARTUP_FILE";
  std::string card_file = "case.xrcards";
  // Called before each continued leg (the second on) with the leg's folder
  // and its number (1 for the second leg), once the hot start it reads,
  // hot_start_<number>.h5, is in that folder: a case that alters the hot
  // start or the folder's files between the runs does it here.
  std::function<void(const std::string& folder, std::size_t leg)> before_leg = [](const std::string&, std::size_t) {};
};

// The runs of a case as they went.
struct continued_runs {
  std::string straight_folder;            // the straight run's folder (absolute)
  std::vector<std::string> continued_folders;  // each leg's folder (absolute)
  // The hot start each leg but the last wrote, hot_start_<k>.h5 for leg k
  // (absolute); the next leg reads it.
  std::vector<std::string> hot_starts;
  std::vector<std::string> inputs;        // the files of a folder before its run, by their path in it
  run_result straight;
  std::vector<run_result> legs;           // the legs that ran, in order
  // The card file of the straight run and of each leg that ran, as written.
  std::string straight_card_text;
  std::vector<std::string> leg_card_texts;
  // True when every run ended with status 0 (the runner stops at the first
  // that did not).
  bool ran() const;
  // Which run failed, with its card file and console; "" when all ran.
  std::string failure() const;
};

// Runs the straight run of `c` in the folder straight/ of `dir` and then
// the legs of its continued run.
continued_runs run_straight_and_continued(const scratch_dir& dir, const continued_case& c);

struct compare_options {
  double tolerance = 1e-6;
  // Outputs (a text file by its path in the folder, a field of a model data
  // file as "<file>:/<group path>") and the times (hours, comma-separated)
  // of the records the continued run must hold of it in the compared span.
  std::map<std::string, std::string> records = {};
  // The span compared, in hours: "" is from the first join and to the end
  // (when the legs run in fresh folders, each leg's folder from its start
  // to its end).
  std::string from = "", to = "";
  // The outputs compared; empty: every file the straight run wrote but its
  // inputs, the hot starts, the diagnostic file and the lock.
  std::vector<std::string> files = {};
  // Files left out of the comparison besides those.
  std::vector<std::string> skip = {};
  // Differences known as yet (a fault whose mend has not landed): a
  // difference whose place or description holds one of these texts is
  // reported apart and fails nothing; `comparison::known` counts them, so
  // that a case can see its mark go stale.
  std::vector<std::string> known = {};
};

struct comparison {
  int status = -1;       // 0: the runs agree; 1: they differ; other: the comparer failed
  std::string output;    // each difference found, the largest, and what was compared
  int records = 0;       // the records compared
  double largest = 0.0;  // the largest difference relative to its field's scale, the known ones aside
  int known = 0;         // the differences found that `compare_options::known` names
};

// The continued run of `c` against its straight run (both run by
// `run_straight_and_continued`).
comparison compare_continued(const scratch_dir& dir, const continued_case& c, const continued_runs& r,
                             const compare_options& o = {});

// The comparer itself, a Python script: compare.py [--from h] [--to h]
// [--tolerance x] [--records output=t1,t2,...] [--known text]
// straight_folder continued_folder output...; prints the differences,
// "known differences <n>" and "compared <n> records, largest relative
// difference <x>" and exits 0 when the runs agree (known differences
// aside), 1 when they differ.
extern const char* const compare_outputs_py;

}  // namespace xur::test
