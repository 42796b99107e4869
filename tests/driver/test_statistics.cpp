// The simulation statistics: cards and summary, the flow statistics of a
// seiche against the standing wave, sediment and salinity statistics on
// filled records, and statistics carried across a hot start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "../output/h5_check.h"
#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "flow_run_fixture.h"
#include "support/nolu_fixture_py.h"
#include "frame/card_values.h"
#include "output/statistics.h"
#include "run/model_run.h"
#include "support/diag_capture.h"

using namespace xur;
using xur::test::as_written;
using xur::test::h5_check;

namespace {

// Checks the statistics of a run from the cards that ask for them to the datasets in the written
// file. Two helpers set up a case: one feeds card text through the defaults, the card reader, the
// initialisation and the summary without a time step, the other writes a grid and a card file for
// the flow driver to run. Both call SetUp first, so one test can go through several cases, while
// the files in the scratch folder outlast it and link the hot start runs. Python scripts passed to
// h5_check judge the HDF5 output.
struct Statistics : xur::test::flow_run_fixture {
  // The statistics cards alone, then the set-up and the summary, on a run
  // of 60 s steps, 30 days long.
  void settings(const std::string& text, int run_mode = xur::mode_flow_alone) {
    // The framework has already called SetUp once before the test body. Calling it again gives
    // each card text a run and messages of its own, which the exact line counts in the tests
    // depend on.
    SetUp();
    // The base step has to be in place before the cards are handled, because it bounds the
    // sampling interval from below: 0.01 h is 36 s and comes out as 60 s.
    run->clock.dt_base = 60.0;
    run->clock.dt = 60.0f;
    // 2592000 s or 720 h, which is the end of the longest window that still fits the run. The 800
    // h window further down goes past it and must draw the warning.
    run->clock.duration = 30.0f * 86400.0f;
    run->control.run_mode = run_mode;
    run->geometry.ncellpoly = 1;
    // The defaults go in before the cards so that a card overrides them and not the reverse.
    stat_default(*run);
    card_stream cards;
    cards.open_text(text, "case.xrcards");
    while (cards.next_line()) stat_cards(*run, cards, cards.keyword());
    // Called after the whole text has been read, since GLOBAL_STATISTICS may stand below the bare
    // FLOW_STATISTICS that takes its window.
    stat_init(*run);
    stat_print(*run);
  }
  // A run of project "bay" in the scratch folder.
  void bay(const std::vector<std::string>& shape, const std::string& text) {
    SetUp();
    run->files.project_name = "bay";
    run->files.card_file = dir.file("bay.xrcards");
    // The text from make_grid goes ahead of the caller's cards and END_PARAMETERS closes them, so
    // a test passes just the cards in between.
    dir.write("bay.xrcards", xur::test::make_grid(dir, "bay", shape) + text + "END_PARAMETERS\n");
  }
};

// One card text with the window it must give. The cards count in hours unless they name a unit,
// the expected times are in seconds. The summary is a block of consecutive lines; where it is
// empty, the search in the file is skipped.
struct window_case {
  std::string cards;
  bool flow_on;
  float start, end, interval;  // s
  std::vector<std::string> summary;
};

}  // namespace

TEST_F(Statistics, CardsWindowsAndSummary) {
  // The ends work out as 720 h = 30 days = 2592000 s, and 60 s prints as 0.02 hrs. 10000 h would
  // print as 10000.00, eight characters for a field of seven, so the field is filled with
  // asterisks while the window itself keeps its 36000000 s. A window from 2 h to 1 h switches the
  // group off but leaves its times as they were read.
  const std::vector<window_case> cases = {
      {"FLOW_STATISTICS 0 720 1\n", true, 0.0f, 2592000.0f, 3600.0f,
       {"", "Flow Statistics:                ON", "  Starting at:                   0.00 hrs",
        "  Ending at:                   720.00 hrs", "  Interval:                      1.00 hrs"}},
      {"HYDRO_STATISTICS 0 30 1 days\n", true, 0.0f, 2592000.0f, 86400.0f,
       {"  Ending at:                   720.00 hrs", "  Interval:                     24.00 hrs"}},
      // The base step bounds the interval of GLOBAL and of whoever takes its window.
      {"GLOBAL_STATISTICS 0 24 0.01\n", true, 0.0f, 86400.0f, 60.0f, {"  Interval:                      0.02 hrs"}},
      {"FLOW_STATISTICS 0 1 0.001\n", true, 0.0f, 3600.0f, 60.0f, {}},
      {"FLOW_STATISTICS\nGLOBAL_STATISTICS 1 2 0.5\n", true, 3600.0f, 7200.0f, 1800.0f, {}},
      {"FLOW_STATISTICS 0 10000 1\n", true, 0.0f, 36000000.0f, 3600.0f, {"  Ending at:                  ******* hrs"}},
      {"FLOW_STATISTICS 2 1 0.5\n", false, 7200.0f, 3600.0f, 1800.0f,
       {"WARNING: Flow statistics window does not end after its start"}},
      {"FLOW_STATISTICS 0 0.5 0.25 ! half an hour\n", true, 0.0f, 1800.0f, 900.0f, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    settings(c.cards);
    // Bound inside the loop and after settings, because settings sets the run up anew on each
    // pass.
    const stat_groups& s = run->stats;
    EXPECT_EQ(s.flow_on, c.flow_on);
    EXPECT_FLOAT_EQ(s.flow.start, c.start);
    EXPECT_FLOAT_EQ(s.flow.end, c.end);
    EXPECT_FLOAT_EQ(s.flow.interval, c.interval);
    EXPECT_FALSE(s.wave_on || s.sed_on || s.salt_on);
    // The accumulators have one entry per cell when the group is on and stay empty when it is off.
    EXPECT_EQ(s.flow_acc.wl_max.size(), s.flow_on ? run->geometry.ncellsD : 0);
    EXPECT_TRUE(console_has(c.summary));
    if (!c.summary.empty() && c.flow_on) {
      // The search finds the summary only as an unbroken block, so a line missing or out of order
      // fails as well. A group that was switched off is checked on the console alone.
      const auto f = file();
      EXPECT_NE(std::search(f.begin(), f.end(), c.summary.begin(), c.summary.end()), f.end());
    }
    // Exactly one heading for a group that is on, and none for the window that ends before it
    // starts, where the warning takes its place.
    EXPECT_EQ(count(std::string("Flow Statistics:                ON")), c.flow_on ? 1 : 0);
  }

  // Without sediment or salinity their groups are off and print nothing.
  settings("SED_STATISTICS 0 10 1\nSALT_STATISTICS 0 10 1\n");
  EXPECT_FALSE(run->stats.sed_on || run->stats.salt_on);
  EXPECT_EQ(run->stats.sed_acc.net_x.size(), 0);
  EXPECT_TRUE(lines().empty());
  // Nothing gathers WAVE statistics: the card, or GLOBAL in a coupled run,
  // says so and leaves the group off, out of the file and the summary.
  for (const char* text : {"WAVE_STATISTICS 0 1 0.001\n", "GLOBAL_STATISTICS 0 1 0.5\n"}) {
    SCOPED_TRACE(text);
    // The coupled mode matters for the second text: there GLOBAL_STATISTICS asks for the wave
    // group too, without a wave card of its own.
    settings(text, xur::mode_coupled);
    EXPECT_FALSE(run->stats.wave_on);
    EXPECT_TRUE(console_has({"", "WARNING: Wave statistics are not computed", "  No wave statistics are written"}));
    EXPECT_EQ(count(std::string("Wave Statistics:                ON")), 0);
  }
  // The run is still the one of the last pass, so this shows that GLOBAL_STATISTICS switches the
  // flow group on although the wave group stays off.
  EXPECT_TRUE(run->stats.flow_on);
  // A window that the run never reaches is reported.
  settings("FLOW_STATISTICS 0 800 1\n");
  // The window ends at 800 h and the run at 720 h.
  EXPECT_TRUE(console_has({"", "WARNING: Flow statistics window ends after the run"}));
  settings("SALT_STATISTICS\n");
  EXPECT_FALSE(run->stats.salt_on);
}

// The three texts fail in different ways: the interval is missing, a number cannot be read, and
// the unit is unknown. In each case the reader must stop the run and quote the line in the
// diagnostic file, so that a user can find it.
TEST_F(Statistics, CardsThatCannotBeReadStop) {
  const std::vector<std::string> stopping = {"FLOW_STATISTICS 0 720", "FLOW_STATISTICS 0 x 1",
                                             "GLOBAL_STATISTICS 1 2 3 fortnights"};
  for (const std::string& text : stopping) {
    SCOPED_TRACE(text);
    // The line end is added here and not in the list, so that the same text can be searched for
    // below.
    EXPECT_THROW(settings(text + "\n"), fatal_stop);
    const auto f = file();
    EXPECT_NE(std::find_if(f.begin(), f.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }),
              f.end());
  }
}

// A seiche in a closed basin, 10 km long and 10 m deep: the standing wave
// a cos(kx) cos(wt), a = 0.1 m, T = 2019.3 s, on the implicit scheme whose
// damping per step is (1 + (w dt)^2)^(-1/2). One period of statistics
// every step.
TEST_F(Statistics, SeicheFlowStatisticsAgainstTheStandingWave) {
  // The skip comes before the run because the results could not be judged without the Python
  // checker.
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  // 100 cells of 100 m make the 10 km. With advection and bottom friction off, the damping of the
  // time scheme is the loss the expected values allow for. The period is 2 L / sqrt(g h) = 20000 /
  // 9.9045 = 2019.3 s, so 2020 s is the first multiple of the 10 s step that covers it.
  bay({"ni=100", "nj=5", "dx=100", "dy=100", "depth=const:10"},
      "XUR_VERSION 3.8\nHYDRO_TIMESTEP 10\nDURATION_RUN 2020 sec\nADVECTION_SCHEME NONE\n"
      "BOTTOM_FRICTION_COEF_CONSTANT 0\nFLOW_STATISTICS 0 2020 10 sec\n");
  // Half a cosine over the basin: high water at the west end, low water at the east end and zero
  // in the middle, which is where the current becomes strongest.
  options.start_level = [](double x, double, double) { return 0.1 * std::cos(3.14159265358979 * x / 10000.0); };
  flow_main(*run, options);
  EXPECT_TRUE(console_has({"", "Writing Flow Statistics at:    0.56 hrs", ""}));
  // The group switches itself off once its window has been written, so later steps add nothing.
  EXPECT_FALSE(run->stats.flow_on);
  // Both ends of the window are sampled: 2020 / 10 + 1 = 203.
  EXPECT_EQ(run->stats.flow.samples, 203);
  // With w dt = 0.0311 a step keeps 0.99952 of the amplitude. A quarter period is 504.8 s or 50.5
  // steps, which leaves about 0.976, and half a period leaves about 0.952.
  const double w = 2.0 * M_PI / 2019.3, damping = 1.0 / std::sqrt(1.0 + (w * 10.0) * (w * 10.0));
  const double quarter = std::pow(damping, 2019.3 / 40.0), half = std::pow(damping, 2019.3 / 20.0);
  std::cout << "[ figures ] damping after a quarter period " << quarter << ", after half of one " << half << "\n";
  // Each file has two steps, zeros at time 0 and the result at the window's end; the smoothness is
  // zero in both as the cells are equal. The west maximum is the start level itself, so it is
  // undamped and held to 1e-6. High water reaches the east end after half a period, 0.1 * 0.952 =
  // 0.095 m, and the current at mid-basin peaks after a quarter, 0.1 * sqrt(9.81 / 10) * 0.976 =
  // 0.097 m/s. These two depend on the scheme and get 2 and 3 percent.
  const std::string out = h5_check(dir, dir.file("bay_stat.h5"), R"(
names = ['Current_Max', 'Current_Max_Mag', 'Water_Level_Max', 'Current_Residual', 'Current_Residual_Mag',
         'Flow_Curvature', 'Hydroperiod', 'Water_Level_Grad_Max_Mag', 'Cur_Grad_Max_Mag', 'Grid_Qual_Smoothness',
         'Grid_Qual_Courant_X', 'Grid_Qual_Courant_Y', 'Grid_Qual_Froude_X', 'Grid_Qual_Froude_Y',
         'Vx_Norm_Res_Avg', 'Vy_Norm_Res_Avg', 'Pres_Norm_Res_Avg', 'Vx_Norm_Res_Max', 'Vy_Norm_Res_Max',
         'Pres_Norm_Res_Max', 'Courant_Max_X', 'Courant_Max_Y', 'Froude_Max_X', 'Froude_Max_Y',
         'dudx_Max', 'dudy_Max', 'dvdx_Max', 'dvdy_Max']
units = {'Current_Max': 'm/s', 'Current_Max_Mag': 'm/s', 'Water_Level_Max': 'm', 'Current_Residual': 'm/s',
         'Current_Residual_Mag': 'm/s', 'Flow_Curvature': '1/m', 'Cur_Grad_Max_Mag': '1/s',
         'dudx_Max': '1/s', 'dudy_Max': '1/s', 'dvdx_Max': '1/s', 'dvdy_Max': '1/s'}
sim = f['Simulation']
check(sorted(sim.keys()) == sorted(names), 'datasets ' + str(sorted(sim.keys())))
for n in names:
    g = sim[n]
    check(g['Times'][()].tolist() == [0.0, float(np.float32(2020 / 3600.0))], n + ' times ' + str(g['Times'][()]))
    check(attr(g, 'DatasetUnits') == units.get(n, 'none'), n + ' units ' + attr(g, 'DatasetUnits'))
def last(n):
    return sim[n]['Values'][1].reshape(5, 100)
wl = last('Water_Level_Max')
speed = last('Current_Max_Mag')
a = 0.1
check(abs(wl[2, 0] - a * np.cos(np.pi * 50 / 10000)) < 1e-6, 'west %.6f' % wl[2, 0])
east = a * )" + std::to_string(half) + R"(
check(abs(wl[2, 99] / east - 1) < 0.02, 'east %.5f against %.5f' % (wl[2, 99], east))
peak = a * np.sqrt(9.81 / 10) * )" + std::to_string(quarter) + R"(
check(np.all(np.abs(speed[:, 49:51] / peak - 1) < 0.03), 'mid-basin %s against %.5f' % (speed[2, 49:51], peak))
check(np.all(last('Hydroperiod') == 1), 'hydroperiod')
check(np.all(sim['Grid_Qual_Smoothness/Values'][()] == 0), 'smoothness')
check(np.all(sim['Current_Max_Mag/Values'][0] == 0), 'first step zero')
print('[ figures ] seiche statistics: west max %.6f m, east max %.5f m (expected %.5f), mid-basin current %.5f m/s'
      ' (expected %.5f)' % (wl[2, 0], wl[2, 99], east, speed[2, 49], peak))
)");
  // The script also prints figures, so its output is not compared as a whole. Looking for FAIL
  // alone would pass a script that broke off early, hence the search for the closing word as well.
  EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
  EXPECT_NE(out.find("done"), std::string::npos) << out;
  std::cout << out.substr(0, out.find("done"));

  // A window whose end is no sampling time closes at the first step past
  // its end, with the samples taken up to then.
  bay({"ni=100", "nj=5", "dx=100", "dy=100", "depth=const:10"},
      "XUR_VERSION 3.8\nHYDRO_TIMESTEP 10\nDURATION_RUN 150 sec\nFLOW_STATISTICS 0 105 20 sec\n");
  options.start_level = [](double x, double, double) { return 0.1 * std::cos(3.14159265358979 * x / 10000.0); };
  flow_main(*run, options);
  EXPECT_FALSE(run->stats.flow_on);
  // Samples at 0, 20, 40, 60, 80 and 100 s. The step at 110 s is the first past 105 s and closes
  // the window without adding a sample; the file still carries 105 s as its time.
  EXPECT_EQ(run->stats.flow.samples, 6);
  EXPECT_EQ(h5_check(dir, dir.file("bay_stat.h5"), R"(
g = f['Simulation/Hydroperiod']
check(g['Times'][()].tolist() == [0.0, float(np.float32(105 / 3600.0))], 'times ' + str(g['Times'][()]))
check(np.all(g['Values'][1] == 1), 'hydroperiod')
)"), "done\n");
}

// Statistics across a hot start: run A goes from 0 to 2 h; run B stops at
// 1 h with its hot start, and run C continues from it to 2 h. C's
// statistics file must equal A's.
TEST_F(Statistics, ContinuedRunCarriesItsStatisticsOn) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::vector<std::string> basin = {"ni=100", "nj=5", "dx=100", "dy=100", "depth=const:10"};
  // Nine sampling times, 0 to 2 h by quarter hours, and 30 steps between two of them. The cards
  // are shared by the runs so that a difference in the results can come from the hot start alone.
  const std::string common = "XUR_VERSION 3.8\nHYDRO_TIMESTEP 30\nTEMPORAL_SCHEME TWO-LEVEL\n"
                             "FLOW_STATISTICS 0 2 0.25\n";
  auto seiche = [](double x, double, double) { return 0.1 * std::cos(3.14159265358979 * x / 10000.0); };
  auto project = [&](const std::string& name, const std::string& text) {
    // Called for its fresh set-up; the project name and the card file it sets are replaced in the
    // lines below.
    bay(basin, "");
    run->files.project_name = name;
    run->files.card_file = dir.file(name + ".xrcards");
    dir.write(name + ".xrcards", xur::test::make_grid(dir, name, basin) + common + text + "END_PARAMETERS\n");
  };
  project("a", "DURATION_RUN 2\n");
  options.start_level = seiche;
  flow_main(*run, options);
  // Runs B and C share the project name, so bc_stat.h5 can be checked for absence after B and then
  // read as the work of C.
  project("bc", "DURATION_RUN 1\nHOT_START_TIME 1\nHOT_START_OUTPUT_FILE b_hot.h5\n");
  options.start_level = seiche;
  flow_main(*run, options);
  // B ends at 1 h, inside the window, and an unfinished window writes no file.
  EXPECT_FALSE(xur::test::file_exists(dir.file("bc_stat.h5")));
  project("bc", "DURATION_RUN 2\nINITIAL_CONDITION_FILE b_hot.h5\nHOT_START_TIME 2\nHOT_START_OUTPUT_FILE c_hot.h5\n");
  flow_main(*run, options);
  // Four samples came with the hot start, from 0 to 0.75 h. The state is saved before the sample
  // at 1 h is taken, so C adds the five from 1 h to 2 h; counting 1 h in both runs would give ten.
  EXPECT_EQ(run->stats.flow.samples, 9);
  EXPECT_TRUE(console_has({"", "Writing Flow Statistics at:    2.00 hrs", ""}));

  // The hydroperiod must agree exactly, since it follows from counting samples. The other values
  // go through a restart of the solver, so currents and the highest level may differ by 1e-4, and
  // gradients, residuals and the like by 0.2 percent of their largest value plus 1e-6.
  std::string out = h5_check(dir, dir.file("bc_stat.h5"), "a = h5py.File('" + dir.file("a_stat.h5") + "', 'r')\n" + R"(
c = f['Simulation']
a = a['Simulation']
check(sorted(a.keys()) == sorted(c.keys()) and len(c.keys()) == 28, 'datasets')
check(np.array_equal(a['Hydroperiod/Values'][()], c['Hydroperiod/Values'][()]), 'hydroperiod')
worst = {}
for n in a.keys():
    va, vc = a[n + '/Values'][()], c[n + '/Values'][()]
    check(c[n + '/Times'][()].tolist() == [0.0, 2.0], n + ' times')
    scale = max(np.max(np.abs(va)), 1e-12)
    worst[n] = np.max(np.abs(va - vc))
    tolerance = 1e-4 if n.startswith('Current') or n.startswith('Water_Level_Max') else 2e-3 * scale + 1e-6
    check(worst[n] <= tolerance, '%s differs by %.3g (largest value %.3g)' % (n, worst[n], scale))
print('[ figures ] continued against uninterrupted statistics: Water_Level_Max %.2e m, Current_Max_Mag %.2e m/s,'
      ' Current_Residual_Mag %.2e m/s' % (worst['Water_Level_Max'], worst['Current_Max_Mag'],
                                           worst['Current_Residual_Mag']))
)");
  EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
  EXPECT_NE(out.find("done"), std::string::npos) << out;
  std::cout << out.substr(0, out.find("done"));
  // The state travels with what else a continued run carries: the
  // accumulators one after the other over the 500 cells (the hydroperiod
  // the eighth), the window as a property of the Cells/ group.
  EXPECT_EQ(h5_check(dir, dir.file("b_hot.h5"), R"(
check('Hydroperiod' not in f['Datasets'] and 'Statistics' not in f, 'state beside the carried state only')
v = f['Datasets/Cells/Flow_Statistics/Values'][-1]
check(v.size == 28 * 500, 'the accumulators of every cell')
check(np.max(v[7 * 500:8 * 500]) == 4, 'four samples before 1 h')
check(f['Datasets/Cells/PROPERTIES/Flow_Statistics_Window'][()].tolist() == [4, 0, 7200, 900], 'window')
)"), "done\n");

  // From the hot start at 2 h, after the window was written: nothing added.
  project("bc", "DURATION_RUN 2.5\nINITIAL_CONDITION_FILE c_hot.h5\n");
  // The project name is the same again, so the file under test is the one that C left behind. A
  // third time in a dataset would mean that the finished window had been written once more.
  flow_main(*run, options);
  EXPECT_EQ(h5_check(dir, dir.file("bc_stat.h5"), R"(
for n in f['Simulation'].keys():
    check(f['Simulation/' + n + '/Times'].shape == (2,), n)
)"), "done\n");

  // A hot start file without statistics state: a warning, and the window
  // starts from zero at the start time.
  out = xur::test::run_shell("/usr/bin/python3 -c \"import h5py, shutil; shutil.copy('b_hot.h5', 'e_hot.h5'); "
                             "f = h5py.File('e_hot.h5', 'a'); del f['Datasets/Cells/Flow_Statistics']\"",
                             dir.path())
            .output;
  // DURATION_RUN counts from time zero and not from the hot start, so the run goes from 1 h to
  // 1.25 h.
  project("e", "DURATION_RUN 1.25\nINITIAL_CONDITION_FILE e_hot.h5\n");
  flow_main(*run, options);
  // The output of the shell command is printed on failure, as a copy that could not be made would
  // show up here first.
  EXPECT_TRUE(console_has({"", "WARNING: No flow statistics state in hot start file: " + dir.file("e_hot.h5"),
                           "  Flow statistics start from zero at the start time"})) << out;
  // The samples at 1 h and 1.25 h. With the four of run B carried over there would be six.
  EXPECT_EQ(run->stats.flow.samples, 2);

  // A hot start of an earlier version holds the state under
  // "Statistics/Flow/", one dataset per accumulator with the window a
  // property of the first: it still carries the window on.
  dir.write("legacy.py", std::string(xur::test::nolu_fixture_py) + R"(
names = ['Current_Max_X', 'Current_Max_Y', 'Current_Max_Mag', 'Water_Level_Max', 'Current_Residual_X',
         'Current_Residual_Y', 'Flow_Curvature', 'Hydroperiod', 'Water_Level_Grad_Max_Mag', 'Cur_Grad_Max_Mag',
         'Pres_Norm_Res_Avg', 'Vx_Norm_Res_Avg', 'Vy_Norm_Res_Avg', 'Pres_Norm_Res_Max', 'Vx_Norm_Res_Max',
         'Vy_Norm_Res_Max', 'Courant_Max_X', 'Courant_Max_Y', 'Froude_Max_X', 'Froude_Max_Y', 'dudx_Max', 'dudy_Max',
         'dvdx_Max', 'dvdy_Max', 'Grid_Qual_Courant_X', 'Grid_Qual_Courant_Y', 'Grid_Qual_Froude_X',
         'Grid_Qual_Froude_Y']
import shutil
shutil.copy('b_hot.h5', 'l_hot.h5')
f = h5py.File('l_hot.h5', 'a')
v = f['Datasets/Cells/Flow_Statistics/Values'][-1]
window = f['Datasets/Cells/PROPERTIES/Flow_Statistics_Window'][()]
del f['Datasets/Cells/Flow_Statistics']
del f['Datasets/Cells/PROPERTIES/Flow_Statistics_Window']
for k, n in enumerate(names):
    dataset(f, 'Statistics/Flow/' + n, 'SCALAR', [v[k * 500:(k + 1) * 500]], [1.0])
props(f, 'Statistics/Flow/Current_Max_X/PROPERTIES', Statistics_Window=window)
)");
  // The script cuts the state into 28 pieces of 500 cells, so its names must stand in the order of
  // the accumulators: Hydroperiod, the eighth, takes entries 3500 to 3999. It also deletes the
  // state from its newer place, which leaves the reader just the older one. Without the file the
  // run below has nothing to start from, hence the ASSERT.
  ASSERT_EQ(xur::test::run_program({xur::test::python3, "legacy.py"}, dir.path()).status, 0);
  project("l", "DURATION_RUN 2\nINITIAL_CONDITION_FILE l_hot.h5\n");
  flow_main(*run, options);
  // The message shows which layout was read; the sample count alone would not tell the two apart.
  EXPECT_TRUE(console_has({"  Read statistics: Statistics/Flow/"}));
  // Four samples from the older layout and five from this run, as for run C.
  EXPECT_EQ(run->stats.flow.samples, 9);
  // As the run continued from the same state in the table's layout.
  EXPECT_EQ(h5_check(dir, dir.file("l_stat.h5"), "a = h5py.File('" + dir.file("bc_stat.h5") + "', 'r')\n" + R"(
check(sorted(a['Simulation'].keys()) == sorted(f['Simulation'].keys()), 'datasets')
for n in a['Simulation'].keys():
    check(np.array_equal(a['Simulation/' + n + '/Values'][()], f['Simulation/' + n + '/Values'][()]), n)
)"), "done\n");
}

// Sediment and salinity statistics on filled transport records: a window of
// 0 to 10 h sampled every hour takes 11 samples; the transports scale by
// interval over window length, F = 0.1.
TEST_F(Statistics, SedimentAndSalinityStatistics) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  bay({"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:2"}, "XUR_VERSION 3.8\nHYDRO_TIMESTEP 60\nDURATION_RUN 10\n");
  // The start-up provides the grid and the state without a time step. From here on the test itself
  // moves the clock and calls the statistics.
  flow_startup(*run, options);
  // Both switches must be on before stat_init, which would otherwise find groups without their
  // transport, and these are turned off.
  run->sediment.settings.calc_sed = true;
  run->sal_params.calc_sal = true;
  stat_groups& s = run->stats;
  s.sed_on = s.salt_on = true;
  // The fields are the number of samples, then start, end and interval in seconds, the same order
  // as the window property in the hot start file.
  s.sed = s.salt = stat_window{0, 0.0f, 36000.0f, 3600.0f};
  stat_init(*run);
  const int n = run->geometry.ncellsD;
  sed_conc_state& c = run->sediment.conc;
  // The transport solvers do not run here, so the test sizes the arrays that the statistics read.
  c.qtx.resize(n);
  c.qty.resize(n);
  c.concres.resize(n);
  run->sal_state.sal.resize(n);
  run->sal_state.sal_res.resize(n);
  for (int k = 0; k <= 20; ++k) {  // every half hour: only the hours sample
    const float hours = 0.5f * k;
    // The clock holds the time three times over, and the three have to be moved together so that
    // the sampling test and the printed hours agree.
    run->clock.time_dp = 1800.0 * k;
    run->clock.time = 1800.0f * k;
    run->clock.time_hours = hours;
    for (int i = 1; i <= n; ++i) {
      // The extremes of the components fall in different hours, 2 in x at hour 3 and -3 in y at
      // hour 7. The maximum vector is therefore (2, -3) with magnitude sqrt(13) = 3.61, although
      // no single sample exceeds 3. The other hours add 4.5 to each sum, so the net transport is
      // 0.1 * 6.5 = 0.65 in x and 0.1 * 1.5 = 0.15 in y.
      c.qtx(i) = hours == 3.0f ? 2.0f : hours == 7.0f ? 0.0f : 0.1f * hours;
      c.qty(i) = hours == 3.0f ? 0.0f : hours == 7.0f ? -3.0f : 0.1f * hours;
      c.concres(i) = 0.01f * hours;
      // The cell number is part of the value, so an average stored one cell off is noticed. Over
      // the hours 0 to 10 the mean is 5 + i.
      run->sal_state.sal(i) = hours + i;
      run->sal_state.sal_res(i) = 0.001f * hours;
    }
    stat_write_sed(*run);
    stat_write_sal(*run);
  }
  // The sample at 10 h is the last of the window; it writes the file and switches both groups off.
  EXPECT_FALSE(s.sed_on || s.salt_on);
  EXPECT_EQ(s.sed.samples, 11);
  EXPECT_TRUE(console_has({"", "Writing Sediment Statistics at:   10.00 hrs", ""}));
  EXPECT_TRUE(console_has({"", "Writing Salinity Statistics at:   10.00 hrs", ""}));
  // The maximum keeps the sign of the component, as -3 must win over 1. Net magnitude and gross
  // transport differ: the first is the length of the summed vector, 0.67, the second the sum of
  // the single lengths, about 1.14.
  const std::string out = h5_check(dir, dir.file("bay_stat.h5"), R"(
sim = f['Simulation']
order = ['Ones', 'Sed_Transp_Max', 'Sed_Transp_Max_Mag', 'Sed_Transp_Net', 'Sed_Transp_Net_Mag',
         'Sed_Transp_Gross_Mag', 'Conc_Norm_Res', 'Salinity_Avg', 'Salinity_Norm_Res']
check(sorted(sim.keys()) == sorted(order), 'datasets ' + str(list(sim.keys())))
for n in order:
    check(sim[n + '/Times'][()].tolist() == [0.0, 10.0], n + ' times')
    check(attr(sim[n], 'DatasetUnits') == ('kg/m/s' if n.startswith('Sed') else 'none'), n + ' units')
hours = np.arange(11.0)
qx = np.where(hours == 3, 2.0, np.where(hours == 7, 0.0, 0.1 * hours)).astype(np.float32)
qy = np.where(hours == 3, 0.0, np.where(hours == 7, -3.0, 0.1 * hours)).astype(np.float32)
def last(n):
    return sim[n + '/Values'][1]
check(np.all(sim['Ones/Values'][()] == 1.0), 'ones')
check(np.allclose(last('Sed_Transp_Max'), [2.0, -3.0]), 'max ' + str(last('Sed_Transp_Max')[0]))
check(np.allclose(last('Sed_Transp_Max_Mag'), np.sqrt(13.0)), 'max magnitude')
check(np.allclose(last('Sed_Transp_Net'), [0.1 * qx.sum(), 0.1 * qy.sum()]), 'net ' + str(last('Sed_Transp_Net')[0]))
check(np.allclose(last('Sed_Transp_Net_Mag'), 0.1 * np.hypot(qx.sum(), qy.sum())), 'net magnitude')
check(np.allclose(last('Sed_Transp_Gross_Mag'), 0.1 * np.hypot(qx, qy).sum()), 'gross')
check(np.allclose(last('Conc_Norm_Res'), 0.01 * hours.mean()), 'residual')
check(np.allclose(last('Salinity_Avg'), hours.mean() + np.arange(1, 13)), 'salinity ' + str(last('Salinity_Avg')))
check(np.allclose(last('Salinity_Norm_Res'), 0.001 * hours.mean()), 'salinity residual')
check(np.all(sim['Sed_Transp_Net/Values'][0] == 0), 'first step zero')
)");
  EXPECT_EQ(out, "done\n");
}

// A lake that sloshes over a bed with dry margins and a shoal, on columns
// of 40 m and 60 m: numpy recomputes the statistics from the nine solution
// steps written at the sampling times, and the smoothness from its
// definition by a plain double loop.
TEST_F(Statistics, LakeStatisticsRecomputedFromTheSolutionFiles) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  std::string widths = "dx=";
  // Odd columns are 40 m wide and even ones 60 m, 1500 m in all. Equal cells would make the
  // smoothness zero and leave its formula untested.
  for (int i = 1; i <= 30; ++i) widths += std::string(i > 1 ? "," : "") + (i % 2 == 1 ? "40" : "60");
  // The output list and the statistics use the same times, 0 to 2 h by 0.25 h. This is what lets
  // the script rebuild the statistics from the solution files, which hold nothing between those
  // times.
  bay({"ni=30", "nj=20", widths, "dy=50", "depth=plane:6,-0.0053333,0", "bump=750,500,250,4", "land=1:2,1:3"},
      "XUR_VERSION 3.8\nHYDRO_TIMESTEP 60\nDURATION_RUN 2\nTIME_LIST_1 1 0 2 0.25\nWSE_OUT_TIMES_LIST 1\n"
      "VEL_OUT_TIMES_LIST 1\nTOTAL_DEPTH_OUTPUT ON\nFLOW_STATISTICS 0 2 0.25\n");
  // The surface rises from 0.2 m in the west to 0.8 m in the east. Where the bed is higher, the
  // level is set to the bed, so no cell starts with a negative depth.
  options.start_level = [](double x, double, double zb) { return std::max(0.5 + 0.3 * (x - 750.0) / 750.0, zb); };
  flow_main(*run, options);
  const std::string files = "wse = h5py.File('" + dir.file("bay_wse.h5") + "', 'r')['Simulation']\n" +
                            "vel = h5py.File('" + dir.file("bay_vel.h5") + "', 'r')['Simulation']\n";
  // A dry sample counts as zero current in the maximum and the mean, but is left out of the
  // highest level, which is -999 in a cell that was dry throughout. The Courant number is compared
  // just in cells wet at each sample. For the smoothness, two neighbours in a row have areas of
  // 2000 and 3000 m2 and centres 50 m apart, which gives 1000 / sqrt(2000) / 50 = 0.447.
  const std::string out = h5_check(dir, dir.file("bay_stat.h5"), files + R"(
sim = f['Simulation']
eta = wse['Water_Elevation/Values'][()]
depth = wse['Total_Water_Depth/Values'][()]
uv = vel['Current_Velocity/Values'][()]
speed = vel['Current_Magnitude/Values'][()]
check(eta.shape[0] == 9, 'nine steps')
active = sim['Hydroperiod/Values'][1] != -999.0
wet = eta != -999.0
check(np.sum(~wet[:, active]) > 0 and np.sum(wet[:, active]) > 0, 'wet and dry samples')
u = np.where(wet, uv[:, :, 0], 0.0)
v = np.where(wet, uv[:, :, 1], 0.0)
def close(name, expected, cells):
    got = sim[name + '/Values'][1]
    ok = np.allclose(got[cells], expected[cells], rtol=2e-5, atol=1e-6)
    check(ok, name + ' differs by %.3g' % np.max(np.abs(got[cells] - expected[cells])))
close('Current_Max_Mag', np.max(np.where(wet, speed, 0.0), axis=0), active)
close('Hydroperiod', np.mean(wet, axis=0), active)
close('Water_Level_Max', np.where(np.any(wet, axis=0), np.max(np.where(wet, eta, -1e30), axis=0), -999.0), active)
res = sim['Current_Residual/Values'][1]
check(np.allclose(res[active], np.stack([u.mean(axis=0), v.mean(axis=0)], axis=1)[active], rtol=2e-5, atol=1e-6),
      'Current_Residual')
close('Current_Residual_Mag', np.hypot(u.mean(axis=0), v.mean(axis=0)), active)
widths = np.array([40.0 if i % 2 == 0 else 60.0 for i in range(30)])
dx = np.tile(widths, 20)
always = active & np.all(wet, axis=0)
check(np.sum(always) > 0 and np.sum(always) < np.sum(active), 'cells wet at every sample')
courant = np.max((np.abs(uv[:, :, 0]) + np.sqrt(9.81 * np.where(wet, depth, 1.0))) * 60.0 / dx, axis=0)
close('Courant_Max_X', courant, always)
# The smoothness: every active cell against its neighbours and every other one.
xc = np.tile(np.cumsum(widths) - widths / 2, 20)
yc = np.repeat((np.arange(20) + 0.5) * 50.0, 30)
area = dx * 50.0
cells = np.flatnonzero(active)
expected = np.zeros(600)
for i in cells:
    s = 0.0
    for j in cells:
        if j != i:
            d = np.hypot(xc[i] - xc[j], yc[i] - yc[j])
            s = max(s, abs(area[i] - area[j]) / np.sqrt(min(area[i], area[j])) / d)
    expected[i] = s
smooth = sim['Grid_Qual_Smoothness/Values'][()]
diff = np.max(np.abs(smooth[1] - expected)[active])
check(np.allclose(smooth[1][active], expected[active], rtol=1e-5), 'smoothness %.4g' % diff)
check(np.array_equal(smooth[0], smooth[1]), 'smoothness in both steps')
print('[ figures ] lake statistics: %d cells with a Hydroperiod below 1, smoothness up to %.4f' % (
    np.sum(sim['Hydroperiod/Values'][1][active] < 1), np.max(expected)))
)");
  EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
  EXPECT_NE(out.find("done"), std::string::npos) << out;
  std::cout << out.substr(0, out.find("done"));
}
