// The end of a spectrum pass and its outputs: the wave field files and the
// wave data file of whole runs, and, in-process with known fields, the
// combination, the alongshore copy, the corner mappings and the turning of
// directions and vectors. Text layouts as gfortran writes them (16F7.3,
// 16F5.1, 16F6.1, 16I5, I8); the data file read back with h5py and h5dump;
// the mappings against numpy.rot90.

#include <cmath>
#include <sstream>

#include "wave/driver/output/wave_data_file.h"
#include "wave/driver/output/wave_output.h"
#include "wave/driver/spectrum/pass_steps.h"
#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

namespace {

using text_lines = std::vector<std::string>;

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int k = 0; k < n; ++k) r += s;
  return r;
}

// Calm records: zero densities, no wind, the given stamps.
std::string calm_spectrum(const std::string& stamps) {
  std::ostringstream s;
  s << "4 35\n0.05 0.10 0.15 0.20\n";
  std::istringstream in(stamps);
  std::string stamp;
  while (std::getline(in, stamp, ',')) {
    s << stamp << " 0 0 0 0\n";
    for (int f = 0; f < 4; ++f) s << repeat("0 ", 34) << "0\n";
  }
  return s.str();
}

// Records of 2.0 m^2 at 0.10 Hz in bin 18 (along the grid's x axis), the
// record frequency `freq`.
std::string one_bin_spectrum(const std::string& stamps, double freq = 0.1) {
  std::ostringstream s;
  s << "4 35\n0.05 0.10 0.15 0.20\n";
  std::istringstream in(stamps);
  std::string stamp;
  while (std::getline(in, stamp, ',')) {
    s << stamp << " 0 0 " << freq << " 0\n";
    for (int f = 1; f <= 4; ++f) {
      for (int k = 1; k <= 35; ++k) s << (f == 2 && k == 18 ? "2.0" : "0") << (k < 35 ? " " : "\n");
    }
  }
  return s.str();
}

struct WaveOutput : wave_run_fixture {
  // The in-process case: an 8 x 8 grid 5 m deep with one-bin records.
  void spectrum_text_case(const std::string& options = "1 !iprp\n", const std::string& stamps = "1") {
    write_case(options);
    dir.write("case.spc", one_bin_spectrum(stamps));
  }
  // A wave-only case folder for the program: an ni x nj grid 5 m deep, the
  // options and the spectrum text; the simulation file's first line places
  // the grid at `azimuth`.
  void program_case(const std::string& options, const std::string& spectrum, double azimuth = 0.0, int ni = 20,
                    int nj = 4) {
    std::ostringstream head;
    head << "XUR       0.0 0.0 " << azimuth << "\n";
    dir.write("case.sim", head.str() + "OPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nNOLU  case.h5\n");
    dir.write("case.dep", flat_depth_file(ni, nj, 10.0, 5.0));
    dir.write("case.spc", spectrum);
    dir.write("case.opt", options);
  }
  run_result run_program_here(const std::string& input = "") {
    return run_program({program_path(), "case.sim"}, dir.path(), input);
  }

  // A pass of the given corner on an input grid of ni x nj cells, its
  // results sized and zero, periods 1 s; the outputs write their text
  // files into the case folder.
  void hand_pass(int corner, int ni, int nj) {
    wave_model& w = run->wave;
    w.orientation = corner;
    const bool swapped = corner_turns_grid(corner);
    w.grid.ni = swapped ? nj : ni;
    w.grid.nj = swapped ? ni : nj;
    w.grid.max_depth = 5.0f;
    w.spec_index = 1;
    w.stamp_high = 0;
    w.itms = 1;
    w.pass.view_pass = 0;
    w.file_names[slot_data_file] = dir.file("case_out.h5");
    const int nip = w.grid.ni, njp = w.grid.nj;
    wave_results& r = w.results;
    for (array2<real>* f : {&r.prop_height, &r.Height, &r.Period, &r.Direction, &r.brk_diss, &r.force_x,
                            &r.force_y, &r.back_height, &r.back_dir, &r.view1_period, &r.pass_accum.swell_height,
                            &r.pass_accum.sea_height, &r.pass_accum.swell_period, &r.pass_accum.sea_period,
                            &r.pass_accum.swell_dir, &r.pass_accum.sea_dir}) {
      f->resize(nip, njp, 0.0f);
    }
    r.brk_flag.resize(nip, njp, 0);
    r.Period.fill(1.0f);
    w.pass.col_flag2.fill(0);
    w.pass.col_flag3.fill(0);
    w.spectrum.rec_wind_dir = 1.0f;  // a wind at an angle: no alongshore copy unless a test asks for it
  }
  void open_text(text_file& unit, const std::string& name) {
    unit.open(run->diag, dir.file(name), text_mode::replace);
  }
  std::vector<std::string> text(const std::string& name) const { return read_lines(dir.file(name)); }

  // Runs /usr/bin/python3 on a script in the case folder; its output.
  std::string python(const std::string& script) {
    dir.write("check.py", "import h5py, numpy as np\n" + script);
    const run_result r = run_shell(std::string(python3) + " check.py", dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
  }
  // The values of every step of Dataset/<name> in case_out.h5, blank-separated, one step a line.
  std::string dataset_values(const std::string& name, const std::string& file = "case_out.h5") {
    return python("f = h5py.File('" + file + "', 'r')\nv = np.array(f['Dataset/" + name +
                  "/Values'])\nfor s in v: print(' '.join('%.6g' % x for x in np.ravel(s)))\n");
  }
};

std::vector<double> numbers(const std::string& line) {
  std::istringstream s(line);
  std::vector<double> v;
  double x;
  while (s >> x) v.push_back(x);
  return v;
}

}  // namespace

// Three calm records on a 20 x 4 grid: the wave field file holds its header
// and, per spectrum, the label and three blocks of four rows of 16 + 4
// values: 0.01 m, 1 s and 0 degrees everywhere.
TEST_F(WaveOutput, CalmRecordsWriteTheWaveFieldFile) {
  program_case("1 !iprp\n0 !inolu\n", calm_spectrum("1,2,3"));
  const run_result r = run_program_here();
  ASSERT_EQ(r.status, 0) << r.output;
  const auto lines = text("wavfld");
  ASSERT_EQ(lines.size(), 76u);
  EXPECT_EQ(numbers(lines[0]), (std::vector<double>{20, 4, 10}));
  const std::string heights = repeat("  0.010", 16), heights4 = repeat("  0.010", 4);
  const std::string periods = repeat("  1.0", 16), periods4 = repeat("  1.0", 4);
  const std::string dirs = repeat("   0.0", 16), dirs4 = repeat("   0.0", 4);
  for (int s = 0; s < 3; ++s) {
    const std::size_t at = 1 + 25 * static_cast<std::size_t>(s);
    EXPECT_EQ(lines[at], "       " + std::to_string(s + 1));
    for (int row = 0; row < 4; ++row) {
      const std::size_t l = at + 1 + 2 * static_cast<std::size_t>(row);
      EXPECT_EQ(lines[l], heights);
      EXPECT_EQ(lines[l + 1], heights4);
      EXPECT_EQ(lines[l + 8], periods);
      EXPECT_EQ(lines[l + 9], periods4);
      EXPECT_EQ(lines[l + 16], dirs);
      EXPECT_EQ(lines[l + 17], dirs4);
    }
  }
  EXPECT_FALSE(file_exists(dir.file("case_out.h5")));
}

// The same records with inolu 1 on a grid at azimuth 30 go into the wave
// data file; a second run in the folder starts the file afresh.
TEST_F(WaveOutput, CalmRecordsFillTheDataFile) {
  if (!have_python_h5py()) GTEST_SKIP() << "no h5py";
  program_case("1 !iprp\n1 !inolu\n", calm_spectrum("1,2,3"), 30.0);
  run_result r = run_program_here();
  ASSERT_EQ(r.status, 0) << r.output;
  const auto con = trimmed_lines(r.output);
  auto count = [&](const std::string& l) { return std::count(con.begin(), con.end(), l); };
  const auto created = std::find(con.begin(), con.end(), "BINARY FILE CREATED: case_out.h5");
  ASSERT_NE(created, con.end()) << r.output;
  EXPECT_EQ(*(created - 1), "") << "a line of one blank before";
  for (const char* d : {"Wave", "Height", "Period", "Direction"}) {
    EXPECT_EQ(count(std::string("CREATED DATASET - ") + d), 1) << d;
  }
  EXPECT_EQ(count("CREATED DATASET - RadStress"), 0);
  EXPECT_FALSE(file_exists(dir.file("wavfld")));

  const std::string check =
      "f = h5py.File('case_out.h5', 'r')\n"
      "g = f['Dataset']\n"
      "print(sorted(g.keys()))\n"
      "for n in ['Wave', 'Height', 'Period', 'Direction']:\n"
      "    d = g[n]\n"
      "    v = np.array(d['Values'])\n"
      "    print(n, list(np.array(d['Times'])), v.shape, 'Reftime' in d.attrs,\n"
      "          d.attrs['DatasetUnits'], d.attrs['TimeUnits'])\n"
      "print(np.allclose(g['Height/Values'], 0.01), np.allclose(g['Period/Values'], 1.0),\n"
      "      np.allclose(g['Direction/Values'], 30.0))\n"
      "w = np.array(g['Wave/Values']).reshape(3, 80, 2)\n"
      "print(np.abs(w[..., 0] - 0.0086603).max() < 1e-6, np.abs(w[..., 1] - 0.005).max() < 1e-6)\n";
  const std::string out = python(check);
  EXPECT_EQ(out,
            "['Direction', 'Height', 'Period', 'Wave']\n"
            "Wave [1.0, 2.0, 3.0] (3, 80, 2) False [b'none'] [b'Hours']\n"
            "Height [1.0, 2.0, 3.0] (3, 80) False [b'none'] [b'Hours']\n"
            "Period [1.0, 2.0, 3.0] (3, 80) False [b'none'] [b'Hours']\n"
            "Direction [1.0, 2.0, 3.0] (3, 80) False [b'none'] [b'Hours']\n"
            "True True True\n"
            "True True\n");
  if (have_tool("h5dump")) {
    const run_result dump = run_shell("h5dump case_out.h5 > /dev/null", dir.path());
    EXPECT_EQ(dump.status, 0) << dump.output;
  }

  r = run_program_here();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(python("print(len(h5py.File('case_out.h5', 'r')['Dataset/Height/Times']))\n"), "3\n");
}

// Something that is not a regular file in the data file's place is never
// removed: the run tells and stops (no wait: its input is no terminal).
TEST_F(WaveOutput, DataFileThatCannotBeRemovedStops) {
  program_case("1 !iprp\n1 !inolu\n", calm_spectrum("1"));
  std::filesystem::create_directory(dir.file("case_out.h5"));
  dir.write("case_out.h5/keep", "x");
  const run_result r = run_program_here();
  EXPECT_EQ(r.status, 1) << r.output;
  const auto con = trimmed_lines(r.output);
  const auto at = std::find(con.begin(), con.end(), "ERROR: Could not access: case_out.h5");
  ASSERT_NE(at, con.end()) << r.output;
  EXPECT_EQ(at + 1, con.end()) << r.output;
  EXPECT_TRUE(file_exists(dir.file("case_out.h5/keep")));
}

// A file in the data file's place that is not a model data file (a text
// file, an HDF5 file of another program) is the user's: the run stops
// naming it and the entry, and leaves it byte for byte as it was.
TEST_F(WaveOutput, DataFileOfAnotherKindIsKept) {
  struct other_file {
    const char* what;
    std::string make;  // a python script that writes it, or empty for a text file
  };
  const other_file others[] = {
      {"text", ""},
      {"HDF5", "import h5py\nh5py.File('case_out.h5', 'w').create_dataset('mine', data=[1.0, 2.0])\n"},
  };
  for (const other_file& o : others) {
    SCOPED_TRACE(o.what);
    if (!o.make.empty() && !have_python_h5py()) continue;
    program_case("1 !iprp\n1 !inolu\n", calm_spectrum("1"));
    if (o.make.empty()) {
      dir.write("case_out.h5", "notes of the survey\n");
    } else {
      dir.write("make.py", o.make);
      ASSERT_EQ(run_shell(std::string(python3) + " make.py", dir.path()).status, 0);
    }
    const std::vector<std::string> user = {"case.sim", "case.opt", "case.dep", "case.spc", "case_out.h5"};
    const std::string before = file_hashes(dir.path(), user);
    const run_result r = run_program_here();
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(has_line(trimmed_lines(r.output),
                         "!ERROR - The data file \"case_out.h5\" named by NOLU (simulation file) is no model data "
                         "file: it is kept"))
        << r.output;
    EXPECT_EQ(file_hashes(dir.path(), user), before);
    std::filesystem::remove(dir.file("case_out.h5"));
  }
}

// Pass field Height(i', j') = i' + 10 j' written back to a 3 x 2 input
// grid: each corner's wavfld rows are numpy.rot90 of the pass field by the
// corner; corner 2's data file starts at pass cell (3, 2).
TEST_F(WaveOutput, FieldsTurnBackToTheInputGrid) {
  const bool numpy = have_python_h5py();
  for (int corner = corner_lower_left; corner <= 3; ++corner) {
    SCOPED_TRACE("corner " + std::to_string(corner));
    hand_pass(corner, 3, 2);
    wave_model& w = run->wave;
    const std::string name = "wavfld" + std::to_string(corner);
    open_text(w.units.wave_field, name);
    std::ostringstream pass_field;
    for (int jp = w.grid.nj; jp >= 1; --jp) {
      for (int ip = 1; ip <= w.grid.ni; ++ip) {
        w.results.prop_height(ip, jp) = static_cast<real>(ip + 10 * jp);
        pass_field << ip + 10 * jp << (ip < w.grid.ni ? " " : "\n");
      }
    }
    dir.write("pass" + std::to_string(corner), pass_field.str());
    write_wave_output(*run);
    w.units.wave_field.close();
    const auto lines = text(name);
    ASSERT_EQ(lines.size(), 1u + 3u * 2u);
    if (corner == corner_lower_left) {
      EXPECT_EQ(text_lines(lines.begin() + 1, lines.begin() + 3),
                (text_lines{" 21.000 22.000 23.000", " 11.000 12.000 13.000"}));
    }
    if (corner == corner_lower_right) {
      EXPECT_EQ(lines[1], " 32.000 22.000 12.000");
    }
    if (numpy) {
      // Rows of the pass field top row first, as an image; the file's first block the same way.
      const std::string out = python("p = np.loadtxt('pass" + std::to_string(corner) + "', ndmin=2)\n"
                                     "g = np.loadtxt('" + name + "', skiprows=1, max_rows=2, ndmin=2)\n"
                                     "print(np.array_equal(np.rot90(p, " + std::to_string(corner) + "), g))\n");
      EXPECT_EQ(out, "True\n");
    }
    if (corner == corner_upper_right && numpy) {
      w.options.inolu = 1;
      write_wave_nolu(*run);
      EXPECT_EQ(dataset_values("Height"), "23 22 21 13 12 11\n");
      w.options.inolu = 0;
      std::filesystem::remove(dir.file("case_out.h5"));
    }
  }
}

// Directions back in the grid's axes: a corner adds its quarter turns; one
// view keeps them above -99.9; the data file brings the world direction
// once into 0 .. 360.
TEST_F(WaveOutput, DirectionsTurnBack) {
  struct turn_case {
    int corner, iview;
    real pass_dir, grid_dir;
  };
  for (const turn_case& c : {turn_case{1, 0, 10.0f, 100.0f}, turn_case{2, 0, 10.0f, 190.0f},
                             turn_case{0, 0, -250.0f, -99.9f}, turn_case{0, -1, -250.0f, -250.0f},
                             turn_case{3, 0, -400.0f, -99.9f}}) {
    SCOPED_TRACE("corner " + std::to_string(c.corner));
    hand_pass(c.corner, 3, 2);
    run->wave.options.iview = c.iview;
    run->wave.results.Direction.fill(c.pass_dir);
    write_wave_output(*run);
    EXPECT_FLOAT_EQ(run->wave.results.Direction(1, 1), c.grid_dir);
  }
  if (!have_python_h5py()) GTEST_SKIP() << "no h5py";
  hand_pass(0, 4, 1);
  run->wave.options.iview = 0;
  run->wave.results.prop_height.fill(1.0f);
  const real dirs[] = {-30.0f, 400.0f, 360.0f, 0.0f};
  for (int i = 1; i <= 4; ++i) run->wave.results.Direction(i, 1) = dirs[i - 1];
  run->wave.options.iview = -1;  // no clamping, so that -30 reaches the data file
  write_wave_output(*run);
  write_wave_nolu(*run);
  EXPECT_EQ(dataset_values("Direction"), "330 40 360 0\n");
}

// The propagation's heights combined with the backward-reflected waves or
// the first view.
TEST_F(WaveOutput, HeightsCombine) {
  hand_pass(0, 3, 2);
  wave_results& r = run->wave.results;
  r.prop_height.fill(0.7f);
  write_wave_output(*run);
  EXPECT_EQ(r.Height(2, 2), 0.7f) << "no backward reflection: the propagation's height";

  hand_pass(0, 3, 2);
  run->wave.pass.bref_on = true;
  r.prop_height.fill(1.0f);
  r.back_height.fill(1.0f);
  r.back_dir.fill(90.0f);
  write_wave_output(*run);
  EXPECT_FLOAT_EQ(r.Height(1, 1), 2.0f);
  EXPECT_NEAR(r.Direction(1, 1), 45.0f, 1e-4f);

  hand_pass(0, 3, 2);
  run->wave.pass.bref_on = false;
  run->wave.options.iview = 1;
  run->wave.pass.view_pass = 2;
  r.prop_height.fill(0.0f);
  r.prop_height(1, 1) = 1.0f;
  r.back_height(3, 2) = 1.0f;  // the first view's height at the mirrored cell
  r.view1_period(3, 2) = 3.0f;
  r.back_dir(3, 2) = 0.0f;     // radians: from the opposite side it runs at 180 degrees
  r.Direction(1, 1) = 180.0f;
  write_wave_output(*run);
  EXPECT_NEAR(r.Height(1, 1), 1.41421f, 1e-5f);
  EXPECT_NEAR(std::fabs(r.Direction(1, 1)), 180.0f, 1e-3f);
  EXPECT_NEAR(r.Period(1, 1), 2.0f, 1e-5f) << "the energy-weighted mean of 1 s and 3 s";
}

// An alongshore-uniform sea takes the middle row across each column, up to
// the first column flagged as not uniform; the last column keeps its own.
TEST_F(WaveOutput, AlongshoreCopy) {
  auto ramp = [&] {
    wave_results& r = run->wave.results;
    for (int j = 1; j <= run->wave.grid.nj; ++j) {
      for (int i = 1; i <= run->wave.grid.ni; ++i) r.prop_height(i, j) = static_cast<real>(i + 10 * j);
    }
  };
  hand_pass(0, 4, 5);
  run->wave.spectrum.rec_wind_dir = 0.0f;
  ramp();
  write_wave_output(*run);
  const wave_results& r = run->wave.results;
  for (int j = 1; j <= 5; ++j) {
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(r.Height(i, j), static_cast<real>(i + 20)) << i << " " << j;
    EXPECT_EQ(r.Height(4, j), static_cast<real>(4 + 10 * j)) << "last column, row " << j;
  }

  hand_pass(0, 4, 5);
  run->wave.spectrum.rec_wind_dir = 0.0f;
  ramp();
  run->wave.pass.col_flag2(1) = 1;
  write_wave_output(*run);
  EXPECT_EQ(r.Height(1, 1), 11.0f) << "flagged from column 1: no copy";

  hand_pass(0, 4, 1);
  run->wave.spectrum.rec_wind_dir = 0.0f;
  ramp();
  write_wave_output(*run);
  EXPECT_EQ(r.Height(2, 1), 12.0f) << "one row: no middle row";

  hand_pass(0, 4, 5);
  ramp();
  run->wave.spectrum.rec_wind_dir = 0.0f;
  run->wave.options.icur = 1;
  write_wave_output(*run);
  EXPECT_EQ(r.Height(1, 1), 11.0f) << "currents: no copy";
}

// Seaward cells of block.dat carry no waves; its other cells are the pass
// grid's business.
TEST_F(WaveOutput, BlockFileZeroesSeawardCells) {
  spectrum_text_case();
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  dir.write("block.dat", "2\n1 5\n3 5\n");
  set_pass_cells(*run);
  wave_results& r = run->wave.results;
  r.prop_height.fill(1.0f);
  run->wave.pass.view_pass = 0;
  write_wave_output(*run);
  EXPECT_EQ(r.Height(1, 5), 0.0f);
  EXPECT_EQ(r.Height(3, 5), 1.0f);
  EXPECT_EQ(r.Height(1, 4), 1.0f);
}

// The wave forcing lies along the pass grid's axes: the radstress file and
// the data file turn it back to the grid's axes by the corner, the data
// file then into the world frame by the azimuth, without touching the
// grid's stored azimuth.
TEST_F(WaveOutput, ForcingTurnsBackToTheGridAndTheWorld) {
  const bool h5py = have_python_h5py();
  struct force_case {
    int corner;
    real azimuth;
    const char* file_pair;
    const char* world;
  };
  for (const force_case& c : {force_case{0, 0.0f, "1 0", "1 0"}, force_case{1, 0.0f, "-0 1", "0 1"},
                              force_case{2, 0.0f, "-1 -0", "-1 0"}, force_case{3, 0.0f, "0 -1", "0 -1"},
                              force_case{0, 90.0f, "1 0", "0 1"}}) {
    SCOPED_TRACE("corner " + std::to_string(c.corner) + " azimuth " + std::to_string(c.azimuth));
    hand_pass(c.corner, 1, 1);
    wave_model& w = run->wave;
    w.options.irs = 1;
    w.grid.azimuth = c.azimuth;
    w.grid.sin_azimuth = 0.25f;  // stored values: neither read nor written here
    w.grid.cos_azimuth = 0.5f;
    w.results.force_x.fill(1.0f);
    open_text(w.units.radstress, "radstress");
    write_wave_output(*run);
    w.units.radstress.close();
    const auto lines = text("radstress");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "       1");
    std::vector<double> want = numbers(c.file_pair), got = numbers(lines[1]);
    ASSERT_EQ(got.size(), 2u) << lines[1];
    EXPECT_NEAR(got[0], want[0], 1e-7);
    EXPECT_NEAR(got[1], want[1], 1e-7);
    if (h5py) {
      write_wave_nolu(*run);
      got = numbers(dataset_values("RadStress"));
      want = numbers(c.world);
      ASSERT_EQ(got.size(), 2u);
      EXPECT_NEAR(got[0], want[0], 1e-6);
      EXPECT_NEAR(got[1], want[1], 1e-6);
      std::filesystem::remove(dir.file("case_out.h5"));
    }
    EXPECT_EQ(w.grid.sin_azimuth, 0.25f);
    EXPECT_EQ(w.grid.cos_azimuth, 0.5f);
  }
}

// The label of the wave files: the index alone below a stamp of 10^8, else
// the stamp's digits in 13 characters.
TEST_F(WaveOutput, RecordLabels) {
  struct label_case {
    int high, index;
    const char* label;
  };
  // I8; I8,I5; I7,I6 as gfortran writes them.
  for (const label_case& c : {label_case{0, 12, "      12"}, label_case{0, 37, "      37"},
                              label_case{123, 45678, "     12345678"}, label_case{123, 37, "     12300037"},
                              label_case{120, 37, "     12    37"}}) {
    run->wave.stamp_high = c.high;
    run->wave.spec_index = c.index;
    EXPECT_EQ(wave_record_label(*run), c.label);
  }
}

// Breaking flags 16I5, the dissipation free-form, and which of wavfld and
// the partition files a negative inolu writes.
TEST_F(WaveOutput, BreakingAndPartitionFiles) {
  hand_pass(0, 5, 1);
  wave_model& w = run->wave;
  w.options.ibk = 1;
  w.options.iwet = -2;
  w.options.inolu = -1;
  for (int i = 1; i <= 5; ++i) w.results.brk_flag(i, 1) = i % 2;
  w.results.prop_height.fill(1000.0f);  // does not fit F7.3
  open_text(w.units.breaking, "break");
  open_text(w.units.total_wav, "total.wav");
  open_text(w.units.wave_field, "wavfld");
  write_wave_output(*run);
  w.units.breaking.close();
  w.units.total_wav.close();
  w.units.wave_field.close();
  EXPECT_EQ(text("break"), (text_lines{"       1", "    1    0    1    0    1"}));
  EXPECT_EQ(text("total.wav"),
            (text_lines{"        1", repeat("*******", 5), repeat("  1.0", 5), repeat("   0.0", 5)}));
  EXPECT_TRUE(text("wavfld").empty()) << "a negative inolu writes no wave field file";

  hand_pass(0, 2, 1);
  w.options.ibk = 2;
  w.options.iwet = -1;
  w.options.inolu = 0;
  w.results.brk_diss(1, 1) = -0.5f;
  w.results.brk_diss(2, 1) = -1.25f;
  open_text(w.units.breaking, "break");
  open_text(w.units.swell_wav, "swell.wav");
  open_text(w.units.sea_wav, "sea.wav");
  open_text(w.units.wave_field, "wavfld");
  w.results.pass_accum.swell_height.fill(0.25f);
  write_wave_output(*run);
  for (auto* u : {&w.units.breaking, &w.units.swell_wav, &w.units.sea_wav, &w.units.wave_field}) u->close();
  const auto brk = text("break");
  ASSERT_EQ(brk.size(), 2u);
  EXPECT_EQ(numbers(brk[1]), (std::vector<double>{-0.5, -1.25}));
  EXPECT_EQ(text("swell.wav")[1], "  0.250  0.250");
  EXPECT_EQ(text("sea.wav").size(), 4u);
  EXPECT_EQ(text("wavfld").size(), 4u);
}

// The end of a pass: the period values, the nearest frequency, the row
// spectra loaded once, and the swell and sea fields turned between two
// views only for the split that needs it.
TEST_F(WaveOutput, EndOfAPass) {
  spectrum_text_case();
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  wave_pass& p = run->wave.pass;
  // 1 / 0.1 / 1.05 = 9.5238 s and 1.56 x 9.5238^2 = 141.497 m.
  EXPECT_NEAR(value_after(" TS(=TP/1.05)"), 9.5238, 1e-4);
  EXPECT_NEAR(p.deep_length, 141.497, 1e-2);
  EXPECT_NEAR(run->wave_column.inputs.peak_period, 10.0, 1e-5);
  EXPECT_EQ(p.nearest_freq, 2);
  EXPECT_EQ(run->wave_column.inputs.ref_freq, 2);
  EXPECT_TRUE(console_has(text_lines{"*** Completion of Reading Spectrum ***", ""}));

  struct nearest_case {
    std::vector<real> freqs;
    real target;
    int nearest;
  };
  for (const nearest_case& c : {nearest_case{{0.10f, 0.12f, 0.14f, 0.16f}, 0.137f, 3},
                                nearest_case{{2.5f, 3.0f}, 0.137f, 1}, nearest_case{{0.25f, 0.75f}, 0.5f, 1}}) {
    wave_pass q;
    q.nf = static_cast<int>(c.freqs.size());
    for (int f = 1; f <= q.nf; ++f) q.freq(f) = c.freqs[static_cast<std::size_t>(f - 1)];
    EXPECT_EQ(nearest_frequency(q, c.target), c.nearest) << c.target;
  }

  // With ibnd 2 the row's turn of 1.5 bins is applied once.
  run->wave.options.ibnd = 2;
  p.view_pass = 0;
  for (int j = 1; j <= run->wave.grid.nj; ++j) p.row_dir_shift(j) = 1.5f;
  const int bin = p.dir_first + 1;
  ASSERT_LE(bin + 2, p.dir_last);
  p.spec_density.fill(0.0f);
  p.spec_density(2, bin) = 1.0f;
  end_spectrum_pass(*run, true);
  // The first column passes its spectrum through unsolved: half in each of
  // bins bin + 1 and bin + 2, so its mean direction lies midway between them.
  const real turned = (p.dir_angle(bin) + 1.5f * p.dir_width) / run->wave.consts.deg_to_rad;
  EXPECT_NEAR(run->wave.results.Direction(1, 3), turned, 1e-3);
  run->wave.options.ibnd = 0;

  // Currents on a steep slope: a current mostly along the rows turns to run
  // seaward at its full speed; a flat bed or a current mostly across keeps it.
  run->wave.options.ibnd = 0;
  run->wave.options.icur = 1;
  p.hs_incident = 2.0f;  // q = 0.1^2 x 2 = 0.02: q / s^2 is 50 on a flat bed (s = 0.02)
  wave_input_fields& in = run->wave.input_fields;
  for (int j = 1; j <= run->wave.grid.nj; ++j) {
    for (int i = 1; i <= run->wave.grid.ni; ++i) {
      p.depth_oriented(i, j) = i <= 4 ? 50.0f - 10.0f * static_cast<real>(i) : 5.0f;
      in.cur_u(i, j) = 0.1f;
      in.cur_v(i, j) = j == 1 ? 0.05f : 0.5f;
    }
  }
  end_spectrum_pass(*run, true);
  EXPECT_EQ(in.cur_u(2, 3), -0.5f) << "1 m drop per metre";
  EXPECT_EQ(in.cur_u(2, 1), 0.1f) << "a current mostly across the rows";
  EXPECT_EQ(in.cur_u(6, 3), 0.1f) << "a flat bed";
  run->wave.options.icur = 0;

  for (int iwet : {0, -1}) {
    run->wave.options.iwet = iwet;
    run->wave.options.iview = 1;
    p.view_pass = 1;
    wave_partitions& a = run->wave.results.pass_accum;
    const int ni = run->wave.grid.ni, nj = run->wave.grid.nj;
    for (array2<real>* f : {&a.swell_height, &a.sea_height, &a.swell_period, &a.sea_period, &a.swell_dir,
                            &a.sea_dir}) {
      f->resize(ni, nj, 0.0f);
      (*f)(1, 1) = 7.0f;
    }
    between_views(*run);
    EXPECT_EQ(a.sea_dir(ni, nj), iwet == -1 ? 7.0f : 0.0f) << "iwet " << iwet;
    EXPECT_EQ(a.swell_height(1, 1), iwet == -1 ? 0.0f : 7.0f) << "iwet " << iwet;
  }
}

// A coupled call returns after one spectrum with its corner and the grid in
// the depth file's order; the data file's steps carry the exchange's model
// time, with the flow fields beside the waves.
TEST_F(WaveOutput, CoupledCallsWriteTheExchangeTimes) {
  if (!have_python_h5py()) GTEST_SKIP() << "no h5py";
  for (int zb : {1, 0}) {
    SCOPED_TRACE("zb_transfer_method " + std::to_string(zb));
    std::filesystem::remove(dir.file("case_out.h5"));
    write_case("1 !iprp\n1 !inolu\n");
    dir.write("case.dep", flat_depth_file(3, 2, 10.0, 5.0));
    dir.write("case.spc", one_bin_spectrum("1,2"));
    fresh_run(3);
    run->control.steering_cycle = 1;
    run->control.steering_interval = 10800.0f;
    run->control.zb_transfer_method = zb;
    run->output.reference_julian = 2451545.0;
    diag_hold(run->diag);
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    wave_model& w = run->wave;
    EXPECT_EQ(w.grid.ni, 3);
    EXPECT_EQ(w.grid.nj, 2);
    EXPECT_EQ(w.spec_index, 1);
    w.flow_fields.flow_depth.fill(5.0f);
    w.flow_fields.flow_water_level.fill(0.25f);
    w.flow_fields.flow_u.fill(1.0f);
    w.flow_fields.flow_v.fill(0.0f);
    run->control.steering_cycle = 2;
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    diag_release(run->diag);
    EXPECT_EQ(w.grid.ni, 3);
    EXPECT_EQ(w.spec_index, 2);
    const std::string out = python(
        "f = h5py.File('case_out.h5', 'r')\n"
        "g = f['Dataset']\n"
        "print(sorted(g.keys()))\n"
        "print(list(np.array(g['Height/Times'])), g['Height'].attrs['Reftime'][0])\n"
        "print(np.array(g['Water_Level/Values'])[1, 0], np.array(g['Currents/Values'])[1, 0])\n");
    const std::string keys = zb == 1 ? "['Currents', 'Depth', 'Direction', 'Height', 'Period', 'RadStress', "
                                       "'Water_Level', 'Wave']\n"
                                     : "['Currents', 'Direction', 'Height', 'Period', 'RadStress', 'Water_Level', "
                                       "'Wave']\n";
    EXPECT_EQ(out, keys + "[0.0, 3.0] 2451545.0\n0.25 [1. 0.]\n");
  }
}

// A hot start continues the data file of the run it starts from, and its
// steps count the spectra it passed over.
TEST_F(WaveOutput, HotStartContinuesTheDataFile) {
  if (!have_python_h5py()) GTEST_SKIP() << "no h5py";
  write_case("1 !iprp\n1 !inolu\n");
  dir.write("case.dep", flat_depth_file(3, 2, 10.0, 5.0));
  dir.write("case.spc", one_bin_spectrum("1,2,3"));
  for (bool cold : {true, false}) {
    fresh_run(3);
    run->control.steering_cycle = 1;
    run->control.steering_interval = 10800.0f;
    run->hotstart.cold_start = cold;
    run->clock.time = cold ? 0.0f : 10800.0f;
    diag_hold(run->diag);
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    diag_release(run->diag);
  }
  EXPECT_EQ(run->wave.spec_index, 2);
  EXPECT_EQ(python("print(list(np.array(h5py.File('case_out.h5', 'r')['Dataset/Height/Times'])))\n"),
            "[0.0, 3.0]\n");
}
