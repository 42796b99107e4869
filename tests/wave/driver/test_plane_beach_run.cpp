// A wave-only run of the plane beach from end to end: the case written by
// make_wave_case, `xur case.sim` as a child process with no input, and the
// heights of its wave data file read back with h5py against linear
// shoaling (exact dispersion in numpy) and the depth-limited height.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "wave_run_fixture.h"

namespace xur::test {

struct PlaneBeachRun : wave_run_fixture {};

TEST_F(PlaneBeachRun, HeightsFollowShoalingAndBreaking) {
  if (!have_python_h5py()) GTEST_SKIP() << "no /usr/bin/python3 with h5py and numpy";
  // 110 x 10 cells of 10 m, 20 m falling 1 in 50 (20 - 0.2 (i - 1) m at
  // the cell centres); 1 m in bin 18 at 0.10 Hz: 4 sqrt(S df dtheta) = 1.
  const double density = 0.0625 / (0.01 * 5.0 * 0.017453292);
  std::ostringstream bin;
  bin.precision(10);
  bin << "bin=2,18," << density;
  make_wave_case({"depth=case.dep", "spectrum=case.spc", "ni=110", "nj=10", "dx=10", "depths=plane:20.1,-0.02,0",
                  "freqs=0.09,0.10,0.11", "nd=35", "stamps=1", bin.str()});
  {
    // The depth header: ni, nj and the cell size, read free-form.
    std::istringstream header(read_lines(dir.file("case.dep")).at(0));
    int ni = 0, nj = 0;
    double dx = 0.0;
    header >> ni >> nj >> dx;
    ASSERT_EQ(ni, 110);
    ASSERT_EQ(nj, 10);
    ASSERT_EQ(dx, 10.0);
  }
  // iprp icur ibk irs kout ibnd iwet ibf iark iarkr akap bf ark arkr iwvbk
  // nonln igrav irunup imud iwnd isolv inolu iproc iview iroll; no cells.
  dir.write("case.opt", "1 0 2 1 0 0 0 0 0 0 0.0 0.0 0.0 0.0 2 0 0 0 0 0 0 1 0 0 0\n0\n");
  dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nNOLU  case.h5\n");

  const run_result r = run_program({program_path(), "case.sim"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> out = split_lines(r.output);
  auto has = [&](const std::string& line) {
    for (const std::string& l : out) {
      if (l == line) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("Column 1")) << r.output;
  EXPECT_TRUE(has("Average wave height =       1.00")) << r.output;
  EXPECT_TRUE(has("  END OF SIMULATION")) << r.output;

  const std::string heights = python(
      "import h5py, numpy as np\n"
      "g = 9.806\n"
      "def k_of(f, h):\n"
      "    w = 2 * np.pi * f; k = w * w / g\n"
      "    for _ in range(100): k -= (g * k * np.tanh(k * h) - w * w) / "
      "(g * np.tanh(k * h) + g * k * h / np.cosh(k * h) ** 2)\n"
      "    return k\n"
      "def cg(f, h):\n"
      "    k = k_of(f, h); return 2 * np.pi * f / k * (0.5 + k * h / np.sinh(2 * k * h))\n"
      "found = []\n"
      "with h5py.File('case_out.h5', 'r') as f:\n"
      "    f.visititems(lambda n, o: found.append(np.array(o)) if isinstance(o, h5py.Dataset) and "
      "'Height' in n and o.size >= 1100 else None)\n"
      "H = found[0].reshape(-1)[-1100:].reshape(10, 110)\n"
      "for h in (10.0, 5.0, 0.4):\n"
      "    i = int(round((20.0 - h) / 0.2))\n"
      "    print(H[4, i], 1.0 * np.sqrt(cg(0.1, 20.0) / cg(0.1, h)))\n");
  std::cout << "plane beach run, height and linear shoaling at h = 10, 5, 0.4 m:\n" << heights;
  std::istringstream s(heights);
  double model = 0.0, theory = 0.0;
  s >> model >> theory;
  EXPECT_NEAR(theory, 1.0720, 0.0005);
  EXPECT_NEAR(model, theory, 0.015 * theory) << "h = 10 m";
  s >> model >> theory;
  EXPECT_NEAR(theory, 1.2106, 0.0005);
  EXPECT_NEAR(model, theory, 0.015 * theory) << "h = 5 m";
  s >> model >> theory;
  EXPECT_NEAR(model, 0.2184, 0.005 * 0.2184) << "h = 0.4 m";
}

}  // namespace xur::test
