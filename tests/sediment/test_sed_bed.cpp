// The initial bed of several size classes: class limits, the composition
// of every layer by each method, copies into layers without one, layer
// thicknesses, percentile diameters, the stops of bad bed input, and the
// hard bottom. Expected fractions and percentiles were evaluated
// independently with Python's math and statistics.NormalDist.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sediment/init_fixture.h"

namespace {

using namespace xur;
using test::has_tokens;
using test::init_run;
using test::near_rel;

const char* const three_sizes = "MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.5\n";

std::vector<real> four(real v) { return std::vector<real>(4, v); }

void expect_fractions(init_run& t, int layer, double f1, double f2, double f3, const std::string& what) {
  const array3<real>& pbk = t.bed().pbk;
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(pbk(i, 1, layer), f1, 2e-6) << what << " cell " << i << " layer " << layer;
    EXPECT_NEAR(pbk(i, 2, layer), f2, 2e-6) << what << " cell " << i << " layer " << layer;
    EXPECT_NEAR(pbk(i, 3, layer), f3, 2e-6) << what << " cell " << i << " layer " << layer;
  }
}

// D50 0.2 mm everywhere with sigma_g 1.5 in five layers.
TEST(SedBed, MultipleSizesFromD50AndSigma) {
  init_run t;
  t.write_datasets({{"Datasets/D50", four(0.2f)}});
  t.init(std::string("BED_LAYERS_MAX_NUMBER 5\n") + three_sizes +
         "SEDIMENT_STANDARD_DEVIATION 1.5\nD50_DATASET Datasets/D50\n");
  const sed_class_props& p = t.props();
  const double limits[] = {0.070711e-3, 0.14142e-3, 0.31623e-3, 0.79057e-3};
  ASSERT_EQ(p.dlim.size(), 4);
  for (int j = 1; j <= 4; ++j) {
    EXPECT_TRUE(near_rel(p.dlim(j), limits[j - 1], 1e-4)) << j;
    EXPECT_TRUE(near_rel(p.dlimln(j), std::log(limits[j - 1]), 1e-4)) << j;
  }
  EXPECT_TRUE(near_rel(p.diam(2), 0.2e-3, 1e-6));
  for (int l = 1; l <= 5; ++l) expect_fractions(t, l, 0.147514, 0.786094, 0.066392, "D50_SIGMA");
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(near_rel(t.bed().d50(i), 0.20287e-3, 1e-4)) << i;
    EXPECT_TRUE(near_rel(t.bed().d90(i), 0.30553e-3, 1e-4)) << i;
    EXPECT_EQ(t.bed().pbk1(i, 2), t.bed().pbk(i, 2, 1));
    for (int l = 1; l <= 5; ++l) EXPECT_EQ(t.bed().db(i, l), 0.5f);
  }
  EXPECT_EQ(t.bed().db1.vec(), t.bed().db.vec());
  EXPECT_EQ(t.layers(1).thickness_method, thickness_none);
  for (int l = 2; l <= 5; ++l) EXPECT_EQ(t.layers(l).thickness_method, thickness_constant) << l;
  const auto& out = t.s().pct_output;
  for (int pc : {35, 50, 90}) EXPECT_TRUE(out[static_cast<std::size_t>(t.s().percentile_slot(pc) - 1)]) << pc;
  EXPECT_FALSE(out[static_cast<std::size_t>(t.s().percentile_slot(16) - 1)]);
}

// Fewer than five layers grow to five; the thickness limits are made
// consistent.
TEST(SedBed, LayerCountAndThicknessLimits) {
  init_run t;
  t.init(std::string("BED_LAYERS_MAX_NUMBER 2\n") + three_sizes +
         "SEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 2\nBED_LAYERS_MIN_THICKNESS 0.3\nBED_LAYERS_MAX_THICKNESS 0.5\n");
  EXPECT_EQ(t.s().nlayers, 5);
  EXPECT_EQ(t.run->sediment.layer_table.size(), 5);
  EXPECT_EQ(t.bed().pbk.size3(), 5);
  EXPECT_NEAR(t.s().bed_layers_min_thickness, 0.3, 1e-6);
  EXPECT_NEAR(t.s().bed_layers_max_thickness, 0.6, 1e-6);
  EXPECT_NEAR(t.s().layer_split_thickness, 0.75, 1e-6);
  // The two layers of the card have their fractions, the three new ones
  // take the second's.
  for (int l = 1; l <= 5; ++l) expect_fractions(t, l, 0.25, 0.25, 0.5, "fractions 1 1 2");
  EXPECT_EQ(t.layers(5).composition_method, composition_size_class_fractions);
  EXPECT_EQ(t.bed().db(1, 5), 0.6f);
}

// The composition of a layer block chosen from the maps it names; the
// layers below copy it, and its thickness.
TEST(SedBed, CompositionMethods) {
  struct row {
    const char* block;
    std::vector<std::pair<std::string, std::vector<real>>> maps;
    int method;
    double f1, f2, f3;
  };
  const row rows[] = {
      {"D16_DATASET Datasets/D16\nD50_DATASET Datasets/D50\nD84_DATASET Datasets/D84\n",
       {{"Datasets/D16", four(0.15f)}, {"Datasets/D50", four(0.2f)}, {"Datasets/D84", four(0.3f)}},
       composition_d16_d50_d84, 0.095838, 0.875327, 0.028834},
      {"D35_DATASET Datasets/D35\nD50_DATASET Datasets/D50\nD90_DATASET Datasets/D90\n",
       {{"Datasets/D35", four(0.17f)}, {"Datasets/D50", four(0.2f)}, {"Datasets/D90", four(0.3f)}},
       composition_d35_d50_d90, 0.095741, 0.875480, 0.028779},
      {"D05_DATASET Datasets/D05\nD50_DATASET Datasets/D50\nD95_DATASET Datasets/D95\n",
       {{"Datasets/D05", four(0.1f)}, {"Datasets/D50", four(0.2f)}, {"Datasets/D95", four(0.5f)}},
       composition_percentiles, 0.236396, 0.437946, 0.325658},
      {"D50_DATASET Datasets/D50\nSEDIMENT_STANDARD_DEVIATION 1.5\n",
       {{"Datasets/D50", four(0.2f)}}, composition_d50_sigma, 0.147514, 0.786094, 0.066392},
      {"SEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 2\n", {{"Datasets/None", four(0.0f)}},
       composition_size_class_fractions, 0.25, 0.25, 0.5},
  };
  for (const row& r : rows) {
    init_run t;
    t.write_datasets(r.maps);
    t.init(std::string(three_sizes) + "BED_LAYERS_MAX_NUMBER 5\nBED_LAYER_BEGIN\nTHICKNESS 0.2\n" + r.block +
           "BED_LAYER_END\n");
    for (int l = 1; l <= 5; ++l) {
      expect_fractions(t, l, r.f1, r.f2, r.f3, r.block);
      EXPECT_EQ(t.layers(l).composition_method, r.method) << r.block << l;
      EXPECT_EQ(t.bed().db(3, l), 0.2f) << r.block << l;
      EXPECT_EQ(t.layers(l).thickness_method, thickness_constant) << r.block << l;
    }
  }
}

// Percentile maps: cumulative percent at each limit, linear in diameter.
TEST(SedBed, PercentileMapsGiveTheCumulativeCurve) {
  // The 50th percentile alone puts the whole cell into its class.
  init_run t;
  t.write_datasets({{"Datasets/D50", {0.15f, 0.15f, 0.4f, 0.4f}}});
  t.init(std::string(three_sizes) + "BED_COMPOSITION_INPUT PERCENTILES\nD50_DATASET Datasets/D50\n");
  EXPECT_NEAR(t.bed().pbk(1, 2, 1), 1.0, 1e-6);
  EXPECT_NEAR(t.bed().pbk(3, 3, 1), 1.0, 1e-6);
  EXPECT_NEAR(t.bed().pbk(3, 1, 5), 1e-10, 1e-12);
  EXPECT_FALSE(t.run->sediment.layer_table(1).pct_slots[7].pct_values.empty());
}

// Fractions read from a dataset per class and layer: every layer,
// the last one too.
TEST(SedBed, FractionDatasetsOfEveryLayer) {
  init_run t;
  std::vector<std::pair<std::string, std::vector<real>>> maps;
  for (int l = 1; l <= 5; ++l)
    for (int k = 1; k <= 3; ++k) {
      maps.push_back({"Datasets/F" + std::to_string(k) + "(" + std::to_string(l) + ")",
                      four(static_cast<real>(l) + 0.1f * static_cast<real>(k))});
    }
  t.write_datasets(maps);
  ASSERT_FALSE(t.init_stops(std::string(three_sizes) + "BED_LAYERS_MAX_NUMBER 5\nBED_FRACTIONAL_COMPOSITION_DATASET " +
                            t.run->files.grid_file + " Datasets/F\n"))
      << ::testing::PrintToString(t.lines());
  for (int l = 1; l <= 5; ++l)
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(t.bed().pbk(4, k, l), l + 0.1 * k, 1e-6) << k << " " << l;
}

// Thickness: a layer without one copies the first layer's, and a thickness
// from the list counts as a constant one.
TEST(SedBed, LayerThicknesses) {
  {
    init_run t;
    t.read("CALC_SEDIMENT_TRANSPORT ON\n" + std::string(three_sizes) + "SEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 1\n"
           "BED_LAYERS_MAX_NUMBER 5\n");
    t.layers(1).thickness_method = thickness_constant;
    t.layers(1).thickness = 0.3f;
    t.layers(3).thickness_method = thickness_layer_thickness;
    t.layers(3).thickness = 0.2f;
    sed_init(*t.run);
    const real want[] = {0.3f, 0.3f, 0.2f, 0.3f, 0.3f};
    for (int l = 1; l <= 5; ++l) EXPECT_EQ(t.bed().db(2, l), want[l - 1]) << l;
    EXPECT_EQ(t.layers(5).thickness_method, thickness_constant);
  }
  {
    init_run t;
    t.read("CALC_SEDIMENT_TRANSPORT ON\n" + std::string(three_sizes) + "SEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 1\n"
           "BED_LAYERS_MAX_NUMBER 5\nBED_LAYER_THICKNESS_INPUT LAYER_THICKNESS\n");
    t.layers(2).thickness = 0.0f;
    t.layers(1).thickness = 0.4f;
    EXPECT_THROW(sed_init(*t.run), fatal_stop);
    EXPECT_TRUE(has_tokens(t.lines(), {"ERROR: Bed layer thickness must be larger than 0", "Bed Layer: 2"}))
        << ::testing::PrintToString(t.lines());
  }
}

// Bed input that describes no bed stops the run naming the layer.
TEST(SedBed, StopsOnBedInputThatDescribesNoBed) {
  struct row {
    std::string cards;
    std::vector<std::string> lines;
  };
  const row rows[] = {
      {"BED_LAYER_BEGIN\nD50_DATASET Datasets/D50\nBED_LAYER_END\n",
       {"ERROR: Could not determine bed layer composition mode for", "Bed Layer: 1"}},
      {"BED_LAYER_BEGIN\nD50_DATASET Datasets/D50\nD84_DATASET Datasets/D50\nBED_LAYER_END\n",
       {"ERROR: Invalid number of input percentile diameter datasets for", "Bed Layer: 1"}},
      {"", {"ERROR: Bed composition for first layer must be specified"}},
      {"D50_DATASET Datasets/D50\n", {"ERROR: Bed composition for first layer must be specified"}},
      {"SEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 1\nSEDIMENT_SIZE_CLASS_NUMBER 4\n",
       {"ERROR: Missing grain size for", "Size class: 4"}},
  };
  for (const row& r : rows) {
    init_run t;
    t.write_datasets({{"Datasets/D50", four(0.2f)}});
    EXPECT_TRUE(t.init_stops(three_sizes + r.cards)) << r.cards;
    EXPECT_TRUE(has_tokens(t.lines(), r.lines)) << r.cards << ::testing::PrintToString(t.lines());
  }
  {
    // Fractions that sum to nothing (set by hand: the card refuses them).
    init_run t;
    t.read("CALC_SEDIMENT_TRANSPORT ON\n" + std::string(three_sizes) + "SEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 1\n");
    t.layers(1).class_fractions.fill(0.0f);
    EXPECT_THROW(sed_init(*t.run), fatal_stop);
    EXPECT_TRUE(has_tokens(t.lines(), {"ERROR: Sediment size class fractions sum to zero", "Bed Layer: 1"}));
  }
}

// Percentile maps covering too little of the mixture stop at once with
// the warning lines on the console and in the diagnostic file, without a
// wait; a map that the method needs and was not given stops with the
// missing-dataset lines and the wait.
TEST(SedBed, PercentileStops) {
  const std::vector<std::string> sum_lines = {"WARNING: Sum of fractions is less than 0.8", "Cell i= 1 , Bed Layer j= 1"};
  {
    init_run t;
    t.write_datasets({{"Datasets/D05", four(0.06f)}, {"Datasets/D16", four(0.08f)}, {"Datasets/D50", four(1.0f)}});
    EXPECT_TRUE(t.init_stops(std::string(three_sizes) + "BED_LAYER_BEGIN\nD05_DATASET Datasets/D05\n"
                             "D16_DATASET Datasets/D16\nD50_DATASET Datasets/D50\nBED_LAYER_END\n"));
    EXPECT_TRUE(has_tokens(t.lines(), sum_lines)) << ::testing::PrintToString(t.lines());
    EXPECT_TRUE(has_tokens(t.file(), sum_lines));
    EXPECT_FALSE(test::has_tokens(t.lines(), {"Press <RETURN> to continue..."}));
  }
  {
    // PERCENTILES without any map.
    init_run t;
    EXPECT_TRUE(t.init_stops(std::string(three_sizes) + "BED_COMPOSITION_INPUT PERCENTILES\n"));
    EXPECT_TRUE(has_tokens(t.lines(), sum_lines)) << ::testing::PrintToString(t.lines());
  }
  {
    init_run t;
    t.write_datasets({{"Datasets/D50", four(0.2f)}});
    EXPECT_TRUE(t.init_stops(std::string(three_sizes) + "BED_COMPOSITION_INPUT D16_D50_D84\nD50_DATASET Datasets/D50\n"));
    const std::vector<std::string> lines = {"ERROR: Could not find percentile dataset", "       File:", "       Path:",
                                            "Check input files and restart"};
    auto out = t.lines();
    EXPECT_TRUE(t.console_has(lines)) << ::testing::PrintToString(out);
    EXPECT_EQ(out.back(), "Press <RETURN> to continue...");
    EXPECT_TRUE(has_tokens(t.file(), lines));
  }
}

// The hard bottom on a bed at -2 m: depths below the bed stand, depths
// above it are raised to the bed with a warning; cells without one are
// not listed.
TEST(SedBed, HardBottom) {
  {
    init_run t;
    t.write_datasets({{"Datasets/HB", {1.5f, 3.0f, -999.0f, 2.0f}}});
    t.init("CONSTANT_GRAIN_SIZE 0.2\nHARDBOTTOM_DATASET Datasets/HB\n");
    const sed_bed_state& b = t.bed();
    EXPECT_EQ(b.hbot(1), -2.0f);
    EXPECT_EQ(b.hbot(2), -3.0f);
    EXPECT_EQ(b.hbot(3), -999.0f);
    EXPECT_EQ(b.hbot(4), -2.0f);
    EXPECT_EQ(b.hbot(5), -999.0f);
    EXPECT_EQ(b.hbcells.vec(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(b.hbelev.vec(), (std::vector<real>{-2.0f, -3.0f, -2.0f}));
    EXPECT_TRUE(t.s().hardbottom_on);
    EXPECT_EQ(t.s().hardbottom_count, 3);
    EXPECT_TRUE(has_tokens(t.lines(), {"WARNING: Specified hard bottom above bed elevation", "Cell: 1",
                                       "Hard bottom depth: 1.50000000 m", "Water Depth: 2.00000000 m",
                                       "Setting bed elevation as hard bottom"}))
        << ::testing::PrintToString(t.lines());
    EXPECT_EQ(t.count("  Setting bed elevation as hard bottom"), 1);
  }
  {
    init_run t;
    t.write_datasets({{"Datasets/HB", four(-999.0f)}});
    t.init("CONSTANT_GRAIN_SIZE 0.2\nHARDBOTTOM_DATASET Datasets/HB\n");
    EXPECT_FALSE(t.s().hardbottom_on);
    EXPECT_EQ(t.s().hardbottom_count, 0);
    EXPECT_TRUE(t.bed().hbcells.empty());
  }
}

}  // namespace
