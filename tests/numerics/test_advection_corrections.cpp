// The deferred advection corrections on small grids of rectangles. On a
// uniform Cartesian grid a linear field has the normalised upwind value
// 1/2 on every face, where HLPA and every NVD weight give the central face
// value (Zhu 1991; Leonard 1988): the correction is F (phi_lin - phi_C).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/advection_corrections.h"
#include "numerics/interpolation.h"
#include "numerics/nvd_weights.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"

using namespace xur;

namespace {

struct corr_run {
  test::captured_run cap{"corrections"};
  model_run& run = *cap.run;
  explicit corr_run(const std::vector<test::rect>& cells) {
    test::build_rect_grid(run, cells);
    const grid_geometry& g = run.geometry;
    const int nd = g.ncellsD;
    flow_state& f = run.flow;
    f.iwet.resize(nd, 1);
    for (auto* a : {&f.u, &f.v, &f.su, &f.sv, &f.dux, &f.duy, &f.dvx, &f.dvy}) a->resize(nd, 0.0f);
    for (auto* a : {&f.flux, &f.acoef, &f.face_corr_u, &f.face_corr_v}) a->resize(g.nfacemax, nd, 0.0f);
    interp_cell2node_init(run);
    // A uniform current along x and y: the flux is antisymmetric by itself.
    for (int i = 1; i <= nd; ++i)
      for (int k = 1; k <= g.ncface(i); ++k) {
        if (g.cell2cell(k, i) == 0) continue;
        f.flux(k, i) = g.ds(k, i) * (2.0f * g.fnx(k, i) + 0.5f * g.fny(k, i));
        f.acoef(k, i) = 1.0f;
      }
  }
  const grid_geometry& g() const { return run.geometry; }
  flow_state& f() { return run.flow; }
};

std::vector<test::rect> basin() { return test::cartesian_rects({0, 10, 20, 30, 40, 50, 60}, {0, 10, 20, 30, 40}); }

// The cell behind the upwind cell of face k of cell i, as the first form
// finds it.
int far_upwind(const grid_geometry& g, const flow_state& f, int k, int i) {
  const int nb = g.cell2cell(k, i);
  return f.flux(k, i) >= 0.0f ? g.cell2cell(opposite_face(k), i) : g.cell2cell(k, nb);
}

TEST(AdvectionCorrections, LinearFieldGetsTheCentralFaceValue) {
  struct variant {
    const char* name;
    void (*call)(model_run&);
    bool any_far_upwind;  // the NVD momentum form reads a ghost or dry far-upwind cell too
  };
  const std::vector<variant> variants = {
      {"HLPA", [](model_run& r) { hlpa_corr_mom(r, r.flow.u, r.flow.v, r.flow.su, r.flow.sv); }, false},
      {"GAMMA", [](model_run& r) { nvd_corr_mom(r, nvd_gamma, r.flow.u, r.flow.v, r.flow.su, r.flow.sv); }, true},
      {"CUBISTA", [](model_run& r) { nvd_corr_mom(r, nvd_cubista, r.flow.u, r.flow.v, r.flow.su, r.flow.sv); },
       true},
      {"ALVSMART", [](model_run& r) { nvd_corr_mom(r, nvd_alvsmart, r.flow.u, r.flow.v, r.flow.su, r.flow.sv); },
       true},
      {"HOAB", [](model_run& r) { nvd_corr_mom(r, nvd_hoab, r.flow.u, r.flow.v, r.flow.su, r.flow.sv); }, true},
  };
  for (const variant& vr : variants) {
    SCOPED_TRACE(vr.name);
    corr_run cr(basin());
    const grid_geometry& g = cr.g();
    flow_state& f = cr.f();
    for (int i = 1; i <= g.ncellsD; ++i) {
      f.u(i) = 3.0f * g.x(i) - 2.0f * g.y(i);
      f.v(i) = -g.x(i) + 4.0f * g.y(i);
    }
    const int dry = 9;
    f.iwet(dry) = 0;
    const array1<real> su0 = f.su, sv0 = f.sv;
    vr.call(cr.run);
    int corrected = 0;
    for (int i = 1; i <= g.ncells; ++i) {
      real sum_u = 0.0f, sum_v = 0.0f;
      for (int k = 1; k <= g.ncface(i); ++k) {
        sum_u += f.face_corr_u(k, i), sum_v += f.face_corr_v(k, i);
        const int nb = g.cell2cell(k, i);
        const bool open = nb > g.ncells || f.iwet(i) == 0 || f.iwet(nb) == 0;
        // Behind a ghost there is no cell (0): only a face between two
        // active cells has a far-upwind cell to look at.
        const int up = open ? 0 : far_upwind(g, f, k, i);
        const bool far_ok = !open && (vr.any_far_upwind || (up <= g.ncells && f.iwet(up) != 0));
        if (!far_ok) {
          EXPECT_EQ(f.face_corr_u(k, i), 0.0f) << i << " " << k;
          continue;
        }
        const real flux = f.flux(k, i);
        const int c = flux >= 0.0f ? i : nb;
        const real w = cr.run.interp.face_weight(k, i);
        for (int comp = 0; comp < 2; ++comp) {
          const array1<real>& phi = comp == 0 ? f.u : f.v;
          const real lin = w * phi(nb) + (1.0f - w) * phi(i);
          const real got = comp == 0 ? f.face_corr_u(k, i) : f.face_corr_v(k, i);
          EXPECT_NEAR(got, flux * (lin - phi(c)), 1e-3f * std::fabs(flux * (lin - phi(c)))) << i << " " << k;
        }
        ++corrected;
      }
      EXPECT_FLOAT_EQ(f.su(i), su0(i) - sum_u) << i;
      EXPECT_FLOAT_EQ(f.sv(i), sv0(i) - sum_v) << i;
    }
    EXPECT_GT(corrected, 20);
  }
}

TEST(AdvectionCorrections, SecondFormsAgreeOnALinearFieldWithItsGradient) {
  // The virtual far-upwind value from the exact gradient gives phi~ = 1/2
  // on every face between wet active cells, far-upwind cell or not.
  corr_run cr(basin());
  const grid_geometry& g = cr.g();
  flow_state& f = cr.f();
  for (int i = 1; i <= g.ncellsD; ++i) {
    f.u(i) = 3.0f * g.x(i) - 2.0f * g.y(i);
    f.v(i) = -g.x(i) + 4.0f * g.y(i);
  }
  f.dux.fill(3.0f), f.duy.fill(-2.0f), f.dvx.fill(-1.0f), f.dvy.fill(4.0f);
  for (int form = 0; form < 2; ++form) {
    SCOPED_TRACE(form == 0 ? "HLPA" : "HOAB");
    if (form == 0) hlpa_corr_mom2(cr.run, f.u, f.v, f.dux, f.duy, f.dvx, f.dvy, f.su, f.sv);
    if (form == 1) nvd_corr_mom2(cr.run, nvd_hoab, f.u, f.v, f.dux, f.duy, f.dvx, f.dvy, f.su, f.sv);
    for (int i = 1; i <= g.ncells; ++i)
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int nb = g.cell2cell(k, i);
        if (nb > g.ncells) {
          EXPECT_EQ(f.face_corr_u(k, i), 0.0f);
          continue;
        }
        const real flux = f.flux(k, i);
        const int c = flux > 0.0f ? i : nb;
        const real w = cr.run.interp.face_weight(k, i);
        const real lin = w * f.u(nb) + (1.0f - w) * f.u(i);
        EXPECT_NEAR(f.face_corr_u(k, i), flux * (lin - f.u(c)), 1e-3f * std::fabs(flux * (lin - f.u(c)))) << i;
      }
  }
}

TEST(AdvectionCorrections, StepFieldHasNoLimitedCorrection) {
  // Along x: 0 0 0 1 1 1. With the flow along +x the faces meet phi~ = 0
  // (at the step), phi~ = 1 (after it) or a flat stretch: none corrects.
  corr_run cr(basin());
  flow_state& f = cr.f();
  for (int i = 1; i <= cr.g().ncellsD; ++i) f.u(i) = f.v(i) = cr.g().x(i) > 30.0f ? 1.0f : 0.0f;
  const array1<real> su0 = f.su;
  hlpa_corr_mom(cr.run, f.u, f.v, f.su, f.sv);
  for (int i = 1; i <= cr.g().ncells; ++i) EXPECT_EQ(f.su(i), su0(i)) << i;
  nvd_corr_mom(cr.run, nvd_gamma, f.u, f.v, f.su, f.sv);
  for (int i = 1; i <= cr.g().ncells; ++i) EXPECT_EQ(f.su(i), su0(i)) << i;
}

TEST(AdvectionCorrections, SkewnessTermOfAJointFaceGoesToBothCells) {
  corr_run cr(test::telescoping_rects());
  const grid_geometry& g = cr.g();
  flow_state& f = cr.f();
  ASSERT_GT(g.ncelljoint, 0);
  f.duy.fill(0.2f);
  f.dvx.fill(0.1f);
  const array1<real> su0 = f.su;
  adv_corr_mom(cr.run, f.dux, f.duy, f.dvx, f.dvy, f.su, f.sv);
  int checked = 0;
  for (int m = 1; m <= g.ncelljoint; ++m) {
    const int j = g.joint_cells(m);
    for (int n = 1; n <= g.nface_own_x(j); ++n) {
      const int k = g.face_own_x(n, j);
      const int nb = g.cell2cell(k, j);
      if (nb > g.ncells || std::fabs(g.rpy(k, j)) <= 1e-6f) continue;
      const real c = (f.acoef(k, j) + f.flux(k, j)) * 0.2f * g.rpy(k, j);
      ASSERT_NE(c, 0.0f);
      EXPECT_FLOAT_EQ(f.face_corr_u(k, j), c);
      EXPECT_FLOAT_EQ(f.face_corr_u(g.face_back(k, j), nb), -c);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  for (int i = 1; i <= g.ncells; ++i) {
    real sum = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) sum += f.face_corr_u(k, i);
    EXPECT_FLOAT_EQ(f.su(i), su0(i) - sum) << i;
  }
}

}  // namespace
