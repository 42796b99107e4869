// The boundary terms of the momentum and pressure-correction equations,
// the ghost cells and face fluxes, and the set-up correction, each on a
// small grid built in the test with hand-set coefficients.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "boundary/forcing/bnd_forcing.h"
#include "boundary/forcing/setup_correction.h"
#include "boundary/setup/bnd_lists.h"
#include "run/model_run.h"
#include "support/boundary_lists.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"

using namespace xur;
using namespace xur::test;

namespace {

struct BoundaryTerms : ::testing::Test, captured_run {
  grid_geometry& g() { return run->geometry; }
  flow_state& f() { return run->flow; }
  bnd_lists& b() { return run->bnd; }

  // A grid of the rectangles between the edges, every cell wet, 2 m deep,
  // at rest, with unit face coefficients and eddy viscosity.
  void grid(const std::vector<real>& xe, const std::vector<real>& ye) { rects(cartesian_rects(xe, ye)); }
  void rects(const std::vector<rect>& r) {
    build_rect_grid(*run, r);
    run->control.run_mode = mode_flow_alone;
    const int nd = g().ncellsD, nf = g().nfacemax;
    flow_state& fl = f();
    fl.iwet = array1<int>(nd, 1);
    for (auto* a : {&fl.u, &fl.v, &fl.p, &fl.pp, &fl.su, &fl.sv, &fl.sp, &fl.spu, &fl.spv, &fl.dux, &fl.dvx, &fl.dpx,
                    &fl.dpy, &fl.us, &fl.vs, &fl.vis, &fl.fcor, &fl.uv}) {
      *a = array1<real>(nd, 0.0f);
    }
    fl.h = array1<real>(nd, 2.0f);
    fl.hk = array2<real>(nf, nd, 2.0f);
    fl.visk = array2<real>(nf, nd, 1.0f);
    fl.flux = array2<real>(nf, nd, 0.0f);
    fl.acoef = array2<real>(nf, nd, 1.0f);
    run->hydro.friction.z0 = array1<real>(nd, 0.001f);
    run->hydro.friction.cfrict = array1<real>(nd, 0.0f);
    run->hydro.friction.wall_fric_on = false;
  }
  // The face coefficient the terms move: visk hk dsxy plus the inflow.
  real coef(int k, int c) { return f().visk(k, c) * f().hk(k, c) * g().dsxy(k, c) + std::max(0.0f, -f().flux(k, c)); }
  int ghost_of(int c, int k) { return g().cell2cell(k, c); }
};

}  // namespace

// ---- Momentum -------------------------------------------------------------

TEST_F(BoundaryTerms, MomentumFaceRoutines) {
  // Three cells of 100 m in a row: cell 1's west face and cell 3's north
  // face are the boundary faces used.
  grid({0, 100, 200, 300}, {0, 100});
  const array1<int> c1(1, 1), cw(1, west), c3(1, 3), cn(1, north);
  const int g1 = ghost_of(1, west), g3 = ghost_of(3, north);

  // A flux face moves a u(g) and a v(g).
  f().u(g1) = 0.5f;
  f().v(g1) = 0.2f;
  f().flux(west, 1) = -10.0f;
  const real a1 = coef(west, 1);
  EXPECT_FLOAT_EQ(a1, 2.0f + 10.0f);
  flux_face_terms(*run, 1, c1, cw);
  EXPECT_FLOAT_EQ(f().su(1), a1 * 0.5f);
  EXPECT_FLOAT_EQ(f().sv(1), a1 * 0.2f);
  EXPECT_FLOAT_EQ(f().sp(1), -a1);
  EXPECT_EQ(f().acoef(west, 1), 0.0f);

  // A water-level face facing north: v(g) = fny N, u(g) extrapolated with
  // the depths, only the V source moves.
  f().u(3) = 0.3f;
  f().h(g3) = 3.0f;
  f().flux(north, 3) = 40.0f;  // N = 40 / (100 x 2) = 0.2
  const real a3 = coef(north, 3);
  level_face_terms(*run, 1, c3, cn);
  EXPECT_FLOAT_EQ(f().v(g3), 0.2f);
  EXPECT_FLOAT_EQ(f().u(g3), 0.3f * 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(f().sv(3), a3 * 0.2f);
  EXPECT_EQ(f().su(3), 0.0f);
  EXPECT_FLOAT_EQ(f().sp(3), -a3);
  EXPECT_EQ(f().acoef(north, 3), 0.0f);

  // With no damping the single water-level face is the same.
  f().su(3) = f().sv(3) = f().sp(3) = 0.0f;
  f().acoef(north, 3) = 1.0f;
  f().v(g3) = f().u(g3) = 9.0f;
  single_level_face_terms(*run, 1, c3, cn);
  EXPECT_FLOAT_EQ(f().v(g3), 0.2f);
  EXPECT_FLOAT_EQ(f().u(g3), 0.2f);
  EXPECT_FLOAT_EQ(f().sv(3), a3 * 0.2f);

  // A prescribed-velocity face with outflow only loses its coefficient.
  f().su(3) = f().sv(3) = f().sp(3) = 0.0f;
  f().acoef(north, 3) = 1.0f;
  velocity_face_terms(*run, 1, c3, cn, array1<real>(1, 5.0f), array1<real>(1, 6.0f));
  EXPECT_EQ(f().su(3), 0.0f);
  EXPECT_EQ(f().sv(3), 0.0f);
  EXPECT_EQ(f().sp(3), 0.0f);
  EXPECT_EQ(f().acoef(north, 3), 0.0f);
  EXPECT_FLOAT_EQ(f().u(g3), 0.2f);
  // With inflow it takes the prescribed velocities.
  f().flux(north, 3) = -4.0f;
  f().acoef(north, 3) = 1.0f;
  const real in = coef(north, 3);
  velocity_face_terms(*run, 1, c3, cn, array1<real>(1, 5.0f), array1<real>(1, 6.0f));
  EXPECT_FLOAT_EQ(f().su(3), in * 5.0f);
  EXPECT_FLOAT_EQ(f().sv(3), in * 6.0f);
  EXPECT_FLOAT_EQ(f().sp(3), -in);
}

TEST_F(BoundaryTerms, SingleLevelFaceOnPolygonCellsTakesBothComponentsFromTheFlux) {
  grid({0, 100}, {0, 100});
  g().ncellpoly = 1;
  const int gh = ghost_of(1, north);
  f().u(1) = 0.3f;
  f().flux(north, 1) = 40.0f;
  const real a = coef(north, 1);
  single_level_face_terms(*run, 1, array1<int>(1, 1), array1<int>(1, north));
  EXPECT_EQ(f().u(gh), 0.0f);  // not the extrapolated 0.3
  EXPECT_FLOAT_EQ(f().v(gh), 0.2f);
  EXPECT_FLOAT_EQ(f().sv(1), a * 0.2f);
}

TEST_F(BoundaryTerms, DryBoundaryCellIsResetAndWallsRubAlongDryNeighbours) {
  // Two cells 100 m square, side by side; the east one dry and on a
  // water-level boundary through its north face.
  grid({0, 100, 200}, {0, 100});
  b().ntidal = bnd_append(b().tidal_bnd);
  tidal_bnd_record& t = b().tidal_bnd(1);
  t.ncells = 1;
  t.cells = ints({2});
  t.faces = ints({north});
  f().iwet(2) = 0;
  f().u(2) = 1.0f;
  f().flux(north, 2) = 10.0f;
  f().sp(1) = -3.0f;
  bnd_momentum(*run);
  EXPECT_EQ(f().u(ghost_of(2, north)), 0.0f);  // extrapolated from a dry cell
  EXPECT_EQ(f().u(2), 0.0f);
  EXPECT_EQ(f().v(2), 0.0f);
  for (real s : {f().sp(2), f().spu(2), f().spv(2)}) EXPECT_EQ(s, -1.0f);
  EXPECT_EQ(f().spu(1), -3.0f);
  EXPECT_EQ(f().spv(1), -3.0f);

  // Wall friction: the wet cell's north ghost dry, d = 50 m, z0 0.001 m,
  // u = 1 m/s, ds 100 m, hk 5 m: Cd = (0.4 / ln 50000)^2 = 1.36673e-3.
  run->hydro.friction.wall_fric_on = true;
  f().iwet(ghost_of(1, north)) = 0;
  f().hk(north, 1) = 5.0f;
  f().u(1) = 1.0f;
  f().sp(1) = 0.0f;
  bnd_momentum(*run);
  // The east face (dry cell 2) rubs v, which is 0; the north face u.
  EXPECT_NEAR(f().spu(1), -0.68337f, 2e-5);
  EXPECT_EQ(f().spv(1), 0.0f);
}

// ---- Pressure correction ----------------------------------------------------

TEST_F(BoundaryTerms, DryCellRowsCarryTheNeighboursPressure) {
  // 3 x 3 cells of 10 m, p = the cell number. The middle cell (5) dry with
  // its west and north neighbours: its wet active neighbours are 2 and 6.
  grid({0, 10, 20, 30}, {0, 10, 20, 30});
  for (int i = 1; i <= g().ncellsD; ++i) f().p(i) = static_cast<real>(i);
  f().iwet(5) = f().iwet(4) = f().iwet(8) = 0;
  bnd_pcorr(*run);
  EXPECT_EQ(f().acoef(north, 5), 0.0f);
  EXPECT_EQ(f().acoef(east, 5), 1.0f);
  EXPECT_EQ(f().acoef(south, 5), 1.0f);
  EXPECT_EQ(f().acoef(west, 5), 0.0f);
  EXPECT_FLOAT_EQ(f().su(5), 6.0f + 2.0f - 2.0f * 5.0f);
  EXPECT_EQ(f().sp(5), 0.0f);

  // Corner cell 1 dry with dry active neighbours (2, 4) and wet ghosts:
  // dsxy weights (1 on squares) on the active neighbours, 0 on the ghosts.
  restart();
  grid({0, 10, 20, 30}, {0, 10, 20, 30});
  for (int i = 1; i <= g().ncellsD; ++i) f().p(i) = static_cast<real>(i);
  f().iwet(1) = f().iwet(2) = f().iwet(4) = 0;
  bnd_pcorr(*run);
  EXPECT_EQ(f().acoef(north, 1), 1.0f);
  EXPECT_EQ(f().acoef(east, 1), 1.0f);
  EXPECT_EQ(f().acoef(south, 1), 0.0f);
  EXPECT_EQ(f().acoef(west, 1), 0.0f);
  EXPECT_FLOAT_EQ(f().su(1), 4.0f + 2.0f - 2.0f * 1.0f);
  EXPECT_EQ(f().sp(1), 0.0f);
}

TEST_F(BoundaryTerms, DryCellWithoutNeighboursKeepsItsPressure) {
  grid({0, 10}, {0, 10});
  f().iwet(1) = 0;
  f().p(1) = 7.0f;
  bnd_pcorr(*run);
  EXPECT_EQ(f().sp(1), -1.0f);
  EXPECT_EQ(f().su(1), 0.0f);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(f().acoef(k, 1), 0.0f);
}

TEST_F(BoundaryTerms, LevelFaceFixesTheGhostPressure) {
  grid({0, 10, 20}, {0, 10});
  b().ntidal = bnd_append(b().tidal_bnd);
  tidal_bnd_record& t = b().tidal_bnd(1);
  t.ncells = 1;
  t.cells = ints({1});
  t.faces = ints({west});
  t.wse_now = array1<real>(1, 0.25f);
  t.wse_corr_on = false;
  const int gh = ghost_of(1, west);
  f().p(gh) = 1.0f;
  f().acoef(west, 1) = 3.0f;
  bnd_pcorr(*run);
  EXPECT_FLOAT_EQ(f().pp(gh), 9.81f * 0.25f - 1.0f);
  EXPECT_FLOAT_EQ(f().su(1), 3.0f * (9.81f * 0.25f - 1.0f));
  EXPECT_FLOAT_EQ(f().sp(1), -3.0f);
  EXPECT_EQ(f().acoef(west, 1), 0.0f);
}

// A cross-shore face carries the string's current whichever way the water
// goes, so the correction moves nothing through it: its coefficient goes,
// the row's sources stay and the other faces keep theirs. The string's
// level is still worked out from its first cell.
TEST_F(BoundaryTerms, CrossShoreFacesPassNoCorrection) {
  struct xcase {
    const char* what;
    std::vector<rect> cells;
    int cell;
    real flux;
  };
  // A four-face cell, and a 2:1 telescoping cell (a 2 m cell with two 1 m
  // cells on its west), each with outflow and inflow.
  const std::vector<rect> four = {{0, 1, 0, 1}, {1, 2, 0, 1}};
  const std::vector<rect> tel = {{0, 1, 0, 1}, {0, 1, 1, 2}, {1, 3, 0, 2}};
  const std::vector<xcase> cases = {
      {"four faces, outflow", four, 2, 1.0f},
      {"four faces, inflow", four, 2, -1.0f},
      {"telescoping, outflow", tel, 3, 1.0f},
      {"telescoping, inflow", tel, 3, -1.0f},
  };
  for (const xcase& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    rects(c.cells);
    b().nxshore = bnd_append(b().xshore_bnd);
    xshore_bnd_record& x = b().xshore_bnd(1);
    int ke = 0;
    for (int k = 1; k <= g().ncface(c.cell); ++k) ke = g().face_dir(k, c.cell) == east ? k : ke;
    x.ncells = 1;
    x.cells = ints({c.cell});
    x.faces = ints({ke});
    x.wse_now = array1<real>(1, 0.0f);
    f().p(c.cell) = 9.81f * 0.1f;
    for (int k = 1; k <= g().ncface(c.cell); ++k) f().acoef(k, c.cell) = static_cast<real>(k) + 1.0f;
    f().flux(ke, c.cell) = c.flux;
    bnd_pcorr(*run);
    EXPECT_EQ(f().sp(c.cell), 0.0f);
    EXPECT_EQ(f().su(c.cell), 0.0f);
    EXPECT_NEAR(x.wse_now(1), 0.1f, 1e-6f);
    for (int k = 1; k <= g().ncface(c.cell); ++k) {
      EXPECT_EQ(f().acoef(k, c.cell), k == ke ? 0.0f : static_cast<real>(k) + 1.0f) << k;
    }
  }
}

TEST_F(BoundaryTerms, ScalarReachesEveryStringGhostAndFluxesFollowGhostVelocities) {
  // Two cells along x, both west and east columns of one flux string.
  grid({0, 10, 20}, {0, 10});
  b().nflux = bnd_append(b().flux_bnd);
  flux_bnd_record& fb = b().flux_bnd(1);
  fb.ncells = 2;
  fb.cells = ints({1, 2});
  fb.faces = ints({south, south});
  bnd_string_build(b());
  array1<real> s(g().ncellsD, 0.0f);
  for (int i = 1; i <= g().ncells; ++i) s(i) = 35.0f;
  s(2) = 36.0f;
  bnd_scalar_ghost(*run, s);
  EXPECT_EQ(s(ghost_of(1, south)), 35.0f);
  EXPECT_EQ(s(ghost_of(2, south)), 36.0f);
  EXPECT_EQ(s(ghost_of(1, north)), 0.0f);  // on no string
  EXPECT_EQ(s(1), 35.0f);

  // Ghost velocities northwards of 0.25 m/s over 10 m faces 2 m deep carry
  // 5 m^3/s into each cell: 10 m^3/s into the domain.
  for (int c : {1, 2}) f().v(ghost_of(c, south)) = 0.25f;
  bnd_face_flux(*run);
  real sum = 0.0f;
  for (int c : {1, 2}) {
    sum += f().flux(south, c);
    EXPECT_FLOAT_EQ(f().flux(north, ghost_of(c, south)), -f().flux(south, c));
  }
  EXPECT_FLOAT_EQ(sum, -10.0f);
  f().iwet(2) = 0;
  bnd_face_flux(*run);
  EXPECT_EQ(f().flux(south, 2), 0.0f);
}

// ---- Set-up correction ---------------------------------------------------------

TEST_F(BoundaryTerms, SetUpAlongAStringFollowsTheWindStress) {
  // 11 cells of 1 km along x, 5 m deep, the string through their south
  // faces; a wind-curve stress of 0.1 Pa over 1025 kg/m^3.
  std::vector<real> xe;
  for (int i = 0; i <= 11; ++i) xe.push_back(1000.0f * i);
  grid(xe, {0, 1000});
  f().h = array1<real>(g().ncellsD, 5.0f);
  std::vector<int> cells(11);
  for (int i = 0; i < 11; ++i) cells[static_cast<std::size_t>(i)] = i + 1;
  const auto cl = ints(cells), fl = ints(std::vector<int>(11, south));
  const array1<real> level(11, 0.5f);
  array1<real> out(11, 0.0f);

  // No waves, wind or pressure: the level is kept.
  wse_setup_correction(*run, 11, *cl, *fl, level, out);
  for (int j = 1; j <= 11; ++j) EXPECT_EQ(out(j), 0.5f);

  met_params& met = run->met.settings;
  met.wind_curve_on = true;
  met.curve_taux = 9.756e-5f;
  // The rise per metre: 9.756e-5 / (9.81 x 5) = 1.98901e-6.
  wse_setup_correction(*run, 11, *cl, *fl, level, out);
  EXPECT_NEAR(out(5), 0.5f, 1e-6);
  EXPECT_NEAR(out(1), 0.5f - 7.956e-3f, 1e-5);
  EXPECT_NEAR(out(11), 0.5f + 11.934e-3f, 1e-5);
  EXPECT_NEAR(setup_step_x(*run, 2, 1), 1.98901e-3f, 1e-7);

  // Two cells: anchored at the first, no backward pass.
  array1<real> two(2, 0.0f);
  wse_setup_correction(*run, 2, *cl, *fl, level, two);
  EXPECT_EQ(two(1), 0.5f);
  EXPECT_NEAR(two(2), 0.5f + 1.98901e-3f, 1e-6);
  // One cell has nothing to anchor it: kept.
  array1<real> one(1, 0.0f);
  wse_setup_correction(*run, 1, *cl, *fl, level, one);
  EXPECT_EQ(one(1), 0.5f);

  // LAGRANGIAN: a cell moving with the wind feels no wind.
  met.ref_frame = frame_lagrangian;
  met.curve_windx = 5.0f;
  run->met.fields.wind_drag_term = array1<real>(g().ncellsD, 3.0e3f);
  f().u(4) = 5.0f;
  EXPECT_EQ(forcing_x_at_cell(*run, 4), 0.0f);
  EXPECT_GT(forcing_x_at_cell(*run, 3), 0.0f);
}
