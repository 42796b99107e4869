// Constant waves on the flow grid against linear wave theory: the
// dispersion relation omega^2 = g k tanh(k h) solved by bisection with
// numpy, U_b = pi H / (T sinh(k h)), and the representative orbital
// velocity 0.19 (1 + tanh(1.34 - 7.76 s / T)) H / s, s = sqrt(h / g).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "run/model_run.h"
#include "sediment/transport/constant_waves.h"
#include "sediment/transport/formula_check.h"
#include "support/diag_capture.h"

namespace {

using namespace xur;
using xur::test::near_rel;

TEST(ConstantWaves, FieldsFromHeightPeriodDirectionAndDepth) {
  test::captured_diag cap;
  auto run = std::make_unique<model_run>();
  run->diag.console = cap.console.io();
  run->diag.diag_file = cap.diag.diag_file;
  run->geometry.ncells = 2;
  run->geometry.ncellsD = 3;
  run->flow_constants.min_depth = 0.05f;
  run->flow.h.resize(3, 5.0f);
  run->flow.h(2) = 0.0f;  // taken as the minimum depth
  sed_params& s = run->sediment.settings;
  s.constant_wave_height = 1.0f;
  s.constant_wave_period = 8.0f;
  s.constant_wave_direction = 30.0f;
  constant_waves_init(*run);

  const wave_on_flow& w = run->coupling.waves;
  for (const array1<real>* a : {&w.Whgt, &w.Whgt2, &w.Wper, &w.Wlen, &w.Wang, &w.wunitx, &w.wunity, &w.wavestrx,
                                &w.wavestry, &w.wavediss, &w.wave_roller_fl, &w.Worb, &w.Worbrep}) {
    EXPECT_EQ(a->size(), 3);
  }
  for (int i : {1, 3}) {
    EXPECT_EQ(w.Whgt(i), 1.0f);
    EXPECT_EQ(w.Whgt2(i), 1.0f);
    EXPECT_EQ(w.Wper(i), 8.0f);
    EXPECT_TRUE(near_rel(w.Wang(i), 0.5235988, 1e-6));
    EXPECT_TRUE(near_rel(w.wunitx(i), std::sqrt(3.0) / 2, 1e-6));
    EXPECT_TRUE(near_rel(w.wunity(i), 0.5, 1e-6));
    EXPECT_EQ(w.wavediss(i), 0.0f);
    EXPECT_EQ(w.wave_roller_fl(i), 0.0f);
    EXPECT_EQ(w.wavestrx(i), 0.0f);
    EXPECT_TRUE(near_rel(w.Wlen(i), 53.08, 1e-3));
    EXPECT_TRUE(near_rel(w.Worb(i), 0.62631, 1e-3));
    EXPECT_TRUE(near_rel(w.Worbrep(i), 0.41783, 1e-3));
  }
  // 5 cm of water: shallow-water waves, the height bounded by breaking.
  EXPECT_TRUE(near_rel(w.Wlen(2), 8.0 * std::sqrt(9.81 * 0.05), 0.01));
  EXPECT_TRUE(near_rel(w.Worb(2), 3.14159265 * 0.78 * 0.05 / (8 * std::sinh(2 * 3.14159265 * 0.05 / w.Wlen(2))), 1e-3));

  // A deeper bed later: the depth-dependent fields follow.
  run->flow.h(1) = 10.0f;
  constant_waves_update(*run);
  EXPECT_GT(w.Wlen(1), 53.08f);
  EXPECT_LT(w.Worb(1), 0.62631f);
}

}  // namespace
