// The spectral, level and point outputs of a spectrum, in-process with
// known fields: nest.out (read back by a child run), spec.out, selhts.out,
// wave.pts, the level field with the set-up rules, setup.wav and the
// set-up exchange between two views; and the several spectra of a nesting
// record. Layouts as gfortran writes them: (5X,I8,F8.2,F8.2,F8.4,F8.2,
// 2F15.2,F8.3), 17(1X,F8.3), (5X,I8,3I5,F8.3), (F12.3,F12.3,F7.2,F7.1,F7.1),
// 16F7.3, 16F9.4 and 16F6.0. Interpolated values against numpy.

#include <cmath>
#include <sstream>

#include "frame/fortran_format.h"
#include "frame/text.h"
#include "wave/driver/output/output_files.h"
#include "wave/driver/output/wave_output.h"
#include "wave/driver/output/wave_output_steps.h"
#include "wave/driver/spectrum/pass_steps.h"
#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

namespace {

struct SpectralOutput : wave_run_fixture {
  // A pass of corner 0 (or `corner`) on an ni x nj input grid of 10 m cells
  // 5 m deep, its results zero and periods 1 s, stamp 1, no wind.
  void hand_pass(int ni, int nj, int corner = xur::corner_lower_left) {
    wave_model& w = run->wave;
    w.orientation = corner;
    const bool swapped = corner_turns_grid(corner);
    w.grid.ni = swapped ? nj : ni;
    w.grid.nj = swapped ? ni : nj;
    w.grid.width_x.resize(ni, 10.0f);
    w.grid.width_y.resize(nj, 10.0f);
    w.grid.length_x = 10.0f * static_cast<real>(ni);
    w.grid.length_y = 10.0f * static_cast<real>(nj);
    w.grid.max_depth = 5.0f;
    w.spec_index = 1;
    w.stamp_high = 0;
    w.itms = 1;
    w.pass.view_pass = 0;
    w.pass.plane_mode = 1;
    const int nip = w.grid.ni, njp = w.grid.nj;
    wave_results& r = w.results;
    for (array2<real>* f : {&r.prop_height, &r.Height, &r.Period, &r.Direction, &r.brk_diss, &r.force_x,
                            &r.force_y, &r.back_height, &r.back_dir, &r.view1_period, &r.pass_accum.swell_height,
                            &r.pass_accum.sea_height, &r.pass_accum.swell_period, &r.pass_accum.sea_period,
                            &r.pass_accum.swell_dir, &r.pass_accum.sea_dir, &w.input_fields.eta_field,
                            &w.input_fields.cur_u, &w.input_fields.cur_v}) {
      f->resize(nip, njp, 0.0f);
    }
    r.brk_flag.resize(nip, njp, 0);
    r.Period.fill(1.0f);
    w.pass.depth_oriented.resize(nip, njp, 5.0f);
    w.pass.cell_type.resize(nip, njp, cell_water);
    w.pass.dx_oriented.resize(nip, 10.0f);
    w.pass.dy_oriented.resize(njp, 10.0f);
    w.pass.col_flag2.fill(0);
    w.pass.col_flag3.fill(0);
    w.options.inolu = 1;
    w.spectrum.rec_wind_dir = 1.0f;  // no alongshore copy
    w.spectrum.rec_wind_speed = 0.0f;
  }
  // File frequencies and bins, the model's frequencies and bins.
  void frequencies(const std::vector<real>& file, int nd, const std::vector<real>& model, int bins) {
    wave_model& w = run->wave;
    w.spectrum.nf = static_cast<int>(file.size());
    w.spectrum.nd = nd;
    for (std::size_t k = 0; k < file.size(); ++k) w.spectrum.freqs[k] = file[k];
    w.pass.nf = static_cast<int>(model.size());
    for (std::size_t k = 0; k < model.size(); ++k) w.pass.freq(static_cast<int>(k) + 1) = model[k];
    w.pass.dir_first = 1;
    w.pass.dir_last = bins;
  }
  // Recorded cells' spectra: value(slot, f, d).
  template <class F>
  void cell_spectra(int slots, F value) {
    array3<real>& s = run->wave_column.results.cell_out_spectra;
    s.resize(slots, run->wave.pass.nf, run->wave.pass.dir_last);
    for (int c = 1; c <= slots; ++c) {
      for (int f = 1; f <= s.size2(); ++f) {
        for (int d = 1; d <= s.size3(); ++d) s(c, f, d) = value(c, f, d);
      }
    }
  }
  void open_text(text_file& unit, const std::string& name) {
    unit.open(run->diag, dir.file(name), text_mode::replace);
  }
  std::vector<std::string> text(const std::string& name) {
    for (text_file* u : {&run->wave.units.nest_out, &run->wave.units.nst_dat, &run->wave.units.obs_spec,
                             &run->wave.units.selhts, &run->wave.units.wave_pts, &run->wave.units.setup_wav}) {
      if (u->is_open()) u->flush();
    }
    return read_lines(dir.file(name));
  }
  // The records of one spectrum of 35 file bins: 17, 17 and 1 values a line.
  static std::vector<std::string> record(const std::vector<double>& v) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t m = 0; m < v.size(); ++m) {
      line += ff::X(1) + ff::F(v[m], 8, 3);
      if ((m + 1) % 17 == 0 || m + 1 == v.size()) lines.push_back(line), line.clear();
    }
    return lines;
  }
};

std::vector<double> bins_of(int nd, double f_value, double scale = 1.0) {
  std::vector<double> v;
  for (int d = 1; d <= nd; ++d) v.push_back(scale * (f_value + 0.002 * d));
  return v;
}

}  // namespace

// The nesting record of cell (3, 2) on a grid at (1000, 2000), azimuth 30,
// then one record per file frequency: below the model's lowest (zeros), at
// its lowest, between two (weights 1/2), above its highest (taper 1/2) and
// the last (taper 0). nst.dat receives the same lines; a period of 0 gives
// the frequency 0.0000.
TEST_F(SpectralOutput, NestingSpectraOnTheFileFrequencies) {
  hand_pass(4, 3);
  wave_model& w = run->wave;
  w.grid.x0 = 1000.0f, w.grid.y0 = 2000.0f, w.grid.azimuth = 30.0f;
  w.spectrum.rec_wind_dir = 0.0f;
  w.options.inest = 1;
  w.spectrum.rec_wl = 0.25f;
  w.cell_lists.nest.resize(1);
  w.cell_lists.nest(1) = {3, 2};
  w.results.Period(3, 2) = 8.0f;
  w.results.prop_height(3, 2) = 0.5f;
  frequencies({0.05f, 0.1f, 0.125f, 0.25f, 0.3f}, 35, {0.1f, 0.15f, 0.2f}, 35);
  // Model frequency f holds f + d / 500 in bin d.
  cell_spectra(1, [](int, int f, int d) { return static_cast<real>(f) + 0.002f * static_cast<real>(d); });
  open_text(w.units.nest_out, "nest.out");
  open_text(w.units.nst_dat, "nst.dat");
  write_nesting_spectra(*run);

  std::vector<std::string> want = {
      "            1    0.00    0.00  0.1250    0.25        1014.15        2025.49   0.500"};
  for (const auto& v : {bins_of(35, 0.0, 0.0), bins_of(35, 1.0), bins_of(35, 1.5), bins_of(35, 3.0, 0.5),
                        bins_of(35, 0.0, 0.0)}) {
    for (const std::string& l : record(v)) want.push_back(std::string(rtrim(l)));
  }
  EXPECT_EQ(want[0].size(), 83u);
  EXPECT_EQ(text("nest.out"), want);
  EXPECT_EQ(text("nst.dat"), want);

  w.results.Period(3, 2) = 0.0f;
  open_text(w.units.nest_out, "nest.out");
  w.units.nst_dat.close();
  write_nesting_spectra(*run);
  EXPECT_EQ(text("nest.out")[0].substr(29, 8), "  0.0000");
}

// A nest.out written here serves a child run as nest.dat: the child reads
// the record and scales its spectrum to the record's height.
TEST_F(SpectralOutput, NestingFileReadBackByAChild) {
  hand_pass(4, 3);
  wave_model& w = run->wave;
  w.grid.x0 = 1000.0f, w.grid.y0 = 2000.0f, w.grid.azimuth = 30.0f;
  w.spectrum.rec_wind_dir = 0.0f;
  w.options.inest = 1;
  w.spectrum.rec_wl = 0.25f;
  w.cell_lists.nest.resize(1);
  w.cell_lists.nest(1) = {3, 2};
  w.results.Period(3, 2) = 8.0f;
  w.results.prop_height(3, 2) = 0.5f;
  frequencies({0.05f, 0.1f, 0.15f}, 35, {0.05f, 0.1f, 0.15f}, 35);
  cell_spectra(1, [](int, int f, int d) { return f == 2 && d == 18 ? 2.0f : 0.0f; });
  open_text(w.units.nest_out, "nest.out");
  write_nesting_file_header(*run, w.units.nest_out);
  write_nesting_spectra(*run);
  w.units.nest_out.close();
  std::filesystem::copy_file(dir.file("nest.out"), dir.file("nest.dat"));

  dir.write("case.sim", "XUR       0.0 0.0 30.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nNOLU  case.h5\n");
  dir.write("case.dep", flat_depth_file(8, 8, 10.0, 5.0));
  dir.write("case.spc", "3 35\n0.05 0.10 0.15\n");
  dir.write("case.opt", "1 !iprp\n1 !ibnd\n1 !inolu\n");
  // As the first call of a coupled run, which returns after one spectrum.
  const int status = treat_first_spectrum();
  EXPECT_TRUE(console_has(" *** nest.dat FILE FOUND ***")) << console.out.str();
  EXPECT_NEAR(value_after(" Original 4*sqrt(E) :"), 0.5, 1e-5);
  EXPECT_EQ(status, 0) << console.out.str();
}

// spec.out: the header and the spectrum; at corner 2 the rotation is 180
// and the height is read at the mirrored pass cell. With merged bins (7
// model bins spread over 35 file bins) file bin 1 is model bin 1 x 4.5.
TEST_F(SpectralOutput, ObservationSpectra) {
  struct {
    int corner;
    std::string head;
  } cases[] = {{0, "            1    3    2    0   0.500"}, {2, "            1    3    2  180   0.500"}};
  for (const auto& c : cases) {
    hand_pass(4, 3, c.corner);
    wave_model& w = run->wave;
    w.options.kout = 1;
    w.cell_lists.obs.resize(1);
    w.cell_lists.obs(1) = {3, 2};
    const int ip = c.corner == corner_lower_left ? 3 : 4 + 1 - 3, jp = c.corner == corner_lower_left ? 2 : 3 + 1 - 2;
    w.results.Height(ip, jp) = 0.5f;
    frequencies({0.1f}, 35, {0.1f}, 35);
    cell_spectra(1, [](int, int, int d) { return 0.002f * static_cast<real>(d); });
    open_text(w.units.obs_spec, "spec.out");
    write_observation_spectrum(*run, 1);
    std::vector<std::string> want = {c.head};
    for (const std::string& l : record(bins_of(35, 0.0))) want.push_back(l);
    EXPECT_EQ(text("spec.out"), want) << "corner " << c.corner;
  }

  hand_pass(4, 3);
  wave_model& w = run->wave;
  w.cell_lists.obs.resize(1);
  w.cell_lists.obs(1) = {1, 1};
  frequencies({0.1f}, 35, {0.1f}, 7);
  w.pass.merge_flag = 2;
  cell_spectra(1, [](int, int, int d) { return static_cast<real>(d); });
  open_text(w.units.obs_spec, "spec.out");
  write_observation_spectrum(*run, 1);
  const auto lines = text("spec.out");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].substr(0, 9), "    4.500");
  // The last file bin is the last model bin, also x 4.5.
  EXPECT_EQ(lines[3], "   31.500");
}

// selhts.out of cell (3, 2), a bottom-mound cell, its row breaking in
// columns 1 to 3: 2.2 x 9.806^0.55 x 0.5^1.45 x 8^0.1 = 3.4798; 0.28
// without breaking; 0.00 for a cell that is neither run-up nor mound cell
// with icur 0.
TEST_F(SpectralOutput, SelectedHeightsLine) {
  struct {
    bool mound;
    int brk;
    std::string flow;
  } cases[] = {{true, 1, "   3.48"}, {true, 0, "   0.28"}, {false, 1, "   0.00"}};
  for (const auto& c : cases) {
    hand_pass(4, 3);
    wave_model& w = run->wave;
    w.options.kout = 1;
    w.options.irs = 0;
    w.spectrum.rec_wl = 0.25f;
    w.cell_lists.obs.resize(1);
    w.cell_lists.obs(1) = {3, 2};
    w.cell_lists.mound.resize(c.mound ? 1 : 0);
    if (c.mound) w.cell_lists.mound(1) = {3, 2, 4, -1.0f};
    for (int i = 1; i <= 3; ++i) {
      w.results.prop_height(i, 2) = 0.5f;
      w.results.Period(i, 2) = 8.0f;
      w.results.Direction(i, 2) = 10.0f;
      w.results.brk_flag(i, 2) = c.brk;
    }
    frequencies({0.1f}, 35, {0.1f}, 35);
    cell_spectra(1, [](int, int, int) { return 0.0f; });
    open_text(w.units.obs_spec, "spec.out");
    open_text(w.units.selhts, "selhts.out");
    write_wave_output(*run);
    const auto lines = text("selhts.out");
    ASSERT_EQ(lines.size(), 1u);
    const std::string head = "            1    3    2  0.500  8.00   10.0    0.00  0.00    0.0    0.00  0.00    0.0";
    EXPECT_EQ(lines[0], head + ff::I(c.brk, 6) + "  0.500" + c.flow);
    EXPECT_EQ(lines[0].size(), 105u);
    EXPECT_EQ(text("spec.out").size(), 4u) << "header and three lines";
  }
}

// wave.pts from simgrid.dat over a 4 x 4 grid of 10 m cells carrying the
// linear height 0.1 + 0.01 x + 0.02 y: six records, y fastest; numpy's
// bilinear interpolation gives the same heights. Points beyond the span of
// the cell centres take the nearest cell's values; a turned grid writes
// nothing.
TEST_F(SpectralOutput, PointFile) {
  hand_pass(4, 4);
  wave_model& w = run->wave;
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= 4; ++i) {
      w.results.Height(i, j) = 0.1f + 0.01f * (10.0f * i - 5.0f) + 0.02f * (10.0f * j - 5.0f);
      w.results.Period(i, j) = 8.0f;
      w.results.Direction(i, j) = 10.0f;
    }
  }
  dir.write("simgrid.dat", "2.0 3.0 0.0\n2 3 10.0\n");
  write_point_outputs(*run);
  const std::vector<std::string> want = {
      "       1",
      "       7.000       8.000   0.33    8.0   10.0", "       7.000      18.000   0.53    8.0   10.0",
      "       7.000      28.000   0.73    8.0   10.0", "      17.000       8.000   0.43    8.0   10.0",
      "      17.000      18.000   0.63    8.0   10.0", "      17.000      28.000   0.83    8.0   10.0"};
  EXPECT_EQ(text("wave.pts"), want);
  if (have_python_h5py()) {
    const std::string out = python(
        "import numpy as np\n"
        "c = np.arange(5.0, 40.0, 10.0)\n"
        "H = 0.1 + 0.01 * c[:, None] + 0.02 * c[None, :]\n"
        "for x in (7.0, 17.0):\n"
        "    for y in (8.0, 18.0, 28.0):\n"
        "        col = np.array([np.interp(y, c, H[i, :]) for i in range(4)])\n"
        "        print('%.2f' % np.interp(x, c, col))\n");
    EXPECT_EQ(out, "0.33\n0.53\n0.73\n0.43\n0.63\n0.83\n");
  }

  // 10 m beyond the centre of cell (4, 4), 10 m before that of (1, 1), at
  // azimuth 30: the corner cells' values, the direction turned by 30.
  w.grid.azimuth = 30.0f;
  w.results.Height(1, 1) = 0.2f;
  w.results.Period(1, 1) = 6.0f;
  w.results.Direction(4, 4) = 170.0f;
  const double a = 30.0 * M_PI / 180.0;
  auto world = [&](double u, double v) {
    std::ostringstream s;
    s.precision(10);
    s << u * std::cos(a) - v * std::sin(a) - 5.0 << " " << u * std::sin(a) + v * std::cos(a) - 5.0 << " 0\n";
    return s.str();
  };
  w.units.wave_pts.close();
  for (const auto& c : {std::make_pair(world(45.0, 45.0), "   1.15    8.0 -160.0"),
                        std::make_pair(world(-5.0, -5.0), "   0.20    6.0   40.0")}) {
    dir.write("simgrid.dat", c.first + "1 1 10.0\n");
    write_point_outputs(*run);
    const auto lines = text("wave.pts");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(24), c.second) << c.first;
  }

  const std::size_t before = text("wave.pts").size();
  hand_pass(4, 4, 2);
  write_wave_output(*run);
  EXPECT_EQ(text("wave.pts").size(), before) << "no record at corner 2";
  dir.write("simgrid.dat", "2.0 3.0\n");
  hand_pass(4, 4);
  write_point_outputs(*run);
  EXPECT_EQ(text("wave.pts").size(), before) << "a short simgrid.dat writes nothing";
}

// The level field: without the set-up, level = eta + rec_wl + H/2 and the
// depth file is not read; with irs 2 the run-up and set-up rules of the
// shore, then setup.wav's label and blocks.
TEST_F(SpectralOutput, LevelAndSetup) {
  hand_pass(3, 3);
  wave_model& w = run->wave;
  w.options.irs = 0;
  w.spectrum.rec_wl = 0.25f;
  w.input_fields.eta_field(2, 2) = 0.1f;
  w.results.Height(2, 2) = 0.4f;
  w.file_names[slot_depth] = "missing.dep";
  write_level_field(*run);
  EXPECT_FLOAT_EQ(w.results.level_field(2, 2), 0.1f + 0.25f + 0.2f);
  EXPECT_FLOAT_EQ(w.results.level_field(1, 1), 0.25f);

  // irs 2, rec_wl 0, hs_incident 1: (1, 2) a column-1 cell with depth 0.1
  // and H 0.4; (2, 2) an interior cell with eta 0.3 and H 0.2; (3, 2) a
  // deep cell with H 0.2, below hs_incident / 4.
  hand_pass(3, 3);
  w.options.irs = 2;
  w.options.kout = 0;
  w.options.inolu = 0;
  w.spectrum.rec_wl = 0.0f;
  w.pass.hs_incident = 1.0f;
  dir.write("case.dep", flat_depth_file(3, 3, 10.0, 5.0));
  w.file_names[slot_depth] = "case.dep";
  w.pass.depth_oriented(1, 2) = 0.1f;
  w.results.prop_height(1, 2) = 0.4f;
  w.input_fields.eta_field(2, 2) = 0.3f;
  w.results.prop_height(2, 2) = 0.2f;
  w.results.prop_height(3, 2) = 0.2f;
  w.results.Direction.fill(5.0f);
  w.input_fields.eta_field(3, 3) = -0.1f;
  open_text(w.units.setup_wav, "setup.wav");
  write_wave_output(*run);
  EXPECT_FLOAT_EQ(w.input_fields.eta_field(1, 2), 0.2f);
  EXPECT_FLOAT_EQ(w.pass.depth_oriented(1, 2), 0.2f);
  EXPECT_FLOAT_EQ(w.results.level_field(1, 2), 0.4f);
  EXPECT_FLOAT_EQ(w.results.level_field(2, 2), 0.75f);
  EXPECT_FLOAT_EQ(w.results.level_field(3, 2), 0.0f);
  const std::vector<std::string> want = {"      0     1",
                                         "  0.000  0.000 -0.100", "  0.200  0.300  0.000", "  0.000  0.000  0.000",
                                         "   0.0000   0.0000  -0.1000", "   0.4000   0.7500   0.0000",
                                         "   0.0000   0.0000   0.0000",
                                         "    5.    5. -175.", "    5.    5.    5.", "    5.    5.    5."};
  EXPECT_EQ(text("setup.wav"), want);
}

// Two views: the first keeps its level, set-up and breaking in setup.dat
// with its whole stamp; the second, on the grid turned by 180 degrees,
// takes the larger of both at the same cells and the first view's stamp.
TEST_F(SpectralOutput, SetupExchangeBetweenViews) {
  hand_pass(3, 2);
  wave_model& w = run->wave;
  w.options.irs = 2;
  w.options.iview = 1;
  w.pass.hs_incident = 0.0f;
  dir.write("case.dep", flat_depth_file(3, 2, 10.0, 5.0));
  w.file_names[slot_depth] = "case.dep";
  w.pass.view_pass = 1;
  w.stamp_high = 20130;
  w.spec_index = 52012;
  w.input_fields.eta_field(1, 1) = 0.5f;  // the second view's cell (3, 2)
  w.results.Height(1, 1) = 0.2f;
  w.results.brk_flag(1, 1) = 1;
  write_level_field(*run);
  const array2<real> first = w.results.level_field;

  w.pass.view_pass = 2;
  w.stamp_high = 0;
  w.spec_index = 7;
  w.orientation = corner_upper_right;
  w.input_fields.eta_field.fill(0.0f);
  w.input_fields.eta_field(1, 1) = 0.05f;
  w.results.Height.fill(0.0f);
  w.results.brk_flag.fill(0);
  write_level_field(*run);
  EXPECT_EQ(w.stamp_high, 20130);
  EXPECT_EQ(w.spec_index, 52012);
  EXPECT_FLOAT_EQ(w.input_fields.eta_field(3, 2), 0.5f);
  EXPECT_FLOAT_EQ(w.input_fields.eta_field(1, 1), 0.05f);
  EXPECT_FLOAT_EQ(w.results.level_field(3, 2), first(1, 1));
  EXPECT_EQ(w.results.brk_flag(3, 2), 1);
  EXPECT_EQ(w.results.brk_flag(1, 1), 0);
}

// The depth file read again must still hold the model's grid.
TEST_F(SpectralOutput, ChangedDepthFileStops) {
  hand_pass(3, 3);
  run->wave.options.irs = 2;
  dir.write("case.dep", flat_depth_file(4, 3, 10.0, 5.0));
  run->wave.file_names[slot_depth] = "case.dep";
  diag_hold(run->diag);
  EXPECT_THROW(write_level_field(*run), fatal_stop);
  diag_release(run->diag);
  EXPECT_NE(console.out.str().find("\"case.dep\""), std::string::npos) << console.out.str();
}

namespace {

// A nesting pass on 11 rows of 10 m at (100, 200), azimuth 0: point 1's
// spectrum of two frequencies and five bins holds 1.0 at (1, 3).
struct BoundaryPoints : wave_run_fixture {
  void nesting_pass(int points, const std::string& further) {
    wave_model& w = run->wave;
    w.options.ibnd = 1;
    w.grid.ni = 3, w.grid.nj = 11;
    w.grid.x0 = 100.0f, w.grid.y0 = 200.0f, w.grid.azimuth = 0.0f;
    w.grid.width_x.resize(3, 10.0f);
    w.grid.width_y.resize(11, 10.0f);
    w.grid.length_x = 30.0f, w.grid.length_y = 110.0f;
    w.spectrum.nf = 2, w.spectrum.nd = 5;
    wave_pass& p = w.pass;
    p.view_pass = 0;
    p.points = points;
    p.nf = 2, p.dir_first = 1, p.dir_last = 5;
    p.dir_width = static_cast<real>(M_PI / 6.0);
    for (int k = 1; k <= 5; ++k) {
      p.dir_angle(k) = static_cast<real>(k) * p.dir_width - static_cast<real>(M_PI / 2.0);
      p.dir_cos(k) = std::cos(p.dir_angle(k));
      p.dir_sin(k) = std::sin(p.dir_angle(k));
    }
    p.spec_density.fill(0.0f);
    p.spec_density(1, 3) = 1.0f;
    p.row_energy.resize(11, 1.0f);
    p.row_dir_shift.resize(11, 0.0f);
    w.spectrum.rec_x(1) = 100.0f, w.spectrum.rec_y(1) = 200.0f, w.spectrum.rec_hs(1) = 0.3f;
    w.spectrum.rec_freq = 0.1f;
    dir.write("points.spc", further);
    ASSERT_TRUE(w.units.spectrum.open(dir.file("points.spc")));
  }
};

}  // namespace

// Two points at the two ends of rows 1 and 11, the second with twice the
// energy: shares 2/3 and 4/3; row factors by inverse squared distance over
// the points and the two ends of the side (numpy: 0.66667, 0.97243,
// 1.33333); the same direction gives no shift; the target height is the
// quadratic mean; the mean spectrum is the points' mean.
TEST_F(BoundaryPoints, RowFactorsFromTwoPoints) {
  nesting_pass(2, "2 0 0 0.08 0.1 100 300 0.6\n0 0 2 0 0\n0 0 0 0 0\n");
  ASSERT_TRUE(read_boundary_points(*run));
  const wave_pass& p = run->wave.pass;
  EXPECT_NEAR(p.pt_energy(1), 2.0 / 3.0, 1e-6);
  EXPECT_NEAR(p.pt_energy(2), 4.0 / 3.0, 1e-6);
  EXPECT_NEAR(p.row_energy(1), 0.66667, 1e-5);
  EXPECT_NEAR(p.row_energy(6), 0.97243, 1e-5);
  EXPECT_NEAR(p.row_energy(11), 1.33333, 1e-5);
  for (int j = 1; j <= 11; ++j) EXPECT_NEAR(p.row_dir_shift(j), 0.0, 1e-6) << j;
  EXPECT_NEAR(p.hs_target, std::sqrt((0.09 + 0.36) / 2.0), 1e-6);
  EXPECT_FLOAT_EQ(p.spec_density(1, 3), 1.5f);
  EXPECT_FLOAT_EQ(run->wave.spectrum.rec_freq, 0.08f) << "the smallest frequency";
  EXPECT_FLOAT_EQ(run->wave.spectrum.rec_wl, 0.1f) << "the largest level";
  EXPECT_EQ(run->wave.spec_index, 2);

  if (have_python_h5py()) {
    const std::string out = python(
        "import numpy as np\n"
        "e = np.array([2/3, 4/3, 2/3, 4/3])\n"
        "pts = np.array([[100, 200], [100, 300], [100, 200], [100, 310]], float)\n"
        "for j in (1, 6, 11):\n"
        "    d2 = ((pts - [100, 200 + 10 * (j - 1)]) ** 2).sum(axis=1)\n"
        "    near = np.nonzero(d2 < 25)[0]\n"
        "    print('%.5f' % (e[near[-1]] if len(near) else (e / d2).sum() / (1 / d2).sum()))\n");
    EXPECT_EQ(out, "0.66667\n0.97243\n1.33333\n");
  }
}

// One point: factors 1 and shifts 0; a second point turned by one bin
// shifts the rows by parts of a bin, opposite at the two ends.
TEST_F(BoundaryPoints, OnePointAndTurnedPoints) {
  nesting_pass(1, "");
  ASSERT_TRUE(read_boundary_points(*run));
  for (int j = 1; j <= 11; ++j) {
    EXPECT_FLOAT_EQ(run->wave.pass.row_energy(j), 1.0f);
    EXPECT_FLOAT_EQ(run->wave.pass.row_dir_shift(j), 0.0f);
  }
  nesting_pass(2, "1 0 0 0.1 0 100 300 0.3\n0 0 0 1 0\n0 0 0 0 0\n");
  ASSERT_TRUE(read_boundary_points(*run));
  const wave_pass& p = run->wave.pass;
  EXPECT_NEAR(p.row_dir_shift(1), -0.5, 1e-5);
  EXPECT_NEAR(p.row_dir_shift(11), 0.5, 1e-5);
  EXPECT_NEAR(p.row_energy(6), 1.0, 1e-6);
}

// A record that ends inside its last point's densities says so and ends
// the loop; more than 4000 points grow the point storage.
TEST_F(BoundaryPoints, ShortRecordAndManyPoints) {
  nesting_pass(2, "1 0 0 0.1 0 100 300 0.3\n0 0 0 1 0\n");
  EXPECT_FALSE(read_boundary_points(*run));
  EXPECT_TRUE(console_has("end of file encountered reading boundary spectrum")) << console.out.str();

  std::string many;
  for (int s = 2; s <= 4001; ++s) many += "1 0 0 0.1 0 100 300 0.3\n0 0 1 0 0\n0 0 0 0 0\n";
  nesting_pass(4001, many);
  ASSERT_TRUE(read_boundary_points(*run));
  EXPECT_GE(run->wave.pass.pt_energy.size(), 4003);
  EXPECT_NEAR(run->wave.pass.row_energy(11), 1.0, 1e-6);
}
