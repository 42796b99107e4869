// Whole hydrodynamic steps on closed basins whose answers are known without
// the code: the first seiche mode of a rectangular basin (Merian's period
// T = 2L/sqrt(gh), damped by the implicit time scheme as its one-step
// factor says), on a Cartesian grid and on a mesh of squares and triangles,
// and the lake at rest over an uneven bed with an island and a dry margin
// (Bermudez and Vazquez 1994, Computers & Fluids 23:1049).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "frame/constants.h"
#include "hydro/hydro_checks.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

constexpr double basin_length = 10000.0, basin_depth = 10.0;

struct FlowCase : flow_run_fixture {
  grid_geometry& g() { return run->geometry; }
  flow_state& f() { return run->flow; }

  // Reads the cards and starts from `level(x, y, zb)` at rest.
  void start(const std::function<double(double, double, double)>& level) {
    options.start_level = level;
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
  }
  void start_cartesian(const std::vector<std::string>& shape, const std::string& text,
                       const std::function<double(double, double, double)>& level) {
    cards(shape, text + "END_PARAMETERS\n");
    start(level);
  }

  double volume() {
    double v = 0.0;
    for (int i = 1; i <= g().ncells; ++i) v += static_cast<double>(f().h(i)) * g().areap(i);
    return v;
  }
  int count_prefix(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

// What a seiche run leaves: the level of the watched cells each step.
struct seiche_record {
  std::vector<double> time, level;
  double period = 0.0;
  std::vector<double> max_ratios;
};

// Period from the zero crossings (linear between samples) and the ratios of
// successive maxima.
void analyse(seiche_record& s) {
  std::vector<double> crossings;
  for (std::size_t n = 1; n < s.level.size(); ++n) {
    const double a = s.level[n - 1], b = s.level[n];
    if ((a > 0.0) != (b > 0.0)) crossings.push_back(s.time[n - 1] + (s.time[n] - s.time[n - 1]) * a / (a - b));
  }
  ASSERT_GE(crossings.size(), 4u);
  s.period = 2.0 * (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
  std::vector<double> maxima;
  for (std::size_t n = 1; n + 1 < s.level.size(); ++n) {
    if (s.level[n] > 0.0 && s.level[n] >= s.level[n - 1] && s.level[n] > s.level[n + 1]) maxima.push_back(s.level[n]);
  }
  ASSERT_GE(maxima.size(), 2u);
  for (std::size_t n = 1; n < maxima.size(); ++n) s.max_ratios.push_back(maxima[n] / maxima[n - 1]);
}

const std::string seiche_cards =
    "HYDRO_TIMESTEP 10\nDURATION_RUN 10000 sec\nADVECTION_SCHEME NONE\nBOTTOM_FRICTION_COEF_CONSTANT 0\n"
    "USE_WALL_FRICTION OFF\n";

double seiche_level(double x, double, double) { return 0.1 * std::cos(pi_d * x / basin_length); }

}  // namespace

// The one-step factors of the two time schemes give the damping per period
// that the runs must show: first order 1/(1 - i w dt), three-level the root
// of 1.5 - 2/z + 0.5/z^2 = i w dt; the period lengthens by the phase error.
TEST(SeicheReference, OneStepFactorsOfTheTimeSchemes) {
  const double t_exact = 2.0 * basin_length / std::sqrt(9.81 * basin_depth), dt = 10.0;
  const double w = 2.0 * pi_d / t_exact;
  EXPECT_NEAR(t_exact, 2019.3, 0.05);
  const std::complex<double> first = 1.0 / (1.0 - std::complex<double>(0.0, w * dt));
  const double t_first = 2.0 * pi_d * dt / std::arg(first);
  EXPECT_NEAR(t_first, 2019.9, 0.1);
  EXPECT_NEAR(std::pow(std::abs(first), t_first / dt), 0.9069, 5e-4);
  // (1.5 - i w dt) z^2 - 2 z + 0.5 = 0: the root near 1.
  const std::complex<double> a = 1.5 - std::complex<double>(0.0, w * dt), b = -2.0, c = 0.5;
  const std::complex<double> z = (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
  EXPECT_NEAR(std::pow(std::abs(z), 2.0 * pi_d / std::arg(z)), 0.99995, 2e-5);
}

TEST_F(FlowCase, SeicheKeepsMeriansPeriodAndTheSchemesDamping) {
  const std::vector<std::string> basin = {"ni=100", "nj=5", "dx=100", "dy=100", "depth=const:10"};
  struct scheme_case {
    const char* what;
    const char* cards;
    double ratio_min, ratio_max;
  };
  for (const scheme_case& sc : {scheme_case{"first order", "", 0.892, 0.922},
                                scheme_case{"three-level", "TEMPORAL_SCHEME THREE-LEVEL\n", 0.99, 1.001}}) {
    SCOPED_TRACE(sc.what);
    SetUp();
    start_cartesian(basin, seiche_cards + sc.cards, seiche_level);
    const int west = g().full2active(1 + 2 * 100);
    const double v0 = volume();
    double drift = 0.0, residual_ratio = 0.0;
    seiche_record s;
    array1<real> res;
    int checked = 0;
    for (int step = 1; step <= 610; ++step) {
      const array1<real> h_before = f().h, h2_before = f().h2;
      flow_time_step(*run);
      s.time.push_back(run->clock.time_dp);
      s.level.push_back(f().p(west) * 0.101936795);
      drift = std::max(drift, std::fabs(volume() - v0) / v0);
      if (step % 50 == 0) {
        // The continuity residual of the step (the driver has already made
        // it the previous level) against each cell's storage change: what
        // is left is the rounding of the single-precision depth.
        const bool three = run->clock.time_order == 2;
        f().h1 = h_before;
        if (three) f().h2 = h2_before;
        continuity_residual(*run, res);
        for (int i = 1; i <= g().ncells; ++i) {
          const double area = g().areap(i);
          const double storage = std::fabs(storage_depth(three, run->flow_constants, f(), i)) * area;
          const double rounding = 4.0 * std::numeric_limits<real>::epsilon() * f().h(i) * area;
          EXPECT_LE(std::fabs(res(i)), 1e-3 * storage + rounding) << "step " << step << " cell " << i;
          ++checked;
          residual_ratio = std::max(residual_ratio, std::fabs(res(i)) / (storage + rounding));
        }
        if (three) f().h2 = h_before;
        f().h1 = f().h;
      }
    }
    EXPECT_EQ(checked, 12 * 500);
    EXPECT_EQ(run->clock.dt_halvings, 0);
    EXPECT_EQ(count_prefix(" Time Step Reduced"), 0);
    EXPECT_EQ(count_prefix("Time Step Reduced"), 0);
    analyse(s);
    EXPECT_NEAR(s.period, 2020.0, 10.0);
    for (double r : s.max_ratios) EXPECT_TRUE(r >= sc.ratio_min && r <= sc.ratio_max) << r;
    EXPECT_LT(drift, 1e-4);
    std::cout << "[ figures ] " << sc.what << ": period " << s.period << " s, ratios";
    for (double r : s.max_ratios) std::cout << " " << r;
    std::cout << ", largest volume drift " << drift << ", continuity residual over (storage change + depth rounding) "
              << residual_ratio << "\n";
  }
}

// The basin of the seiche as a mesh: nodes every 100 m, squares in the west
// half, each square of the east half cut into two triangles.
TEST_F(FlowCase, SeicheOnAMeshOfSquaresAndTriangles) {
  std::string mesh = "MESH2D\n";
  auto node = [](int i, int j) { return 1 + i + j * 101; };
  for (int j = 0; j <= 5; ++j)
    for (int i = 0; i <= 100; ++i)
      mesh += "ND " + std::to_string(node(i, j)) + " " + std::to_string(i * 100) + " " + std::to_string(j * 100) +
              " 10\n";
  int e = 0;
  for (int j = 0; j < 5; ++j) {
    for (int i = 0; i < 100; ++i) {
      const int a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1), d = node(i, j + 1);
      if (i < 50) {
        mesh += "E4Q " + std::to_string(++e) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                std::to_string(c) + " " + std::to_string(d) + " 1\n";
      } else {
        mesh += "E3T " + std::to_string(++e) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                std::to_string(c) + " 1\n";
        mesh += "E3T " + std::to_string(++e) + " " + std::to_string(a) + " " + std::to_string(c) + " " +
                std::to_string(d) + " 1\n";
      }
    }
  }
  dir.write("basin.2dm", mesh);
  dir.write("case.xrcards", "GRID_FILE basin.2dm\n" + seiche_cards + "END_PARAMETERS\n");
  start(seiche_level);
  ASSERT_EQ(g().ncells, 750);
  ASSERT_GT(g().ncellpoly, 0);
  std::vector<int> west;
  for (int i = 1; i <= g().ncells; ++i)
    if (g().x(i) < 100.0) west.push_back(i);
  ASSERT_EQ(west.size(), 5u);
  const double v0 = volume();
  double drift = 0.0, umax = 0.0, vmax = 0.0;
  seiche_record s;
  for (int step = 1; step <= 610; ++step) {
    flow_time_step(*run);
    double level = 0.0;
    for (int i : west) level += f().p(i) * 0.101936795 / static_cast<double>(west.size());
    s.time.push_back(run->clock.time_dp);
    s.level.push_back(level);
    drift = std::max(drift, std::fabs(volume() - v0) / v0);
    for (int i = 1; i <= g().ncells; ++i) {
      umax = std::max(umax, static_cast<double>(std::fabs(f().u(i))));
      vmax = std::max(vmax, static_cast<double>(std::fabs(f().v(i))));
    }
  }
  EXPECT_EQ(run->clock.dt_halvings, 0);
  EXPECT_EQ(count_prefix(" Time Step Reduced"), 0);
  EXPECT_EQ(count_prefix("Time Step Reduced"), 0);
  analyse(s);
  EXPECT_NEAR(s.period, 2020.0, 20.0);
  for (double r : s.max_ratios) EXPECT_TRUE(r >= 0.85 && r <= 0.93) << r;
  EXPECT_LT(drift, 1e-4);
  EXPECT_LT(vmax, 0.1 * umax);
  std::cout << "[ figures ] mesh: period " << s.period << " s, ratios";
  for (double r : s.max_ratios) std::cout << " " << r;
  std::cout << ", volume drift " << drift << ", max |u| " << umax << ", max |v| " << vmax << "\n";
}

// A sloping bed from 6 m deep to 1.5 m above the level, cells of two
// widths, and a cosine mound that stands out of the water mid-basin: the
// water must stay at rest whatever the numerics.
TEST_F(FlowCase, LakeAtRestStaysAtRestWithAnIslandAndADryMargin) {
  std::string widths = "dx=";
  for (int i = 1; i <= 30; ++i) widths += std::string(i > 1 ? "," : "") + (i % 2 == 1 ? "40" : "60");
  const std::vector<std::string> lake = {"ni=30",     "nj=20", widths, "dy=50", "depth=plane:6,-0.0053333,0",
                                         "bump=750,500,250,4"};
  const auto level = [](double, double, double zb) { return std::max(0.5, zb); };
  const char* settings[] = {"", "ADVECTION_SCHEME HLPA\nSLOPE_LIMITER VAN_LEER\n", "MATRIX_SOLVER GAUSS-SEIDEL-SOR\n",
                            "TEMPORAL_SCHEME THREE-LEVEL\n"};
  for (const char* extra : settings) {
    SCOPED_TRACE(extra);
    SetUp();
    start_cartesian(lake, std::string("HYDRO_TIMESTEP 60\nDURATION_RUN 100000 sec\nWATER_BALANCE ON\n") + extra, level);
    // The mound: 16 dry cells inside the basin, the bed at its top 4 m
    // above the plane.
    int island = 0, margin = 0;
    for (int i = 1; i <= g().ncells; ++i) {
      if (f().iwet(i) != 0) continue;
      (g().x(i) < 1000.0 ? island : margin) += 1;
    }
    EXPECT_EQ(island, 16);
    EXPECT_EQ(margin, 6 * 20);
    const array1<int> wet0 = f().iwet;
    double umax = 0.0, level_err = 0.0, pct = 0.0;
    bool wet_same = true;
    for (int step = 1; step <= 200; ++step) {
      console.out.str("");
      flow_time_step(*run);
      for (int i = 1; i <= g().ncells; ++i) {
        wet_same = wet_same && f().iwet(i) == wet0(i);
        if (f().iwet(i) == 0) continue;
        umax = std::max({umax, static_cast<double>(std::fabs(f().u(i))), static_cast<double>(std::fabs(f().v(i)))});
        level_err = std::max(level_err, std::fabs(f().p(i) * 0.101936795 - 0.5));
      }
      for (const auto& l : lines()) {
        if (l.find("Water Percent Mass Error:") == std::string::npos) continue;
        pct = std::max(pct, std::fabs(std::stod(l.substr(l.find(':') + 1))));
      }
    }
    EXPECT_TRUE(wet_same);
    EXPECT_LE(umax, 1e-5);
    EXPECT_LE(level_err, 1e-5);
    EXPECT_LT(pct, 1.0);
    std::cout << "[ figures ] lake at rest " << (*extra ? extra : "defaults\n") << "  max |u|,|v| " << umax
              << " m/s, max level error " << level_err << " m, max percent error " << pct << "\n";
  }
}
