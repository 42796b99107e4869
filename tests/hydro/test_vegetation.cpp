// Vegetation drag: the module works on its own; a run never reaches it
// (the friction tests check that its card is reported as not found).

#include <gtest/gtest.h>

#include "frame/card_values.h"
#include "hydro/vegetation.h"
#include "hydro/vegetation_state.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"

using namespace xur;

namespace {

struct Vegetation : ::testing::Test, test::captured_run {
  Vegetation() : captured_run("veg") {}
};

TEST_F(Vegetation, DragLowersTheDiagonalOfTheMomentumEquation) {
  // One cell of 10 m^2: 0.5 x 0.75 x 1.0 x 0.0064 x 0.5^2 x 100 / 0.5 x 1 x 10.
  test::build_rect_grid(*run, {{0, 5, 0, 2}});
  const int nd = run->geometry.ncellsD;
  flow_state& f = run->flow;
  f.h.resize(nd, 0.5f);
  f.uv.resize(nd, 1.0f);
  f.sp.resize(nd, 3.0f);
  veg_state veg;
  veg_default(veg);
  veg.veg_density.resize(nd, 100.0f);
  veg_drag(*run, veg);
  EXPECT_FLOAT_EQ(f.sp(1), 3.0f - 1.2f);
  // Above the vegetation only its height counts.
  f.h(1) = 2.0f;
  f.sp(1) = 0.0f;
  veg_drag(*run, veg);
  EXPECT_FLOAT_EQ(f.sp(1), -0.5f * 0.75f * 0.0064f * 1.0f * 100.0f / 2.0f * 10.0f);
}

TEST_F(Vegetation, CardsAndSummary) {
  veg_state veg;
  veg_default(veg);
  card_stream cs;
  cs.open_text(
      "INCLUDE_VEGETATION on\nVEGETATION_DIAMETER 0.01\nVEGETATION_HEIGHT 0.4\n"
      "VEGETATION_STEM_DENSITY stems.h5 Datasets/density\nINCLUDE_VEGETATION ON\n");
  cs.next_line();
  ASSERT_TRUE(veg_cards(*run, veg, cs, cs.keyword()));
  EXPECT_FALSE(veg.veg_on);  // only the word ON switches it on
  while (cs.next_line()) ASSERT_TRUE(veg_cards(*run, veg, cs, cs.keyword()));
  EXPECT_TRUE(veg.veg_on);
  EXPECT_FLOAT_EQ(veg.veg_diameter, 0.01f);
  EXPECT_FLOAT_EQ(veg.veg_height, 0.4f);
  EXPECT_EQ(veg.stem_density_file, "stems.h5");
  EXPECT_EQ(veg.stem_density_path, "Datasets/density");
  EXPECT_FALSE(veg_cards(*run, veg, cs, "MANNINGS_N_CONSTANT"));

  card_stream bad;
  bad.open_text("VEGETATION_STEM_DENSITY stems.h5\n");
  bad.next_line();
  EXPECT_THROW(veg_cards(*run, veg, bad, bad.keyword()), fatal_stop);

  veg_print(*run, veg);
  EXPECT_TRUE(console_has({"", "Vegetation Flow Drag:           ON"}));
}

}  // namespace
