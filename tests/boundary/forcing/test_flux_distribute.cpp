// The sharing of a flux boundary's flow over its cells, on two cells of
// 1 m stacked north of each other with their west faces open.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boundary/forcing/bnd_forcing.h"
#include "run/model_run.h"
#include "support/boundary_lists.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"

using namespace xur;
using namespace xur::test;

namespace {

// The fixture fills by hand the state that flux_distribute works from, so no time step or card
// file is needed. Each test changes depths, wet flags or the flow, calls flux_distribute once per
// setting, and reads back face fluxes, ghost velocities or the captured warning.
struct FluxDistribute : ::testing::Test, captured_run {
  grid_geometry& g() { return run->geometry; }
  flow_state& f() { return run->flow; }

  void SetUp() override {
    build_rect_grid(*run, cartesian_rects({0, 1}, {0, 1, 2}));
    const int nd = g().ncellsD, nf = g().nfacemax;
    // Sized by ncellsD, not by the two boundary cells, because the tests also index the ghost
    // cells across the west faces.
    f().iwet = array1<int>(nd, 1);
    f().u = array1<real>(nd, 0.0f);
    f().v = array1<real>(nd, 0.0f);
    f().hk = array2<real>(nf, nd, 2.0f);
    f().flux = array2<real>(nf, nd, 0.0f);
    run->hydro.friction.cmann = array1<real>(nd, 0.025f);
    bnd_lists& b = run->bnd;
    b.nflux = 1;
    b.flux_bnd.vec().resize(1);
    flux_bnd_record& r = b.flux_bnd(1);
    r.bid = 7;
    r.ncells = 2;
    // Parallel lists: entry i of faces is the open side of entry i of cells.
    r.cells = std::make_shared<array1<int>>(2);
    r.faces = std::make_shared<array1<int>>(2, west);
    (*r.cells)(1) = 1;
    (*r.cells)(2) = 2;
    r.inflow_dir = 0.0f;  // east, into the domain
  }
  int ghost(int c) { return g().cell2cell(west, c); }
  // Inflow through the west face of cell c.
  real inflow(int c) { return -f().flux(west, c); }
};

}  // namespace

TEST_F(FluxDistribute, FlowSharedByConveyance) {
  struct share_case {
    std::string name;
    real q, hk2, n2;
    int wet1, wet2;
    real in1, in2;  // inflow through each face (m^3/s)
    bool warned;
  };
  // Weights hk^0.667 / n; a face carries ds hk times its ghost velocity.
  const std::vector<share_case> cases = {
      {"two equal cells", 10.0f, 2.0f, 0.025f, 1, 1, 5.0f, 5.0f, false},
      {"second cell twice as rough", 9.0f, 2.0f, 0.05f, 1, 1, 6.0f, 3.0f, false},
      {"every cell dry", 10.0f, 2.0f, 0.025f, 0, 0, 0.0f, 0.0f, true},
      {"no flow", 0.0f, 2.0f, 0.025f, 1, 1, 0.0f, 0.0f, false},
  };
  // Cell 1 keeps its 2 m depth and n of 0.025 throughout; a case alters the other cell. With n2 =
  // 0.05 the weights stand 1 to 0.5 over equal areas, so 9 m^3/s splits into 6 and 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied per case, or the warning of the dry case would still be there when the no-flow case
    // expects none.
    console.out.str("");
    f().hk(west, 2) = c.hk2;
    run->hydro.friction.cmann(2) = c.n2;
    f().iwet(1) = c.wet1;
    f().iwet(2) = c.wet2;
    run->bnd.flux_bnd(1).flux_now = c.q;
    flux_distribute(*run);
    EXPECT_NEAR(inflow(1), c.in1, 1e-5f);
    EXPECT_NEAR(inflow(2), c.in2, 1e-5f);
    for (int cell : {1, 2}) {
      // Both sides of a face hold the same flow with opposite signs, compared exactly.
      EXPECT_EQ(f().flux(g().face_back(west, cell), ghost(cell)), -f().flux(west, cell));
      EXPECT_EQ(f().v(ghost(cell)), 0.0f);
    }
    EXPECT_EQ(console_has({"WARNING: Problem distributing flow at flux boundary"}), c.warned);
  }
  // The ghost velocity carries the face's share: 5 m^3/s over 1 m x 2 m.
  run->hydro.friction.cmann(2) = 0.025f;
  // The last case left the flow at zero, so the state is set again in full.
  f().hk(west, 2) = 2.0f;
  f().iwet(1) = f().iwet(2) = 1;
  run->bnd.flux_bnd(1).flux_now = 10.0f;
  flux_distribute(*run);
  EXPECT_FLOAT_EQ(f().u(ghost(1)), 2.5f);
  EXPECT_FLOAT_EQ(f().u(ghost(2)), 2.5f);
}

TEST_F(FluxDistribute, DoubledFaceDepthRaisesTheShareByItsConveyanceAndDepth) {
  f().hk(west, 2) = 4.0f;
  run->bnd.flux_bnd(1).flux_now = 10.0f;
  flux_distribute(*run);
  // 2^0.667 from the weight, 2 from the face area: 2^1.667.
  EXPECT_NEAR(inflow(2) / inflow(1), 3.1755, 1e-4);
  // The shares must still add up to the whole flow when depths differ: about 2.395 and 7.605 m^3/s
  // here.
  EXPECT_NEAR(inflow(1) + inflow(2), 10.0f, 1e-5f);
}

TEST_F(FluxDistribute, MissedFlowIsReportedWithBothFlows) {
  // With no wet cell nothing can be shared out, so the calculated flow is 0 against 12.5
  // specified.
  f().iwet = array1<int>(g().ncellsD, 0);
  run->bnd.flux_bnd(1).flux_now = 12.5f;
  flux_distribute(*run);
  const auto l = lines();
  std::size_t at = 0;
  while (at < l.size() && l[at] != "WARNING: Problem distributing flow at flux boundary") ++at;
  // Stops the test both when the warning is absent (at equals the size) and when its three detail
  // lines are cut short, before they are indexed.
  ASSERT_LT(at + 3, l.size()) << console.out.str();
  // The boundary is named by its bid, 7 from SetUp, not by its place in the list, 1.
  EXPECT_EQ(tokens(l[at + 1]), (std::vector<std::string>{"Flux", "Boundary:", "7"}));
  const auto specified = tokens(l[at + 2]), calculated = tokens(l[at + 3]);
  ASSERT_EQ(specified.size(), 4u);
  ASSERT_EQ(calculated.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(specified.begin(), specified.begin() + 2),
            (std::vector<std::string>{"Specified", "Flux:"}));
  EXPECT_EQ(std::stod(specified[2]), 12.5);
  EXPECT_EQ(specified[3], "m^3/s");
  EXPECT_EQ(std::vector<std::string>(calculated.begin(), calculated.begin() + 2),
            (std::vector<std::string>{"Calculated", "Flux:"}));
  EXPECT_EQ(std::stod(calculated[2]), 0.0);
  EXPECT_EQ(calculated[3], "m^3/s");
  // The warning has to reach the captured file as well as the console.
  bool in_file = false;
  for (const auto& line : file()) in_file = in_file || line == "WARNING: Problem distributing flow at flux boundary";
  EXPECT_TRUE(in_file);
}
