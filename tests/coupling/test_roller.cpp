// The roller's cards and summary, its spacings on the wave grid, its
// datasets in the wave data file (read back with h5py), and the mass-flux
// momentum taken out of the wave forces (checked with numpy's figures of
// a field whose momentum flux is quadratic, so the centred difference is
// exact).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "coupling/roller_output.h"
#include "coupling/roller_settings.h"
#include "coupling/wave_forcing_bulk.h"
#include "frame/card_values.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "wave/driver/wave_file_names.h"

using namespace xur;

namespace {

struct Roller : ::testing::Test, test::captured_run {
  // Reads the card lines through roller_cards, each claimed.
  void cards(const std::vector<std::string>& lines) {
    roller_default(*run);
    for (const std::string& l : lines) {
      card_stream c;
      c.open_text(l + "\n", "case.xrcards");
      ASSERT_TRUE(c.next_line());
      EXPECT_TRUE(roller_cards(*run, c, c.keyword())) << l;
    }
  }
  roller_params& r() { return run->coupling.roller; }
  wave_grid_fields& ex() { return run->coupling.wave_grid; }
  // A wave grid of ni x nj points of d metres as the exchange set-up keeps it.
  void wave_grid(int ni, int nj, real d) {
    ex().wave_ni = ni, ex().wave_nj = nj;
    ex().x_wg.resize(ni);
    ex().dx_wg.resize(ni, d);
    ex().y_wg.resize(nj);
    ex().dy_wg.resize(nj, d);
    for (int i = 1; i <= ni; ++i) ex().x_wg(i) = d * (i - 0.5f);
    for (int j = 1; j <= nj; ++j) ex().y_wg(j) = d * (j - 0.5f);
  }
};

}  // namespace

TEST_F(Roller, CardsAndSummary) {
  cards({"ROLLER ON"});
  roller_print(*run);
  const std::vector<std::string> on = {"",
                                       "Roller Model:                   ON",
                                       "  Mass Flux:                    OFF",
                                       "  Dissipation Coefficient:       0.10",
                                       "  Wave Breaking Efficiency:      1.00",
                                       "  Transport Scheme:             UPWIND1"};
  EXPECT_EQ(lines(), on);
  EXPECT_TRUE(test::has_lines(test::read_file(run->diag.diag_file), on));
  EXPECT_FLOAT_EQ(r().roller_tolerance, 0.001f);

  struct row {
    std::vector<std::string> cards;
    std::vector<std::string> summary;  // after its empty line
  };
  const std::vector<row> table = {
      {{"CALC_ROLLER OFF", "ROLLER_SCHEME LAX"}, {"Roller Model:                   OFF"}},
      {{"SURFACE_ROLLER ON", "ROLLER_SCHEME LAXW", "ROLLER_DISSIPATION_COEF 0.15",
        "ROLLER_EFFICIENCY_COEFFICIENT 0.5"},
       {"Roller Model:                   ON", "  Mass Flux:                    OFF",
        "  Dissipation Coefficient:       0.15", "  Wave Breaking Efficiency:      0.50",
        "  Transport Scheme:             LAX"}},
  };
  for (const row& t : table) {
    console.out.str("");
    cards(t.cards);
    roller_print(*run);
    std::vector<std::string> expected = {""};
    expected.insert(expected.end(), t.summary.begin(), t.summary.end());
    EXPECT_EQ(lines(), expected);
  }
  EXPECT_FLOAT_EQ(r().roller_diss_coef, 0.15f);

  // Scheme words: the first letters, upper case only; the last card wins.
  // (A word of no scheme, upwind2 or QUICK, stops: the card chain's tests.)
  const std::vector<std::pair<std::string, int>> words = {
      {"LAXW", 2}, {"SOU", 3}, {"UPWIND2", 3}, {"UPWIND1", 1}, {"UPWIND1_FIRST_ORDER", 1}};
  for (const auto& [word, scheme] : words) {
    cards({"ROLLER_TRANSPORT_SCHEME " + word, "ROLLER_NORM_TOLERANCE 0.02"});
    EXPECT_EQ(r().roller_scheme, scheme) << word;
    EXPECT_FLOAT_EQ(r().roller_tolerance, 0.02f);
  }
  // The mass-flux cards are the hydrodynamic cards' and never claimed here.
  card_stream c;
  c.open_text("ROLLER_MASS_FLUX ON\n");
  ASSERT_TRUE(c.next_line());
  EXPECT_FALSE(roller_cards(*run, c, c.keyword()));
}

TEST_F(Roller, BadValuesStopOrWarn) {
  // An ON/OFF card with another word warns and keeps the switch.
  cards({"ROLLER ON", "ROLLER maybe"});
  EXPECT_TRUE(r().roller_on);
  EXPECT_TRUE(console_has({"WARNING: Invalid value for card:", "ROLLER", "  Value must be either ON or OFF"}))
      << console.out.str();
  // A real card without a value, or with one that is no number, stops
  // naming the card.
  for (const std::string& line : {std::string("ROLLER_EFFICIENCY_COEF"), std::string("ROLLER_NORM_TOLERANCE x")}) {
    console.out.str("");
    card_stream c;
    c.open_text(line + "\n");
    ASSERT_TRUE(c.next_line());
    EXPECT_THROW(roller_cards(*run, c, c.keyword()), fatal_stop) << line;
    const std::string why = line.find(' ') == std::string::npos ? "  Missing Card Value" : "  Invalid Card Value";
    EXPECT_TRUE(console_has({"ERROR: Invalid Card Specification:", line, why})) << console.out.str();
  }
}

TEST_F(Roller, GridSpacingsAndFields) {
  wave_grid(4, 1, 5.0f);
  r().roller_on = false;
  r().roller_mass_flux = true;
  roller_grid_spacing(*run);
  const roller_wave_fields& f = run->coupling.roller_fields;
  EXPECT_EQ(f.roller_dx.vec(), std::vector<real>(4, 5.0f));
  EXPECT_EQ(f.roller_dxc.vec(), (std::vector<real>{5.0f, 10.0f, 10.0f, 5.0f}));
  // One row: its cell size for both spacings.
  EXPECT_EQ(f.roller_dy.vec(), std::vector<real>(1, 5.0f));
  EXPECT_EQ(f.roller_dyc.vec(), std::vector<real>(1, 5.0f));
  // Off: the mass flux cleared, no roller field.
  EXPECT_FALSE(r().roller_mass_flux);
  EXPECT_TRUE(f.eroll_wg.empty() && f.frollx_wg.empty() && f.frolly_wg.empty() && f.droll_wg.empty());
  r().roller_on = true;
  r().roller_mass_flux = true;
  roller_grid_spacing(*run);
  EXPECT_TRUE(r().roller_mass_flux);
  for (const array2<real>* a : {&f.eroll_wg, &f.frollx_wg, &f.frolly_wg, &f.droll_wg}) {
    EXPECT_EQ(a->size1(), 4);
    EXPECT_EQ(a->size2(), 1);
    EXPECT_EQ(a->vec(), std::vector<real>(4, 0.0f));
  }
}

TEST_F(Roller, DatasetsInTheWaveDataFile) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py missing";
  wave_grid(3, 2, 5.0f);
  r().roller_on = true;
  roller_grid_spacing(*run);
  roller_wave_fields& f = run->coupling.roller_fields;
  ex().wavediss_wg.resize(3, 2, 0.0f);
  for (int j = 1; j <= 2; ++j) {
    for (int i = 1; i <= 3; ++i) {
      f.eroll_wg(i, j) = real(10 * j + i);
      f.frollx_wg(i, j) = 0.3f * i;
      f.frolly_wg(i, j) = 0.4f * i;
      ex().wavediss_wg(i, j) = -real(j * i);
    }
  }
  run->wave.file_names[slot_data_file] = dir.file("wave_out.h5");
  run->output.reference_julian = 2456717.75;
  run->control.steering_interval = 1800.0f;
  for (int cycle = 1; cycle <= 2; ++cycle) {
    run->control.steering_cycle = cycle;
    roller_write_nolu(*run);
  }
  EXPECT_EQ(count("BINARY FILE CREATED: " + dir.file("wave_out.h5")), 1);
  for (const char* name : {"Roller_Energy", "Roller_Stress_Mag", "Dissipation", "Roller_Stress"}) {
    EXPECT_EQ(count(std::string("CREATED DATASET - ") + name), 1) << name;
  }
  // A hot start that skipped four spectra stamps as its wave datasets do.
  run->wave.hot_start_skipped = 4;
  run->control.steering_cycle = 1;
  roller_write_nolu(*run);

  const std::string script = R"(
import h5py, numpy as np
f = h5py.File('wave_out.h5', 'r')
def text(a): return (a[0] if a.shape else a).decode().rstrip('\0')
for name in ['Roller_Energy', 'Roller_Stress_Mag', 'Dissipation', 'Roller_Stress']:
    d = f['Dataset/' + name]
    loc = [int(d.attrs[k][0]) for k in ('DatasetLocation', 'DatasetLocationI', 'DatasetLocationJ') if k in d.attrs]
    print(name, text(d.attrs['Grouptype']), text(d.attrs['DatasetUnits']), text(d.attrs['TimeUnits']),
          repr(float(d.attrs['Reftime'][0])), loc, list(np.array(d['Times'])), np.array(d['Values']).shape)
e = np.array(f['Dataset/Roller_Energy/Values'])[0]
m = np.array(f['Dataset/Roller_Stress_Mag/Values'])[0]
s = np.array(f['Dataset/Roller_Stress/Values'])[0]
q = np.array(f['Dataset/Dissipation/Values'])[0]
i, j = np.meshgrid(np.arange(1, 4), np.arange(1, 3))
ok = (np.allclose(e, (0.5 * (10 * j + i)).ravel()) and np.allclose(m, (0.5 * i).ravel())
      and np.allclose(s, np.stack([0.3 * i.ravel(), 0.4 * i.ravel()], axis=1)) and np.allclose(q, (-(i * j)).ravel()))
print('values', ok)
)";
  const auto out = test::run_program({test::python3, "-c", script}, dir.path());
  ASSERT_EQ(out.status, 0) << out.output;
  const std::vector<std::string> got = test::split_lines(out.output);
  const std::vector<std::string> expected = {
      "Roller_Energy DATASET SCALAR none Hours 2456717.75 [0] [0.0, 0.5, 2.0] (3, 6)",
      "Roller_Stress_Mag DATASET SCALAR none Hours 2456717.75 [0] [0.0, 0.5, 2.0] (3, 6)",
      "Dissipation DATASET SCALAR none Hours 2456717.75 [0] [0.0, 0.5, 2.0] (3, 6)",
      "Roller_Stress DATASET VECTOR none Hours 2456717.75 [3, 4] [0.0, 0.5, 2.0] (3, 6, 2)",
      "values True"};
  EXPECT_EQ(got, expected) << out.output;
}

// 11 x 5 points of 5 m, total depth 2 m, period 8 s, direction 0, no
// current: c = 4.36308 m/s (the dispersion start value, numpy), so
//   Mxx = h (0.613125 H^2 / (c h))^2, d(Mxx)/dx = 0.613125^2 d(H^4)/dx / (c^2 h).
TEST_F(Roller, MassFluxMomentumLeavesTheWaveForces) {
  const int ni = 11, nj = 5;
  wave_grid(ni, nj, 5.0f);
  roller_grid_spacing(*run);
  for (array2<real>* a : {&ex().htot_wg, &ex().whgt_wg, &ex().wper_wg, &ex().wunitx_wg, &ex().wunity_wg, &ex().u_wg,
                          &ex().v_wg, &ex().wavestrx_wg, &ex().wavestry_wg}) {
    a->resize(ni, nj, 0.0f);
  }
  ex().htot_wg.fill(2.0f);
  ex().wper_wg.fill(8.0f);
  ex().wunitx_wg.fill(1.0f);
  ex().wavestrx_wg.fill(0.25f);
  ex().wavestry_wg.fill(-0.5f);
  // Uniform heights: every force unchanged.
  ex().whgt_wg.fill(1.2f);
  wave_forcing_wave_grid(*run);
  for (real v : ex().wavestrx_wg.vec()) EXPECT_EQ(v, 0.25f);
  for (real v : ex().wavestry_wg.vec()) EXPECT_EQ(v, -0.5f);
  // H^2 = 0.5 + 0.01 x.
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) ex().whgt_wg(i, j) = std::sqrt(0.5f + 0.01f * ex().x_wg(i));
  wave_forcing_wave_grid(*run);
  EXPECT_FLOAT_EQ(ex().x_wg(6), 27.5f);
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const bool edge = i == 1 || i == ni || j == 1 || j == nj;
      const double drop = 2.0 * (0.5 + 0.01 * ex().x_wg(i)) * 0.01 * 0.613125 * 0.613125 / (4.36308 * 4.36308 * 2.0);
      EXPECT_NEAR(ex().wavestrx_wg(i, j), edge ? 0.25 : 0.25 - drop, 2e-8) << i << " " << j;
      EXPECT_EQ(ex().wavestry_wg(i, j), -0.5f);
    }
  }
  EXPECT_NEAR(0.25f - ex().wavestrx_wg(6, 3), 1.53043e-4, 1e-8);
  // A neighbour shallower than 0.01 m counts as 0: the point before it
  // loses Mxx(i-1) / dxc only.
  ex().wavestrx_wg.fill(0.25f);
  ex().whgt_wg.fill(1.0f);
  ex().htot_wg(7, 3) = 0.005f;
  wave_forcing_wave_grid(*run);
  const double mxx = 0.613125 * 0.613125 / (4.36308 * 4.36308 * 2.0);  // H = 1
  EXPECT_NEAR(ex().wavestrx_wg(6, 3), 0.25 - (0.0 - mxx) / 10.0, 1e-7);
  EXPECT_NEAR(ex().wavestrx_wg(8, 3), 0.25 - (mxx - 0.0) / 10.0, 1e-7);
  EXPECT_EQ(ex().wavestrx_wg(6, 2), 0.25f);
}
