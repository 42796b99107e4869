// The fixture tool make_wave_case, checked by numpy and by the wave model
// reading what it writes.

#include <sstream>

#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

// Runs the make_wave_case tool and checks its files from two sides. A numpy script recomputes
// height, direction and peak from the written densities, and the wave model reads a full set of
// files whose grid, depths and spectrum are then compared with the arguments. The text of the
// files and the exit status of refused calls are checked as well.
struct MakeWaveCase : wave_run_fixture {};

TEST_F(MakeWaveCase, JonswapSpectrumHasItsHeightPeakAndDirection) {
  if (!have_python_h5py()) GTEST_SKIP() << "no numpy";
  make_wave_case({"spectrum=j.spc", "freq_range=0.04,0.01,30", "nd=35", "stamps=2013052012,2013052013", "hs=1.5",
                  "tp=8", "dir=10", "wind=3,45", "wl=0.25", "freq=0.125"});
  // The script takes 35 directions at 180 / 36 = 5 degrees, from -85 to 85, and gets the height as
  // 4 times the root of the summed energy. It prints its results in the order in which they are
  // extracted below.
  const std::string script =
      "import numpy as np\n"
      "lines = open('j.spc').read().split('\\n')\n"
      "nf, nd = map(int, lines[0].split())\n"
      "vals = ' '.join(lines[1:]).split()\n"
      "f = np.array(vals[:nf], float)\n"
      "rest = vals[nf:]\n"
      "stamp = rest[:5]\n"
      "S = np.array(rest[5:5 + nf * nd], float).reshape(nf, nd)\n"
      "df = np.empty(nf); df[1:-1] = 0.5 * (f[2:] - f[:-2]); df[0] = df[1]; df[-1] = df[-2]\n"
      "dt = np.radians(180.0 / (nd + 1))\n"
      "hs = 4 * np.sqrt(dt * (S * df[:, None]).sum())\n"
      "theta = np.arange(1, nd + 1) * dt - np.pi / 2\n"
      "D = S.sum(axis=0)\n"
      "mean = np.degrees(np.arctan2((D * np.sin(theta)).sum(), (D * np.cos(theta)).sum()))\n"
      "fpeak = f[np.argmax((S * df[:, None]).sum(axis=1) / df)]\n"
      "print(hs, mean, fpeak, ' '.join(stamp), len(rest) - 2 * (5 + nf * nd))\n";
  dir.write("check.py", script);
  const run_result r = run_shell(std::string(python3) + " check.py", dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream s(r.output);
  double hs = 0, mean = 0, fpeak = 0, stamp = 0, speed = 0, wind_dir = 0, freq = 0, wl = 0;
  // Stays -1 if the output ends early, so a short output cannot pass for two whole records.
  long left = -1;
  s >> hs >> mean >> fpeak >> stamp >> speed >> wind_dir >> freq >> wl >> left;
  EXPECT_NEAR(hs, 1.5, 1e-4);
  EXPECT_NEAR(mean, 10.0, 0.5);
  // 0.125 lies midway between the frequencies 0.12 and 0.13, so either may be the peak; the
  // tolerance is just over that distance of 0.005.
  EXPECT_NEAR(fpeak, 0.125, 0.0051) << "the frequency next to 1 / tp";
  EXPECT_EQ(stamp, 2013052012.0);
  EXPECT_EQ(speed, 3.0);
  EXPECT_EQ(wind_dir, 45.0);
  EXPECT_EQ(freq, 0.125);
  EXPECT_EQ(wl, 0.25);
  EXPECT_EQ(left, 0) << "two whole records";
}

TEST_F(MakeWaveCase, ToolFilesReadBackInTheModel) {
  make_wave_case({"depth=case.dep", "level=case.eta", "spectrum=case.spc", "ni=5", "nj=3", "dx=20", "dy=var",
                  "widths=10,20,30,40,50", "heights=5,6,7", "depths=const:4", "cell=5,3,-1", "levels=const:0.5",
                  "level_cell=2,2,-999", "level_records=2", "freqs=0.05,0.1,0.15", "nd=5", "nest=2,15",
                  "point=0,0,1.0", "point=0,100,1.2", "stamps=1,2", "bin=2,3,0.5", "cut=4"});
  dir.write("case.sim", "XUR       0.0 0.0 10.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nETA   case.eta\n");
  dir.write("case.opt", "1 !iprp\n1 !ibnd\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  const wave_model& w = run->wave;
  EXPECT_EQ(w.grid.ni, 5);
  EXPECT_EQ(w.grid.nj, 3);
  EXPECT_EQ(w.grid.width_x.vec(), (std::vector<float>{10, 20, 30, 40, 50}));
  EXPECT_EQ(w.grid.width_y.vec(), (std::vector<float>{5, 6, 7}));
  EXPECT_FLOAT_EQ(w.depth(1, 1), 4.5f);
  // The single cell of -1 plus the level of 0.5; the other cells have 4 + 0.5.
  EXPECT_FLOAT_EQ(w.depth(5, 3), -0.5f);
  EXPECT_FLOAT_EQ(w.depth(2, 2), 4.5f) << "the missing level is the mean of its neighbours";
  EXPECT_EQ(w.spectrum.nf, 3);
  EXPECT_EQ(w.spectrum.nd, 5);
  EXPECT_EQ(w.options.spec_points, 2);
  EXPECT_FLOAT_EQ(w.spectrum.parent_azimuth, 15.0f);
  // `w` refers into the run and must not be used after this.
  run.reset();
  const auto lines = read_lines(dir.file("case.spc"));
  // Header, frequencies, then per record two points of a stamp line and
  // three density lines; the last block ends after four densities.
  ASSERT_EQ(lines.size(), 2u + 4u + 4u + 4u + 2u);
  // Blocks of four lines start at index 2, so index 6 is the stamp line of the second point. Index
  // 4 is the second frequency of the first point, where bin=2,3,0.5 puts 0.5 in the third
  // direction.
  EXPECT_EQ(lines[2], "1 0 0 0 0 0 0 1");
  EXPECT_EQ(lines[6], "1 0 0 0 0 0 100 1.2");
  EXPECT_EQ(lines[4], "0 0 0.5 0 0");
  EXPECT_EQ(lines.back(), "0 0 0 0");
  // A record of the water-level file after the first.
  const auto eta = read_lines(dir.file("case.eta"));
  ASSERT_EQ(eta.size(), 2u + 3u + 1u + 3u);
  // Two lines and three rows come before it, so index 5 is the line that opens the second record.
  EXPECT_EQ(eta[5], "2");

  // The arguments are valid in themselves; case.dep from above is what makes the tool refuse with
  // 1. Below, ni=0 with a new file name gives 2.
  const run_result again = run_program(
      {std::string(XUR_BINARY_DIR) + "/tools/make_wave_case/make_wave_case", "depth=case.dep", "ni=1", "nj=1", "dx=1"},
      dir.path());
  EXPECT_EQ(again.status, 1) << "an existing file is not replaced";
  const run_result bad = run_program(
      {std::string(XUR_BINARY_DIR) + "/tools/make_wave_case/make_wave_case", "depth=x.dep", "ni=0", "nj=1", "dx=1"},
      dir.path());
  EXPECT_EQ(bad.status, 2);
}
