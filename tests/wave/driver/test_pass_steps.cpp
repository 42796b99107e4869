// The steps of a pass after the pass grid: friction, current and wind
// fields brought onto it, its cell types and reflection lists, and the
// regrouped frequency axis. Console lines as gfortran writes them; turned
// fields against numpy's rot90 rule, heights against the energy sums.

#include <cmath>
#include <sstream>

#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

namespace {

// A spectrum file of nd bins: one record per stamp with the line tail
// "speed dir freq wl", the one-dimensional profile e1 in bin `bin`.
std::string spectrum_file(const std::vector<double>& freqs, int nd, int records, const std::string& tail,
                          const std::vector<double>& e1, int bin = 18) {
  std::ostringstream s;
  s << freqs.size() << " " << nd << "\n";
  for (double f : freqs) s << f << " ";
  s << "\n";
  for (int r = 1; r <= records; ++r) {
    s << r << " " << tail << "\n";
    for (std::size_t i = 0; i < freqs.size(); ++i) {
      for (int k = 1; k <= nd; ++k) s << (k == bin && i < e1.size() ? e1[i] : 0.0) << (k < nd ? " " : "\n");
    }
  }
  return s.str();
}

// A field file of nx x ny cells: the header, then per row the values (or
// pairs) of `cell`, rows from ny down; records of a current or wind file
// begin with an index line.
template <class F>
std::string field_file(int nx, int ny, const std::vector<int>& indices, F cell) {
  std::ostringstream s;
  s << nx << " " << ny << "\n";
  auto rows = [&]() {
    for (int j = ny; j >= 1; --j) {
      for (int i = 1; i <= nx; ++i) s << cell(i, j) << (i < nx ? " " : "\n");
    }
  };
  if (indices.empty()) rows();
  for (int index : indices) {
    s << index << "\n";
    rows();
  }
  return s.str();
}

// A depth file whose depth is given per cell.
template <class F>
std::string depth_file(int nx, int ny, F depth) {
  std::ostringstream s;
  s << nx << " " << ny << " 10.0\n";
  for (int j = ny; j >= 1; --j) {
    for (int i = 1; i <= nx; ++i) s << depth(i, j) << (i < nx ? " " : "\n");
  }
  return s.str();
}

struct PassSteps : wave_run_fixture {
  // A wave-only case: options, depth file text and spectrum text.
  void pass_case(const std::string& options, const std::string& depth, const std::string& spectrum,
                 const std::string& sim_lines = "") {
    write_case(options, sim_lines);
    dir.write("case.dep", depth);
    dir.write("case.spc", spectrum);
  }
  // The values of the last line that begins with `head`.
  std::vector<double> values_after(const std::string& head) const {
    const auto all = lines();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      const std::string& l = *it;
      if (l.rfind(head, 0) == 0) {
        std::istringstream in(l.substr(head.size()));
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        return v;
      }
    }
    ADD_FAILURE() << "no line " << head << "\n" << console.out.str();
    return {};
  }
  // A coupled run over two calls: the first sets up and treats record 1;
  // `flow` then fills the flow model's fields, which the second call (the
  // next steering cycle) takes with record 2. Returns with the state of the
  // second call's pass.
  template <class F>
  int second_coupled_call(F flow) {
    if (treat_first_spectrum() != 0) return 1;
    flow(run->wave.flow_fields);
    run->control.steering_cycle = 2;
    diag_hold(run->diag);
    const int status = run_wave();
    diag_release(run->diag);
    return status;
  }
  // numpy's largest difference between the dumped pass fields and the input
  // fields turned onto the pass grid of `corner`: np.rot90(f, -corner) for
  // the cells, (x, y) -> (y, -x) per quarter turn for a vector. `fields`
  // defines the input fields over a, b (the input cell, 1-based) and the
  // dict `want` of file name to expected pass field; 1e9 for a shape that differs.
  double numpy_turn_difference(int ni, int nj, int corner, const std::string& fields) {
    const std::string out = python(
        "import numpy as np\n"
        "a, b = np.meshgrid(np.arange(1.0, " + std::to_string(ni + 1) + "), np.arange(1.0, " +
        std::to_string(nj + 1) + "), indexing='ij')\n"
        "k = " + std::to_string(corner) + "\n"
        "def turn(f): return np.rot90(f, -k).copy()\n"
        "def turn_vector(x, y):\n"
        "    for _ in range(k): x, y = y, -x\n"
        "    return turn(x), turn(y)\n" +
        fields +
        "d = 0.0\n"
        "for name, f in want.items():\n"
        "    got = np.loadtxt(name, ndmin=2)\n"
        "    d = max(d, np.abs(got - f).max() if got.shape == f.shape else 1e9)\n"
        "print(d)\n");
    return out.empty() ? NAN : std::stod(out);
  }
  int count_starting(const std::string& head) const {
    int n = 0;
    for (const std::string& l : lines()) n += l.rfind(head, 0) == 0 ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(PassSteps, FrictionConstantFileAndManningForm) {
  // 2.0 m of waves with bf 0.03: hs bf = 0.06 > 0.05, so bf is a Manning n.
  const std::string spectrum = spectrum_file(four_freqs, 35, 2, "0 0 0 0", {0.0, 57.3, 0.0, 0.0});
  pass_case("1 !iprp\n1 !ibf\n0.03 !bf\n", flat_depth_file(6, 4, 10.0, 8.0), spectrum);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has(std::vector<std::string>{" Use friction coef=   2.99999993E-02", ""})) << console.out.str();
  EXPECT_EQ(run->wave.options.ibf, 3) << "for the rest of the run";
  // numpy: 0.03**2 / 8**(1/3) = 0.00045
  EXPECT_NEAR(run->wave.input_fields.fric_field(3, 2), 0.00045, 1e-8);
  EXPECT_NEAR(run->wave.pass.fric_max, 0.00045, 1e-8);

  // A friction file: a 0 becomes 0.001; a file cut short falls back to the constant.
  fresh_run(1);
  pass_case("1 !iprp\n2 !ibf\n0.03 !bf\n", flat_depth_file(6, 4, 10.0, 8.0), spectrum);
  dir.write("friction.dat", field_file(6, 4, {}, [](int i, int) { return i == 1 ? 0.0 : 0.02; }));
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_FLOAT_EQ(run->wave.input_fields.fric_field(1, 3), 0.001f);
  EXPECT_FLOAT_EQ(run->wave.input_fields.fric_field(2, 3), 0.02f);
  EXPECT_FALSE(console_has(" *** Error reading friction field data ***"));

  fresh_run(1);
  dir.write("friction.dat", "6 4\n0.02 0.02 0.02 0.02 0.02 0.02\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has(" *** Error reading friction field data ***")) << console.out.str();
  EXPECT_FLOAT_EQ(run->wave.input_fields.fric_field(2, 3), 0.03f);
}

TEST_F(PassSteps, CurrentRecordsFollowOneAnotherAndTurnWithTheCorner) {
  const auto east = [](int, int) { return "1 0"; };
  // Three spectra over two records: 11, 12, then the file again from its start.
  pass_case("1 !iprp\n1 !icur\n", flat_depth_file(6, 4, 10.0, 8.0),
            spectrum_file(four_freqs, 35, 3, "0 0 0 0", {0.0, 27.0, 0.0, 0.0}));
  dir.write("current.in", field_file(6, 4, {11, 12}, east));
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  std::vector<double> indices;
  for (const std::string& l : lines()) {
    if (l.rfind(" Current Index =", 0) == 0) indices.push_back(std::stod(l.substr(16)));
  }
  EXPECT_EQ(indices, (std::vector<double>{11, 12, 11})) << console.out.str();
  EXPECT_EQ(run->wave.options.icur, 3);

  // The corner chosen by the record's wind (iprp 2): numpy's rot90 rule for
  // the components, (u, v) -> (v, -u) per quarter turn; 1.2 times with igrav 1.
  struct corner_case {
    const char* wind;
    const char* corner;
    real u, v;
  };
  const corner_case corners[] = {{"5 0", "Lower-Left", 1, 0},
                                 {"5 90", "Lower-Right", 0, -1},
                                 {"5 180", "Upper-Right", -1, 0},
                                 {"5 -90", "Upper-Left", 0, 1}};
  for (const corner_case& c : corners) {
    for (int igrav : {0, 1}) {
      fresh_run(1);
      std::filesystem::remove(dir.file("case.spc"));
      pass_case("2 !iprp\n1 !icur\n" + std::to_string(igrav) + " !igrav\n", flat_depth_file(6, 4, 10.0, 8.0),
                spectrum_file(four_freqs, 35, 1, std::string(c.wind) + " 0 0", {0.0, 27.0, 0.0, 0.0}));
      ASSERT_EQ(run_wave(), 0) << console.out.str();
      const real f = igrav ? 1.2f : 1.0f;
      const wave_model& w = run->wave;
      EXPECT_TRUE(console_has("*** Set Local " + std::string(c.corner) + " Corner as Origin")) << c.wind;
      // The corner currents outlast the pass (the cell fields are cleared
      // when the next spectrum is looked for).
      for (int j : {1, 3}) {
        EXPECT_FLOAT_EQ(w.pass.cur_u_face(2, j), f * c.u) << c.wind;
        EXPECT_FLOAT_EQ(w.pass.cur_v_face(2, j), f * c.v) << c.wind;
      }
    }
  }

  fresh_run(1);
  dir.write("current.in", field_file(5, 4, {11}, east));
  EXPECT_EQ(run_wave(), 1);
  EXPECT_TRUE(console_has(" current field size does not match depth grid size")) << console.out.str();
}

TEST_F(PassSteps, WindFileGivesTheWindAndTurnsACalmSeaIntoLand) {
  pass_case("0 !iprp\n", flat_depth_file(6, 4, 10.0, 8.0), spectrum_file(four_freqs, 35, 2, "0 0 0 0", {}));
  dir.write("wind.dat", field_file(6, 4, {7}, [](int, int) { return "3 4"; }));
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  const std::vector<double> max = values_after(" Max internal-grid wind (m/sec, deg)=");
  ASSERT_EQ(max.size(), 2u);
  EXPECT_NEAR(max[0], 5.0, 1e-6);
  EXPECT_NEAR(max[1], 53.129, 1e-3) << "degrees(atan2(4, 3.0001))";
  const wave_model& w = run->wave;
  EXPECT_FLOAT_EQ(w.spectrum.rec_wind_speed, 2.5f) << "half the mean speed";
  EXPECT_FLOAT_EQ(w.pass.depth_oriented(1, 2), -100.0f);
  EXPECT_NEAR(w.pass.peak_dir, 53.129 * M_PI / 180.0, 1e-4);
  EXPECT_EQ(count_starting(" Wind Index ="), 2) << "the one record serves every spectrum";
}

TEST_F(PassSteps, CellTypesAndReflectionLists) {
  const std::string spectrum = spectrum_file(four_freqs, 35, 1, "0 0 0 0", {0.0, 27.0, 0.0, 0.0});
  // A straight coast: land for i > 40.
  pass_case("1 !iprp\n1 !iark\n1 !iarkr\n", depth_file(45, 10, [](int i, int) { return i > 40 ? -1.0 : 6.0; }),
            spectrum);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has(" Total forward reflection cells  =           0")) << console.out.str();
  EXPECT_TRUE(console_has(" Total backward reflection cells =          10"));
  const wave_cell_lists& c = run->wave.cell_lists;
  ASSERT_EQ(c.n_bwd_reflection, 10);
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(c.bwd_reflection(n).i, 40);
    EXPECT_EQ(c.bwd_reflection(n).j, n);
    EXPECT_EQ(c.bwd_reflection(n).angle, 0.0f);
    EXPECT_FLOAT_EQ(c.bwd_reflection(n).coef, 0.3f) << "the constant arkr";
  }

  // block.dat: (1, 5) keeps its depth, (3, 5) dries; both are blocked and
  // the wall cell (3, 6) above the dried cell becomes a side cell.
  fresh_run(1);
  pass_case("1 !iprp\n", flat_depth_file(12, 10, 10.0, 6.0), spectrum);
  dir.write("block.dat", "2\n1 5\n3 5\n");
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  const wave_pass* p = &run->wave.pass;
  EXPECT_TRUE(console_has(std::vector<std::string>{" *** block.dat FILE FOUND ***", "     Read block cell file", ""}));
  EXPECT_FLOAT_EQ(p->depth_oriented(1, 5), 6.0f);
  EXPECT_EQ(p->depth_oriented(3, 5), 0.0f);
  EXPECT_EQ(p->cell_type(1, 5), cell_blocked);
  EXPECT_EQ(p->cell_type(3, 5), cell_blocked);
  EXPECT_EQ(p->cell_type(3, 6), cell_side);
  EXPECT_EQ(p->cell_type(3, 4), cell_side) << "the wall cell below as well";
  EXPECT_EQ(p->cell_type(5, 1), cell_side);
  EXPECT_EQ(p->cell_type(5, 5), cell_water);

  // A cell outside the grid, or a file shorter than its count, stops.
  for (const char* text : {"1\n3 11\n", "3\n1 5\n3 5\n"}) {
    fresh_run(1);
    dir.write("block.dat", text);
    EXPECT_EQ(run_wave(), 1) << text;
    EXPECT_NE(console.out.str().find("block.dat"), std::string::npos);
  }
  std::filesystem::remove(dir.file("block.dat"));

  // Column flags: a flat bottom flags nothing; one deeper cell in column 10
  // flags col_flag3 from column 8 on and col_flag2 from column 9 on.
  fresh_run(1);
  pass_case("1 !iprp\n", depth_file(14, 6, [](int i, int j) { return i == 10 && j == 3 ? 9.0 : 6.0; }), spectrum);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  p = &run->wave.pass;
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(p->col_flag3(i), i >= 8 ? 1 : 0) << i;
    EXPECT_EQ(p->col_flag2(i), i >= 9 ? 1 : 0) << i;
  }
  EXPECT_EQ(p->deep_strip_end, 14) << "every column deep and open";
  // Corner depths: the inner corner (10, 3) is the mean of the four cells around it.
  EXPECT_FLOAT_EQ(p->depth_corner(10, 3), 6.75f);
  EXPECT_FLOAT_EQ(p->depth_corner(15, 3), 6.0f) << "the landward corners copy the last column";

  fresh_run(1);
  pass_case("1 !iprp\n", flat_depth_file(14, 6, 10.0, 0.8), spectrum);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  p = &run->wave.pass;
  EXPECT_EQ(p->deep_strip_end, 1) << "a first column of 0.8 m";
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(p->col_flag2(i), 0);
}

TEST_F(PassSteps, RegroupingFoldsTailsAndGroupsByThrees) {
  std::vector<double> freqs;
  for (int n = 0; n < 24; ++n) freqs.push_back(0.050 + 0.005 * n);
  const std::vector<double> profile = {0.01, 0.02, 0.3, 0.5, 0.6, 0.8, 0.9, 1.0, 0.95, 0.9, 0.8, 0.7,
                                       0.6,  0.5,  0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.2, 0.04, 0.02, 0.01};
  pass_case("1 !iprp\n", flat_depth_file(6, 4, 10.0, 8.0), spectrum_file(freqs, 35, 1, "0 0 0 0", profile));
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has(" Total frequency bin =          24")) << console.out.str();
  EXPECT_TRUE(console_has(" Renew frequency bin =          19"));
  EXPECT_TRUE(console_has(" New group total frequency bin =           6"));
  const std::vector<double> grouped = values_after(" New group fixed frequency bin =");
  const std::vector<double> expected = {0.07, 0.085, 0.1, 0.115, 0.13, 0.145};
  ASSERT_EQ(grouped.size(), expected.size());
  for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_NEAR(grouped[n], expected[n], 1e-6);
  const std::vector<double> peak = values_after(" New Peak Index=");
  ASSERT_EQ(peak.size(), 2u);
  EXPECT_EQ(peak[0], 2);
  EXPECT_NEAR(peak[1], 0.085, 1e-6);
  // The energy stays: sum S dtheta df before and after.
  EXPECT_NEAR(value_after(" Original 4*sqrt(E) :"), 0.27459, 1e-4);
  EXPECT_NEAR(value_after(" Check 4*sqrt(E) ="), value_after(" Original 4*sqrt(E) :"), 1e-4);
  EXPECT_FLOAT_EQ(run->wave.pass.row_height_ref(3), run->wave.pass.hs_incident);

  // Without weak tails 17 frequencies stay as they are, 18 are grouped.
  for (int nf : {17, 18}) {
    fresh_run(1);
    std::vector<double> f(freqs.begin(), freqs.begin() + nf);
    std::filesystem::remove(dir.file("case.spc"));
    pass_case("1 !iprp\n", flat_depth_file(6, 4, 10.0, 8.0),
              spectrum_file(f, 35, 1, "0 0 0 0", std::vector<double>(static_cast<std::size_t>(nf), 1.0)));
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    EXPECT_TRUE(console_has(" NO CHANGE OF INPUT SPECTRUM")) << nf;
    EXPECT_EQ(console_has(" New group total frequency bin =           6"), nf == 18) << nf;
  }
}

TEST_F(PassSteps, StrongWindAddsTailBinsAndSetsTheBreakingFormula) {
  pass_case("0 !iprp\n4 !iwvbk\n", flat_depth_file(6, 4, 10.0, 8.0),
            spectrum_file({0.20, 0.25, 0.30}, 35, 1, "30 0 0 0", {0.5, 1.0, 0.5}));
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has(" Final total frequency bin =           5")) << console.out.str();
  const std::vector<double> f = values_after(" Final fixed frequency bin =");
  ASSERT_EQ(f.size(), 5u);
  EXPECT_NEAR(f.front(), 0.15, 1e-6);
  EXPECT_NEAR(f.back(), 0.35, 1e-6);
  EXPECT_EQ(run->wave.options.iwvbk, 2);
}

TEST_F(PassSteps, OverfullForwardListStopsOnlyWithItsOption) {
  // Land every third row: the rows beside it give about 19000 forward cells.
  const std::string depth = depth_file(200, 150, [](int, int j) { return j % 3 == 0 ? -1.0 : 6.0; });
  const std::string spectrum = spectrum_file(four_freqs, 35, 1, "0 0 0 0", {0.0, 57.3, 0.0, 0.0});
  for (int iark : {0, 1}) {
    fresh_run(1);
    pass_case("1 !iprp\n" + std::to_string(iark) + " !iark\n", depth, spectrum);
    EXPECT_EQ(run_wave(), iark) << console.out.str();
    if (iark == 0) {
      EXPECT_EQ(run->wave.cell_lists.n_fwd_reflection, 10000) << "the list keeps its room";
    }
    EXPECT_EQ(console_has(" Total forward reflection cells >       10000"), iark == 1) << console.out.str();
    EXPECT_EQ(console_has("allowed -- Stop run"), iark == 1);
  }
}

TEST_F(PassSteps, UnreadableFieldStopsNamingFileAndLine) {
  // Each field file with a bad value on its second data row (file line 3,
  // or 4 after an index line), and each cut short after its first row.
  struct field_case {
    const char* name;
    const char* options;
    bool vector;
    bool indexed;
  };
  const field_case cases[] = {{"mud.dat", "1 !iprp\n0 !imud\n", false, false},
                              {"current.in", "1 !iprp\n1 !icur\n", true, true},
                              {"wind.dat", "0 !iprp\n", true, true}};
  const std::string spectrum = spectrum_file(four_freqs, 35, 1, "0 0 0 0", {0.0, 27.0, 0.0, 0.0});
  for (const field_case& c : cases) {
    const auto value = [&](int i, int j) -> std::string {
      const std::string v = c.vector ? "1 0" : "0.5";
      return j == 3 && i == 2 ? (c.vector ? "1 x" : "x") : v;
    };
    const std::string good = field_file(6, 4, c.indexed ? std::vector<int>{7} : std::vector<int>{}, value);
    const std::string bad_line = "line " + std::to_string(c.indexed ? 4 : 3) + ": unreadable value";
    // The header (and index line) and the first row only.
    std::size_t end = 0;
    for (int n = c.indexed ? 3 : 2; n > 0; --n) end = good.find('\n', end) + 1;
    const std::string cut = good.substr(0, end);
    for (bool cut_short : {false, true}) {
      const std::string& text = cut_short ? cut : good;
      fresh_run(1);
      pass_case(c.options, flat_depth_file(6, 4, 10.0, 8.0), spectrum);
      dir.write(c.name, text);
      EXPECT_EQ(run_wave(), 1) << c.name << "\n" << console.out.str();
      const std::string out = console.out.str();
      EXPECT_NE(out.find(std::string(c.name) + "\""), std::string::npos) << out;
      EXPECT_NE(out.find(cut_short ? std::string("ends before its last row") : bad_line), std::string::npos)
          << c.name << "\n" << out;
    }
    std::filesystem::remove(dir.file(c.name));
  }
}

TEST_F(PassSteps, ReflectionCoefficientsComeFromTheInputCell) {
  // Land in the western three input columns; from the upper-right corner
  // the pass grid is turned half round and the backward cells stand in pass
  // column 9, input column 4, input row 7 - j.
  pass_case("2 !iprp\n2 !iarkr\n", depth_file(12, 6, [](int i, int) { return i <= 3 ? -1.0 : 6.0; }),
            spectrum_file(four_freqs, 35, 1, "5 180 0 0", {0.0, 27.0, 0.0, 0.0}));
  dir.write("backward.dat", field_file(12, 6, {}, [](int i, int j) { return 0.1 + 0.01 * i + 0.1 * j; }));
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has("*** Set Local Upper-Right Corner as Origin")) << console.out.str();
  const wave_cell_lists& c = run->wave.cell_lists;
  ASSERT_EQ(c.n_bwd_reflection, 6) << console.out.str();
  for (int n = 1; n <= 6; ++n) {
    const reflection_cell& r = c.bwd_reflection(n);
    EXPECT_EQ(r.i, 9);
    EXPECT_NEAR(r.coef, 0.1 + 0.04 + 0.1 * (7 - r.j), 1e-6) << r.j;
  }
}

TEST_F(PassSteps, SecondViewMirrorsTheCurrents) {
  // An eastward current growing with the input column: 0.1 i. The second
  // view looks from the upper-right corner, so its first pass column is
  // input column 6, the current turned round: -0.6 (the first view: 0.1).
  pass_case("0 !iprp\n1 !icur\n1 !iview\n", flat_depth_file(6, 4, 10.0, 8.0),
            spectrum_file(four_freqs, 35, 1, "5 180 0 0", {0.0, 27.0, 0.0, 0.0}));
  dir.write("current.in", field_file(6, 4, {11}, [](int i, int) { return std::to_string(0.1 * i) + " 0"; }));
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has("*** Set Local Upper-Right Corner as Origin")) << console.out.str();
  for (int j : {1, 3}) {
    EXPECT_NEAR(run->wave.pass.cur_u_face(1, j), -0.6, 1e-6) << console.out.str();
    EXPECT_NEAR(run->wave.pass.cur_u_face(7, j), -0.1, 1e-6);
  }
}

TEST_F(PassSteps, WindTailBinsStopAtTheAxisCapacity) {
  // Bins 2.1 Hz apart are not grouped. Under 30 m/s a tail bin is added
  // above, and an empty bin below (here 0.9 Hz): 49 frequencies take the
  // one above only, 50 take none.
  for (int nf : {49, 50}) {
    std::vector<double> freqs;
    for (int n = 0; n < nf; ++n) freqs.push_back(3.0 + 2.1 * n);
    fresh_run(1);
    std::filesystem::remove(dir.file("case.spc"));
    pass_case("0 !iprp\n", flat_depth_file(6, 4, 10.0, 8.0),
              spectrum_file(freqs, 35, 1, "30 0 0 0", std::vector<double>(static_cast<std::size_t>(nf), 1.0)));
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    EXPECT_TRUE(console_has(" Final total frequency bin =          50")) << nf << "\n" << console.out.str();
    const std::vector<double> f = values_after(" Final fixed frequency bin =");
    ASSERT_EQ(f.size(), 50u) << nf;
    EXPECT_NEAR(f.front(), 3.0, 1e-4) << nf;
    EXPECT_NEAR(f.back(), 105.9, 1e-3) << nf;
  }
}

TEST_F(PassSteps, CoupledCurrentsAndMudFollowTheCorner) {
  if (!have_python_h5py()) GTEST_SKIP() << "no numpy";
  // Input cell (a, b) of a 5 x 3 grid carries the code c = a + 10 b: mud c,
  // the flow model's current (c, -(100 + c)), with its fill value -999 in
  // one component of two cells.
  struct corner_case {
    const char* wind;
    int corner;
  };
  const corner_case corners[] = {{"5 0", 0}, {"5 90", 1}, {"5 180", 2}, {"5 -90", 3}};
  for (const corner_case& c : corners) {
    fresh_run(1);
    std::filesystem::remove(dir.file("case.spc"));
    pass_case("2 !iprp\n0 !imud\n", flat_depth_file(5, 3, 10.0, 8.0),
              spectrum_file(four_freqs, 35, 2, std::string(c.wind) + " 0 0", {0.0, 27.0, 0.0, 0.0}));
    dir.write("mud.dat", field_file(5, 3, {}, [](int a, int b) { return a + 10 * b; }));
    const int status = second_coupled_call([](wave_flow_fields& f) {
      for (int b = 1; b <= 3; ++b) {
        for (int a = 1; a <= 5; ++a) {
          f.flow_u(a, b) = static_cast<real>(a + 10 * b);
          f.flow_v(a, b) = -(100.0f + static_cast<real>(a + 10 * b));
        }
      }
      f.flow_u(2, 1) = -999.0f;
      f.flow_v(4, 3) = -999.0f;
    });
    ASSERT_EQ(status, 0) << console.out.str();
    ASSERT_EQ(run->wave.orientation, c.corner) << c.wind << "\n" << console.out.str();
    const wave_input_fields& in = run->wave.input_fields;
    dump("mud.txt", in.mud_field);
    dump("u.txt", in.cur_u);
    dump("v.txt", in.cur_v);
    const double d = numpy_turn_difference(5, 3, c.corner,
                                           "x = a + 10 * b\n"
                                           "y = -(100 + x)\n"
                                           "mud = turn(x)\n"
                                           "x[1, 0] = 0\n"
                                           "y[3, 2] = 0\n"
                                           "u, v = turn_vector(x, y)\n"
                                           "want = {'mud.txt': mud, 'u.txt': u, 'v.txt': v}\n");
    RecordProperty("coupled_rot90_difference_" + std::to_string(c.corner), std::to_string(d));
    EXPECT_EQ(d, 0.0) << c.wind;
  }
}

TEST_F(PassSteps, SideRowsAndOpposingCurrents) {
  const std::string spectrum = spectrum_file(four_freqs, 35, 1, "0 0 0 0", {0.0, 27.0, 0.0, 0.0});
  // Side rows: a current (1, 0.1 j) over 6 x 4 cells 8 m deep but for (3, 1)
  // and (4, 4) at 7 m; (5, 1) at 8.005 m counts as flat. Where the bottom
  // is flat, row 1 takes row 2's cross current and row 4 row 3's.
  pass_case("1 !iprp\n1 !icur\n",
            depth_file(6, 4,
                       [](int i, int j) {
                         if ((i == 3 && j == 1) || (i == 4 && j == 4)) return 7.0;
                         return i == 5 && j == 1 ? 8.005 : 8.0;
                       }),
            spectrum);
  dir.write("current.in", field_file(6, 4, {11}, [](int, int j) { return "1 " + std::to_string(0.1 * j); }));
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  const std::vector<real> row1 = {0.2f, 0.2f, 0.1f, 0.2f, 0.2f, 0.2f};
  const std::vector<real> row4 = {0.3f, 0.3f, 0.3f, 0.4f, 0.3f, 0.3f};
  // Seen at the corners of the side rows: the first and last copy their
  // cell, the others are the mean of the two cells beside them.
  const auto corner_of = [](const std::vector<real>& row, int i) {
    if (i == 1) return row.front();
    if (i == 7) return row.back();
    return 0.5f * (row[static_cast<std::size_t>(i - 2)] + row[static_cast<std::size_t>(i - 1)]);
  };
  for (int i = 1; i <= 7; ++i) {
    EXPECT_NEAR(run->wave.pass.cur_v_face(i, 1), corner_of(row1, i), 1e-6) << i;
    EXPECT_NEAR(run->wave.pass.cur_v_face(i, 5), corner_of(row4, i), 1e-6) << i;
  }

  // Opposing current: input column 3 runs (0.2, 0.5), more across than
  // along the waves, the rest (1, 0). With the friction at 0.01 or more and
  // corner 0 it is taken as -0.5 along; seen at the corners on either side
  // of its pass column.
  struct opposing_case {
    const char* options;
    const char* wind;
    int column;  // the pass column of input column 3
    real corner_u;
    const char* why;
  };
  const opposing_case cases[] = {
      {"1 !iprp\n1 !icur\n2 !ibf\n0.02 !bf\n", "0 0", 3, 0.5f * (1.0f - 0.5f), "opposing"},
      {"1 !iprp\n1 !icur\n2 !ibf\n0.005 !bf\n", "0 0", 3, 0.5f * (1.0f + 0.2f), "friction below 0.01"},
      {"2 !iprp\n1 !icur\n2 !ibf\n0.02 !bf\n", "5 180", 4, 0.5f * (-1.0f - 0.2f), "corner 2"},
  };
  for (const opposing_case& c : cases) {
    fresh_run(1);
    std::filesystem::remove(dir.file("case.spc"));
    pass_case(c.options, flat_depth_file(6, 4, 10.0, 8.0),
              spectrum_file(four_freqs, 35, 1, std::string(c.wind) + " 0 0", {0.0, 27.0, 0.0, 0.0}));
    dir.write("current.in", field_file(6, 4, {11}, [](int i, int) { return i == 3 ? "0.2 0.5" : "1 0"; }));
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    for (int j : {1, 3}) {
      EXPECT_NEAR(run->wave.pass.cur_u_face(c.column, j), c.corner_u, 1e-6) << c.why;
      EXPECT_NEAR(run->wave.pass.cur_u_face(c.column + 1, j), c.corner_u, 1e-6) << c.why;
    }
  }
}

TEST_F(PassSteps, MoundCellsInThePassGrid) {
  if (!have_python_h5py()) GTEST_SKIP() << "no numpy";
  // Two bottom-mound cells of a 5 x 3 grid 8 m deep: (3, 2) with its crest
  // 2 m below the datum and (5, 3) with its crest 1 m above, under a record
  // level of 0.5 m and a flow level of 0.01 a - 0.02 b. Water over the
  // crests: 0.5 + 2 + 0.03 - 0.04 = 2.49 m and 0.5 - 1 + 0.05 - 0.06 = -0.51 m,
  // the pass depth at least 0.01 m. The slope flag is set where the level
  // falls toward the next input cell down the waves (the cell itself at the
  // edge): east for corner 0, north 1, west 2, south 3.
  struct corner_case {
    const char* wind;
    int corner;
    int slope_inner, slope_edge;
  };
  const corner_case corners[] = {{"5 0", 0, 0, 0}, {"5 90", 1, 1, 0}, {"5 180", 2, 1, 1}, {"5 -90", 3, 0, 0}};
  for (const corner_case& c : corners) {
    fresh_run(1);
    std::filesystem::remove(dir.file("case.spc"));
    pass_case("2 !iprp\n", flat_depth_file(5, 3, 10.0, 8.0),
              spectrum_file(four_freqs, 35, 2, std::string(c.wind) + " 0 0.5", {0.0, 27.0, 0.0, 0.0}),
              "STRUC case.str\n");
    dir.write("case.str", "2\n3 2 4 -2.0\n5 3 5 1.0\n");
    const int status = second_coupled_call([](wave_flow_fields& f) {
      for (int b = 1; b <= 3; ++b) {
        for (int a = 1; a <= 5; ++a) f.flow_water_level(a, b) = 0.01f * a - 0.02f * b;
      }
    });
    ASSERT_EQ(status, 0) << console.out.str();
    ASSERT_EQ(run->wave.orientation, c.corner) << c.wind << "\n" << console.out.str();
    const wave_model& w = run->wave;
    ASSERT_EQ(w.cell_lists.mound.size(), 2);
    const mound_cell& inner = w.cell_lists.mound(1);
    const mound_cell& edge = w.cell_lists.mound(2);
    EXPECT_NEAR(inner.depth, 2.49, 1e-5) << c.wind;
    EXPECT_NEAR(edge.depth, -0.51, 1e-5) << c.wind;
    EXPECT_EQ(inner.slope, c.slope_inner) << c.wind;
    EXPECT_EQ(edge.slope, c.slope_edge) << c.wind;

    // Where the two cells stand in the pass grid: numpy's turn of a grid
    // marked 1 and 2 at them.
    const std::string out = python(
        "import numpy as np\n"
        "m = np.zeros((5, 3)); m[2, 1] = 1; m[4, 2] = 2\n"
        "r = np.rot90(m, -" + std::to_string(c.corner) + ")\n"
        "for v in (1, 2):\n"
        "    i, j = np.argwhere(r == v)[0]\n"
        "    print(i + 1, j + 1)\n");
    std::istringstream cells(out);
    int i1 = 0, j1 = 0, i2 = 0, j2 = 0;
    ASSERT_TRUE(cells >> i1 >> j1 >> i2 >> j2) << out;
    EXPECT_NEAR(w.pass.depth_oriented(i1, j1), 2.49, 1e-5) << c.wind;
    EXPECT_FLOAT_EQ(w.pass.depth_oriented(i2, j2), 0.01f) << c.wind;
    EXPECT_EQ(w.pass.first_struct_col, std::min(i1, i2) - 1) << c.wind;
  }
}

TEST_F(PassSteps, SecondViewMirrorsTheWind) {
  if (!have_python_h5py()) GTEST_SKIP() << "no numpy";
  // A wind field (c, -c / 2), c = a + 10 b, over 5 x 3 cells. The second
  // view looks from the upper-right corner: the wind of the first view on
  // the mirror cells, turned round.
  pass_case("0 !iprp\n1 !iview\n", flat_depth_file(5, 3, 10.0, 8.0),
            spectrum_file(four_freqs, 35, 1, "5 180 0 0", {0.0, 27.0, 0.0, 0.0}));
  dir.write("wind.dat", field_file(5, 3, {7}, [](int a, int b) {
              const int c = a + 10 * b;
              return std::to_string(c) + " " + std::to_string(-0.5 * c);
            }));
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  ASSERT_EQ(run->wave.orientation, 2) << console.out.str();
  ASSERT_EQ(run->wave.pass.view_pass, 2);
  dump("u.txt", run->wave.input_fields.wind_u);
  dump("v.txt", run->wave.input_fields.wind_v);
  const double d = numpy_turn_difference(5, 3, 2,
                                         "x = a + 10 * b\n"
                                         "u, v = turn_vector(x, -0.5 * x)\n"
                                         "want = {'u.txt': u, 'v.txt': v}\n");
  RecordProperty("second_view_wind_difference", std::to_string(d));
  EXPECT_EQ(d, 0.0);
}

TEST_F(PassSteps, InflationLeavesRowsOfALandFirstColumn) {
  // Every cell of the first column a run-up cell and a bottom mound with
  // its crest 2 m above the level: run-up cells keep the water over the
  // crest, -2 m, so the seaward column is land only. A 30 m/s wind at 45
  // degrees over a weak sea inflates it; the rows keep their energy.
  std::string structures = "8\n";
  for (int j = 1; j <= 4; ++j) structures += "1 " + std::to_string(j) + " 2 1.0\n1 " + std::to_string(j) + " 4 2.0\n";
  pass_case("0 !iprp\n", flat_depth_file(6, 4, 10.0, 8.0),
            spectrum_file(four_freqs, 35, 1, "30 45 0 0", {0.0, 27.0, 0.0, 0.0}), "STRUC case.str\n");
  dir.write("case.str", structures);
  ASSERT_EQ(treat_first_spectrum(), 0) << console.out.str();
  const wave_pass& p = run->wave.pass;
  EXPECT_TRUE(console_has(" *** Inflat incident wave ***")) << console.out.str();
  for (int j = 1; j <= 4; ++j) {
    EXPECT_FLOAT_EQ(p.depth_oriented(1, j), -2.0f) << j;
    EXPECT_EQ(p.row_energy(j), 1.0f) << j;
  }
}
