// The boundary record lists: growth by one record, the string list in type
// order, and the closed faces of a run without boundaries.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "boundary/setup/bnd_lists.h"
#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

attached<array1<int>> shared_cells(std::vector<int> values) {
  auto a = std::make_shared<array1<int>>(static_cast<int>(values.size()));
  a->vec() = std::move(values);
  return a;
}

// A record with an owned array beside the common fields, as the record
// types get them.
struct record_with_owned : bnd_string_fields {
  array1<real> wse_now;
};

TEST(BndLists, AppendingKeepsTheEarlierRecords) {
  array1<record_with_owned> list;
  for (int n = 1; n <= 2; ++n) {
    ASSERT_EQ(bnd_append(list), n);
    record_with_owned& r = list(n);
    r.bid = 10 * n;
    r.string_kind = n;
    r.bid_file = "strings_" + std::to_string(n) + ".h5";
    r.bid_path = "Boundary/" + std::to_string(n);
    r.ncells = 3;
    r.cells = shared_cells({n, n + 1, n + 2});
    r.faces = shared_cells({4, 4, 4});
    r.wse_now = array1<real>(3, 0.5f * static_cast<real>(n));
  }
  const array1<int>* cells1 = list(1).cells.get();
  const array1<int>* faces2 = list(2).faces.get();

  ASSERT_EQ(bnd_append(list), 3);
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const record_with_owned& r = list(n);
    EXPECT_EQ(r.bid, 10 * n);
    EXPECT_EQ(r.string_kind, n);
    EXPECT_EQ(r.bid_file, "strings_" + std::to_string(n) + ".h5");
    EXPECT_EQ(r.bid_path, "Boundary/" + std::to_string(n));
    EXPECT_EQ(r.ncells, 3);
    EXPECT_EQ(r.cells->vec(), (std::vector<int>{n, n + 1, n + 2}));
    EXPECT_EQ(r.wse_now.vec(), std::vector<real>(3, 0.5f * static_cast<real>(n)));
  }
  // Attached arrays are the same storage; owned ones belong to the record.
  EXPECT_EQ(list(1).cells.get(), cells1);
  EXPECT_EQ(list(2).faces.get(), faces2);
  const record_with_owned& added = list(3);
  EXPECT_EQ(added.bid, 0);
  EXPECT_EQ(added.ncells, 0);
  EXPECT_TRUE(added.bid_file.empty());
  EXPECT_FALSE(added.cells);
  EXPECT_TRUE(added.wse_now.empty());

  // A copy of a record shares its attached arrays and duplicates its owned
  // ones.
  record_with_owned copy = list(1);
  EXPECT_EQ(copy.cells.get(), cells1);
  EXPECT_NE(copy.wse_now.data(), list(1).wse_now.data());
  EXPECT_EQ(copy.wse_now.vec(), list(1).wse_now.vec());
}

TEST(BndLists, ThirdFluxRecordLeavesTheFirstTwo) {
  bnd_lists b;
  bnd_add_flux(b);
  bnd_add_flux(b);
  b.flux_bnd(1).bid = 7;
  b.flux_bnd(1).cells = shared_cells({1, 2});
  b.flux_bnd(2).bid_file = "flux.bid";
  const array1<int>* cells = b.flux_bnd(1).cells.get();
  bnd_add_flux(b);
  EXPECT_EQ(b.nflux, 3);
  EXPECT_EQ(b.flux_bnd.size(), 3);
  EXPECT_EQ(b.flux_bnd(1).bid, 7);
  EXPECT_EQ(b.flux_bnd(1).cells.get(), cells);
  EXPECT_EQ(b.flux_bnd(2).bid_file, "flux.bid");
  EXPECT_EQ(b.flux_bnd(3).bid, 0);
}

// Gives record r a string of `n` entries starting at cell `first`.
template <class R>
void string_of(R& r, int first, int n) {
  r.ncells = n;
  std::vector<int> cells, faces;
  for (int e = 0; e < n; ++e) {
    cells.push_back(first + e);
    faces.push_back(4);
  }
  r.cells = shared_cells(cells);
  r.faces = shared_cells(faces);
}

TEST(BndLists, StringsFollowTheTypesWhateverTheOrderOfAppending) {
  bnd_lists b;
  bnd_add_xshore(b);
  string_of(b.xshore_bnd(1), 40, 1);
  bnd_add_tidal(b);
  string_of(b.tidal_bnd(1), 20, 2);
  bnd_add_parent(b);  // parents have no string
  bnd_add_flux(b);
  string_of(b.flux_bnd(1), 10, 3);
  bnd_add_tidal(b);
  string_of(b.tidal_bnd(2), 30, 1);
  EXPECT_EQ(bnd_string_count(b), 4);
  EXPECT_EQ(b.nparent, 1);

  bnd_string_build(b);
  ASSERT_EQ(b.nbndstr, 4);
  ASSERT_EQ(b.bnd_string.size(), 4);
  std::vector<int> types, firsts, sizes;
  for (int s = 1; s <= b.nbndstr; ++s) {
    types.push_back(b.bnd_string(s).bnd_type);
    firsts.push_back(b.bnd_string(s).cells(1));
    sizes.push_back(b.bnd_string(s).ncells);
  }
  EXPECT_EQ(types, (std::vector<int>{1, 2, 2, 6}));
  EXPECT_EQ(firsts, (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(sizes, (std::vector<int>{3, 2, 1, 1}));
  // The strings hold copies of the cells.
  EXPECT_NE(b.bnd_string(1).cells.data(), b.flux_bnd(1).cells->data());
  EXPECT_EQ(b.bnd_string(1).cells.vec(), b.flux_bnd(1).cells->vec());
  EXPECT_EQ(b.bnd_string(1).faces.vec(), (std::vector<int>{4, 4, 4}));
}

// The table of kinds holds every kind once, in type-code order, each with
// its own list and counter, the behaviour its equations take and what else
// it takes part in: the balanced inflow of the single water level, the
// sediment inflow of the flux and the three level kinds read from series or
// constituents, the barometric level of the tidal and single levels.
TEST(BndLists, TheTableOfKindsHoldsEveryKindOnce) {
  bnd_lists b;
  // k records of the kind with code k, so that a list paired with another
  // kind's counter shows.
  void (*const add[])(bnd_lists&) = {bnd_add_flux,     bnd_add_tidal,        bnd_add_wse,     bnd_add_mwse,
                                     bnd_add_mwse_vel, bnd_add_xshore,       bnd_add_nest_wse, bnd_add_nest_wse_vel,
                                     bnd_add_tdb_wse,  bnd_add_tdb_wse_vel};
  for (int code = 1; code <= bnd_string_type_count; ++code) {
    for (int k = 1; k <= code; ++k) add[code - 1](b);
  }
  std::vector<int> codes, counts, sizes;
  std::vector<bnd_behaviour> behaviours;
  std::vector<bool> balanced, sediment, barometric;
  for_each_bnd_kind(b, [&](auto kind, const auto& list, int count) {
    codes.push_back(decltype(kind)::code);
    behaviours.push_back(decltype(kind)::behaviour);
    balanced.push_back(decltype(kind)::balance_inflow);
    sediment.push_back(decltype(kind)::sediment_inflow);
    barometric.push_back(decltype(kind)::barometric_level);
    counts.push_back(count);
    sizes.push_back(list.size());
  });
  const std::vector<int> one_to_ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(codes, one_to_ten);
  EXPECT_EQ(counts, one_to_ten);
  EXPECT_EQ(sizes, one_to_ten);
  using B = bnd_behaviour;
  EXPECT_EQ(behaviours, (std::vector<B>{B::flux, B::level, B::level, B::level, B::level_and_current, B::cross_shore,
                                        B::level, B::level_and_current, B::level, B::level_and_current}));
  EXPECT_EQ(balanced, (std::vector<bool>{false, false, true, false, false, false, false, false, false, false}));
  EXPECT_EQ(sediment, (std::vector<bool>{true, true, true, true, false, false, false, false, false, false}));
  EXPECT_EQ(barometric, (std::vector<bool>{false, true, true, false, false, false, false, false, false, false}));
  EXPECT_EQ(bnd_string_count(b), 55);
}

struct BndListsRun : flow_run_fixture {};

TEST_F(BndListsRun, WithoutBoundariesEveryGhostFaceIsClosed) {
  cards("HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  flow_startup(*run);
  const bnd_lists& b = run->bnd;
  for (int n : {b.nflux, b.ntidal, b.nwse, b.nmwse, b.nmwse_vel, b.nxshore, b.nparent, b.nnest_wse,
                b.nnest_wse_vel, b.ntdb_wse, b.ntdb_wse_vel, b.nbndstr, b.nnodestr}) {
    EXPECT_EQ(n, 0);
  }
  EXPECT_EQ(b.bnd_vel_damping, 0.0f);
  EXPECT_FALSE(b.Tread);
  EXPECT_FALSE(b.Tide_read);

  // The 4 x 3 grid has 14 ghost cells, each behind one face of an edge cell.
  const grid_geometry& g = run->geometry;
  ASSERT_EQ(g.ncellsD - g.ncells, 14);
  ASSERT_EQ(b.nclosed, 14);
  std::vector<int> ghosts;
  for (int m = 1; m <= b.nclosed; ++m) {
    const int c = b.closed_cell(m), k = b.closed_face(m);
    ASSERT_GE(c, 1);
    ASSERT_LE(c, g.ncells);
    ghosts.push_back(g.cell2cell(k, c));
  }
  std::sort(ghosts.begin(), ghosts.end());
  std::vector<int> all;
  for (int j = g.ncells + 1; j <= g.ncellsD; ++j) all.push_back(j);
  EXPECT_EQ(ghosts, all);
}

TEST_F(BndListsRun, FacesOfAStringAreNotClosed) {
  cards("HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  flow_startup(*run);
  bnd_lists& b = run->bnd;
  bnd_add_wse(b);
  // Cells 1 and 5 are the west cells of the first two rows of the 4 x 3 grid.
  b.wse_bnd(1).ncells = 2;
  b.wse_bnd(1).cells = shared_cells({1, 5});
  b.wse_bnd(1).faces = shared_cells({4, 4});
  bnd_string_build(b);
  bnd_closed_faces(b, run->geometry);
  EXPECT_EQ(b.nclosed, 12);
  for (int m = 1; m <= b.nclosed; ++m) {
    EXPECT_FALSE(b.closed_face(m) == 4 && (b.closed_cell(m) == 1 || b.closed_cell(m) == 5));
  }
}

}  // namespace
