// Structures at work in channel runs of known answer: a 30 x 3 channel of
// 20 m cells, 4 m deep (bed -4), fed through its west column by a flux
// boundary and held at a level eta_d on its east column; the structure
// stands in column 6, the pool is columns 1 to 5 (6000 m^2). At steady
// state a structure passes exactly the inflow, so its head follows its
// law at that flow: a pool model dV/dt = Q r(t) - Q_s(eta) settles to
// within 1e-6 of Q well before 3 h in every case (time constants 16 s to
// 10 min), and 0.5 % covers the solver and the two-dimensional pool.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

constexpr double g = 9.81;

std::string cells_line(const std::string& key, const std::vector<int>& cells) {
  std::string s = key;
  for (int c : cells) s += " " + std::to_string(c);
  return s + "\n";
}

struct StructureChannel : flow_run_fixture {
  std::string cwd;
  double inflow = 0.0, outflow = 0.0;  // m^3 through the west and east columns
  int steps = 0;

  void TearDown() override {
    if (!cwd.empty()) std::filesystem::current_path(cwd);
  }
  grid_geometry& geo() { return run->geometry; }
  int cell(int col, int row, int ni = 30) { return geo().full2active(col + (row - 1) * ni); }
  double eta(int c) { return run->flow.p(c) / g; }

  // The channel with its boundaries, `hours` long, and the structure cards.
  void channel(double q, double eta_d, const std::string& structure, double hours = 3.0,
               const std::vector<std::string>& extra_shape = {}, double start_level = 1e30) {
    dir.write("ch.bid", "2\n3\n1 31 61\n3\n30 60 90\n");
    std::vector<std::string> shape = {"ni=30", "nj=3", "dx=20", "dy=20", "depth=const:4"};
    shape.insert(shape.end(), extra_shape.begin(), extra_shape.end());
    std::ostringstream c;
    c << "HYDRO_TIMESTEP 30\nDURATION_RAMP 1 hrs\nDURATION_RUN " << hours << " hrs\n"
      << "BOTTOM_FRICTION_COEF_CONSTANT 0\nUSE_WALL_FRICTION_TERMS OFF\n"
      << "BOUNDARY_BEGIN\nCELLSTRING ch.bid 1\nFLUX_BEGIN\nFLUX_CONSTANT " << q << " m^3/s\nFLUX_END\nBOUNDARY_END\n"
      << "BOUNDARY_BEGIN\nCELLSTRING ch.bid 2\nWSE_BEGIN\nWSE_CONSTANT " << eta_d << "\nWSE_END\nBOUNDARY_END\n"
      << structure << "END_PARAMETERS\n";
    cards(shape, c.str());
    start(start_level < 1e29 ? start_level : eta_d);
  }
  void start(double level) {
    options.start_level = [level](double, double, double) { return level; };
    cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());  // the flow files land here
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
  }
  // Steps to the end of the run, adding up what enters through the west
  // faces of `west` and leaves through the east faces of `east` (grid-file
  // numbers).
  void run_all(const std::vector<int>& west, const std::vector<int>& east) {
    const flow_state& f = run->flow;
    while (run->clock.time_dp < static_cast<double>(run->clock.duration) - 1.0) {
      flow_time_step(*run);
      const double dt = run->clock.dt;
      for (int n : west) {
        const int c = geo().full2active(n);
        inflow -= f.flux(face(c, face_west), c) * dt;
      }
      for (int n : east) {
        const int c = geo().full2active(n);
        outflow += f.flux(face(c, face_east), c) * dt;
      }
      ++steps;
    }
  }
  int face(int c, int d) {
    for (int k = 1; k <= geo().ncface(c); ++k)
      if (geo().face_dir(k, c) == d) return k;
    return 0;
  }
  // Stored volume (m^3) over the active cells but `skip` (grid-file
  // numbers); rubble cells store water in their pores only.
  double volume(std::vector<int> skip = {}) {
    for (int& n : skip) n = geo().full2active(n);
    const structure_records& s = run->structures;
    std::vector<double> share(static_cast<std::size_t>(geo().ncells) + 1, 1.0);
    for (int k = 1; k <= s.nrubmound; ++k) {
      for (int j = s.rubble.rubble_cell_off.first(k); j <= s.rubble.rubble_cell_off.last(k); ++j) {
        share[static_cast<std::size_t>(s.rubble.rubble_cells(j))] = s.rubble.rubble_porosity(k);
      }
    }
    double v = 0.0;
    for (int i = 1; i <= geo().ncells; ++i) {
      if (std::find(skip.begin(), skip.end(), i) != skip.end()) continue;
      v += share[static_cast<std::size_t>(i)] * run->flow.h(i) * geo().areap(i);
    }
    return v;
  }
  // The flows of a fort file's lines (second value of each).
  std::vector<double> flows(const std::string& name) {
    std::vector<double> out;
    for (const std::string& line : test::read_lines(dir.file(name))) {
      std::istringstream in(line);
      double t = 0.0, q = 0.0;
      if (in >> t >> q) out.push_back(q);
    }
    return out;
  }
  double mean_level(const std::vector<int>& cells) {
    double s = 0.0;
    for (int c : cells) s += eta(c);
    return s / static_cast<double>(cells.size());
  }
  std::vector<int> column(int col) { return {cell(col, 1), cell(col, 2), cell(col, 3)}; }
  // The volume balance of the whole run: stored gain = in - out within
  // 0.2 % of the inflow.
  void expect_balance(double v0, const std::vector<int>& skip) {
    const double gained = volume(skip) - v0;
    EXPECT_NEAR(gained, inflow - outflow, 0.002 * inflow) << "in " << inflow << " out " << outflow;
    // Open: the weir run reduces one step in its first minute (the level
    // boundary ramps from 0 while the run starts at eta_d); reported only.
    std::cout << "[ figures ] steps reduced: " << count(" Time Step Reduced. Recalculating ...") << "\n";
  }
};

// The balance is drawn over columns 1 to 29: in through the flux faces of
// column 1, out through the faces between columns 29 and 30.
const std::vector<int> west_cells = {1, 31, 61}, east_cells = {29, 59, 89};
const std::vector<int> level_column = {30, 60, 90};
const std::vector<int> structure_cells = {6, 36, 66, 30, 60, 90};

std::string weir_block() {
  return "WEIR_BEGIN\nNUMBER_WEIRS 1\nNUM_CELL_WEIRS 3\nCELLS 6 36 66\nDISTRIBUTION_COEFFICIENT 1 1 1\n"
         "ORIENTATION 2\nTYPE 1\nFLOW_COEFFICIENT 0.5443 0.5443\nCREST_ELEVATION 0.0\nMETH 1\nWEIR_END\n";
}
std::string gate_block(int orient, const std::string& op) {
  return "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nNUM_CELL_TIDE_GATE 3\nCELLS 6 36 66\nDISTRIBUTION_COEFFICIENT 1 1 1\n"
         "ORIENTATION " + std::to_string(orient) + "\nFLOW_COEFFICIENT 0.8 0.8\nOPEN_HEIGHT 1.0\n"
         "BOTTOM_ELEVATION -4.0\nMETH 1\nSCHEDULE_BEGIN\nOPERATION_TYPE " + op + "\nNUM_CONTROL_ELEMENT 0\n"
         "SCHEDULE_END\nTIDE_GATE_END\n";
}
std::string culvert_block(const std::string& cells, const std::string& flap) {
  return "CULVERT_BEGIN\nNUMBER_CULVERTS 1\nCELLS " + cells + "\nTYPE BOX\nFLAP_GATE " + flap +
         "\nWIDTH 2.0\nHEIGHT 1.5\nLENGTH 20\nDARCY_FRICTION_FACTOR 0.02\nENTRY_HEAD_LOSSES 0.5 0.5\n"
         "EXIT_HEAD_LOSSES 1.0 1.0\nINVERT_ELEVATIONS -4 -4\nOUTFLOW_ANGLES 180 0\nCULVERT_END\n";
}

}  // namespace

// Free flow over a broad crest: q = 1 m^2/s per cell width, so
// H = (q / (C sqrt(g)))^(2/3) = 0.70073 m over the crest (Henderson 1966).
TEST_F(StructureChannel, WeirPassesTheInflowAtItsFreeFlowHead) {
  channel(60.0, -1.0, weir_block());
  const double v0 = volume(structure_cells);
  run_all(west_cells, east_cells);
  const double head = std::pow(1.0 / (0.5443 * std::sqrt(g)), 2.0 / 3.0);
  EXPECT_NEAR(head, 0.70073, 1e-5);
  const std::vector<double> q = flows("fort.108");
  ASSERT_EQ(q.size(), static_cast<std::size_t>(steps));
  EXPECT_NEAR(q.back(), 60.0, 0.3);
  for (int c : column(5)) EXPECT_NEAR(eta(c) - 0.0, head, 0.002) << c;
  expect_balance(v0, structure_cells);
  std::cout << "[ figures ] weir flow " << q.back() << " m^3/s, from-side head " << eta(cell(5, 2)) << " m (law "
            << head << ")\n";
}

// Sluice gate: q = C a sqrt(2 g dh), so dh = (q / (C a sqrt(2g)))^2 = 0.07964 m.
// EBB opens it only while the pool stands higher, so it never passes water
// back; ALWAYS keeps it open, also at the equal levels of the start, and
// still passes the flow. Near equal levels the square-root law turns the
// last digits of the side levels into flow: the ALWAYS gate may show a
// reverse flow no larger than that of the 1e-8 m of head below which the
// two sides are coupled at a fixed strength (3 x 20 m x C a sqrt(2g) x 1e-4
// = 0.0213 m^3/s). The run starts at level 0, so that the ramped level
// boundary does not first drain the channel.
TEST_F(StructureChannel, GatePassesTheInflowAtItsSluiceHead) {
  const double dh = std::pow(1.0 / (0.8 * 1.0 * std::sqrt(2.0 * g)), 2.0);
  EXPECT_NEAR(dh, 0.07964, 1e-5);
  for (const std::string op : {"EBB", "ALWAYS"}) {
    SCOPED_TRACE(op);
    if (!cwd.empty()) std::filesystem::current_path(cwd);
    SetUp();
    inflow = outflow = 0.0;
    steps = 0;
    channel(60.0, 0.5, gate_block(2, op), 3.0, {}, 0.0);
    const double v0 = volume(structure_cells);
    run_all(west_cells, east_cells);
    const std::vector<double> q = flows("fort.107");
    ASSERT_EQ(q.size(), static_cast<std::size_t>(steps));
    EXPECT_NEAR(q.back(), 60.0, 0.3);
    const double floor_flow = op == "EBB" ? 0.0 : 60.0 * 0.8 * std::sqrt(2.0 * g) * 1e-4;
    EXPECT_GE(*std::min_element(q.begin(), q.end()), -floor_flow);
    EXPECT_NEAR(mean_level(column(5)) - mean_level(column(7)), dh, 0.001);
    expect_balance(v0, structure_cells);
    std::cout << "[ figures ] " << op << " gate flow " << q.back() << " m^3/s (least "
              << *std::min_element(q.begin(), q.end()) << "), head "
              << mean_level(column(5)) - mean_level(column(7)) << " m (law " << dh << ")\n";
  }
}

// The EBB gate turned west shuts against the flow: the pool takes in
// 6 x sum r(t_n) x 30 s = 10,890 m^3 in the hour of the ramp. Beyond the
// gate the channel moves exactly as behind a wall of land: the level
// boundary ramps its level from 0, so from a start at eta_d that side
// first drains and refills, reaching 0.5005 m at 1 h either way.
TEST_F(StructureChannel, ShutGateHoldsThePool) {
  channel(6.0, 0.5, gate_block(4, "EBB"), 1.0);
  std::vector<int> pool;
  for (int col = 1; col <= 5; ++col)
    for (int c : column(col)) pool.push_back(c);
  const auto pool_volume = [&] {
    double v = 0.0;
    for (int c : pool) v += run->flow.h(c) * geo().areap(c);
    return v;
  };
  const double v0 = pool_volume();
  run_all(west_cells, east_cells);
  const std::vector<double> q = flows("fort.107");
  ASSERT_EQ(q.size(), static_cast<std::size_t>(steps));
  for (double x : q) EXPECT_EQ(x, 0.0);
  const double gained = pool_volume() - v0;
  EXPECT_NEAR(gained, 10890.0, 22.0);
  std::vector<double> beyond;
  for (int col = 7; col <= 30; ++col)
    for (int c : column(col)) beyond.push_back(eta(c));

  std::filesystem::current_path(cwd);
  SetUp();
  channel(6.0, 0.5, "", 1.0, {"land=6:6,1:3"});
  run_all(west_cells, east_cells);
  std::size_t n = 0;
  for (int col = 7; col <= 30; ++col)
    for (int c : column(col)) EXPECT_NEAR(eta(c), beyond[n++], 1e-5) << c;
  std::cout << "[ figures ] shut gate: pool gained " << gained << " m^3; column 7 at " << beyond[0]
            << " m as behind land\n";
}

// A box culvert 2 x 1.5 m running full with a submerged outlet:
// U = A sqrt(19.62 / (Ke + Kx + f L / 4R)) = 10.0932 m^3/s per m^0.5 and
// dh = (Q / U)^2 = 0.24540 m (FHWA HDS-5).
TEST_F(StructureChannel, CulvertPassesTheInflowAtItsFullFlowHead) {
  const double area = 3.0, radius = 0.5 * area / 3.5;
  const double u = area * std::sqrt(19.62 / (0.5 + 1.0 + 0.25 * 0.02 * 20.0 / radius));
  EXPECT_NEAR(u, 10.0932, 1e-4);
  channel(5.0, 0.0, culvert_block("35 37", "OFF"), 3.0, {"land=6:6,1:3"});
  const double v0 = volume(level_column);
  run_all(west_cells, east_cells);
  std::string last;
  for (const std::string& l : lines())
    if (l.rfind("   Culvert ", 0) == 0) last = l;
  ASSERT_EQ(last.substr(0, 21), "   Culvert    1 Flow ") << last;
  EXPECT_NEAR(std::stod(last.substr(21, 12)), 5.0, 0.025);
  EXPECT_NEAR(eta(cell(5, 2)) - eta(cell(7, 2)), std::pow(5.0 / u, 2.0), 0.0025);
  expect_balance(v0, level_column);
  std::cout << "[ figures ] culvert " << last << ", head " << eta(cell(5, 2)) - eta(cell(7, 2)) << " m (law "
            << std::pow(5.0 / u, 2.0) << ")\n";
}

// The same culvert with a flap gate, laid from the channel into the pool:
// it never opens against the flow, and the pool keeps all it takes in.
TEST_F(StructureChannel, FlapGateCulvertHoldsThePool) {
  channel(6.0, 0.0, culvert_block("37 35", "ON"), 1.0, {"land=6:6,1:3"});
  std::vector<int> pool;
  for (int col = 1; col <= 5; ++col)
    for (int c : column(col)) pool.push_back(c);
  const auto pool_volume = [&] {
    double v = 0.0;
    for (int c : pool) v += run->flow.h(c) * geo().areap(c);
    return v;
  };
  const double v0 = pool_volume();
  int culvert_lines = 0, nonzero = 0;
  while (run->clock.time_dp < static_cast<double>(run->clock.duration) - 1.0) {
    console.out.str("");
    flow_time_step(*run);
    for (const std::string& l : lines()) {
      if (l.rfind("   Culvert    1 Flow", 0) != 0) continue;
      ++culvert_lines;
      nonzero += l != "   Culvert    1 Flow     0.00000 m^3/s";
    }
  }
  EXPECT_EQ(culvert_lines, 120);
  EXPECT_EQ(nonzero, 0);
  EXPECT_NEAR(pool_volume() - v0, 10890.0, 22.0);
}

// A rubble mound over columns 6 to 15 (d 0.5 m, porosity 0.4, method 1:
// a = 0.0089148 s/m, b = 1.32512 s^2/m^2): Forchheimer's i = a u + b u^2
// over the 5 cells from the centre of column 8 to that of column 13 gives
// 5 dx (a u + b u^2) = 0.1000 m, with u = q / h the mean over columns 8
// to 13. The pool stands 11 dx i = 0.220 m by the cell balance, less the
// momentum-interpolation terms at the mound's ends (about 6 %).
TEST_F(StructureChannel, RubbleMoundFollowsForchheimer) {
  std::vector<int> mound;
  for (int row = 1; row <= 3; ++row)
    for (int col = 6; col <= 15; ++col) mound.push_back(col + (row - 1) * 30);
  std::sort(mound.begin(), mound.end());
  std::string card = "RUBBLE_MOUND 1 30\n" + cells_line("", mound) + "0.5 0.4 1\n";
  channel(6.0, 0.0, card);
  const double v0 = volume(level_column);
  run_all(west_cells, east_cells);
  EXPECT_NEAR(run->structures.rubble.rubble_forch_a(1), 0.0089148, 1e-6);
  EXPECT_NEAR(run->structures.rubble.rubble_forch_b(1), 1.32512, 1e-4);
  double h_mean = 0.0;
  for (int col = 8; col <= 13; ++col) h_mean += run->flow.h(cell(col, 2)) / 6.0;
  const double u = 0.1 / h_mean;
  const double law = 5.0 * 20.0 * (0.0089148 * u + 1.32512 * u * u);
  EXPECT_NEAR(law, 0.1000, 0.002);
  EXPECT_NEAR(eta(cell(8, 2)) - eta(cell(13, 2)), law, 0.002);
  const double pool = mean_level(column(3));
  EXPECT_GE(pool, 0.19);
  EXPECT_LE(pool, 0.24);
  expect_balance(v0, level_column);
  std::cout << "[ figures ] mound drop " << eta(cell(8, 2)) - eta(cell(13, 2)) << " m (law " << law
            << ", mean depth " << h_mean << " m), pool " << pool << " m\n";
}

// A closed 100 m basin filled with 1 m^3/s through its east column, its
// west half one rubble mound of porosity 0.4: every level rises
// 3600 / (5000 + 0.4 x 5000) = 0.5143 m between 2 h and 3 h; with porosity
// 1 the mound is open water, 0.360 m.
TEST_F(StructureChannel, RubbleStoresWaterInItsPoresOnly) {
  for (const double porosity : {0.4, 1.0}) {
    SCOPED_TRACE(porosity);
    if (!cwd.empty()) std::filesystem::current_path(cwd);
    SetUp();
    std::string east;
    for (int j = 1; j <= 10; ++j) east += std::to_string(10 * j) + " ";
    dir.write("basin.bid", "1\n10\n" + east + "\n");
    std::vector<int> mound;
    for (int j = 0; j < 10; ++j)
      for (int i = 1; i <= 5; ++i) mound.push_back(10 * j + i);
    std::ostringstream c;
    c << "HYDRO_TIMESTEP 30\nDURATION_RAMP 1 hrs\nDURATION_RUN 3 hrs\nBOTTOM_FRICTION_COEF_CONSTANT 0\n"
      << "USE_WALL_FRICTION_TERMS OFF\nBOUNDARY_BEGIN\nCELLSTRING basin.bid 1\nFLUX_BEGIN\nFLUX_CONSTANT 1 m^3/s\n"
      << "FLUX_END\nBOUNDARY_END\nRUBBLE_MOUND 1 50\n" << cells_line("", mound) << "0.5 " << porosity << " 1\n"
      << "END_PARAMETERS\n";
    cards({"ni=10", "nj=10", "dx=10", "dy=10", "depth=const:2"}, c.str());
    start(0.0);
    const auto levels = [&] {
      std::vector<double> v;
      for (int i = 1; i <= geo().ncells; ++i) v.push_back(eta(i));
      return v;
    };
    while (run->clock.time_dp < 2.0 * 3600.0 - 1.0) flow_time_step(*run);
    const std::vector<double> at2 = levels();
    while (run->clock.time_dp < 3.0 * 3600.0 - 1.0) flow_time_step(*run);
    const std::vector<double> at3 = levels();
    const double want = 3600.0 / (5000.0 + porosity * 5000.0);
    for (std::size_t i = 0; i < at2.size(); ++i) EXPECT_NEAR(at3[i] - at2[i], want, 0.005) << i + 1;
    std::cout << "[ figures ] porosity " << porosity << ": rise " << at3[0] - at2[0] << " m (mound), "
              << at3.back() - at2.back() << " m (open), expected " << want << " m\n";
  }
}
