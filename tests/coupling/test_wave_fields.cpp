// The wave fields on the flow grid: their allocation on a closed basin read
// by the card reader and on small hand-built grids, and the per-step update
// against linear wave theory and numpy's root of the dispersion relation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "coupling/wave_fields.h"
#include "coupling_fixture.h"
#include "driver/card_reader.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"
#include "../driver/flow_run_fixture.h"
#include "support/test_support.h"
#include "wave/driver/wave_run_fixture.h"

namespace xur {
namespace {

using test::rel_error;

// Every array of the record with its name, the coefficient arrays apart.
std::vector<std::pair<const char*, const array1<real>*>> all_fields(const wave_on_flow& w) {
  return {{"Whgt", &w.Whgt},         {"Wper", &w.Wper},         {"wunitx", &w.wunitx},
          {"wunity", &w.wunity},     {"Wang", &w.Wang},         {"Wlen", &w.Wlen},
          {"Worb", &w.Worb},         {"Worbrep", &w.Worbrep},   {"wavestrx", &w.wavestrx},
          {"wavestry", &w.wavestry}, {"wavediss", &w.wavediss}, {"wavebrk", &w.wavebrk},
          {"wave_roller_fl", &w.wave_roller_fl},
          {"Whgt1", &w.Whgt1},       {"Whgt2", &w.Whgt2},       {"Wper1", &w.Wper1},
          {"Wper2", &w.Wper2},       {"wunitx1", &w.wunitx1},   {"wunitx2", &w.wunitx2},
          {"wunity1", &w.wunity1},   {"wunity2", &w.wunity2},   {"wavestrx1", &w.wavestrx1},
          {"wavestrx2", &w.wavestrx2}, {"wavestry1", &w.wavestry1}, {"wavestry2", &w.wavestry2},
          {"wavediss1", &w.wavediss1}, {"wavediss2", &w.wavediss2}, {"wavebrk1", &w.wavebrk1},
          {"wavebrk2", &w.wavebrk2}, {"wet_steer", &w.wet_steer}, {"u_flwav", &w.u_flwav},
          {"v_flwav", &w.v_flwav}};
}

// The closed basin of the bundled example (10 x 5 cells of 20 m on a
// gently sloping bed), read by the card reader, then the allocation:
// calm waves.
struct WaveFieldsBasin : test::flow_run_fixture {};

TEST_F(WaveFieldsBasin, AllocationGivesCalmWavesInEveryCell) {
  cards({"ni=10", "nj=5", "dx=20", "dy=20", "depth=plane:2,0.01,0"},
        "HYDRO_TIMESTEP 60 sec\nDURATION_RUN 1 hrs\nEND_PARAMETERS\n");
  flow_startup(*run);
  steer_alloc_flowgrid(*run);
  const wave_on_flow& w = run->coupling.waves;
  const int n = run->geometry.ncellsD;
  ASSERT_EQ(run->geometry.ncells, 50);
  ASSERT_GT(n, 50);  // ghost cells behind the walls too
  const auto fields = all_fields(w);
  ASSERT_EQ(fields.size(), 32u);  // and the two coefficient arrays: 34
  for (const auto& [name, a] : fields) {
    SCOPED_TRACE(name);
    ASSERT_EQ(a->size(), n);
    const std::string s = name;
    const real start = s == "Wlen" || s == "Wper" || s == "Wper1" || s == "Wper2" || s == "wet_steer" ? 1.0f : 0.0f;
    for (int i = 1; i <= n; ++i) ASSERT_EQ((*a)(i), start) << i;
  }
  ASSERT_EQ(w.wavfl_ij.size1(), 2);
  ASSERT_EQ(w.wavfl_ij.size2(), n);
  ASSERT_EQ(w.wavfl_weights.size1(), 4);
  ASSERT_EQ(w.wavfl_weights.size2(), n);
  for (int v : w.wavfl_ij.vec()) ASSERT_EQ(v, 0);
  for (real v : w.wavfl_weights.vec()) ASSERT_EQ(v, 0.0f);
}

// The program on the same basin coupled with the wave model, whose grid
// covers the flow grid's cells, and an exchange every hour: it runs to its
// end, the per-step update running in every step. The start-up runs the
// wave model once; the first step exchanges, and the last one, at 1 h
// exactly, does not.
TEST(WaveFieldsProgram, CoupledBasinRunsToTheEnd) {
  test::scratch_dir dir("coupledbasin");
  const std::string grid =
      test::make_grid(dir, "basin", {"ni=10", "nj=5", "dx=20", "dy=20", "depth=plane:2,0.01,0"});
  dir.write("basin.xrcards", grid + "HYDRO_TIMESTEP 60 sec\nDURATION_RUN 1 hrs\nWAVE_SIM_FILE waves.sim\n"
                                    "STEERING_INTERVAL 1\nEND_PARAMETERS\n");
  dir.write("waves.sim", "XUR       0.0 0.0 0.0\nOPTS  waves.opt\nDEP   waves.dep\nSPEC  waves.spc\n");
  dir.write("waves.dep", test::flat_depth_file(10, 5, 20.0, 2.5));
  // The reference options with both observation cells inside the grid.
  std::string options = test::reference_options;
  options.replace(options.find("3 4 5 6"), 7, "1 1 2 2");
  dir.write("waves.opt", options);
  const test::run_result spc =
      test::run_program({std::string(XUR_BINARY_DIR) + "/tools/make_wave_case/make_wave_case", "spectrum=waves.spc",
                         "freqs=0.08,0.1,0.12", "nd=35", "stamps=1,2,3", "hs=0.3", "tp=10", "dir=0"},
                        dir.path());
  ASSERT_EQ(spc.status, 0) << spc.output;
  const test::run_result r = test::run_program({test::program_path(), "basin.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto con = test::split_lines(r.output);
  EXPECT_NE(std::find(con.begin(), con.end(), "  END OF SIMULATION"), con.end()) << r.output;
  EXPECT_NE(std::find(con.begin(), con.end(), "Steering Interval:              1.000 hrs"), con.end()) << r.output;
  EXPECT_EQ(r.output.find(" not found"), std::string::npos) << r.output;
  EXPECT_EQ(std::count(con.begin(), con.end(), "*** Finished XUR-Wave Run ***"), 1) << r.output;
  EXPECT_EQ(std::count(con.begin(), con.end(), "*** Starting XUR-Wave run ***"), 1) << r.output;
}

// A row of cells along x with a ghost cell behind each end.
struct WaveFields : ::testing::Test, test::captured_run {
  WaveFields() : captured_run("wavefields") {}

  void row(int n, real depth) {
    std::vector<test::cell_spec> cells;
    for (int i = 1; i <= n; ++i) {
      test::cell_spec c{10.0f * static_cast<real>(i), 5.0f, 10.0f, 10.0f, {}};
      c.faces.push_back({face_west, i == 1 ? test::ghost : i - 1});
      c.faces.push_back({face_east, i == n ? test::ghost : i + 1});
      cells.push_back(c);
    }
    test::build_cells(run->geometry, cells);
    run->geometry.zb.fill(-depth);
    const int nd = run->geometry.ncellsD;
    flow_state& f = run->flow;
    for (auto* a : {&f.h, &f.u, &f.v, &f.us, &f.vs}) a->resize(nd, 0.0f);
    f.h.fill(depth);
    f.iwet.resize(nd, 1);
  }
};

TEST_F(WaveFields, WetHistoryStartsWetWhenOneActiveCellIsDeeperThanTheDryingDepth) {
  struct row_case {
    const char* what;
    std::vector<real> depth;  // still-water depth -zb of the active cells
    real ghost_depth;
    real wet_steer;
  };
  for (const row_case& c : {row_case{"all at the drying depth", {0.05f, 0.05f, 0.05f}, 3.0f, 0.0f},
                            row_case{"all above water", {-1.0f, 0.0f, 0.02f}, 3.0f, 0.0f},
                            row_case{"one deeper cell", {-1.0f, 0.0f, 0.051f}, 0.0f, 1.0f}}) {
    SCOPED_TRACE(c.what);
    row(3, 1.0f);
    for (int i = 1; i <= 3; ++i) run->geometry.zb(i) = -c.depth[static_cast<std::size_t>(i - 1)];
    for (int i = 4; i <= run->geometry.ncellsD; ++i) run->geometry.zb(i) = -c.ghost_depth;  // ghosts do not count
    steer_alloc_flowgrid(*run);
    ASSERT_EQ(run->coupling.waves.wet_steer.size(), 5);
    for (real v : run->coupling.waves.wet_steer) EXPECT_EQ(v, c.wet_steer);
  }
  // No cells at all: nothing is allocated.
  run->geometry = grid_geometry{};
  run->geometry.ncellsD = -1;
  steer_alloc_flowgrid(*run);
  EXPECT_TRUE(run->coupling.waves.Whgt.empty());
  EXPECT_TRUE(run->coupling.waves.wet_steer.empty());
}

// One table of cells at 8 s in 2 m of water, no current, waves along x:
//   1  H 1 m                      linear theory
//   2  H 2 m                      cut to 0.88 h = 1.76 m
//   3  H 1 m, dry                 nothing left of the waves
//   4  H 0, current (1, 0), 10 s in 10 m: the wave length on the current
// k is the wave model's: Guo's start value without current, 0.180010 rad/m
// (0.63 % short of the root 0.181155), and the Newton root with one.
TEST_F(WaveFields, UpdateFollowsLinearTheoryCellByCell) {
  row(4, 2.0f);
  steer_alloc_flowgrid(*run);
  wave_on_flow& w = run->coupling.waves;
  flow_state& f = run->flow;
  run->flow_constants.wave_mass_flux_on = true;
  const int nd = run->geometry.ncellsD;
  for (int i = 1; i <= nd; ++i) {
    w.Wper(i) = 8.0f, w.wunitx(i) = 1.0f, w.Whgt(i) = 1.0f;
    w.wavestrx(i) = 0.3f, w.wavestry(i) = -0.2f;
    f.us(i) = 0.5f, f.vs(i) = 0.5f;
  }
  w.Whgt(2) = 2.0f;
  f.iwet(3) = 0;
  w.Whgt(4) = 0.0f, w.Wper(4) = 10.0f, f.h(4) = 10.0f, f.u(4) = 1.0f;
  for (int i = 5; i <= nd; ++i) w.Whgt(i) = 7.0f, w.Wlen(i) = 9.0f, w.Worb(i) = 9.0f;  // ghosts

  wave_flow_update(*run);

  struct expect {
    double Whgt, Wlen, Worb, Worbrep, us;
  };
  const expect want[] = {{1.0, 34.9047, 1.06756, 0.722628, 0.0702628},
                         {1.76, 34.9047, 1.66539, 1.27182, 0.217646},
                         {0.0, 34.9047, 0.0, 0.0, 0.0},
                         {0.0, 103.580, 0.0, 0.0, 0.0}};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    const expect& e = want[i - 1];
    EXPECT_NEAR(w.Whgt(i), e.Whgt, 1e-5 * e.Whgt);
    EXPECT_NEAR(w.Wlen(i), e.Wlen, 1e-5 * e.Wlen);
    EXPECT_NEAR(w.Worb(i), e.Worb, 1e-5 * e.Worb);
    EXPECT_NEAR(w.Worbrep(i), e.Worbrep, 1e-5 * e.Worbrep);
    EXPECT_NEAR(f.us(i), e.us, 1e-5 * e.us);
    EXPECT_EQ(f.vs(i), 0.0f);
  }
  EXPECT_EQ(w.Whgt(2), 0.88f * 2.0f);
  EXPECT_EQ(w.wavestrx(3), 0.0f);
  EXPECT_EQ(w.wavestry(3), 0.0f);
  EXPECT_EQ(w.wavestrx(1), 0.3f);
  EXPECT_EQ(w.wavestry(2), -0.2f);
  for (int i = 5; i <= nd; ++i) {
    EXPECT_EQ(w.Whgt(i), 7.0f);
    EXPECT_EQ(w.Wlen(i), 9.0f);
    EXPECT_EQ(w.Worb(i), 9.0f);
    EXPECT_EQ(f.us(i), 0.5f);
    EXPECT_EQ(w.wavestrx(i), 0.3f);
  }
  EXPECT_TRUE(lines().empty());

  // Linear theory with the exact root (numpy): the wave model's start value
  // leaves the wave length, the orbital velocity and the mass-flux velocity
  // within 0.7 % of it; the representative velocity does not depend on k.
  const auto rows = test::coupling_reference("update");
  if (rows.empty() && !HasFailure()) GTEST_SKIP() << "no python3 with numpy";
  ASSERT_EQ(rows.size(), 2u);
  for (int i = 1; i <= 2; ++i) {
    const auto& r = rows[static_cast<std::size_t>(i - 1)];
    EXPECT_LT(rel_error(w.Wlen(i), std::stod(r[1])), 0.007);
    EXPECT_LT(rel_error(w.Worb(i), std::stod(r[2])), 0.007);
    EXPECT_LT(rel_error(w.Worbrep(i), std::stod(r[3])), 1e-5);
    EXPECT_LT(rel_error(f.us(i), std::stod(r[4])), 0.007);
  }
}

// The switches: the roller's share of the mass flux, the mass flux off,
// the wet history with sediment on.
TEST_F(WaveFields, SwitchesOfTheUpdate) {
  row(2, 2.0f);
  steer_alloc_flowgrid(*run);
  wave_on_flow& w = run->coupling.waves;
  flow_state& f = run->flow;
  auto reset = [&] {
    for (int i = 1; i <= run->geometry.ncellsD; ++i) {
      w.Wper(i) = 8.0f, w.wunitx(i) = 0.6f, w.wunity(i) = 0.8f, w.Whgt(i) = 1.0f;
      w.wave_roller_fl(i) = 102.5f;  // 0.1 x 1025
      f.us(i) = 0.5f, f.vs(i) = -0.5f;
    }
    f.iwet(2) = 0;
  };
  const double wave_us = 0.0702628, roller_us = 0.0817226;

  reset();
  run->flow_constants.wave_mass_flux_on = true;
  run->coupling.roller.roller_on = true;
  run->coupling.roller.roller_mass_flux = true;
  wave_flow_update(*run);
  EXPECT_NEAR(f.us(1), 0.6 * roller_us, 1e-5 * roller_us);
  EXPECT_NEAR(f.vs(1), 0.8 * roller_us, 1e-5 * roller_us);
  EXPECT_EQ(w.wave_roller_fl(1), 102.5f);
  EXPECT_EQ(w.wave_roller_fl(2), 0.0f);  // masked in the dry cell
  EXPECT_EQ(f.us(2), 0.0f);

  reset();
  run->coupling.roller.roller_mass_flux = false;  // roller on, its mass flux off
  wave_flow_update(*run);
  EXPECT_NEAR(f.us(1), 0.6 * wave_us, 1e-5 * wave_us);
  EXPECT_EQ(w.wave_roller_fl(2), 102.5f);

  reset();
  run->flow_constants.wave_mass_flux_on = false;
  run->coupling.roller.roller_mass_flux = true;
  wave_flow_update(*run);
  EXPECT_EQ(f.us(1), 0.5f);
  EXPECT_EQ(f.vs(1), -0.5f);
  EXPECT_EQ(w.wave_roller_fl(2), 102.5f);
  EXPECT_GT(w.Worb(1), 0.0f);

  // The wet history grows only while sediment is on, never over ghosts.
  reset();
  w.wet_steer.fill(0.0f);
  wave_flow_update(*run);
  EXPECT_EQ(w.wet_steer(1), 0.0f);
  run->sediment.settings.calc_sed = true;
  wave_flow_update(*run);
  EXPECT_EQ(w.wet_steer(1), 1.0f);
  EXPECT_EQ(w.wet_steer(2), 0.0f);
  EXPECT_EQ(w.wet_steer(3), 0.0f);
  w.wet_steer(2) = 1.0f;
  wave_flow_update(*run);
  EXPECT_EQ(w.wet_steer(2), 1.0f);  // a dry cell keeps its history
}

}  // namespace
}  // namespace xur
