// The roller solver on a hand-made wave grid: its steady state on a uniform
// breaking channel against the closed form of the upwind march and of the
// continuous balance, and its behaviour at dry points, on divergence, at the
// sweep cap, without breaking, on a grid too short to sweep and at the
// shoreline taper.
//
// Uniform channel, depth h = 1 m, dissipation D = 1, waves along +x, no
// current, defaults (alpha 1, beta 0.1): c = sqrt(9.81) and the steady
// balance c dE/dx = alpha D - 9.81 beta E / c gives
//   E_s = alpha D c / (9.81 beta) = 3.19275,
//   continuous: E = E_s (1 - exp(-x / L)), L = c^2 / (9.81 beta) = 10 m,
//   upwind on 1 m cells: E_i = E_s (1 - r^(i-1)), r = 1 / (1 + dx / L) = 1/1.1
// (numpy: E(11) = 1.96181, E(21) = 2.71817), and D_r = alpha D where E = E_s.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "coupling/roller_output.h"
#include "coupling/roller_solve.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "wave/driver/wave_file_names.h"

using namespace xur;

namespace {

struct RollerSolve : ::testing::Test, test::captured_run {
  static constexpr double steady_energy = 3.19275;  // E_s

  wave_grid_fields& ex() { return run->coupling.wave_grid; }
  roller_wave_fields& rf() { return run->coupling.roller_fields; }

  // ni x nj points of d metres, the roller on and its arrays made; every
  // point 1 m deep with 0.5 m waves along +x, no current, dissipation 1.
  void channel(int ni, int nj, real d = 1.0f) {
    wave_grid_fields& e = ex();
    e.wave_ni = ni, e.wave_nj = nj, e.wave_npts = ni * nj;
    e.x_wg.resize(ni);
    e.dx_wg.resize(ni, d);
    e.y_wg.resize(nj);
    e.dy_wg.resize(nj, d);
    for (int i = 1; i <= ni; ++i) e.x_wg(i) = d * (i - 0.5f);
    for (int j = 1; j <= nj; ++j) e.y_wg(j) = d * (j - 0.5f);
    run->coupling.roller.roller_on = true;
    roller_grid_spacing(*run);
    for (array2<real>* a : {&e.htot_wg, &e.whgt_wg, &e.wunitx_wg, &e.wunity_wg, &e.u_wg, &e.v_wg, &e.wavediss_wg,
                            &e.wavestrx_wg, &e.wavestry_wg}) {
      a->resize(ni, nj, 0.0f);
    }
    e.htot_wg.fill(1.0f);
    e.whgt_wg.fill(0.5f);
    e.wunitx_wg.fill(1.0f);
    e.wavediss_wg.fill(1.0f);
    std::filesystem::remove(dir.file("wave.h5"));
    data_file("wave.h5");
  }
  // The wave data file the roller datasets go to.
  void data_file(const std::string& name) { run->wave.file_names[slot_data_file] = dir.file(name); }
  bool file_made(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }

  // The last solve's lines after "Iteration  Error" up to the line before
  // "*** Roller Finished ****" (or the end), the roller output's console
  // lines included.
  std::vector<std::string> iteration_lines() const {
    const std::vector<std::string> all = lines();
    std::size_t k = all.size();
    while (k > 0 && all[k - 1] != "Iteration  Error") --k;
    std::vector<std::string> out;
    for (; k < all.size() && all[k] != "*** Roller Finished ****"; ++k) out.push_back(all[k]);
    return out;
  }
  // The sweep counts of the fixed-layout iteration lines ("   nnnn  x.xxxE-xx").
  std::vector<int> counts() const {
    std::vector<int> out;
    for (const std::string& l : iteration_lines()) {
      if (l.size() == 21 && l.compare(0, 3, "   ") == 0) out.push_back(std::stoi(l.substr(3, 4)));
    }
    return out;
  }
  int final_count() const {
    const std::vector<int> c = counts();
    return c.empty() ? -1 : c.back();
  }
  std::string final_line() const {
    std::string last;
    for (const std::string& l : iteration_lines()) {
      if (l.size() == 21 && l.compare(0, 3, "   ") == 0) last = l;
    }
    return last;
  }
  bool all_zero(const array2<real>& a) const {
    for (real v : a.vec())
      if (v != 0.0f) return false;
    return true;
  }
};

}  // namespace

TEST_F(RollerSolve, SteadyStateOfTheUpwindMarch) {
  channel(101, 3);
  roller_solve(*run);
  const std::vector<std::string> all = lines();
  ASSERT_GE(all.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 3),
            (std::vector<std::string>{"", "*** Starting Roller ****", "Iteration  Error"}));
  EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()),
            (std::vector<std::string>{"*** Roller Finished ****", ""}));
  // The first sweep's line in free form, the final one fixed: "   nnnn  x.xxxE-xx".
  const std::vector<std::string> it = iteration_lines();
  ASSERT_GE(it.size(), 2u);
  EXPECT_EQ(test::tokens(it[0]).at(0), "1");
  EXPECT_EQ(counts().front(), 50);
  const int sweeps = final_count();
  EXPECT_GE(sweeps, 20);
  EXPECT_LE(sweeps, 100);
  EXPECT_LT(std::stod(test::tokens(final_line()).at(1)), 0.001);

  const array2<real>& e = rf().eroll_wg;
  double worst = 0.0;
  for (int j = 1; j <= 3; ++j) {
    // The outflow column is swept like the rest.
    for (int i = 2; i <= 101; ++i) {
      const double exact = steady_energy * (1.0 - std::pow(1.1, -(i - 1)));
      worst = std::max(worst, std::fabs(e(i, j) - exact) / exact);
    }
    EXPECT_EQ(e(1, j), 0.0f);  // the inflow column keeps the roller that enters: none
  }
  EXPECT_LT(worst, 0.01);
  EXPECT_NEAR(e(11, 2), 1.96181, 0.01 * 1.96181);
  EXPECT_NEAR(e(21, 2), 2.71817, 0.01 * 2.71817);
  // Far down the channel the roller dissipates what breaking feeds it.
  EXPECT_NEAR(rf().droll_wg(100, 2), 1.0, 0.01);
  EXPECT_FLOAT_EQ(ex().wavediss_wg(100, 2), 1.0f + rf().droll_wg(100, 2));
  EXPECT_FLOAT_EQ(ex().wavediss_wg(1, 2), 1.0f);
  // Energy growing along the waves pushes against them: F = -dE/dx / rho.
  const real fx = -(e(12, 2) - e(10, 2)) / 2.0f / 1025.0f;
  EXPECT_FLOAT_EQ(rf().frollx_wg(11, 2), fx);
  EXPECT_LT(fx, 0.0f);
  EXPECT_FLOAT_EQ(ex().wavestrx_wg(11, 2), fx);
  EXPECT_TRUE(all_zero(rf().frolly_wg));
  EXPECT_TRUE(file_made("wave.h5"));
}

// Every column is swept, the outflow column included, so LAX's centred
// difference meets a roller there too and holds the continuous profile to
// the end of the channel, against the sweep order too (waves along -x, the
// outflow at the first column). The outflow column once kept no roller at
// all, a whole E_s short, and LAX's centred difference felt it over its
// last few points.
TEST_F(RollerSolve, SecondOrderAndLaxApproachTheContinuousBalance) {
  struct row {
    int scheme;
    real ux;              // wave direction along x
    double from_x, to_x;  // m from the inflow, the continuous profile holds over this reach
    double tolerance;     // in units of E_s
  };
  for (const row& t : {row{roller_upwind2, 1.0f, 5.0, 100.0, 0.01}, row{roller_lax, 1.0f, 5.0, 100.0, 0.01},
                       row{roller_lax, -1.0f, 5.0, 100.0, 0.01}}) {
    SCOPED_TRACE(std::to_string(t.scheme) + (t.ux > 0 ? " along +x" : " along -x"));
    restart();
    channel(101, 3);
    ex().wunitx_wg.fill(t.ux);
    run->coupling.roller.roller_scheme = t.scheme;
    roller_solve(*run);
    if (t.ux > 0) {
      EXPECT_LE(final_count(), 100);
    }
    EXPECT_TRUE(console_has({"*** Roller Finished ****", ""}));
    double worst = 0.0;
    for (int i = 1; i <= 101; ++i) {
      const double x = t.ux > 0 ? i - 1.0 : 101.0 - i;
      if (x < t.from_x || x > t.to_x) continue;
      for (int j = 1; j <= 3; ++j) {
        const double exact = steady_energy * (1.0 - std::exp(-x / 10.0));
        worst = std::max(worst, std::fabs(rf().eroll_wg(i, j) - exact) / steady_energy);
      }
    }
    std::cout << "[ figures ] scheme " << t.scheme << (t.ux > 0 ? " along +x" : " along -x") << ": " << final_count()
              << " sweeps, worst departure from the continuous profile " << worst << " E_s\n";
    EXPECT_LT(worst, t.tolerance);
  }
}

// A breaking square, 61 x 61 points of 1 m, swept with the waves, against
// them and across both axes. The column the roller enters by is held at
// no roller and the row it enters by takes no y difference, so the steady
// roller depends on x alone: d metres downwave of the held column,
//   continuous: E = E_s (1 - exp(-d / l)),  l = c |cx| / (9.81 beta),
//   upwind march: E = E_s (1 - r^d),  r = 1 / (1 + dx / l),
// cx = c ux + u (l = 10 |ux| m without a current). Second-order upwind and
// LAX settle on the continuous profile and first-order upwind on its
// march in every direction; none stops short on a stalling error or is
// dropped as divergent. The tolerance is tight so that the steady state is
// measured, not where the default tolerance stops the march (up to 2 %
// short in the oblique cases, for every scheme).
TEST_F(RollerSolve, EverySchemeReachesTheSteadyStateInEveryDirection) {
  struct row {
    real ux, uy, u;  // wave direction, current along x (m/s)
  };
  const int n = 61;
  const double c = std::sqrt(9.81);
  for (const row& t : {row{1.0f, 0.0f, 0.0f}, row{-1.0f, 0.0f, 0.0f}, row{0.8f, 0.6f, 0.0f}, row{-0.8f, -0.6f, 0.0f},
                       row{-0.6f, 0.8f, 0.0f}, row{0.8f, 0.6f, 1.0f}}) {
    const double cx = c * t.ux + t.u, l = c * std::fabs(cx) / 0.981, r = 1.0 / (1.0 + 1.0 / l);
    for (int scheme : {roller_upwind1, roller_upwind2, roller_lax}) {
      std::ostringstream what;
      what << "scheme " << scheme << ", waves (" << t.ux << ", " << t.uy << "), current " << t.u;
      SCOPED_TRACE(what.str());
      restart();
      channel(n, n);
      ex().wunitx_wg.fill(t.ux);
      ex().wunity_wg.fill(t.uy);
      ex().u_wg.fill(t.u);
      run->coupling.roller.roller_scheme = scheme;
      run->coupling.roller.roller_tolerance = 1e-4f;
      roller_solve(*run);
      EXPECT_TRUE(console_has({"*** Roller Finished ****", ""}));
      EXPECT_EQ(count("WARNING: Roller Model Divergent"), 0);
      EXPECT_EQ(count("  Last Solution Used"), 0);
      EXPECT_LT(std::stod(test::tokens(final_line()).at(1)), 1e-4);
      double worst = 0.0;
      for (int i = 1; i <= n; ++i) {
        const int d = cx > 0 ? i - 1 : n - i;
        const double exact = steady_energy * (1.0 - (scheme == roller_upwind1 ? std::pow(r, d) : std::exp(-d / l)));
        for (int j = 1; j <= n; ++j) worst = std::max(worst, std::fabs(rf().eroll_wg(i, j) - exact) / steady_energy);
      }
      std::cout << "[ figures ] " << what.str() << ": " << final_count() << " sweeps, worst departure " << worst
                << " E_s\n";
      EXPECT_LT(worst, 0.02);
    }
  }
}

// With the current and against the sweep order, and across it. The current
// speeds the roller up: on the upwind march
//   E_i = E_s (1 - r^(i-1)),  r = 1 / (1 + 9.81 beta dx / (c |cx|)),  cx = c ux + u,
// and waves along -x give the mirror of the +x march. Along y every row is
// swept, the first and last included, and a row without an upwind
// neighbour holds alpha D = D_r; past the end of breaking the roller
// decays as the march gives it, E(k + 1) = E(k) / 1.1 (u = 0).
TEST_F(RollerSolve, MarchWithTheCurrentAgainstAndAcrossTheSweepOrder) {
  struct row {
    real ux, u;  // wave direction along x, current
  };
  for (const row& t : {row{1.0f, 1.0f}, row{-1.0f, 0.0f}}) {
    restart();
    channel(101, 3);
    ex().wunitx_wg.fill(t.ux);
    ex().u_wg.fill(t.u);
    roller_solve(*run);
    EXPECT_LE(final_count(), 100) << t.ux;
    const double c = std::sqrt(9.81), r = 1.0 / (1.0 + 0.981 / (c * std::fabs(c * t.ux + t.u)));
    double worst = 0.0;
    for (int k = 2; k <= 100; ++k) {
      const double exact = steady_energy * (1.0 - std::pow(r, k - 1));
      const int i = t.ux > 0 ? k : 102 - k;
      for (int j = 1; j <= 3; ++j) worst = std::max(worst, std::fabs(rf().eroll_wg(i, j) - exact) / exact);
    }
    EXPECT_LT(worst, 0.01) << t.ux;
    EXPECT_FLOAT_EQ(rf().frollx_wg(50, 2), -(rf().eroll_wg(51, 2) - rf().eroll_wg(49, 2)) / 2.0f / 1025.0f);
    EXPECT_EQ(rf().frollx_wg(50, 2) > 0.0f, t.ux < 0) << t.ux;  // the force goes with the waves
  }

  for (int uy : {1, -1}) {
    restart();
    channel(3, 101);
    run->coupling.roller.roller_scheme = roller_upwind1;
    ex().wunitx_wg.fill(0.0f);
    ex().wunity_wg.fill(real(uy));
    // Breaking over the first 50 rows the waves cross.
    for (int j = 1; j <= 101; ++j) {
      const int from_inflow = uy > 0 ? j : 102 - j;
      for (int i = 1; i <= 3; ++i) ex().wavediss_wg(i, j) = from_inflow <= 50 ? 1.0f : 0.0f;
    }
    roller_solve(*run);
    const int last = uy > 0 ? 50 : 52;  // the last breaking row
    double worst_decay = 0.0;
    // Against the sweep order the solve meets its tolerance while the thin
    // tail still settles (its ratios drift to 0.94 at 20 rows): check the
    // first 10 rows there.
    for (int k = 1; k <= (uy > 0 ? 20 : 10); ++k) {
      const double ratio = rf().eroll_wg(2, last + uy * k) / rf().eroll_wg(2, last);
      worst_decay = std::max(worst_decay, std::fabs(ratio * std::pow(1.1, k) - 1.0));
    }
    EXPECT_LT(worst_decay, uy > 0 ? 0.01 : 0.02) << uy;
    EXPECT_NEAR(rf().eroll_wg(2, last), steady_energy, 0.03 * steady_energy) << uy;
    EXPECT_TRUE(all_zero(rf().frollx_wg)) << uy;
    EXPECT_FLOAT_EQ(rf().frolly_wg(2, 60), -(rf().eroll_wg(2, 61) - rf().eroll_wg(2, 59)) / 2.0f / 1025.0f) << uy;
  }
}

// A solve called without the steering start-up's spacings makes them from
// the wave grid's positions and marches as usual (E(11) = 1.96181 of the
// upwind march above); without positions, or with two points at one
// place, it stops rather than divide by a zero spacing.
TEST_F(RollerSolve, SpacingsAreMadeOrTheSolveStops) {
  channel(101, 3);
  for (array1<real>* a : {&rf().roller_dx, &rf().roller_dxc, &rf().roller_dy, &rf().roller_dyc}) *a = array1<real>();
  roller_solve(*run);
  EXPECT_NEAR(rf().eroll_wg(11, 2), 1.96181, 0.01 * 1.96181);
  EXPECT_EQ(rf().roller_dx.size(), 101);
  EXPECT_EQ(rf().roller_dyc.size(), 3);

  struct row {
    const char* what;
    std::function<void(RollerSolve&)> spoil;
  };
  const std::vector<row> rows = {
      {"no spacings, no positions",
       [](RollerSolve& t) {
         t.rf().roller_dx = t.rf().roller_dxc = array1<real>();
         t.ex().x_wg = array1<real>();
       }},
      {"two points at one place", [](RollerSolve& t) {
         t.ex().x_wg(7) = t.ex().x_wg(6);
         t.rf().roller_dx = array1<real>();
       }}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    restart();
    channel(101, 3);
    r.spoil(*this);
    EXPECT_THROW(roller_solve(*run), fatal_stop);
    EXPECT_TRUE(console_has({"ERROR: Roller grid spacings are missing or not positive", "  Wave grid: 101 x 3 points"}))
        << console.out.str();
    EXPECT_FALSE(file_made("wave.h5"));
  }
}

TEST_F(RollerSolve, DryPointLosesItsRoller) {
  channel(101, 3);
  roller_solve(*run);
  ASSERT_GT(rf().eroll_wg(50, 2), 3.0f);
  ASSERT_GT(rf().droll_wg(50, 2), 0.9f);
  // The next wave run finds the point dry: no energy, no dissipation, no force.
  ex().htot_wg(50, 2) = 0.04f;
  ex().wavediss_wg.fill(1.0f);
  ex().wavestrx_wg.fill(0.0f);
  roller_solve(*run);
  EXPECT_EQ(rf().eroll_wg(50, 2), 0.0f);
  EXPECT_EQ(rf().droll_wg(50, 2), 0.0f);
  EXPECT_EQ(ex().wavediss_wg(50, 2), 1.0f);
  EXPECT_EQ(rf().frollx_wg(50, 2), 0.0f);
  // A point without waves likewise.
  ex().whgt_wg(60, 1) = 0.0f;
  ex().wavediss_wg.fill(1.0f);
  roller_solve(*run);
  EXPECT_EQ(rf().eroll_wg(60, 1), 0.0f);
  EXPECT_EQ(rf().droll_wg(60, 1), 0.0f);
  EXPECT_EQ(ex().wavediss_wg(60, 1), 1.0f);
}

TEST_F(RollerSolve, DivergenceDropsTheRoller) {
  struct row {
    const char* what;
    bool converged_before;  // a converged roller from the wave run before
    real current;           // m/s, u_wg everywhere
    real bad_diss;          // wavediss_wg(50, 2)
  };
  // A current of 20 m/s on a zero field makes the march overflow in its
  // first sweep (Courant number 3.7, E growing 3.7-fold per point); a NaN
  // dissipation makes the first error NaN. Both stop at the first sweep.
  const std::vector<row> table = {{"current", false, 20.0f, 1.0f},
                                  {"nan", true, 0.0f, std::numeric_limits<real>::quiet_NaN()}};
  for (const row& t : table) {
    restart();
    channel(101, 3);
    if (t.converged_before) {
      roller_solve(*run);
      ASSERT_GT(rf().eroll_wg(50, 2), 3.0f);
    }
    ex().u_wg.fill(t.current);
    ex().wavediss_wg.fill(1.0f);
    ex().wavediss_wg(50, 2) = t.bad_diss;
    ex().wavestrx_wg.fill(0.25f);
    ex().wavestry_wg.fill(-0.5f);
    data_file("diverged.h5");
    console.out.str("");
    roller_solve(*run);
    const std::vector<std::string> it = iteration_lines();
    ASSERT_EQ(it.size(), 4u) << t.what << "\n" << console.out.str();
    EXPECT_EQ(test::tokens(it[0]).at(0), "1") << t.what;
    EXPECT_EQ(std::vector<std::string>(it.begin() + 1, it.end()),
              (std::vector<std::string>{"", "WARNING: Roller Model Divergent", "  Roller Stresses Ignored"}))
        << t.what;
    EXPECT_TRUE(console_has({"  Roller Stresses Ignored", "*** Roller Finished ****", ""})) << t.what;
    // Nothing added, nothing written, no roller left behind.
    for (int j = 1; j <= 3; ++j) {
      for (int i = 1; i <= 101; ++i) {
        if (i == 50 && j == 2) continue;
        ASSERT_EQ(ex().wavediss_wg(i, j), 1.0f) << t.what << " " << i << " " << j;
      }
    }
    for (real v : ex().wavestrx_wg.vec()) ASSERT_EQ(v, 0.25f) << t.what;
    for (real v : ex().wavestry_wg.vec()) ASSERT_EQ(v, -0.5f) << t.what;
    EXPECT_FALSE(file_made("diverged.h5")) << t.what;
    for (const array2<real>* a : {&rf().eroll_wg, &rf().droll_wg, &rf().frollx_wg, &rf().frolly_wg}) {
      EXPECT_TRUE(all_zero(*a)) << t.what;
    }
  }
}

TEST_F(RollerSolve, SweepCapKeepsTheLastSolution) {
  channel(101, 3);
  rf().work.sweep_cap = 30;
  roller_solve(*run);
  EXPECT_TRUE(console_has({"", "WARNING: Roller Model Not Converged in 30 Iterations", "  Last Solution Used", ""}))
      << console.out.str();
  EXPECT_EQ(final_count(), 31);  // the count past the last sweep, as the final line always shows it
  // The unconverged field is used: it already holds the inflow's profile.
  EXPECT_NEAR(rf().eroll_wg(11, 2), 1.96181, 0.05);
  EXPECT_GT(rf().droll_wg(11, 2), 0.0f);
  EXPECT_FLOAT_EQ(ex().wavediss_wg(11, 2), 1.0f + rf().droll_wg(11, 2));
  EXPECT_LT(ex().wavestrx_wg(11, 2), 0.0f);
  EXPECT_TRUE(file_made("wave.h5"));
  EXPECT_TRUE(console_has({"*** Roller Finished ****", ""}));
}

// The change tests compare each sweep's error with the one before. A
// roller decaying where nothing feeds or carries it (no breaking, no wave
// direction, beta = 0.01: E falls by delta = 9.81 beta dt / c = 0.005 a
// sweep) has an error that changes by 0.5 % a sweep: the march ends at the
// first sweep that may end it, 20, with E = E0 (1 - delta)^20. Compared
// with the first sweep's error instead (19 sweeps apart, 10 % away) it
// would run on to sweep 51. That error is still far above the tolerance,
// so the march has stalled rather than converged, and says so.
TEST_F(RollerSolve, ChangeTestsCompareSuccessiveSweeps) {
  channel(12, 4);
  run->coupling.roller.roller_diss_coef = 0.01f;
  ex().wunitx_wg.fill(0.0f);
  ex().wavediss_wg.fill(0.0f);
  rf().eroll_wg.fill(10.0f);
  roller_solve(*run);
  // The error of sweep 20: delta E0 (1 - delta)^19 over the ten of twelve
  // columns that are swept.
  const double delta = 0.005, rms = delta * 10.0 * std::pow(1.0 - delta, 19) * std::sqrt(10.0 / 12.0);
  EXPECT_EQ(final_count(), 20);
  EXPECT_NEAR(std::stod(test::tokens(final_line()).at(1)), rms, 0.001 * rms);
  EXPECT_TRUE(console_has({"", "WARNING: Roller Model Not Converged in 20 Iterations", "  Last Solution Used", ""}))
      << console.out.str();
  EXPECT_NEAR(rf().eroll_wg(6, 2), 10.0 * std::pow(1.0 - delta, 20), 1e-3);
  EXPECT_EQ(rf().eroll_wg(1, 2), 10.0f);  // the end columns hold what they had
  EXPECT_TRUE(file_made("wave.h5"));
}

TEST_F(RollerSolve, NoBreakingShortGridAndShorelineTaper) {
  // No breaking and no roller yet: every error is 0 and the solve stops at
  // the first sweep that may converge, with no force.
  channel(12, 4);
  ex().wavediss_wg.fill(0.0f);
  roller_solve(*run);
  EXPECT_EQ(final_line(), "     20     0.000E+00");
  EXPECT_TRUE(all_zero(rf().eroll_wg));
  EXPECT_TRUE(all_zero(rf().frollx_wg));
  EXPECT_TRUE(all_zero(ex().wavestrx_wg));
  EXPECT_TRUE(all_zero(ex().wavediss_wg));

  // Two columns: nothing to sweep, so the forces come from the field as it
  // stands: E = 2 in the second column gives Fx(1) = -(2 - 0) / 1 m / rho
  // where the taper is 1. h_t = max(5 x 0.05, 0.05) = 0.25 m; the first
  // column's depths run through the taper.
  restart();
  channel(2, 5);
  for (int j = 1; j <= 5; ++j) rf().eroll_wg(2, j) = 2.0f;
  const std::vector<std::pair<real, double>> depths = {{1.0f, 1.0}, {0.5f, 1.0}, {0.375f, 0.5}, {0.25f, 0.0}, {0.04f, 0.0}};
  for (int j = 1; j <= 5; ++j) ex().htot_wg(1, j) = depths[j - 1].first;
  roller_solve(*run);
  EXPECT_EQ(final_line(), "     20     0.000E+00");
  for (int j = 1; j <= 5; ++j) {
    EXPECT_NEAR(rf().frollx_wg(1, j), -2.0 / 1025.0 * depths[j - 1].second, 1e-9) << depths[j - 1].first;
    EXPECT_EQ(rf().eroll_wg(2, j), 2.0f);
    EXPECT_EQ(rf().frolly_wg(1, j), 0.0f);
  }
  EXPECT_FLOAT_EQ(ex().wavestrx_wg(2, 1), -2.0f / 1025.0f);
}
