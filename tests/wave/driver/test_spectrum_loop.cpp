// The spectrum loop up to the pass grid: records of the spectrum and
// water-level files, the prepared incident spectrum and the turned and
// cleaned pass grid. Console lines as gfortran writes them; heights, turns
// and rotations against numpy.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

namespace {

using text_lines = std::vector<std::string>;

// A spectrum file of nd bins over the frequencies, one record per stamp,
// each record's line `line_tail` after the stamp, densities from `bins`
// (frequency, bin, value) and zero elsewhere.
struct bin_value {
  int f, k;
  double v;
};
std::string spectrum_text(const std::vector<double>& freqs, int nd, const std::vector<std::string>& stamps,
                          const std::string& line_tail, const std::vector<bin_value>& bins,
                          const std::string& header_tail = "") {
  std::ostringstream s;
  s << freqs.size() << " " << nd << header_tail << "\n";
  for (double f : freqs) s << f << " ";
  s << "\n";
  for (const std::string& stamp : stamps) {
    s << stamp << " " << line_tail << "\n";
    for (std::size_t i = 1; i <= freqs.size(); ++i) {
      for (int k = 1; k <= nd; ++k) {
        double v = 0.0;
        for (const bin_value& b : bins) {
          if (b.f == static_cast<int>(i) && b.k == k) v = b.v;
        }
        s << v << (k < nd ? " " : "\n");
      }
    }
  }
  return s.str();
}

struct SpectrumLoop : wave_run_fixture {
  // A wave-only case: its options, an ni x nj grid of `depth` metres, the spectrum text.
  void spectrum_case(const std::string& options, int ni, int nj, double depth, const std::string& spectrum,
                     const std::string& sim_head = "XUR       0.0 0.0 0.0") {
    write_case(options);
    dir.write("case.sim", sim_head + "\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nNOLU  case.h5\n");
    dir.write("case.dep", flat_depth_file(ni, nj, 10.0, depth));
    dir.write("case.spc", spectrum);
  }
  // The rest of the first line that begins with `head`.
  std::string console_line_after(const std::string& head) const {
    for (const std::string& l : lines()) {
      if (l.rfind(head, 0) == 0) return l.substr(head.size());
    }
    ADD_FAILURE() << "no line " << head;
    return "";
  }
};

}  // namespace

TEST_F(SpectrumLoop, EveryRecordIsTreatedUntilTheFileEnds) {
  make_wave_case({"spectrum=three.spc", "freqs=0.05,0.1,0.15,0.2", "nd=35", "stamps=1,2,3", "bin=2,18,2.0"});
  make_wave_case({"spectrum=cut.spc", "freqs=0.05,0.1,0.15,0.2", "nd=35", "stamps=1,2,3", "bin=2,18,2.0", "cut=70"});
  for (const char* file : {"three.spc", "cut.spc"}) {
    const bool cut = std::string(file) == "cut.spc";
    fresh_run(1);
    spectrum_case("1 !iprp\n", 6, 4, 5.0, read_file(dir.file(file)));
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    const int treated = cut ? 2 : 3;
    // Before every read of a record the table and the counter: a fourth
    // time when the file ends where a record would begin.
    const int attempts = 4 - (cut ? 1 : 0);
    EXPECT_EQ(count(reference_table[0]), attempts) << file;
    for (int n = 1; n <= 4; ++n) {
      // As gfortran writes them: print *, 'inside time loop, itms = ', n and (A, I8).
      const std::string itms = " inside time loop, itms =            " + std::to_string(n);
      const std::string index = "Wave Input Index =       " + std::to_string(n);
      EXPECT_EQ(count(itms), n <= attempts ? 1 : 0) << file << "\n" << console.out.str();
      EXPECT_EQ(count(index), n <= 3 ? 1 : 0) << file;
    }
    EXPECT_EQ(count("end of file encountered reading boundary spectrum"), cut ? 1 : 0) << file;
    EXPECT_EQ(count(" Original 4*sqrt(E) :  0.373666108     m"), treated) << console.out.str();
    EXPECT_EQ(run->wave.itms, cut ? 3 : 4);
    EXPECT_FALSE(run->wave.units.options.is_open());
  }
}

TEST_F(SpectrumLoop, StampsGiveTheSpectrumIndex) {
  struct stamp_case {
    std::vector<std::string> stamps;
    std::string line;  // the third record's line, as gfortran writes it
    int index, high;
  };
  const stamp_case cases[] = {
      {{"1", "1", "2013052012"}, "Wave Input Index =   2013052012", 52012, 20130},  // (A, I8, I5)
      {{"1", "1", "2013000512"}, "Wave Input Index =   2013   512", 512, 20130},    // (A, I7, I6)
      {{"1", "1", "7"}, "Wave Input Index =       7", 7, 0},                        // (A, I8)
      {{"1", "1", "1"}, "Wave Input Index =       3", 3, 0},
      {{"1", "1", "-2.5"}, "Wave Input Index =       3", 3, 0},
  };
  for (const stamp_case& c : cases) {
    fresh_run(1);
    spectrum_case("1 !iprp\n", 4, 3, 5.0, spectrum_text(four_freqs, 35, c.stamps, "0 0 0 0", {{2, 18, 2.0}}));
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    EXPECT_EQ(count(c.line), 1) << c.stamps[2] << "\n" << console.out.str();
    EXPECT_EQ(run->wave.spec_index, c.index) << c.stamps[2];
    EXPECT_EQ(run->wave.stamp_high, c.high) << c.stamps[2];
  }
}

TEST_F(SpectrumLoop, IncidentHeightWithTheBinAndFrequencyWidths) {
  spectrum_case("1 !iprp\n", 4, 3, 10.0, spectrum_text(four_freqs, 35, {"1"}, "0 0 0 0", {{2, 18, 2.0}, {3, 18, 1.0}}));
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  // 4 sqrt(0.08726646 x 0.05 x 3.0): bins of 180/36 degrees, every width 0.05 Hz.
  EXPECT_NEAR(value_after(" Original 4*sqrt(E) :"), 0.45765, 1e-5);
  EXPECT_NEAR(run->wave.pass.hs_in, 0.457645625, 1e-6) << "the height the regrouping starts from";
  EXPECT_TRUE(console_has(" isteer,iidate =           0           0"));
  EXPECT_TRUE(console_has(text_lines{"Wave Input Index =       1", ""}));
  const wave_pass& p = run->wave.pass;
  EXPECT_NEAR(p.peak_dir, 0.0, 1e-6) << "bin 18 of 35 points along x";
  EXPECT_NEAR(p.dir_angle(1), -M_PI / 2 + M_PI / 36, 1e-6);

  // A JONSWAP record against numpy, with the model's widths.
  if (!have_python_h5py()) GTEST_SKIP() << "no numpy";
  fresh_run(1);
  std::filesystem::remove(dir.file("case.spc"));
  write_case("1 !iprp\n");
  dir.write("case.dep", flat_depth_file(4, 3, 10.0, 10.0));
  make_wave_case({"spectrum=j.spc", "freqs=0.04,0.05,0.07,0.1,0.12,0.2,0.3", "nd=35", "stamps=1", "hs=1.2",
                  "tp=9", "dir=20"});
  std::filesystem::rename(dir.file("j.spc"), dir.file("case.spc"));
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  const std::string out = python(
      "import numpy as np\n"
      "v = open('case.spc').read().split()\n"
      "nf, nd = int(v[0]), int(v[1])\n"
      "f = np.array(v[2:2 + nf], float)\n"
      "S = np.array(v[2 + nf + 5:2 + nf + 5 + nf * nd], float).reshape(nf, nd)\n"
      "df = np.empty(nf); df[1:-1] = 0.5 * (f[2:] - f[:-2]); df[0] = df[1]; df[-1] = df[-2]\n"
      "dt = 180.0 / (nd + 1) * 0.017453292\n"
      "print(4 * np.sqrt(dt * (S * df[:, None]).sum()))\n");
  RecordProperty("jonswap_hs_model", std::to_string(run->wave.pass.hs_in));
  RecordProperty("jonswap_hs_numpy", out);
  EXPECT_NEAR(run->wave.pass.hs_in, std::stod(out), 1e-4);
  EXPECT_NEAR(value_after(" Original 4*sqrt(E) :"), std::stod(out), 1e-4);
}

TEST_F(SpectrumLoop, CalmTimeStepNeedsNoPropagation) {
  const std::string empty = spectrum_text(four_freqs, 35, {"1"}, "0 0 0 0", {});
  spectrum_case("1 !iprp\n", 20, 4, 5.0, empty);
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  for (int i = 1; i <= 20; ++i) {
    // ('Column ', I0) and ('Average wave height = ', F10.4) as gfortran writes them.
    EXPECT_TRUE(console_has(text_lines{"Column " + std::to_string(i), "Average wave height =     0.0100"}))
        << i;
  }
  EXPECT_EQ(count("Average wave height =     0.0100"), 20);
  for (const std::string& l : lines()) EXPECT_EQ(l.find("Corner as Origin"), std::string::npos) << l;
  EXPECT_FLOAT_EQ(run->wave.results.Period(20, 4), 1.0f);
  EXPECT_EQ(run->wave.pass.depth_oriented.size1(), 20);

  // 2 m deep the calm threshold is 0.001 m, below the seed's 0.0026 m.
  fresh_run(1);
  spectrum_case("1 !iprp\n", 20, 4, 2.0, empty);
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  EXPECT_NEAR(run->wave.pass.hs_incident, 0.00264, 1e-5);
  EXPECT_EQ(count("Average wave height =     0.0100"), 0) << "no calm lines";
  EXPECT_EQ(count("Column 1"), 1) << "the march's own line";
  EXPECT_EQ(run->wave.pass.spec_density(4, 18), 0.0001f) << "the seed at the last frequency, the middle bin";
}

TEST_F(SpectrumLoop, WindChoosesTheCornerAndTurnsTheGrid) {
  if (!have_python_h5py()) GTEST_SKIP() << "no numpy";
  struct corner_case {
    double wind;
    std::string line;
    int corner, turns;  // numpy.rot90(D, -turns)
    double wind_after;
  };
  const corner_case cases[] = {
      {90, "*** Set Local Lower-Right Corner as Origin", 1, 1, 0},
      {-90, "*** Set Local Upper-Left Corner as Origin", 3, 3, 0},
      {180, "*** Set Local Upper-Right Corner as Origin", 2, 2, 0},
      {45, "*** Set Local Lower-Left Corner as Origin", 0, 0, 45},
      {-45, "*** Set Local Lower-Left Corner as Origin", 0, 0, -45},
  };
  for (const corner_case& c : cases) {
    fresh_run(1);
    std::ostringstream tail;
    tail << "5 " << c.wind << " 0 0.5";
    spectrum_case("2 !iprp\n", 4, 3, 0.0, spectrum_text(four_freqs, 35, {"1"}, tail.str(), {}));
    std::filesystem::remove(dir.file("case.dep"));
    // Depth 1000 i + j at the cell centres of 1 m cells.
    make_wave_case({"depth=case.dep", "ni=4", "nj=3", "dx=1", "depths=plane:500.5,1000,1"});
    ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
    const wave_model& w = run->wave;
    EXPECT_TRUE(console_has(c.line)) << c.wind << "\n" << console.out.str();
    EXPECT_EQ(w.orientation, c.corner);
    EXPECT_FLOAT_EQ(w.spectrum.rec_wind_dir, c.wind_after * 0.017453292f) << "radians after the pass";
    EXPECT_EQ(w.grid.ni, 4) << "ni and nj back in the depth file's order";
    EXPECT_EQ(w.grid.nj, 3);
    EXPECT_EQ(w.pass.depth_oriented.size1(), c.turns % 2 ? 3 : 4);
    if (c.corner == corner_lower_right) {
      EXPECT_FLOAT_EQ(w.pass.depth_oriented(1, 1), 4001.5f);
    }
    if (c.corner == corner_upper_left) {
      EXPECT_FLOAT_EQ(w.pass.depth_oriented(1, 1), 1003.5f);
    }
    if (c.corner == corner_upper_right) {
      EXPECT_TRUE(console_has(" Original 4*sqrt(E) =   0.00000000     m")) << console.out.str();
      EXPECT_EQ(w.pass.hs_in, 0.0f);
    }
    dump("oriented.txt", w.pass.depth_oriented);
    const std::string out = python(
        "import numpy as np\n"
        "v = open('case.dep').read().split()\n"
        "ni, nj = int(v[0]), int(v[1])\n"
        "rows = np.array(v[3:3 + ni * nj], float).reshape(nj, ni)[::-1]\n"
        "D = rows.T\n"
        "R = np.loadtxt('oriented.txt', ndmin=2)\n"
        "print(np.abs(R - (np.rot90(D, -" + std::to_string(c.turns) + ") + 0.5)).max())\n");
    RecordProperty("rot90_max_difference_" + std::to_string(c.turns), out);
    EXPECT_EQ(std::stod(out), 0.0) << c.wind;
  }
}

TEST_F(SpectrumLoop, PassDepthIsCleanedForThePropagation) {
  struct cell_case {
    int i, j;
    double depth, expected;
    const char* rule;
  };
  const cell_case cases[] = {
      {1, 3, -1.0, 0.01, "the seaward column is wet"},
      {4, 3, -0.5, -2.0002, "land takes one value"},
      {3, 1, 5.0, 0.0, "a side-row cell beside a dry cell"},
      {3, 2, -1.0, -2.0002, "the dry cell beside it"},
      {5, 3, 5.0, 0.0, "a one-cell strip of water between dry rows"},
      {5, 2, -1.0, -2.0002, "below the strip"},
      {5, 4, -1.0, -2.0002, "above the strip"},
      {2, 4, 0.005, 0.0, "a film of water inside"},
      {6, 3, -1.0, 5.0, "a dry cell of the last column between wet ones"},
      {4, 2, 5.0, 5.0, "a wet cell with one dry neighbour"},
  };
  std::ostringstream dep;
  dep << "6 5 10.0\n";
  for (int j = 5; j >= 1; --j) {
    for (int i = 1; i <= 6; ++i) {
      double d = 5.0;
      for (const cell_case& c : cases) {
        if (c.i == i && c.j == j) d = c.depth;
      }
      dep << d << (i < 6 ? " " : "\n");
    }
  }
  spectrum_case("1 !iprp\n", 6, 5, 5.0, spectrum_text(four_freqs, 35, {"1"}, "0 0 0 0", {{2, 18, 2.0}}));
  dir.write("case.dep", dep.str());
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  const wave_pass& p = run->wave.pass;
  for (const cell_case& c : cases) EXPECT_FLOAT_EQ(p.depth_oriented(c.i, c.j), c.expected) << c.rule;
  EXPECT_EQ(run->wave.orientation, 0);
}

TEST_F(SpectrumLoop, FastModeWindowsOrMergesThirtyFiveBins) {
  // Equal energy in bins 20 and 21: a narrow swell keeps bins 17 to 23.
  spectrum_case("-1 !iprp\n", 4, 3, 10.0,
                spectrum_text(four_freqs, 35, {"1"}, "0 0 0 0", {{2, 20, 1.0}, {2, 21, 1.0}}));
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  EXPECT_TRUE(console_has(text_lines{"**********************", "* FAST MODE SELECTED *", "**********************"}));
  EXPECT_TRUE(console_has(" New Bin Indices =          17          23")) << console.out.str();
  EXPECT_EQ(run->wave.pass.merge_flag, 1);

  // Energy in every bin is merged, keeping its height.
  std::vector<bin_value> every;
  for (int f = 1; f <= 4; ++f) {
    for (int k = 1; k <= 35; ++k) every.push_back({f, k, 0.1 * f + 0.01 * k});
  }
  struct merge_case {
    std::string iprp, wind;
    int bins;  // 0: no fast mode
    int nd;
  };
  const merge_case merges[] = {{"0", "0 0", 0, 35}, {"-1", "0 0", 5, 35}, {"-1", "1 0", 7, 35}, {"-1", "0 0", 0, 36}};
  real unmerged = 0.0f;
  for (const merge_case& m : merges) {
    fresh_run(1);
    spectrum_case(m.iprp + " !iprp\n", 4, 3, 10.0, spectrum_text(four_freqs, m.nd, {"1"}, m.wind + " 0 0", every));
    ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
    const wave_pass& p = run->wave.pass;
    if (m.bins == 0) {
      EXPECT_FALSE(console_has("* FAST MODE SELECTED *")) << m.nd;
      EXPECT_EQ(p.dir_last, m.nd);
      if (m.nd == 35) unmerged = p.hs_in;
      continue;
    }
    EXPECT_TRUE(console_has(" New Total Direction Bins =           " + std::to_string(m.bins))) << console.out.str();
    EXPECT_EQ(p.dir_last, m.bins);
    EXPECT_EQ(p.merge_flag, 2);
    EXPECT_NEAR(p.hs_in, unmerged, 1e-5);
    EXPECT_NEAR(p.dir_width, M_PI / (m.bins + 1), 1e-6);
  }
}

TEST_F(SpectrumLoop, NestingSpectrumTurnsFromTheParentAzimuth) {
  struct turn_case {
    std::string parent;
    int bins;          // the console's rounded count
    int to1, to2;      // bins that receive bin 18's energy, half each when they differ
    double hs;         // rec_hs of the record
  };
  const turn_case cases[] = {{"5", 3, 21, 21, 0.0}, {"357.5", 2, 19, 20, 0.0}, {"5", 3, 21, 21, 0.3}};
  for (const turn_case& c : cases) {
    fresh_run(1);
    spectrum_case("1 !iprp\n1 !ibnd\n", 4, 3, 10.0,
                  spectrum_text(four_freqs, 35, {"1"}, "0 30 0 0 0 0 " + std::to_string(c.hs), {{2, 18, 2.0}},
                                " 1 " + c.parent),
                  "XUR       0.0 0.0 350.0");
    ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
    const wave_model& w = run->wave;
    const std::string line = " Child Grid total rotation bin(s) =           " + std::to_string(c.bins);
    EXPECT_TRUE(console_has(text_lines{"", line, ""})) << console.out.str();
    // Densities, which the regrouping has turned into bin energies S dtheta df.
    const real e = 2.0f * static_cast<real>(c.hs > 0 ? std::pow(c.hs / 0.37366611, 2) : 1.0) * w.pass.dir_width *
                   w.pass.freq_width(2);
    if (c.to1 == c.to2) {
      EXPECT_NEAR(w.pass.spec_density(2, c.to1), e, 1e-5 * e) << c.parent;
    } else {
      EXPECT_NEAR(w.pass.spec_density(2, c.to1), e / 2, 1e-6) << c.parent;
      EXPECT_NEAR(w.pass.spec_density(2, c.to2), e / 2, 1e-6) << c.parent;
    }
    EXPECT_EQ(w.pass.spec_density(2, 18), 0.0f);
    const real turn = c.bins == 3 ? 15.0f : 7.5f;
    EXPECT_NEAR(w.spectrum.rec_wind_dir, (30.0f + turn) * 0.017453292f, 1e-6) << "the wind turns with it";
    EXPECT_NEAR(w.pass.hs_in, c.hs > 0 ? c.hs : 0.37366611, 1e-5);
  }

  // The circular mean direction of a spread spectrum moves by the turn.
  if (!have_python_h5py()) GTEST_SKIP() << "no numpy";
  fresh_run(1);
  std::filesystem::remove(dir.file("case.spc"));
  make_wave_case({"spectrum=case.spc", "freqs=0.05,0.08,0.1,0.12,0.15", "nd=35", "nest=1,357.5", "stamps=1",
                  "hs=1", "tp=9", "dir=-10", "spread=20"});
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  dump("turned.txt", run->wave.pass.spec_density);
  const std::string out = python(
      "import numpy as np\n"
      "v = open('case.spc').read().split()\n"
      "nf, nd = int(v[0]), int(v[1])\n"
      "S = np.array(v[4 + nf + 8:4 + nf + 8 + nf * nd], float).reshape(nf, nd)\n"
      "T = np.loadtxt('turned.txt')[:nf, :nd]\n"
      "t = np.arange(1, nd + 1) * np.pi / (nd + 1) - np.pi / 2\n"
      "m = lambda A: np.degrees(np.arctan2((A.sum(0) * np.sin(t)).sum(), (A.sum(0) * np.cos(t)).sum()))\n"
      "print(m(T) - m(S))\n");
  RecordProperty("mean_direction_shift", out);
  EXPECT_NEAR(std::stod(out), 7.5, 0.01);
}

TEST_F(SpectrumLoop, CoupledCallsFormTheDepthAndGoRoundTheFile) {
  spectrum_case("1 !iprp\n", 4, 3, 5.0, spectrum_text(four_freqs, 35, {"1", "2"}, "0 0 0 0", {{2, 18, 2.0}}));
  fresh_run(3);
  run->control.steering_cycle = 1;
  diag_hold(run->diag);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(run->wave.spec_index, 1);
  wave_model& w = run->wave;
  w.flow_fields.flow_depth.fill(5.0f);
  w.flow_fields.flow_water_level.fill(0.5f);
  w.flow_fields.flow_water_level(2, 3) = -999.0f;
  run->control.steering_cycle = 2;
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_FLOAT_EQ(w.depth(1, 1), 5.5f);
  EXPECT_FLOAT_EQ(w.depth(2, 3), 5.0f) << "a missing level counts as 0";
  EXPECT_FLOAT_EQ(w.input_fields.eta_field(2, 3), 0.0f);
  EXPECT_EQ(w.spec_index, 2);
  EXPECT_FALSE(console_has(" *** Reset Input Spectrum ***"));

  console.out.str("");
  run->control.steering_cycle = 3;
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  diag_release(run->diag);
  EXPECT_TRUE(console_has(text_lines{"", " *** Reset Input Spectrum ***", "", "Wave Input Index =       3"}))
      << console.out.str();
  EXPECT_EQ(w.spec_index, 3) << "3 + 1 - 1";
  EXPECT_EQ(w.itms, 3);
  const auto f = file();
  EXPECT_NE(std::find(f.begin(), f.end(), " inside time loop, itms =            3"), f.end());
  EXPECT_NE(std::find(f.begin(), f.end(), " Original 4*sqrt(E) :  0.373666108     m"), f.end());
}

TEST_F(SpectrumLoop, WaterLevelRecordsApplyOnlyWhenComplete) {
  spectrum_case("1 !iprp\n", 3, 2, 4.0,
                spectrum_text(four_freqs, 35, {"1", "2", "3", "4"}, "0 0 0 0", {{2, 18, 2.0}}));
  dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nETA   case.eta\n");
  // Set-up level 0.5; record 2 gives 1.0 with a gap between two levels;
  // record 3 ends inside its second row; there is no record 4.
  dir.write("case.eta",
            "levels\n0\n0.5 0.5 0.5\n0.5 0.5 0.5\n"
            "2\n1.0 1.0 1.0\n1.0 -999 1.0\n"
            "3\n2.0 2.0 2.0\n2.0\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  const wave_model& w = run->wave;
  // Rows 1 and 2 are equally deep: row 1 takes the level of row 2 above the gap.
  EXPECT_FLOAT_EQ(w.depth(1, 1), 5.0f);
  EXPECT_FLOAT_EQ(w.depth(2, 1), 5.0f) << "row 1 follows row 2";
  EXPECT_FLOAT_EQ(w.depth(2, 2), 5.0f);
  // The level itself is cleared when each pass ends; the depth keeps it.
  EXPECT_FLOAT_EQ(w.depth(3, 2), 5.0f);
  EXPECT_EQ(count(" *** WARNING: water-level file \"" + dir.path() + "/case.eta\" ends inside a record, the depths "
                  "of the previous time step are kept ***"), 1)
      << console.out.str();
  EXPECT_EQ(w.itms, 5);
}

// A parent azimuth far beyond a turn (a damaged nesting header) turns the
// spectrum by more than its range: all of it piles into the end bin toward
// which it turns, as for any turn past the range.
TEST_F(SpectrumLoop, FarParentAzimuthPilesIntoTheEndBin) {
  const struct {
    const char* parent;
    bool to_last;
  } cases[] = {{"1e20", true}, {"-1e20", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parent);
    fresh_run(1);
    spectrum_case("1 !iprp\n1 !ibnd\n", 4, 3, 10.0,
                  spectrum_text(four_freqs, 35, {"1"}, "0 0 0 0 0 0 0", {{2, 18, 2.0}}, std::string(" 1 ") + c.parent),
                  "XUR       0.0 0.0 350.0");
    ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
    const wave_pass& p = run->wave.pass;
    const real e = 2.0f * p.dir_width * p.freq_width(2);
    const int end = c.to_last ? p.dir_last : p.dir_first;
    EXPECT_NEAR(p.spec_density(2, end), e, 1e-5 * e);
    EXPECT_EQ(p.spec_density(2, 18), 0.0f);
  }
}

// A nesting record whose energy all comes, once turned into this grid's
// frame, from more than 90 degrees off its x axis comes from land: the run
// says so once for its two records, naming the spectrum; a turn that keeps
// some of it at sea says nothing.
TEST_F(SpectrumLoop, WavesThatAllComeFromLandAreTold) {
  const std::string head = "WARNING: Every wave direction of a spectrum comes from land: ";
  const struct {
    const char* parent;  // azimuth; the grid's is 350 (-10)
    const char* energy;
    std::vector<bin_value> bins;  // bin k of 35 comes from 5k - 90 degrees
    bool told;
  } cases[] = {
      {"120", "a turn of 130 degrees, energy along the x axis", {{2, 18, 2.0}}, true},
      {"-90", "a turn of -80 degrees, energy from -60 degrees", {{2, 6, 2.0}}, true},
      {"-90", "a turn of -80 degrees, energy from -60 and 60 degrees", {{2, 6, 2.0}, {2, 30, 1.0}}, false},
      {"5", "a turn of 15 degrees", {{2, 18, 2.0}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.energy);
    fresh_run(1);
    spectrum_case("1 !iprp\n1 !ibnd\n", 4, 3, 10.0,
                  spectrum_text(four_freqs, 35, {"1", "2"}, "0 0 0 0 0 0 0", c.bins, std::string(" 1 ") + c.parent),
                  "XUR       0.0 0.0 350.0");
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    int told = 0;
    for (const std::string& l : lines()) {
      if (l.rfind(head, 0) == 0) {
        ++told;
        EXPECT_NE(l.find("case.spc"), std::string::npos) << l;
      }
    }
    EXPECT_EQ(told, c.told ? 1 : 0) << console.out.str();
  }
}

TEST_F(SpectrumLoop, NestDatWithoutARecordStops) {
  // A coupled run would start nest.dat again without end; a wave-only run
  // ends at the end of its spectra, here before the first.
  spectrum_case("1 !iprp\n1 !ibnd\n", 4, 3, 5.0, spectrum_text(four_freqs, 35, {}, "", {}, " 1 0"));
  dir.write("nest.dat", "4 35 1 0\n0.05 0.1 0.15 0.2\n");
  EXPECT_EQ(treat_first_spectrum(), 1);
  EXPECT_TRUE(console_has(text_lines{"", " *** Reset Input Spectrum to No.           0", ""})) << console.out.str();
  EXPECT_TRUE(console_has("!ERROR - Nesting spectrum file \"nest.dat\" holds no complete record after its header"));
  fresh_run(1);
  EXPECT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(count(" *** Reset Input Spectrum to No.           0"), 0) << console.out.str();

  // A cut record ends the run; the second spectrum tells it has begun.
  fresh_run(1);
  std::filesystem::remove(dir.file("nest.dat"));
  const std::string two = spectrum_text(four_freqs, 35, {"1", "2"}, "0 0 0 0 0 0 0", {{2, 18, 2.0}}, " 1 0");
  dir.write("nest.dat", two + "3 0 0 0 0\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has(text_lines{"", " inside time loop, itms =            2", ""}));
  EXPECT_TRUE(console_has("end of file encountered reading boundary spectrum"));
  EXPECT_TRUE(console_has("Wave Input Index =       3")) << "a short line keeps the index, at least itms";
  EXPECT_EQ(run->wave.itms, 3);

  // A coupled run goes round nest.dat: the third call takes record 1 again.
  std::filesystem::remove(dir.file("nest.dat"));
  dir.write("nest.dat", two);
  fresh_run(3);
  run->control.steering_cycle = 1;
  diag_hold(run->diag);
  for (int cycle = 1; cycle <= 3; ++cycle) {
    run->control.steering_cycle = cycle;
    ASSERT_EQ(run_wave(), 0) << console.out.str();
  }
  diag_release(run->diag);
  EXPECT_EQ(count(" *** Reset Input Spectrum to No.           0"), 1) << console.out.str();
  EXPECT_EQ(run->wave.spectrum.stamp, 1.0);
  EXPECT_EQ(run->wave.spec_index, 3);
}

TEST_F(SpectrumLoop, SecondViewWithoutSecondInputLooksFromTheOppositeSide) {
  struct view_case {
    std::string wind;
    bool wind_sea;
  };
  const view_case cases[] = {{"0 0", false}, {"5 180", true}};
  for (const view_case& c : cases) {
    fresh_run(1);
    spectrum_case("0 !iprp\n1 !iview\n", 4, 3, 5.0,
                  spectrum_text(four_freqs, 35, {"1"}, c.wind + " 0 0", {{2, 18, 2.0}}));
    ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
    const wave_model& w = run->wave;
    EXPECT_EQ(w.orientation, 2) << c.wind;
    EXPECT_EQ(w.pass.view_pass, 2);
    EXPECT_EQ(count(" inside time loop, itms =            1"), 2) << "one line per view";
    EXPECT_EQ(console_has(text_lines{"", "*** Set Local Upper-Right Corner as Origin"}), c.wind_sea)
        << console.out.str();
    EXPECT_NEAR(w.pass.dir_width, M_PI / 35, 1e-6) << "bins of 180/n degrees";
    if (!c.wind_sea) {
      // The second view sees calm water: the cell keeps what the first view
      // found at its mirror, the period 1 / 0.1 Hz and the height.
      const int ni = w.grid.ni, nj = w.grid.nj;
      EXPECT_NEAR(w.results.Period(1, 1), 10.0f, 1e-4);
      EXPECT_FLOAT_EQ(w.results.Height(1, 1), w.results.back_height(ni, nj));
      EXPECT_GT(w.results.Height(1, 1), 0.3f);
    }
  }
}

TEST_F(SpectrumLoop, EmptySpectrumWithWindBecomesAWindSea) {
  std::vector<double> fifty;
  for (int i = 0; i < 50; ++i) fifty.push_back(0.11 + 0.01 * i);
  struct sea_case {
    std::vector<double> freqs;
    std::string wind;
    int nf;
    double last, speed;
    int seed;  // the frequency of the seed: the first above 0.36 Hz, else the last
  };
  const sea_case cases[] = {
      {four_freqs, "5 0", 3, 0.20, 5.0, 3},  // the frequencies below 0.1 Hz are dropped
      {fifty, "2 0", 50, 0.59, 4.0, 28},     // 0.1 Hz goes first; a full list drops its highest
  };
  for (const sea_case& c : cases) {
    spectrum_case("0 !iprp\n", 4, 3, 5.0, spectrum_text(c.freqs, 35, {"1"}, c.wind + " 0 0", {}));
    ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
    // The spectrum as the regrouping receives it, from its first lines.
    EXPECT_EQ(value_after(" Total frequency bin ="), c.nf);
    std::istringstream freqs(console_line_after(" exist frequency bin ="));
    std::vector<double> f{std::istream_iterator<double>(freqs), std::istream_iterator<double>()};
    ASSERT_EQ(f.size(), static_cast<std::size_t>(c.nf));
    EXPECT_FLOAT_EQ(static_cast<real>(f.front()), 0.1f);
    EXPECT_FLOAT_EQ(static_cast<real>(f.back()), static_cast<real>(c.last));
    EXPECT_EQ(value_after(" Peak Index="), c.seed) << "the seed is the peak";
    EXPECT_GT(run->wave.pass.hs_in, 0.0001f) << "the seed makes the spectrum not empty";
    EXPECT_EQ(run->wave.orientation, 0) << "a wind along x keeps the lower-left corner";
    // The march's wind input: the wind sea's peak angular frequency and the
    // cos^4 spreading about the wind, largest at the bins beside it.
    const march_inputs& in = run->wave_column.inputs;
    const double u = run->wave.spectrum.rec_wind_speed, dth = run->wave.pass.dir_width;
    EXPECT_NEAR(in.wind_peak, std::min(2.0 * M_PI, 0.9 * 9.806 / u), 1e-5) << u;
    ASSERT_GE(in.wind_weights.size(), 35);
    for (int k : {1, 17, 18, 35}) {
      const double c = std::cos(0.5 * (k * dth - M_PI / 2.0));
      EXPECT_NEAR(in.wind_weights(k), 2.666e-4 * 9.806 / M_PI * c * c * c * c, 1e-8) << k;
    }
    EXPECT_GT(in.wind_weights(18), 3.0f * in.wind_weights(1));
  }
}

TEST_F(SpectrumLoop, SecondViewReadsTheSecondSpectrumFile) {
  spectrum_case("0 !iprp\n2 !iview\n", 4, 3, 5.0, spectrum_text(four_freqs, 35, {"1"}, "0 0 0 0", {{2, 18, 2.0}}));
  dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nSPEC2 case.wave\n");
  dir.write("case.wave", spectrum_text(four_freqs, 35, {"5"}, "0.0005 30 0 0 0 0 0", {{2, 18, 1.0}}));
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  const wave_model& w = run->wave;
  EXPECT_TRUE(console_has(" Wave Spc Input Index =   5.0000000000000000")) << console.out.str();
  EXPECT_EQ(w.spec_index, 1) << "the second input's stamp leaves the index alone";
  EXPECT_TRUE(console_has(text_lines{"", "*** Set Local Upper-Right Corner as Origin"}));
  EXPECT_EQ(w.pass.view_pass, 2);
  EXPECT_EQ(w.orientation, 2);
  // Bins of 180/35 degrees: 4 sqrt(0.0897598 x 0.05 x 1.0), as gfortran's 0.267969847.
  EXPECT_NEAR(w.pass.hs_incident, 0.267969847, 1e-6);
  EXPECT_EQ(w.spectrum.rec_wind_dir, 0.0f) << "no direction without wind";
  EXPECT_EQ(count(" Original 4*sqrt(E) :  0.267969847     m"), 0) << "the second view writes no height line";
}
