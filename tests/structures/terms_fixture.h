#pragma once
// A hand-filled run for the structures' per-step routines: a Cartesian grid
// of 5 x 3 cells of 20 m, the flow arrays those routines read and write,
// and one structure of each kind set up as the card readers and the set-up
// would leave it, in active cell numbers. Cell numbers run x fastest:
//
//   row 3:  11 12 13 14 15
//   row 2:   6  7  8  9 10
//   row 1:   1  2  3  4  5
//
// so the middle cell 8 has 13 to the north, 9 east, 3 south and 7 west.

#include <gtest/gtest.h>

#include <vector>

#include "run/model_run.h"
#include "support/grid_builder.h"

namespace xur::test {

struct terms_fixture : ::testing::Test {
  std::unique_ptr<model_run> run = std::make_unique<model_run>();
  grid_geometry& g = run->geometry;
  flow_state& f = run->flow;
  structure_records& s = run->structures;

  void SetUp() override {
    std::vector<real> xe, ye;
    for (int i = 0; i <= 5; ++i) xe.push_back(20.0f * static_cast<real>(i));
    for (int j = 0; j <= 3; ++j) ye.push_back(20.0f * static_cast<real>(j));
    build_rect_grid(*run, cartesian_rects(xe, ye));
    const int n = g.ncellsD;
    for (auto* a : {&f.iwet}) a->resize(n, 1);
    for (auto* a : {&f.p, &f.p1, &f.p2, &f.pp, &f.h, &f.h1, &f.h2, &f.u, &f.v, &f.u1, &f.v1, &f.u2, &f.v2, &f.uv,
                    &f.dpx, &f.dpy, &f.su, &f.sv, &f.sp, &f.spu, &f.spv}) {
      a->resize(n, 0.0f);
    }
    for (auto* a : {&f.acoef, &f.flux, &f.visk}) a->resize(g.nfacemax, n, 0.0f);
    f.h.fill(2.0f);
    run->flow_constants.min_depth = 0.05f;
    run->clock.dt = 30.0f;
    run->clock.time_order = 1;
  }

  // The slot of the face of cell c towards direction code d.
  int face(int c, int d) const {
    for (int k = 1; k <= g.ncface(c); ++k)
      if (g.face_dir(k, c) == d) return k;
    return 0;
  }
  // The coefficient of nb that points back to the cell across its face d.
  real& back_coef(int nb, int d) { return f.acoef(face(nb, d), nb); }
  void level(int c, real eta) { f.p(c) = 9.81f * eta; }

  // One tide gate of one cell: orientation `orient` (positive flow towards
  // that face code), open, method `meth`.
  void one_gate(int cell, int orient, int meth, real opening, real bottom, real coef_with, real coef_against) {
    s.ntidegate = 1;
    tide_gate_data& t = s.gates;
    t.gate_cell_off.set_counts({1});
    t.gate_cells.resize(1, cell);
    t.gate_dist_coef.resize(1, 1.0f);
    t.gate_orient.resize(1, orient);
    t.gate_flow_coef.resize(1, 2);
    t.gate_flow_coef(1, 1) = coef_with;
    t.gate_flow_coef(1, 2) = coef_against;
    t.gate_open_height.resize(1, opening);
    t.gate_bottom_elev.resize(1, bottom);
    t.gate_meth.resize(1, meth);
    t.gate_dir_to.resize(1, orient);
    t.gate_dir_from.resize(1, (orient + 1) % 4 + 1);
    t.gate_open.resize(1, 1);
    for (auto* a : {&t.gate_q, &t.gate_dq_down, &t.gate_dq_up, &t.gate_cond, &t.gate_flow}) a->resize(1, 0.0f);
  }
  // One weir of the given cells (their shares all 1).
  void one_weir(const std::vector<int>& cells, int orient, int meth, real coef_with, real coef_against) {
    s.nweir = 1;
    weir_data& w = s.weirs;
    const int n = static_cast<int>(cells.size());
    w.weir_cell_off.set_counts({n});
    w.weir_cells.resize(n);
    for (int i = 1; i <= n; ++i) w.weir_cells(i) = cells[static_cast<std::size_t>(i - 1)];
    w.weir_dist_coef.resize(n, 1.0f);
    w.weir_orient.resize(1, orient);
    w.weir_flow_coef.resize(1, 2);
    w.weir_flow_coef(1, 1) = coef_with;
    w.weir_flow_coef(1, 2) = coef_against;
    w.weir_meth.resize(1, meth);
    w.weir_dir_to.resize(1, orient);
    w.weir_dir_from.resize(1, (orient + 1) % 4 + 1);
    for (auto* a : {&w.weir_q, &w.weir_dq_down, &w.weir_dq_up}) a->resize(n, 0.0f);
    w.weir_flow.resize(1, 0.0f);
  }
  // One culvert from cell c1 to c2: L 20, f 0.02, Ke 0.5, Kx 1.0 at both
  // ends, inverts 0, outflow angles 180 and 0 degrees.
  void one_culvert(int c1, int c2, int type, real radius, real width, real height) {
    s.nculvert = 1;
    culvert_data& c = s.culverts;
    c.culvert_cells.resize(1, 2);
    c.culvert_cells(1, 1) = c1;
    c.culvert_cells(1, 2) = c2;
    c.culvert_type.resize(1, type);
    c.culvert_flap.resize(1, 0);
    c.culvert_radius.resize(1, radius);
    c.culvert_width.resize(1, width);
    c.culvert_height.resize(1, height);
    c.culvert_length.resize(1, 20.0f);
    c.culvert_darcy.resize(1, 0.02f);
    c.culvert_manning.resize(1, 0.02f);
    c.culvert_invert1.resize(1, 0.0f);
    c.culvert_invert2.resize(1, 0.0f);
    c.culvert_entry_loss1.resize(1, 0.5f);
    c.culvert_entry_loss2.resize(1, 0.5f);
    c.culvert_exit_loss1.resize(1, 1.0f);
    c.culvert_exit_loss2.resize(1, 1.0f);
    c.culvert_angle1.resize(1, 3.14159265f);
    c.culvert_angle2.resize(1, 0.0f);
    for (auto* a : {&c.culvert_q, &c.culvert_dq1, &c.culvert_dq2, &c.culvert_vel}) a->resize(1, 0.0f);
  }
  // One rubble mound per cell given, all with porosity n and coefficients a, b.
  void mounds(const std::vector<int>& cells, real porosity, real a, real b) {
    rubble_mound_data& r = s.rubble;
    const int n = static_cast<int>(cells.size());
    s.nrubmound = n;
    r.rubble_cell_off.set_counts(std::vector<int>(static_cast<std::size_t>(n), 1));
    r.rubble_cells.resize(n);
    for (int i = 1; i <= n; ++i) r.rubble_cells(i) = cells[static_cast<std::size_t>(i - 1)];
    r.rubble_porosity.resize(n, porosity);
    r.rubble_forch_a.resize(n, a);
    r.rubble_forch_b.resize(n, b);
  }
};

}  // namespace xur::test
