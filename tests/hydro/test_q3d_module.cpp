// The quasi-3D module: its cards, initialisation and summary, its place in
// the defaults pass of a flow run (and nowhere else), and the per-cell
// profiles, dispersion and currents on a few hand-made cells.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "hydro/q3d_module.h"
#include "hydro/q3d_settings.h"
#include "hydro/vertical_profiles.h"
#include "met/wind_laws.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"

using namespace xur;
using xur::test::as_written;
using xur::test::captured_run;
using xur::test::flow_run_fixture;

namespace {

// Only the module's defaults are set, without a flow startup, so each test sees just what its own
// cards change.
struct Q3dCards : ::testing::Test, captured_run {
  Q3dCards() : captured_run("q3dcards") { q3d_defaults(*run); }
  // Feeds one card line to the module and returns whether it took the card. next_line has to come
  // before keyword, which reads from the current line.
  bool card(const std::string& line) {
    card_stream cards;
    cards.open_text(line + "\n");
    cards.next_line();
    return q3d_cards(*run, cards, cards.keyword());
  }
  q3d_settings& q() { return run->hydro.q3d_settings; }
};

// Three cells of a run without waves: 1 and 3 wet, 2 dry.
struct Q3dCells : ::testing::Test, captured_run {
  // Builds by hand just the arrays the profile code reads. ncellsD equals ncells, so there are no
  // ghosts.
  Q3dCells() : captured_run("q3dcells") {
    model_run& r = *run;
    r.control.run_mode = mode_flow_alone;
    r.geometry.ncells = r.geometry.ncellsD = 3;
    r.geometry.areap.resize(3, 100.0f);
    flow_state& f = r.flow;
    f.iwet.resize(3, 1);
    f.iwet(2) = 0;
    for (auto* a : {&f.h, &f.u, &f.v, &f.uv, &f.us, &f.vs, &f.dux, &f.duy, &f.dvx, &f.dvy, &f.fcor}) a->resize(3, 0.0f);
    f.h.fill(1.5f);
    // Cell 1 has a speed of 0.5 from (0.4, -0.3), cell 3 about 0.63 in another direction. The dry
    // cell 2 keeps zero velocity.
    f.u(1) = 0.4f, f.v(1) = -0.3f, f.u(3) = -0.2f, f.v(3) = 0.6f;
    for (int i = 1; i <= 3; ++i) f.uv(i) = std::hypot(f.u(i), f.v(i));
    f.fcor.fill(1e-4f);
    // Velocity gradients are given to cell 1 only; cell 3 covers a wet cell without them.
    f.dux(1) = 0.01f, f.dvy(1) = -0.005f;
    r.hydro.friction.taub.resize(3, 0.8f);
    // A copy of the current speed, so it must come after the loop that fills uv.
    r.hydro.friction.uelwc = f.uv;
    r.hydro.friction.cfrict.resize(3, 0.003f);
    q3d_defaults(r);
    // Set after q3d_defaults, so that the defaults pass cannot undo it.
    r.hydro.q3d_settings.quasi3d_mode = true;
  }
  // Breaking waves in every cell.
  void add_waves() {
    model_run& r = *run;
    // The constructor chose flow alone; waves need the coupled mode as well as the arrays below.
    r.control.run_mode = mode_coupled;
    wave_on_flow& w = r.coupling.waves;
    for (auto* a : {&w.Whgt, &w.Wper, &w.Wlen, &w.Worbrep, &w.wunitx, &w.wunity, &w.wavediss, &w.wave_roller_fl})
      a->resize(3, 0.0f);
    w.Whgt.fill(0.6f), w.Wper.fill(8.0f), w.Wlen.fill(30.0f), w.Worbrep.fill(0.5f);
    // A unit vector: 0.64 + 0.36 = 1.
    w.wunitx.fill(0.8f), w.wunity.fill(0.6f);
    w.wavediss.fill(50.0f), w.wave_roller_fl.fill(20.0f);
  }
  // Depth mean and h * integral of the squared deviation of q3d_profile by
  // the midpoint rule on n levels.
  struct column {
    double mu = 0, mv = 0, dxx = 0, dxy = 0, dyy = 0;
    q3d_cell_profile out;
  };
  // Evaluates the profile at the middles of n equal slices, so each level weighs 1/n; n = 4 gives
  // s = 0.125, 0.375, 0.625 and 0.875. It serves as an independent check on the closed-form
  // integrals of the module.
  column integrate(int cell, int n) {
    array1<real> s(n), u(n), v(n);
    for (int k = 1; k <= n; ++k) s(k) = (k - 0.5f) / n;
    column c;
    q3d_profile(*run, cell, n, s, c.out, u, v);
    // The mean must be complete before the next loop, which squares the deviations from it.
    for (int k = 1; k <= n; ++k) c.mu += u(k) / n, c.mv += v(k) / n;
    const double h = run->flow.h(cell);
    for (int k = 1; k <= n; ++k) {
      const double du = u(k) - c.mu, dv = v(k) - c.mv;
      // The weight h / n is the slice thickness in metres, so the sums are integrals over depth,
      // not averages.
      c.dxx += h * du * du / n, c.dxy += h * du * dv / n, c.dyy += h * dv * dv / n;
    }
    return c;
  }
};

}  // namespace

TEST_F(Q3dCards, ValuesAreStoredWithTheirFloorsAndClamps) {
  struct row {
    std::string line;
    bool (*check)(const q3d_settings&);
  };
  // Numbers out of range are moved to the nearest limit: 3 levels become 5 and 500 become 100, 1
  // layer becomes 2 and 25 become 10. Some cards set a switch too: a layer count turns the layers
  // on, and a factor turns the interaction on or, at 0, off.
  const std::vector<row> rows = {
      {"VERTICAL_GRID_NUMBER 3", [](const q3d_settings& s) { return s.nvert == 5; }},
      {"SAVEPOINT_VERTICAL_GRID_NUMBER 500", [](const q3d_settings& s) { return s.nvert == 100; }},
      {"VERTICAL_GRID_NUMBER_STATION 20", [](const q3d_settings& s) { return s.nvert == 20; }},
      {"VERTICAL_LAYERS_NUMBER 1", [](const q3d_settings& s) { return s.nlayers == 2 && s.quasi3d_layers; }},
      {"GLOBAL_VERTICAL_GRID_NUMBER 25", [](const q3d_settings& s) { return s.nlayers == 10; }},
      {"WAVE_CUR_DEV_INTER_FACTOR 0.3",
       [](const q3d_settings& s) { return s.wave_current_factor == 0.3f && s.wave_current_on; }},
      {"WAVE_CUR_DEV_INTER_FACTOR 0",
       [](const q3d_settings& s) { return s.wave_current_factor == 0.0f && !s.wave_current_on; }},
      {"WAVE_CUR_DEV_INTER ON", [](const q3d_settings& s) { return s.wave_current_on; }},
      {"STREAMWISE_PROFILE log", [](const q3d_settings& s) { return s.streamwise_profile == 1; }},
      {"STREAMWISE_PROFILE POWER", [](const q3d_settings& s) { return s.streamwise_profile == 2; }},
      {"STREAMWISE_PROFILE NONE", [](const q3d_settings& s) { return s.streamwise_profile == 0; }},
      {"SURFZONE_PROFILE QUAD", [](const q3d_settings& s) { return s.surfzone_profile == 1; }},
      {"TRANSVERSE_PROFILE LINEAR", [](const q3d_settings& s) { return s.transverse_profile == 1; }},
      {"WAVE_EFFECTIVE_VELOCITY WEIGHTED", [](const q3d_settings& s) { return s.wave_effective_velocity == 3; }},
      {"EDDY_VISCOSITY_VERTICAL_BASE 0", [](const q3d_settings& s) { return s.visc_base == 1.0e-6f; }},
      {"EDDY_VISCOSITY_VERTICAL_CONSTANT 0.002", [](const q3d_settings& s) { return s.visc_base == 0.002f; }},
      {"EDDY_VISCOSITY_VERTICAL_SHEAR -1", [](const q3d_settings& s) { return s.visc_shear == 0.0f; }},
      {"EDDY_VISCOSITY_VERTICAL_CELERITY -1", [](const q3d_settings& s) { return s.visc_celerity == 0.0f; }},
      {"EDDY_VISCOSITY_VERTICAL_EFF 0.7", [](const q3d_settings& s) { return s.visc_efficiency == 0.7f; }},
      {"EDDY_VISCOSITY_VERTICAL_SLOPE -3", [](const q3d_settings& s) { return s.visc_slope_base == 1.0e-6f; }},
      {"EDDY_VISCOSITY_VERTICAL_SLOPE_COEFF -3", [](const q3d_settings& s) { return s.visc_slope_coef == 0.0f; }},
      {"QUASI3D_MODE ON", [](const q3d_settings& s) { return s.quasi3d_mode; }},
      {"Q3D_MODE OFF", [](const q3d_settings& s) { return !s.quasi3d_mode; }},
      {"QUASI3D_TO_FLOW OFF", [](const q3d_settings& s) { return !s.quasi3d_to_flow; }},
      {"QUASI3D_LAYERS ON", [](const q3d_settings& s) { return s.quasi3d_layers; }},
  };
  // The rows share one run and their settings pile up, so a check may look only at what its own
  // card sets.
  for (const row& r : rows) {
    EXPECT_TRUE(card(r.line)) << r.line;
    EXPECT_TRUE(r.check(q())) << r.line;
  }
  // A similar name that is not the module's own must be declined, not taken as a vertical
  // viscosity card.
  EXPECT_FALSE(card("EDDY_VISCOSITY_CONSTANT 0.1"));
  // Limits are applied silently.
  EXPECT_EQ(console.out.str(), "");
}

TEST_F(Q3dCards, UnreadableNumberStopsNamingTheCard) {
  // The three ways to fail: text for a number, no value at all, and a fraction where a whole
  // number is needed.
  for (const std::string line :
       {"VERTICAL_GRID_NUMBER abc", "EDDY_VISCOSITY_VERTICAL_BASE", "VERTICAL_LAYERS_NUMBER 2.5"}) {
    // Each line gets a fresh run and output, since the one before ended in a fatal stop.
    restart();
    q3d_defaults(*run);
    EXPECT_THROW(card(line), fatal_stop) << line;
    const auto f = file();
    // Must be an ASSERT: with fewer than three lines the unsigned index size - 3 would wrap
    // around.
    ASSERT_GE(f.size(), 3u);
    EXPECT_EQ(f[f.size() - 3], "ERROR: Invalid Card Specification:");
    EXPECT_EQ(f[f.size() - 2], line);
  }
}

TEST_F(Q3dCards, InitialisationSettlesViscosityAndLevels) {
  // The arrays are sized from the cell counts; no geometry is needed for that.
  run->geometry.ncells = run->geometry.ncellsD = 4;
  // The card itself raises 0 to 1e-6, and q3d_init then raises that to 1.1812e-6, the value
  // checked below.
  card("EDDY_VISCOSITY_VERTICAL_BASE 0");
  card("EDDY_VISCOSITY_VERTICAL_CELERITY 0.01");
  // Shear and celerity coefficients are both given. The celerity one wins and the shear one ends
  // at zero, whatever the order of the cards.
  card("EDDY_VISCOSITY_VERTICAL_SHEAR 0.05");
  card("VERTICAL_GRID_NUMBER 9");
  q3d_init(*run);
  EXPECT_EQ(q().visc_base, 1.1812e-6f);
  EXPECT_EQ(q().visc_celerity, 0.01f);
  EXPECT_EQ(q().visc_shear, 0.0f);
  const q3d_fields& a = run->hydro.q3d_fields;
  ASSERT_EQ(a.sigma_grid.size(), 9);
  // The n output levels sit at k / (n + 1), so nine levels run from 0.1 to 0.9 and touch neither
  // bed nor surface.
  EXPECT_FLOAT_EQ(a.sigma_grid(1), 0.1f);
  EXPECT_FLOAT_EQ(a.sigma_grid(9), 0.9f);
  EXPECT_EQ(a.disp_xx.size(), 4);
  // The wave-current interaction was not switched on, so its arrays have no size and must not be
  // indexed.
  EXPECT_EQ(a.wc_vel_x.size(), 0);
  // The default of three layers: the ends are moved from 0 and 1 to 0.02 and 0.98, and the middle
  // stays at 0.5.
  std::vector<real> three = {a.layer_sigma(1), a.layer_sigma(2), a.layer_sigma(3)};
  EXPECT_EQ(three, (std::vector<real>{0.02f, 0.5f, 0.98f}));
  EXPECT_EQ(a.layer_u.size1(), 3);

  // The levels are made once; a fresh run with 10 layers.
  restart();
  q3d_defaults(*run);
  card("VERTICAL_LAYERS_NUMBER 10");
  q3d_init(*run);
  const array1<real>& ls = run->hydro.q3d_fields.layer_sigma;
  ASSERT_EQ(ls.size(), 10);
  EXPECT_FLOAT_EQ(ls(1), 0.02f);
  // Inner layers are evenly spaced at (k - 1) / (n - 1), from 0.111 at k = 2 to 0.889 at k = 9;
  // only the two ends are shifted.
  for (int k = 2; k <= 9; ++k) EXPECT_FLOAT_EQ(ls(k), (k - 1) / 9.0f);
  EXPECT_FLOAT_EQ(ls(10), 0.98f);
  // Only the shear coefficient given: it stays, the celerity one is 0.
  EXPECT_EQ(q().visc_shear, 0.067f);
  EXPECT_EQ(q().visc_celerity, 0.0f);
}

TEST_F(Q3dCards, SummaryGoesToTheConsoleAndThenTheFile) {
  q().quasi3d_mode = true;
  q3d_summary(*run);
  const std::vector<std::string> body = {"",
                                         "Quasi-3D Mode:                  ON  (BETA)",
                                         "  Q3D to 2DH Interaction:       ON",
                                         "  Wave-current Interaction:     OFF",
                                         "  Profiles:",
                                         "    Streamwise:                 LOG",
                                         "    Transverse:                 NONE",
                                         "    Surf zone:                  NONE",
                                         "  Vertical Viscosity:",
                                         "    Base Value:                 0.00010",
                                         "    Surface Stress Factor:      0.50000",
                                         "    Shear Coefficient:          0.06700",
                                         "    Celerity Coefficient:       0.00000"};
  // The console starts with one more empty line than the summary body.
  std::vector<std::string> con = {""};
  con.insert(con.end(), body.begin(), body.end());
  EXPECT_EQ(lines(), con);
  const auto f = file();
  ASSERT_GE(f.size(), body.size());
  // Only the tail of the file is compared, because other lines may stand before the summary.
  EXPECT_EQ(std::vector<std::string>(f.end() - static_cast<long>(body.size()), f.end()), as_written(body));

  restart();
  q3d_defaults(*run);
  card("WAVE_CUR_DEV_INTER_FACTOR 0.3");
  card("SURFZONE_PROFILE LOG");
  q3d_summary(*run);
  // The two cards bring in lines that the default summary above lacks: the interaction factor and
  // the slope pair.
  EXPECT_TRUE(console_has({"  Wave-current Interaction:     ON", "    Factor:                     0.30000"}));
  EXPECT_TRUE(console_has({"    Slope Base Value:           0.05000", "    Slope Coefficient:          0.00850"}));
}

// The defaults pass gives the sediment step its vertical mixing; the rest
// of the module stays outside the run.
struct Q3dInFlowRun : flow_run_fixture {};

TEST_F(Q3dInFlowRun, DefaultsOnlyAndNoCards) {
  // QUASI3D_MODE is a valid card of the module, but the flow run does not pass cards to it: the
  // card is reported as not found and the mode stays off.
  cards("HYDRO_TIMESTEP 60\nQUASI3D_MODE ON\nEND_PARAMETERS\n");
  flow_startup(*run);
  // 0.067 * 0.05 * 2 + 0.0001 = 0.0068, where 0.05 is 0.03 + 0.02. The last term is the default
  // base value.
  EXPECT_FLOAT_EQ(eddy_viscosity(run->hydro.q3d_settings, 2.0f, 0.03f, 0.02f), 0.067f * 0.05f * 2.0f + 1.0e-4f);
  EXPECT_NEAR(eddy_viscosity(run->hydro.q3d_settings, 2.0f, 0.03f, 0.02f), 0.0068, 1e-8);
  EXPECT_FALSE(run->hydro.q3d_settings.quasi3d_mode);
  EXPECT_EQ(count("QUASI3D_MODE not found"), 1);
  for (const std::string& l : lines()) EXPECT_EQ(l.find("Quasi-3D"), std::string::npos) << l;
  // No size means that q3d_init was not run, only the defaults.
  EXPECT_EQ(run->hydro.q3d_fields.disp_xx.size(), 0);
  // Settings that never went through the defaults pass give no mixing at all, which is why the
  // flow run needs that pass.
  EXPECT_EQ(eddy_viscosity(q3d_settings{}, 2.0f, 0.03f, 0.02f), 0.0f);
}

TEST(WindRoughness, FollowsTheWindDragLaw) {
  // The two components enter as a speed: (6, 8) is 10 m/s. The case below has a negative component
  // and a speed of 40 m/s.
  EXPECT_NEAR(wind_roughness_ratio(6.0f, 8.0f), 0.0001291120644551595, 1e-9);
  EXPECT_NEAR(wind_roughness_ratio(0.0f, -40.0f), 0.0006027167307272776, 1e-9);
}

TEST_F(Q3dCells, DryCellsAreZeroAndNoProfileKeepsValues) {
  q3d_init(*run);
  q3d_fields& a = run->hydro.q3d_fields;
  // The value 7 is a marker: a cell still holding it was not written.
  a.disp_xx.fill(7.0f), a.disp_xy.fill(7.0f), a.disp_yy.fill(7.0f);
  a.layer_u.fill(7.0f), a.layer_v.fill(7.0f);
  // Without a profile the wet cells must be left as they are, while the dry cell is still set to
  // zero.
  run->hydro.q3d_settings.streamwise_profile = 0;
  q3d_dispersion(*run);
  q3d_layer_profiles(*run);
  for (int i : {1, 3}) {
    EXPECT_EQ(a.disp_xx(i), 7.0f);
    EXPECT_EQ(a.disp_yy(i), 7.0f);
    EXPECT_EQ(a.layer_u(2, i), 7.0f);
  }
  EXPECT_EQ(a.disp_xx(2), 0.0f);
  EXPECT_EQ(a.disp_xy(2), 0.0f);
  EXPECT_EQ(a.disp_yy(2), 0.0f);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(a.layer_u(j, 2), 0.0f);
  array1<real> s(4, 0.5f), u(4, 7.0f), v(4, 7.0f);
  q3d_cell_profile out;
  q3d_profile(*run, 2, 4, s, out, u, v);
  EXPECT_EQ(u(4), 0.0f);
  EXPECT_EQ(v(1), 0.0f);
  // Refilled because the call for the dry cell zeroed the array; otherwise the next check could
  // not tell untouched from zeroed.
  u.fill(7.0f);
  q3d_profile(*run, 1, 4, s, out, u, v);
  EXPECT_EQ(out.kind, 0);
  EXPECT_EQ(u(1), 7.0f);

  run->hydro.q3d_settings.streamwise_profile = 1;
  q3d_dispersion(*run);
  q3d_layer_profiles(*run);
  EXPECT_NE(a.disp_xx(1), 7.0f);
  // Positive because it integrates the square of a deviation.
  EXPECT_GT(a.disp_xx(1), 0.0f);
  EXPECT_NE(a.layer_u(2, 1), 7.0f);
}

// The streamwise deviations integrate to zero: the depth mean of the profile
// is the depth-mean current (the wind blowing across it, curvature on).
TEST_F(Q3dCells, StreamwiseProfilesKeepTheDepthMean) {
  // The transverse profile needs a wind here. q3d_init is not called, as q3d_profile writes only
  // to the arrays it is given.
  run->met.settings.curve_windx = 6.0f, run->met.settings.curve_windy = -4.0f;
  run->hydro.q3d_settings.transverse_profile = 1;
  for (int kind : {1, 2}) {
    run->hydro.q3d_settings.streamwise_profile = kind;
    for (int cell : {1, 3}) {
      // The trace number joins both loops: 21 is the power profile in cell 1.
      SCOPED_TRACE(kind * 10 + cell);
      const column c = integrate(cell, 100);
      EXPECT_EQ(c.out.kind, kind);
      const real u = run->flow.u(cell), v = run->flow.v(cell);
      // The tolerance is 5 % of the speed, 0.025 in cell 1, since 100 even slices resolve the
      // steep part near the bed only coarsely.
      EXPECT_NEAR(c.mu, u, 0.05 * std::hypot(u, v));
      EXPECT_NEAR(c.mv, v, 0.05 * std::hypot(u, v));
      // Shows that the transverse part was really active; with tx = 0 the depth mean would be kept
      // without testing it.
      EXPECT_NE(c.out.tx, 0.0f);
      EXPECT_GT(c.out.zb, 0.0f);
    }
  }
}

// A breaking cell takes the surf-zone profile (LOG also for NONE); its
// dispersion coefficients are the integrals of the profile it evaluates.
TEST_F(Q3dCells, BreakingCellsUseTheSurfZoneProfiles) {
  add_waves();
  q3d_init(*run);
  for (int surf : {0, 1, 2}) {
    SCOPED_TRACE(surf);
    run->hydro.q3d_settings.surfzone_profile = surf;
    // Repeated for each profile, because the stored coefficients do not follow a change of
    // settings by themselves.
    q3d_dispersion(*run);
    // So many levels because the coefficients are compared to within 0.1 %.
    const column c = integrate(1, 4000);
    // QUAD reports kind 3; LOG and NONE both report 4. Kinds 1 and 2 are the streamwise profiles
    // outside breaking.
    EXPECT_EQ(c.out.kind, surf == 1 ? 3 : 4);
    // Above the default base value, so the stresses or waves have added to the viscosity.
    EXPECT_GT(c.out.nu, 1.0e-4f);
    EXPECT_NEAR(c.mu, run->flow.u(1), 1e-4);
    EXPECT_NEAR(c.mv, run->flow.v(1), 1e-4);
    const q3d_fields& a = run->hydro.q3d_fields;
    EXPECT_NEAR(a.disp_xx(1), c.dxx, 1e-3 * c.dxx + 1e-9);
    // The cross term may have either sign or be near zero, so its tolerance also scales with dxx.
    EXPECT_NEAR(a.disp_xy(1), c.dxy, 1e-3 * std::fabs(c.dxy) + 1e-3 * c.dxx);
    EXPECT_NEAR(a.disp_yy(1), c.dyy, 1e-3 * c.dyy + 1e-9);
  }
  // Long waves weight the column evenly: the wave-weighted current is the
  // mean (for the LOG profile up to its expansion about mid-depth).
  run->coupling.waves.Wlen.fill(1.0e5f);
  array1<real> wu(3), wv(3);
  for (int surf : {1, 2}) {
    run->hydro.q3d_settings.surfzone_profile = surf;
    const double tol = surf == 1 ? 1e-4 : 0.05;
    // At this wavelength the wave number times depth is 2 * pi * 1.5 / 1e5, about 1e-4, so the
    // wave motion hardly varies over the column.
    q3d_wave_current(*run, wu, wv);
    EXPECT_NEAR(wu(1), run->flow.u(1), tol * std::fabs(run->flow.u(1)));
    EXPECT_NEAR(wv(3), run->flow.v(3), tol * std::fabs(run->flow.v(3)));
    EXPECT_EQ(wu(2), 0.0f);
  }
}

TEST_F(Q3dCells, SurfaceCurrentIsTheTopOfTheProfile) {
  add_waves();
  run->hydro.q3d_settings.wave_current_on = true;
  run->hydro.q3d_settings.surfzone_profile = 1;
  q3d_init(*run);
  array1<real> su(3), sv(3);
  q3d_surface_current(*run, su, sv);
  // A single level at s = 1, the surface, is enough: q3d_profile takes any list of levels.
  array1<real> top(1, 1.0f), u(1), v(1);
  q3d_cell_profile out;
  q3d_profile(*run, 3, 1, top, out, u, v);
  // The surface routine and the general profile must agree, or the current at the surface would
  // not belong to the same column.
  EXPECT_NEAR(su(3), u(1), 1e-5);
  EXPECT_NEAR(sv(3), v(1), 1e-5);
  EXPECT_EQ(su(2), 0.0f);
}

// One size class on cell 1 (taub 0.8 N/m^2 along the current, no surface
// stress, h = 1.5, beta = h w_s / eps = 3): numpy gives the integral of
// c_ref e^(-beta s) times the QUAD deviation.
TEST_F(Q3dCells, SedimentFluxDispersion) {
  model_run& r = *run;
  r.sediment.settings.calc_sed = true;
  r.sediment.settings.nsed = 1;
  // These values give the beta of the comment above: 1.5 * 0.02 / 0.01 = 3.
  r.sediment.classes.wsfall.resize(1, 0.02f);
  r.sediment.conc.crefk.resize(3, 1, 2.0f);
  r.sediment.conc.epsk.resize(3, 1, 0.01f);
  q3d_init(r);
  // A marker, filled in after q3d_init has sized the array, so that the zero in the dry cell is
  // known to be written.
  r.hydro.q3d_fields.sed_disp_x.fill(5.0f);
  q3d_sed_dispersion(r);
  // The flux points against the current (0.4, -0.3) and keeps its 4 to 3 ratio: the sediment is
  // densest near the bed, where the flow is slower than the depth mean.
  EXPECT_NEAR(r.hydro.q3d_fields.sed_disp_x(1, 1), -0.0244536832, 2e-6);
  EXPECT_NEAR(r.hydro.q3d_fields.sed_disp_y(1, 1), 0.0183402624, 2e-6);
  EXPECT_EQ(r.hydro.q3d_fields.sed_disp_x(2, 1), 0.0f);
}
