#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/interpolation.h"
#include "run/model_run.h"
#include "support/grid_builder.h"

using namespace xur;

TEST(Interpolation, FaceWeights) {
  model_run run;
  // Columns 2, 1 and 1 m wide.
  test::build_rect_grid(run, test::cartesian_rects({0, 2, 3, 4}, {0, 1}));
  interp_cell2node_init(run);
  const array2<real>& fw = run.interp.face_weight;
  EXPECT_NEAR(fw(2, 1), 2.0f / 3.0f, 1e-6);  // the wide cell's side
  EXPECT_NEAR(fw(4, 2), 1.0f / 3.0f, 1e-6);
  EXPECT_FLOAT_EQ(fw(2, 2), 0.5f);
  EXPECT_FLOAT_EQ(fw(4, 3), 0.5f);
  EXPECT_FLOAT_EQ(fw(1, 1), 0.5f);  // towards its ghost copy

  // Every face between active cells gives one face value from both sides,
  // also across the refinement steps of a telescoping grid.
  model_run tel;
  test::build_rect_grid(tel, test::telescoping_rects());
  interp_cell2node_init(tel);
  const grid_geometry& t = tel.geometry;
  for (int i = 1; i <= t.ncells; ++i)
    for (int k = 1; k <= t.ncface(i); ++k) {
      const int n = t.cell2cell(k, i);
      if (n > t.ncells) continue;
      EXPECT_NEAR(tel.interp.face_weight(k, i) + tel.interp.face_weight(t.face_back(k, i), n), 1.0f, 1e-6)
          << i << " " << k;
    }
}

TEST(Interpolation, FaceValuesByCode) {
  model_run run;
  test::build_rect_grid(run, test::cartesian_rects({0, 1, 2, 3}, {0, 1}));  // cells 1 2 3 in a row
  const grid_geometry& g = run.geometry;
  interp_cell2node_init(run);
  const int nd = g.ncellsD;
  array1<real> phi(nd, 10.0f);
  phi(1) = 1.0f;
  phi(2) = 2.0f;
  phi(3) = 4.0f;
  array1<int> iwet(nd, 1);
  iwet(2) = iwet(3) = 0;
  const int west_ghost = g.cell2cell(4, 1);
  iwet(west_ghost) = 0;
  struct row {
    int code;
    real wet_dry, dry_dry, dry_ghost;  // faces 1|2, 2|3 and 1|west ghost
  };
  const row rows[] = {
      {0, 1.5f, 3.0f, 5.5f},
      {1, 1.0f, 3.0f, 1.0f},
      {2, 1.5f, 3.0f, 1.0f},
      {3, 0.0f, 0.0f, 0.0f},
  };
  for (const row& r : rows) {
    array2<real> face(g.nfacemax, nd, -7.0f);
    cell_to_face_values(g, run.interp.face_weight, iwet, true, phi, r.code, face);
    EXPECT_FLOAT_EQ(face(2, 1), r.wet_dry) << r.code;
    EXPECT_FLOAT_EQ(face(4, 2), r.wet_dry) << r.code;
    EXPECT_FLOAT_EQ(face(2, 2), r.dry_dry) << r.code;
    EXPECT_FLOAT_EQ(face(4, 3), r.dry_dry) << r.code;
    EXPECT_FLOAT_EQ(face(4, 1), r.dry_ghost) << r.code;
  }
  array2<real> face(g.nfacemax, nd, -7.0f);
  cell_to_face_values(g, run.interp.face_weight, iwet, true, phi, 5, face);
  EXPECT_FLOAT_EQ(face(2, 1), -7.0f);  // an unknown code leaves the array
}

TEST(Interpolation, ReconstructedAndSkewCorrectedFacesOfALinearField) {
  // With the exact gradient of a linear field, code -1 and the skewness
  // stage of a telescoping grid give the value at each face's mid-point
  // (code -1 between equal cells);
  // without derivatives the stage is skipped.
  model_run run;
  test::build_rect_grid(run, test::telescoping_rects());
  const grid_geometry& g = run.geometry;
  interp_cell2node_init(run);
  const int nd = g.ncellsD;
  array1<real> phi(nd), gx(nd, 3.0f), gy(nd, -2.0f);
  for (int i = 1; i <= nd; ++i) phi(i) = 3.0f * g.x(i) - 2.0f * g.y(i);
  const array1<int> iwet(nd, 1);
  auto midpoint_value = [&](int i, int k) {
    const int n = g.cell2cell(k, i), d = g.face_dir(k, i);
    const bool xf = d == 2 || d == 4;
    const real sign = (d == 1 || d == 2) ? 1.0f : -1.0f;
    const real xm = xf ? g.x(i) + sign * 0.5f * g.dx(i) : (g.dx(i) < g.dx(n) ? g.x(i) : g.x(n));
    const real ym = xf ? (g.dy(i) < g.dy(n) ? g.y(i) : g.y(n)) : g.y(i) + sign * 0.5f * g.dy(i);
    return 3.0f * xm - 2.0f * ym;
  };
  array2<real> recon(g.nfacemax, nd), skew(g.nfacemax, nd), plain(g.nfacemax, nd), lin(g.nfacemax, nd);
  cell_to_face_values(g, run.interp.face_weight, iwet, false, phi, -1, recon, &gx, &gy);
  cell_to_face_values(g, run.interp.face_weight, iwet, true, phi, 0, skew, &gx, &gy);
  cell_to_face_values(g, run.interp.face_weight, iwet, true, phi, 0, plain);
  cell_to_face_values(g, run.interp.face_weight, iwet, false, phi, 0, lin, &gx, &gy);
  int off_mid = 0;
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) {
      if (g.cell2cell(k, i) > g.ncells) continue;
      const int n = g.cell2cell(k, i);
      if (g.dx(i) == g.dx(n) && g.dy(i) == g.dy(n)) {  // code -1 reconstructs along rx, ry
        EXPECT_NEAR(recon(k, i), midpoint_value(i, k), 1e-4) << i << " " << k;
      }
      EXPECT_NEAR(skew(k, i), midpoint_value(i, k), 1e-4) << i << " " << k;
      EXPECT_FLOAT_EQ(plain(k, i), lin(k, i));
      if (std::fabs(lin(k, i) - midpoint_value(i, k)) > 0.1f) ++off_mid;
    }
  EXPECT_GT(off_mid, 0);  // the fixture has faces that need the correction
}

TEST(Interpolation, NodeValues) {
  // Node 1 touches active cells of areas 1, 2 and 4; node 2 a ghost cell and
  // cell 3; node 3 only the ghost cell.
  grid_geometry g;
  g.ncells = 3;
  g.ncellsD = 4;
  g.nnodes = 3;
  g.ncellmax = 3;
  g.ncellpoly = 3;
  g.areap = array1<real>(4);
  g.areap(1) = 1.0f;
  g.areap(2) = 2.0f;
  g.areap(3) = 4.0f;
  g.areap(4) = 4.0f;
  g.nncell = array1<int>(3);
  g.nncell(1) = 3;
  g.nncell(2) = 2;
  g.nncell(3) = 1;
  g.node2cell = array2<int>(3, 3, 0);
  g.node2cell(1, 1) = 1;
  g.node2cell(2, 1) = 2;
  g.node2cell(3, 1) = 3;
  g.node2cell(1, 2) = 4;
  g.node2cell(2, 2) = 3;
  g.node2cell(1, 3) = 4;
  array2<real> coef;
  node_interp_coef(g, coef);
  EXPECT_NEAR(coef(1, 1), 4.0f / 7.0f, 1e-6);
  EXPECT_NEAR(coef(2, 1), 2.0f / 7.0f, 1e-6);
  EXPECT_NEAR(coef(3, 1), 1.0f / 7.0f, 1e-6);
  EXPECT_FLOAT_EQ(coef(1, 2), 0.0f);
  EXPECT_FLOAT_EQ(coef(2, 2), 1.0f);
  EXPECT_FLOAT_EQ(coef(1, 3), 0.0f);

  array1<real> value(4), vy(4);
  for (int i = 1; i <= 4; ++i) {
    value(i) = static_cast<real>(7 * i);
    vy(i) = -value(i);
  }
  array1<int> iwet(4, 1);
  iwet(3) = 0;
  array1<real> node(3), pairs(6);
  cell_to_node_scal(g, coef, iwet, value, node, 1);
  EXPECT_NEAR(node(1), 4.0f + 4.0f + 3.0f, 1e-5);  // dry cells count in all-cells mode
  EXPECT_NEAR(node(2), 21.0f, 1e-5);
  EXPECT_FLOAT_EQ(node(3), 0.0f);
  cell_to_node_scal(g, coef, iwet, value, node, 0);
  EXPECT_NEAR(node(1), (4.0f + 4.0f) / (6.0f / 7.0f), 1e-4);  // renormalised over the wet cells
  EXPECT_FLOAT_EQ(node(2), -999.0f);
  EXPECT_FLOAT_EQ(node(3), -999.0f);
  cell_to_node_vec(g, coef, iwet, value, vy, pairs, 0);
  EXPECT_NEAR(pairs(1), node(1), 1e-5);
  EXPECT_NEAR(pairs(2), -node(1), 1e-5);
  EXPECT_FLOAT_EQ(pairs(3), -999.0f);
  EXPECT_FLOAT_EQ(pairs(4), -999.0f);

  // A cell holding the null marker, wet or not, is left out of every mean
  // and the rest renormalised: cell 2 at node 1 (weight 2/7), then cell 3,
  // the only active cell of node 2.
  value(2) = -999.0f;
  cell_to_node_scal(g, coef, iwet, value, node, 1);
  EXPECT_NEAR(node(1), (4.0f + 3.0f) / (5.0f / 7.0f), 1e-4);
  EXPECT_NEAR(node(2), 21.0f, 1e-5);
  EXPECT_FLOAT_EQ(node(3), 0.0f);
  cell_to_node_scal(g, coef, iwet, value, node, 0);
  EXPECT_NEAR(node(1), 7.0f, 1e-5);
  vy(2) = 5.0f;  // one null component is enough
  cell_to_node_vec(g, coef, iwet, value, vy, pairs, 1);
  EXPECT_NEAR(pairs(1), (4.0f + 3.0f) / (5.0f / 7.0f), 1e-4);
  EXPECT_NEAR(pairs(2), -(4.0f + 3.0f) / (5.0f / 7.0f), 1e-4);
  value(3) = -999.0f;
  cell_to_node_scal(g, coef, iwet, value, node, 1);
  EXPECT_NEAR(node(1), 7.0f, 1e-5);
  EXPECT_FLOAT_EQ(node(2), -999.0f);
  cell_to_node_vec(g, coef, iwet, value, vy, pairs, 1);
  EXPECT_FLOAT_EQ(pairs(3), -999.0f);
  EXPECT_FLOAT_EQ(pairs(4), -999.0f);
  iwet(3) = 1;
  cell_to_node_scal(g, coef, iwet, value, node, 0);
  EXPECT_NEAR(node(1), 7.0f, 1e-5);
  EXPECT_FLOAT_EQ(node(2), -999.0f);
}
