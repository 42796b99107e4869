// Eddy viscosity: the turbulence models on hand values, the upper limit,
// dry cells, the wall and dry-edge rule and the face values.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "grid/geometry_unstructured.h"
#include "grid/grid_cards.h"
#include "grid/mesh_reader.h"
#include "hydro/eddy_viscosity.h"
#include "hydro/hydro_params.h"
#include "numerics/interpolation.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"

using namespace xur;

namespace {

struct EddyViscosity : ::testing::Test, test::captured_run {
  EddyViscosity() : captured_run("eddy") {}
  // n x n cells of 10 m (100 m^2), every cell wet and at rest.
  void grid(int n) {
    std::vector<real> e;
    for (int i = 0; i <= n; ++i) e.push_back(10.0f * static_cast<real>(i));
    test::build_rect_grid(*run, test::cartesian_rects(e, e));
    const grid_geometry& g = run->geometry;
    const int nd = g.ncellsD;
    flow_state& f = run->flow;
    for (auto* a : {&f.h, &f.uv, &f.dwall, &f.dux, &f.duy, &f.dvx, &f.dvy, &f.vis}) a->resize(nd, 0.0f);
    f.h.fill(5.0f);
    f.iwet.resize(nd, 0);
    for (int i = 1; i <= g.ncells; ++i) f.iwet(i) = 1;
    f.ndry.resize(nd, 0);
    f.visk.resize(g.nfacemax, nd, -1.0f);
    run->hydro.friction.cfrict.resize(nd, 0.0f);
    run->hydro.friction.ustar.resize(nd, 0.0f);
    face_weight_init(g, run->interp.face_weight);
    run->control.run_mode = mode_flow_alone;
    run->hydro.settings.eddy_len2 = g.area_mean * run->hydro.settings.eddy_horiz * run->hydro.settings.eddy_horiz;
    run->hydro.settings.eddy_len4 = run->hydro.settings.eddy_len2 * run->hydro.settings.eddy_len2;
  }
  flow_state& f() { return run->flow; }
};

// The centre cell of a 3 x 3 grid of wet cells, away from every wall.
TEST_F(EddyViscosity, ModelsOnHandValues) {
  struct model_case {
    std::string name;
    int model;
    real cfrict, uv, ustar, dux;
    real expected;
  };
  const std::vector<model_case> cases = {
      {"CONSTANT", turb_constant, 0.003f, 1.0f, 0.05f, 0.01f, 1e-6f},
      {"PARABOLIC: c0 + cb u* h", turb_parabolic, 0, 0, 0.05f, 0, 1e-6f + 0.0667f * 0.05f * 5.0f},
      {"FALCONER: c0 + cb cd |U| h", turb_falconer, 0.003f, 1.0f, 0, 0, 1e-6f + 0.0667f * 0.003f * 5.0f},
      {"SUBGRID at rest", turb_subgrid, 0, 0, 0, 0, 1e-6f},
      // L2 = 100 m^2 x 0.2^2 = 4, S2 = 2 x 0.01^2.
      {"SUBGRID with du/dx only", turb_subgrid, 0, 0, 0, 0.01f, 1e-6f + 4.0f * std::sqrt(2e-4f)},
      {"SUBGRID-WU with du/dx only", turb_subgrid_wu, 0, 0, 0, 0.01f, 1e-6f + std::sqrt(16.0f * 2e-4f)},
      // lm = 0.41 min(dwall 3, 0.2 x 5) = 0.41.
      {"MIXING-LENGTH with du/dx only", turb_mixing_length, 0, 0, 0, 0.01f,
       1e-6f + std::pow(0.41f, 2.0f) * std::sqrt(2e-4f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    grid(3);
    run->hydro.settings.turb_model = c.model;
    for (int i = 1; i <= 9; ++i) {
      run->hydro.friction.cfrict(i) = c.cfrict;
      f().uv(i) = c.uv;
      run->hydro.friction.ustar(i) = c.ustar;
      f().dux(i) = c.dux;
      f().dwall(i) = 3.0f;
    }
    eddy_visc(*run);
    EXPECT_NEAR(f().vis(5), c.expected, 1e-7f + 2e-6f * c.expected);
    if (c.model == turb_constant) {
      for (int i = 1; i <= 9; ++i) EXPECT_EQ(f().vis(i), 1e-6f) << i;
    }
  }
}

TEST_F(EddyViscosity, DryCellsAndTheUpperLimit) {
  // One dry cell: models 3 to 5 give 1e-6 whatever c0 is; 1 and 2 apply
  // their formula.
  for (int model = turb_falconer; model <= turb_subgrid; ++model) {
    SCOPED_TRACE(model);
    restart();
    grid(1);
    f().iwet(1) = 0;
    run->hydro.settings.turb_model = model;
    run->hydro.settings.eddy_const = 1e-3f;
    run->hydro.friction.cfrict(1) = 0.003f;
    f().uv(1) = 1.0f;
    run->hydro.friction.ustar(1) = 0.05f;
    eddy_visc(*run);
    const real formula = model == turb_falconer ? 1e-3f + 0.0667f * 0.003f * 5.0f : 1e-3f + 0.0667f * 0.05f * 5.0f;
    EXPECT_NEAR(f().vis(1), model >= turb_subgrid_wu ? 1e-6f : formula, 1e-8f);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(f().visk(k, 1), 0.0f);
  }

  // Waves: a large breaking dissipation stops at 20 m^2/s.
  restart();
  grid(3);
  run->control.run_mode = mode_coupled;
  run->hydro.settings.turb_model = turb_parabolic;
  wave_on_flow& w = run->coupling.waves;
  for (auto* a : {&w.Whgt, &w.Worb, &w.wavediss}) a->resize(run->geometry.ncellsD, 0.0f);
  w.wavediss(5) = 1e9f;
  eddy_visc(*run);
  EXPECT_EQ(f().vis(5), 20.0f);
  // A wave term cw H Uw adds to the background, as does the breaking term
  // of the floor dissipation.
  w.wavediss(5) = 0.0f;
  w.Whgt(5) = 1.0f;
  w.Worb(5) = 0.5f;
  eddy_visc(*run);
  const real floor_breaking = 0.1f * 5.0f * std::pow(1e-15f / 1025.0f, 0.33333f);
  EXPECT_NEAR(f().vis(5), 1e-6f + 0.5f * 1.0f * 0.5f + floor_breaking, 1e-6f);
}

// A 5 x 5 grid with its centre's north neighbour dry (and that cell's other
// neighbours dry as well, so that only the centre treats it).
TEST_F(EddyViscosity, WallAndDryEdgeRuleAndFaceValues) {
  grid(5);
  const grid_geometry& g = run->geometry;
  for (int dry : {17, 18, 19, 23}) f().iwet(dry) = 0;
  run->hydro.settings.turb_model = turb_parabolic;
  for (int i = 1; i <= g.ncells; ++i) run->hydro.friction.ustar(i) = 0.01f * static_cast<real>(i);
  const auto parabolic = [&](int i) { return 1e-6f + 0.0667f * 0.01f * static_cast<real>(i) * 5.0f; };
  eddy_visc(*run);

  // Cell 13 has the dry cell 18 across its north face: it and 18 take c0
  // plus the excess of its south neighbour 8, which no rule touches.
  EXPECT_FLOAT_EQ(f().vis(8), parabolic(8));
  EXPECT_FLOAT_EQ(f().vis(13), parabolic(8));
  EXPECT_FLOAT_EQ(f().vis(18), parabolic(8));
  // The wet interior cells 7 and 9 keep their own values.
  EXPECT_FLOAT_EQ(f().vis(7), parabolic(7));

  // Faces: linear between wet cells, 0 with a dry or ghost cell on a side.
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      const bool both_wet = j <= g.ncells && f().iwet(i) == 1 && f().iwet(j) == 1;
      if (!both_wet) {
        EXPECT_EQ(f().visk(k, i), 0.0f) << i << " " << k;
      } else {
        const real w = run->interp.face_weight(k, i);
        EXPECT_FLOAT_EQ(f().visk(k, i), (1 - w) * f().vis(i) + w * f().vis(j)) << i << " " << k;
      }
    }
  }
}

TEST_F(EddyViscosity, CellsNearDryGroundTakeTheirWetNeighboursMeanExcess) {
  grid(3);
  run->hydro.settings.turb_model = turb_parabolic;
  for (int i = 1; i <= 9; ++i) run->hydro.friction.ustar(i) = 0.01f * static_cast<real>(i);
  const auto parabolic = [&](int i) { return 1e-6f + 0.0667f * 0.01f * static_cast<real>(i) * 5.0f; };
  // Centre 5 marked next to dry ground; its neighbours 2, 4, 6, 8 are all
  // wet, with the values the wall rule left them.
  f().ndry(5) = 1;
  eddy_visc(*run);
  const real mean = (f().vis(2) + f().vis(4) + f().vis(6) + f().vis(8)) / 4.0f;
  EXPECT_NEAR(f().vis(5), mean, 1e-7f);
  EXPECT_NE(f().vis(5), parabolic(5));
}

// On a mesh a wet cell hands its own value to every dry or ghost neighbour.
TEST_F(EddyViscosity, MeshCellsHandTheirValueToDryAndGhostNeighbours) {
  grid_default(*run);
  run->files.grid_file = dir.file("mesh.2dm");
  dir.write("mesh.2dm", "MESH2D\nND 1 0 0 5\nND 2 10 0 5\nND 3 10 10 5\nND 4 0 10 5\nE3T 1 1 2 3\nE3T 2 1 3 4\n");
  run->geometry = grid_geometry{};
  read_2dm(*run);
  geometry_unstructured(*run);
  const grid_geometry& g = run->geometry;
  ASSERT_EQ(g.ncells, 2);
  const int nd = g.ncellsD;
  flow_state& fl = f();
  for (auto* a : {&fl.h, &fl.uv, &fl.dwall, &fl.dux, &fl.duy, &fl.dvx, &fl.dvy, &fl.vis}) a->resize(nd, 0.0f);
  fl.h.fill(5.0f);
  fl.iwet.resize(nd, 0);
  fl.iwet(1) = 1;
  fl.ndry.resize(nd, 0);
  fl.visk.resize(g.nfacemax, nd, -1.0f);
  run->hydro.friction.cfrict.resize(nd, 0.0f);
  run->hydro.friction.ustar.resize(nd, 0.04f);
  run->hydro.friction.ustar(2) = 0.08f;  // the dry cell's own value is replaced
  face_weight_init(g, run->interp.face_weight);
  run->control.run_mode = mode_flow_alone;
  run->hydro.settings.turb_model = turb_parabolic;
  eddy_visc(*run);
  const real own = 1e-6f + 0.0667f * 0.04f * 5.0f;
  EXPECT_FLOAT_EQ(fl.vis(1), own);
  for (int k = 1; k <= g.ncface(1); ++k) EXPECT_FLOAT_EQ(fl.vis(g.cell2cell(k, 1)), own) << k;
  for (int k = 1; k <= g.ncface(1); ++k) EXPECT_EQ(fl.visk(k, 1), 0.0f) << k;
}

}  // namespace
