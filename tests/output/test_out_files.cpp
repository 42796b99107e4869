// The file set-up of the solution files and the "Global Output" summary:
// names, groups and their times, what absent modules switch off, the run's
// own old output, and the cell areas checked with h5py.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "h5_check.h"
#include "output/dataset_writers.h"
#include "output/out_files.h"
#include "output/out_step.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/file_guard.h"
#include "support/hand_grid.h"

using namespace xur;
using xur::test::h5_check;

namespace {

// A run of project "bay" in the scratch folder, on the hand grid, with
// time list 1 = 0, 1, ..., 24 h.
struct OutFiles : ::testing::Test, xur::test::captured_run {
  OutFiles() : captured_run("outfiles") {
    xur::test::fill_hand_grid(run->grid, run->geometry);
    grid_geometry& g = run->geometry;
    // Setting iwet to 1 for the whole array makes the tests independent of any wetting and drying.
    // It is sized by ncellsD like the other cell arrays.
    run->flow.iwet = array1<int>(g.ncellsD, 1);
    g.areap = array1<real>(g.ncellsD, 0.0f);
    // The areas are worked out from the cell sizes of the hand grid, so the values expected in the
    // cell area test follow from dx and dy. Changing the hand grid changes them.
    for (int i = 1; i <= g.ncellsD; ++i) g.areap(i) = g.dx(i) * g.dy(i);
    // The separator is part of the folder, since file names are formed by putting the project name
    // directly after it.
    run->files.flow_path = dir.path() + "/";
    run->files.project_name = "bay";
    run->output.settings.out_path = run->files.flow_path;
    // The version decides how files are named. From the cases below, 3.8 gives each kind of output
    // its own file, while 3.7 puts them together in one solution file.
    run->version.input_version = 3.8f;
    time_list& t = run->output.time_lists(1);
    // The arrays count from 1, so entry k holds hour k - 1: times(1) is 0 h and times(25) is 24 h.
    // The group index tests depend on this shift.
    t.times = array1<double>(25);
    for (int k = 1; k <= 25; ++k) t.times(k) = k - 1;
  }
  out_group& group(int k) { return run->output.groups(k); }
  std::string base(int k) { return group(k).file.substr(group(k).file.rfind('/') + 1); }
  // The datasets below "Simulation/" of a model data file, by name.
  static std::vector<std::string> datasets(const std::string& name) {
    // Only the two names used by the tests are looked for, so a dataset with another name would
    // not be reported. A file that cannot be opened gives an empty list, and a group is closed
    // only if it was opened.
    std::vector<std::string> found;
    hid_t fid = -1, status = -1;
    nl_open_file(name, 1, fid, status);
    if (status < 0) return found;
    for (const char* d : {"Earlier", "Level"}) {
      hid_t group = -1, opened = -1;
      nl_open_group(fid, std::string("Simulation/") + d, group, opened);
      if (opened < 0) continue;
      found.push_back(d);
      int closed = 0;
      nl_close_group(group, closed);
    }
    int closed = 0;
    nl_close_file(fid, closed);
    return found;
  }
  // The number of steps of a dataset.
  static int steps(const std::string& name, const std::string& path) {
    hid_t fid = -1, status = -1, group = -1, opened = -1;
    nl_open_file(name, 1, fid, status);
    nl_open_group(fid, path, group, opened);
    // The -1 is returned unchanged when the dataset cannot be opened, which keeps that case apart
    // from a dataset with 0 steps.
    int n = -1, s = 0;
    if (opened >= 0) nl_get_dataset_num_times(group, n, s);
    int closed = 0;
    if (opened >= 0) nl_close_group(group, closed);
    nl_close_file(fid, closed);
    return n;
  }
  // Makes an empty model data file.
  void model_file(const std::string& name) {
    hid_t fid = -1, status = -1;
    nl_create_file(dir.file(name), 1, fid, status);
    ASSERT_GE(status, 0);
    int closed = 0;
    nl_close_file(fid, closed);
  }
};

}  // namespace

TEST_F(OutFiles, FileNamesFromThePathAndTheProject) {
  struct name_case {
    const char* what;
    std::string out_path;
    real version;
    const char* wse;
    const char* vel;
  };
  const std::string d = dir.path() + "/";
  // A path that names an existing folder is that folder, separator or
  // not; a path that is no folder stays a prefix of the names.
  std::filesystem::create_directory(d + "runs");
  // The folder runs is created above while out is not, which is the difference between the second
  // and third case: out is glued to the project name as outbay, and runs gets its separator.
  // Version 0 stands for a card file without a version and is treated like an old one.
  for (const name_case& c : {name_case{"own files", d + "out/", 3.8f, "out/bay_wse.h5", "out/bay_vel.h5"},
                             name_case{"glued to the path", d + "out", 4.0f, "outbay_wse.h5", "outbay_vel.h5"},
                             name_case{"a folder without its separator", d + "runs", 3.8f, "runs/bay_wse.h5",
                                       "runs/bay_vel.h5"},
                             name_case{"old card file", d + "out/", 3.7f, "out/bay_sol.h5", "out/bay_sol.h5"},
                             name_case{"no version card", d + "out/", 0.0f, "out/bay_sol.h5", "out/bay_sol.h5"}}) {
    SCOPED_TRACE(c.what);
    run->output.settings.out_path = c.out_path;
    run->version.input_version = c.version;
    // Only the water level group has a time list. The velocity group still gets its file name but
    // must stay inactive, so a name says nothing about whether a file will be written.
    group(group_wse).list_number = 1;
    // The same run is set up again for every case, so the names left by the case before must be
    // replaced and not kept.
    out_files_init(*run);
    EXPECT_EQ(group(group_wse).file, d + c.wse);
    EXPECT_EQ(group(group_vel).file, d + c.vel);
    // Both _wse.h5 and _sol.h5 have 7 characters. Cutting them from out/bay_wse.h5 leaves out/bay,
    // to which the names of the Tecplot and debug files are added whatever the version.
    const std::string stem = d + std::string(c.wse).substr(0, std::string(c.wse).size() - 7);
    EXPECT_EQ(run->output.settings.tecplot_file, stem + "_tecplot.dat");
    EXPECT_EQ(run->output.settings.debug_file, stem + "_diag.h5");
    EXPECT_TRUE(group(group_wse).active);
    EXPECT_FALSE(group(group_vel).active);
    EXPECT_EQ(group(group_fric).name, "FRIC");
  }
}

// A group starts at the first list time not more than 1e-4 h before now;
// a list wholly in the past is never due.
TEST_F(OutFiles, GroupsStartAtTheCurrentTime) {
  group(group_wse).list_number = 1;
  run->clock.time_hours = 10.0f;
  out_files_init(*run);
  // The list holds k - 1 at place k, so 10 h is entry 11. The ten earlier times are skipped and
  // not written late.
  EXPECT_EQ(group(group_wse).index, 11);
  EXPECT_EQ(group(group_wse).count(), 25);
  run->clock.time_hours = 30.0f;
  out_files_init(*run);
  // With 25 times and the clock at 30 h the index goes one past the end. The due check must take
  // 26 as finished and not read a time from that place.
  EXPECT_EQ(group(group_wse).index, 26);
  run->clock.dt = 60.0f;
  EXPECT_FALSE(out_time_due(*run, group_wse));
}

// Each case starts from a fresh run, changes what its rule needs, runs the file set-up and looks
// at the result. The functions are plain pointers without captures, so whatever they use must come
// through the run passed to them.
TEST_F(OutFiles, GroupRulesFollowTheModulesOfTheRun) {
  struct rule_case {
    const char* what;
    void (*setup)(model_run&);
    void (*check)(model_run&);
  };
  const rule_case cases[] = {
      {"TRANS lends its times to SED and SALT",
       [](model_run& r) {
         r.sediment.settings.calc_sed = true;
         r.sal_params.calc_sal = true;
         r.output.groups(group_trans).list_number = 1;
       },
       [](model_run& r) {
         // Neither group was given a list, so the number 1 can only come from TRANS. They share
         // its file as well as its times.
         for (int k : {group_sed, group_salt}) {
           EXPECT_TRUE(r.output.groups(k).active);
           EXPECT_EQ(r.output.groups(k).list_number, 1);
           EXPECT_EQ(r.output.groups(k).file, r.files.flow_path + "bay_trans.h5");
         }
       }},
      {"several sizes: BEDCOMP follows MORPH",
       [](model_run& r) {
         r.sediment.settings.calc_sed = true;
         // One size is the default that the next case relies on without setting it, so several
         // sizes have to be asked for here.
         r.sediment.settings.single_size = false;
         r.output.groups(group_morph).list_number = 1;
       },
       [](model_run& r) {
         EXPECT_TRUE(r.output.groups(group_bedcomp).active);
         EXPECT_EQ(r.output.groups(group_bedcomp).file, r.files.flow_path + "bay_morph.h5");
       }},
      {"one size: no BEDCOMP, no SEDFRAC",
       [](model_run& r) {
         r.sediment.settings.calc_sed = true;
         // The lists are requested on purpose: the set-up must switch both groups off in spite of
         // a valid list number.
         r.output.groups(group_bedcomp).list_number = 1;
         r.output.groups(group_sedfrac).list_number = 1;
       },
       [](model_run& r) {
         EXPECT_FALSE(r.output.groups(group_bedcomp).active);
         EXPECT_FALSE(r.output.groups(group_sedfrac).active);
       }},
      {"bed stress without a FRIC list goes with VEL",
       [](model_run& r) {
         // FRIC has no list of its own here. The switch together with the velocity list makes it
         // active, and its data go to the velocity file.
         r.output.settings.mean_bed_shear_stress_output = true;
         r.output.groups(group_vel).list_number = 1;
       },
       [](model_run& r) {
         EXPECT_TRUE(r.output.groups(group_fric).active);
         EXPECT_EQ(r.output.groups(group_fric).file, r.files.flow_path + "bay_vel.h5");
       }},
      {"no waves, no sediment, no salinity, no wind",
       [](model_run& r) {
         // The 13 groups are all requested, so each one that is off afterwards was switched off by
         // the set-up. The nine that need an absent module go, and water level, velocity, eddy
         // viscosity and friction remain.
         for (int k = 1; k <= out_group_count; ++k) r.output.groups(k).list_number = 1;
         out_settings& s = r.output.settings;
         s.output_wave_details = s.wave_rad_output = s.roller_energy_output = s.wind_mag_output = true;
         s.atm_press_output = s.total_vel_output = s.total_vel_mag_output = true;
       },
       [](model_run& r) {
         for (int k : {group_sed, group_morph, group_salt, group_wave, group_met, group_trans, group_bedcomp,
                       group_sedfrac, group_waveadv}) {
           EXPECT_FALSE(r.output.groups(k).active) << r.output.groups(k).name;
         }
         for (int k : {group_wse, group_vel, group_eddy, group_fric}) EXPECT_TRUE(r.output.groups(k).active);
         const out_settings& s = r.output.settings;
         // The negated chain passes only if each of these switches is off again, although the
         // setup turned all of them on.
         EXPECT_FALSE(s.output_wave_details || s.wave_rad_output || s.roller_energy_output || s.wind_mag_output ||
                      s.atm_press_output || s.total_vel_output || s.total_vel_mag_output);
       }},
      {"waves with details: WAVEADV follows WAVE; no roller, no mass flux",
       [](model_run& r) {
         r.control.wave_flag = true;
         r.output.groups(group_wave).list_number = 1;
         r.output.settings.output_wave_details = true;
         // The wave velocity is requested so that the check can see it being taken back: it needs
         // the mass flux, which this run does not have.
         r.output.settings.wave_velocity_output = true;
       },
       [](model_run& r) {
         EXPECT_TRUE(r.output.groups(group_waveadv).active);
         EXPECT_EQ(r.output.groups(group_waveadv).file, r.files.flow_path + "bay_wave.h5");
         const out_settings& s = r.output.settings;
         // The setup set none of these four; the single details switch turns them on.
         EXPECT_TRUE(s.wave_diss_output && s.wave_break_index_output && s.wave_rad_output && s.wave_length_output);
         EXPECT_FALSE(s.roller_energy_output || s.roller_stress_output || s.wave_velocity_output);
       }},
      {"explicit scheme: no residuals",
       [](model_run& r) {
         // Scheme 1 is the explicit one. Debug mode and both switches are set, and the scheme must
         // still win over them.
         r.clock.solution_scheme = 1;
         r.diagnostics.debug_mode = true;
         r.output.settings.pressure_residuals_output = r.output.settings.velocity_residuals_output = true;
       },
       [](model_run& r) {
         EXPECT_FALSE(r.output.settings.pressure_residuals_output || r.output.settings.velocity_residuals_output);
       }},
      {"implicit scheme in debug mode: residuals",
       [](model_run& r) { r.diagnostics.debug_mode = true; },
       [](model_run& r) {
         // No residual switch is set in this case, so debug mode alone turns them on. The scheme
         // is left at its default, which is the implicit one.
         EXPECT_TRUE(r.output.settings.pressure_residuals_output && r.output.settings.velocity_residuals_output);
       }},
  };
  for (const rule_case& c : cases) {
    SCOPED_TRACE(c.what);
    // The restart gives a new run without what the fixture's constructor filled in, so the grid,
    // names and version are set again. A rule set by one case would otherwise carry over to the
    // next.
    restart();
    xur::test::fill_hand_grid(run->grid, run->geometry);
    run->files.flow_path = dir.path() + "/";
    run->files.project_name = "bay";
    run->output.settings.out_path = run->files.flow_path;
    run->version.input_version = 3.8f;
    // A single time at 0 h is enough for a group with list number 1 to have something to write.
    run->output.time_lists(1).times = array1<double>(1, 0.0);
    c.setup(*run);
    out_files_init(*run);
    c.check(*run);
  }
}

// Nothing is removed at start-up. A cold start replaces the run's own
// earlier output at its first write to each file (the debug datasets on
// every start), and a file it never writes stays; anything else of that
// name is kept and stops the run at that write; a hot start continues the
// files.
TEST_F(OutFiles, EarlierOutputIsReplacedAtTheRunsFirstWriteOnly) {
  group(group_wse).list_number = 1;
  const std::string wse = dir.file("bay_wse.h5"), sol = dir.file("bay_sol.h5"), debug = dir.file("bay_diag.h5");
  const array1<real> level(run->geometry.ncellsD, 1.0f);
  // The three files are written before any set-up call, so they stand for the output of an earlier
  // run. The solution file is included because a run of version 3.8 with only a water level list
  // does not write to it.
  for (const std::string& name : {wse, sol, debug}) {
    write_scalar_dataset(*run, name, "Simulation/", "Earlier", level, "m", 0.0f, 1);
  }
  // The first guard covers the moment of set-up. The second is kept to the end of both starts,
  // because the solution file must not change at all.
  const xur::test::file_guard earlier({wse, sol, debug}), solution({sol});

  run->hotstart.cold_start = false;
  out_files_init(*run);
  EXPECT_TRUE(earlier.unchanged());
  // On a hot start the first write adds Level beside Earlier in the water level file. The same
  // write to the debug file drops Earlier, as debug data start anew on every start.
  write_scalar_dataset(*run, wse, "Simulation/", "Level", level, "m", 1.0f, 1);
  write_scalar_dataset(*run, debug, "Simulation/", "Level", level, "m", 1.0f, 1);
  EXPECT_EQ(datasets(wse), (std::vector<std::string>{"Earlier", "Level"}));
  EXPECT_EQ(datasets(debug), (std::vector<std::string>{"Level"}));

  run->hotstart.cold_start = true;
  write_scalar_dataset(*run, debug, "Simulation/", "Earlier", level, "m", 0.0f, 1);
  // A new guard is needed here because the hot start has changed two of the files since the first
  // one was taken.
  const xur::test::file_guard before_cold({wse, sol, debug});
  out_files_init(*run);
  EXPECT_TRUE(before_cold.unchanged());
  // The first write replaces the file and the second adds to it. The file already held one step of
  // Level from the hot start, so two steps prove that this one was dropped; three would mean that
  // the old file was continued, and one that every write replaces it.
  for (int k = 1; k <= 2; ++k) write_scalar_dataset(*run, wse, "Simulation/", "Level", level, "m", 1.0f * k, 1);
  EXPECT_EQ(datasets(wse), (std::vector<std::string>{"Level"}));
  EXPECT_EQ(steps(wse, "Simulation/Level"), 2);
  EXPECT_TRUE(solution.unchanged());

  const std::string notes = "field notes\n";
  dir.write("bay_wse.h5", notes);
  // Setting up again makes the next write the first one to this file. Without it the run would
  // still count the file as one that it has begun itself.
  out_files_init(*run);
  EXPECT_THROW(write_scalar_dataset(*run, wse, "Simulation/", "Level", level, "m", 3.0f, 1), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not access output file", wse,
                           "  It is named as an output by GLOBAL_WATER_LEVEL_OUTPUT and the file there is not a model "
                           "data file of XUR",
                           "  Move or rename that file: the run replaces only an earlier output of its own"}))
      << console.out.str();
  // The refusal has to come before the file is opened for writing, so the text must still be there
  // in full.
  EXPECT_EQ(xur::test::read_file(wse), notes);
}

// The cell areas go into the solution file, even with files per group.
TEST_F(OutFiles, CellAreasInTheSolutionFile) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  run->output.settings.cell_area_output = true;
  // The date is needed for the reference time, a Julian date. Midnight at the start of 6 May 2014
  // is 2456783.5; the half is there because Julian days change at noon.
  run->clock.start_year = 2014;
  run->clock.start_month = 5;
  run->clock.start_day = 6;
  // No write is called in this test: the set-up itself puts the areas into the solution file. The
  // version is 3.8, so the water level has its own file, which must not appear yet.
  out_files_init(*run);
  // The script reads the file with h5py and not with the program's own reader, so an error shared
  // by its reader and writer would be seen. The values form one row, a single step, with one entry
  // per cell. The answer done means that every check passed.
  EXPECT_EQ(h5_check(dir, dir.file("bay_sol.h5"), R"(
check(list(f['Simulation'].keys()) == ['Cell_Area'], 'only the areas')
g = f['Simulation/Cell_Area']
check(attr(g, 'DatasetUnits') == 'm^2', 'units')
check(float(np.asarray(g.attrs['Reftime']).ravel()[0]) == 2456783.5, 'reftime')
check(g['Values'][()].tolist() == [[40, 80, -999, 60, 120, 30]], 'areas')
)"), "done\n");
  EXPECT_FALSE(xur::test::file_exists(dir.file("bay_wse.h5")));
}

TEST_F(OutFiles, SummaryBlock) {
  struct summary_case {
    const char* what;
    std::string out_path;
    real version;
    std::vector<std::string> expected;
  };
  const std::string d = dir.path() + "/";
  // Without an output path its line is left out of the block instead of being printed empty. File
  // names are shown without their folder, and with version 3.7 the three lines name the same
  // solution file.
  const summary_case cases[] = {
      {"own files, no path", "", 3.8f,
       {"", "Global Output", "  Simulation Label:             Simulation", "  Water Level File:             bay_wse.h5",
        "  Current Velocity File:        bay_vel.h5", "  Eddy Viscosity File:          bay_visc.h5"}},
      {"old card file with a path", d, 3.7f,
       {"", "Global Output", "  Output Path:                  " + d, "  Simulation Label:             Simulation",
        "  Water Level File:             bay_sol.h5", "  Current Velocity File:        bay_sol.h5",
        "  Eddy Viscosity File:          bay_sol.h5"}},
  };
  for (const summary_case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    run->files.flow_path = d;
    run->files.project_name = "bay";
    run->output.settings.out_path = c.out_path;
    run->version.input_version = c.version;
    run->output.time_lists(1).times = array1<double>(1, 0.0);
    // Only the eddy viscosity has a time list, yet the water level and velocity lines are expected
    // as well; these two do not depend on a list.
    group(group_eddy).list_number = 1;
    out_files_init(*run);
    out_print(*run);
    EXPECT_EQ(lines(), c.expected);
    EXPECT_TRUE(console_has(c.expected));
    std::vector<std::string> in_file = file();
    ASSERT_GE(in_file.size(), c.expected.size());
    // The console is compared as a whole above, but the file by its last lines, so earlier content
    // of the file does not matter. The size check before this keeps the step back from the end
    // inside the vector.
    EXPECT_EQ(std::vector<std::string>(in_file.end() - c.expected.size(), in_file.end()), c.expected);
  }
}
