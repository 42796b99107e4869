// The end of the start-up: the first wet and dry state of a closed basin,
// the initial face fluxes and the maxima report.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "hydro/initial_fluxes.h"
#include "hydro/maxima_report.h"
#include "run/model_run.h"
#include "support/bay_telescoping.h"
#include "support/diag_capture.h"

using namespace xur;
using xur::test::as_written;
using xur::test::flow_run_fixture;
using xur::test::has_line;

namespace {

struct StartState : flow_run_fixture {};

// The bundled example's basin: 10 x 5 cells of 20 m on a gently sloping
// bed, no boundary.
const std::vector<std::string> basin = {"ni=10", "nj=5", "dx=20", "dy=20", "depth=plane:2,0.01,0"};

TEST_F(StartState, ClosedBasinAtRestComesOutWet) {
  cards(basin, "HYDRO_TIMESTEP 60\nWATER_BALANCE ON\nEND_PARAMETERS\n");
  flow_startup(*run);
  const model_run& r = *run;
  const grid_geometry& g = r.geometry;
  const flow_state& f = r.flow;

  // The pond rule dried every cell, so the start-up switched ponding on.
  EXPECT_TRUE(r.hydro.settings.ponding_on);
  for (int i = 1; i <= g.ncells; ++i) ASSERT_EQ(f.iwet(i), 1) << i;
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) ASSERT_EQ(f.iwet(i), 0) << i;
  // The block was written before that: it shows the card's setting.
  EXPECT_TRUE(has_line(as_written(lines()), "    Water Ponding:              OFF"));

  // The wet-cells operator has a stencil in every active cell, the same as
  // the all-cells operator's where no neighbour is a ghost cell.
  const grad_op& wet = r.der_state.grad_op_wet;
  const grad_op& all = r.der_state.grad_op_all;
  int interior = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    EXPECT_GT(wet.nx(i) + wet.ny(i), 0) << i;
    bool at_wall = false;
    for (int k = 1; k <= g.ncface(i); ++k) at_wall = at_wall || g.cell2cell(k, i) > g.ncells;
    if (at_wall) continue;
    ++interior;
    ASSERT_EQ(wet.nx(i), all.nx(i));
    ASSERT_EQ(wet.ny(i), all.ny(i));
    for (int n = 1; n <= wet.nx(i); ++n) {
      EXPECT_EQ(wet.idx_x(n, i), all.idx_x(n, i));
      EXPECT_EQ(wet.wx(n, i), all.wx(n, i));
    }
    for (int n = 1; n <= wet.ny(i); ++n) {
      EXPECT_EQ(wet.idx_y(n, i), all.idx_y(n, i));
      EXPECT_EQ(wet.wy(n, i), all.wy(n, i));
    }
  }
  EXPECT_EQ(interior, 8 * 3);

  // The water balance starts from the depth, never below the minimum.
  ASSERT_EQ(f.wb_start_depth.size(), g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i) {
    EXPECT_EQ(f.wb_start_depth(i), std::max(f.h(i), r.flow_constants.min_depth));
    EXPECT_GE(f.wb_start_depth(i), r.flow_constants.min_depth);
  }
  for (int i = 1; i <= g.ncells; ++i) EXPECT_EQ(f.wb_start_depth(i), f.h(i));

  // At rest at level 0.
  const std::size_t before = file().size();
  print_max_values(*run, 1);
  const std::string line = "  WSE(     1)=   0.0000, U(     1)=  0.000, V(     1)=  0.000";
  EXPECT_EQ(as_written(lines()).back(), line);
  ASSERT_EQ(file().size(), before + 1);
  EXPECT_EQ(as_written(file()).back(), line);
}

TEST_F(StartState, InitialFluxesOfAUniformCurrent) {
  const std::string bay_tel = xur::test::bay_telescoping_text();
  for (int dry_cell : {0, 3}) {
    SCOPED_TRACE(dry_cell);
    SetUp();
    cards("HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
    dir.write("case.tel", bay_tel);
    flow_startup(*run);
    const grid_geometry& g = run->geometry;
    flow_state& f = run->flow;
    f.u.fill(1.0f);
    f.v.fill(0.0f);
    f.hk.fill(2.0f);
    f.flux.fill(99.0f);
    f.iwet.fill(1);
    if (dry_cell > 0) f.iwet(dry_cell) = 0;
    flux_init(*run);
    int faces = 0;
    for (int i = 1; i <= g.ncells; ++i) {
      for (int m = 1; m <= g.nface_own(i); ++m) {
        const int k = g.face_own(m, i), j = g.cell2cell(k, i);
        const real expected = f.iwet(i) * f.iwet(j) == 0 ? 0.0f : g.ds(k, i) * 2.0f * g.fnx(k, i);
        EXPECT_FLOAT_EQ(f.flux(k, i), expected) << "cell " << i << " face " << k;
        EXPECT_EQ(f.flux(g.face_back(k, i), j), -f.flux(k, i));
        ++faces;
      }
    }
    EXPECT_EQ(faces, 4 + 9);  // 4 faces between cells, 9 to ghost cells
  }
}

TEST_F(StartState, MaximaReport) {
  struct maxima_case {
    std::string name;
    std::vector<std::string> shape;
    std::function<void(model_run&)> set;
    std::function<void(const hydro_maxima&)> check;
  };
  // 100 m cells, one land cell at the lower left: active cell c is grid
  // cell c + 1.
  const std::vector<std::string> grid = {"ni=3", "nj=2", "dx=100", "dy=100", "depth=const:10", "land=1:1,1:1"};
  const std::vector<maxima_case> cases = {
      {"ties keep the lower cell", grid,
       [](model_run& r) {
         r.flow.u(2) = -1.5f;
         r.flow.u(4) = 1.5f;
       },
       [](const hydro_maxima& m) {
         EXPECT_EQ(m.max_u, -1.5f);
         EXPECT_EQ(m.max_u_cell, 3);  // active cell 2 is grid cell 3
       }},
      {"a negative level is reported negative", grid,
       [](model_run& r) {
         r.flow.p(1) = 9.81f;
         r.flow.p(3) = -19.62f;
         r.flow.v(5) = 0.25f;
       },
       [](const hydro_maxima& m) {
         EXPECT_EQ(m.max_wse, -19.62f);
         EXPECT_EQ(m.max_wse_cell, 4);
         EXPECT_EQ(m.max_v, 0.25f);
         EXPECT_EQ(m.max_v_cell, 6);
       }},
      {"dry cells take no part", grid,
       [](model_run& r) {
         r.flow.u(1) = 5.0f;
         r.flow.iwet(1) = 0;
         r.flow.u(5) = 2.0f;
       },
       [](const hydro_maxima& m) {
         EXPECT_EQ(m.max_u, 2.0f);
         EXPECT_EQ(m.max_u_cell, 6);
       }},
      // CR = dt (|u| + sqrt(g h)) / dx = 10 (1 + sqrt(98.1)) / 100.
      {"Courant number of regular cells", grid,
       [](model_run& r) {
         r.flow.u(3) = 1.0f;
       },
       [](const hydro_maxima& m) {
         EXPECT_NEAR(m.max_cr, 1.0905f, 1e-4f);
         EXPECT_EQ(m.max_cr_cell, 4);
       }},
      {"no wet cell", grid,
       [](model_run& r) {
         r.flow.iwet.fill(0);
         r.flow.u(2) = 3.0f;
       },
       [](const hydro_maxima& m) {
         EXPECT_EQ(m.max_u, 0.0f);
         EXPECT_EQ(m.max_cr, 0.0f);
         EXPECT_EQ(m.max_u_cell, 2);  // active cell 1 is grid cell 2
         EXPECT_EQ(m.max_cr_cell, 2);
       }},
  };
  for (const maxima_case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    cards(c.shape, "HYDRO_TIMESTEP 10\nEND_PARAMETERS\n");
    flow_startup(*run);
    flow_state& f = run->flow;
    f.p.fill(0.0f);
    f.u.fill(0.0f);
    f.v.fill(0.0f);
    f.h.fill(10.0f);
    f.iwet.fill(1);
    c.set(*run);
    print_max_values(*run, 0);
    c.check(run->hydro.maxima);
  }
}

TEST(MaximaReport, CourantNumberOnAMeshUsesTheCellArea) {
  // Two right triangles with legs of 100 m, areas 5000 m^2: no regular
  // cell, so CR = dt (|u| + sqrt(g h)) / sqrt(area).
  xur::test::captured_diag cap;
  model_run run;
  run.diag.console = cap.console.io();
  run.diag.diag_file = cap.diag.diag_file;
  grid_geometry& g = run.geometry;
  g.ncells = 2;
  g.ncellsD = 2;
  g.ncellpoly = 2;
  g.ncellsimple = 0;
  g.areap = array1<real>(2, 5000.0f);
  flow_state& f = run.flow;
  f.iwet = array1<int>(2, 1);
  f.p = array1<real>(2, 0.0f);
  f.u = array1<real>(2, 0.0f);
  f.v = array1<real>(2, 0.0f);
  f.h = array1<real>(2, 10.0f);
  f.u(2) = 1.0f;
  run.clock.dt = 10.0f;
  print_max_values(run, 1);
  EXPECT_NEAR(run.hydro.maxima.max_cr, 10.0f * (1.0f + std::sqrt(98.1f)) / std::sqrt(5000.0f), 1e-5f);
  EXPECT_EQ(run.hydro.maxima.max_cr_cell, 2);  // no grid-file numbering: active cells
  EXPECT_EQ(run.hydro.maxima.max_u_cell, 2);
  EXPECT_EQ(as_written(cap.lines()).back(), "  WSE(     1)=   0.0000, U(     2)=  1.000, V(     1)=  0.000");
}

}  // namespace
