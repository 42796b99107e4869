// Bottom and wall friction: the cards, the summary, the per-cell roughness
// with its conversions, and the bed stress with and without waves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "frame/card_values.h"
#include "hydro/bed_friction.h"
#include "hydro/friction.h"
#include "hydro/wave_current_stress.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"
#include "support/grid_builder.h"
#include "support/hand_grid.h"

using namespace xur;
using xur::test::as_written;
using xur::test::captured_run;
using xur::test::flow_run_fixture;

namespace {

// One run with a grid of n x 1 unit cells and the flow arrays the friction
// reads, at rest.
struct FrictionCells : ::testing::Test, captured_run {
  FrictionCells() : captured_run("fric") {}
  void grid(int n) {
    std::vector<real> xe;
    for (int i = 0; i <= n; ++i) xe.push_back(static_cast<real>(i));
    test::build_rect_grid(*run, test::cartesian_rects(xe, {0, 1}));
    const int nd = run->geometry.ncellsD;
    flow_state& f = run->flow;
    for (auto* a : {&f.h, &f.u, &f.v, &f.uv, &f.us, &f.vs}) a->resize(nd, 0.0f);
    run->control.run_mode = mode_flow_alone;
    run->clock.solution_scheme = 0;
  }
  void cards(const std::string& text) {
    fric_default(*run);
    card_stream cs;
    cs.open_text(text);
    while (cs.next_line()) ASSERT_TRUE(fric_cards(*run, cs, cs.keyword())) << cs.line();
  }
  friction_state& fr() { return run->hydro.friction; }
  flow_state& flow() { return run->flow; }
};

TEST_F(FrictionCells, ConversionsOfEachKindOfInput) {
  struct conversion_case {
    std::string cards;
    real h;
    real cfrict, cmann, z0;  // expected; < 0: not checked
    real tol = 1e-6f;        // relative, of cfrict
  };
  const real g = 9.81f;
  const std::vector<conversion_case> cases = {
      // 9.81 x 0.025^2 / 1^0.3333, and with the depth capped at 10 m.
      {"MANNINGS_N_CONSTANT 0.025", 1.0f, 6.13125e-3f, 0.025f, 1.0f / std::exp(0.4f / std::sqrt(6.13125e-3f) + 1)},
      {"MANNINGS_N_CONSTANT 0.025", 20.0f, 2.8460926e-3f, 0.025f, -1},
      // Nikuradse: z0 = ks / 30; the depth-averaged log law at h 1 m, z0
      // 1 mm gives 0.004584 (Soulsby 1997).
      {"ROUGHNESS_HEIGHT_CONSTANT 0.03", 1.0f, 0.004584f, -1, 0.001f, 1e-4f},
      {"ROUGHNESS_HEIGHT_CONSTANT 30 mm", 1.0f, 0.004584f, -1, 0.001f, 1e-4f},
      {"BOTTOM_FRICTION_COEF_CONSTANT 0.0025", 2.0f, 0.0025f,
       std::sqrt(0.0025f * std::pow(2.0f, 0.3333f) / g), 2.0f / std::exp(0.4f / 0.05f + 1.0f)},
      {"BOTTOM_FRICTION_COEF_CONSTANT 0.0025", 30.0f, 0.0025f,
       std::sqrt(0.0025f * std::pow(10.0f, 0.3333f) / g), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards + " at h " + std::to_string(c.h));
    restart();
    grid(1);
    cards(c.cards);
    fric_init(*run);
    flow().h(1) = c.h;
    fric_update(*run);
    if (c.cfrict >= 0) {
      EXPECT_NEAR(fr().cfrict(1), c.cfrict, c.tol * c.cfrict);
    }
    if (c.cmann >= 0) {
      EXPECT_NEAR(fr().cmann(1), c.cmann, 1e-6 * c.cmann);
    }
    if (c.z0 >= 0) {
      EXPECT_NEAR(fr().z0(1), c.z0, 1e-5 * c.z0);
    }
    // At rest: no stress, the friction velocity of the floor.
    EXPECT_EQ(fr().taub(1), 0.0f);
    EXPECT_FLOAT_EQ(fr().ustar(1), std::sqrt(1e-15f));
  }
}

TEST_F(FrictionCells, RoughnessAsDeepAsTheWaterIsBoundedAndWarnedOnce) {
  grid(2);
  cards("ROUGHNESS_HEIGHT_CONSTANT 0.03");
  fric_init(*run);
  // h = e z0 in both cells: h/z0 is raised to e^2, cd = (0.4 / (2 - 1))^2.
  flow().h(1) = flow().h(2) = std::exp(1.0f) * 0.001f;
  fric_update(*run);
  fric_update(*run);
  EXPECT_NEAR(fr().cfrict(1), 0.16f, 1e-6);
  EXPECT_NEAR(fr().cfrict(2), 0.16f, 1e-6);
  EXPECT_EQ(count("WARNING: Roughness length too large for the water depth"), 1);
}

TEST_F(FrictionCells, NoCardGivesManningsNWithAWarningAndGhostsTakeTheirNeighbour) {
  grid(2);
  cards("");
  fr().fric_file = "ignored.h5";  // a file without a dataset path is no input either
  fric_init(*run);
  EXPECT_TRUE(console_has({"", "WARNING: Invalid bottom friction specification",
                           "  Using a constant Manning's N equal to 0.025", ""}));
  EXPECT_TRUE(std::find(file().begin(), file().end(), "WARNING: Invalid bottom friction specification") !=
              file().end());
  EXPECT_EQ(fr().fric_input, fric_input_manning);
  EXPECT_TRUE(fr().fric_constant);
  const grid_geometry& g = run->geometry;
  flow().h.fill(1.0f);
  fric_update(*run);
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) {
    // Ghosts keep what the initialisation gave them: Manning's n of their
    // neighbour, no drag coefficient yet.
    EXPECT_EQ(fr().cmann(i), 0.025f) << i;
    EXPECT_EQ(fr().cfrict(i), 0.0f) << i;
    EXPECT_EQ(fr().z0(i), 0.0f) << i;
  }
  EXPECT_EQ(fr().fric_slope.size(), g.ncellsD);
  EXPECT_EQ(fr().fric_slope(1), 1.0f);
  EXPECT_EQ(fr().fric_work.size(), g.ncellsD);
}

TEST_F(FrictionCells, LinearFrictionDividesByTheSpeedOfTheSameUpdate) {
  grid(1);
  cards("LINEAR_BOTTOM_FRICTION_COEF_CONSTANT 0.002");
  fric_init(*run);
  const real rho = run->flow_constants.water_density;
  flow().h(1) = 2.0f;
  fric_update(*run);
  EXPECT_EQ(fr().taub(1), 0.0f);
  // The cell moves off from rest: tau / rho = r h |U|, not 1e15 times that.
  flow().u(1) = 0.3f;
  flow().v(1) = 0.4f;
  fric_update(*run);
  EXPECT_NEAR(fr().taub(1) / rho, 0.002f, 1e-8);
  EXPECT_NEAR(fr().cfrict(1) * fr().uelwc(1), 0.002f * 2.0f, 1e-7);
  // A crawling cell: the floor of 0.001 m/s keeps cd x uelwc below r h.
  flow().u(1) = 1e-5f;
  flow().v(1) = 0.0f;
  fric_update(*run);
  EXPECT_LE(fr().cfrict(1) * fr().uelwc(1), 0.002f * 2.0f);
  EXPECT_NEAR(fr().cfrict(1), 0.002f * 2.0f / 0.001f, 1e-3);
}

TEST_F(FrictionCells, WaveCurrentStressInTheCells) {
  grid(1);
  cards("MANNINGS_N_CONSTANT 0.025");
  fric_init(*run);
  const real rho = run->flow_constants.water_density;
  flow_state& f = flow();
  f.h(1) = 2.0f;
  f.u(1) = 0.6f;
  f.v(1) = -0.2f;
  f.us(1) = 0.1f;
  f.vs(1) = 0.05f;
  wave_on_flow& w = run->coupling.waves;
  for (auto* a : {&w.Worb, &w.Worbrep, &w.Wper, &w.Wang}) a->resize(run->geometry.ncellsD, 0.0f);

  // A flow-only run uses the current alone, whatever the model.
  fr().wavcur_model = wavcur_data13;
  fric_update(*run);
  const real cd = fr().cfrict(1);
  EXPECT_FLOAT_EQ(fr().taub(1), rho * cd * (0.36f + 0.04f));

  // QUAD without waves: the current-only stress of the velocity relative to
  // the wave mass flux.
  run->control.run_mode = mode_coupled;
  fr().wavcur_model = wavcur_quad;
  fric_update(*run);
  const bed_stress rel = bed_stress_current(rho, cd, 0.5f, -0.25f);
  EXPECT_FLOAT_EQ(fr().taub(1), rel.tau);
  EXPECT_FLOAT_EQ(f.uv(1), rel.speed);
  EXPECT_FLOAT_EQ(fr().uelwc(1), rel.speed);

  // Orbital velocities of 1 mm/s or less are no waves: every other model
  // falls back to rho cd |U|^2 of the current itself.
  w.Worb(1) = 0.5f;
  w.Worbrep(1) = 0.001f;
  w.Wper(1) = 8.0f;
  w.Wang(1) = 0.3f;
  for (int m = wavcur_data2; m <= wavcur_gm79; ++m) {
    SCOPED_TRACE(wavcur_model_names[static_cast<std::size_t>(m)]);
    fr().wavcur_model = m;
    set_wave_current_model(fr());
    fric_update(*run);
    // HT91 takes its own drag coefficient from the depth and z0.
    const real cdm = m == wavcur_ht91 ? drag_coef_table(fr().wc_coef_table, 2.0f, fr().z0(1)) : cd;
    EXPECT_FLOAT_EQ(fr().taub(1), rho * cdm * 0.4f);
    EXPECT_FLOAT_EQ(f.uv(1), std::sqrt(0.4f));
  }

  // With waves the stress grows, and the boundary points get the same
  // factor cd x uelwc as the cells.
  w.Worbrep(1) = 0.4f;
  for (int m = wavcur_quad; m <= wavcur_gm79; ++m) {
    SCOPED_TRACE(wavcur_model_names[static_cast<std::size_t>(m)]);
    fr().wavcur_model = m;
    set_wave_current_model(fr());
    fric_update(*run);
    EXPECT_GT(fr().uelwc(1), 1.05f * f.uv(1));
    const real point = wavcur_stress_point(*run, 2.0f, cd, fr().z0(1), 0.6f, -0.2f, 0.1f, 0.05f, 0.5f, 0.4f, 8.0f,
                                           0.3f);
    EXPECT_FLOAT_EQ(point, cd * fr().uelwc(1));
  }
}

TEST_F(FrictionCells, Cards) {
  dir.write("rough.h5", "");
  grid(1);
  run->files.flow_path = dir.path() + "/";
  run->files.grid_file = dir.file("case_grid.h5");

  cards("WAVE_CURRENT_MEAN_STRESS DATA13");
  EXPECT_EQ(fr().wavcur_model, wavcur_data13);
  cards("WAVE-CURRENT_MEAN_STRESS F84\nWAVE_CURRENT_MEAN_STRESS DATA13");
  EXPECT_EQ(fr().wavcur_model, wavcur_data13);
  // A word of no model (data13, NONE) stops: the card chain's tests.

  // A drag-coefficient dataset read as Manning's n.
  cards("BOTTOM_FRICTION_COEF_DATASET rough.h5 Datasets/n\nBOTTOM_FRICTION_INPUT MANNING_COEF");
  EXPECT_EQ(fr().fric_input, fric_input_manning);
  EXPECT_FALSE(fr().fric_constant);
  EXPECT_EQ(fr().fric_file, dir.file("rough.h5"));
  EXPECT_EQ(fr().fric_path, "Datasets/n");
  // A path alone is a dataset of the grid file.
  cards("MANNINGS_N_CONSTANT 0.03\nROUGHNESS_DATASET Datasets/ks");
  EXPECT_EQ(fr().fric_input, fric_input_roughness);
  EXPECT_FALSE(fr().fric_constant);
  EXPECT_EQ(fr().fric_file, dir.file("case_grid.h5"));
  cards("ROUGHNESS_DATASET Datasets/ks\nBED_FRICTION_COEF 1\nBOTTOM_FRICTION_VALUE 0.004");
  EXPECT_EQ(fr().fric_input, fric_input_drag);
  EXPECT_TRUE(fr().fric_constant);
  EXPECT_FLOAT_EQ(fr().fric_value, 0.004f);

  cards("USE_WALL_FRICTION OFF\nWALL_FRICTION_FACTOR 0.5\nBEDSLOPE_FRICTION_FACTOR ON\nFLOW_BBL_STREAMING ON\n"
        "WAVE_BOTTOM_FRICTION_COEF 0.3");
  EXPECT_FALSE(fr().wall_fric_on);
  EXPECT_FLOAT_EQ(fr().wall_fric_factor, 0.5f);
  EXPECT_TRUE(fr().bed_slope_fric_on);
  EXPECT_TRUE(fr().bbl_streaming);
  EXPECT_FLOAT_EQ(fr().wavcur_coef, 0.3f);

  // Values come from the card's own line; a missing or unreadable value, or
  // an input code that names no kind, stops the run naming the card.
  for (const char* bad : {"MANNINGS_N_CONSTANT", "MANNINGS_N_CONSTANT x", "WALL_FRICTION_FACTOR 1.0.0",
                          "BED_FRICTION_COEF 7", "BED_FRICTION_COEF 0", "ROUGHNESS_HEIGHT_CONSTANT"}) {
    SCOPED_TRACE(bad);
    console.out.str("");
    EXPECT_THROW(cards(bad), fatal_stop);
    EXPECT_TRUE(console_has({"ERROR: Invalid Card Specification:", bad})) << ::testing::PrintToString(lines());
  }
  card_stream none;
  EXPECT_FALSE(fric_cards(*run, none, "MANNINGS_N"));
}

TEST_F(FrictionCells, SummaryVariants) {
  struct summary_case {
    std::string cards;
    int run_mode;
    std::vector<std::string> lines;
  };
  const std::vector<summary_case> cases = {
      {"ROUGHNESS_HEIGHT_CONSTANT 0.005", 2,
       {"  Bottom and Wall Friction", "    Constant Roughness Height:  5.000 mm", "    Wall Friction:              ON",
        "    Wall Friction Factor:        1.000", "    Bed-slope Friction Factor:  OFF"}},
      {"BOTTOM_FRICTION_COEF_CONSTANT 0.004\nUSE_WALL_FRICTION_TERMS OFF\nBED_SLOPE_FRICTION_FACTOR ON\n"
       "FLOW_BBL_STREAMING ON",
       3,
       {"  Bottom and Wall Friction", "    Constant Friction Coeff     0.004", "    Wall Friction:              OFF",
        "    Bed-slope Friction Factor:  ON", "    Wave-Current Mean Bottom Shear Stress Model: QUAD",
        "      Wave Bottom Friction Coefficient:         0.650", "    Bottom boundary layer streaming: ON"}},
      {"MANNINGS_N_DATASET /some/where/rough.h5 Datasets/n\nWAVE_CURRENT_MEAN_STRESS DATA13", 3,
       {"  Bottom and Wall Friction", "    Mannings N File:            rough.h5",
        "    Mannings N Path:            Datasets/n", "    Wall Friction:              ON",
        "    Wall Friction Factor:        1.000", "    Bed-slope Friction Factor:  OFF",
        "    Wave-Current Mean Bottom Shear Stress Model: DATA13"}},
      {"LINEAR_FRICTION_COEF_CONSTANT 0.002", 2, {"  Bottom and Wall Friction", "    Constant Linear Friction Coeff:  0.002"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    restart();
    grid(1);
    dir.write("rough.h5", "");
    run->files.flow_path = dir.path() + "/";
    // The dataset card's file is looked for under the flow path.
    std::string text = c.cards;
    const std::string where = "/some/where/";
    if (const auto at = text.find(where); at != std::string::npos) text.replace(at, where.size(), dir.path() + "/");
    cards(text);
    run->control.run_mode = c.run_mode;
    fric_print(*run);
    EXPECT_TRUE(console_has(c.lines)) << ::testing::PrintToString(lines());
    EXPECT_EQ(as_written(lines()), as_written(file()));
    if (!waves_on_flow_grid(c.run_mode)) {
      EXPECT_EQ(count("    Wave-Current Mean Bottom Shear Stress Model: QUAD"), 0);
    }
  }
}

TEST_F(FrictionCells, LinearFrictionFromADatasetStops) {
  grid(1);
  dir.write("rough.h5", "");
  run->files.flow_path = dir.path() + "/";
  cards("MANNINGS_N_DATASET rough.h5 Datasets/n\nBED_FRICTION_COEF 4");
  EXPECT_THROW(fric_print(*run), fatal_stop);
  EXPECT_TRUE(console_has({"", "ERROR: Linear bottom friction must be spatially constant"}));
  const auto f = file();
  EXPECT_TRUE(std::find(f.begin(), f.end(), "ERROR: Linear bottom friction must be spatially constant") != f.end());
}

// Roughness read from a dataset: time step 1 onto the active cells of the
// hand grid, raised to 1e-5 and turned into z0.
TEST_F(FrictionCells, RoughnessDataset) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  dir.write("make.py", R"(
import sys, h5py, numpy as np
def s(t):
    return np.array([t.encode()], dtype='S%d' % (len(t) + 1))
with h5py.File(sys.argv[1], 'w') as f:
    f.create_dataset('File Type', data=s('Nolu'))
    g = f.create_group('Datasets/ks')
    g.attrs.create('Grouptype', s('DATASET SCALAR'))
    g.attrs.create('Data Type', np.array([0], dtype='i4'))
    g.create_dataset('Times', data=np.array([0.0]), maxshape=(None,), chunks=(10,))
    g.create_dataset('Values', data=np.array([[0.0, 0.03, 9.0, 0.3, 0.003, 3e-6]], dtype='f4'),
                     maxshape=(None, 6), chunks=(1, 6))
)");
  const test::run_result r = test::run_program({test::python3, dir.file("make.py"), dir.file("rough.h5")}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  test::fill_hand_grid(run->grid, run->geometry);
  run->files.flow_path = dir.path() + "/";
  cards("ROUGHNESS_HEIGHT_DATASET rough.h5 Datasets/ks");
  fric_init(*run);
  // Active cells are grid-file cells 1, 2, 4, 5, 6.
  const std::vector<real> z0 = {1e-5f / 30, 0.001f, 0.01f, 1e-4f, 1e-5f / 30};
  for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(fr().z0(i), z0[static_cast<std::size_t>(i - 1)]) << i;

  // A dataset path that is not in the file stops the run.
  restart();
  test::fill_hand_grid(run->grid, run->geometry);
  run->files.flow_path = dir.path() + "/";
  cards("ROUGHNESS_HEIGHT_DATASET rough.h5 Datasets/none");
  EXPECT_THROW(fric_init(*run), fatal_stop);
  EXPECT_TRUE(console_has({"", "ERROR: Could not open dataset from", "   File: " + dir.file("rough.h5"),
                           "   Path: Datasets/none", "   Press Enter to continue."}));
}

struct FrictionRun : flow_run_fixture {};

// The whole start-up of a card file without any friction card.
TEST_F(FrictionRun, NoFrictionCardInAFlowOnlyRun) {
  cards("HYDRO_TIMESTEP 60\nWAVE_CURRENT_MEAN_STRESS DATA2\nINCLUDE_VEGETATION ON\nEND_PARAMETERS\n");
  flow_startup(*run);
  const std::vector<std::string> warning = {"", "WARNING: Invalid bottom friction specification",
                                            "  Using a constant Manning's N equal to 0.025", ""};
  const std::vector<std::string> block = {"  Bottom and Wall Friction", "    Constant Mannings N:        0.025",
                                          "    Wall Friction:              ON",
                                          "    Wall Friction Factor:        1.000",
                                          "    Bed-slope Friction Factor:  OFF"};
  EXPECT_TRUE(console_has(warning));
  EXPECT_TRUE(console_has(block));
  EXPECT_TRUE(console_has({"INCLUDE_VEGETATION not found"}));
  const auto f = as_written(file());
  EXPECT_NE(std::search(f.begin(), f.end(), warning.begin(), warning.end()), f.end());
  EXPECT_NE(std::search(f.begin(), f.end(), block.begin(), block.end()), f.end());
  for (const auto& l : lines()) EXPECT_EQ(l.find("Wave-Current"), std::string::npos) << l;
  // The start state has the friction and viscosity of the water at rest.
  const model_run& r = *run;
  EXPECT_NEAR(r.hydro.friction.cfrict(1), drag_from_manning(0.025f, r.flow.h(1), 10.0f), 1e-9);
  EXPECT_EQ(r.flow.visk.size1(), r.geometry.nfacemax);
}

// A friction dataset card whose path is not in the file ends the program
// with status 1 after the message.
TEST(FrictionProgram, MissingFrictionDatasetStopsTheRun) {
  test::scratch_dir dir("fricprog");
  dir.write("case.xrcards", test::make_grid(dir) + "HYDRO_TIMESTEP 60\nDURATION_RUN 0.1\n"
                                                    "MANNINGS_N_DATASET case_grid.h5 Datasets/NoSuchPath\n"
                                                    "END_PARAMETERS\n");
  const test::run_result r = test::run_program({test::program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  const std::vector<std::string> out = test::split_lines(r.output);
  const auto at = std::find(out.begin(), out.end(), "ERROR: Could not open dataset from");
  ASSERT_NE(at, out.end()) << r.output;
  ASSERT_EQ(out.end() - at, 3) << "the message ends the output: no wait for a pipe or a file";
  EXPECT_EQ(at[1].rfind("   File: ", 0), 0u) << at[1];
  EXPECT_EQ(at[1].substr(at[1].size() - 12), "case_grid.h5");
  EXPECT_EQ(at[2], "   Path: Datasets/NoSuchPath");
  const auto diag = test::read_lines(dir.file("XUR_DIAG.txt"));
  EXPECT_NE(std::find(diag.begin(), diag.end(), "ERROR: Could not open dataset from"), diag.end());
}

}  // namespace
