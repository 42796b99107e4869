// The output step: when a group is due and how it snaps the clock, the
// banner, and the solution datasets of every group on filled module
// records, read back with h5py.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "coupling/wavfl_interp.h"
#include "h5_check.h"
#include "hydro/output_services.h"
#include "output/out_files.h"
#include "output/out_step.h"
#include "run/model_run.h"
#include "sediment/transport/bed_gradation.h"
#include "support/captured_run.h"
#include "support/hand_grid.h"

using namespace xur;
using xur::test::h5_check;

namespace {

// Drives the output step on a captured run: a test sets list times and the clock by hand, calls
// one output function, then compares the clock, the captured lines or the files. A due query can
// move the clock and a group's list index, so tests that ask repeatedly set both again first. The
// dataset tests build on this fixture with filled module records and hand the written HDF5 files
// to Python.
struct OutStep : ::testing::Test, xur::test::captured_run {
  OutStep() : captured_run("outstep") {}
  // Group k active with the list times given, index 1.
  void group_times(int k, const std::vector<double>& times) {
    out_group& g = run->output.groups(k);
    g.active = true;
    g.index = 1;
    g.times = array1<double>(static_cast<int>(times.size()));
    for (int i = 1; i <= g.count(); ++i) g.times(i) = times[i - 1];
  }
  // All three clock fields have to agree before a due query: seconds in double, seconds in real
  // and hours. For 3585 s the hours are 0.99583. The step length is left alone, so a test sets dt
  // itself.
  void clock_at(double seconds) {
    run_clock& c = run->clock;
    c.time_dp = seconds;
    c.time = static_cast<real>(seconds);
    c.time_hours = c.time / 3600.0f;
  }
};

}  // namespace

TEST_F(OutStep, WhenAGroupIsDue) {
  struct due_case {
    const char* what;
    int scheme;
    double seconds;
    bool due;
  };
  // With a list time of 3600 s and a 60 s step, the cases bracket the tolerance: between 15 and 25
  // s for scheme 0, and between 25 and 35 s for scheme 1. The third case shows that a step landing
  // after the list time counts too.
  for (const due_case& c : {due_case{"implicit, 15 s before", 0, 3585.0, true},
                            due_case{"implicit, 25 s before", 0, 3575.0, false},
                            due_case{"implicit, 15 s after", 0, 3615.0, true},
                            due_case{"explicit, 25 s before", 1, 3575.0, true},
                            due_case{"explicit, 35 s before", 1, 3565.0, false}}) {
    SCOPED_TRACE(c.what);
    // Index and clock are renewed for each case, since a due query in the case before has snapped
    // the clock to 1 h.
    group_times(group_wse, {1.0});
    run->clock.dt = 60.0f;
    run->clock.solution_scheme = c.scheme;
    clock_at(c.seconds);
    EXPECT_EQ(out_time_due(*run, group_wse), c.due);
    // Snapping touches the real-valued time and hours only. The double time keeps the true model
    // time, so writing output does not shift the simulation.
    EXPECT_EQ(run->clock.time_dp, c.seconds);
    if (c.due) {
      EXPECT_EQ(run->clock.time_hours, 1.0f);
      EXPECT_EQ(run->clock.time, 3600.0f);
      EXPECT_TRUE(out_time_due(*run, group_wse)) << "due again in the same step";
    }
  }
}

TEST_F(OutStep, SeveralGroupsAndSkippedTimes) {
  run->clock.dt = 60.0f;
  group_times(group_wse, {1.0});
  // 1.002 h is 3607.2 s, so from 3590 s the two list times lie 10 s and 17.2 s ahead and one step
  // serves both groups.
  group_times(group_vel, {1.002});
  clock_at(3590.0);
  EXPECT_TRUE(out_time_due(*run, group_wse));
  EXPECT_TRUE(out_time_due(*run, group_vel));
  // Each due group snaps the clock to its own list time, so the last one asked leaves its value:
  // 1.002 and not 1.0.
  EXPECT_EQ(run->clock.time_hours, static_cast<real>(1.002));
  EXPECT_EQ(run->clock.time_dp, 3590.0);

  // Times closer than a step: only the one the step lands near is written.
  run->clock.dt = 900.0f;
  // The list times are 360, 720 and 1080 s, while the steps land on 0, 900, 1800, 2700 and 3600 s.
  // At 900 s both 0.2 h and 0.3 h are 180 s away, and the earlier one is taken. By 1800 s the last
  // time is 720 s behind and is passed over.
  group_times(group_wse, {0.1, 0.2, 0.3});
  std::vector<double> written;
  for (int step = 0; step <= 4; ++step) {
    clock_at(900.0 * step);
    // The hours are read after the query, so the list holds the snapped 0.2 h and not the 0.25 h
    // of the step.
    if (out_time_due(*run, group_wse)) written.push_back(run->clock.time_hours);
  }
  ASSERT_EQ(written.size(), 1u);
  EXPECT_FLOAT_EQ(written[0], 0.2f);
  // One past the three list times marks the list as used up.
  EXPECT_EQ(run->output.groups(group_wse).index, 4);
  // The clock sits exactly on the last list time, so only the index can make the answer false.
  clock_at(0.3 * 3600.0);
  EXPECT_FALSE(out_time_due(*run, group_wse)) << "never due after the last time";
}

TEST_F(OutStep, BannerOncePerStep) {
  // The flag belongs to the caller and is passed through every call of one step: the first call
  // prints and sets it, the second finds it set and prints nothing.
  bool written = false;
  clock_at(3600.0);
  out_banner(*run, written);
  out_banner(*run, written);
  EXPECT_EQ(lines(), (std::vector<std::string>{"", " WRITING GLOBAL OUTPUT -  1 hrs,  0 min,   0.000 s"}));
  EXPECT_TRUE(written);
}

namespace {

// The hand grid with every module record filled: cell a holds a simple
// value per field, so that each dataset can be told apart.
struct GlobalDatasets : OutStep {
  // The grid comes first, because the cell count and the cell sizes read below are taken from it.
  // The record arrays are then sized to n cells, so that an output routine can index any cell of
  // any group.
  GlobalDatasets() {
    xur::test::fill_hand_grid(run->grid, run->geometry);
    hydro_output_services(*run);
    const int n = run->geometry.ncellsD;
    grid_geometry& g = run->geometry;
    g.areap = array1<real>(n, 0.0f);
    for (int i = 1; i <= n; ++i) g.areap(i) = g.dx(i) * g.dy(i);
    // The closing slash is part of the path.
    run->files.flow_path = dir.path() + "/";
    run->files.project_name = "bay";
    run->output.settings.out_path = run->files.flow_path;
    run->version.input_version = 3.8f;
    run->clock.dt = 60.0f;
    flow_state& f = run->flow;
    for (array1<real>* a : {&f.eta, &f.p, &f.h, &f.h1, &f.u, &f.v, &f.uv, &f.us, &f.vs, &f.dpx, &f.dpy, &f.vis,
                            &f.dux, &f.duy, &f.dvx, &f.dvy}) {
      *a = array1<real>(n, 0.0f);
    }
    f.iwet = array1<int>(n, 1);
    f.flux = array2<real>(run->geometry.nfacemax, n, 0.0f);
    // Cell 1 gets u = 1, v = 2, us = 0.5 and vs = 0.25, so the total velocity reads [1, 2] and the
    // current without mass flux reads [0.5, 1.75]. The dpx of 9.81 comes out as a detax of 1.
    for (int i = 1; i <= n; ++i) {
      f.u(i) = 1.0f * i;
      f.v(i) = 2.0f * i;
      f.us(i) = 0.5f;
      f.vs(i) = 0.25f;
      f.h(i) = f.h1(i) = 2.0f;
      f.dpx(i) = 9.81f;
    }
    // Two classes and three layers fix the shapes below: concentrations are n by 2, thicknesses n
    // by 3 and fractions n by 2 by 3. The labels become part of the dataset names, as in
    // Fraction_01 (3).
    sed_params& sp = run->sediment.settings;
    sp.nsed = 2;
    sp.nlayers = 3;
    sp.class_labels = {"01", "02"};
    run->sediment.conc.Ctk = array2<real>(n, 2, 0.0f);
    run->sediment.conc.Ctkstar = array2<real>(n, 2, 0.0f);
    run->sediment.conc.Ct = array1<real>(n, 0.0f);
    run->sediment.conc.qtx = array1<real>(n, 0.0f);
    run->sediment.conc.qty = array1<real>(n, 0.0f);
    run->sediment.bed.db = array2<real>(n, 3, 0.1f);
    // A half for each of the two classes makes the fractions of every layer add up to one.
    run->sediment.bed.pbk = array3<real>(n, 2, 3, 0.5f);
    // Stored in metres; the D50 dataset is checked in millimetres, so 0.0002 reads as 0.2.
    run->sediment.bed.d50 = array1<real>(n, 0.0002f);
    run->sediment.bed.d90 = array1<real>(n, 0.0004f);
    // Two classes need three limits, one more than nsed. The logarithms below have to follow any
    // change of these values.
    run->sediment.classes.dlim = array1<real>(3, 0.0f);
    run->sediment.classes.dlim(1) = 0.0001f;
    run->sediment.classes.dlim(2) = 0.0002f;
    run->sediment.classes.dlim(3) = 0.0004f;
    run->sediment.classes.dlimln = array1<real>(3, 0.0f);
    for (int j = 1; j <= 3; ++j) run->sediment.classes.dlimln(j) = std::log(run->sediment.classes.dlim(j));
    run->sal_state.sal = array1<real>(n, 30.0f);
    met_fields& m = run->met.fields;
    for (array1<real>* a : {&m.windx, &m.windy, &m.tauwindx, &m.tauwindy, &m.pressatm}) *a = array1<real>(n, 1.0f);
    wave_on_flow& w = run->coupling.waves;
    // A roller field of 1 is what makes the expected Roller_Energy 0.5.
    for (array1<real>* a : {&w.Whgt, &w.Wper, &w.wunitx, &w.wunity, &w.wave_roller_fl}) *a = array1<real>(n, 1.0f);
  }
  std::string file(const char* ending) { return dir.file(std::string("bay") + ending); }
  // Every group that a case switches on follows list 1 = {0}.
  void due_now(std::initializer_list<int> groups) {
    for (int k : groups) group_times(k, {0.0});
  }
};

}  // namespace

TEST_F(GlobalDatasets, TheSolutionDatasetsOfEachGroup) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  // One case: setup changes the freshly reset run, groups names what is made due, and checks is
  // Python source run against the one file named. The setups capture nothing, so they convert to
  // plain function pointers.
  struct dataset_case {
    const char* what;
    void (*setup)(model_run&);
    std::vector<int> groups;
    const char* file;
    const char* checks;
  };
  const dataset_case cases[] = {
      {"mass flux off: the current is (u, v)", [](model_run& r) { r.output.settings.total_vel_output = true; },
       {group_vel}, "_vel.h5",
       R"(check(sorted(f['Simulation'].keys()) == ['Current_Magnitude', 'Current_Velocity'], 'names')
check(f['Simulation/Current_Velocity/Values'][0][0].tolist() == [1, 2], 'u, v')
check(attr(f['Simulation/Current_Magnitude'], 'DatasetUnits') == 'm/s', 'units'))"},
      {"mass flux on", [](model_run& r) {
         // With the mass flux on, the current becomes the total less the wave part, and the total
         // gets datasets of its own.
         r.flow_constants.wave_mass_flux_on = true;
         r.output.settings.total_vel_output = r.output.settings.total_vel_mag_output = true;
       },
       {group_vel}, "_vel.h5",
       R"(check(f['Simulation/Current_Velocity/Values'][0][0].tolist() == [0.5, 1.75], 'u - us, v - vs')
check(f['Simulation/Total_Flux_Velocity/Values'][0][0].tolist() == [1, 2], 'total')
check('Total_Flux_Velocity_Magnitude' in f['Simulation'], 'magnitude'))"},
      {"level, gradient, residual", [](model_run& r) {
         r.output.settings.vol_res_output = r.output.settings.water_level_gradient_output = true;
       },
       {group_wse}, "_wse.h5",
       R"(for name, units in (('Water_Elevation', 'm'), ('Vol_Per_Err', ''), ('detax', 'none')):
    check(attr(f['Simulation/' + name], 'DatasetUnits') == units, name)
check(abs(f['Simulation/detax/Values'][0][0] - 1.0) < 1e-6, 'detax from dpx'))"},
      {"wave and roller", [](model_run& r) {
         r.output.settings.roller_energy_output = r.output.settings.roller_dissipation_output = true;
         roller_fields_on_flow(r);  // what the driver does before each output
       },
       {group_wave}, "_wave.h5",
       R"(check(attr(f['Simulation/Roller_Energy'], 'DatasetUnits') == '', 'roller energy units')
check(attr(f['Simulation/Roller_Dissipation'], 'DatasetUnits') == '', 'roller dissipation units')
check(f['Simulation/Roller_Energy/Values'][0][0] == 0.5, 'half the roller field')
check(f['Simulation/Roller_Dissipation/Values'][0][0] == -999, 'no wave cell contributes'))"},
      {"percentiles", [](model_run& r) {
         sed_params& s = r.sediment.settings;
         // The array is 0-based, hence slot - 1. Three slots give four datasets, as D50 is
         // expected without being asked for.
         for (int slot : {1, 3, 13}) s.pct_output[slot - 1] = true;  // 5, 16 and 95
         bed_output_percentiles(r);  // what the sediment module leaves for output
       },
       {group_bedcomp}, "_bedcomp.h5",
       R"(check(sorted(f['Simulation'].keys()) == ['D 5', 'D16', 'D50', 'D95'], sorted(f['Simulation'].keys()))
check(abs(f['Simulation/D50/Values'][0][0] - 0.2) < 1e-6, 'mm')
check(attr(f['Simulation/D16'], 'DatasetUnits') == 'mm', 'units'))"},
      {"fractions, three layers, two classes", [](model_run&) {}, {group_sedfrac}, "_sedfrac.h5",
       R"(names = ['Concentration_01', 'Capacity_01', 'Concentration_02', 'Capacity_02']
for j in (1, 2, 3):
    names += ['Thickness (%d)' % j, 'Fraction_01 (%d)' % j, 'Fraction_02 (%d)' % j]
check(sorted(f['Simulation'].keys()) == sorted(names), sorted(f['Simulation'].keys())))"},
      {"EXNER: no capacity", [](model_run& r) { r.sediment.settings.sed_tran_formulation = 3; },
       {group_sed, group_sedfrac}, "_sed.h5",
       R"(check('Capacity' not in f['Simulation'] and 'Concentration' in f['Simulation'], 'sed'))"},
      {"wind curve", [](model_run& r) {
         // A 3, 4 wind gives a magnitude of 5. The -999 in third place of the expected values is
         // the grid file's cell that has no active cell behind it.
         r.met.settings.wind_curve_on = true;
         r.met.settings.curve_windx = 3.0f;
         r.met.settings.curve_windy = 4.0f;
       },
       {group_met}, "_met.h5",
       R"(check(f['Simulation/Wind_Velocity/Values'][0].tolist() == [[3, 4]] * 2 + [[-999, -999]] + [[3, 4]] * 3, 'v')
check(f['Simulation/Wind_Magnitude/Values'][0].tolist() == [5, 5, -999, 5, 5, 5], 'magnitude'))"},
      {"field type 7: stress, no wind", [](model_run& r) {
         r.met.settings.wind_field_on = true;
         r.met.settings.wind_field_type = field_stress_single;
         r.output.settings.wind_stress_output = true;
       },
       {group_met}, "_met.h5", R"(check(sorted(f['Simulation'].keys()) == ['Wind_Stress'], 'stress only'))"},
  };
  for (const dataset_case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one run, so whatever a setup may switch on goes back to its default here.
    // The output path is carried over because the fixture set it only once.
    out_settings fresh;
    fresh.out_path = run->output.settings.out_path;
    run->output.settings = fresh;
    for (int k = 1; k <= out_group_count; ++k) run->output.groups(k) = out_group{};
    run->flow_constants.wave_mass_flux_on = false;
    run->met.settings = met_params{};
    run->sediment.settings.sed_tran_formulation = 1;
    run->sediment.settings.pct_output = {};
    // Entry k - 1 names the file of group k, so the order has to follow the group numbers, and a
    // group count above 13 would read past the end.
    const char* endings[] = {"_wse.h5", "_vel.h5", "_visc.h5", "_sed.h5", "_morph.h5", "_salt.h5", "_wave.h5",
                             "_met.h5", "_trans.h5", "_bedcomp.h5", "_sedfrac.h5", "_wave.h5", "_fric.h5"};
    for (int k = 1; k <= out_group_count; ++k) run->output.groups(k).file = file(endings[k - 1]);
    // Several cases write the same file name. Removing it first means the checks can't pass on the
    // output of an earlier case.
    std::remove(file(c.file).c_str());
    c.setup(*run);
    for (int k : c.groups) group_times(k, {0.0});
    clock_at(0.0);
    bool banner = false;
    out_global_datasets(*run, banner);
    // The whole output is compared, so anything else the script prints fails the case.
    EXPECT_EQ(h5_check(dir, file(c.file), c.checks), "done\n");
  }
}

TEST_F(GlobalDatasets, OnlySalinityDueWritesWithoutABanner) {
  run->sal_params.calc_sal = true;
  run->output.groups(group_salt).file = file("_salt.h5");
  group_times(group_salt, {0.0});
  clock_at(0.0);
  out_step(*run);
  EXPECT_TRUE(xur::test::file_exists(file("_salt.h5")));
  EXPECT_EQ(count(" WRITING GLOBAL OUTPUT -   0.000 s"), 0);
  // The first step used the list, so salinity is armed again. Now a second group is due beside it,
  // and the two share a single banner.
  group_times(group_salt, {0.0});
  group_times(group_eddy, {0.0});
  run->output.groups(group_eddy).file = file("_visc.h5");
  out_step(*run);
  EXPECT_EQ(count(" WRITING GLOBAL OUTPUT -   0.000 s"), 1);
}
