// The text outputs on the hand grid: the ASCII dataset writers, the super
// file and scatter set, the ASCII output step on filled module records, the
// Tecplot files and the debug datasets.
//
// Fixed-width lines were written by gfortran 12 with the writers' edit
// descriptors: (1PE12.5) of 1.234567 is " 1.23457E+00" and of -999.0
// "-9.99000E+02"; (F12.0) of -999 is "       -999."; (A,F15.3) gives
// "RT_JULIAN     2456783.500"; (A,I1,1X,F12.4) gives "TS 0       1.0000";
// (I8,1X,F12.5,1X,F12.5) of 1, 500000, 4500000 ends in twelve asterisks,
// which (I8,1X,F16.5,1X,F16.5) avoids: "       1     500000.00000
// 4500000.00000". List-directed, gfortran writes 1.0, 0.25 and 0 as
// "   1.00000000      0.250000000               0".

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "frame/fortran_format.h"
#include "h5_check.h"
#include "hydro/output_services.h"
#include "output/ascii_sets.h"
#include "output/diag_output.h"
#include "output/out_step.h"
#include "output/tecplot_files.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/hand_grid.h"

using namespace xur;
using xur::test::h5_check;
using xur::test::read_lines;

namespace {

using lines_t = std::vector<std::string>;

// Project "bay" on the hand grid in the scratch folder, every module record
// filled: cell i moves at (i, 2i), the wave flux velocity is (0.5, 0.25).
struct AsciiOutput : ::testing::Test, xur::test::captured_run {
  // Scratch folder path plus "bay", the common beginning of the output files: file("_eta.dat") is
  // this text with "_eta.dat" added. fill() sets it, so it is ready once the constructor has run.
  std::string prefix;

  // The captured_run base is constructed first, so the run and the scratch folder exist when
  // fill() uses them.
  AsciiOutput() : captured_run("asciiout") { fill(); }

  // Has to follow every restart(), which leaves a run without these records. The values are simple
  // and mostly differ between fields, so an expected output line can be worked out by hand.
  void fill() {
    xur::test::fill_hand_grid(run->grid, run->geometry);
    hydro_output_services(*run);
    // ncellsD counts the ghost cells as well as the five active ones. The grid has to be filled
    // before this line, and the arrays need the full length because debug_mode writes ghost cells
    // too.
    const int n = run->geometry.ncellsD;
    run->files.flow_path = dir.path() + "/";
    run->files.project_name = "bay";
    prefix = dir.file("bay");
    out_settings& s = run->output.settings;
    s.super_files_on = true;
    s.tecplot_file = prefix + "_tecplot.dat";
    s.tecplot_his_file = prefix + "_tecplot.his";
    s.debug_file = prefix + "_diag.h5";
    // Comes back in each dataset head as the RT_JULIAN line, 2456783.500 with three decimals.
    run->output.reference_julian = 2456783.5;
    run->clock.dt = 60.0f;
    flow_state& f = run->flow;
    for (array1<real>* a : {&f.eta, &f.p, &f.h, &f.u, &f.v, &f.uv, &f.us, &f.vs, &f.dpx, &f.dpy, &f.vis, &f.dux,
                            &f.duy, &f.dvx, &f.dvy, &f.pp, &f.dppx, &f.dppy, &f.pres_norm_res, &f.vx_norm_res,
                            &f.vy_norm_res}) {
      *a = array1<real>(n, 0.0f);
    }
    // All cells start wet; tests that need a dry cell set iwet(2) to 0 afterwards.
    f.iwet = array1<int>(n, 1);
    for (int i = 1; i <= n; ++i) {
      f.u(i) = 1.0f * i;
      f.v(i) = 2.0f * i;
      // The speed that belongs to (i, 2i): the root of i*i + 4*i*i is sqrt(5) * i, so uv agrees
      // with u and v.
      f.uv(i) = std::sqrt(5.0f) * i;
      f.us(i) = 0.5f;
      f.vs(i) = 0.25f;
      f.h(i) = 2.0f;
      // 9.81 divided by gravity, 9.81, is a level of 1.0, the same as eta below. A level derived
      // from pressure and the stored one therefore agree until a test changes p.
      f.p(i) = 9.81f;
      f.eta(i) = 1.0f;
      f.vis(i) = 0.1f;
    }
    run->hydro.friction.taub = array1<real>(n, 0.5f);
    run->sal_state.sal = array1<real>(n, 30.0f);
    sed_conc_state& c = run->sediment.conc;
    run->sediment.settings.nsed = 1;
    for (array1<real>* a : {&c.Ct, &c.Ctstar, &c.qtx, &c.qty, &c.fsusp, &c.alphat, &c.vLsus, &c.vLtot}) {
      *a = array1<real>(n, 0.25f);
    }
    // The second dimension is the sediment size and has to match nsed = 1 above.
    c.Ctkstar = array2<real>(n, 1, 0.25f);
    c.btk = array2<real>(n, 1, 1.0f);
    c.Beta_s = array2<real>(n, 1, 1.0f);
    run->sediment.bed.zb0 = array1<real>(n, -1.0f);
    wave_on_flow& w = run->coupling.waves;
    for (array1<real>* a : {&w.Whgt, &w.Wper, &w.wunitx, &w.wunity, &w.wavediss, &w.wavebrk, &w.wavestrx,
                            &w.wavestry, &w.Worb, &w.Wlen, &w.Wang, &w.wave_roller_fl}) {
      *a = array1<real>(n, 1.0f);
    }
    met_fields& m = run->met.fields;
    for (array1<real>* a : {&m.windx, &m.windy, &m.tauwindx, &m.tauwindy, &m.pressatm}) *a = array1<real>(n, 1.0f);
  }
  // Makes group k active with the given output times. Call it after fill(), since a restart drops
  // the group settings with the rest of the run.
  void group_times(int k, const std::vector<double>& times) {
    out_group& g = run->output.groups(k);
    g.active = true;
    g.index = 1;
    g.times = array1<double>(static_cast<int>(times.size()));
    // array1 counts from 1 and the vector from 0, hence times[i - 1].
    for (int i = 1; i <= g.count(); ++i) g.times(i) = times[i - 1];
  }
  // Sets the three clock fields together so that they cannot disagree: 0.75 h gives 2700 s in
  // time_dp and time, and 0.75 in time_hours. The seconds are computed in double and only then
  // narrowed to real.
  void clock_at(double hours) {
    run_clock& c = run->clock;
    c.time_dp = hours * 3600.0;
    c.time = static_cast<real>(c.time_dp);
    c.time_hours = static_cast<real>(hours);
  }
  std::string file(const std::string& ending) const { return prefix + ending; }
  bool exists(const std::string& ending) const { return xur::test::file_exists(file(ending)); }
  lines_t read(const std::string& ending) const { return read_lines(file(ending)); }
  // The super file's DATA lines.
  lines_t registered() const {
    // Keeps file order and repeated entries, so comparing the result with a list of one line also
    // proves that a dataset was not registered twice.
    lines_t out;
    for (const auto& l : read("_sol.sup")) {
      // rfind with start position 0 can match only at the beginning of the line, which makes it a
      // prefix test.
      if (l.rfind("DATA", 0) == 0) out.push_back(l);
    }
    return out;
  }
  // The full line expected for a dataset: keyword, four blanks, then the quoted path. The short
  // name "eta" gives the path ending in bay_eta.dat.
  std::string data_line(const std::string& short_name) const {
    return "DATA    \"" + file("_" + short_name + ".dat") + "\"";
  }
  // Counts lines that begin with the text, so leading blanks are part of it: the Tecplot lines
  // need " title=" and not "title=".
  int count_in(const lines_t& lines, const std::string& prefix_text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind(prefix_text, 0) == 0;
    }));
  }
};

}  // namespace

// Writes the same values at 0 h and 1 h and compares the whole file: one head, one block per time,
// and a single ENDDS at the end, which means the second write has to replace the first one's
// ending.
TEST_F(AsciiOutput, DatasetFileLayout) {
  write_super_file(*run, prefix);
  array1<real> values(run->geometry.ncellsD, 1.0f);
  // Not a number and -999.0 are both put in because they print differently: the first becomes the
  // fixed field "-999.", the second goes through the exponent format as -9.99000E+02.
  values(1) = std::numeric_limits<real>::quiet_NaN();
  values(2) = -999.0f;
  values(3) = 1.234567f;
  clock_at(0.0);
  write_ascii_scalar_dataset(*run, prefix, "Water_Elevation", "eta", values);
  clock_at(1.0);
  write_ascii_scalar_dataset(*run, prefix, "Water_Elevation", "eta", values);
  const lines_t expected_head = {"DATASET",      "OBJTYPE \"scat2d\"",         "BEGSCL",
                                 "OBJID 17255",  "ND      5",                  "NC      5",
                                 "NAME \"Water_Elevation\"", "RT_JULIAN     2456783.500", "TIMEUNITS hours"};
  // One line per active cell in cell order: cell 1 is the not-a-number, cell 2 the real -999.0,
  // cell 3 the rounded 1.234567, and cells 4 and 5 keep the 1.0 of the fill.
  const lines_t step = {"       -999.", "-9.99000E+02", " 1.23457E+00", " 1.00000E+00", " 1.00000E+00"};
  lines_t expected = expected_head;
  expected.push_back("TS 0       0.0000");
  expected.insert(expected.end(), step.begin(), step.end());
  expected.push_back("TS 0       1.0000");
  expected.insert(expected.end(), step.begin(), step.end());
  expected.push_back("ENDDS");
  EXPECT_EQ(read("_eta.dat"), expected);
  // Two writes, yet one DATA line: registration belongs to the first write of a dataset.
  EXPECT_EQ(read("_sol.sup"), (lines_t{"SUPER", "SCAT2D\t\"" + prefix + ".xy\"", data_line("eta")}));

  // A vector whose x is not a number: two fixed fields, no blank between.
  array1<real> x(run->geometry.ncellsD, 0.5f), y(run->geometry.ncellsD, -1.75f);
  // Only x is spoiled, but both components of the cell are expected as -999., so y = -1.75 must
  // not appear beside a missing x.
  x(2) = std::numeric_limits<real>::quiet_NaN();
  write_ascii_vector_dataset(*run, prefix, "Current_Velocity", "vel", x, y);
  const lines_t vel = read("_vel.dat");
  // Nine head lines, one TS line, five active cells and ENDDS. Cell i thus stands at index 9 + i,
  // which the indices below rely on.
  ASSERT_EQ(vel.size(), 9u + 1 + 5 + 1);
  EXPECT_EQ(vel[2], "BEGVEC");
  EXPECT_EQ(vel[10], " 5.00000E-01 -1.75000E+00");
  EXPECT_EQ(vel[11], "       -999.       -999.");
}

// What counts is whether the run has written the dataset before, not the model time. The blocks of
// this test share one folder and build on the files left by the block before, so their order
// matters.
TEST_F(AsciiOutput, FirstWritesRegisterOnceAndLaterWritesAppend) {
  struct write_case {
    const char* what;
    std::vector<double> hours;
  };
  // The first case would fail if time 0 were taken to mean a first write, because its second write
  // would begin the file again. The second would fail if a file were begun only at time 0.
  for (const write_case& c : {write_case{"two writes at time 0", {0.0, 0.0, 1.0}},
                              write_case{"a list that starts at 1 h", {1.0, 2.0}}}) {
    SCOPED_TRACE(c.what);
    // The folder keeps its files over a restart. The second case finds the three steps of the
    // first and must still end with two, which shows that a cold start begins the file anew.
    restart();
    fill();
    write_super_file(*run, prefix);
    const array1<real> values(run->geometry.ncellsD, 2.0f);
    for (double h : c.hours) {
      clock_at(h);
      write_ascii_scalar_dataset(*run, prefix, "Water_Elevation", "eta", values);
    }
    const lines_t eta = read("_eta.dat");
    EXPECT_EQ(eta[0], "DATASET");
    EXPECT_EQ(count_in(eta, "TS 0"), static_cast<int>(c.hours.size()));
    EXPECT_EQ(count_in(eta, "ENDDS"), 1);
    EXPECT_EQ(eta.back(), "ENDDS");
    EXPECT_EQ(registered(), lines_t{data_line("eta")});
  }

  // A hot start continues the files of the earlier run and lists them in
  // its new super file; a cold start begins them again.
  restart();
  fill();
  // Turns the next run into a continuation at 3 h. The file on disk then holds the steps at 1 h
  // and 2 h from the second case.
  run->hotstart.cold_start = false;
  run->hotstart.hs_start_time = 3.0f;
  write_super_file(*run, prefix);
  clock_at(3.0);
  write_ascii_scalar_dataset(*run, prefix, "Water_Elevation", "eta", array1<real>(run->geometry.ncellsD, 3.0f));
  lines_t eta = read("_eta.dat");
  // Two steps from the earlier run plus the one just written.
  EXPECT_EQ(count_in(eta, "TS 0"), 3);
  // The last block is seven lines long, one TS line, five values and ENDDS, so its TS line is the
  // seventh from the end.
  EXPECT_EQ(eta[eta.size() - 7], "TS 0       3.0000");
  EXPECT_EQ(count_in(eta, "ENDDS"), 1);
  EXPECT_EQ(count_in(eta, "DATASET"), 1);
  EXPECT_EQ(registered(), lines_t{data_line("eta")});
  restart();
  fill();
  write_super_file(*run, prefix);
  clock_at(0.0);
  write_ascii_scalar_dataset(*run, prefix, "Water_Elevation", "eta", array1<real>(run->geometry.ncellsD, 3.0f));
  // The three steps are gone and only the new one is left.
  EXPECT_EQ(count_in(read("_eta.dat"), "TS 0"), 1);

  // Without super files the file is made and nothing is registered.
  run->output.settings.super_files_on = false;
  write_ascii_scalar_dataset(*run, prefix, "Pressure_Debug", "p", run->flow.p);
  EXPECT_TRUE(exists("_p.dat"));
  EXPECT_EQ(registered(), lines_t{data_line("eta")});
}

// The points are listed from the last cell down to the first, unlike the datasets, whose values
// run upwards; the cell number in the first column ties the two together.
TEST_F(AsciiOutput, ScatterSetPointsAndDebugCounts) {
  write_scatter_file(*run, prefix, "bay");
  EXPECT_EQ(read(".xy"), (lines_t{"SCAT2D", "BEGSET", "NAME  \"bay\"", "ID 17255", "DELEV 0.0", "IXY      5",
                                  "       5         32.50000          7.00000",
                                  "       4         20.00000          7.00000",
                                  "       3          5.00000          7.00000",
                                  "       2         20.00000          2.00000",
                                  "       1          5.00000          2.00000", "ENDSET"}));

  // debug_mode: the ghost cells follow the active cells in the set and in
  // every dataset.
  run->diagnostics.debug_mode = true;
  // Writes over the earlier set: the size check below would fail if the twelve lines of the first
  // call were still there.
  write_scatter_file(*run, prefix, "bay");
  clock_at(0.0);
  write_ascii_scalar_dataset(*run, prefix, "Pressure", "p", run->flow.p);
  const int nd = run->geometry.ncellsD;
  const lines_t xy = read(".xy");
  EXPECT_EQ(xy[5], "IXY " + ff::I(nd, 6));
  // Six head lines, nd points and ENDSET.
  EXPECT_EQ(static_cast<int>(xy.size()), nd + 7);
  // The highest number comes first, so with ghost cells included the first point is cell nd.
  EXPECT_EQ(xy[6].substr(0, 8), ff::I(nd, 8));
  const lines_t p = read("_p.dat");
  EXPECT_EQ(p[4], "ND " + ff::I(nd, 6));
  // The same layout as without debug_mode, with nd values in place of five.
  EXPECT_EQ(static_cast<int>(p.size()), 9 + 1 + nd + 1);
}

// GRID_ANGLE 30 is kept as 330 degrees; origin (500000, 4500000): the
// points and the vector components turned as numpy turns them, written in
// full.
TEST_F(AsciiOutput, TurnedIntoTheWorldFrame) {
  // Skipped, not failed, where the tools are not installed, because the expected coordinates come
  // from numpy.
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with numpy is not installed";
  run->grid.grid_angle = 330.0f;
  run->grid.x_origin = 500000.0f;
  run->grid.y_origin = 4500000.0f;
  grid_geometry& g = run->geometry;
  g.x_global = array1<real>(g.ncellsD);
  g.y_global = array1<real>(g.ncellsD);
  // Degrees to radians in single precision. The script forms the angle with np.float32 from the
  // same two numbers, so both sides turn by the same angle.
  const real a = run->grid.grid_angle * 0.017453292f;
  std::string centres, globals;
  // Only the active cells get world coordinates; debug_mode is off here, so the ghost cells are
  // not written.
  for (int i = 1; i <= g.ncells; ++i) {
    g.x_global(i) = run->grid.x_origin + g.x(i) * std::cos(a) - g.y(i) * std::sin(a);
    g.y_global(i) = run->grid.y_origin + g.x(i) * std::sin(a) + g.y(i) * std::cos(a);
    centres += std::to_string(g.x(i)) + " " + std::to_string(g.y(i)) + "\n";
    globals += std::to_string(g.x_global(i)) + " " + std::to_string(g.y_global(i)) + "\n";
  }
  dir.write("centres.txt", centres);
  dir.write("globals.txt", globals);
  write_scatter_file(*run, prefix, "bay");
  clock_at(0.0);
  write_ascii_vector_dataset(*run, prefix, "Current_Velocity", "vel", run->flow.u, run->flow.v);
  dir.write("turn.py", R"(import sys, numpy as np
d = sys.argv[1]
c = np.loadtxt(d + '/centres.txt'); gl = np.loadtxt(d + '/globals.txt')
lines = open(d + '/bay.xy').read().splitlines()
pts = np.array([[float(v) for v in l.split()] for l in lines[6:-1]])
pts = pts[np.argsort(pts[:, 0])]
a = np.float32(np.float32(330.0) * np.float32(0.017453292))
x0, y0 = 500000.0, 4500000.0
xw = x0 + c[:, 0] * np.cos(a) - c[:, 1] * np.sin(a)
yw = y0 + c[:, 0] * np.sin(a) + c[:, 1] * np.cos(a)
ok = np.allclose(pts[:, 1], xw, atol=1e-4) and np.allclose(pts[:, 2], yw, atol=1e-4)
ok = ok and np.allclose(pts[:, 1], gl[:, 0], atol=0.5) and np.allclose(pts[:, 2], gl[:, 1], atol=0.5)
ok = ok and all(len(l.split()) == 3 and '*' not in l for l in lines[6:-1])
vel = open(d + '/bay_vel.dat').read().splitlines()[10:15]
v = np.array([[float(x) for x in l.split()] for l in vel])
i = np.arange(1, 6)
u, w = i * 1.0, i * 2.0
ok = ok and np.allclose(v[:, 0], u * np.cos(a) - w * np.sin(a), rtol=1e-5)
ok = ok and np.allclose(v[:, 1], u * np.sin(a) + w * np.cos(a), rtol=1e-5)
print('turned' if ok else 'FAIL\n' + '\n'.join(lines) + '\n' + '\n'.join(vel))
)");
  const auto r = xur::test::run_program({xur::test::python3, dir.file("turn.py"), dir.path()}, dir.path());
  // On a mismatch the script prints FAIL and the lines it read, so the failure message already
  // shows the points and vectors.
  EXPECT_EQ(r.output, "turned\n");
}

// The ASCII step on filled records: which files each case leaves.
TEST_F(AsciiOutput, AsciiStepWritesTheDueGroups) {
  // One row per situation. Names in present must exist after the step and those in absent must
  // not; the length of present is also the number of DATA lines expected in the super file.
  struct step_case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get all
    // they need from the run passed in.
    void (*setup)(model_run&);
    std::vector<int> groups;
    std::vector<std::string> present, absent;
    // The value the step is expected to leave in its banner argument. It can be false even though
    // a file was written, as in the salinity case.
    bool banner;
  };
  const step_case cases[] = {
      {"mass flux on", [](model_run& r) {
         // Together with the next case this shows that the total velocity file needs both the
         // setting and the wave mass flux: the setting is on in both, and only the flux differs.
         r.flow_constants.wave_mass_flux_on = true;
         r.output.settings.total_vel_output = true;
       },
       {group_vel}, {"_vel.dat", "_totvel.dat"}, {}, true},
      {"mass flux off", [](model_run& r) { r.output.settings.total_vel_output = true; }, {group_vel},
       {"_vel.dat"}, {"_totvel.dat"}, true},
      {"WSE without pressure", [](model_run&) {}, {group_wse}, {"_eta.dat"}, {"_p.dat", "_h.dat"}, true},
      {"only salinity: no banner", [](model_run&) {}, {group_salt}, {"_sal.dat"}, {"_eta.dat"}, false},
      {"wind curve: no wind file", [](model_run& r) {
         // Paired with the wind field case below: the group and the stress setting are the same,
         // and only the source of the wind decides whether files appear.
         r.met.settings.wind_curve_on = true;
         r.output.settings.wind_stress_output = true;
       },
       {group_met}, {}, {"_wind.dat", "_wndstr.dat"}, false},
      {"wind field", [](model_run& r) {
         r.met.settings.wind_field_on = true;
         r.output.settings.wind_stress_output = true;
       },
       {group_met}, {"_wind.dat", "_wndstr.dat"}, {}, true},
      {"bed composition, fractions, friction", [](model_run&) {}, {group_bedcomp, group_sedfrac, group_fric}, {},
       {"_D50.dat", "_dzb.dat"}, false},
      {"sediment, morphology, waves", [](model_run& r) { r.output.settings.morph_output = true; },
       {group_sed, group_morph, group_wave}, {"_Ct.dat", "_Ctstar.dat", "_Qt.dat", "_dep.dat", "_dzb.dat",
                                                "_Hs.dat", "_Tp.dat", "_wav.dat"},
       {"_rs.dat"}, true},
  };
  for (const step_case& c : cases) {
    SCOPED_TRACE(c.what);
    // A dataset left by the case before would pass for output of this one and break the checks on
    // absent files. The super file has another extension and is written again further down.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      if (e.path().extension() == ".dat") std::filesystem::remove(e.path());
    }
    restart();
    fill();
    out_settings& s = run->output.settings;
    // Set before c.setup, so that a case has the last word on its settings.
    s.conc_output = s.capac_output = true;
    c.setup(*run);
    write_super_file(*run, prefix);
    // The only output time is 0 and the clock is put at 0, so the groups are due at once.
    for (int k : c.groups) group_times(k, {0.0});
    clock_at(0.0);
    // Starts as false, so true afterwards can only come from the step.
    bool banner = false;
    out_super_ascii(*run, banner);
    for (const auto& e : c.present) EXPECT_TRUE(exists(e)) << e;
    for (const auto& e : c.absent) EXPECT_FALSE(exists(e)) << e;
    EXPECT_EQ(banner, c.banner);
    // Also catches a registered dataset that the row lists under neither present nor absent.
    EXPECT_EQ(static_cast<int>(registered().size()), static_cast<int>(c.present.size()));
    if (c.groups == std::vector<int>{group_bedcomp, group_sedfrac, group_fric}) {
      EXPECT_EQ(registered().size(), 0u);
    }
  }
}

// Three special cells share one step: cell 1 with no speed, cell 2 as the ordinary one, and ghost
// cells, which are written because debug_mode is on.
TEST_F(AsciiOutput, CurrentsCurvatureAndGhostLevels) {
  run->flow_constants.wave_mass_flux_on = true;
  out_settings& s = run->output.settings;
  s.total_vel_output = s.streamwise_curvature_output = true;
  run->diagnostics.debug_mode = true;
  flow_state& f = run->flow;
  // Cell 1 stands still relative to the wave flux.
  f.u(1) = f.us(1);
  f.v(1) = f.vs(1);
  f.uv(1) = 0.0f;
  // A velocity gradient where the speed is 0: a curvature divided by the speed would be infinite
  // or not a number here, and the check on curv[10] rules that out.
  f.dvx(1) = 0.5f;
  // Cell 7 is a ghost cell, the active ones being 1 to 5. 19.62 is twice 9.81, so its level from
  // pressure is 2.0 while the stored eta is 1.0, and the two can be told apart.
  f.p(7) = 19.62f;
  const real ghost_level = f.eta(7);
  write_super_file(*run, prefix);
  group_times(group_wse, {0.0});
  group_times(group_vel, {0.0});
  clock_at(0.0);
  bool banner = false;
  out_super_ascii(*run, banner);
  const lines_t vel = read("_vel.dat"), total = read("_totvel.dat"), curv = read("_curv.dat"), eta = read("_eta.dat");
  // Index 11 is cell 2, which moves at (2, 4); less the wave flux velocity (0.5, 0.25) that is
  // (1.5, 3.75).
  EXPECT_EQ(vel[11], " 1.50000E+00  3.75000E+00") << "u - us, v - vs of cell 2";
  EXPECT_EQ(total[11], " 2.00000E+00  4.00000E+00") << "u, v of cell 2";
  EXPECT_TRUE(std::isfinite(std::stof(curv[10]))) << curv[10];
  // Index 19 is cell 10, beyond the five active cells.
  EXPECT_EQ(curv[10 + 9], " 0.00000E+00") << "a ghost cell's curvature";
  // The ghost cells' levels come from their pressure variable; the output
  // shows them without writing them into the flow state.
  EXPECT_EQ(f.eta(7), ghost_level);
  // Index 16 is cell 7. The factor is 1 / 9.81, so the line shows about 2.0, and the check before
  // it makes sure the flow state still holds the old level.
  EXPECT_EQ(eta[10 + 6], ff::ES(19.62f * 0.101936795f, 12, 5));
}

TEST_F(AsciiOutput, TecplotSnapshotAndHistory) {
  // Adds the twelfth variable, "sed", to the header and a twelfth block to each zone.
  run->sediment.settings.calc_sed = true;
  run->flow.iwet(2) = 0;
  const int nd = run->geometry.ncellsD;
  write_tecplot(*run);
  const lines_t dat = read("_tecplot.dat");
  const lines_t head = {" title= \"XUR2D Results\"", " variables = \"x\",\"y\",\"u\",\"v\",",
                        " \"uv\",\"h\",\"zs\",\"zb\",\"taub\",\"vis\",\"iwet\"", " ,\"sed\""};
  ASSERT_GT(dat.size(), 6u);
  EXPECT_EQ(lines_t(dat.begin(), dat.begin() + 4), head);
  EXPECT_EQ(dat[4], " zone f=block,");
  EXPECT_EQ(dat[5], " i =" + ff::I(nd, 12));
  // Twelve blocks of nd values, five per line: zs is 1.0 where p is 9.81.
  const int per_block = (nd + 4) / 5;
  EXPECT_EQ(static_cast<int>(dat.size()), 6 + 12 * per_block);
  // Four header lines and two zone lines come first, so block b, counted from 0 in the order of
  // the variable list, begins at 6 + b * per_block. zs is block 6.
  EXPECT_EQ(dat[6 + 6 * per_block].substr(0, 14), "   1.00000000 ");
  // Block 10 is iwet, written as integers twelve wide: 1 for cell 1 and 0 for cell 2, dried above.
  EXPECT_EQ(dat[6 + 10 * per_block].substr(0, 24), "           1           0");
  EXPECT_EQ(dat[6 + 11 * per_block].substr(0, 15), "  0.250000000  ");

  // The history file: header once, then a zone per call; a hot start
  // continues it.
  clock_at(0.0);
  tecplot_open_history(*run);
  tecplot_write_zone(*run);
  clock_at(1.0);
  tecplot_write_zone(*run);
  lines_t his = read("_tecplot.his");
  EXPECT_EQ(lines_t(his.begin(), his.begin() + 4), head);
  EXPECT_EQ(count_in(his, " title="), 1);
  EXPECT_EQ(his[4], " zone t=\"   0.00000000     \",    f=block,");
  EXPECT_EQ(count_in(his, " zone t="), 2);
  // Stands for the end of the earlier run. The next zone is written without a call to
  // tecplot_open_history, and has to be added to the file already there without a second header.
  run->output.tecplot_history.reset();
  run->hotstart.cold_start = false;
  run->hotstart.hs_start_time = 2.0f;
  clock_at(2.0);
  tecplot_write_zone(*run);
  his = read("_tecplot.his");
  EXPECT_EQ(count_in(his, " title="), 1);
  EXPECT_EQ(count_in(his, " zone t="), 3);
  // Four header lines once, then for each of the three zones two zone lines and twelve blocks.
  EXPECT_EQ(static_cast<int>(his.size()), 4 + 3 * (2 + 12 * per_block));
}

// The debug datasets with every optional group: the hydrodynamic ones, then
// sediment, waves and wind, in this order; a second call adds a step.
TEST_F(AsciiOutput, DebugDatasetsInTheirOrder) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  run->sediment.settings.calc_sed = true;
  run->control.wave_flag = true;
  run->met.settings.wind_curve_on = true;
  // Differs from the 1.0 that fill() puts in the stress fields, so the 0.1 checked in the script
  // can only have come from the curve.
  run->met.settings.curve_taux = 0.1f;
  run->flow.iwet(2) = 0;
  clock_at(0.5);
  diag_output(*run);
  clock_at(0.75);
  // The second call has to add to the datasets of the first, so each one is checked for the two
  // times 0.5 and 0.75.
  diag_output(*run);
  EXPECT_FALSE(exists("_p.dat")) << "a Cartesian grid has no ASCII twin";
  // h5py lists names alphabetically, so they are sorted by the address of their object in the file
  // to get the order in which they were made. Index 1 in the arrays is cell 2, the dry one: its
  // level and current are -999, while its pressure and depth keep their values.
  EXPECT_EQ(h5_check(dir, file("_diag.h5"), R"(
g = f['Simulation_diag']
names = sorted(g.keys(), key=lambda k: h5py.h5o.get_info(g[k].id).addr)
hydro = ['Depth_Debug', 'Wet_Debug', 'Total_Depth_Debug', 'Water_Elevation_Debug', 'Current_Velocity_Debug',
         'dux_Debug', 'duy_Debug', 'dvx_Debug', 'dvy_Debug', 'Current_Magnitude_Debug', 'Eddy_Viscosity_Debug',
         'Pressure_Debug', 'dpx_Debug', 'dpy_Debug', 'Pressure_Correction_Debug', 'dppx_Debug', 'dppy_Debug',
         'Vx_Norm_Res', 'Vy_Norm_Res', 'Pres_Norm_Res']
sed = ['Concentration_Debug', 'Capacity_Debug', 'Total_Sediment_Transport_Debug', 'alphat_Debug', 'Beta_t_Debug',
       'Beta_s_Debug']
wave = ['Wave_Height_Debug', 'Wave_Period_Debug', 'Wave_Height_Vec', 'Wave_Rad_Stress_Debug',
        'Wave_Rad_Str_Mag_Debug']
check(names == hydro + sed + wave + ['Wind_Stress_Debug'], names)
for k in names:
    check(g[k]['Times'][()].tolist() == [0.5, 0.75], k + ' times')
wse = g['Water_Elevation_Debug/Values'][()]
check(wse[0][1] == -999.0 and abs(wse[0][0] - 1.0) < 1e-6, 'dry level ' + str(wse[0]))
check(np.all(g['Current_Velocity_Debug/Values'][()][0][1] == -999.0), 'dry current')
check(abs(g['Pressure_Debug/Values'][()][0][1] - 9.81) < 1e-6, 'dry pressure')
check(g['Total_Depth_Debug/Values'][()][0][1] == 2.0, 'dry depth')
check(np.allclose(g['Wind_Stress_Debug/Values'][()][0][0], [0.1, 0.0]), 'curve stress')
check(attr(g['Depth_Debug'], 'DatasetUnits') == 'm', 'units')
)"), "done\n");
}

// Station wind keeps its stress per cell (EULERIAN frame): the dump writes
// it as the solution files do.
TEST_F(AsciiOutput, DebugWindOfStations) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const int nd = run->geometry.ncellsD;
  run->met.settings.met_stations_on = true;
  // The two components differ from each other and from the 1.0 of fill(), so swapped components or
  // untouched fields would both show.
  run->met.fields.tauwindx = array1<real>(nd, 0.25f);
  run->met.fields.tauwindy = array1<real>(nd, -0.5f);
  clock_at(0.5);
  diag_output(*run);
  // Looks for the dataset first, because wind stress is an optional group and is here only if the
  // stations alone switch it on.
  EXPECT_EQ(h5_check(dir, file("_diag.h5"), R"(
g = f['Simulation_diag']
check('Wind_Stress_Debug' in g, sorted(g.keys()))
check(np.allclose(g['Wind_Stress_Debug/Values'][()][0][0], [0.25, -0.5]), 'station stress')
)"), "done\n");
}
