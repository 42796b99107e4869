// The per-column results beyond the heights: peak frequency and period,
// the swell and sea split, the first view's copies, structures, output and
// backward-reflection spectra, and the run-up cells.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "support/captured_run.h"
#include "wave/physics/column_results.h"
#include "wave/physics/column_state.h"

namespace xur::test {

namespace {

// A pass grid of ni x nj cells 10 m wide at one depth, frequencies as given
// (width 0.01 Hz), 35 bins of 5 degrees, no wind, no stresses; the spectrum
// of the column is set by hand. Wavenumbers 0.2 rad/m keep the depth limit
// far away.
struct results_case : captured_run {
  int ni = 0, nj = 0;

  results_case(int cols, int rows, const std::vector<real>& freqs, real depth = 5.0f) : captured_run("results") {
    ni = cols;
    nj = rows;
    wave_model& w = run->wave;
    w.grid.ni = ni;
    w.grid.nj = nj;
    w.grid.dx = 10.0f;
    w.grid.max_depth = depth;
    wave_pass& p = w.pass;
    p.nf = static_cast<int>(freqs.size());
    for (int f = 1; f <= p.nf; ++f) {
      p.freq(f) = freqs[static_cast<std::size_t>(f - 1)];
      p.freq_width(f) = 0.01f;
    }
    p.dir_first = 1;
    p.dir_last = 35;
    p.dir_width = 5.0f * w.consts.deg_to_rad;
    for (int b = 1; b <= 35; ++b) {
      p.dir_angle(b) = static_cast<real>(b) * p.dir_width - w.consts.half_pi;
      p.dir_cos(b) = std::cos(p.dir_angle(b));
      p.dir_sin(b) = std::sin(p.dir_angle(b));
    }
    p.depth_oriented.resize(ni, nj, depth);
    p.dx_oriented.resize(ni, 10.0f);
    p.dy_oriented.resize(nj, 10.0f);
    p.cell_type.resize(ni, nj, cell_water);
    p.depth_corner.resize(ni + 1, nj + 1, depth);
    w.results.prop_height.resize(ni, nj);
    w.results.Period.resize(ni, nj, 10.0f);
    w.results.Direction.resize(ni, nj);
    w.results.brk_flag.resize(ni, nj);
    w.cell_lists.bwd_reflection.resize(10);
    fit_column_state(col(), nj, p.nf, 35);
    col().col_wavenumber.fill(0.2f);
    col().inputs.peak_period = 10.0f;
  }

  wave_column_state& col() { return run->wave_column; }
  march_results& out() { return run->wave_column.results; }
  wave_partitions& parts() { return run->wave.results.pass_accum; }

  // Energy e in frequency f and bin 18 of row j; the row sum follows.
  void put(int j, int f, real e, int bin = 18) {
    col().col_spectrum(j, f, bin) = e;
    real m = 0.0f;
    for (int l = 1; l <= run->wave.pass.nf; ++l) {
      for (int b = 1; b <= 35; ++b) m += col().col_spectrum(j, l, b);
    }
    col().row_energy_sum(j) = m;
  }
  void results(int k) {
    start_column_results(*run);
    column_results(*run, k);
  }
};

}  // namespace

struct ColumnResults : ::testing::Test {};

TEST_F(ColumnResults, PeakFrequencyAndPeriod) {
  // Row 1: equal maxima at 0.05 and 0.10 Hz, the higher wins. Row 2: energy
  // only below 0.04 Hz keeps the last frequency. Row 3: no energy at all.
  results_case c(3, 3, {0.03f, 0.05f, 0.08f, 0.10f, 0.12f});
  c.put(1, 2, 0.2f);
  c.put(1, 4, 0.2f);
  c.put(1, 3, 0.1f);
  c.put(2, 1, 0.5f);
  c.results(1);
  const wave_results& r = c.run->wave.results;
  EXPECT_FLOAT_EQ(c.col().row_peak_freq(1), 0.10f);
  EXPECT_FLOAT_EQ(r.Period(1, 1), 1.0f / 0.10f);
  EXPECT_FLOAT_EQ(c.col().row_peak_freq(2), 0.12f);
  EXPECT_FLOAT_EQ(r.Period(1, 2), 1.0f / 0.12f);
  EXPECT_FLOAT_EQ(r.Period(1, 3), 1.0f / 0.12f);
  EXPECT_FLOAT_EQ(r.Direction(1, 3), 0.0f);
}

TEST_F(ColumnResults, SwellAndSeaSplit) {
  // Row 1: peak at 0.10 Hz, above 0.09: swell up to 0.10 Hz (not up to
  // 0.11 Hz, the next bin). Row 2: peak at 0.07 Hz, below: swell up to the
  // next bin, 0.09 Hz, at most 0.11 Hz. Row 3: all energy in the first bin,
  // raised by one: no sea, whose period is then 1 s.
  results_case c(3, 3, {0.05f, 0.07f, 0.09f, 0.10f, 0.11f, 0.15f});
  c.run->wave.options.iwet = -1;
  c.put(1, 1, 1.0f);
  c.put(1, 4, 4.0f);
  c.put(1, 5, 2.0f);
  c.put(1, 6, 1.0f);
  c.put(2, 2, 3.0f);
  c.put(2, 3, 1.0f);
  c.put(2, 4, 2.0f);
  c.put(3, 1, 0.5f);
  c.results(1);
  struct band {
    int j;
    real swell_h, swell_t, sea_h, sea_t;
  };
  const std::vector<band> expect = {
      {1, 4.0f * std::sqrt(5.0f), 5.0f / 0.45f, 4.0f * std::sqrt(3.0f), 3.0f / 0.37f},
      {2, 4.0f * std::sqrt(4.0f), 4.0f / 0.30f, 4.0f * std::sqrt(2.0f), 1.0f / 0.10f},
      {3, 4.0f * std::sqrt(0.5f), 1.0f / 0.05f, 0.0f, 1.0f},
  };
  const wave_partitions& a = c.parts();
  for (const band& b : expect) {
    EXPECT_NEAR(a.swell_height(1, b.j), b.swell_h, 1e-4f) << b.j;
    EXPECT_NEAR(a.swell_period(1, b.j), b.swell_t, 1e-3f) << b.j;
    EXPECT_NEAR(a.sea_height(1, b.j), b.sea_h, 1e-4f) << b.j;
    EXPECT_NEAR(a.sea_period(1, b.j), b.sea_t, 1e-3f) << b.j;
  }

  // The second view adds its bands by energy.
  c.run->wave.pass.view_pass = 2;
  c.results(1);
  const real h = 4.0f * std::sqrt(5.0f), t = 5.0f / 0.45f;
  EXPECT_NEAR(a.swell_height(1, 1), std::sqrt(2.0f) * h, 1e-4f);
  EXPECT_NEAR(a.swell_period(1, 1), 2.0f * t * h * h / (2.0f * h * h + 0.01f), 1e-3f);

  // A first bin above 0.09 Hz leaves no swell, whose period is then 10 s.
  results_case high(3, 1, {0.10f, 0.20f});
  high.run->wave.options.iwet = -2;
  high.put(1, 1, 1.0f);
  high.results(1);
  EXPECT_EQ(high.parts().swell_height(1, 1), 0.0f);
  EXPECT_EQ(high.parts().swell_period(1, 1), 10.0f);
  EXPECT_NEAR(high.parts().sea_height(1, 1), 4.0f, 1e-5f);
}

TEST_F(ColumnResults, FirstViewKeepsItsResults) {
  for (const int view : {0, 1}) {
    results_case c(3, 1, {0.1f});
    c.run->wave.pass.view_pass = view;
    c.put(1, 1, 1.0f / 16.0f, 24);  // H = 1 m at 30 degrees
    c.results(1);
    const wave_results& r = c.run->wave.results;
    EXPECT_FLOAT_EQ(r.back_height(1, 1), view == 1 ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(r.view1_period(1, 1), view == 1 ? 10.0f : 0.0f);
    EXPECT_NEAR(r.back_dir(1, 1), view == 1 ? 30.0 * pi / 180.0 : 0.0, 1e-6);
    EXPECT_NEAR(c.run->wave.results.Direction(1, 1), 30.0f, 1e-4f);
  }
}

TEST_F(ColumnResults, StructuresTransmitPartOfTheEnergy) {
  // Column 2 of a grid turned through 180 degrees (orientation 2): input
  // cell (2, 3) of a 3 x 3 grid is pass cell (2, 1). Height in front 1 m,
  // cell width 10 m.
  struct structure_case {
    int type;
    real value, depth_before;
    real m0;   // energy of the row at the structure
    double F;  // expected divisor
    bool met;
  };
  const double kt0 = 0.64 * std::pow(0.1, 0.31);
  const double kt1 = std::min(0.99, kt0 + 0.4 * 0.5 / 1.01);
  const double r = 4.0 * std::sqrt(0.0625) / 1.01;
  // Floating breakwater of draft 2 m in 5 m, k = 0.2 rad/m: Macagno's gap.
  const double x = std::sinh(1.0) * 10.0 * 0.2 / std::cosh(0.2 * 3.0);
  const std::vector<structure_case> cases = {
      {structure_permeable, 5.0f, 0.0f, 0.01f, 1.0 / (kt0 * kt0), false},
      {structure_permeable, 5.0f, 0.5f, 0.01f, 1.0 / (kt1 * kt1), false},
      {structure_porous, 5.0f, 0.0f, 0.0625f, 1.25 * r * r, false},  // R = 0.99 > 0.9
      {structure_permeable, 5.0f, 0.0f, 0.0625f, 1.0 / (kt0 * kt0), false},  // R below 1.01
      {structure_floating, 2.0f, 0.0f, 0.01f, 1.0 + x * x, true},
  };
  for (const structure_case& sc : cases) {
    results_case c(3, 3, {0.1f});
    c.run->wave.orientation = corner_upper_right;
    c.run->wave.results.prop_height(1, 1) = 1.0f;
    c.run->wave.cell_lists.breakwater.resize(1);
    c.run->wave.cell_lists.breakwater(1) = {2, 3, sc.type, sc.value, sc.depth_before};
    c.put(1, 1, sc.m0);
    c.put(2, 1, sc.m0);
    c.results(2);
    EXPECT_NEAR(c.col().col_spectrum(1, 1, 18), sc.m0 / sc.F, 1e-5 * sc.m0) << sc.type << " " << sc.depth_before;
    EXPECT_NEAR(c.col().row_energy_sum(1), sc.m0 / sc.F, 1e-5 * sc.m0);
    EXPECT_EQ(c.col().col_spectrum(2, 1, 18), sc.m0);  // other rows untouched
    EXPECT_EQ(c.col().structure_met, sc.met);
  }
}

TEST_F(ColumnResults, OutputAndReflectionSpectra) {
  results_case c(4, 3, {0.1f, 0.2f});
  wave_cell_lists& l = c.run->wave.cell_lists;
  l.obs.resize(2);
  l.obs(1) = {3, 1};
  l.obs(2) = {2, 2};
  l.nest.resize(1);
  l.nest(1) = {2, 3};
  l.n_bwd_reflection = 2;
  l.bwd_reflection(1) = {3, 3, 0.3f, 0.0f};
  l.bwd_reflection(2) = {2, 1, 0.3f, 0.0f};
  c.run->wave.pass.bref_on = true;
  for (int j = 1; j <= 3; ++j) c.put(j, 2, 0.1f * static_cast<real>(j), 20);
  c.results(2);
  const march_results& o = c.out();
  const real per_bin = 0.01f * c.run->wave.pass.dir_width;
  EXPECT_EQ(o.cell_out_spectra(1, 2, 20), 0.0f);  // column 3: not this one
  EXPECT_NEAR(o.cell_out_spectra(2, 2, 20), 0.2f / per_bin, 1e-5f * 0.2f / per_bin);
  EXPECT_NEAR(o.cell_out_spectra(3, 2, 20), 0.3f / per_bin, 1e-5f * 0.3f / per_bin);  // nesting cells follow
  EXPECT_EQ(o.cell_out_spectra(3, 1, 20), 0.0f);
  EXPECT_EQ(o.bwd_source_spectra(1, 2, 20), 0.0f);
  EXPECT_FLOAT_EQ(o.bwd_source_spectra(2, 2, 20), 0.1f);

  // Not while the backward march runs.
  results_case back(4, 3, {0.1f, 0.2f});
  back.run->wave.cell_lists = l;
  back.run->wave.pass.bref_on = true;
  back.col().backward_pass = true;
  back.put(1, 2, 0.1f, 20);
  back.results(2);
  EXPECT_EQ(back.out().bwd_source_spectra(2, 2, 20), 0.0f);
}

TEST_F(ColumnResults, RunUpCells) {
  // Column 2 at 5 m with H = 1 m in row 2; the run-up cell (3, 2) and the
  // cells behind it as given.
  struct runup_case {
    real at3;        // depth of the run-up cell
    real height;     // of the cell above the water level
    int type;        // structure_mound_rough: the cell is on such a bottom mound
    real run_depth;  // expected depth of the run-up
    real behind;     // expected depth of cells (4, 2) and (5, 2); 0: the lesser of 0.38 H and the run-up
  };
  const std::vector<runup_case> cases = {
      {0.01f, 0.5f, structure_mound, 0.89f - 0.5f, 0.38f},                 // dry: 0.89 H less the bank
      {0.01f, 0.5f, structure_mound_rough, 0.73f - 0.5f, 0.23f},           // on a mound: 0.73 H, behind at most that
      {0.01f, 2.0f, structure_mound, 1.0f / 5.0f / (2.0f / 1.01f), 0.0f},  // bank too high: a film
      {0.01f, 0.9f, structure_mound, 0.2f / (0.9f / 1.01f), 0.0f},         // q just below 0.9
      {1.0f, 0.5f, structure_mound, 1.25f, 0.0f},                          // wet: deepened by H/2 min(1, H/2/h)
  };
  for (const runup_case& rc : cases) {
    results_case c(6, 3, {0.1f});
    wave_pass& p = c.run->wave.pass;
    for (int i = 3; i <= 6; ++i) p.depth_oriented(i, 2) = 0.01f;
    p.depth_oriented(3, 2) = rc.at3;
    p.depth_oriented(6, 2) = 2.0f;
    c.run->wave.cell_lists.runup.resize(1);
    c.run->wave.cell_lists.runup(1) = {3, 2, rc.height};
    if (rc.type == structure_mound_rough) {
      c.run->wave.cell_lists.mound.resize(1);
      c.run->wave.cell_lists.mound(1) = {3, 2, structure_mound_rough, -rc.height, 0.0f, 0};
    }
    c.put(2, 1, 1.0f / 16.0f);
    c.results(2);
    ASSERT_NEAR(c.run->wave.results.prop_height(2, 2), 1.0f, 1e-5f);
    const std::string tag = std::to_string(rc.at3) + " " + std::to_string(rc.height) + " " + std::to_string(rc.type);
    if (rc.at3 > 0.01f) {
      // The cell behind rises to the run-up depth; the dry ones further on stay.
      EXPECT_NEAR(p.depth_oriented(4, 2), rc.run_depth, 1e-5f) << tag;
      EXPECT_EQ(p.depth_oriented(5, 2), 0.01f) << tag;
      continue;
    }
    const real mean = 0.5f * (rc.run_depth + 0.01f);
    EXPECT_NEAR(p.depth_corner(4, 2), mean, 1e-5f) << tag;
    EXPECT_NEAR(p.depth_corner(4, 3), mean, 1e-5f) << tag;
    EXPECT_NEAR(p.depth_corner(5, 2), std::max(5.0f, mean), 1e-5f) << tag;
    const real wash = rc.behind > 0.0f ? rc.behind : std::min(0.38f, rc.run_depth);
    EXPECT_NEAR(p.depth_oriented(4, 2), wash, 1e-5f) << tag;
    EXPECT_NEAR(p.depth_oriented(5, 2), wash, 1e-5f) << tag;
    EXPECT_EQ(p.depth_oriented(6, 2), 2.0f) << tag;  // the first wet cell ends the wash
    EXPECT_EQ(p.depth_oriented(3, 2), 0.01f) << tag;
  }

  // A fixed entry does not deepen the cell behind, which stays dry and
  // takes the wash.
  results_case fixed(6, 3, {0.1f});
  wave_pass& p = fixed.run->wave.pass;
  p.depth_oriented(3, 2) = 1.0f;
  p.depth_oriented(4, 2) = 0.01f;
  fixed.run->wave.cell_lists.runup.resize(1);
  fixed.run->wave.cell_lists.runup(1) = {3, 2, 0.5f};
  fixed.put(2, 1, 1.0f / 16.0f);
  start_column_results(*fixed.run);
  fixed.out().runup(1).fixed = true;
  column_results(*fixed.run, 2);
  EXPECT_NEAR(p.depth_oriented(4, 2), 0.38f, 1e-5f);
  EXPECT_EQ(p.depth_oriented(5, 2), 5.0f);

  // A run-up cell in the last column has nothing behind it and changes
  // nothing.
  results_case last(3, 3, {0.1f});
  last.run->wave.cell_lists.runup.resize(1);
  last.run->wave.cell_lists.runup(1) = {3, 2, 0.5f};
  last.put(2, 1, 1.0f / 16.0f);
  last.results(2);
  EXPECT_EQ(last.run->wave.pass.depth_oriented(3, 2), 5.0f);
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(last.run->wave.pass.depth_corner(4, j), 5.0f);
}

}  // namespace xur::test
