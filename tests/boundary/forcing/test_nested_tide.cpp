// A channel nested in a longer run of this model. The parent is the
// channel of the harmonic boundary test (100 x 3 cells of 500 m, 10 m
// deep, 0.1 m of a 12 h tide on its west column, closed in the east); the
// child is its eastern 20 km (40 x 3 cells), forced on its west column by
// the parent's stored levels. Both share the closed end, where
//   eta / A = cos k(L - x) / cos kL,  k = w / sqrt(g h),
// gives 1.3516 at x = 49.75 km with L = 50.25 km. The child takes the
// parent's level at its boundary cell centres (which are the parent's) and
// imposes it half a cell further out, which raises its ratio by about
// 0.2 %.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "frame/constants.h"
#include "run/model_run.h"
#include "support/test_support.h"
#include "support/tide_fit.h"

using namespace xur;
using xur::test::flow_run_fixture;
using xur::test::read_file;
using xur::test::run_program;
using xur::test::run_result;
using xur::test::fit_tide;

namespace {

constexpr double omega = 2.0 * pi_d / (12.0 * 3600.0);
constexpr double amplitude = 0.1;

const std::string run_cards =
    "HYDRO_TIMESTEP 120\nDURATION_RUN 96 hrs\nDURATION_RAMP 24 hrs\nADVECTION_SCHEME NONE\n"
    "BOTTOM_FRICTION_COEF_CONSTANT 0\nUSE_WALL_FRICTION_TERMS OFF\nSTARTING_DATE_TIME 2014-03-01 00:00:00\n";

struct NestedTide : flow_run_fixture {
  static constexpr const char* h5_check = R"(
import sys, h5py, numpy as np
f = h5py.File(sys.argv[1], 'r')
g = f[sys.argv[2]]
times = np.array(g['Times'])
values = np.array(g['Values'])
cells = [int(c) - 1 for c in sys.argv[4].split(',')]
if sys.argv[3] == 'fit':
    w = 2 * np.pi / 12.0
    sel = times >= 48.0 - 1e-6
    t = times[sel]
    a = np.column_stack([np.ones_like(t), np.cos(w * t), np.sin(w * t)])
    for c in cells:
        coef = np.linalg.lstsq(a, values[sel, c], rcond=None)[0]
        print('%.6f' % np.hypot(coef[1], coef[2]))
else:
    rows = []
    lines = open(sys.argv[3]).read().split('\n')
    head = lines[1].split('"')
    assert lines[0].strip() == 'TIME_SERIES', lines[0]
    assert head[1] == 'Boundary WSE' and head[3] == 'Unassigned' and head[5] == '03/01/2014 00:00:00', lines[1]
    assert head[4].split() == ['4', '0'], lines[1]
    worst = 0.0
    for l in lines[2:]:
        if not l.strip():
            continue
        v = [float(x) for x in l.split()]
        k = int(np.argmin(abs(times - v[0] / 3600.0)))
        assert abs(times[k] * 3600.0 - v[0]) < 1e-3, v[0]
        worst = max(worst, max(abs(v[1 + j] - values[k, c]) for j, c in enumerate(cells)))
        rows.append(k)
    assert rows == list(range(rows[0], rows[0] + len(rows))), rows[:5]
    print(len(rows), len(times), '%.3e' % worst)
)";

  // Runs the parent with the program; its levels and currents go to one
  // solution file, parent_sol.h5.
  void run_parent() {
    const run_result made =
        run_program({XUR_BINARY_DIR "/tools/make_cartesian_grid/make_cartesian_grid", "out=parent_grid.h5", "ni=100",
                     "nj=3", "dx=500", "dy=500", "depth=const:10", "cards=parent_grid.cards"},
                    dir.path());
    ASSERT_EQ(made.status, 0) << made.output;
    dir.write("parent.bid", "1\n3\n1 101 201\n");
    dir.write("parent.xrcards", read_file(dir.file("parent_grid.cards")) + run_cards +
                                    "TIME_LIST_1 1 0 96 0.25\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n"
                                    "BOUNDARY_BEGIN\nCELLSTRING parent.bid 1\nHARMONIC_BEGIN\nHARMONIC 30.0 0.1 0.0\n"
                                    "HARMONIC_END\nBOUNDARY_END\nEND_PARAMETERS\n");
    const run_result r = run_program({test::program_path(), "parent.xrcards"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
    ASSERT_TRUE(test::file_exists(dir.file("parent_sol.h5")));
  }

  // The child in this process, sampled every step over the last 48 h at
  // its closed-end cell.
  double run_child(const std::string& forcing) {
    SetUp();
    dir.write("child.bid", "1\n3\n1 41 81\n");
    cards({"ni=40", "nj=3", "dx=500", "dy=500", "depth=const:10", "x0=30000"},
          run_cards + "BOUNDARY_BEGIN\nCELLSTRING child.bid 1\n" + forcing + "PARENT_BEGIN\nCONTROL_FILE " +
              dir.file("parent.xrcards") + "\nGRID_FILE " + dir.file("parent_grid.h5") +
              "\nPARENT_END\nBOUNDARY_END\nEND_PARAMETERS\n");
    options.start_level = [](double, double, double) { return 0.0; };
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
    const int cell = run->geometry.full2active(80);
    std::vector<double> t, eta;
    while (run->clock.time_dp < 96.0 * 3600.0 - 1.0) {
      console.out.str("");
      flow_time_step(*run);
      if (run->clock.time_dp < 48.0 * 3600.0 - 1.0) continue;
      t.push_back(run->clock.time_dp);
      eta.push_back(run->flow.p(cell) * 0.101936795);
    }
    EXPECT_NEAR(run->clock.time_dp, 96.0 * 3600.0, 1.0);
    return fit_tide(t, eta, omega).amp / amplitude;
  }

  std::vector<std::string> python(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/python3", "-c", h5_check};
    argv.insert(argv.end(), args.begin(), args.end());
    const run_result r = run_program(argv, dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    return test::split_lines(r.output);
  }
};

}  // namespace

TEST_F(NestedTide, ChildFollowsTheAnalyticalTideAndItsParent) {
  run_parent();
  if (HasFatalFailure()) return;
  const double child = run_child("WSE_BEGIN\nWSE_NEST\nWSE_OUTPUT ON\nWSE_END\n");
  ASSERT_EQ(run->bnd.nnest_wse, 1);
  const nest_wse_bnd_record& r = run->bnd.nest_wse_bnd(1);
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ((*r.interp_index)(1, j), 1);
    EXPECT_EQ((*r.interp_index)(2, j), 61 + 100 * (j - 1));
  }
  EXPECT_NEAR(child, 1.3516, 0.02);

  if (!test::have_python_h5py()) GTEST_SKIP() << "no /usr/bin/python3 with h5py";
  const auto fit = python({"parent_sol.h5", "Simulation/Water_Elevation", "fit", "200"});
  ASSERT_EQ(fit.size(), 1u);
  const double parent = std::stod(fit[0]) / amplitude;
  EXPECT_NEAR(child / parent, 1.0, 0.01);
  const auto echo =
      python({"parent_sol.h5", "Simulation/Water_Elevation", dir.file("Nest_bnd_wse1.tsd"), "61,161,261"});
  ASSERT_EQ(echo.size(), 1u);
  std::istringstream s(echo[0]);
  int rows = 0, records = 0;
  double worst = 1.0;
  s >> rows >> records >> worst;
  EXPECT_EQ(rows, records);  // every record of the parent, 0 to 96 h
  EXPECT_LT(worst, 1e-4);
  std::cout << "[ figures ] closed end: child " << child << ", parent " << parent << ", analytical 1.3516; echo "
            << rows << " rows, largest difference " << worst << " m\n";

  const double with_vel = run_child("WSE_BEGIN\nWSE_NEST\nWSE_END\nVEL_BEGIN\nVEL_NEST\nVEL_END\n");
  ASSERT_EQ(run->bnd.nnest_wse_vel, 1);
  EXPECT_NEAR(with_vel, child, 0.01);
  std::cout << "[ figures ] closed end with velocities: " << with_vel << "\n";
}
