// The steering start-up and step with wave fields read from datasets of
// the grid file (run mode 4): the records, the clock, the interpolation in
// time and the ramp on a small basin, against values written with h5py;
// then the longshore current of saturated breakers on a plane beach
// against Longuet-Higgins (1970).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "coupling/steering/steer.h"
#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "support/nolu_fixture_py.h"
#include "support/test_support.h"
#include "wave/driver/wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

namespace {

// Adds the five wave datasets to a grid file of n cells. Each list holds
// one entry per time step: a number for every cell, or a numpy expression
// of one value per cell (x: the cell centres along the first axis).
const char* const steer_sets_py = R"(
def wave_sets(name, n, times, hgt, per, dirn, diss, strs, units='Hours', per_times=None, per_empty=False):
    f = h5py.File(name, 'a')
    def put(path, kind, vals, t):
        shape = (n,) if kind == 'SCALAR' else (n, 2)
        v = np.array([np.broadcast_to(np.asarray(a, dtype='f4'), shape) for a in vals])
        dataset(f, path, kind, v, t)
        g = f[path]
        del g.attrs['TimeUnits']
        if units is not None:
            text_attr(g, 'TimeUnits', units)
        return g
    put('Waves/Height', 'SCALAR', hgt, times)
    g = put('Waves/Period', 'SCALAR', per, per_times if per_times is not None else times)
    if per_empty:
        del g['Values']
        g.create_dataset('Values', shape=(0, n), maxshape=(None, n), dtype='f4', chunks=(1, n))
    put('Waves/Direction', 'SCALAR', dirn, times)
    put('Waves/Dissipation', 'SCALAR', diss, times)
    put('Waves/Stress', 'VECTOR', strs, times)
    f.close()
)";

struct SteerRun : flow_run_fixture {
  // The card file on a grid of `shape`, then the datasets written by
  // `python` (calls of wave_sets on the grid file "case_grid.h5"), then the
  // card reader, whose end starts the steering.
  bool steer_start(const std::vector<std::string>& shape, const std::string& cards_text, const std::string& python) {
    if (!have_python_h5py()) return false;
    cards(shape, cards_text);
    const std::string script = std::string(nolu_fixture_py) + steer_sets_py + python;
    dir.write("sets.py", script);
    const run_result r = run_program({python3, "sets.py"}, dir.path());
    if (r.status != 0) {
      ADD_FAILURE() << r.output;
      return false;
    }
    run_control& c = run->control;
    c.run_mode = mode_waves_from_datasets;
    c.wave_flag = true;
    c.smooth_iter_breaking = c.smooth_iter_diss = c.smooth_iter_stress = c.smooth_iter_period = 0;
    wave_dataset_paths& p = run->coupling.datasets;
    p.wave_height_dset = "Waves/Height";
    p.wave_period_dset = "Waves/Period";
    p.wave_dir_dset = "Waves/Direction";
    p.wave_diss_dset = "Waves/Dissipation";
    p.wave_rstress_dset = "Waves/Stress";
    options.start_level = [](double, double, double) { return 0.0; };
    flow_startup(*run, options);
    return true;
  }
  // One steering step at model time t (s) under the ramp factor r.
  void steer_at(double t, real r) {
    run->clock.time_dp = t;
    run->clock.time = static_cast<real>(t);
    run->clock.ramp_factor = r;
    steer_step(*run);
  }
};

const std::vector<std::string> steer_basin = {"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:2"};
const std::string steer_basin_cards =
    "WATER_DENSITY 1025\nHYDRO_TIMESTEP 300\nDURATION_RUN 3 hrs\nDURATION_RAMP 1 hrs\nEND_PARAMETERS\n";

// Three records at 0, 1 and 2 h: heights 1, 2, 3, periods 8, 10, 0.5,
// dissipation -0.01 (breaking), stresses (1, 2), (3, 4), (5, 6).
std::string steer_three_records(const std::string& times, const std::string& units) {
  return "wave_sets('case_grid.h5', 12, " + times +
         ", [1, 2, 3], [8, 10, 0.5], [{dir}] * 3, [-0.01, -0.01, -0.01], [[1, 2], [3, 4], [5, 6]], " + units +
         ")\n";
}

std::string steer_with_direction(std::string py, real direction) {
  const std::string key = "{dir}";
  py.replace(py.find(key), key.size(), std::to_string(direction));
  return py;
}

}  // namespace

// Records at 0, 3600 and 7200 s whatever unit the times carry; the
// dissipation and direction of the record forming; the clock and cycle
// after the start-up; halfway the mean of the records; past the last step
// the fields stay and the file is not opened again.
TEST_F(SteerRun, DatasetRecordsClockAndInterpolation) {
  struct units_case {
    std::string name, times, units;
  };
  const std::vector<units_case> cases = {
      {"hours", "[0, 1, 2]", "'Hours'"},
      {"seconds", "[0, 3600, 7200]", "'Seconds'"},
      {"no attribute", "[0, 3600, 7200]", "None"},
  };
  for (const units_case& u : cases) {
    SCOPED_TRACE(u.name);
    SetUp();
    // The direction of the flow grid's y axis: grid_angle + 90 degrees.
    const real angle = 360.0f;  // no GRID_ANGLE card: 360 - 0
    if (!steer_start(steer_basin, steer_basin_cards,
                     steer_with_direction(steer_three_records(u.times, u.units), angle + 90.0f))) {
      GTEST_SKIP() << "no python3 with h5py";
    }
    const model_run& m = *run;
    const wave_on_flow& w = m.coupling.waves;
    ASSERT_EQ(m.grid.grid_angle, angle);
    EXPECT_EQ(m.control.steering_cycle, 2);
    EXPECT_EQ(m.coupling.steering.wave_time_prev, 0.0);
    EXPECT_EQ(m.coupling.steering.wave_time_next, 3600.0);
    const int n = m.geometry.ncells;
    ASSERT_EQ(n, 12);
    for (int i = 1; i <= n; ++i) {
      EXPECT_FLOAT_EQ(w.wavediss1(i), 10.25f);
      EXPECT_EQ(w.wavebrk1(i), 1.0f);
      EXPECT_NEAR(w.wunitx1(i), 0.0f, 1e-6f);
      EXPECT_NEAR(w.wunity1(i), 1.0f, 1e-6f);
      EXPECT_EQ(w.Whgt1(i), 1.0f);
      EXPECT_EQ(w.Whgt2(i), 2.0f);
    }

    // Halfway between the first two records without ramp.
    steer_at(1800.0, 1.0f);
    EXPECT_EQ(m.control.steering_cycle, 2);
    for (int i = 1; i <= n; ++i) {
      EXPECT_FLOAT_EQ(w.Whgt(i), 1.5f);
      EXPECT_FLOAT_EQ(w.Wper(i), 9.0f);
      EXPECT_FLOAT_EQ(w.wavestrx(i), 2.0f);
      EXPECT_FLOAT_EQ(w.wavestry(i), 3.0f);
      EXPECT_FLOAT_EQ(w.wavediss(i), 10.25f);
      EXPECT_FLOAT_EQ(w.wavebrk(i), 1.0f);
      EXPECT_NEAR(w.wunity(i), 1.0f, 1e-6f);
      EXPECT_NEAR(w.Wang(i), 1.5707964f, 1e-6f);
    }

    // At 1 h the third record is read; at 2 h a fourth is tried.
    steer_at(3600.0, 1.0f);
    EXPECT_EQ(m.control.steering_cycle, 3);
    EXPECT_EQ(m.coupling.steering.wave_time_prev, 3600.0);
    EXPECT_EQ(m.coupling.steering.wave_time_next, 7200.0);
    EXPECT_FLOAT_EQ(w.Whgt(1), 2.0f);
    steer_at(5400.0, 1.0f);
    EXPECT_FLOAT_EQ(w.Whgt(1), 2.5f);
    EXPECT_FLOAT_EQ(w.Wper(1), 5.25f);
    steer_at(7200.0, 1.0f);
    EXPECT_EQ(m.control.steering_cycle, 4);
    EXPECT_EQ(m.coupling.steering.wave_time_next, 7200.0);
    EXPECT_FLOAT_EQ(w.Whgt(1), 3.0f);
    // The period of the last record, 0.5 s, is floored at 1 s.
    EXPECT_EQ(w.Wper(1), 1.0f);

    // The file is gone: a step that opened it would stop the run.
    ASSERT_EQ(std::rename(dir.file("case_grid.h5").c_str(), dir.file("moved.h5").c_str()), 0);
    for (int k = 1; k <= 3; ++k) steer_at(7200.0 + 300.0 * k, 1.0f);
    EXPECT_EQ(m.control.steering_cycle, 7);
    EXPECT_FLOAT_EQ(w.Whgt(1), 3.0f);
    EXPECT_FLOAT_EQ(w.wavestry(1), 6.0f);
  }
}

// A 1 h ramp starts height, forces and dissipation at zero while the
// records hold their values; a quarter ramp halves heights and quarters
// forces; the dissipation and the ghost cells are not ramped.
TEST_F(SteerRun, TheRampOfTheStartAndOfEveryStep) {
  if (!steer_start(steer_basin, steer_basin_cards,
                   steer_with_direction(steer_three_records("[0, 1, 2]", "'Hours'"), 0.0f))) {
    GTEST_SKIP() << "no python3 with h5py";
  }
  model_run& m = *run;
  wave_on_flow& w = m.coupling.waves;
  const int n = m.geometry.ncells, nd = m.geometry.ncellsD;
  EXPECT_EQ(m.clock.ramp_factor, 0.0f);
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(w.Whgt(i), 0.0f);
    EXPECT_EQ(w.wavestrx(i), 0.0f);
    EXPECT_EQ(w.wavestry(i), 0.0f);
    EXPECT_EQ(w.wavediss(i), 0.0f);
    EXPECT_EQ(w.Whgt1(i), 1.0f);
    EXPECT_EQ(w.wavestry1(i), 2.0f);
  }

  // A ghost cell with values of its own keeps them unramped.
  ASSERT_GT(nd, n);
  w.Whgt1(nd) = w.Whgt2(nd) = 4.0f;
  w.wavestrx1(nd) = w.wavestrx2(nd) = 8.0f;
  w.Wper1(nd) = w.Wper2(nd) = 0.25f;
  steer_at(3600.0, 0.25f);
  for (int i = 1; i <= n; ++i) {
    EXPECT_FLOAT_EQ(w.Whgt(i), 1.0f);
    EXPECT_FLOAT_EQ(w.wavestrx(i), 0.75f);
    EXPECT_FLOAT_EQ(w.wavestry(i), 1.0f);
    EXPECT_FLOAT_EQ(w.wavediss(i), 10.25f);
    EXPECT_FLOAT_EQ(w.Wper(i), 10.0f);
  }
  EXPECT_EQ(w.Whgt(nd), 4.0f);
  EXPECT_EQ(w.wavestrx(nd), 8.0f);
  EXPECT_EQ(w.Wper(nd), 0.25f);

  // Below 1e-10 no height at all, and still a period of at least 1 s.
  steer_at(7200.0, 1e-11f);
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(w.Whgt(i), 0.0f);
    EXPECT_EQ(w.Wper(i), 1.0f);
  }
}

// A time step that cannot be read stops the run naming the file, the path
// and the step: in the first record, and in the period of a later record
// whose height could be read.
TEST_F(SteerRun, UnreadableTimeStepsStopTheRun) {
  struct stop_case {
    std::string name, extra;
    int step;
  };
  const std::vector<stop_case> cases = {
      {"period shorter than the height", ", per_times=[0, 1]", 3},
      {"no period at all", ", per_empty=True", 1},
  };
  for (const stop_case& s : cases) {
    SCOPED_TRACE(s.name);
    SetUp();
    std::string py = steer_with_direction(steer_three_records("[0, 1, 2]", "'Hours'"), 0.0f);
    if (s.step == 3) py.replace(py.find("[8, 10, 0.5]"), 12, "[8, 10]");
    py.replace(py.rfind(")"), 1, s.extra + ")");
    bool started = false;
    try {
      started = steer_start(steer_basin, steer_basin_cards, py);
      if (!started) GTEST_SKIP() << "no python3 with h5py";
      steer_at(1800.0, 1.0f);
      steer_at(3600.0, 1.0f);
      ADD_FAILURE() << "no stop";
    } catch (const fatal_stop&) {
      EXPECT_TRUE(console_has({"ERROR: Could not read wave dataset time step from", "   File: " + run->files.grid_file,
                               "   Path: Waves/Period", "   Time step: " + std::to_string(s.step)}))
          << console.out.str();
      EXPECT_EQ(started, s.step == 3);
    }
  }
}

// In a flow run without waves the start-up changes nothing.
TEST_F(SteerRun, AFlowRunAloneIsLeftAlone) {
  cards("HYDRO_TIMESTEP 300\nDURATION_RUN 1 hrs\nEND_PARAMETERS\n");
  flow_startup(*run, options);
  EXPECT_EQ(run->control.run_mode, 2);
  EXPECT_EQ(run->control.steering_cycle, 0);
  EXPECT_TRUE(run->coupling.waves.Whgt.empty());
  EXPECT_TRUE(run->coupling.waves.Whgt2.empty());
}

namespace {

// The longshore current of saturated breakers on a plane beach
// (Longuet-Higgins 1970), with the beach along the grid's first axis:
// still-water depth h = s xi, xi = 150 m - x, s = 0.02, breaking where
// h <= h_b = 1 m. The breakers' force (0, F), F = (5/16) gamma^2 g s
// sin(alpha_b) h sqrt(h / h_b), against the friction of the QUAD model,
// c_f sqrt(c_w) Worb V with Worb -> (gamma / 2) sqrt(g h), and the wave
// mixing c_e H Worb of the FALCONER model give, with X = xi / 50 m,
//   V = V0 (B1 X^p1 + A X)  for X < 1,   V = V0 B2 X^p2  beyond,
//   V0 = (5/8) gamma s sin(alpha_b) sqrt(g h_b) / (c_f sqrt(c_w)),
//   P = c_e gamma s^2 / (c_f sqrt(c_w)),  A = 1 / (1 - 5P/2),
//   p1,2 = -3/4 +- sqrt(9/16 + 1/P),
//   B1 = A (p2 - 1) / (p1 - p2),  B2 = A (p1 - 1) / (p1 - p2);
// without mixing (P = 0) V = V0 X inside and 0 beyond.
struct longshore_closed_form {
  double V0 = 0, P = 0, A = 1, p1 = 0, p2 = 0, B1 = 0, B2 = 0;
  explicit longshore_closed_form(double ce) {
    const double gamma = 0.6, s = 0.02, sin_ab = 0.005, hb = 1.0, cf = 0.0015, cw = 0.65, g = 9.81;
    V0 = 0.625 * gamma * s * sin_ab * std::sqrt(g * hb) / (cf * std::sqrt(cw));
    P = ce * gamma * s * s / (cf * std::sqrt(cw));
    if (P > 0) {
      A = 1.0 / (1.0 - 2.5 * P);
      const double root = std::sqrt(9.0 / 16.0 + 1.0 / P);
      p1 = -0.75 + root;
      p2 = -0.75 - root;
      B1 = A * (p2 - 1.0) / (p1 - p2);
      B2 = A * (p1 - 1.0) / (p1 - p2);
    }
  }
  double v(double X) const {
    if (P == 0) return X < 1.0 ? V0 * X : 0.0;
    return X < 1.0 ? V0 * (B1 * std::pow(X, p1) + A * X) : V0 * B2 * std::pow(X, p2);
  }
};

const char* const steer_longshore_py = R"(
n = 248
x = 2.5 * (np.arange(n) % 62 + 0.5)
h = np.maximum(3.0 - 0.02 * x, 0.0)
surf = (h > 0) & (h <= 1.0)
F = np.where(surf, 5.0 / 16.0 * 0.36 * 9.81 * 0.02 * 0.005 * h * np.sqrt(h), 0.0)
wave_sets('case_grid.h5', n, [0], [0.6 * h], [10], [360], [np.where(surf, -0.001, 0.0)],
          [np.stack([np.zeros(n), F], axis=1)])
)";

struct longshore_result {
  double worst = 0;   // largest |v - V| over the wet cells, m/s
  double x_max = 0;   // m, centre of the cell of the fastest current
  double v_max = 0;   // m/s
  double worst_balance = 0;  // largest departure of v from its cell's balance of force and friction, m/s
  double mean_level = 0;     // m, over the wet cells
  int wet = 0;
};

}  // namespace

TEST_F(SteerRun, LongshoreCurrentOfSaturatedBreakers) {
  // The closed form's figures.
  const longshore_closed_form mixed(0.5);
  EXPECT_NEAR(mixed.V0, 0.097122, 1e-6);
  EXPECT_NEAR(mixed.P, 0.099228, 1e-6);
  EXPECT_NEAR(mixed.p1, 2.51195, 1e-5);
  EXPECT_NEAR(mixed.p2, -4.01195, 1e-5);
  EXPECT_NEAR(mixed.A, 1.32991, 1e-5);
  EXPECT_NEAR(mixed.B1, -1.02170, 1e-5);
  EXPECT_NEAR(mixed.B2, 0.30821, 1e-5);
  // Its maximum: dV/dX = 0 at X^(p1-1) = -A / (B1 p1).
  const double x_peak = std::pow(-mixed.A / (mixed.B1 * mixed.p1), 1.0 / (mixed.p1 - 1.0));
  EXPECT_NEAR(x_peak, 0.6474, 1e-4);
  EXPECT_NEAR(mixed.v(x_peak), 0.050330, 1e-6);

  std::string strings = "2\n62\n";
  for (int i = 1; i <= 62; ++i) strings += std::to_string(i) + (i % 10 == 0 ? "\n" : " ");
  strings += "\n62\n";
  for (int i = 187; i <= 248; ++i) strings += std::to_string(i) + ((i - 186) % 10 == 0 ? "\n" : " ");
  strings += "\n";

  auto run_case = [&](const std::string& ce, const longshore_closed_form& closed) {
    longshore_result out;
    SetUp();
    dir.write("beach.bid", strings);
    if (!steer_start({"ni=62", "nj=4", "dx=2.5", "dy=10", "depth=plane:3.0,-0.02,0"},
                     "HYDRO_TIMESTEP 10\nDURATION_RUN 6 hrs\nDURATION_RAMP 1 hrs\n"
                     "BOTTOM_FRICTION_COEF_CONSTANT 0.0015\nWAVE-CURRENT_MEAN_STRESS QUAD\n"
                     "TURBULENCE_MODEL FALCONER\nEDDY_VISCOSITY_BOTTOM 0\nEDDY_VISCOSITY_BREAKING 0\n"
                     "EDDY_VISCOSITY_WAVE " + ce + "\n"
                     "CROSS-SHORE_CELLSTRING beach.bid 1\nCROSS-SHORE_CELLSTRING beach.bid 2\nEND_PARAMETERS\n",
                     steer_longshore_py)) {
      return out;
    }
    run->clock.time_start = run->clock.time;
    while (run->clock.time_dp < 6.0 * 3600.0 - 1.0) {
      console.out.str("");
      flow_time_step(*run);
    }
    const grid_geometry& g = run->geometry;
    const flow_state& f = run->flow;
    for (int i = 1; i <= g.ncells; ++i) {
      if (f.iwet(i) == 0) continue;
      ++out.wet;
      const double X = (150.0 - g.x(i)) / 50.0;
      out.worst = std::max(out.worst, std::fabs(f.v(i) - closed.v(X)));
      out.mean_level += f.p(i) / 9.81;
      const wave_on_flow& w = run->coupling.waves;
      if (w.Worb(i) > 0.01f) {
        // The QUAD stress c_f v sqrt(c_w Worb^2 + v^2) against the force.
        const double v = f.v(i), uw = w.Worb(i);
        const double local = w.wavestry(i) / (0.0015 * std::sqrt(0.65 * uw * uw + v * v));
        out.worst_balance = std::max(out.worst_balance, std::fabs(f.v(i) - local));
      }
      if (f.v(i) > out.v_max) out.v_max = f.v(i), out.x_max = g.x(i);
    }
    if (out.wet > 0) out.mean_level /= out.wet;
    return out;
  };

  const longshore_result with_mixing = run_case("0.5", mixed);
  if (with_mixing.wet == 0) GTEST_SKIP() << "no python3 with h5py";
  const double x_expected = 150.0 - 50.0 * x_peak;
  std::cout << "[ figures ] longshore current with mixing: worst |v - V| " << with_mixing.worst / mixed.V0
            << " V0 over " << with_mixing.wet << " wet cells, largest v " << with_mixing.v_max << " m/s ("
            << with_mixing.v_max / mixed.V0 << " V0) at x = " << with_mixing.x_max << " m (closed form "
            << mixed.v(x_peak) << " m/s at x = " << x_expected << " m), mean level " << with_mixing.mean_level
            << " m\n";
  EXPECT_LE(std::fabs(with_mixing.x_max - x_expected), 2.5);

  const longshore_closed_form unmixed(0.0);
  const longshore_result without = run_case("0", unmixed);
  std::cout << "[ figures ] longshore current without mixing: worst |v - V| " << without.worst / unmixed.V0
            << " V0 over " << without.wet << " wet cells, largest v " << without.v_max << " m/s at x = "
            << without.x_max << " m, mean level " << without.mean_level << " m; worst departure from the local balance "
            << without.worst_balance / unmixed.V0 << " V0\n";
  // Without mixing every cell balances its force against its own friction.
  EXPECT_LT(without.worst_balance, 0.005 * unmixed.V0);

  // The strings pass on the water they receive, so the level holds near 0
  // (0.6 mm and 1.5 mm measured), as the closed form has it.
  EXPECT_LT(std::fabs(with_mixing.mean_level), 0.003);
  EXPECT_LT(std::fabs(without.mean_level), 0.003);
  EXPECT_LT(with_mixing.worst, 0.02 * mixed.V0);
  // Without mixing the worst cell (0.0056 V0 measured) is the first inside
  // the breaker line, and it holds its own balance: there the wave orbital
  // velocity of the wave fields (0.915 m/s) lies below the closed form's
  // shallow-water (gamma / 2) sqrt(g h) (0.928 m/s), and QUAD adds v^2 to
  // it. The local balance with that velocity gives the same 0.0057 V0, so
  // the closed form is held to 0.006 V0 in place of 0.005 V0.
  EXPECT_LT(without.worst, 0.006 * unmixed.V0);
}

namespace {

// A coupled run with the wave model in-process on the flow grid's own
// cells: 4 x 3 cells of 10 m, 2 m deep, twelve spectra of 0.5 m at 10 s.
struct SteerCoupled : flow_run_fixture {
  std::filesystem::path old_cwd;
  void SetUp() override {
    flow_run_fixture::SetUp();
    old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override { std::filesystem::current_path(old_cwd); }

  void start(real interval) {
    cards(steer_basin_cards);
    dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nNOLU  wave.h5\n");
    dir.write("case.dep", flat_depth_file(4, 3, 10.0, 2.0));
    // The reference options with both observation cells inside the grid.
    std::string wave_options = reference_options;
    wave_options.replace(wave_options.find("3 4 5 6"), 7, "1 1 2 2");
    dir.write("case.opt", wave_options);
    const run_result r = run_program({std::string(XUR_BINARY_DIR) + "/tools/make_wave_case/make_wave_case",
                                      "spectrum=case.spc", "freqs=0.08,0.1,0.12", "nd=35",
                                      "stamps=1,2,3,4,5,6,7,8,9,10,11,12", "hs=0.5", "tp=10", "dir=0"},
                                     dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
    run_control& c = run->control;
    c.run_mode = mode_coupled;
    c.wave_flag = true;
    c.steering_interval = interval;
    run->files.wave_path = dir.path() + "/";
    run->files.wave_sim_file = "case.sim";
    options.start_level = [](double, double, double) { return 0.0; };
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
  }
};

}  // namespace

// The start-up leaves both records at the start time, so the first step
// exchanges; later exchanges need the time strictly past the next record's;
// an interval of 0 exchanges every step, a negative one stops the run.
TEST_F(SteerCoupled, TheClockOfTheInProcessWaveModel) {
  start(1800.0f);
  const model_run& m = *run;
  EXPECT_EQ(m.control.steering_cycle, 1);
  EXPECT_EQ(m.coupling.steering.wave_time_prev, 0.0);
  EXPECT_EQ(m.coupling.steering.wave_time_next, 0.0);
  EXPECT_TRUE(console_has({"*** Finished XUR-Wave Run ***", "", "*** Starting XUR-Flow Run ***"}));

  struct clock_case {
    double time;  // s, after the step
    int cycle;
    double next;  // s
  };
  const std::vector<clock_case> steps = {
      {300, 2, 1800}, {600, 2, 1800}, {900, 2, 1800}, {1200, 2, 1800}, {1500, 2, 1800}, {1800, 2, 1800},
      {2100, 3, 3600},
  };
  for (const clock_case& k : steps) {
    console.out.str("");
    flow_time_step(*run);
    SCOPED_TRACE(k.time);
    ASSERT_EQ(m.clock.time_dp, k.time);
    EXPECT_EQ(m.control.steering_cycle, k.cycle);
    EXPECT_EQ(m.coupling.steering.wave_time_next, k.next);
    if (k.time == 300 || k.time == 2100) {
      EXPECT_TRUE(console_has({"", "*** XUR-Flow run succesful ***"}));
      EXPECT_TRUE(console_has({"*** Starting XUR-Wave run ***", ""}));
      EXPECT_TRUE(console_has({"", "*** XUR-Wave run succesful ***"}));
      EXPECT_TRUE(console_has({"", "*** Starting XUR-Flow Run ***"}));
    } else {
      EXPECT_EQ(count("*** Starting XUR-Wave run ***"), 0);
    }
  }

  // With an interval of 0 the next record stays at 1 h: every step past it
  // exchanges.
  run->control.steering_interval = 0.0f;
  while (m.clock.time_dp < 3600.0) flow_time_step(*run);
  EXPECT_EQ(m.control.steering_cycle, 3);
  for (int k = 1; k <= 2; ++k) {
    flow_time_step(*run);
    EXPECT_EQ(m.control.steering_cycle, 3 + k);
    EXPECT_EQ(m.coupling.steering.wave_time_next, 3600.0);
  }

  run->control.steering_interval = -1800.0f;
  console.out.str("");
  EXPECT_THROW(flow_time_step(*run), fatal_stop);
  EXPECT_EQ(m.control.steering_cycle, 6);
  // The model time of the step; the console drops the text's trailing blank.
  EXPECT_TRUE(console_has({"", "ERROR: Wave boundary input time series is wrong at:", "   4500.00000"}))
      << console.out.str();
}
