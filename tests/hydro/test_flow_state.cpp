// The flow state that hydro_alloc makes: which sets exist for which
// settings, their sizes, and their start values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "hydro/flow_alloc.h"
#include "numerics/flow_state.h"
#include "run/model_run.h"
#include "support/bay_telescoping.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

// Up to 5 faces per cell, so face arrays have 6 slots.
const std::string bay_tel = xur::test::bay_telescoping_text();

// One row of the table: the first four fields are settings written into the run before
// hydro_alloc, the five flags after them say which optional arrays must then exist.
struct alloc_case {
  int solution_scheme;
  int time_order;
  int turb_model;
  bool water_balance;
  bool implicit_set, three_level_set, explicit_set, dwall, start_depth;
};

struct FlowState : flow_run_fixture {};

// The grid is set up once and hydro_alloc then runs again for each row on the same run, so a row
// also checks that arrays left by the row before are dropped. Row 2 gives acoef and u2 their nd
// cells, and row 3 expects both with size 0.
TEST_F(FlowState, AllocationFollowsTheSettings) {
  cards("HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  dir.write("case.tel", bay_tel);
  flow_startup(*run);
  const grid_geometry& g = run->geometry;
  // The face checks below use the literal 6 as their first extent, so a grid with another face
  // count must stop the test here.
  ASSERT_EQ(g.nfacemax, 6);
  const int nd = g.ncellsD;

  // The three-level set needs both scheme 0 and order 2: row 3 has order 2 under scheme 1 and gets
  // none. Schemes 1 and 2 bring the explicit set, scheme 3 neither set; dwall goes with turbulence
  // 4 and the start depth with the balance.
  const std::vector<alloc_case> cases = {
      // scheme, order, turbulence, balance -> implicit, three-level, explicit, dwall, h0
      {0, 1, 5, false, true, false, false, false, false},
      {0, 2, 5, false, true, true, false, false, false},
      {1, 2, 5, false, false, false, true, false, false},
      {2, 1, 4, true, false, false, true, true, true},
      {0, 1, 4, true, true, false, false, true, true},
      {3, 1, 3, false, false, false, false, false, false},
  };
  for (const alloc_case& c : cases) {
    SCOPED_TRACE("scheme " + std::to_string(c.solution_scheme) + ", order " + std::to_string(c.time_order) +
                 ", turbulence " + std::to_string(c.turb_model) + ", balance " + std::to_string(c.water_balance));
    run->clock.solution_scheme = c.solution_scheme;
    run->clock.time_order = c.time_order;
    run->hydro.settings.turb_model = c.turb_model;
    run->hydro.settings.water_balance = c.water_balance;
    // A nonzero mark, so that it shows afterwards whether hydro_alloc cleared the sums or left
    // them alone.
    run->hydro.settings.wb_sums.fill(3.0f);
    hydro_alloc(*run);
    const flow_state& f = run->flow;

    // An array that a setting does not call for must have size 0, not merely go unused.
    const auto cells = [&](const array1<real>& a, bool present) { EXPECT_EQ(a.size(), present ? nd : 0); };
    // Faces are the first index and cells the second; both extents are 0 when the set is absent.
    const auto faces = [&](const array2<real>& a, bool present) {
      EXPECT_EQ(a.size1(), present ? 6 : 0);
      EXPECT_EQ(a.size2(), present ? nd : 0);
    };
    // The base set and the viscosity and wave sets, always.
    for (const array1<real>* a : {&f.p, &f.p1, &f.h, &f.h1, &f.u, &f.u1, &f.v, &f.v1, &f.eta, &f.uv, &f.dpx, &f.dpy,
                                  &f.dux, &f.duy, &f.dvx, &f.dvy, &f.su, &f.sv, &f.sp, &f.vis, &f.us, &f.vs}) {
      cells(*a, true);
    }
    for (const array2<real>* a : {&f.flux, &f.flux1, &f.pface, &f.hk, &f.difk, &f.visk}) faces(*a, true);
    // The implicit scheme's set.
    faces(f.acoef, c.implicit_set);
    for (const array1<real>* a : {&f.spu, &f.spv, &f.sp_trans, &f.su_trans, &f.sv_trans, &f.sp_trans_pc,
                                  &f.su_trans_pc, &f.pp, &f.dppx, &f.dppy, &f.anb_ratio, &f.dcoef, &f.uhat, &f.vhat,
                                  &f.duhx, &f.duhy, &f.dvhx, &f.dvhy, &f.ddcx, &f.ddcy, &f.pres_norm_res,
                                  &f.vx_norm_res, &f.vy_norm_res}) {
      cells(*a, c.implicit_set);
    }
    for (const array1<real>* a : {&f.u2, &f.v2, &f.p2, &f.h2}) cells(*a, c.three_level_set);
    cells(f.detax, c.explicit_set);
    cells(f.detay, c.explicit_set);
    cells(f.dwall, c.dwall);
    cells(f.wb_start_depth, c.start_depth);
    // The sums restart from 0 only with the water balance on; otherwise the 3 from above must
    // survive.
    for (real s : run->hydro.settings.wb_sums) EXPECT_EQ(s, c.water_balance ? 0.0f : 3.0f);

    // Every cell wet, every value 0.
    EXPECT_EQ(f.iwet.vec(), std::vector<int>(static_cast<std::size_t>(nd), 1));
    EXPECT_EQ(f.iwet1.vec(), std::vector<int>(static_cast<std::size_t>(nd), 1));
    EXPECT_EQ(f.ndry.vec(), std::vector<int>(static_cast<std::size_t>(nd), 0));
    // Optional arrays can be listed for every row, since an absent one has no elements to loop
    // over.
    for (const array1<real>* a : {&f.p, &f.h, &f.u, &f.vis, &f.pp, &f.h2, &f.detax, &f.dwall, &f.wb_start_depth}) {
      for (real v : *a) ASSERT_EQ(v, 0.0f);
    }
    for (const array2<real>* a : {&f.flux, &f.visk, &f.acoef}) {
      for (real v : a->vec()) ASSERT_EQ(v, 0.0f);
    }
  }

  // The last row leaves iwet and flux with nd cells, so finding them empty shows that they were
  // released.
  hydro_dealloc(*run);
  EXPECT_TRUE(run->flow.iwet.empty());
  EXPECT_TRUE(run->flow.flux.empty());
  EXPECT_TRUE(run->flow.acoef.empty());
}

}  // namespace
