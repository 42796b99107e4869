// The closing routines of the sediment step on hand-filled cells: the
// totals over the size classes, the extremes line (formats checked with
// gfortran), the wave-induced transport against the divergence of a linear
// field (Gauss: the upwind face sum of a linear rate is its directional
// derivative), and the cell dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/interpolation.h"
#include "run/model_run.h"
#include "sediment/transport/sed_step_services.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"

namespace {

using namespace xur;
using xur::test::captured_run;
using xur::test::tokens;

// n x n cells of 10 m (n = 5: 25 active cells, 20 ghosts), every cell wet,
// one size class at fraction 1, flat bed at -2 m.
struct SedClosing : ::testing::Test, captured_run {
  grid_geometry& g = run->geometry;
  flow_state& f = run->flow;
  sed_params& s = run->sediment.settings;
  sed_conc_state& c = run->sediment.conc;
  sed_bed_state& b = run->sediment.bed;

  void make(int n, int nsed = 1) {
    std::vector<real> e;
    for (int k = 0; k <= n; ++k) e.push_back(10.0f * static_cast<real>(k));
    xur::test::build_rect_grid(*run, xur::test::cartesian_rects(e, e));
    face_weight_init(g, run->interp.face_weight);
    const int nd = g.ncellsD;
    for (int i = 1; i <= nd; ++i) g.zb(i) = -2.0f;
    s.nsed = nsed;
    s.single_size = nsed == 1;
    f.iwet = array1<int>(nd, 1);
    for (array1<real>* a : {&f.h, &f.u, &f.v, &f.vis, &f.su, &f.sp, &f.eta, &f.uv, &c.Ct, &c.Ctstar, &c.fsusp,
                            &c.qtx, &c.qty, &c.alphat, &b.dzb, &b.hbot}) {
      *a = array1<real>(nd, 0.0f);
    }
    b.hbot.fill(-999.0f);
    f.acoef = array2<real>(g.nfacemax, nd, 0.0f);
    for (array2<real>* a : {&c.Ctk, &c.Ctk1, &c.Ctkstar, &c.CtstarP, &c.rsk, &c.dCtkx, &c.dCtky, &c.slopek, &c.Qws,
                            &c.QwsP, &c.Sb, &b.pbk1}) {
      *a = array2<real>(nd, nsed, 0.0f);
    }
    b.pbk = array3<real>(nd, nsed, 1, 1.0f / static_cast<real>(nsed));
    run->coupling.waves.wunitx = array1<real>(nd, 1.0f);
    run->coupling.waves.wunity = array1<real>(nd, 0.0f);
  }
  // The face of cell i whose outward normal is (nx, ny).
  int face(int i, real nx, real ny) const {
    for (int k = 1; k <= g.ncface(i); ++k) {
      if (std::fabs(g.fnx(k, i) - nx) < 1e-6f && std::fabs(g.fny(k, i) - ny) < 1e-6f) return k;
    }
    return 0;
  }
  void waves(real theta) {
    run->coupling.waves.wunitx.fill(std::cos(theta));
    run->coupling.waves.wunity.fill(std::sin(theta));
  }
};

// One cell: h 2 m, u 0.5 m/s, Ct 0.1 kg/m^3 advects 0.1 kg/m/s; each further
// term of the total transport shifts qtx by its own amount.
TEST_F(SedClosing, ClassTotalsTermByTerm) {
  struct row {
    const char* what;
    real dCtkx, zbx, qws;
    double qtx;
  } rows[] = {
      {"advection alone", 0.0f, 0.0f, 0.0f, 0.1},
      {"suspended diffusion: 2 x 0.5 / 1 x 1e-3", 1e-3f, 0.0f, 0.0f, 0.099},
      {"bed-slope diffusion: 0.1 x 0.01 x 2", 0.0f, 0.01f, 0.0f, 0.098},
      {"wave-induced along x", 0.0f, 0.0f, 0.01f, 0.11},
  };
  for (const row& r : rows) {
    make(1, 2);
    s.schmidt_number = 1.0f;
    s.bedslope_diffusion_coefficient = 0.1f;
    s.wave_induced_sed_trans = true;
    f.h(1) = 2.0f;
    f.u(1) = 0.5f;
    f.vis(1) = 0.5f;
    c.Ctk(1, 1) = 0.04f;
    c.Ctk(1, 2) = 0.06f;
    c.Ctkstar(1, 1) = 0.3f;
    c.Ctkstar(1, 2) = 0.2f;
    c.rsk(1, 1) = 1.0f;
    c.rsk(1, 2) = 0.5f;
    c.dCtkx(1, 1) = r.dCtkx;
    g.zbx(1) = r.zbx;
    c.slopek(1, 1) = c.slopek(1, 2) = 1.0f;
    c.Qws(1, 1) = r.qws;
    sed_class_totals(*run);
    EXPECT_NEAR(c.qtx(1), r.qtx, 1e-7) << r.what;
    EXPECT_NEAR(c.qty(1), 0.0, 1e-9) << r.what;
    EXPECT_FLOAT_EQ(c.Ct(1), 0.1f);
    EXPECT_FLOAT_EQ(c.Ctstar(1), 0.5f);
    EXPECT_FLOAT_EQ(c.fsusp(1), 0.7f);  // (0.04 + 0.03) / 0.1
  }
  // The wave switch off: Qws is not added.
  s.wave_induced_sed_trans = false;
  sed_class_totals(*run);
  EXPECT_NEAR(c.qtx(1), 0.1, 1e-7);
  // A dry cell keeps its totals and carries nothing; no sediment: rsusp 0.
  f.iwet(1) = 0;
  sed_class_totals(*run);
  EXPECT_FLOAT_EQ(c.Ct(1), 0.1f);
  EXPECT_FLOAT_EQ(c.fsusp(1), 0.7f);
  EXPECT_EQ(c.qtx(1), 0.0f);
  EXPECT_EQ(c.qty(1), 0.0f);
  c.Ctk.fill(0.0f);
  sed_class_totals(*run);
  EXPECT_EQ(c.fsusp(1), 0.0f);
}

// Expected lines written by gfortran with
// ('   Ct(',I6,')=',F9.5,', dzb(',I6,')=',F9.5[,', dpbk(',I6,')=',F9.5]).
// The four cells are grid-file cells 11 to 14.
TEST_F(SedClosing, ExtremesLine) {
  make(2, 1);
  for (int i = 1; i <= 4; ++i) g.active2full(i) = 10 + i;
  struct row {
    const char* what;
    std::vector<real> ct, dzb;
    std::vector<int> wet;
    bool regular;  // the grid has regular cells: grid-file numbers
    std::string line;
  } rows[] = {
      {"largest of each, first of a tie", {0.5f, 9.09611f, 2.0f, 9.09611f}, {0.001f, -0.0042f, 0.003f, 0.0042f},
       {1, 1, 1, 1}, true, "   Ct(    12)=  9.09611, dzb(    12)= -0.00420"},
      {"nothing anywhere", {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, true,
       "   Ct(    11)=  0.00000, dzb(    11)=  0.00000"},
      {"all dry", {5, 5, 5, 5}, {1, 1, 1, 1}, {0, 0, 0, 0}, true, "   Ct(    11)=  0.00000, dzb(    11)=  0.00000"},
      {"dry cells left out", {5, 1, 7, 2}, {0.2f, 0, 0, -0.1f}, {0, 1, 0, 1}, true,
       "   Ct(    14)=  2.00000, dzb(    14)= -0.10000"},
      {"active numbers without regular cells", {0, 0, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, false,
       "   Ct(     4)=  1.00000, dzb(     1)=  0.00000"},
      {"too wide for F9.5", {1234.5f, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, true,
       "   Ct(    11)=*********, dzb(    11)=  0.00000"},
  };
  for (const row& r : rows) {
    console.out.str("");
    for (int i = 1; i <= 4; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      c.Ct(i) = r.ct[k];
      b.dzb(i) = r.dzb[k];
      f.iwet(i) = r.wet[k];
    }
    g.ncellsimple = r.regular ? 4 : 0;
    sed_print_extremes(*run);
    ASSERT_EQ(lines().size(), 1u) << r.what;
    EXPECT_EQ(lines()[0], r.line) << r.what;
  }
  // The diagnostic file gets the line too.
  EXPECT_EQ(xur::test::as_written(file()).back(), "   Ct(    11)=*********, dzb(    11)=  0.00000");
}

// Two classes: the signed change pbk1 - pbk(top) of largest magnitude over
// the wet cells and classes; a tie keeps the first found.
TEST_F(SedClosing, ExtremesLineWithFractionChange) {
  make(2, 2);
  g.ncellsimple = 4;
  c.Ct.fill(0.25f);
  b.pbk1.fill(0.5f);
  b.pbk(2, 1, 1) = 0.495f;       // +0.005
  b.pbk(3, 2, 1) = 0.5078125f;   // -1/128
  b.pbk(4, 2, 1) = 0.4921875f;   // +1/128, a tie in magnitude
  f.iwet(1) = 0;
  b.pbk(1, 1, 1) = 0.9f;  // dry: left out
  sed_print_extremes(*run);
  EXPECT_EQ(lines().back(), "   Ct(     2)=  0.25000, dzb(     1)=  0.00000, dpbk(     3)= -0.00781");
}

// A rate a + b x carried along theta gives D = b cos(theta) in every
// interior cell; Sb loses D (a net outflow lowers the bed).
TEST_F(SedClosing, WaveInducedDivergenceOfALinearRate) {
  const double b_rate = 1e-4;
  struct row {
    double theta_deg, D;
  } rows[] = {{0.0, 1e-4}, {45.0, 7.0711e-5}};
  for (const row& r : rows) {
    make(5);
    waves(static_cast<real>(r.theta_deg * 0.017453292));
    for (int i = 1; i <= g.ncells; ++i) c.QwsP(i, 1) = static_cast<real>(0.002 + b_rate * g.x(i));
    c.Sb.fill(0.01f);
    sed_wave_induced(*run);
    for (int i = 1; i <= g.ncells; ++i) {
      EXPECT_FLOAT_EQ(c.Qws(i, 1), c.QwsP(i, 1));
      const bool interior = g.x(i) > 10.0f && g.x(i) < 40.0f && g.y(i) > 10.0f && g.y(i) < 40.0f;
      if (interior) {
        EXPECT_NEAR(c.Sb(i, 1), 0.01 - r.D, 2e-9) << "theta " << r.theta_deg << " cell " << i;
      }
    }
  }
  // A uniform rate: nothing leaves an interior cell on balance.
  make(5);
  waves(0.5f);
  c.QwsP.fill(0.003f);
  sed_wave_induced(*run);
  EXPECT_NEAR(c.Sb(13, 1), 0.0, 1e-10);
}

// One face of weight -3 m towards a neighbour carrying 0.2, the opposite
// one of +3 m, area 100 m^2, the cell at 0.1: D = (3 x 0.1 - 3 x 0.2) / 100
// = -0.003, a net inflow that raises Sb by 0.003. Half the top layer of
// class 2 weights its rate by 0.5.
TEST_F(SedClosing, WaveInducedUpwindFacesAndWeights) {
  make(3, 2);
  const int mid = 5, west = 4;
  run->coupling.waves.wunitx.fill(0.3f);
  c.QwsP(mid, 1) = 0.1f;
  c.QwsP(west, 1) = 0.2f;
  c.QwsP(6, 1) = 7.0f;  // downstream: not read by the middle cell
  b.pbk.fill(0.5f);
  for (int i = 1; i <= g.ncellsD; ++i) c.QwsP(i, 1) *= 2.0f;
  sed_wave_induced(*run);
  EXPECT_FLOAT_EQ(f.acoef(face(mid, -1, 0), mid), -3.0f);
  EXPECT_FLOAT_EQ(f.acoef(face(mid, 1, 0), mid), 3.0f);
  EXPECT_EQ(f.acoef(face(mid, 0, 1), mid), 0.0f);
  EXPECT_NEAR(c.Sb(mid, 1), 0.003, 1e-9);
  EXPECT_EQ(c.Sb(mid, 2), 0.0f);

  // A dry neighbour closes the face in both lists.
  f.iwet(west) = 0;
  c.Sb.fill(0.0f);
  sed_wave_induced(*run);
  EXPECT_EQ(f.acoef(face(mid, -1, 0), mid), 0.0f);
  EXPECT_EQ(f.acoef(face(west, 1, 0), west), 0.0f);
  EXPECT_NEAR(c.Sb(mid, 1), -0.003, 1e-9);  // (3 x 0.1) / 100 leaves, nothing enters
}

// The ghost cells of a boundary string take their cell's rate (all classes);
// a cell resting on its hard bottom passes nothing to a lower neighbour.
TEST_F(SedClosing, WaveInducedBoundaryGhostsAndHardBottom) {
  make(3, 2);
  bnd_string_record str;
  str.bnd_type = 1;
  str.ncells = 1;
  str.cells = array1<int>(1, 4);
  str.faces = array1<int>(1, face(4, -1, 0));
  run->bnd.bnd_string = array1<bnd_string_record>(1, str);
  run->bnd.nbndstr = 1;
  const int ghost = g.cell2cell(face(4, -1, 0), 4);
  c.QwsP(4, 1) = 0.4f;
  c.QwsP(4, 2) = 0.6f;
  sed_wave_induced(*run);
  EXPECT_FLOAT_EQ(c.Qws(ghost, 1), 0.2f);
  EXPECT_FLOAT_EQ(c.Qws(ghost, 2), 0.3f);
  // The face weight at the ghost uses the cell's own direction.
  EXPECT_FLOAT_EQ(f.acoef(face(4, -1, 0), 4), -10.0f);
  EXPECT_NEAR(c.Sb(4, 1), 0.0, 1e-9);  // what enters from the ghost equals what leaves

  // Cell 5 rests on its hard bottom; its east neighbour 6 lies lower.
  g.zb(6) = -3.0f;
  b.hbcells = array1<int>(1, 5);
  b.hbot(5) = -2.0f;
  sed_wave_induced(*run);
  EXPECT_EQ(f.acoef(face(5, 1, 0), 5), 0.0f);
  EXPECT_EQ(f.acoef(face(6, -1, 0), 6), 0.0f);
  EXPECT_FLOAT_EQ(f.acoef(face(5, -1, 0), 5), -10.0f);  // the level neighbour keeps its face
  // Above its hard bottom the cell exchanges as usual.
  b.hbot(5) = -2.5f;
  sed_wave_induced(*run);
  EXPECT_FLOAT_EQ(f.acoef(face(5, 1, 0), 5), 10.0f);
}

// Sb above 50 (strictly) shows five free-format lines on the console only.
TEST_F(SedClosing, WaveInducedWarningAboveFifty) {
  for (const real sb : {50.0f, 50.0001f}) {
    make(3);
    console.out.str("");
    c.Sb.fill(0.0f);
    c.Sb(5, 1) = sb;
    c.Ctk(5, 1) = 0.5f;
    c.Ctkstar(5, 1) = 0.25f;
    sed_wave_induced(*run);
    if (sb == 50.0f) {
      EXPECT_TRUE(lines().empty());
      continue;
    }
    ASSERT_EQ(lines().size(), 5u);
    EXPECT_EQ(tokens(lines()[0]), (std::vector<std::string>{"acoef(k,i)", "0.00000000", "10.0000000", "0.00000000",
                                                            "-10.0000000"}));
    EXPECT_EQ(tokens(lines()[1]), (std::vector<std::string>{"pbk(i,ks,1)", "1.00000000"}));
    EXPECT_EQ(tokens(lines()[2]), (std::vector<std::string>{"Qws(i,ks)", "0.00000000"}));
    EXPECT_EQ(tokens(lines()[3]), (std::vector<std::string>{"Ctk(i,ks)", "0.500000000"}));
    EXPECT_EQ(tokens(lines()[4]), (std::vector<std::string>{"Ctkstar(i,ks)", "0.250000000"}));
    for (const std::string& l : lines()) EXPECT_EQ(l[0], ' ');
    for (const std::string& l : file()) EXPECT_EQ(l.find("acoef"), std::string::npos);
  }
}

// The dump: an empty line, "id=" with the grid-file number and the class,
// then one labelled value a line; the wave fields only in runs with waves.
TEST_F(SedClosing, DebugDumpBlock) {
  for (const int mode : {1, 3}) {
    make(2);
    console.out.str("");
    run->control.run_mode = mode;
    g.active2full(3) = 42;
    c.Ctk1(3, 1) = 1.5f;
    b.dzb(3) = 0.6f;
    f.h(3) = 1.0f;
    for (array1<real>* a : {&run->coupling.waves.Whgt, &run->coupling.waves.Worb, &run->coupling.waves.Worbrep, &run->coupling.waves.Wang,
                            &run->coupling.waves.Wper, &run->coupling.waves.Wlen}) {
      *a = array1<real>(g.ncellsD, 0.25f);
    }
    sed_debug_dump(*run, 3, 1);
    const std::vector<std::string> out = lines();
    ASSERT_EQ(out.size(), mode == 3 ? 24u : 18u);
    EXPECT_EQ(out[0], "");
    EXPECT_EQ(tokens(out[1]), (std::vector<std::string>{"id=", "42", "ks=", "1"}));
    EXPECT_EQ(tokens(out[2]), (std::vector<std::string>{"Ctk1(i,ks)", "1.50000000"}));
    EXPECT_EQ(tokens(out[8]), (std::vector<std::string>{"alphat(i)", "0.00000000"}));
    EXPECT_EQ(tokens(out[11]), (std::vector<std::string>{"h(i)", "1.00000000"}));
    EXPECT_EQ(tokens(out[14]), (std::vector<std::string>{"dzb(i)", "0.600000024"}));
    EXPECT_EQ(tokens(out[17])[0], "v(i)");
    if (mode == 3) {
      EXPECT_EQ(tokens(out[23]), (std::vector<std::string>{"Wlen(i)", "0.250000000"}));
    }
    // The same block follows in the diagnostic file.
    const std::vector<std::string> in_file = xur::test::as_written(file());
    ASSERT_GE(in_file.size(), out.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), in_file.end() - static_cast<long>(out.size())));
  }
}

// Only a wet cell whose bed change exceeds half its depth is dumped, with
// the warning before its block, in cell order.
TEST_F(SedClosing, LargeBedChangeWarnsAndDumps) {
  make(2);
  run->control.run_mode = mode_flow_alone;
  const real h[4] = {1.0f, 1.0f, 1.0f, 2.0f}, dzb[4] = {0.6f, 0.5f, 5.0f, -1.2f};
  const int wet[4] = {1, 1, 0, 1};
  for (int i = 1; i <= 4; ++i) {
    f.h(i) = h[i - 1];
    b.dzb(i) = dzb[i - 1];
    f.iwet(i) = wet[i - 1];
  }
  sed_large_bed_changes(*run);
  for (const std::vector<std::string>& out : {lines(), xur::test::as_written(file())}) {
    std::vector<std::string> ids;
    std::size_t first = out.size();
    for (std::size_t k = 0; k < out.size(); ++k) {
      if (out[k] == "WARNING: Large bed change" && first == out.size()) first = k;
      if (out[k].rfind(" id=", 0) == 0) ids.push_back(tokens(out[k])[1]);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "4"}));
    ASSERT_LT(first + 21, out.size());
    // The warning, its closing empty line, then the block's own empty line.
    EXPECT_EQ(out[first + 1], "");
    EXPECT_EQ(out[first + 2], "");
    EXPECT_EQ(tokens(out[first + 3])[0], "id=");
    EXPECT_EQ(std::count(out.begin(), out.end(), std::string("WARNING: Large bed change")), 2);
  }
}

// The budget on four cells of 100 m^2 (dt 10 s, quartz at porosity 0.4):
// nothing moving reports zeros; 2 m^3 eroded from cell 2 while 2 m^3 leave
// through the west face of cell 1 (10 m^3/s out for 10 s: 100 m^3 of water
// at the cell's 53 kg/m^3) balances, and a dry cell's load is not in the
// water. Outflow carries the cell's concentration, not the ghost cell's.
TEST_F(SedClosing, MassBalanceBlock) {
  make(2);
  s.sediment_density = 2650.0f;
  s.one_minus_porosity = 0.6f;
  run->clock.dt = 10.0f;
  run->clock.time_order = 1;
  f.iwet1 = f.iwet;
  f.h1 = array1<real>(g.ncellsD, 2.0f);
  f.h.fill(2.0f);
  f.flux = array2<real>(g.nfacemax, g.ncellsD, 0.0f);
  c.btk = c.btk1 = array2<real>(g.ncellsD, 1, 1.0f);
  b.zb0 = b.zb1 = g.zb;
  sed_balance_start(*run);
  sed_boundary_efflux(*run);
  sed_mass_balance(*run);
  EXPECT_TRUE(console_has({" Sediment Balance Volumes, cu m (+ more in the water, + out of the grid, - eroded, "
                           "+ deposited, + dried out; Balance = the sum of the other five)",
                           "             Storage  Net Efflux     Erosion  Deposition     Balance       Dried",
                           " Current     0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
                           " Cumulative  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
                           " Current Sediment Percent Mass Error:   0.000E+00",
                           " Cumulative Sediment Percent Mass Error:   0.000E+00"}));

  console.out.str("");
  const int west = face(1, -1, 0), ghost = g.cell2cell(west, 1);
  bnd_string_record str;
  str.ncells = 1;
  str.cells = array1<int>(1, 1);
  str.faces = array1<int>(1, west);
  run->bnd.bnd_string = array1<bnd_string_record>(1, str);
  run->bnd.nbndstr = 1;
  f.flux(west, 1) = 10.0f;
  c.Ctk(1, 1) = c.Ctk1(1, 1) = 53.0f;
  c.Ctk(ghost, 1) = 7.0f;
  g.zb(2) = b.zb1(2) - static_cast<real>(2.0 / 60.0);
  f.iwet(3) = f.iwet1(3) = 0;
  c.Ctk(3, 1) = c.Ctk1(3, 1) = 100.0f;
  // The load the run starts from is no error: the start taken anew.
  s.sed_susp_start_taken = false;
  sed_balance_start(*run);
  sed_boundary_efflux(*run);
  sed_mass_balance(*run);
  const std::vector<std::string> out = lines();
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[2].substr(0, 44), " Current     0.000E+00  2.000E+00 -2.000E+00");
  EXPECT_EQ(out[3].substr(0, 44), " Cumulative  0.000E+00  2.000E+00 -2.000E+00");
  std::istringstream now(out[2].substr(11)), pct(out[4].substr(38));
  double v[5], e = 0.0;
  for (double& x : v) now >> x;
  pct >> e;
  EXPECT_LT(std::fabs(v[4]), 5e-5);  // the float bed at 2 m: 2.4e-7 m over 60 m^2 of solid
  EXPECT_LT(std::fabs(e), 2e-3);
  sed_mass_balance(*run);
  EXPECT_NEAR(s.sed_efflux_cum, 4.0, 1e-5);  // kept between calls

  // Cell 3 falls dry in a step: its 100 kg/m^3 over 2 m and 100 m^2
  // (7.547 m^3 of sand) leave the water, neither onto the bed nor out
  // through a boundary: the storage falls by it and Dried names it, so the
  // balance stays what the equations made it.
  console.out.str("");
  f.iwet1(3) = 1;
  sed_mass_balance(*run);
  const std::vector<std::string> dried = lines();
  ASSERT_EQ(dried.size(), 6u);
  std::istringstream step(dried[2].substr(11)), since(dried[3].substr(11));
  double d[6], cum[6];
  for (double& x : d) step >> x;
  for (double& x : cum) since >> x;
  EXPECT_NEAR(d[0], -7.547, 1e-3);
  EXPECT_NEAR(d[5], 7.547, 1e-3);
  EXPECT_LT(std::fabs(d[4]), 5e-5);
  EXPECT_NEAR(cum[5], 7.547, 1e-3);
  EXPECT_NEAR(cum[4], cum[0] + cum[1] + cum[2] + cum[3] + cum[5], 0.01);  // to the printed digits
  f.iwet1(3) = 0;

  // Inflow brings the ghost cell's concentration through the coefficient
  // that tied the cell to it: with the upwind part alone (10) the face
  // carries 10 m^3/s at 53 kg/m^3 in, 2 m^3 in 10 s, whatever the cell
  // holds; a diffusion share (2 more) adds 2 (Ctk - Cghost) kg/s out. A
  // face that a second string names again counts once.
  struct inflow_case {
    real tie, cell, ghost, efflux;
  };
  for (const inflow_case& t : {inflow_case{10.0f, 20.0f, 53.0f, -2.0f}, inflow_case{10.0f, 0.0f, 53.0f, -2.0f},
                               inflow_case{12.0f, 20.0f, 53.0f, -2.0f + 2.0f * (20.0f - 53.0f) * 10.0f / 2650.0f}}) {
    f.flux(west, 1) = -10.0f;
    c.Ctk(1, 1) = t.cell;
    c.Ctk(ghost, 1) = t.ghost;
    run->sediment.work.bnd_tie(ghost, 1) = t.tie;
    run->bnd.bnd_string = array1<bnd_string_record>(2, str);
    run->bnd.nbndstr = 2;
    sed_boundary_efflux(*run);
    EXPECT_NEAR(run->sediment.work.bnd_efflux, t.efflux, 1e-5) << t.tie << " " << t.cell;
  }
  // A dry boundary cell passes nothing.
  f.iwet(1) = 0;
  sed_boundary_efflux(*run);
  EXPECT_EQ(run->sediment.work.bnd_efflux, 0.0f);
}

}  // namespace
