// The quasi-three-dimensional module. Every value of a card is read from
// the card's own line; a value that is missing or cannot be read stops the
// run with a message naming the card. Names are compared exactly (case
// matters); a name that matches nothing leaves the setting as it was.

#include "hydro/q3d_module.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "frame/card_values.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "hydro/bed_friction.h"
#include "hydro/q3d_settings.h"
#include "hydro/streamline_curvature.h"
#include "hydro/vertical_profiles.h"
#include "met/wind_laws.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The position of a name in these tables is the number stored in q3d_settings, and the routines
// below test those numbers directly (surfzone_profile == 1 means QUAD). A new name therefore goes
// at the end; inserting one earlier would shift the meaning of the later numbers.
constexpr std::array<const char*, 4> effective_velocity_names = {"NONE", "MEAN", "SURFACE", "WEIGHTED"};
constexpr std::array<const char*, 3> streamwise_names = {"NONE", "LOG", "POWER"};
constexpr std::array<const char*, 2> transverse_names = {"NONE", "LINEAR"};
constexpr std::array<const char*, 3> surfzone_names = {"NONE", "QUAD", "LOG"};

bool is_one_of(const std::string& keyword, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), keyword) != names.end();
}

// A text value compared with a table of names; no match keeps `index`.
template <std::size_t N>
void read_name(model_run& run, const card_stream& cards, const std::array<const char*, N>& names, int& index) {
  std::string word;
  // The word is trimmed before the comparison, so blanks around it cannot spoil an exact match.
  // For the streamwise table "POWER" stores 2, while "Power" matches nothing and the old index
  // stays.
  card_word(run.diag, cards, word, keyword_length);
  const std::string w = trimmed(word);
  for (std::size_t k = 0; k < N; ++k) {
    if (w == names[k]) {
      index = static_cast<int>(k);
      return;
    }
  }
}

// Returning the number by value lets q3d_cards clamp it in the same expression that stores it.
real read_real(model_run& run, const card_stream& cards) {
  real value = 0.0f;
  card_real(run.diag, cards, value);
  return value;
}

int read_int(model_run& run, const card_stream& cards) {
  int value = 0;
  card_integer(run.diag, cards, value);
  return value;
}

template <std::size_t N>
std::string name_of(const std::array<const char*, N>& names, int index) {
  // An index outside the table gives an empty string instead of a read past the end of the array.
  return index >= 0 && index < static_cast<int>(N) ? names[static_cast<std::size_t>(index)] : "";
}

// ---- Quantities of one wet cell --------------------------------------------------------

bool waves_present(const model_run& run) {
  // The per-cell loops index the wave arrays from 1 to ncells, so a run mode with waves is not
  // enough: both arrays must also be long enough. Callers test this before they touch the wave
  // fields.
  return waves_on_flow_grid(run.control.run_mode) && run.coupling.waves.wavediss.size() >= run.geometry.ncells &&
         run.coupling.waves.Whgt.size() >= run.geometry.ncells;
}

// Working record of one cell, filled in a fixed order. relative_current sets the depth, current
// and bed stress; the add_ functions accumulate into the stresses; column_viscosity then needs the
// finished surface stress; surf_quad and surf_log come last because they read nu, which is 0 until
// then.
struct cell_state {
  real h = 0;
  real du = 0, dv = 0;    // current relative to the wave mass flux
  real tbx = 0, tby = 0;  // bed stress along the relative current (N/m^2)
  real tsx = 0, tsy = 0;  // surface stress (N/m^2)
  real nu = 0;            // depth-mean eddy viscosity
};

// The relative current and the bed stress along it.
cell_state relative_current(const model_run& run, int i) {
  const flow_state& f = run.flow;
  cell_state c;
  c.h = f.h(i);
  // One call splits both vectors: dx and dy are the components of the velocity difference, ex and
  // ey those of the bed stress taub along it.
  const velocity_difference vd =
      velocity_difference_components(run.hydro.friction.taub(i), f.u(i), f.v(i), f.us(i), f.vs(i));
  c.du = vd.dx;
  c.dv = vd.dy;
  c.tbx = vd.ex;
  c.tby = vd.ey;
  return c;
}

// Bed boundary-layer streaming against the wave direction.
void add_streaming(const model_run& run, int i, cell_state& c) {
  if (!run.hydro.friction.bbl_streaming) return;
  const wave_on_flow& w = run.coupling.waves;
  // The streaming stress acts along the wave unit vector and is subtracted. With waves along x
  // (unit vector 1, 0) and tst = 0.2, tbx falls by 0.2 and tby is unchanged.
  const real tst = streaming_dissipation(run.flow_constants.water_density, w.Worbrep(i), w.Wper(i), w.Wlen(i));
  c.tbx -= w.wunitx(i) * tst;
  c.tby -= w.wunity(i) * tst;
}

// Surface stress of breaking waves from the roller and wave dissipation.
void add_breaking_stress(const model_run& run, int i, cell_state& c) {
  const wave_on_flow& w = run.coupling.waves;
  const roller_params& r = run.coupling.roller;
  // The roller efficiency blends two dissipation sources: 0 uses the wave dissipation alone, 1 the
  // roller term alone, and 0.25 takes a quarter of the roller term and three quarters of wavediss.
  const real dr = r.roller_efficiency * r.roller_diss_coef * grav * w.wave_roller_fl(i) +
                  (1.0f - r.roller_efficiency) * w.wavediss(i);
  // Dividing the dissipation by sqrt(g h), the shallow-water wave speed, turns it into a stress.
  // The depth must be above 0 here and in the next line, which is why callers skip dry cells
  // first.
  const real ts = run.hydro.q3d_settings.visc_efficiency * dr / std::sqrt(grav * c.h);
  // The share of the stress that is applied grows with wave height over depth: a height of 1.414 m
  // in 2 m of water gives 0.5 * 1.0 / 2 = 0.25.
  const real share = 0.5f * w.Whgt(i) / 1.4142135f / c.h;
  c.tsx += w.wunitx(i) * share * ts;
  c.tsy += w.wunity(i) * share * ts;
}

// Wind stress. The meteorological fields hold stresses over the water
// density; they are turned into N/m^2 to add to the wave stress.
void add_wind_stress(const model_run& run, int i, cell_state& c) {
  const met_params& m = run.met.settings;
  const met_fields& mf = run.met.fields;
  const real rho = run.flow_constants.water_density;
  // Reference frame 0 uses the ready-made wind stresses. Any other value rebuilds the stress from
  // the wind relative to the moving water. In both cases the single wind curve takes precedence
  // over the cell fields, and with neither switched on nothing is added.
  if (m.ref_frame == 0) {
    if (m.wind_curve_on) {
      c.tsx += rho * m.curve_taux;
      c.tsy += rho * m.curve_tauy;
    } else if (met_cell_winds_on(m)) {
      c.tsx += rho * mf.tauwindx(i);
      c.tsy += rho * mf.tauwindy(i);
    }
  } else if (m.wind_curve_on || met_cell_winds_on(m)) {
    const real wx = m.wind_curve_on ? m.curve_windx : mf.windx(i);
    const real wy = m.wind_curve_on ? m.curve_windy : mf.windy(i);
    // The division takes the cell area out of the stored drag term. Multiplied by the relative
    // wind it gives a stress over density, the same quantity the other branch reads, so both are
    // scaled by rho alike.
    const real drag = mf.wind_drag_term(i) / run.geometry.areap(i);
    c.tsx += rho * (wx - c.du) * drag;
    c.tsy += rho * (wy - c.dv) * drag;
  }
}

// Friction velocities of the bed and the surface, and the eddy viscosity.
void column_viscosity(const model_run& run, int i, cell_state& c) {
  const real rho = run.flow_constants.water_density;
  // A friction velocity is sqrt(stress / density); the inner root is the magnitude of the stress
  // vector. A stress of 0.1 N/m^2 in water of 1000 kg/m^3 gives 0.01 m/s.
  const real us = std::sqrt(std::sqrt(c.tsx * c.tsx + c.tsy * c.tsy) / rho);
  // The bed value comes from taub itself, not from tbx and tby, so the streaming correction does
  // not enter the viscosity.
  const real ub = std::sqrt(run.hydro.friction.taub(i) / rho);
  c.nu = eddy_viscosity(run.hydro.q3d_settings, c.h, ub, us);
}

// Wave height of the cell, 0 without wave fields.
real wave_height(const model_run& run, int i) { return waves_present(run) ? run.coupling.waves.Whgt(i) : 0.0f; }

// Surf-zone LOG coefficients (the profile also for NONE).
log_profile_coefs surf_log(const model_run& run, int i, const cell_state& c, real& nu_b, real& s) {
  // This call fills nu_b and s, which callers pass in unset, and the coefficients on the next line
  // depend on them, so the order of the two calls matters. c.nu must already hold the result of
  // column_viscosity.
  eddy_viscosity_limited(run.hydro.q3d_settings, run.flow_constants.kin_viscosity, c.h, wave_height(run, i), c.nu,
                         nu_b, s);
  return profile_coef_b(run.flow_constants.water_density, c.h, c.tsx, c.tsy, c.tbx, c.tby, nu_b, s);
}

struct quad_coefs {
  real ax = 0, ay = 0, bx = 0, by = 0;
};
// Uses the single depth-mean viscosity c.nu, where surf_log works with a bed value and a slope.
// Run column_viscosity first, since nu starts at 0.
quad_coefs surf_quad(const model_run& run, const cell_state& c) {
  quad_coefs q;
  profile_coef_a(run.flow_constants.water_density, c.h, c.tsx, c.tsy, c.tbx, c.tby, c.nu, q.ax, q.ay, q.bx, q.by);
  return q;
}

// Inputs of the streamwise profiles.
struct stream_inputs {
  real wrx = 0, wry = 0;  // wind relative to the current
  real zs = 0, zb = 0;
  real kappa = 0;
  real tx = 0, ty = 0;
  real nb = 0, ns = 0;
};
stream_inputs streamwise_inputs(const model_run& run, int i, const cell_state& c, real kappa_in) {
  const met_params& m = run.met.settings;
  const flow_state& f = run.flow;
  stream_inputs s;
  const real wx = m.wind_field_on ? run.met.fields.windx(i) : m.curve_windx;
  const real wy = m.wind_field_on ? run.met.fields.windy(i) : m.curve_windy;
  s.wrx = wx - c.du;
  s.wry = wy - c.dv;
  // The wind-layer ratio is taken from the wind relative to the current, so wrx and wry must be
  // set before this line.
  s.zs = wind_roughness_ratio(s.wrx, s.wry, run.met.settings.drag_coef_factor);
  s.zb = apparent_roughness_ratio(run.hydro.friction.uelwc(i), f.uv(i), run.hydro.friction.cfrict(i));
  s.kappa = kappa_in;
  // With the transverse profile off, tx and ty stay 0 and the caller's kappa passes through
  // unchanged. With it on, the curvature is computed first because profile_log_d takes it to form
  // the secondary-flow amplitudes, and this serves both LOG and POWER.
  if (run.hydro.q3d_settings.transverse_profile > 0) {
    s.kappa = streamline_curvature(c.du, c.dv, f.uv(i) * f.uv(i), f.dux(i), f.duy(i), f.dvx(i), f.dvy(i));
    profile_log_d(c.h, c.du, c.dv, f.fcor(i), s.zb, s.kappa, s.tx, s.ty);
  }
  // The POWER routines take nb and ns where the LOG routines take zb and zs, so these stay 0 for
  // any other profile.
  if (run.hydro.q3d_settings.streamwise_profile == 2) {
    s.nb = minus_two_log10(s.zb);
    s.ns = minus_two_log10(s.zs);
  }
  return s;
}

// waves_present stands first so that wavediss is not indexed when it is not allocated. The result
// decides whether q3d_dispersion and q3d_profile use the surf-zone profile or the streamwise one.
bool breaking(const model_run& run, int i) { return waves_present(run) && run.coupling.waves.wavediss(i) > 0.001f; }

}  // namespace

// ---- Settings -------------------------------------------------------------------------------------

void q3d_defaults(model_run& run) {
  // The indices follow the name tables: effective velocity 1 is MEAN, streamwise 1 is LOG, and
  // surf zone 0 is NONE, which the routines below handle as LOG. Only one of the celerity and
  // shear coefficients is nonzero, as q3d_init requires.
  q3d_settings& q = run.hydro.q3d_settings;
  q.quasi3d_mode = false;
  q.quasi3d_to_flow = true;
  q.wave_current_on = false;
  q.wave_current_factor = 0.5f;
  q.wave_effective_velocity = 1;
  q.streamwise_profile = 1;
  q.transverse_profile = 0;
  q.surfzone_profile = 0;
  q.visc_base = 1.0e-4f;
  q.visc_celerity = 0.0f;
  q.visc_shear = 0.067f;
  q.visc_efficiency = 0.5f;
  q.visc_slope_base = 0.05f;
  q.visc_slope_coef = 0.0085f;
  q.nvert = 50;
  q.quasi3d_layers = false;
  q.nlayers = 3;
}

bool q3d_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  q3d_settings& q = run.hydro.q3d_settings;
  diag_state& d = run.diag;
  if (is_one_of(keyword, {"QUASI3D_MODE", "Q3D_MODE"})) {
    card_boolean(d, cards, q.quasi3d_mode);
  } else if (keyword == "QUASI3D_TO_FLOW") {
    card_boolean(d, cards, q.quasi3d_to_flow);
  } else if (is_one_of(keyword, {"QUASI3D_WAVE_CURRENT", "QUASI3D_WAVE_CURRENT_INTERACTION", "WAVE_CUR_DEV_INTER"})) {
    card_boolean(d, cards, q.wave_current_on);
  } else if (keyword == "WAVE_CUR_DEV_INTER_FACTOR") {
    q.wave_current_factor = read_real(run, cards);
    // The factor card also sets the switch: 0.5 turns the interaction on, 0 turns it off. The
    // switch has cards of its own, so whichever card is read last decides.
    q.wave_current_on = q.wave_current_factor > 1.0e-6f;
  } else if (keyword == "WAVE_EFFECTIVE_VELOCITY") {
    read_name(run, cards, effective_velocity_names, q.wave_effective_velocity);
  } else if (keyword == "STREAMWISE_PROFILE") {
    read_name(run, cards, streamwise_names, q.streamwise_profile);
  } else if (keyword == "TRANSVERSE_PROFILE") {
    read_name(run, cards, transverse_names, q.transverse_profile);
  } else if (keyword == "SURFZONE_PROFILE") {
    read_name(run, cards, surfzone_names, q.surfzone_profile);
  } else if (is_one_of(keyword, {"EDDY_VISCOSITY_VERTICAL_BASE", "EDDY_VISCOSITY_VERTICAL_CONSTANT",
                                 "EDDY_VISCOSITY_VERTICAL_BACKGROUND"})) {
    // A value of zero or below becomes 1.0e-6, so the background viscosity stays positive.
    // q3d_init may raise it further, to the kinematic viscosity.
    q.visc_base = std::max(read_real(run, cards), 1.0e-6f);
  } else if (keyword == "EDDY_VISCOSITY_VERTICAL_CELERITY") {
    q.visc_celerity = std::max(read_real(run, cards), 0.0f);
  } else if (keyword == "EDDY_VISCOSITY_VERTICAL_SHEAR") {
    q.visc_shear = std::max(read_real(run, cards), 0.0f);
  } else if (is_one_of(keyword, {"EDDY_VISCOSITY_VERTICAL_EFFICIENCY", "EDDY_VISCOSITY_VERTICAL_EFF"})) {
    q.visc_efficiency = read_real(run, cards);
  } else if (is_one_of(keyword, {"EDDY_VISCOSITY_VERTICAL_SLOPE", "EDDY_VISCOSITY_VERTICAL_SLOPE_BASE"})) {
    q.visc_slope_base = std::max(read_real(run, cards), 1.0e-6f);
  } else if (is_one_of(keyword, {"EDDY_VISCOSITY_VERTICAL_SLOPE_COEF", "EDDY_VISCOSITY_VERTICAL_SLOPE_COEFF"})) {
    q.visc_slope_coef = std::max(read_real(run, cards), 0.0f);
  } else if (is_one_of(keyword, {"VERTICAL_GRID_NUMBER", "VERTICAL_GRID_NUMBER_STATION", "STATION_VERTICAL_GRID_NUMBER",
                                 "SAVEPOINT_VERTICAL_GRID_NUMBER"})) {
    // Out-of-range counts are moved to the nearest limit rather than refused: 3 becomes 5 and 500
    // becomes 100. The count sizes sigma_grid, prof_u and prof_v in q3d_init.
    q.nvert = std::clamp(read_int(run, cards), 5, 100);
  } else if (keyword == "QUASI3D_LAYERS") {
    card_boolean(d, cards, q.quasi3d_layers);
  } else if (is_one_of(keyword,
                       {"VERTICAL_GRID_NUMBER_LAYERS", "GLOBAL_VERTICAL_GRID_NUMBER", "VERTICAL_LAYERS_NUMBER"})) {
    // At least two layers are needed because q3d_init divides by nlayers - 1. Giving a layer count
    // also turns the layer output on, even after an earlier QUASI3D_LAYERS card turned it off.
    q.nlayers = std::clamp(read_int(run, cards), 2, 10);
    q.quasi3d_layers = true;
  } else {
    // No branch has read from the card at this point, so the caller can still offer it to another
    // reader.
    return false;
  }
  return true;
}

void q3d_summary(model_run& run) {
  const q3d_settings& q = run.hydro.q3d_settings;
  // Fixed-point text, 8 characters wide with 5 decimals, keeps the numbers in one column; the
  // default base viscosity 1.0e-4 shows as 0.00010.
  auto value = [](real x) { return ff::F(x, 8, 5); };
  message_lines out;
  out.push_back("");
  out.push_back("Quasi-3D Mode:                  ON  (BETA)");
  out.push_back(std::string("  Q3D to 2DH Interaction:       ") + (q.quasi3d_to_flow ? "ON" : "OFF"));
  if (q.wave_current_on) {
    out.push_back("  Wave-current Interaction:     ON");
    out.push_back("    Factor:                    " + value(q.wave_current_factor));
  } else {
    out.push_back("  Wave-current Interaction:     OFF");
  }
  out.push_back("  Profiles:");
  out.push_back("    Streamwise:                 " + name_of(streamwise_names, q.streamwise_profile));
  out.push_back("    Transverse:                 " + name_of(transverse_names, q.transverse_profile));
  out.push_back("    Surf zone:                  " + name_of(surfzone_names, q.surfzone_profile));
  out.push_back("  Vertical Viscosity:");
  out.push_back("    Base Value:                " + value(q.visc_base));
  out.push_back("    Surface Stress Factor:     " + value(q.visc_efficiency));
  out.push_back("    Shear Coefficient:         " + value(q.visc_shear));
  out.push_back("    Celerity Coefficient:      " + value(q.visc_celerity));
  if (q.surfzone_profile == 2) {
    out.push_back("    Slope Base Value:          " + value(q.visc_slope_base));
    out.push_back("    Slope Coefficient:         " + value(q.visc_slope_coef));
  }
  for (std::string& l : out) l = trimmed(l);
  // The hold is ended by diag_release at the bottom, so a return added between the two must
  // release it as well.
  diag_hold(run.diag);
  run.diag.console.line("");
  diag_write_block(run.diag, out);
  diag_release(run.diag);
}

void q3d_init(model_run& run) {
  q3d_settings& q = run.hydro.q3d_settings;
  q3d_fields& a = run.hydro.q3d_fields;
  // Run this after the cards, since the switches and counts they set decide which arrays exist and
  // how long they are. The arrays are sized by ncellsD, while the per-cell routines visit cells 1
  // to ncells.
  const int nd = run.geometry.ncellsD;
  a.disp_xx.resize(nd, 0.0f);
  a.disp_xy.resize(nd, 0.0f);
  a.disp_yy.resize(nd, 0.0f);
  // The current deviations get storage only with the interaction on, and q3d_dispersion writes
  // them under the same switch. Turning it on after this call would leave the arrays without
  // storage.
  if (q.wave_current_on) {
    a.wc_vel_x.resize(nd, 0.0f);
    a.wc_vel_y.resize(nd, 0.0f);
  }
  if (run.sediment.settings.calc_sed) {
    a.sed_disp_x.resize(nd, run.sediment.settings.nsed, 0.0f);
    a.sed_disp_y.resize(nd, run.sediment.settings.nsed, 0.0f);
  }
  // The background vertical viscosity may not be smaller than the molecular one.
  q.visc_base = std::max(q.visc_base, run.flow_constants.kin_viscosity);
  // When both coefficients are given the celerity coefficient wins.
  if (q.visc_celerity > 1.0e-6f) q.visc_shear = 0.0f;
  if (q.visc_shear > 1.0e-6f) q.visc_celerity = 0.0f;
  a.sigma_grid.resize(q.nvert);
  // Dividing by nvert + 1 keeps the levels off the bed (0) and the surface (1): 50 levels run from
  // 1/51 to 50/51. The casts prevent integer division.
  for (int k = 1; k <= q.nvert; ++k) a.sigma_grid(k) = static_cast<real>(k) / static_cast<real>(q.nvert + 1);
  a.prof_u.resize(q.nvert, 0.0f);
  a.prof_v.resize(q.nvert, 0.0f);
  // Layer heights that were set beforehand are kept. For that reason the arrays below are sized
  // from layer_sigma itself and not from nlayers.
  if (a.layer_sigma.size() == 0) {
    a.layer_sigma.resize(q.nlayers);
    for (int k = 1; k <= q.nlayers; ++k) {
      // Evenly spaced heights from bed to surface, with the ends pulled inside the column: three
      // layers give 0, 0.5 and 1, stored as 0.02, 0.5 and 0.98.
      const real s = static_cast<real>(k - 1) / static_cast<real>(q.nlayers - 1);
      a.layer_sigma(k) = std::min(std::max(s, 0.02f), 0.98f);
    }
  }
  const int nl = a.layer_sigma.size();
  a.layer_u.resize(nl, nd, 0.0f);
  a.layer_v.resize(nl, nd, 0.0f);
  a.column_u.resize(nl, 0.0f);
  a.column_v.resize(nl, 0.0f);
}

// ---- Per-cell routines ---------------------------------------------------------------------------

void q3d_dispersion(model_run& run) {
  const q3d_settings& q = run.hydro.q3d_settings;
  q3d_fields& a = run.hydro.q3d_fields;
  const bool waves = waves_present(run);
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (run.flow.iwet(i) == 0) {
      // A dry cell is cleared and skipped before any division by its depth.
      a.disp_xx(i) = a.disp_xy(i) = a.disp_yy(i) = 0.0f;
      continue;
    }
    cell_state c = relative_current(run, i);
    if (waves) add_streaming(run, i, c);
    bool surface = false;
    // Breaking takes precedence: such a cell uses the surf-zone profile whatever streamwise
    // profile is chosen. Both stresses must be complete before column_viscosity, which derives the
    // surface friction velocity from them.
    if (breaking(run, i)) {
      add_breaking_stress(run, i, c);
      add_wind_stress(run, i, c);
      column_viscosity(run, i, c);
      if (q.surfzone_profile == 1) {
        const quad_coefs p = surf_quad(run, c);
        profile_integrals_poly(c.h, p.ax, p.ay, p.bx, p.by, a.disp_xx(i), a.disp_xy(i), a.disp_yy(i));
        // The deviation comes from the same coefficients as the integrals, so both describe one
        // profile.
        if (q.wave_current_on) profile_combination(p.ax, p.ay, p.bx, p.by, a.wc_vel_x(i), a.wc_vel_y(i));
      } else {
        real nu_b, s;
        const log_profile_coefs p = surf_log(run, i, c, nu_b, s);
        profile_integrals_log(c.h, p, a.disp_xx(i), a.disp_xy(i), a.disp_yy(i));
        if (q.wave_current_on) profile_log_shift(p, a.wc_vel_x(i), a.wc_vel_y(i));
      }
      surface = q.wave_current_on;
    } else if (q.streamwise_profile == 1 || q.streamwise_profile == 2) {
      // The 0 is the curvature used when the transverse profile is off; with it on, the computed
      // one replaces it.
      const stream_inputs s = streamwise_inputs(run, i, c, 0.0f);
      if (q.streamwise_profile == 1) {
        profile_integrals_log_b(c.h, c.du, c.dv, s.tx, s.ty, s.zb, s.wrx, s.wry, s.zs, a.disp_xx(i), a.disp_xy(i),
                                a.disp_yy(i));
        if (q.wave_current_on)
          profile_log_c(c.du, c.dv, s.tx, s.ty, s.zb, s.wrx, s.wry, s.zs, a.wc_vel_x(i), a.wc_vel_y(i));
      } else {
        profile_integrals_power(c.h, c.du, c.dv, s.tx, s.ty, s.nb, s.wrx, s.wry, s.ns, a.disp_xx(i), a.disp_xy(i),
                                a.disp_yy(i));
        if (q.wave_current_on)
          profile_linear_c(c.du, c.dv, s.tx, s.ty, s.nb, s.wrx, s.wry, a.wc_vel_x(i), a.wc_vel_y(i));
      }
      surface = q.wave_current_on;
    }
    // True only where this pass has just computed a deviation for the cell. The correction follows
    // the integrals because it is handed their dispersion coefficients together with the
    // deviation.
    if (surface) {
      profile_update(q, c.h, a.wc_vel_x(i), a.wc_vel_y(i), run.flow.us(i), run.flow.vs(i), a.disp_xx(i), a.disp_xy(i),
                     a.disp_yy(i));
    }
  }
}

void q3d_profile(model_run& run, int cell, int n, const array1<real>& sigma, q3d_cell_profile& out, array1<real>& u,
                 array1<real>& v) {
  const q3d_settings& q = run.hydro.q3d_settings;
  const int i = cell;
  if (run.flow.iwet(i) == 0) {
    for (int k = 1; k <= n; ++k) u(k) = v(k) = 0.0f;
    return;
  }
  // The reset below clears the results of an earlier call, but the curvature is carried over it,
  // because streamwise_inputs hands it back when it computes none.
  const real kappa = out.kappa;
  out = q3d_cell_profile{};
  out.kappa = kappa;
  cell_state c = relative_current(run, i);
  out.du = c.du;
  out.dv = c.dv;
  const bool waves = waves_present(run);
  if (waves) add_streaming(run, i, c);
  if (breaking(run, i)) {
    add_breaking_stress(run, i, c);
    add_wind_stress(run, i, c);
    column_viscosity(run, i, c);
    out.nu = c.nu;
    if (q.surfzone_profile == 1) {
      const quad_coefs p = surf_quad(run, c);
      profile_arrays_a(n, sigma, c.du, c.dv, p.ax, p.ay, p.bx, p.by, u, v);
      // QUAD has one viscosity over the whole depth, so the bed value equals the mean and the
      // slope is 0.
      out.nu_b = c.nu;
      out.s = 0.0f;
      out.kind = 3;
    } else {
      const log_profile_coefs p = surf_log(run, i, c, out.nu_b, out.s);
      profile_arrays_b(n, sigma, c.du, c.dv, p, u, v);
      out.kind = 4;
    }
    // A breaking cell ends here, so its wind, roughness and secondary-flow results stay at the 0
    // of the reset.
    return;
  }
  const stream_inputs s = streamwise_inputs(run, i, c, kappa);
  out.wrx = s.wrx;
  out.wry = s.wry;
  out.zs = s.zs;
  out.zb = s.zb;
  out.kappa = s.kappa;
  out.tx = s.tx;
  out.ty = s.ty;
  if (q.streamwise_profile == 1) {
    profile_arrays_c(n, sigma, c.du, c.dv, s.tx, s.ty, s.zb, s.wrx, s.wry, s.zs, u, v);
    out.kind = 1;
  } else if (q.streamwise_profile == 2) {
    profile_arrays_d(n, sigma, c.du, c.dv, s.tx, s.ty, s.nb, s.wrx, s.wry, s.ns, u, v);
    out.kind = 2;
  }
}

void q3d_layer_profiles(model_run& run) {
  q3d_fields& a = run.hydro.q3d_fields;
  const int nl = a.layer_sigma.size();
  // One record serves the whole loop because its scalar results are not used afterwards; only the
  // velocities are kept.
  q3d_cell_profile scalars;
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    for (int j = 1; j <= nl; ++j) {
      // The old layer values are loaded first because q3d_profile may leave its arrays untouched.
      // Without this copy, such a cell would receive the values of the cell before it.
      a.column_u(j) = a.layer_u(j, i);
      a.column_v(j) = a.layer_v(j, i);
    }
    q3d_profile(run, i, nl, a.layer_sigma, scalars, a.column_u, a.column_v);
    for (int j = 1; j <= nl; ++j) {
      a.layer_u(j, i) = a.column_u(j);
      a.layer_v(j, i) = a.column_v(j);
    }
  }
}

void q3d_sed_dispersion(model_run& run) {
  q3d_fields& a = run.hydro.q3d_fields;
  const int nsed = run.sediment.settings.nsed;
  const sed_conc_state& conc = run.sediment.conc;
  const bool waves = waves_present(run);
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (run.flow.iwet(i) == 0) {
      // The flux arrays get storage in q3d_init only when sediment transport is on, so this
      // routine depends on that setting.
      for (int k = 1; k <= nsed; ++k) a.sed_disp_x(i, k) = a.sed_disp_y(i, k) = 0.0f;
      continue;
    }
    cell_state c = relative_current(run, i);
    // Here the wave stress is added wherever wave fields exist, without the breaking threshold,
    // and bed streaming is left out.
    if (waves) add_breaking_stress(run, i, c);
    add_wind_stress(run, i, c);
    column_viscosity(run, i, c);
    // The quadratic coefficients are used whatever surf-zone profile is chosen. They belong to the
    // cell and not to a size class, so one set serves all the classes; only the concentration,
    // fall velocity and epsk change in the loop.
    const quad_coefs p = surf_quad(run, c);
    for (int k = 1; k <= nsed; ++k) {
      profile_integrals_exp(c.h, p.ax, p.ay, p.bx, p.by, conc.crefk(i, k), run.sediment.classes.wsfall(k),
                            conc.epsk(i, k), a.sed_disp_x(i, k), a.sed_disp_y(i, k));
    }
  }
}

void q3d_surface_current(model_run& run, array1<real>& surf_u, array1<real>& surf_v) {
  const q3d_settings& q = run.hydro.q3d_settings;
  q3d_fields& a = run.hydro.q3d_fields;
  const bool waves = waves_present(run);
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (run.flow.iwet(i) == 0) {
      surf_u(i) = surf_v(i) = 0.0f;
      continue;
    }
    cell_state c = relative_current(run, i);
    // The choice depends on wave fields being present at all, not on breaking: with waves, every
    // wet cell takes the surf-zone profile.
    if (!waves) {
      const stream_inputs s = streamwise_inputs(run, i, c, 0.0f);
      if (q.streamwise_profile == 1) {
        profile_log_c(c.du, c.dv, s.tx, s.ty, s.zb, s.wrx, s.wry, s.zs, a.wc_vel_x(i), a.wc_vel_y(i));
      } else if (q.streamwise_profile == 2) {
        profile_linear_c(c.du, c.dv, s.tx, s.ty, s.nb, s.wrx, s.wry, a.wc_vel_x(i), a.wc_vel_y(i));
      }
    } else {
      add_streaming(run, i, c);
      add_breaking_stress(run, i, c);
      add_wind_stress(run, i, c);
      column_viscosity(run, i, c);
      if (q.surfzone_profile == 1) {
        const quad_coefs p = surf_quad(run, c);
        profile_combination(p.ax, p.ay, p.bx, p.by, a.wc_vel_x(i), a.wc_vel_y(i));
      } else {
        real nu_b, s;
        profile_log_shift(surf_log(run, i, c, nu_b, s), a.wc_vel_x(i), a.wc_vel_y(i));
      }
    }
    // wc_vel_x and wc_vel_y hold the surface deviation, and adding the relative current gives the
    // surface velocity. They are the arrays q3d_dispersion fills, so calling this routine replaces
    // its values in wet cells.
    surf_u(i) = a.wc_vel_x(i) + c.du;
    surf_v(i) = a.wc_vel_y(i) + c.dv;
  }
}

void q3d_wave_current(model_run& run, array1<real>& wav_u, array1<real>& wav_v) {
  const q3d_settings& q = run.hydro.q3d_settings;
  const bool waves = waves_present(run);
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (run.flow.iwet(i) == 0) {
      wav_u(i) = wav_v(i) = 0.0f;
      continue;
    }
    cell_state c = relative_current(run, i);
    // Without wave fields there is no wave number to weight by: the
    // wave-weighted current is the relative current itself.
    real cx = 0.0f, cy = 0.0f;
    if (waves) {
      // The wave number is 2 pi over the wave length: 20 m gives about 0.314 per metre. The length
      // must not be 0.
      const real k = two_pi / run.coupling.waves.Wlen(i);
      add_streaming(run, i, c);
      add_breaking_stress(run, i, c);
      add_wind_stress(run, i, c);
      column_viscosity(run, i, c);
      if (q.surfzone_profile == 1) {
        const quad_coefs p = surf_quad(run, c);
        // The deviation goes into the local cx and cy, so unlike q3d_surface_current this routine
        // leaves wc_vel_x and wc_vel_y alone and works without their storage.
        profile_hyperbolic_a(c.h, p.ax, p.ay, p.bx, p.by, k, cx, cy);
      } else {
        real nu_b, s;
        profile_hyperbolic_b(c.h, surf_log(run, i, c, nu_b, s), k, cx, cy);
      }
    }
    wav_u(i) = c.du + cx;
    wav_v(i) = c.dv + cy;
  }
}

}  // namespace xur
