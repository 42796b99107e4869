// Fall velocity and adaptation per cell, on a few hand-filled cells:
// h = 2 m, U = 1 m/s, one class of 0.2 mm (ws 0.0225196 m/s), u* = 0.05
// m/s, unless a case says otherwise. Values from the formulas evaluated
// with numpy; the adaptation length L and alphat are tied by
// alphat = h U / (ws L).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "run/model_run.h"
#include "sediment/transport/formula_check.h"
#include "sediment/transport/sed_fallvel_adapt.h"

// Counts every allocation of the test program, so that a test can show
// that a call allocates nothing.
namespace {
std::atomic<long> allocations{0};
}
void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace xur;
using xur::test::near_rel;

constexpr real ws02 = 0.0225196f;

struct settling_cells {
  std::unique_ptr<model_run> run = std::make_unique<model_run>();
  sed_params& s = run->sediment.settings;
  sed_conc_state& c = run->sediment.conc;
  sed_bed_state& b = run->sediment.bed;

  explicit settling_cells(int n = 3) {
    grid_geometry& g = run->geometry;
    g.ncells = n;
    g.ncellsD = n + 1;  // one ghost
    const int nd = g.ncellsD;
    run->flow_constants.kin_viscosity = 1.1812e-6f;
    run->flow_constants.water_density = 1025.0f;
    run->flow_constants.drying_depth = 0.05f;
    s.single_size = true;
    s.nsed = 1;
    s.dstar_factor = test::dstar_factor_of(test::sea_density, test::sea_viscosity);
    run->sediment.classes.wsfall.resize(1, ws02);
    run->flow.h.resize(nd, 2.0f);
    run->flow.uv.resize(nd, 1.0f);
    run->flow.iwet.resize(nd, 1);
    run->hydro.friction.ustar.resize(nd, 0.05f);
    b.d50.resize(nd, 2e-4f);
    b.d90.resize(nd, 2e-4f);
    b.dzb.resize(nd, 0.0f);
    c.fsusp.resize(nd, 1.0f);
    c.alphat.resize(nd, 1.0f);
    c.ws_cell.resize(nd, 0.0f);
    c.vLtot.resize(nd, s.adaptation_length_total);
    c.vLbed.resize(nd, s.adaptation_length_bed);
    c.vLsus.resize(nd, s.adaptation_length_suspended);
  }
  void total(int method) { s.adaptation_method_total = method; }
  void step() { sed_fallvel_adapt(*run); }
  // Combined lengths with the suspended method m and the default bed method.
  real suspended_length(int m) {
    total(adapt_total_max_bed_susp_length);
    s.adaptation_method_suspended = m;
    s.adaptation_length_bed = 0.1f;
    c.vLbed.fill(0.1f);
    step();
    return c.vLsus(1);
  }
};

TEST(FallvelAdapt, TotalMethods) {
  {
    settling_cells t;
    t.total(adapt_total_constant_length);
    t.step();
    EXPECT_TRUE(near_rel(t.c.alphat(1), 8.8811, 1e-4));
    EXPECT_EQ(t.c.ws_cell(4), ws02);  // one class: every cell, ghosts too
  }
  {
    settling_cells t;
    t.total(adapt_total_constant_time);  // h / (ws T), T 2 s
    t.step();
    EXPECT_TRUE(near_rel(t.c.alphat(1), 2.0 / (0.0225196 * 2.0), 1e-5));
  }
  {
    settling_cells t;
    t.total(adapt_total_spatial_length);
    t.c.vLtot(2) = 40.0f;
    t.step();
    EXPECT_TRUE(near_rel(t.c.alphat(1), 8.8811, 1e-4));
    EXPECT_TRUE(near_rel(t.c.alphat(2), 8.8811 / 4, 1e-4));
  }
  {
    // dzb exactly 0 is no deposition: the erosion length (10 m).
    settling_cells t;
    t.total(adapt_total_constant_eros_depo_length);
    t.b.dzb(2) = 1e-6f;
    t.b.dzb(3) = -1e-6f;
    t.step();
    EXPECT_TRUE(near_rel(t.c.alphat(1), 8.8811, 1e-4));
    EXPECT_TRUE(near_rel(t.c.alphat(2), 2 * 8.8811, 1e-4));
    EXPECT_TRUE(near_rel(t.c.alphat(3), 8.8811, 1e-4));
  }
  {
    settling_cells t;
    t.total(adapt_total_max_bed_susp_length);
    t.step();
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.c.vLtot(i), 10.0f);
    EXPECT_TRUE(near_rel(t.c.alphat(1), 8.8811, 1e-4));
  }
  {
    settling_cells t;
    t.total(adapt_total_wght_avg_bed_susp_length);
    t.c.vLbed.fill(20.0f);
    t.c.vLsus.fill(40.0f);
    t.c.fsusp(1) = 1.0f;
    t.c.fsusp(2) = 0.0f;
    t.c.fsusp(3) = 0.25f;
    t.step();
    EXPECT_EQ(t.c.vLtot(1), 40.0f);
    EXPECT_EQ(t.c.vLtot(2), 20.0f);
    EXPECT_EQ(t.c.vLtot(3), 25.0f);
  }
  {
    settling_cells t;
    t.total(9);  // an unknown method leaves alphat
    t.c.alphat(1) = 7.0f;
    t.step();
    EXPECT_EQ(t.c.alphat(1), 7.0f);
  }
}

TEST(FallvelAdapt, DryCellsGetZeroUnderEveryMethod) {
  for (int m = 1; m <= 6; ++m) {
    settling_cells t;
    t.total(m);
    t.run->flow.iwet(2) = 0;
    t.step();
    EXPECT_EQ(t.c.alphat(2), 0.0f) << m;
    EXPECT_GT(t.c.alphat(1), 0.0f) << m;
  }
}

TEST(FallvelAdapt, SuspendedMethods) {
  struct row {
    int method;
    double length;
  };
  const double Lmin = 0.25;
  const row rows[] = {
      {adapt_susp_constant_length, 10.0},
      {adapt_susp_constant_time, 2.0},                   // U T, 2 s (not h / T)
      {adapt_susp_constant_alpha, 2.0 / (0.0225196 * 2.0)},  // U h / (ws a), a 2
      {adapt_susp_constant_eros_depo_length, 10.0},      // dzb 0: erosion length
      {adapt_susp_armanini_disilvio, 2.0 / (30 * 0.0225196)},  // alpha clips at 30
      {adapt_susp_lin, 26.79},                           // coefficient 3.3153
      {adapt_susp_gallappatti, 18.896},                  // time 18.896 s
      {adapt_susp_xbeach, 4.4405},                       // time 0.05 h / ws
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.method);
    settling_cells t;
    if (r.method == adapt_susp_armanini_disilvio) t.b.d90.fill(5e-4f);
    EXPECT_TRUE(near_rel(t.suspended_length(r.method), r.length, 3e-4));
    EXPECT_GE(t.c.vLsus(1), Lmin);
  }
  // Where the formulas give less, the floor 5 DRYING_DEPTH holds, also for
  // a vanishing current (a NaN time) and XBEACH's 0.2 s.
  for (int m = adapt_susp_constant_time; m <= adapt_susp_xbeach; ++m) {
    SCOPED_TRACE(m);
    settling_cells t;
    t.s.adaptation_eros_length_suspended = 0.01f;
    t.run->flow.uv.fill(0.0f);
    t.run->flow.h.fill(0.05f);
    EXPECT_EQ(t.suspended_length(m), 0.25f);
  }
}

TEST(FallvelAdapt, BedMethodsAndTheLengthFloor) {
  struct row {
    int method;
    real depth, speed;
    double length;
  };
  const row rows[] = {
      {adapt_bed_constant_time, 2.0f, 1.0f, 2.0},      // U T, not h / T
      {adapt_bed_constant_time, 2.0f, 0.01f, 0.25},    // raised to 5 DRYING_DEPTH
      {adapt_bed_depth_dependant, 2.0f, 1.0f, 20.0},   // h x 10
      {adapt_bed_depth_dependant, 0.02f, 1.0f, 0.25},
      {adapt_bed_constant_eros_depo_length, 2.0f, 1.0f, 10.0},
      {adapt_bed_constant_length, 2.0f, 1.0f, 0.1},    // the constant length is not raised
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.method);
    settling_cells t;
    t.total(adapt_total_max_bed_susp_length);
    t.s.adaptation_method_bed = r.method;
    t.c.vLbed.fill(0.1f);
    t.run->flow.h.fill(r.depth);
    t.run->flow.uv.fill(r.speed);
    t.step();
    EXPECT_TRUE(near_rel(t.c.vLbed(1), r.length, 1e-6));
  }
  // A dry cell still gets its lengths.
  settling_cells t;
  t.total(adapt_total_max_bed_susp_length);
  t.s.adaptation_method_bed = adapt_bed_depth_dependant;
  t.run->flow.iwet(1) = 0;
  t.step();
  EXPECT_EQ(t.c.vLbed(1), 20.0f);
  EXPECT_EQ(t.c.alphat(1), 0.0f);
}

// Several classes: each cell settles at the speed of its own d50; one
// class: the class's speed whatever the d50.
TEST(FallvelAdapt, CellFallVelocity) {
  settling_cells t;
  t.b.d50(1) = 1e-4f;
  t.b.d50(2) = 5e-4f;
  t.step();
  EXPECT_EQ(t.c.ws_cell(1), ws02);
  EXPECT_EQ(t.c.ws_cell(2), ws02);
  t.s.single_size = false;
  t.s.nsed = 2;
  t.step();
  EXPECT_TRUE(near_rel(t.c.ws_cell(1), 0.0064937, 2e-4));
  EXPECT_TRUE(near_rel(t.c.ws_cell(2), 0.069100, 2e-4));
  EXPECT_TRUE(near_rel(t.c.ws_cell(3), 0.0225196, 2e-4));
}

TEST(FallvelAdapt, AllocatesNothing) {
  for (int m = 1; m <= 6; ++m) {
    settling_cells t;
    t.total(m);
    t.s.adaptation_method_bed = adapt_bed_depth_dependant;
    t.s.adaptation_method_suspended = adapt_susp_gallappatti;
    t.s.single_size = m % 2 == 0;
    const long before = allocations.load();
    t.step();
    EXPECT_EQ(allocations.load(), before) << m;
  }
}

}  // namespace
