// The sediment initialisation on small hand-made grids: grain properties
// of each class against the published formulas (Soulsby 1997 eq. 102 and
// eq. 77, Wu and Wang 2006, evaluated with numpy), the state it creates,
// the settings it completes, datasets it reads and the stops it makes.
// Sea water of 1025 kg/m^3 and 1.1812e-6 m^2/s throughout.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "run/prev_levels.h"
#include "sediment/init_fixture.h"

namespace {

using namespace xur;

using test::init_run;
using test::near_rel;

// Four diameters run through the default formulas and one density and viscosity, so the two scale
// factors stay the same while the class figures change. The tolerance of 2e-4 is relative and
// leaves room for the few digits given in the table; values that are mere unit conversions are
// held to 1e-6.
TEST(SedInit, GrainPropertiesOfOneClass) {
  struct row {
    const char* d_mm;
    double dstar, ws, thetacr, taucr;
  };
  // The columns depend on each other. The dimensionless diameter is dstar_factor times d in
  // metres, 22338.3 x 0.0002 = 4.4677, and the critical stress is thetacr x (2650 - 1025) x 9.81 x
  // d, for 0.2 mm 0.051862 x 3.18825 = 0.16535 Pa. A change in one column therefore has to agree
  // with the others.
  const row rows[] = {
      {"0.1", 2.2338, 0.0064937, 0.083912, 0.13377},
      {"0.2", 4.4677, 0.0225196, 0.051862, 0.16535},
      {"0.5", 11.169, 0.069100, 0.031840, 0.25378},
      {"1.0", 22.338, 0.116076, 0.030606, 0.48790},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.d_mm);
    init_run t;
    t.init(std::string("CONSTANT_GRAIN_SIZE ") + r.d_mm + "\n");
    const sed_params& s = t.s();
    // Submerged gravity is g (2650 / 1025 - 1) = 9.81 x 1.585366 = 15.5524 m/s^2. The next factor
    // is the cube root of this over the viscosity squared, so both must be ready before any class
    // gets its dimensionless diameter.
    EXPECT_TRUE(near_rel(s.subgrav, 15.5524, 2e-4));
    EXPECT_TRUE(near_rel(s.dstar_factor, 22338.3, 2e-4));
    // The card gives millimetres while the classes and the bed hold metres.
    const double d = std::stod(r.d_mm) / 1000.0;
    EXPECT_TRUE(near_rel(t.props().diam(1), d, 1e-6));
    EXPECT_TRUE(near_rel(t.props().dstar(1), r.dstar, 2e-4));
    EXPECT_TRUE(near_rel(t.props().wsfall(1), r.ws, 2e-4));
    EXPECT_TRUE(near_rel(t.props().thetacr(1), r.thetacr, 2e-4));
    EXPECT_TRUE(near_rel(t.props().taucr(1), r.taucr, 2e-4));
    EXPECT_TRUE(near_rel(t.props().coreysf(1), 0.7, 1e-6));
    // Cells 5 and 6 are ghost cells, and they must hold bed values as well. With a single size d90
    // is set to 2.5 d, and the one class makes up the whole top layer, hence a fraction of exactly
    // 1.
    for (int i = 1; i <= 6; ++i) {
      EXPECT_TRUE(near_rel(t.bed().d50(i), d, 1e-6));
      EXPECT_TRUE(near_rel(t.bed().d90(i), 2.5 * d, 1e-6));
      EXPECT_EQ(t.bed().pbk(i, 1, 1), 1.0f);
    }
  }
}

// Fresh water moves the figures: Soulsby 0.02617 m/s for 0.2 mm.
TEST(SedInit, GrainPropertiesFollowTheWater) {
  init_run t;
  // Density and viscosity have to be in place before init, which derives the grain properties from
  // them once. The same 0.2 mm grain falls at 0.02252 m/s in the sea water of the other tests.
  t.run->flow_constants.water_density = 1000.0f;
  t.run->flow_constants.kin_viscosity = 1e-6f;
  t.init("CONSTANT_GRAIN_SIZE 0.2\n");
  EXPECT_TRUE(near_rel(t.props().wsfall(1), 0.026169, 2e-4));
}

// What a class block can choose, and a block without a shape factor takes
// the card's (the Corey card has effect).
TEST(SedInit, ClassOptions) {
  struct row {
    const char* block;
    double ws, thetacr, taucr;  // < 0: not checked
  };
  // The factor between Shields number and stress for 0.2 mm, 3.18825 Pa. It works in both
  // directions: a given stress of 0.2 Pa yields the Shields number 0.2 / 3.18825 = 0.062730, and a
  // given Shields number of 0.05 yields 0.1594 Pa.
  const double F = 2e-4 * 9.81 * 1625;
  const row rows[] = {
      {"  CRITICAL_SHEAR_STRESS 0.2\n", 0.0225196, 0.062730, 0.2},
      {"  CRITICAL_SHIELDS 0.05\n", -1, 0.05, 0.05 * F},
      {"  CRITICAL_SHEAR_FORMULA WU\n", -1, 0.057508, 0.057508 * F},
      {"  FALL_VELOCITY 0.01\n", 0.01, 0.051862, -1},
      {"  FALL_VELOCITY_FORMULA WU\n", 0.017083, -1, -1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.block);
    init_run t;
    // The diameter comes first in the block and each row adds one option, so whatever the option
    // leaves alone keeps its default. The fall velocity row shows this: the Shields number remains
    // 0.051862.
    t.init(std::string("SEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER 0.2\n") + r.block + "SEDIMENT_SIZE_CLASS_END\n");
    if (r.ws > 0) {
      EXPECT_TRUE(near_rel(t.props().wsfall(1), r.ws, 2e-4));
    }
    if (r.thetacr > 0) {
      EXPECT_TRUE(near_rel(t.props().thetacr(1), r.thetacr, 2e-4));
    }
    if (r.taucr > 0) {
      EXPECT_TRUE(near_rel(t.props().taucr(1), r.taucr, 2e-4));
    }
  }
  {
    init_run t;
    // The card stands outside the block, and the block picks the WU fall velocity because that
    // formula responds to the shape factor. The result can then be compared with the 0.017083 m/s
    // found for the default factor of 0.7.
    t.init("SEDIMENT_COREY_SHAPE_FACTOR 0.9\nSEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER 0.2\n  FALL_VELOCITY_FORMULA WU\n"
           "SEDIMENT_SIZE_CLASS_END\n");
    EXPECT_TRUE(near_rel(t.props().coreysf(1), 0.9, 1e-6));
    EXPECT_GT(t.props().wsfall(1), 0.017083f);  // rounder grains settle faster
  }
  {
    init_run t;
    // A SHAPE inside the block takes precedence over the card: with 0.7 restored the fall velocity
    // returns to the default figure, although the card still says 0.9.
    t.init("SEDIMENT_COREY_SHAPE_FACTOR 0.9\nSEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER 0.2\n  SHAPE 0.7\n"
           "  FALL_VELOCITY_FORMULA WU\nSEDIMENT_SIZE_CLASS_END\n");
    EXPECT_TRUE(near_rel(t.props().coreysf(1), 0.7, 1e-6));
    EXPECT_TRUE(near_rel(t.props().wsfall(1), 0.017083, 2e-4));
  }
}

// Each bad set of cards must end the initialisation and print lines that name the cause.
TEST(SedInit, StopsOnGrainsThatCannotBeModelled) {
  struct row {
    const char* cards;
    std::vector<std::string> lines;
  };
  // The first two rows sit on the limit itself: a grain density equal to that of the water and a
  // fall velocity of exactly zero are both refused. The fourth shows that a given fall velocity
  // does not make up for a missing grain size.
  const row rows[] = {
      {"CONSTANT_GRAIN_SIZE 0.2\nSEDIMENT_DENSITY 1025\n",
       {"ERROR: Sediment density must be larger than the water density", " SEDIMENT_DENSITY: 1025.00000 kg/m^3",
        " Water density: 1025.00000 kg/m^3"}},
      {"CONSTANT_GRAIN_SIZE 0.2\nSEDIMENT_FALL_VELOCITY 0\n", {"ERROR: Problem specifying sediment fall velocity"}},
      {"SEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER 0.2\n  CRITICAL_SHEAR_STRESS -0.1\nSEDIMENT_SIZE_CLASS_END\n",
       {"ERROR: Problem specifying incipient motion"}},
      {"SEDIMENT_FALL_VELOCITY 0.02\n", {"ERROR: Missing grain size for ", " Size class: 1"}},
      {"", {"ERROR: Missing grain size for ", " Size class: 1"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    // A fresh run for each row keeps the console lines of one stop from satisfying the check of
    // the next.
    init_run t;
    EXPECT_TRUE(t.init_stops(r.cards));
    EXPECT_TRUE(test::has_tokens(t.console.lines(), r.lines)) << ::testing::PrintToString(t.console.lines());
  }
}

TEST(SedInit, StateArraysAndTheirStartValues) {
  // One class on six cells, ghosts included, gives the sizes expected below: cells by classes for
  // the two-dimensional arrays, cells alone for the others.
  init_run t;
  t.init("CONSTANT_GRAIN_SIZE 0.2\n");
  const int n = 6;
  sed_conc_state& c = t.conc();
  for (const array2<real>* a : {&c.Ctk, &c.Ctk1, &c.Ctkstar, &c.CtstarP, &c.crefk, &c.epsk, &c.dCtkx, &c.dCtky,
                                &c.Sb, &c.slopek, &c.ubk}) {
    EXPECT_EQ(a->size1(), n);
    EXPECT_EQ(a->size2(), 1);
    for (real v : a->vec()) EXPECT_EQ(v, 0.0f);
  }
  for (const array2<real>* a : {&c.btk, &c.btk1, &c.Beta_s}) {
    for (real v : a->vec()) EXPECT_EQ(v, 0.3f);  // TOTAL_LOAD_CORR_FACTOR_CONSTANT
  }
  for (real v : c.rsk.vec()) EXPECT_EQ(v, 1.0f);
  for (real v : c.varsigma.vec()) EXPECT_EQ(v, 1.0f);
  for (const array1<real>* a : {&c.Ct, &c.Ctstar, &c.ctkres, &c.concres, &c.qtx, &c.qty, &t.bed().dzb}) {
    EXPECT_EQ(a->size(), n);
  }
  // The parentheses matter in these comparisons: they build n copies of the value, where braces
  // would build a list of two elements.
  EXPECT_EQ(c.fsusp.vec(), std::vector<real>(n, 1.0f));
  EXPECT_EQ(c.alphat.vec(), std::vector<real>(n, 1.0f));
  EXPECT_EQ(c.ws_cell.size(), n);
  EXPECT_EQ(t.bed().zb0.vec(), std::vector<real>(n, -2.0f));
  EXPECT_EQ(t.bed().zb1.vec(), std::vector<real>(n, -2.0f));
  EXPECT_EQ(t.bed().hbot.vec(), std::vector<real>(n, -999.0f));
  // Two-level scheme, flow only, one class, CONSTANT_LENGTH, exponential
  // profile: no second levels, no wave-induced or bed-class arrays, no
  // lengths per cell; the table of the exponential profile.
  for (const array2<real>* a : {&c.Ctk2, &c.btk2, &c.Qws, &c.QwsP, &c.adk}) EXPECT_TRUE(a->empty());
  for (const array1<real>* a : {&c.vLtot, &c.vLbed, &c.vLsus}) EXPECT_TRUE(a->empty());
  EXPECT_TRUE(t.bed().pbk1.empty());
  EXPECT_EQ(t.run->sediment.tables.profile, 1);
  EXPECT_EQ(t.run->sediment.tables.T.size1(), 120);
  // Twenty labels are there even with one class, padded to two digits. The bounds-checked at()
  // turns a shorter list into a test failure instead of a stray read.
  EXPECT_EQ(t.s().class_labels.at(0), "01");
  EXPECT_EQ(t.s().class_labels.at(19), "20");
}

TEST(SedInit, ArraysThatExistOnlyUnderTheirCondition) {
  {
    init_run t;
    // The time order is set before init because init decides from it whether to allocate the
    // second old level. That level then starts at the same correction factor of 0.3 as the others.
    t.run->clock.time_order = 2;  // THREE-LEVEL
    t.init("CONSTANT_GRAIN_SIZE 0.2\n");
    EXPECT_EQ(t.conc().Ctk2.size1(), 6);
    EXPECT_EQ(t.conc().btk2.vec(), std::vector<real>(6, 0.3f));
  }
  for (const char* method : {"MAX_BED_SUSP_LENGTH", "WGHT_AVG_BED_SUSP_LENGTH"}) {
    init_run t;
    t.init(std::string("CONSTANT_GRAIN_SIZE 0.2\nADAPTATION_LENGTH_BED 7\nADAPTATION_LENGTH_SUSPENDED 9\n"
                       "ADAPTATION_METHOD_TOTAL ") + method + "\n");
    // The fields start from the constant lengths, not from the method's result: the total is its
    // default of 10 although the larger of 7 and 9 would be 9.
    EXPECT_EQ(t.conc().vLtot.vec(), std::vector<real>(6, 10.0f));
    EXPECT_EQ(t.conc().vLbed.vec(), std::vector<real>(6, 7.0f));
    EXPECT_EQ(t.conc().vLsus.vec(), std::vector<real>(6, 9.0f));
  }
  for (const char* method : {"CONSTANT_TIME", "CONSTANT_EROS_DEPO_LENGTH"}) {
    init_run t;
    t.init(std::string("CONSTANT_GRAIN_SIZE 0.2\nADAPTATION_METHOD_TOTAL ") + method + "\n");
    EXPECT_TRUE(t.conc().vLtot.empty());
  }
  {
    init_run t;
    // A constant correction factor given by card needs no concentration profile, so the profile is
    // 0 and no table is built; the factor itself fills btk.
    t.init("CONSTANT_GRAIN_SIZE 0.2\nTOTAL_LOAD_CORR_FACTOR_CONSTANT 0.5\n");
    EXPECT_EQ(t.run->sediment.tables.profile, 0);
    EXPECT_TRUE(t.run->sediment.tables.T.empty());
    EXPECT_EQ(t.conc().btk.vec(), std::vector<real>(6, 0.5f));
  }
  {
    init_run t;
    t.init("CONSTANT_GRAIN_SIZE 0.2\nCONCENTRATION_PROFILE ROUSE\n");
    EXPECT_EQ(t.run->sediment.tables.profile, 2);
  }
}

TEST(SedInit, CompletedSettings) {
  {
    init_run t;
    t.init("CONSTANT_GRAIN_SIZE 0.2\nREPOSE_ANGLE 32\nCONCENTRATION_CAPACITY_MAX 2000\n");
    // The card takes degrees and the setting ends up as the tangent: tan 32 degrees = 0.62487.
    EXPECT_TRUE(near_rel(t.s().repose_angle, 0.62487, 1e-5));
    // The requested 2000 kg/m^3 is more than the solids in a bed of porosity 0.4 can weigh, so it
    // is cut to that. The default of 200 in the next case lies below the limit and is left alone.
    EXPECT_TRUE(near_rel(t.s().concentration_capacity_max, 1590.0, 1e-6));  // (1 - 0.4) 2650
    EXPECT_EQ(t.s().bedslope_transport_formulation, bedslope_none);
    EXPECT_EQ(t.s().sediment_max_iterations, 18);
  }
  {
    init_run t;
    t.init("CONSTANT_GRAIN_SIZE 0.2\n");
    EXPECT_EQ(t.s().concentration_capacity_max, 200.0f);
    EXPECT_EQ(t.s().hiding_exposure_formula, hiding_formula_wu);  // one class without a D50 map
    EXPECT_EQ(t.s().schmidt_number, 1.0f);
    EXPECT_EQ(t.s().sediment_constant_mix_coeff, 0.0f);
    EXPECT_TRUE(near_rel(t.s().watanabe_coef, 0.5 / 1025 / 9.81, 1e-5));
  }
  {
    // 100,000 cells, 3 classes, factor 1: trunc(10 x 0.15 x 3^0.7) + 18.
    init_run t(100000);
    t.init("MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.5\nSEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 1\n");
    // 3^0.7 is 2.158, which makes the product 3.24; truncated to 3 it gives 18 + 3 = 21. On the
    // small grid of the first case nothing is added and the count is 18.
    EXPECT_EQ(t.s().sediment_max_iterations, 21);
    EXPECT_EQ(t.s().hiding_exposure_formula, hiding_formula_wu);
  }
  {
    init_run t;
    // Reading and initialising are done separately here so that a count can be set in between. The
    // 3 is kept as a user's choice in place of the computed 18, but raised to the lower limit of
    // 5.
    t.read("CALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\n");
    t.s().sediment_max_iterations = 3;
    sed_init(*t.run);
    EXPECT_EQ(t.s().sediment_max_iterations, 5);
  }
  {
    init_run t;
    t.init("CONSTANT_GRAIN_SIZE 0.2\nSEDIMENT_CONSTANT_MIX_COEFF 0.001\n");
    // The Schmidt number divides the eddy viscosity, so a value this large leaves practically no
    // turbulent part and the constant coefficient determines the mixing.
    EXPECT_EQ(t.s().schmidt_number, 1e25f);
    EXPECT_EQ(t.s().sediment_constant_mix_coeff, 0.001f);
  }
  {
    // NONE: the coefficient still exists, at 1 (every capacity formula
    // divides by it).
    init_run t;
    t.init("CONSTANT_GRAIN_SIZE 0.2\nHIDING_EXPOSURE_FORMULA NONE\n");
    EXPECT_EQ(t.s().hiding_exposure_formula, hiding_formula_none);
    EXPECT_EQ(t.conc().varsigma.vec(), std::vector<real>(6, 1.0f));
  }
  // With no coefficient on the cards, the default of the hiding exponent follows the transport
  // formula, so init has to know the formula before it fills in the coefficient.
  const std::pair<const char*, real> coefficients[] = {
      {"LUND-ORVA", 1.0f}, {"VAN_RIJN", 0.3f}, {"WATANABE", 0.5f}, {"SOULSBY", 0.3f}, {"WU", 0.6f}};
  for (const auto& [formula, coefficient] : coefficients) {
    init_run t;
    t.init(std::string("CONSTANT_GRAIN_SIZE 0.2\nTRANSPORT_FORMULA ") + formula + "\n");
    EXPECT_EQ(t.s().hiding_exposure_coefficient, coefficient) << formula;
  }
}

TEST(SedInit, ClassLabelsBeyondTwenty) {
  // 25 sizes from 0.05 to 1.25 mm with equal fractions, five classes more than the default list
  // has labels for. The list must grow and carry on the numbering.
  std::string sizes = "MULTIPLE_GRAIN_SIZES 25";
  for (int k = 1; k <= 25; ++k) sizes += " " + std::to_string(0.05 * k);
  init_run t;
  std::string fractions = "SEDIMENT_SIZE_CLASS_FRACTIONS 25";
  for (int k = 1; k <= 25; ++k) fractions += " 1";
  t.init(sizes + "\n" + fractions + "\n");
  const auto& labels = t.s().class_labels;
  // An assertion that ends the test, since the indexing below would run past the end of a shorter
  // list.
  ASSERT_EQ(labels.size(), 25u);
  EXPECT_EQ(labels[0], "01");
  EXPECT_EQ(labels[19], "20");
  EXPECT_EQ(labels[20], "21");
  EXPECT_EQ(labels[24], "25");
}

TEST(SedInit, WavesAndRunModes) {
  {
    init_run t;
    t.init("CONSTANT_GRAIN_SIZE 0.2\nWAVE_INDUCED_SED_TRANS ON\n");
    // The switch is turned off although the card asks for it, and with it off the wave-induced
    // arrays are not allocated.
    EXPECT_FALSE(t.s().wave_induced_sed_trans);  // flow only
    EXPECT_TRUE(t.conc().Qws.empty());
  }
  {
    init_run t;
    // The run mode must be set before init, which uses it to decide whether the switch may stay
    // on.
    t.run->control.run_mode = mode_coupled;
    t.init("CONSTANT_GRAIN_SIZE 0.2\nWAVE_INDUCED_SED_TRANS ON\nONSHORE_SED_TRANS_SCALE_FACTOR 2\n"
           "ROLLER_SED_TRANS_SCALE_FACTOR 3\nUNDERTOW_SED_TRANS_SCALE_FACTOR 5\n");
    EXPECT_TRUE(t.s().wave_induced_sed_trans);
    // The onshore factor multiplies the roller factor, 2 x 3 = 6, and stands alone for the
    // asymmetry part. The undertow factor is not scaled by it and stays 5 for both suspended and
    // bed load.
    EXPECT_EQ(t.s().fac_roller_susp, 6.0f);
    EXPECT_EQ(t.s().fac_asym_bed, 2.0f);
    EXPECT_EQ(t.s().fac_undertow_susp, 5.0f);
    EXPECT_EQ(t.s().fac_undertow_bed, 5.0f);
    EXPECT_EQ(t.conc().Qws.size1(), 6);
  }
  {
    // Constant waves make the run one with waves, which keeps the
    // wave-induced transport, and fill every wave field.
    init_run t;
    // The depth is needed before init because wave length and orbital velocity are computed from
    // it. For 8 s in 5 m of water linear theory gives 53.08 m, and with a height of 1 m an orbital
    // velocity of pi / (8 sinh(2 pi 5 / 53.08)) = 0.626 m/s.
    t.run->flow.h.fill(5.0f);
    t.init("CONSTANT_GRAIN_SIZE 0.2\nWAVE_INDUCED_SED_TRANS ON\nCONSTANT_WAVE_HEIGHT 1\nCONSTANT_WAVE_PERIOD 8\n");
    EXPECT_EQ(t.run->control.run_mode, 5);
    EXPECT_TRUE(t.s().wave_induced_sed_trans);
    const wave_on_flow& w = t.run->coupling.waves;
    EXPECT_EQ(w.Whgt.vec(), std::vector<real>(6, 1.0f));
    EXPECT_EQ(w.Wper.vec(), std::vector<real>(6, 8.0f));
    EXPECT_TRUE(near_rel(w.Wlen(3), 53.08, 1e-3));
    EXPECT_TRUE(near_rel(w.Worb(3), 0.62631, 1e-3));
    EXPECT_TRUE(near_rel(w.Worbrep(3), 0.41783, 1e-3));
  }
}

// A D50 map: per cell d50 and d90 in metres, the class from the card or
// else from the map's mean, and PARKER as the hiding default.
TEST(SedInit, D50Map) {
  {
    init_run t;
    // The map holds one value in millimetres for each of the four inner cells, and must be written
    // before init reads it.
    t.write_datasets({{"Datasets/D50", {0.1f, 0.2f, 0.3f, 0.4f}}});
    t.init("TRANSPORT_GRAIN_SIZE 0.3\nD50_DATASET Datasets/D50\n");
    EXPECT_TRUE(t.s().variable_d50);
    // The class keeps the 0.3 mm of its card even though the map averages 0.25 mm, while the bed
    // follows the map: cell 4 has d90 = 2.5 x 0.4 mm = 1 mm.
    EXPECT_TRUE(near_rel(t.props().diam(1), 3e-4, 1e-6));
    EXPECT_TRUE(near_rel(t.bed().d50(2), 2e-4, 1e-6));
    EXPECT_TRUE(near_rel(t.bed().d90(4), 1e-3, 1e-6));
    EXPECT_EQ(t.s().hiding_exposure_formula, hiding_formula_parker);
  }
  {
    init_run t;
    t.write_datasets({{"Datasets/D50", {0.1f, 0.2f, 0.3f, 0.4f}}});
    t.init("D50_DATASET Datasets/D50\n");
    EXPECT_TRUE(t.s().gs_from_d50);
    // Without a card the class takes the mean, (0.1 + 0.2 + 0.3 + 0.4) / 4 = 0.25 mm.
    EXPECT_TRUE(near_rel(t.props().diam(1), 2.5e-4, 1e-6));
  }
  {
    // The constant grain size wins: the map is not read.
    init_run t;
    // The grid file exists but has no Datasets/D50 in it, so an attempt to read the map would find
    // nothing.
    t.write_datasets({{"Datasets/Other", {1, 1, 1, 1}}});
    t.init("D50_DATASET Datasets/D50\nCONSTANT_GRAIN_SIZE 0.2\n");
    EXPECT_FALSE(t.s().variable_d50);
    for (real d : t.bed().d50.vec()) EXPECT_TRUE(near_rel(d, 2e-4, 1e-6));
  }
}

// SPATIAL_LENGTH: the lengths come from a map, in which a length of 0 or
// less stops the run naming where it lies.
TEST(SedInit, AdaptationLengthMap) {
  {
    init_run t;
    t.write_datasets({{"Datasets/Length", {5, 10, 20, 40}}});
    t.init("CONSTANT_GRAIN_SIZE 0.2\nADAPTATION_METHOD_TOTAL SPATIAL_LENGTH\n"
           "ADAPTATION_LENGTH_DATASET case_grid.h5 Datasets/Length\n");
    EXPECT_EQ(t.conc().vLtot(3), 20.0f);
    EXPECT_EQ(t.conc().vLtot(5), 10.0f);  // ghost cells keep ADAPTATION_LENGTH_TOTAL
  }
  {
    init_run t;
    // The zero lies in the third value, and the message must report it as cell 3, counting from 1.
    t.write_datasets({{"Datasets/Length", {5, 10, 0, 40}}});
    EXPECT_TRUE(t.init_stops("CONSTANT_GRAIN_SIZE 0.2\nADAPTATION_METHOD_TOTAL SPATIAL_LENGTH\n"
                             "ADAPTATION_LENGTH_DATASET " + t.run->files.grid_file + " Datasets/Length\n"));
    EXPECT_TRUE(test::has_tokens(t.console.lines(), {"ERROR: Adaptation length must be larger than 0",
                                               "File: " + t.run->files.grid_file, "Path: Datasets/Length",
                                               "Cell: 3", "Adaptation length: 0.00000000 m"}))
        << ::testing::PrintToString(t.console.lines());
  }
  {
    init_run t;
    EXPECT_TRUE(t.init_stops("CONSTANT_GRAIN_SIZE 0.2\nADAPTATION_METHOD_TOTAL SPATIAL_LENGTH\n"));
    EXPECT_TRUE(test::has_tokens(t.console.lines(), {"ERROR: Missing adaptation length dataset",
                                               "Card: ADAPTATION_LENGTH_DATASET"}));
  }
}

// The driver's previous levels keep the mixing layer's fractions: the top
// layer of the bed, cell by class.
TEST(SedInit, PreviousLevelsKeepTheTopLayer) {
  init_run t;
  t.init("MULTIPLE_GRAIN_SIZES 2 0.2 0.5\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\nBED_LAYERS_MAX_NUMBER 3\n");
  sed_bed_state& b = t.bed();
  // Sizes are checked with assertions first, because the comparisons below index up to cell 6 and
  // class 2.
  ASSERT_EQ(b.pbk1.size1(), 6);
  ASSERT_EQ(b.pbk1.size2(), 2);
  // Every entry gets a distinct value made of layer, class and cell, so a mixed-up index shows:
  // cell 6, class 2 is 12.06 in the top layer and 22.06 in the second.
  for (int l = 1; l <= b.pbk.size3(); ++l)
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= 6; ++i) b.pbk(i, k, l) = static_cast<real>(l * 10 + k) + 0.01f * static_cast<real>(i);
  t.run->clock.implicit_weight = -1.0f;
  store_prev_levels(*t.run);
  EXPECT_EQ(b.pbk1(4, 1), b.pbk(4, 1, 1));
  EXPECT_EQ(b.pbk1(6, 2), b.pbk(6, 2, 1));
  // Guards against a copy taken from the second layer, and confirms that the layers really differ.
  EXPECT_NE(b.pbk1(6, 2), b.pbk(6, 2, 2));
}

}  // namespace
