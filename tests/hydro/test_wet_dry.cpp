// The wet and dry update on small Cartesian grids made by the fixture tool.
// Each case is drawn: the grid as a picture of its depths (north at the
// top), and the wet flags the update must leave.
//
// Depth pictures: '#' land, 'D' 2 m, 'm' 0.3 m, 's' 0.08 m, '.' 0.01 m
// (below the drying depth). With the
// default drying depths (0.05 m; one-cell channels 0.25 m, two-cell
// channels 0.1 m) a 'm' cell survives the two-cell tests but not the
// one-cell test, and an 's' cell survives neither.
// Wet pictures: '#' land, 'W' wet, '.' dry.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boundary/setup/bnd_lists.h"
#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "hydro/wet_dry.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

using picture = std::vector<std::string>;

real depth_of(char c) {
  switch (c) {
    case 'D': return 2.0f;
    case 'm': return 0.3f;
    case 's': return 0.08f;
    case '.': return 0.01f;
    default: return 0.0f;
  }
}

// The fixture tool's words for a depth picture: one land block per '#'.
std::vector<std::string> grid_shape(const picture& depths) {
  const int nj = static_cast<int>(depths.size());
  const int ni = static_cast<int>(depths[0].size());
  std::vector<std::string> shape = {"ni=" + std::to_string(ni), "nj=" + std::to_string(nj), "dx=10", "dy=10",
                                    "depth=const:2"};
  for (int row = 0; row < nj; ++row) {
    for (int i = 1; i <= ni; ++i) {
      if (depths[static_cast<std::size_t>(row)][static_cast<std::size_t>(i - 1)] != '#') continue;
      const int j = nj - row;
      shape.push_back("land=" + std::to_string(i) + ":" + std::to_string(i) + "," + std::to_string(j) + ":" +
                      std::to_string(j));
    }
  }
  return shape;
}

int cell_at(const model_run& run, int i, int j) {
  return run.geometry.full2active(i + (j - 1) * run.grid.ni);
}

// Beds from the depth picture, the ghost cells on the bed of their cells.
void set_beds(model_run& run, const picture& depths) {
  grid_geometry& g = run.geometry;
  const int nj = run.grid.nj;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= run.grid.ni; ++i) {
      const int c = cell_at(run, i, j);
      if (c == 0) continue;
      g.zb(c) = -depth_of(depths[static_cast<std::size_t>(nj - j)][static_cast<std::size_t>(i - 1)]);
      for (int k = 1; k <= g.ncface(c); ++k) {
        if (g.cell2cell(k, c) > g.ncells) g.zb(g.cell2cell(k, c)) = g.zb(c);
      }
    }
  }
}

picture wet_picture(const model_run& run) {
  picture rows;
  for (int j = run.grid.nj; j >= 1; --j) {
    std::string row;
    for (int i = 1; i <= run.grid.ni; ++i) {
      const int c = cell_at(run, i, j);
      row += c == 0 ? '#' : run.flow.iwet(c) == 1 ? 'W' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// A water-level boundary along the west edge: every active cell of column
// 1 with its west face.
void west_string(model_run& run) {
  bnd_lists& b = run.bnd;
  bnd_add_wse(b);
  wse_bnd_record& r = b.wse_bnd(b.nwse);
  std::vector<int> cells;
  for (int j = 1; j <= run.grid.nj; ++j) {
    if (cell_at(run, 1, j) != 0) cells.push_back(cell_at(run, 1, j));
  }
  r.ncells = static_cast<int>(cells.size());
  r.cells = std::make_shared<array1<int>>(r.ncells);
  r.faces = std::make_shared<array1<int>>(r.ncells, 4);
  for (int e = 1; e <= r.ncells; ++e) (*r.cells)(e) = cells[static_cast<std::size_t>(e - 1)];
  bnd_string_build(b);
  bnd_closed_faces(b, run.geometry);
}

struct wet_case {
  std::string name;
  picture depths;
  bool narrow_channels = false;
  bool ponding = true;
  bool string_west = false;
  picture expected;
};

struct WetDry : flow_run_fixture {
  // A run on the grid of the picture, the start-up done, then the beds of
  // the picture, a level of 0 everywhere and unit face fluxes and face
  // viscosities, ready for one update.
  void prepare(const picture& depths, const std::string& extra_cards = "") {
    SetUp();
    cards(grid_shape(depths), extra_cards + "HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
    flow_startup(*run);
    set_beds(*run, depths);
    flow_state& f = run->flow;
    f.p.fill(0.0f);
    f.flux.fill(1.0f);
    f.visk.fill(1.0f);
  }
};

TEST_F(WetDry, ChannelPondAndBasinCases) {
  const std::vector<wet_case> cases = {
      {"one-cell dead end dries back from its tip",
       {"DDD####",
        "DDD####",
        "DDDDDDD",
        "DDD####",
        "DDD####"},
       false, true, false,
       {"WWW####",
        "WWW####",
        "WWW....",
        "WWW####",
        "WWW####"}},
      {"one-cell dead end stays with narrow channels on",
       {"DDD####",
        "DDD####",
        "DDDDDDD",
        "DDD####",
        "DDD####"},
       true, true, false,
       {"WWW####",
        "WWW####",
        "WWWWWWW",
        "WWW####",
        "WWW####"}},
      // Two cells wide across north and south: the northern row is tested
      // against the two-cell depth; the southern row only once it has
      // become a one-cell channel.
      {"east-west pair, both shallow: north, then south",
       {"DD#####DD",
        "DD#####DD",
        "DDsssssDD",
        "DDsssssDD",
        "DD#####DD"},
       false, true, false,
       {"WW#####WW",
        "WW#####WW",
        "WW.....WW",
        "WW.....WW",
        "WW#####WW"}},
      {"east-west pair, shallow north row dries, deeper south row stays",
       {"DD#####DD",
        "DD#####DD",
        "DDsssssDD",
        "DDmmmmmDD",
        "DD#####DD"},
       false, true, false,
       {"WW#####WW",
        "WW#####WW",
        "WW.....WW",
        "WWWWWWWWW",
        "WW#####WW"}},
      {"east-west pair, shallow south row is never tested",
       {"DD#####DD",
        "DD#####DD",
        "DDmmmmmDD",
        "DDsssssDD",
        "DD#####DD"},
       false, true, false,
       {"WW#####WW",
        "WW#####WW",
        "WWWWWWWWW",
        "WWWWWWWWW",
        "WW#####WW"}},
      // Two cells wide across east and west: both cells are tested.
      {"north-south pair, shallow west column dries",
       {"DDDDD",
        "DDDDD",
        "##sm#",
        "##sm#",
        "##sm#",
        "DDDDD",
        "DDDDD"},
       false, true, false,
       {"WWWWW",
        "WWWWW",
        "##.W#",
        "##.W#",
        "##.W#",
        "WWWWW",
        "WWWWW"}},
      {"north-south pair, shallow east column dries",
       {"DDDDD",
        "DDDDD",
        "##ms#",
        "##ms#",
        "##ms#",
        "DDDDD",
        "DDDDD"},
       false, true, false,
       {"WWWWW",
        "WWWWW",
        "##W.#",
        "##W.#",
        "##W.#",
        "WWWWW",
        "WWWWW"}},
      {"basin cut off from the string dries",
       {"DDD#DDD",
        "DDD#DDD",
        "DDD#DDD"},
       false, false, true,
       {"WWW#...",
        "WWW#...",
        "WWW#..."}},
      {"basin cut off from the string stays with ponding on",
       {"DDD#DDD",
        "DDD#DDD",
        "DDD#DDD"},
       false, true, true,
       {"WWW#WWW",
        "WWW#WWW",
        "WWW#WWW"}},
      {"no string at all: everything dries",
       {"DDD#DDD",
        "DDD#DDD",
        "DDD#DDD"},
       false, false, false,
       {"...#...",
        "...#...",
        "...#..."}},
  };
  for (const wet_case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(c.depths);
    hydro_params& hp = run->hydro.settings;
    hp.narrow_channels_on = c.narrow_channels;
    hp.ponding_on = c.ponding;
    if (c.string_west) west_string(*run);
    wetdry_update(*run, 0);
    EXPECT_EQ(wet_picture(*run), c.expected);

    // No flux and no face viscosity across a face with a dry side, on
    // either side of the face; the other faces keep theirs.
    const grid_geometry& g = run->geometry;
    const flow_state& f = run->flow;
    for (int i = 1; i <= g.ncells; ++i) {
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int j = g.cell2cell(k, i);
        const real expected = f.iwet(i) * f.iwet(j) == 0 ? 0.0f : 1.0f;
        ASSERT_EQ(f.flux(k, i), expected) << "cell " << i << " face " << k;
        ASSERT_EQ(f.visk(k, i), expected);
        ASSERT_EQ(f.flux(g.face_back(k, i), j), expected);
        ASSERT_EQ(f.visk(g.face_back(k, i), j), expected);
      }
    }
  }
}

TEST_F(WetDry, DryingDepthIsWetAndDryDepthsAreRaisedToTheMinimum) {
  prepare({"DDDD", "DDDD", "DDDD"});
  model_run& r = *run;
  r.flow_constants.min_depth = 0.01f;  // the initialisation makes it the drying depth
  r.hydro.settings.narrow_channels_on = true;
  r.hydro.settings.ponding_on = true;
  const int equal = cell_at(r, 2, 2), below = cell_at(r, 3, 2), above_bed = cell_at(r, 4, 2);
  r.geometry.zb(equal) = -0.05f;      // depth equal to the drying depth
  r.geometry.zb(below) = -0.0499f;    // just below it
  r.geometry.zb(above_bed) = 0.3f;    // level 0.3 m below the bed
  wetdry_update(r, 0);
  EXPECT_EQ(r.flow.iwet(equal), 1);
  EXPECT_EQ(r.flow.h(equal), 0.05f);
  EXPECT_EQ(r.flow.iwet(below), 0);
  EXPECT_EQ(r.flow.h(below), 0.0499f);
  EXPECT_EQ(r.flow.iwet(above_bed), 0);
  EXPECT_EQ(r.flow.h(above_bed), 0.01f);
}

TEST_F(WetDry, NewlyWetCellStartsFromItsWetNeighbours) {
  // The centre was dry at the previous level; its north and east
  // neighbours are wet and flowing, its south and west neighbours dry.
  prepare({"DDD",
           ".DD",
           "D.D"});
  model_run& r = *run;
  r.hydro.settings.narrow_channels_on = true;
  r.hydro.settings.ponding_on = true;
  flow_state& f = r.flow;
  const int centre = cell_at(r, 2, 2), north = cell_at(r, 2, 3), east = cell_at(r, 3, 2), south = cell_at(r, 2, 1),
            west = cell_at(r, 1, 2);
  f.iwet1.fill(1);
  f.iwet1(centre) = 0;
  f.u.fill(0.0f);
  f.v.fill(0.0f);
  f.u(north) = f.u(east) = 1.0f;
  f.v(north) = f.v(east) = 0.5f;
  f.vis(north) = 1.0f;
  f.vis(east) = 2.0f;
  f.vis(south) = 3.0f;
  f.vis(west) = 4.0f;
  wetdry_update(r, 0);
  ASSERT_EQ(f.iwet(centre), 1);
  ASSERT_EQ(f.iwet(south) + f.iwet(west), 0);
  EXPECT_FLOAT_EQ(f.u(centre), 0.8f);  // (1 + 1) / 2 / 1.25
  EXPECT_FLOAT_EQ(f.v(centre), 0.4f);
  EXPECT_FLOAT_EQ(f.vis(centre), 5.0f);  // (1 + 2 + 3 + 4) / 2
  EXPECT_EQ(f.u(north), 1.0f);           // cells wet before keep theirs
}

TEST_F(WetDry, WallDistanceIsTheDistanceToTheNearestDryCell) {
  const picture depths = {"DDD####", "DDD####", "DDDDDDD", "DDD####", "DDD####"};
  prepare(depths, "TURBULENCE_MODEL MIXING-LENGTH\n");
  model_run& r = *run;
  const grid_geometry& g = r.geometry;
  flow_state& f = r.flow;
  ASSERT_EQ(f.dwall.size(), g.ncellsD);

  // Every cell wet: nothing to measure from.
  f.iwet.fill(1);
  array1<real> dist(g.ncells, 0.0f);
  wall_distance(r, dist);
  for (int i = 1; i <= g.ncells; ++i) EXPECT_EQ(dist(i), 1000000.0f);

  // After an update the channel and the ghost cells are dry: the update's
  // distances are those of comparing every cell with every dry cell.
  r.hydro.settings.ponding_on = true;
  wetdry_update(r, 0);
  int dry = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    real d = 1000000.0f;
    for (int j = 1; j <= g.ncellsD; ++j) {
      if (f.iwet(j) != 0 || j == i) continue;
      ++dry;
      const real dx = g.x(i) - g.x(j), dy = g.y(i) - g.y(j);
      d = std::min(d, std::sqrt(dx * dx + dy * dy) - 0.5f * std::sqrt(g.areap(j)));
    }
    EXPECT_EQ(f.dwall(i), d) << "cell " << i;
  }
  EXPECT_GT(dry, 0);
  // A channel cell is dry: its nearest dry cell is its neighbour, 10 m
  // away, less half of 10 m.
  EXPECT_FLOAT_EQ(f.dwall(cell_at(r, 4, 3)), 5.0f);
}

}  // namespace
