// Applying the coefficients: one target per case, with its sources, mask,
// code and the value the target held before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coupling/interp_apply.h"

using namespace xur;

namespace {

// Applies ready-made interpolation coefficients in both directions, flow to wave and wave to flow,
// and compares the results with tables of expected values. Each case gets its own coefficients,
// mask and targets. A target starts at 5, so a result of 5 shows it was left alone, while this
// fill value shows that no usable source was found. The scalar and the vector form run on the same
// case and must agree.
constexpr real fill = -999.0f;

// The sign of `n` picks the path. Above 0 it counts the sources to average; at 0 the first entry
// of `cells` is the nearest cell and `code` decides how its value is used; at -1 the target keeps
// its value.
struct flow_case {
  const char* name;
  int n;
  std::vector<int> cells;
  std::vector<real> weights;
  std::vector<int> mask;  // of flow cells 1..3, valued 10, 20, 30
  int code;
  real expected;          // the target held 5 before
};

// An average is divided by the weight of its unmasked sources: 0.25 * 10 / 0.25 gives 10 in the
// second case. With n = 0 and a nearest value of 30, w 0.25 under code 2 gives 0.25 * 30 + 0.75 *
// 5 = 11.25, whereas code 1 drops the old value and writes w * 30.
const std::vector<flow_case> flow_cases = {
    {"all sources masked: the fill value, not 0", 2, {1, 2}, {0.5f, 0.5f}, {0, 0, 1}, 0, fill},
    {"one wet of weight 0.25, one dry of 0.75", 2, {1, 2}, {0.25f, 0.75f}, {1, 0, 1}, 0, 10.0f},
    {"three sources renormalised", 3, {1, 2, 3}, {0.2f, 0.3f, 0.5f}, {1, 1, 1}, 0, 23.0f},
    {"outside, code 2, w 0 keeps", 0, {3}, {0.0f}, {1, 1, 1}, 2, 5.0f},
    {"outside, code 2, w 1 copies", 0, {3}, {1.0f}, {1, 1, 1}, 2, 30.0f},
    {"outside, code 2, w 0.25 blends", 0, {3}, {0.25f}, {1, 1, 1}, 2, 11.25f},
    {"outside, code 1, w 0 writes 0", 0, {3}, {0.0f}, {1, 1, 1}, 1, 0.0f},
    {"outside, code 1, w 0.5", 0, {3}, {0.5f}, {1, 1, 1}, 1, 15.0f},
    {"outside, code 3 ignores w", 0, {3}, {0.2f}, {1, 1, 1}, 3, 30.0f},
    {"outside, code 0 keeps", 0, {3}, {0.5f}, {0, 0, 0}, 0, 5.0f},
    {"outside, code 4 keeps", 0, {3}, {0.5f}, {1, 1, 1}, 4, 5.0f},
    {"outside, nearest masked: fill", 0, {3}, {0.5f}, {1, 1, 0}, 1, fill},
    {"outside, no cell: keeps", 0, {0}, {0.5f}, {1, 1, 1}, 3, 5.0f},
    {"n = -1 is never written", -1, {3}, {0.9f}, {1, 1, 1}, 3, 5.0f},
    {"beyond a mesh, weight 0: fill", 1, {2}, {0.0f}, {1, 1, 1}, 3, fill},
    {"beyond a mesh, weight 0.3: the cell's value", 1, {2}, {0.3f}, {1, 1, 1}, 0, 20.0f},
};

}  // namespace

TEST(InterpApply, FlowToWave) {
  const array1<real> src = [] {
    array1<real> a(3);
    a(1) = 10.0f, a(2) = 20.0f, a(3) = 30.0f;
    return a;
  }();
  for (const auto& c : flow_cases) {
    flwav_cell_table cells;
    cells.resize(4, 1, 1);
    array3<real> weights(4, 1, 1, 0.0f);
    cells(0, 1, 1) = c.n;
    // Slot 0 of the cell table holds the count, so sources and their weights start at slot 1.
    for (std::size_t k = 0; k < c.cells.size(); ++k) {
      cells(int(k) + 1, 1, 1) = c.cells[k];
      weights(int(k) + 1, 1, 1) = c.weights[k];
    }
    array1<int> mask(3);
    for (int k = 1; k <= 3; ++k) mask(k) = c.mask[std::size_t(k - 1)];
    array2<real> dst(1, 1, 5.0f);
    interp_apply_scalar(src, mask, cells, weights, dst, fill, c.code);
    EXPECT_FLOAT_EQ(dst(1, 1), c.expected) << c.name;

    // The vector form: both components the same weights, fill and code,
    // and nothing turned.
    array1<real> srcy(3);
    for (int k = 1; k <= 3; ++k) srcy(k) = -src(k);
    array2<real> dx(1, 1, 5.0f), dy(1, 1, -5.0f);
    interp_apply_vector(src, srcy, mask, cells, weights, dx, dy, fill, c.code);
    EXPECT_FLOAT_EQ(dx(1, 1), c.expected) << c.name;
    // A kept target stays at -5 and a computed one changes sign with its source, but the fill
    // value is written to both components unnegated.
    EXPECT_FLOAT_EQ(dy(1, 1), c.expected == fill ? fill : -c.expected) << c.name;
  }
}

TEST(InterpApply, WaveToFlow) {
  // A 3 x 2 wave grid valued 10 i + j.
  array2<real> src(3, 2), srcy(3, 2);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) src(i, j) = real(10 * i + j), srcy(i, j) = -src(i, j);
  // Positive `i, j` name the first of four points, weighted in the order (i, j), (i+1, j), (i+1,
  // j+1), (i, j+1); an index past the last column or row stays at the last. Two negative indices
  // name a single nearest point: -2, -1 is point (2, 1), valued 21, so w 0.5 gives 10.5 under code
  // 1 and 0.5 * 21 + 0.5 * 5 = 13 under code 2.
  const struct {
    const char* name;
    int i, j;
    real w[4];
    int masked_i, masked_j;  // one point the mask refuses (0: none)
    int code;
    real expected;           // the target held 5 before
  } cases[] = {
      {"among four, bilinear", 1, 1, {0.1f, 0.2f, 0.3f, 0.4f}, 0, 0, 0, 0.1f * 11 + 0.2f * 21 + 0.3f * 22 + 0.4f * 12},
      {"a masked corner renormalised", 1, 1, {0.25f, 0.25f, 0.25f, 0.25f}, 2, 2, 0, (11.0f + 21.0f + 12.0f) / 3},
      {"the last column read twice", 3, 1, {0.25f, 0.25f, 0.25f, 0.25f}, 0, 0, 0, (31.0f + 31.0f + 32.0f + 32.0f) / 4},
      {"the last column and row", 3, 2, {0.1f, 0.2f, 0.3f, 0.4f}, 0, 0, 0, 32.0f},
      {"all masked: fill", 3, 2, {1.0f, 0.0f, 0.0f, 0.0f}, 3, 2, 0, fill},
      {"outside, code 0 keeps", -2, -1, {0.5f, 0, 0, 0}, 0, 0, 0, 5.0f},
      {"outside, code 1", -2, -1, {0.5f, 0, 0, 0}, 0, 0, 1, 10.5f},
      {"outside, code 2", -2, -1, {0.5f, 0, 0, 0}, 0, 0, 2, 13.0f},
      {"outside, code 3", -2, -1, {0.5f, 0, 0, 0}, 0, 0, 3, 21.0f},
      {"outside, nearest masked: fill", -2, -1, {0.5f, 0, 0, 0}, 2, 1, 2, fill},
      {"one index of each sign keeps", 2, -1, {0.5f, 0, 0, 0}, 0, 0, 3, 5.0f},
      {"index 0 keeps", 0, 0, {1.0f, 0, 0, 0}, 0, 0, 3, 5.0f},
  };
  for (const auto& c : cases) {
    array2<int> mask(3, 2, 1);
    if (c.masked_i > 0) mask(c.masked_i, c.masked_j) = 0;
    array2<int> ij(2, 1);
    ij(1, 1) = c.i, ij(2, 1) = c.j;
    array2<real> w(4, 1);
    for (int m = 1; m <= 4; ++m) w(m, 1) = c.w[m - 1];
    array1<real> dst(1, 5.0f), dx(1, 5.0f), dy(1, -5.0f);
    interp_apply_scalar_extrap(src, mask, ij, w, 1, dst, fill, c.code);
    EXPECT_FLOAT_EQ(dst(1), c.expected) << c.name;
    interp_apply_vector_extrap(src, srcy, mask, ij, w, 1, dx, dy, fill, c.code);
    EXPECT_FLOAT_EQ(dx(1), c.expected) << c.name;
    EXPECT_FLOAT_EQ(dy(1), c.expected == fill ? fill : -c.expected) << c.name;
  }
}
