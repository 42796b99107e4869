// Cross-shore boundaries: the sweeps of the velocity through the string and
// the level integrated along it, on fields filled by hand, against the
// sweep's fixed point and the wave set-up of saturated breakers; then a
// closed basin under a steady wind, whose set-up the string must follow,
// and a channel between two strings, whose volume they must keep.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "boundary/forcing/xshore_terms.h"
#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"
#include "support/boundary_lists.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"

using namespace xur;
using namespace xur::test;

namespace {

struct Xshore : ::testing::Test, captured_run {
  grid_geometry& g() { return run->geometry; }
  flow_state& f() { return run->flow; }

  // A row of n cells of 10 m along x (nj = 1) or a column along y, every
  // cell wet, 2 m deep, at rest, without mixing or friction.
  void grid(int n, bool along_x) {
    std::vector<real> e(1, 0.0f), one = {0.0f, 10.0f};
    for (int i = 1; i <= n; ++i) e.push_back(10.0f * static_cast<real>(i));
    build_rect_grid(*run, along_x ? cartesian_rects(e, one) : cartesian_rects(one, e));
    run->control.run_mode = mode_flow_alone;
    run->clock.iteration = 1;
    const int nd = g().ncellsD;
    f().iwet = array1<int>(nd, 1);
    for (auto* a : {&f().u, &f().v, &f().p, &f().us, &f().vs, &f().vis}) *a = array1<real>(nd, 0.0f);
    f().h = array1<real>(nd, 2.0f);
    run->hydro.friction.cfrict = array1<real>(nd, 0.0f);
    run->hydro.friction.z0 = array1<real>(nd, 0.001f);
  }
  // The string of the given cells, each with its outward face.
  xshore_bnd_record& string(const std::vector<int>& cells, const std::vector<int>& faces) {
    bnd_lists& b = run->bnd;
    b.xshore_bnd.vec().assign(1, xshore_bnd_record{});
    b.nxshore = 1;
    xshore_bnd_record& r = b.xshore_bnd(1);
    const int n = static_cast<int>(cells.size());
    r.ncells = n;
    r.cells = ints(cells);
    r.faces = ints(faces);
    r.wse_now = r.u_now = r.v_now = array1<real>(n, 0.0f);
    return r;
  }
  // A steady wind stress (m^2/s^2) as the only forcing.
  void wind(real tx, real ty) {
    run->met.settings.ref_frame = frame_eulerian;
    run->met.settings.wind_curve_on = true;
    run->met.settings.curve_taux = tx;
    run->met.settings.curve_tauy = ty;
  }
};

}  // namespace

TEST_F(Xshore, TheStringsMiddleFaceDecidesWhichVelocityIsSolved) {
  struct orient_case {
    std::string name;
    bool along_x;
    int face;
    bool solves_v;
  };
  const std::vector<orient_case> cases = {
      {"south faces", true, south, true},
      {"north faces", true, north, true},
      {"west faces", false, west, false},
      {"east faces", false, east, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    grid(3, c.along_x);
    for (int i = 1; i <= 3; ++i) run->hydro.friction.cfrict(i) = 0.0025f;
    wind(1e-4f, 1e-4f);
    xshore_bnd_record& r = string({1, 2, 3}, {c.face, c.face, c.face});
    r.u_now = r.v_now = array1<real>(3, 9.0f);
    bnd_xshore_vel(*run);
    // No mixing: the balance F = cfrict |w| w gives w* = sqrt(1e-4 / 0.0025)
    // = 0.2, and w <- (w* + w) / 2 over 29 sweeps from the stale 9 gives
    // 0.2 + (9 - 0.2) 2^-29.
    const array1<real>& solved = c.solves_v ? r.v_now : r.u_now;
    const array1<real>& zeroed = c.solves_v ? r.u_now : r.v_now;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(solved(k), 0.2f, 1e-7f) << k;
      EXPECT_EQ(zeroed(k), 0.0f) << k;
    }
  }
}

TEST_F(Xshore, SweepsTowardsTheFixedPoint) {
  // From 0 towards sqrt(F / cfrict) = sqrt(4e-6 / 0.0025) = 0.04: 0.04 (1 -
  // 2^-29) in the first outer iteration.
  grid(4, true);
  for (int i = 1; i <= 4; ++i) run->hydro.friction.cfrict(i) = 0.0025f;
  wind(0.0f, 4e-6f);
  xshore_bnd_record& r = string({1, 2, 3, 4}, {south, south, south, south});
  bnd_xshore_vel(*run);
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(r.v_now(k), 0.04 * (1.0 - std::ldexp(1.0, -29)), 1e-8) << k;

  // Without forcing each sweep halves w: from 1, 2^-n after n sweeps,
  // exactly, for n = 30 - iteration^2 and at least 5.
  wind(0.0f, 0.0f);
  const int sweeps[] = {29, 26, 21, 14, 5, 5};
  for (int it = 1; it <= 6; ++it) {
    SCOPED_TRACE(it);
    run->clock.iteration = it;
    r.v_now.fill(1.0f);
    bnd_xshore_vel(*run);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(r.v_now(k), std::ldexp(1.0f, -sweeps[it - 1])) << k;
  }
}

TEST_F(Xshore, MixingDryCellsAndTheOrientationOfTwoCells) {
  // Mixing between wet cells pulls a cell towards its neighbours: with
  // vis 1, h 2, L 10, a = 1 x 4 / 10 / 20 = 0.02 per neighbour.
  grid(3, true);
  for (int i = 1; i <= 3; ++i) run->hydro.friction.cfrict(i) = 0.0025f, f().vis(i) = 1.0f;
  wind(0.0f, 1e-4f);
  xshore_bnd_record& r = string({1, 2, 3}, {south, south, south});
  r.v_now(2) = 5.0f;
  // The middle cell is dry: it ends at 0 and weighs nothing in its
  // neighbours' rows, which then see no mixing at all.
  f().iwet(2) = 0;
  bnd_xshore_vel(*run);
  EXPECT_EQ(r.v_now(2), 0.0f);
  EXPECT_NEAR(r.v_now(1), 0.2f, 1e-7f);
  EXPECT_NEAR(r.v_now(3), 0.2f, 1e-7f);
  // All wet, the middle and last cells ten times rougher: mixing spreads
  // the velocity of the smooth first cell over its neighbours. Each call
  // goes on from the last result; eight calls (232 sweeps) reach the fixed
  // point of the three rows,
  //   (0.0025 |w1| + a) w1 - a w2 = F,
  //   -a w1 + (0.025 |w2| + 2a) w2 - a w3 = F,
  //   -a w2 + (0.025 |w3| + a) w3 = F,
  // solved here by Newton's method on the whole system (numpy: 0.0804818,
  // 0.0762915, 0.0743766).
  const double a = 0.02, F = 1e-4, cd[3] = {0.0025, 0.025, 0.025};
  double w[3] = {0.1, 0.1, 0.1};
  for (int step = 0; step < 50; ++step) {
    // Residual r and the tridiagonal Jacobian (lower l, diagonal d, upper u).
    const double r[3] = {(cd[0] * std::fabs(w[0]) + a) * w[0] - a * w[1] - F,
                         -a * w[0] + (cd[1] * std::fabs(w[1]) + 2 * a) * w[1] - a * w[2] - F,
                         -a * w[1] + (cd[2] * std::fabs(w[2]) + a) * w[2] - F};
    double d[3] = {2 * cd[0] * std::fabs(w[0]) + a, 2 * cd[1] * std::fabs(w[1]) + 2 * a,
                   2 * cd[2] * std::fabs(w[2]) + a};
    double rhs[3] = {r[0], r[1], r[2]};
    // Thomas algorithm, off-diagonals all -a.
    for (int k = 1; k < 3; ++k) {
      const double m = -a / d[k - 1];
      d[k] -= m * -a;
      rhs[k] -= m * rhs[k - 1];
    }
    double dw[3];
    dw[2] = rhs[2] / d[2];
    for (int k = 1; k >= 0; --k) dw[k] = (rhs[k] + a * dw[k + 1]) / d[k];
    for (int k = 0; k < 3; ++k) w[k] -= dw[k];
  }
  EXPECT_NEAR(w[0], 0.0804818, 1e-7);
  f().iwet(2) = 1;
  r.v_now.fill(0.0f);
  run->hydro.friction.cfrict(2) = run->hydro.friction.cfrict(3) = 0.025f;
  for (int call = 1; call <= 8; ++call) bnd_xshore_vel(*run);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(r.v_now(k), w[k - 1], 2e-4 * w[k - 1]) << k;

  // Two cells: position 1 (2 / 2) decides. Cell 1's south face makes it a
  // string along x even though position 2 is an east face.
  restart();
  grid(2, true);
  for (int i = 1; i <= 2; ++i) run->hydro.friction.cfrict(i) = 0.0025f;
  wind(1e-4f, 1e-4f);
  xshore_bnd_record& two = string({1, 2}, {south, east});
  bnd_xshore_vel(*run);
  EXPECT_NEAR(two.v_now(1), 0.2f, 1e-7f);
  EXPECT_NEAR(two.v_now(2), 0.2f, 1e-7f);
  EXPECT_EQ(two.u_now.vec(), std::vector<real>(2, 0.0f));
}

// Without waves the friction's speed takes the ghost cell's component
// across the face as well: cfrict sqrt(w^2 + q^2) w = F with F = 1e-4,
// cfrict = 0.0025 and q = 0.2 is w^2 (w^2 + 0.04) = 0.0016, so
// w^2 = (-0.04 + sqrt(0.0016 + 0.0064)) / 2 and w = 0.157230; the sign of
// the forcing carries over.
TEST_F(Xshore, WithoutWavesTheFrictionSpeedTakesTheGhostsCrossComponent) {
  grid(3, true);
  for (int i = 1; i <= 3; ++i) run->hydro.friction.cfrict(i) = 0.0025f;
  xshore_bnd_record& r = string({1, 2, 3}, {south, south, south});
  for (int k = 1; k <= 3; ++k) f().u(g().cell2cell(south, k)) = 0.2f;
  const double w = std::sqrt((-0.04 + std::sqrt(0.0016 + 0.0064)) / 2.0);
  EXPECT_NEAR(w, 0.157230, 1e-6);
  for (real sign : {1.0f, -1.0f}) {
    wind(0.0f, sign * 1e-4f);
    r.v_now.fill(0.0f);
    bnd_xshore_vel(*run);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(r.v_now(k), sign * w, 1e-6) << k;
  }
}

// With waves the friction is the wave-current bed-stress factor of the
// point: the string's velocity for the component solved, the ghost cell's
// for the other.
TEST_F(Xshore, WithWavesTheFrictionComesFromTheWaveCurrentStress) {
  grid(3, true);
  run->control.run_mode = mode_coupled;
  wind(0.0f, 1e-4f);
  xshore_bnd_record& r = string({1, 2, 3}, {south, south, south});
  const int gh = g().cell2cell(south, 2);
  f().u(gh) = 0.7f;
  real seen_u = 0.0f, seen_v = -1.0f;
  run->bnd.wavcur_stress_point = [&](const model_run&, real h, real, real, real u, real v, real, real, real, real,
                                     real, real) {
    EXPECT_EQ(h, 2.0f);
    seen_u = u, seen_v = v;
    return 0.005f;
  };
  bnd_xshore_vel(*run);
  EXPECT_NEAR(r.v_now(2), 0.02f, 1e-7f);
  EXPECT_EQ(seen_u, 0.0f);  // cell 3's ghost, the last visited, is at rest
  EXPECT_NEAR(seen_v, 0.02f, 1e-7f);
  f().u(g().cell2cell(south, 3)) = 0.7f;
  bnd_xshore_vel(*run);
  EXPECT_EQ(seen_u, 0.7f);
}

TEST_F(Xshore, LevelStartsFromTheFirstCell) {
  grid(4, true);
  xshore_bnd_record& r = string({1, 2, 3, 4}, {south, south, south, south});
  for (int i = 1; i <= 4; ++i) f().p(i) = 9.81f * (0.3f + 0.1f * static_cast<real>(i));
  // No forcing: flat at the first cell's level, 0.4 m.
  bnd_xshore_wse(*run);
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(r.wse_now(k), 0.4f, 1e-6f) << k;
  // A uniform along-string force G over uniform depth: a linear level,
  // W(k) = W(1) + G (x_k - x_1) / (9.81 h).
  wind(2e-3f, 5e-3f);
  bnd_xshore_wse(*run);
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(r.wse_now(k), 0.4 + 2e-3 * 10.0 * (k - 1) / (9.81 * 2.0), 1e-6) << k;
}

// Saturated breakers (H = gamma h) on a 1:50 slope push with the radiation
// stress gradient (3/8) g gamma^2 h s; the set-up rises shoreward by
// K = 3 gamma^2 / 8 per unit of depth lost (Longuet-Higgins & Stewart 1964;
// Bowen, Inman & Simmons 1968). The trapezoidal steps are exact here, as
// the force over the depth is constant.
TEST_F(Xshore, WaveSetUpOfSaturatedBreakers) {
  constexpr double gamma = 0.78, slope = 0.02, k_setup = 3.0 * gamma * gamma / 8.0;
  EXPECT_NEAR(k_setup, 0.22815, 1e-6);
  grid(11, true);
  run->control.run_mode = mode_coupled;
  const int nd = g().ncellsD;
  run->coupling.waves.wavestrx = array1<real>(nd, 0.0f);
  run->coupling.waves.wavestry = array1<real>(nd, 0.0f);
  std::vector<int> cells, faces;
  for (int i = 1; i <= 11; ++i) {
    const double h = 3.0 - 0.2 * (i - 1);
    f().h(i) = static_cast<real>(h);
    run->coupling.waves.wavestrx(i) = static_cast<real>(3.0 / 8.0 * 9.81 * gamma * gamma * h * slope);
    cells.push_back(i);
    faces.push_back(south);
  }
  xshore_bnd_record& r = string(cells, faces);
  f().p(1) = 9.81f * 0.05f;
  bnd_xshore_wse(*run);
  for (int k = 1; k <= 11; ++k) {
    EXPECT_NEAR(r.wse_now(k) - r.wse_now(1), k_setup * (3.0 - f().h(k)), 1e-5) << k;
  }
  EXPECT_NEAR(r.wse_now(11) - r.wse_now(1), 0.45630, 1e-5);
  std::cout << "[ figures ] wave set-up at the shoreward end " << r.wse_now(11) - r.wse_now(1)
            << " m (expected 0.45630)\n";
}

// ---- A closed basin under a steady wind ----------------------------------

namespace {

struct WindBasin : flow_run_fixture {};

}  // namespace

// A closed basin 10 km by 1 km and 5 m deep under a stress of 0.1 Pa along
// x settles to the level slope tau / (rho g h) = 1.989e-6. Its south row is
// a cross-shore string: with no forcing across it the string prescribes no
// current, and its level carries the same slope from its first cell.
//
// Every face of the string carries the string's current, 0 here, whichever
// way the water would go: the basin stays closed and keeps its volume (an
// outflow face that took the cell's own velocity under the string's level
// once let out about 5.9 m^3/s and nothing back).
TEST_F(WindBasin, WindSetUpAlongACrossShoreString) {
  constexpr double tau = 9.756e-5, h = 5.0, expected = tau / (9.81 * h);
  EXPECT_NEAR(expected, 1.989e-6, 1e-9);
  std::string south_row = "1\n50\n";
  for (int i = 1; i <= 50; ++i) south_row += std::to_string(i) + (i % 10 == 0 ? "\n" : " ");
  dir.write("basin.bid", south_row);
  cards({"ni=50", "nj=5", "dx=200", "dy=200", "depth=const:5"},
        "HYDRO_TIMESTEP 60\nDURATION_RUN 24 hrs\nDURATION_RAMP 6 hrs\nMANNINGS_N_CONSTANT 0.025\n"
        "USE_WALL_FRICTION_TERMS OFF\nCROSS-SHORE_CELLSTRING basin.bid 1\nEND_PARAMETERS\n");
  options.start_level = [](double, double, double) { return 0.0; };
  flow_startup(*run, options);
  run->clock.time_start = run->clock.time;
  ASSERT_EQ(run->bnd.nxshore, 1);
  const xshore_bnd_record& r = run->bnd.xshore_bnd(1);
  ASSERT_EQ(r.ncells, 50);
  // The wind curve's stress, set once the met module is up, ramped with
  // the run as the curve's update ramps it.
  run->met.settings.ref_frame = frame_eulerian;
  run->met.settings.wind_curve_on = true;
  run->met.settings.curve_tauy = 0.0f;

  while (run->clock.time_dp < 24.0 * 3600.0 - 1.0) {
    console.out.str("");
    run->met.settings.curve_taux = static_cast<real>(tau) * run->clock.ramp_factor;
    flow_time_step(*run);
  }
  const grid_geometry& g = run->geometry;
  const flow_state& f = run->flow;
  // The middle row's level by least squares against x.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  std::vector<double> xs, ys;
  for (int i = 1; i <= 50; ++i) {
    const int c = g.full2active(100 + i);
    xs.push_back(g.x(c));
    ys.push_back(f.p(c) * 0.101936795);
  }
  for (std::size_t n = 0; n < xs.size(); ++n) sx += xs[n], sy += ys[n], sxx += xs[n] * xs[n], sxy += xs[n] * ys[n];
  const double m = static_cast<double>(xs.size());
  const double fitted = (m * sxy - sx * sy) / (m * sxx - sx * sx), icpt = (sy - fitted * sx) / m;
  double worst_line = 0.0;
  for (std::size_t n = 0; n < xs.size(); ++n) {
    worst_line = std::max(worst_line, std::fabs(ys[n] - icpt - fitted * xs[n]));
  }
  double mean = 0.0;
  for (int i = 1; i <= g.ncells; ++i) mean += f.p(i) * 0.101936795 / g.ncells;
  EXPECT_NEAR(fitted, expected, 0.03 * expected);
  EXPECT_NEAR(fitted, tau / (9.81 * (h + mean)), 0.005 * expected);
  EXPECT_LT(worst_line, 5e-4);

  double net = 0.0, worst_v = 0.0, worst_wse = 0.0;
  const real w1 = r.wse_now(1);
  const real x1 = g.x((*r.cells)(1));
  for (int k = 1; k <= r.ncells; ++k) {
    const int c = (*r.cells)(k), face = (*r.faces)(k);
    net += f.flux(face, c);
    worst_v = std::max(worst_v, static_cast<double>(std::fabs(r.v_now(k))));
    worst_wse = std::max(worst_wse, std::fabs(r.wse_now(k) - (w1 + expected * (g.x(c) - x1))));
  }
  EXPECT_EQ(worst_v, 0.0);
  EXPECT_LT(worst_wse, 1e-3);
  EXPECT_EQ(net, 0.0);
  EXPECT_LT(std::fabs(mean), 1e-6);
  std::cout << "[ figures ] wind set-up slope " << fitted << " (expected " << expected << "), worst departure from "
            << "the line " << worst_line << " m, string level off its line by " << worst_wse << " m, net flow "
            << "out through the string " << net << " m^3/s, mean level " << mean << " m\n";
}

// ---- A channel between two strings ----------------------------------------

// A channel 2 km by 500 m and 5 m deep between two cross-shore strings (its
// south and north rows) under a uniform alongshore wind stress: the flow is
// the same in every row, so the water the south string lets in must leave
// through the north string, and the volume holds. Every outflow face carries
// the string's own current, as the inflow faces do; the volume changes by
// exactly the net flow through the strings (the correction moves nothing
// the faces do not pass on). Before, outflow left at the cell's velocity
// under the string's level: the channel lost 240 of 280 m^3/s and its level
// fell 2.2 m in 4 h. While the wind ramps up, the flow it accelerates needs
// a level falling along the channel, and the channel stores what the
// strings let in meanwhile beyond what they let out (1.9 mm of level at
// 1670 m^3/s); once the forcing holds, the level holds.
TEST_F(WindBasin, ChannelBetweenTwoStringsKeepsItsVolume) {
  std::string rows = "2\n20\n";
  for (int i = 1; i <= 20; ++i) rows += std::to_string(i) + (i % 10 == 0 ? "\n" : " ");
  rows += "20\n";
  for (int i = 81; i <= 100; ++i) rows += std::to_string(i) + ((i - 80) % 10 == 0 ? "\n" : " ");
  dir.write("chan.bid", rows);
  cards({"ni=20", "nj=5", "dx=100", "dy=100", "depth=const:5"},
        "HYDRO_TIMESTEP 60\nDURATION_RUN 3 hrs\nDURATION_RAMP 1 hrs\nMANNINGS_N_CONSTANT 0.025\n"
        "USE_WALL_FRICTION_TERMS OFF\nCROSS-SHORE_CELLSTRING chan.bid 1\nCROSS-SHORE_CELLSTRING chan.bid 2\n"
        "END_PARAMETERS\n");
  options.start_level = [](double, double, double) { return 0.0; };
  flow_startup(*run, options);
  run->clock.time_start = run->clock.time;
  ASSERT_EQ(run->bnd.nxshore, 2);
  run->met.settings.ref_frame = frame_eulerian;
  run->met.settings.wind_curve_on = true;
  run->met.settings.curve_taux = 0.0f;
  const grid_geometry& g = run->geometry;
  const flow_state& f = run->flow;
  const auto channel_volume = [&]() {
    double v = 0.0;
    for (int i = 1; i <= g.ncells; ++i) v += f.p(i) * 0.101936795 * g.areap(i);
    return v;
  };
  // Net flow out through string n, m^3/s.
  const auto out_through = [&](int n) {
    const xshore_bnd_record& r = run->bnd.xshore_bnd(n);
    double q = 0.0;
    for (int k = 1; k <= r.ncells; ++k) q += f.flux((*r.faces)(k), (*r.cells)(k));
    return q;
  };
  const double start = channel_volume();
  double net_volume = 0.0, gross = 0.0, worst_share = 0.0, ramped = -1.0;
  while (run->clock.time_dp < 3.0 * 3600.0 - 1.0) {
    console.out.str("");
    run->met.settings.curve_tauy = 1e-4f * run->clock.ramp_factor;
    flow_time_step(*run);
    const double in = -out_through(1), out = out_through(2);
    net_volume += (in - out) * 60.0;
    gross += in * 60.0;
    if (in > 1.0) worst_share = std::max(worst_share, std::fabs(in - out) / in);
    if (ramped < 0.0 && run->clock.ramp_factor >= 1.0f) ramped = channel_volume();
  }
  const double change = channel_volume() - start;
  const double inflow = -out_through(1);
  // Every north face passes on the string's current over its face depth.
  const xshore_bnd_record& north = run->bnd.xshore_bnd(2);
  double worst_face = 0.0;
  for (int k = 1; k <= north.ncells; ++k) {
    const int c = (*north.cells)(k), face = (*north.faces)(k);
    worst_face = std::max(worst_face, static_cast<double>(std::fabs(f.flux(face, c) - g.ds(face, c) * f.hk(face, c) * north.v_now(k))));
  }
  std::cout << "[ figures ] channel between two strings: inflow " << inflow << " m^3/s, worst share lost in a step "
            << worst_share << ", volume change " << change << " m^3 against the net flow " << net_volume
            << " m^3 of " << gross << " m^3 let in, mean level " << change / 1.0e6 << " m, of which "
            << (channel_volume() - ramped) / 1.0e6 << " m after the ramp\n";
  // The balance of the uniform flow: wind stress against the quadratic bed
  // stress, F = cfrict v^2, with Manning's cfrict = g n^2 / h^(1/3); at
  // h = 5 m, cfrict = 9.81 x 0.025^2 / 5^(1/3) = 0.0035856 and v =
  // sqrt(1e-4 / 0.0035856) = 0.16700 m/s (the string once carried F /
  // cfrict = 0.0279 m/s, 280 m^3/s). Taken at each cell's own depth, for
  // the strings' current and the channel's middle row.
  const auto balance = [&](int c) { return std::sqrt(1e-4 * std::cbrt(f.h(c)) / (9.81 * 0.025 * 0.025)); };
  double worst_string = 0.0, worst_row = 0.0;
  for (int n = 1; n <= 2; ++n) {
    const xshore_bnd_record& r = run->bnd.xshore_bnd(n);
    for (int k = 1; k <= r.ncells; ++k) {
      const int c = (*r.cells)(k);
      worst_string = std::max(worst_string, std::fabs(r.v_now(k) / balance(c) - 1.0));
    }
  }
  for (int i = 41; i <= 60; ++i) {
    const int c = g.full2active(i);
    worst_row = std::max(worst_row, std::fabs(f.v(c) / balance(c) - 1.0));
  }
  std::cout << "[ figures ] channel current " << north.v_now(10) << " m/s at the north string, " << f.v(g.full2active(50))
            << " m/s in the middle row (balance " << balance(g.full2active(50)) << " m/s); worst departure "
            << worst_string << " on the strings, " << worst_row << " in the middle row\n";
  EXPECT_NEAR(balance(g.full2active(50)), 0.16700, 2e-4);
  EXPECT_LT(worst_string, 1e-3);
  EXPECT_LT(worst_row, 1e-3);
  EXPECT_GT(inflow, 250.0);
  EXPECT_LT(worst_share, 1e-3);
  EXPECT_NEAR(change, net_volume, 1.0 + 1e-6 * gross);
  EXPECT_LT(std::fabs(channel_volume() - ramped) / 1.0e6, 1e-3);
  EXPECT_LT(worst_face, 1e-4);
}
