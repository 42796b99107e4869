// The wave-to-flow transfer on a small run built by hand: a wave grid of
// 4 x 3 points, one flow cell on each point (coefficients 1, 0, 0, 0) and
// two ghost cells reached by extrapolation with weight 0.5. The wave
// model's results are written as a pass of a chosen corner leaves them:
// sized to the turned grid, values at the turned indices, directions and
// forces along the turned axes. Expected values follow from the corners'
// geometry (corner 1 takes the wave grid's +y axis as its x axis, corner 2
// reverses both, corner 3 takes -y), not from the transfer's own tables.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "coupling/coef_files.h"
#include "coupling/wave_to_flow.h"
#include "exchange_fixture.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "wave/driver/spectrum/spectrum_record.h"

using namespace xur;

namespace {

// One wave point's values in the wave grid's own axes: height, period,
// direction (degrees from the wave grid's x axis), breaking flag,
// dissipation as the wave model stores it, force.
struct w2f_point {
  real height = 1.0f, period = 8.0f, dir_deg = 0.0f;
  int brk = 1;
  real diss = -0.01f;
  real fx = 0.0f, fy = 0.0f;
};

// The angle (degrees) from the wave grid's x axis to a corner's x axis.
real w2f_corner_angle(int corner) { return 90.0f * static_cast<real>(corner); }

struct WaveToFlow : ::testing::Test, test::captured_run {
  static constexpr int ni = 4, nj = 3;   // wave points
  static constexpr int ncells = ni * nj;  // one active flow cell per point
  static constexpr int nghost = 2;        // beyond (1, 1) and (ni, nj)

  wave_grid_fields& ex() { return run->coupling.wave_grid; }
  wave_on_flow& w() { return run->coupling.waves; }
  static int cell(int i, int j) { return i + ni * (j - 1); }

  void SetUp() override {
    ex().wave_ni = ni, ex().wave_nj = nj;
    for (array2<real>* f : {&ex().whgt_wg, &ex().wper_wg, &ex().wunitx_wg, &ex().wunity_wg, &ex().wavebrk_wg,
                            &ex().wavediss_wg, &ex().wavestrx_wg, &ex().wavestry_wg, &ex().u_wg, &ex().v_wg,
                            &ex().eta_wg, &ex().depth_wg}) {
      f->resize(ni, nj, 0.0f);
    }
    ex().htot_wg.resize(ni, nj, 2.0f);
    run->geometry.ncells = ncells;
    run->geometry.ncellsD = ncells + nghost;
    const int nd = ncells + nghost;
    for (array1<real>* f : {&w().Whgt2, &w().Wper2, &w().wunitx2, &w().wunity2, &w().wavestrx2, &w().wavestry2,
                            &w().wavediss2, &w().wavebrk2}) {
      f->resize(nd, 7.0f);
    }
    w().wavfl_ij.resize(2, nd, 0);
    w().wavfl_weights.resize(4, nd, 0.0f);
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni; ++i) {
        w().wavfl_ij(1, cell(i, j)) = i;
        w().wavfl_ij(2, cell(i, j)) = j;
        w().wavfl_weights(1, cell(i, j)) = 1.0f;
      }
    }
    const int ghost_point[nghost][2] = {{1, 1}, {ni, nj}};
    for (int g = 0; g < nghost; ++g) {
      w().wavfl_ij(1, ncells + 1 + g) = -ghost_point[g][0];
      w().wavfl_ij(2, ncells + 1 + g) = -ghost_point[g][1];
      w().wavfl_weights(1, ncells + 1 + g) = 0.5f;
    }
    // The grids share their frame unless a test turns one.
    run->grid.grid_angle = 0.0f;
    ex().wave_azimuth = 0.0f;
  }

  void no_smoothing() {
    run->control.smooth_iter_breaking = run->control.smooth_iter_diss = 0;
    run->control.smooth_iter_stress = run->control.smooth_iter_period = 0;
  }

  // The results of a pass with `corner` of the sea `sea`(I, J), given on
  // the wave grid's own points and axes.
  void write_results(int corner, const std::function<w2f_point(int, int)>& sea) {
    run->wave.orientation = corner;
    const bool turned = corner_turns_grid(corner);
    const int nip = turned ? nj : ni, njp = turned ? ni : nj;
    wave_results& r = run->wave.results;
    for (array2<real>* f : {&r.Height, &r.Period, &r.Direction, &r.brk_diss, &r.force_x, &r.force_y}) {
      f->resize(nip, njp, 0.0f);
    }
    r.brk_flag.resize(nip, njp, 0);
    const real a = w2f_corner_angle(corner) * 0.017453292519943295f;
    const real c = std::cos(a), s = std::sin(a);
    for (int J = 1; J <= nj; ++J) {
      for (int I = 1; I <= ni; ++I) {
        // The pass cell over point (I, J): the corner's origin is the
        // wave grid's corner 1 lower right, 2 upper right, 3 upper left.
        int ip = I, jp = J;
        if (corner == corner_lower_right) ip = J, jp = ni + 1 - I;
        if (corner == corner_upper_right) ip = ni + 1 - I, jp = nj + 1 - J;
        if (corner == corner_upper_left) ip = nj + 1 - J, jp = I;
        const w2f_point p = sea(I, J);
        r.Height(ip, jp) = p.height;
        r.Period(ip, jp) = p.period;
        r.Direction(ip, jp) = p.dir_deg - w2f_corner_angle(corner);
        r.brk_flag(ip, jp) = p.brk;
        r.brk_diss(ip, jp) = p.diss;
        // Components along axes turned by a: (x c + y s, -x s + y c).
        r.force_x(ip, jp) = p.fx * c + p.fy * s;
        r.force_y(ip, jp) = -p.fx * s + p.fy * c;
      }
    }
  }
};

}  // namespace

// Each corner's results land on the right points, and a direction and a
// force along the pass grid's +x arrive along that axis as seen from the
// flow grid: with grid_angle equal to the azimuth, corner 2's +x is -x.
TEST_F(WaveToFlow, CornersMapPointsAndTurnVectors) {
  no_smoothing();
  struct row {
    int corner;
    real ex, ey;  // the pass grid's +x axis in the flow grid's axes
  };
  const std::vector<row> table = {{0, 1, 0}, {1, 0, 1}, {2, -1, 0}, {3, 0, -1}};
  for (real angle : {0.0f, 40.0f}) {
    run->grid.grid_angle = angle;
    ex().wave_azimuth = angle;
    for (const row& t : table) {
      SCOPED_TRACE("corner " + std::to_string(t.corner) + " angle " + std::to_string(angle));
      run->wave.orientation = t.corner;
      const bool turned = t.corner == corner_lower_right || t.corner == corner_upper_left;
      const int nip = turned ? nj : ni, njp = turned ? ni : nj;
      wave_results& r = run->wave.results;
      for (array2<real>* f : {&r.Height, &r.Period, &r.Direction, &r.brk_diss, &r.force_x, &r.force_y}) {
        f->resize(nip, njp, 0.0f);
      }
      r.brk_flag.resize(nip, njp, 1);
      r.brk_diss.fill(-0.01f);
      r.force_x.fill(2.0f);  // along the pass grid's +x
      for (int jp = 1; jp <= njp; ++jp) {
        for (int ip = 1; ip <= nip; ++ip) r.Height(ip, jp) = static_cast<real>(100 * ip + jp);
      }
      interp_wave_to_flow(*run);
      // The result (1, 1) stands at the corner's origin point.
      const int oi = t.corner == corner_lower_right || t.corner == corner_upper_right ? ni : 1;
      const int oj = t.corner == corner_upper_right || t.corner == corner_upper_left ? nj : 1;
      EXPECT_EQ(ex().whgt_wg(oi, oj), 101.0f);
      EXPECT_EQ(w().Whgt2(cell(oi, oj)), 101.0f);
      // One step along the pass grid's x axis from there, in wave points.
      const int si = static_cast<int>(std::lround(t.ex)), sj = static_cast<int>(std::lround(t.ey));
      EXPECT_EQ(ex().whgt_wg(oi + si, oj + sj), 201.0f);
      // One step along its y axis: (x, y) of the pass grid's +y is (-ey, ex).
      EXPECT_EQ(ex().whgt_wg(oi - sj, oj + si), 102.0f);
      for (int k = 1; k <= ncells; ++k) {
        EXPECT_NEAR(w().wavestrx2(k), 2.0f * t.ex, 1e-6f) << k;
        EXPECT_NEAR(w().wavestry2(k), 2.0f * t.ey, 1e-6f) << k;
        EXPECT_NEAR(w().wunitx2(k), t.ex, 1e-6f) << k;
        EXPECT_NEAR(w().wunity2(k), t.ey, 1e-6f) << k;
      }
    }
  }
}

// The grids turned against each other: a direction and a force given in
// the wave grid's axes reach the flow grid turned by the azimuth minus
// grid_angle, whatever the corner the pass took.
TEST_F(WaveToFlow, VectorsReachTheFlowFrameFromEveryCorner) {
  no_smoothing();
  run->grid.grid_angle = 330.0f;
  ex().wave_azimuth = 10.0f;
  const real dir = 25.0f, fx = 0.3f, fy = -0.8f;
  // In the flow grid's frame the direction is 25 + 10 - 330 = -295, i.e. 65 degrees.
  const real turn = (10.0f - 330.0f) * 0.017453292519943295f;
  const real dir_flow = dir * 0.017453292519943295f + turn;
  const real fx_flow = fx * std::cos(turn) - fy * std::sin(turn);
  const real fy_flow = fx * std::sin(turn) + fy * std::cos(turn);
  for (int corner = corner_lower_left; corner < 4; ++corner) {
    SCOPED_TRACE("corner " + std::to_string(corner));
    write_results(corner, [&](int, int) {
      w2f_point p;
      p.dir_deg = dir, p.fx = fx, p.fy = fy;
      return p;
    });
    interp_wave_to_flow(*run);
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni; ++i) {
        EXPECT_NEAR(ex().wunitx_wg(i, j), std::cos(dir * 0.017453292519943295f), 2e-6f);
        EXPECT_NEAR(ex().wavestry_wg(i, j), fy, 2e-6f);
      }
    }
    for (int k = 1; k <= ncells; ++k) {
      EXPECT_NEAR(w().wunitx2(k), std::cos(dir_flow), 2e-6f) << k;
      EXPECT_NEAR(w().wunity2(k), std::sin(dir_flow), 2e-6f) << k;
      EXPECT_NEAR(w().wavestrx2(k), fx_flow, 2e-6f) << k;
      EXPECT_NEAR(w().wavestry2(k), fy_flow, 2e-6f) << k;
    }
  }
}

// The mass-transport correction and the smoothing differences along the
// wave grid's rows and columns: the same sea, whichever corner the pass
// took, gives the same record as corner 0 (whose frames agree).
TEST_F(WaveToFlow, SameSeaFromEveryCornerWithMassFluxCorrection) {
  run->flow_constants.wave_mass_flux_on = true;  // default smoothing counts 3, 3, 1, 4
  roller_wave_fields& rf = run->coupling.roller_fields;
  rf.roller_dxc.resize(ni, 20.0f);
  rf.roller_dyc.resize(nj, 20.0f);
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      ex().htot_wg(i, j) = 3.0f - 0.5f * static_cast<real>(i);
      ex().u_wg(i, j) = 0.1f * static_cast<real>(j);
    }
  }
  ex().htot_wg(ni, 1) = 0.02f;  // dry for the breaking passes
  const auto sea = [](int i, int j) {
    w2f_point p;
    p.height = 0.4f + 0.1f * static_cast<real>(i * j);
    p.period = 6.0f + static_cast<real>(i);
    p.dir_deg = 10.0f * static_cast<real>(i + 2 * j);
    p.brk = (i + j) % 3 == 0 ? 0 : 1;
    p.diss = -0.002f * static_cast<real>(i);
    p.fx = 0.05f * static_cast<real>(i) - 0.02f * static_cast<real>(j);
    p.fy = 0.03f * static_cast<real>(j * j);
    return p;
  };
  run->grid.grid_angle = 20.0f;
  write_results(0, sea);
  interp_wave_to_flow(*run);
  const wave_on_flow ref = w();
  ASSERT_NE(ref.wavestrx2(cell(2, 2)), 0.0f);
  for (int corner = corner_lower_right; corner < 4; ++corner) {
    SCOPED_TRACE("corner " + std::to_string(corner));
    for (array1<real>* f : {&w().Whgt2, &w().Wper2, &w().wunitx2, &w().wunity2, &w().wavestrx2, &w().wavestry2,
                            &w().wavediss2, &w().wavebrk2}) {
      f->fill(7.0f);
    }
    write_results(corner, sea);
    interp_wave_to_flow(*run);
    for (int k = 1; k <= ncells + nghost; ++k) {
      EXPECT_FLOAT_EQ(w().Whgt2(k), ref.Whgt2(k)) << k;
      EXPECT_NEAR(w().Wper2(k), ref.Wper2(k), 1e-5f) << k;
      EXPECT_NEAR(w().wunitx2(k), ref.wunitx2(k), 2e-6f) << k;
      EXPECT_NEAR(w().wunity2(k), ref.wunity2(k), 2e-6f) << k;
      EXPECT_NEAR(w().wavestrx2(k), ref.wavestrx2(k), 2e-6f) << k;
      EXPECT_NEAR(w().wavestry2(k), ref.wavestry2(k), 2e-6f) << k;
      EXPECT_NEAR(w().wavediss2(k), ref.wavediss2(k), 1e-5f) << k;
      EXPECT_NEAR(w().wavebrk2(k), ref.wavebrk2(k), 1e-6f) << k;
    }
  }
}

// A spectrum stamped with its date and hour (year, month, day, hour: ten
// digits) is split by the wave model into its first and last five digits;
// the transfer joins them again, so the date shows: 2014030106 is 1 March
// 2014, 06 h, and 2014100105, whose last five digits begin with 0, is
// 1 October 2014, 05 h.
TEST_F(WaveToFlow, ConsoleLinesNameTheRecord) {
  write_results(2, [](int, int) { return w2f_point{}; });
  struct row {
    double stamp;
    std::string index, date;
  };
  for (const row& r : {row{2014030106.0, "  Wave index = 2014030106", "  Wave date = 2014  3  1  6  0  0"},
                       row{2014100105.0, "  Wave index = 2014100105", "  Wave date = 2014 10  1  5  0  0"}}) {
    console.out.str("");
    split_stamp(*run, r.stamp, false);
    interp_wave_to_flow(*run);
    EXPECT_EQ(lines(), (std::vector<std::string>{" Starting wave-to-flow interpolation", "  imod=  2", r.index,
                                                 r.date, " Wave-to-flow interpolation complete"}));
  }
  console.out.str("");
  run->wave.stamp_high = 0;
  run->wave.spec_index = 37;
  run->wave.orientation = corner_lower_left;
  write_results(0, [](int, int) { return w2f_point{}; });
  interp_wave_to_flow(*run);
  EXPECT_EQ(lines(), (std::vector<std::string>{" Starting wave-to-flow interpolation", "  imod=  0",
                                               "  Wave index =         37", " Wave-to-flow interpolation complete"}));
  // The console alone: none of these lines reaches the diagnostic file.
  for (const std::string& l : file()) {
    EXPECT_EQ(l.find("Wave index"), std::string::npos) << l;
    EXPECT_EQ(l.find("interpolation"), std::string::npos) << l;
  }
}

// Without smoothing the indicator is the flag cut by the threshold, the
// forces survive exactly where it is 1, and a dry point is not raised.
TEST_F(WaveToFlow, BreakingWithoutSmoothingCutsFlagsAtTheThreshold) {
  no_smoothing();
  run->flow_constants.water_density = 1.0f;  // the dissipation then equals -brk_diss exactly
  const auto sea = [](int i, int j) {
    w2f_point p;
    p.fx = 1.5f, p.fy = -0.5f;
    p.brk = j == 2 ? 0 : 1;
    p.diss = i == 1 ? -0.001f   // at the threshold: no breaking
             : i == 2 ? -0.0011f  // just above
                      : -0.5f;
    if (j == 2) p.diss = -0.7f;  // no flag: no dissipation either
    return p;
  };
  write_results(0, sea);
  ex().htot_wg(3, 2) = 0.0f;  // dry, flag 0: stays unbroken
  ex().htot_wg(1, 3) = 0.0f;  // dry, dissipation at the threshold: stays unbroken
  interp_wave_to_flow(*run);
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      SCOPED_TRACE("point " + std::to_string(i) + " " + std::to_string(j));
      const bool breaks = j != 2 && i != 1;
      const real b = breaks ? 1.0f : 0.0f;
      EXPECT_EQ(ex().wavebrk_wg(i, j), b);
      EXPECT_EQ(ex().wavestrx_wg(i, j), 1.5f * b);
      EXPECT_EQ(ex().wavestry_wg(i, j), -0.5f * b);
      EXPECT_EQ(w().wavebrk2(cell(i, j)), b);
      EXPECT_EQ(w().wavestrx2(cell(i, j)), 1.5f * b);
      const real diss = j == 2 ? 0.0f : -sea(i, j).diss;
      EXPECT_EQ(ex().wavediss_wg(i, j), diss);
    }
  }
}

TEST_F(WaveToFlow, DissipationIsDensityTimesTheWaveModelsLoss) {
  no_smoothing();
  run->flow_constants.water_density = 1025.0f;
  write_results(1, [](int i, int j) {
    w2f_point p;
    p.diss = -0.001f * static_cast<real>(i + j);
    return p;
  });
  interp_wave_to_flow(*run);
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      EXPECT_FLOAT_EQ(w().wavediss2(cell(i, j)), 1.025f * static_cast<real>(i + j));
    }
  }
}

// A point at the drying depth is set to 1 before every breaking pass (and
// not after the last): one such interior point among unbroken ones, two
// passes of (2 f + the four neighbours) / 6.
TEST_F(WaveToFlow, DryPointsEnterEveryBreakingPassBroken) {
  no_smoothing();
  run->control.smooth_iter_breaking = 2;
  run->flow_constants.drying_depth = 0.05f;
  write_results(0, [](int, int) {
    w2f_point p;
    p.brk = 0;
    p.fx = 1.0f;
    return p;
  });
  ex().htot_wg(2, 2) = 0.05f;        // at the drying depth: dry
  ex().htot_wg(4, 3) = 0.0500001f;   // just above: wet
  interp_wave_to_flow(*run);
  // Pass 1: (2, 2) = 2/6, its four neighbours 1/6, the rest 0.
  // Pass 2 with (2, 2) back at 1: (2, 2) = (2 + 4/6) / 6; (3, 2) =
  // (2/6 + 1 + 0 + 0 + 0) / 6 with its east (4, 2) at 0; (2, 1) at the
  // edge counts itself as its south neighbour: (3 * 1/6 + 1 + 0 + 0) / 6.
  const real p22 = (2.0f + 4.0f / 6.0f) / 6.0f;
  const real p32 = (2.0f / 6.0f + 1.0f) / 6.0f;
  const real p21 = (3.0f / 6.0f + 1.0f) / 6.0f;
  EXPECT_NEAR(ex().wavebrk_wg(2, 2), p22, 1e-6f);
  EXPECT_NEAR(ex().wavebrk_wg(3, 2), p32, 1e-6f);
  EXPECT_NEAR(ex().wavebrk_wg(2, 1), p21, 1e-6f);
  EXPECT_EQ(ex().wavebrk_wg(4, 3), 0.0f);
  // The forces follow the indicator.
  EXPECT_NEAR(ex().wavestrx_wg(2, 2), p22, 1e-6f);
  EXPECT_NEAR(w().wavestrx2(cell(3, 2)), p32, 1e-6f);
  EXPECT_EQ(w().wavestrx2(cell(4, 3)), 0.0f);
}

// Bounds hold in the active cells only; a cell that no point reaches gets
// the fill value, bounded to height 0, breaking 0 and period 1.
TEST_F(WaveToFlow, BoundsInActiveCellsGhostsKeepTheirValues) {
  no_smoothing();
  w().wavfl_weights(1, cell(3, 2)) = 0.0f;  // no weight: the fill value
  write_results(3, [](int, int) {
    w2f_point p;
    p.height = -0.2f;
    p.period = 0.4f;
    p.brk = -1;  // never below 0 after the copy
    p.fx = 1.0f;
    return p;
  });
  interp_wave_to_flow(*run);
  for (int k = 1; k <= ncells; ++k) {
    SCOPED_TRACE("cell " + std::to_string(k));
    EXPECT_EQ(w().Whgt2(k), 0.0f);
    EXPECT_EQ(w().Wper2(k), 1.0f);
    EXPECT_EQ(w().wavebrk2(k), 0.0f);
  }
  EXPECT_EQ(w().wavediss2(cell(3, 2)), -999.0f);
  EXPECT_EQ(w().wavestrx2(cell(3, 2)), -999.0f);
  EXPECT_EQ(w().wunity2(cell(3, 2)), -999.0f);
  // Ghosts: half the nearest point's value, unbounded.
  for (int k = ncells + 1; k <= ncells + nghost; ++k) {
    SCOPED_TRACE("ghost " + std::to_string(k));
    EXPECT_FLOAT_EQ(w().Whgt2(k), -0.1f);
    EXPECT_FLOAT_EQ(w().Wper2(k), 0.2f);
  }
}

// The scratch mask is kept between transfers and follows the grid's size.
TEST_F(WaveToFlow, MaskIsKeptAndFollowsTheGrid) {
  write_results(0, [](int, int) { return w2f_point{}; });
  interp_wave_to_flow(*run);
  const array2<int>& mask = run->coupling.wave_grid.all_points_mask;
  ASSERT_EQ(mask.size1(), ni);
  ASSERT_EQ(mask.size2(), nj);
  const int* before = mask.data();
  interp_wave_to_flow(*run);
  EXPECT_EQ(mask.data(), before);
  for (int v : mask.vec()) EXPECT_EQ(v, 1);
}

// Results one column and one row short of the grid (fields capped below
// the largest grid): the points beyond take their neighbours' values.
TEST_F(WaveToFlow, ShortResultsRepeatTheirLastRowAndColumn) {
  no_smoothing();
  write_results(2, [](int i, int j) {
    w2f_point p;
    p.height = static_cast<real>(10 * i + j);
    return p;
  });
  wave_results& r = run->wave.results;
  array2<real> shorter(ni - 1, nj - 1);
  for (int j = 1; j < nj; ++j) {
    for (int i = 1; i < ni; ++i) shorter(i, j) = r.Height(i, j);
  }
  r.Height = shorter;
  interp_wave_to_flow(*run);
  // Corner 2 reads point (I, J) from (ni + 1 - I, nj + 1 - J): point (1, J)
  // lies beyond the last stored column and repeats point (2, J).
  for (int j = 2; j <= nj; ++j) {
    for (int i = 2; i <= ni; ++i) EXPECT_EQ(ex().whgt_wg(i, j), static_cast<real>(10 * i + j));
    EXPECT_EQ(ex().whgt_wg(1, j), ex().whgt_wg(2, j));
  }
  for (int i = 2; i <= ni; ++i) EXPECT_EQ(ex().whgt_wg(i, 1), ex().whgt_wg(i, 2));
  EXPECT_EQ(ex().whgt_wg(1, 1), 22.0f);
}

// The whole way on a flow grid read from its cards, with the coefficients
// the run builds: 6 x 4 cells of 10 m turned by the card angle 30
// (grid_angle 330) under a wave grid of the same points and azimuth 330.
// Corner 2's result (1, 1) reaches the flow cell at the wave grid's far
// corner, and its +x force arrives along the flow grid's -x.
struct WaveToFlowCoupled : test::exchange_fixture {};

TEST_F(WaveToFlowCoupled, CornerTwoOnTheBuiltCoefficients) {
  flow_grid({"ni=6", "nj=4", "dx=10", "dy=10", "x0=1000", "y0=2000", "angle=30", "depth=const:4"});
  ASSERT_FLOAT_EQ(run->grid.grid_angle, 330.0f);
  set_up(test::wave_grid_spec{6, 4, 10.0f, 1000.0f, 2000.0f, 330.0f, 4.0f});
  intp_coef_wavfl(*run);
  ASSERT_EQ(g().ncells, 24);
  run->control.smooth_iter_breaking = run->control.smooth_iter_diss = 0;
  run->control.smooth_iter_stress = run->control.smooth_iter_period = 0;
  run->wave.orientation = corner_upper_right;
  wave_results& r = run->wave.results;
  for (array2<real>* f : {&r.Height, &r.Period, &r.Direction, &r.brk_diss, &r.force_x, &r.force_y}) {
    f->resize(6, 4, 0.0f);
  }
  r.brk_flag.resize(6, 4, 1);
  r.brk_diss.fill(-0.01f);
  r.force_x.fill(2.0f);
  r.Period.fill(9.0f);
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= 6; ++i) r.Height(i, j) = static_cast<real>(100 * i + j);
  }
  interp_wave_to_flow(*run);
  const wave_on_flow& w = run->coupling.waves;
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= 6; ++i) {
      const int k = i + 6 * (j - 1);
      SCOPED_TRACE("cell " + std::to_string(k));
      EXPECT_NEAR(w.Whgt2(k), static_cast<real>(100 * (7 - i) + 5 - j), 1e-3f);
      EXPECT_NEAR(w.Wper2(k), 9.0f, 1e-5f);
      EXPECT_NEAR(w.wavestrx2(k), -2.0f, 1e-5f);
      EXPECT_NEAR(w.wavestry2(k), 0.0f, 1e-5f);
      EXPECT_NEAR(w.wunitx2(k), -1.0f, 1e-6f);
      EXPECT_NEAR(w.wavediss2(k), 0.01f * run->flow_constants.water_density, 1e-4f);
      EXPECT_NEAR(w.wavebrk2(k), 1.0f, 1e-6f);
    }
  }
}
