// Loading the incident spectrum into the first column, the per-row turn of
// nested boundary input, the start values of the rows, and the fitting of
// the column state to the pass.

#include <gtest/gtest.h>

#include <vector>

#include "physics_fixture.h"
#include "wave/physics/incident_column.h"

namespace xur {
namespace {

// A pass of 4 rows, 3 frequencies and bins 1..20 (0.01 of energy in each
// bin of frequency 1, 0.02 at frequency 2, 0.03 at 3), row weights 1, 0.5,
// 2 and 0.
struct incident : ::testing::Test {
  test::pass_fixture f{6, 4, 5.0f};
  void SetUp() override {
    f.set_freqs({0.08f, 0.1f, 0.12f});
    f.set_bins(1, std::vector<double>(20, 0.0));
    for (int l = 1; l <= 3; ++l) {
      for (int d = 1; d <= 20; ++d) f.pass().spec_density(l, d) = 0.01f * static_cast<real>(l);
    }
    const real weights[] = {1.0f, 0.5f, 2.0f, 0.0f};
    for (int j = 1; j <= 4; ++j) f.pass().row_energy(j) = weights[j - 1];
    f.pass().hs_incident = 1.2f;
    f.pass().peak_dir = 0.3f;
    f.pass().dx_oriented(1) = 12.5f;
    f.pass().dx_oriented(2) = 30.0f;
  }
  // Only bin `bin` of every frequency holds energy (1 at frequency 1).
  void single_bin(int bin) {
    for (int l = 1; l <= 3; ++l) {
      for (int d = 1; d <= 20; ++d) f.pass().spec_density(l, d) = d == bin ? static_cast<real>(l) : 0.0f;
    }
  }
  real e(int j, int l, int d) { return f.col().col_spectrum(j, l, d); }
  real row_total(int j, int l) {
    real s = 0.0f;
    for (int d = 1; d <= 20; ++d) s += e(j, l, d);
    return s;
  }
};

TEST_F(incident, EveryRowReceivesItsShareOfTheSpectrum) {
  incident_column_setup(*f.run);
  const wave_column_state& c = f.col();
  for (int j = 1; j <= 4; ++j) {
    for (int l = 1; l <= 3; ++l) {
      for (int d = 1; d <= 20; ++d) {
        const real want = f.pass().row_energy(j) * f.pass().spec_density(l, d);
        ASSERT_EQ(c.col_spectrum(j, l, d), want) << j << " " << l << " " << d;
        ASSERT_EQ(c.col_spectrum_prev(j, l, d), want);
      }
    }
    EXPECT_EQ(c.row_hgt(j), 1.2f);
    EXPECT_EQ(c.row_dir(j), 0.3f);
    EXPECT_FLOAT_EQ(c.row_energy_prev(j), 0.09f);  // (1.2 / 4)^2
  }
  EXPECT_EQ(c.march_distance, 12.5f);
}

// With ibnd 2 each row turns by its own shift: the whole bins first (what
// would leave the range piles into the end bin), then the fraction shared
// with the neighbouring bin. Row totals stay; the copy keeps the unturned
// spectrum.
TEST_F(incident, NestedRowsTurnByTheirShift) {
  f.run->wave.options.ibnd = 2;
  struct row {
    int bin;
    real shift;
    std::vector<std::pair<int, real>> share;  // bins holding the energy, fraction of it
  };
  const row rows[] = {
      {10, 1.5f, {{11, 0.5f}, {12, 0.5f}}},
      {10, -1.5f, {{8, 0.5f}, {9, 0.5f}}},
      {10, 2.0f, {{12, 1.0f}}},
      {10, 0.25f, {{10, 0.75f}, {11, 0.25f}}},
      {10, -0.005f, {{10, 1.0f}}},
      {20, 3.0f, {{20, 1.0f}}},
      {20, 0.5f, {{20, 1.0f}}},
      {19, 1.5f, {{20, 1.0f}}},
      {2, -3.5f, {{1, 1.0f}}},
      {1, -0.5f, {{1, 1.0f}}},
      {3, -2.5f, {{1, 1.0f}}},
      {5, 30.0f, {{20, 1.0f}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("bin " + std::to_string(r.bin) + " turned by " + std::to_string(r.shift));
    single_bin(r.bin);
    for (int j = 1; j <= 4; ++j) f.pass().row_dir_shift(j) = j == 3 ? r.shift : 0.0f;
    incident_column_setup(*f.run);
    for (int l = 1; l <= 3; ++l) {
      std::vector<real> want(21, 0.0f);
      for (const auto& [bin, part] : r.share) want[static_cast<std::size_t>(bin)] = part * 2.0f * static_cast<real>(l);
      for (int d = 1; d <= 20; ++d) {
        EXPECT_FLOAT_EQ(e(3, l, d), want[static_cast<std::size_t>(d)]) << "bin " << d;
        EXPECT_EQ(f.col().col_spectrum_prev(3, l, d), d == r.bin ? 2.0f * static_cast<real>(l) : 0.0f);
        EXPECT_EQ(e(1, l, d), d == r.bin ? static_cast<real>(l) : 0.0f);  // no shift on row 1
      }
      EXPECT_FLOAT_EQ(row_total(3, l), 2.0f * static_cast<real>(l));
    }
  }
  // Without ibnd 2 the shifts do nothing.
  f.run->wave.options.ibnd = 1;
  single_bin(10);
  f.pass().row_dir_shift(3) = 1.5f;
  incident_column_setup(*f.run);
  EXPECT_EQ(e(3, 1, 10), 2.0f);
}

// A turned spread spectrum keeps its total over a window of bins that does
// not start at bin 1.
TEST_F(incident, TurnWithinAWindowOfBins) {
  f.run->wave.options.ibnd = 2;
  f.set_bins(5, std::vector<double>(7, 0.0));  // bins 5..11
  for (int d = 1; d <= 20; ++d) f.pass().spec_density(1, d) = static_cast<real>(d);
  f.pass().row_dir_shift(2) = -1.25f;
  incident_column_setup(*f.run);
  // Row 2 (weight 0.5): bins 5..11 hold 2.5 .. 5.5; one bin down piles
  // bins 5 and 6 into bin 5, then a quarter of each bin comes from the one above.
  const real whole[] = {5.5f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 0.0f};
  real total = 0.0f;
  for (int d = 5; d <= 11; ++d) {
    const int b = d - 5;
    const real above = b < 6 ? whole[b + 1] : 0.0f;
    const real want = (b == 0 ? whole[b] : 0.75f * whole[b]) + 0.25f * above;
    EXPECT_FLOAT_EQ(e(2, 1, d), want) << "bin " << d;
    total += e(2, 1, d);
  }
  EXPECT_FLOAT_EQ(total, 0.5f * (5 + 6 + 7 + 8 + 9 + 10 + 11));
}

// The column state grows to the pass and keeps its storage when a later
// pass is smaller or turned.
TEST(ColumnState, FitsThePassAndOnlyGrows) {
  wave_column_state c;
  fit_column_state(c, 40, 12, 35);
  EXPECT_EQ(c.col_spectrum.size1(), 40);
  EXPECT_EQ(c.col_spectrum.size2(), 12);
  EXPECT_EQ(c.col_spectrum.size3(), 35);
  EXPECT_EQ(c.corner_speeds.size1(), 41);
  EXPECT_EQ(c.wave_column_work.size2(), 6);
  EXPECT_EQ(c.sys_coef.size1(), 5);
  EXPECT_EQ(c.sys_coef.size2(), 40 * 35);
  EXPECT_EQ(c.sys_action.size(), 40 * 35);
  const real* storage = c.col_spectrum.data();
  fit_column_state(c, 30, 12, 20);
  EXPECT_EQ(c.col_spectrum.data(), storage);
  EXPECT_EQ(c.col_spectrum.size1(), 40);
  fit_column_state(c, 50, 10, 35);
  EXPECT_EQ(c.col_spectrum.size1(), 50);
  EXPECT_EQ(c.col_spectrum.size2(), 12);
  EXPECT_EQ(c.row_hgt.size(), 50);
}

}  // namespace
}  // namespace xur
