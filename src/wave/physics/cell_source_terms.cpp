#include "wave/physics/cell_source_terms.h"

#include <algorithm>
#include <cmath>

#include "run/model_run.h"
#include "wave/physics/breaking_formula.h"
#include "wave/physics/dispersion_current.h"
#include "wave/physics/reflection_lookup.h"

namespace xur {

namespace {

// Entries of an equation.
enum entry : int { self = 1, row_below = 2, row_above = 3, bin_below = 4, bin_above = 5 };

// Adds the reflected coefficient R of variable p to the entry that already
// links its mirror p_mirror (a bin of the same row; 0 when the mirrored bin
// lies outside the bins in use), or makes it the coefficient of the free
// entry, the one towards the wall.
void add_reflection(wave_column_state& col, int p, int p_mirror, entry free, real R) {
  if (p_mirror == p) {
    col.sys_coef(self, p) += R;
  } else if (p_mirror != 0 && p_mirror == p - 1) {
    col.sys_coef(bin_below, p) += R;
  } else if (p_mirror != 0 && p_mirror == p + 1) {
    col.sys_coef(bin_above, p) += R;
  } else {
    col.sys_coef(free, p) = R;
    col.sys_link(free, p) = p_mirror;
  }
}

// The dispersion relation at one face of a direction bin, with the rate
// d sigma / dh = g k^2 / (2 sigma cosh^2 kh) of depth refraction.
struct bin_face {
  wave_kinematics w;
  real kh = 0.0f;    // k times the depth
  real dsig = 0.0f;  // 1/s per m
};

bin_face face_of(const wave_kinematics& w, real depth, real g) {
  bin_face f;
  f.w = w;
  f.kh = depth * w.k;
  const real ch = std::cosh(std::min(f.kh, 10.0f));
  f.dsig = g * w.k * w.k / (2.0f * w.sigma * ch * ch);
  return f;
}

// The means over a bin's two faces that the sources use, with the
// hyperbolic functions of the mean kh that every bin needs.
struct bin_means {
  real kbar = 0.0f, cgbar = 0.0f, nbar = 0.0f, khbar = 0.0f;
  real tanh_kh = 0.0f;      // tanh(khbar), whitecapping
  real sinh_kh_fric = 0.0f; // sinh(min(khbar, 5)), bottom friction
};

bin_means means_of(const bin_face& lo, const bin_face& hi) {
  bin_means m;
  m.kbar = 0.5f * (lo.w.k + hi.w.k);
  m.cgbar = 0.5f * (lo.w.cg + hi.w.cg);
  m.nbar = (lo.w.cg + hi.w.cg) / (lo.w.c + hi.w.c);
  m.khbar = 0.5f * (lo.kh + hi.kh);
  m.tanh_kh = std::tanh(m.khbar);
  m.sinh_kh_fric = std::sinh(std::min(m.khbar, 5.0f));
  return m;
}

// What every row and bin of one call shares: the parts of the model it
// reads, the march's geometry and the frequency's source coefficients.
struct call_scope {
  model_run& run;
  wave_column_state& col;
  march_inputs& in;
  const wave_pass& pass;
  const wave_options& opt;
  const wave_input_fields& fields;
  const march_run& at;

  real g = 0.0f, two_pi = 0.0f, dth = 0.0f;
  int d1 = 0, d2 = 0, nd = 0;  // the bins in use and their count
  real dxm = 0.0f;             // m, the march step
  bool forward = true;

  real omega = 0.0f;
  real a_nl = 0.0f, b_nl = 0.0f;  // nonlinear transfer across bins and frequencies
  real cf0 = 0.0f;                // bottom friction
  real w0 = 0.0f;                 // m/s, the wind when the call starts
  real ramp = 0.0f;               // wind growth over the first columns
  real cw1 = 0.0f, cw3 = 0.0f, cw4 = 0.0f, c_lim = 10.0f;
  bool cw1_raised = false;        // cw1 is raised once per call under wind with nonln 1
  real rdir = 1.0f;               // wind growth of a merged window of bins
  real kp = 0.0f;                 // diffusion: 1e-4 times the diffraction coefficient
  bool turning_damped = false;
  int b0 = 0;                     // bin of the mirror angle, less b and the wall's shift
  real theta0 = 0.0f;             // radians: the angle of bin d1 - 1 for the wind
  breaking_fn breaking = nullptr;

  real theta_of_bin(int b) const { return theta0 + static_cast<real>(b - d1 + 1) * dth; }
};

// Every entry of the run's n variables to nothing.
void clear_system(wave_column_state& col, int n) {
  for (int p = 1; p <= n; ++p) {
    for (int k = 1; k <= 5; ++k) {
      col.sys_coef(k, p) = 0.0f;
      col.sys_link(k, p) = 0;
    }
    col.sys_rhs(p) = 0.0f;
  }
}

// The frequency's coefficients of nonlinear transfer, bottom friction,
// wind growth and whitecapping; wider cells than 300 m grow and break less.
void frequency_coefs(call_scope& s, const wave_model& wave) {
  const march_run& at = s.at;
  const real g = s.g, two_pi = s.two_pi, dth = s.dth, df = at.df;
  const real omega = two_pi * at.f;
  s.omega = omega;
  s.a_nl = 2.0f * std::pow(omega, 8.0f) / ((two_pi * dth) * (two_pi * dth) * df * df * df * g);
  s.b_nl = 0.5f * std::pow(omega, 5.0f) / (two_pi * two_pi * df * df * df * df * g);
  s.cf0 = 0.5f * omega * omega / std::sqrt(g);

  const wave_pass& pass = s.pass;
  s.w0 = wave.spectrum.rec_wind_speed;
  s.ramp = std::tanh(50.0f * static_cast<real>(at.i) / pass.dx_oriented(1));
  s.cw1 = 2.0e-5f * omega * omega / (g * dth * 0.03f);
  s.cw3 = 0.01f * std::pow(omega, 3.5f) / (g * dth * df);
  if (pass.dx_oriented(at.i) > 300.0f) {
    s.cw1 *= std::sqrt(300.0f / pass.dx_oriented(at.i));
    s.cw3 *= std::pow(300.0f / pass.dx_oriented(at.i), 0.6f);
  }
  if (s.w0 >= 0.1f) {
    const real x = std::min(1.25f, 3.0f * s.in.wind_peak) / omega;
    s.cw4 = std::pow(omega, 5.0f) * std::exp(0.74f * std::min(10.0f, x * x * x * x)) / (0.03f * dth);
    s.c_lim = pass.hs_incident < 0.5f ? 1.5f : 10.0f;
  }
  s.rdir = pass.merge_flag == 2
               ? std::pow(static_cast<real>(wave.spectrum.nd + 1) / static_cast<real>(s.d2 + 1), 1.4f)
               : 1.0f;
}

// The diffusion scale 1e-4 kappa: the diffraction coefficient, at most 1
// in the source columns and wherever the driver's flag is off.
real diffusion_scale(const wave_pass& pass, const wave_options& opt, const march_run& at) {
  real kappa = opt.akap;
  if (at.i <= at.source_column && kappa >= 1.0f) kappa = 1.0f;
  // The driver keeps one flag fewer than the widest grid has columns; a
  // flag holds for every later column, so the last one stands for the rest.
  if (pass.col_flag2(std::min(at.i, pass.col_flag2.size())) == 0) kappa = std::min(1.0f, kappa);
  return 1.0e-4f * kappa;
}

// Whether the turning rate is damped: with igrav 2 or more, or with igrav
// 1 where the run has at least two reflecting end rows.
bool turning_is_damped(const wave_pass& pass, const wave_options& opt, const march_run& at) {
  int nwall = 0;
  if (opt.igrav == 1) {
    for (int j = at.q; j <= at.r; ++j) {
      nwall += pass.cell_type(at.i, j) == cell_wall_below || pass.cell_type(at.i, j) == cell_wall_above;
    }
  }
  return opt.igrav >= 2 || (opt.igrav == 1 && nwall >= 2);
}

// The sines and cosines at the faces of every bin, once for the call.
void prepare_bin_faces(bin_trig& trig, const wave_pass& pass, int d1, int d2, real dth) {
  for (int b = d1; b <= d2; ++b) {
    const real th_lo = pass.dir_angle(b) - 0.5f * dth;
    const real th_hi = pass.dir_angle(b) + 0.5f * dth;
    trig.sin_lo(b) = std::sin(th_lo);
    trig.cos_lo(b) = std::cos(th_lo);
    trig.sin_hi(b) = std::sin(th_hi);
    trig.cos_hi(b) = std::cos(th_hi);
  }
  trig.wind_cos_made = false;
  trig.wind_half_made = false;
}

// Differences of the current and the depth over a cell from its corners
// (corner (i, j) the lower left one), and the current through its faces.
struct cell_gradients {
  real du_x = 0.0f, dv_x = 0.0f, dh_x = 0.0f;
  real du_y = 0.0f, dv_y = 0.0f, dh_y = 0.0f;
  real ux_lo = 0.0f, ux_hi = 0.0f, vy_lo = 0.0f, vy_hi = 0.0f;
};

inline cell_gradients cell_gradients_at(const wave_pass& pass, int i, int j) {
  const array2<real>& U = pass.cur_u_face;
  const array2<real>& V = pass.cur_v_face;
  const array2<real>& Hn = pass.depth_corner;
  auto across_x = [i, j](const array2<real>& a) {
    return 0.5f * ((a(i + 1, j) + a(i + 1, j + 1)) - (a(i, j) + a(i, j + 1)));
  };
  auto across_y = [i, j](const array2<real>& a) {
    return 0.5f * ((a(i, j + 1) + a(i + 1, j + 1)) - (a(i, j) + a(i + 1, j)));
  };
  cell_gradients gr;
  gr.du_x = across_x(U), gr.dv_x = across_x(V), gr.dh_x = across_x(Hn);
  gr.du_y = across_y(U), gr.dv_y = across_y(V), gr.dh_y = across_y(Hn);
  gr.ux_lo = 0.5f * (U(i, j) + U(i, j + 1));
  gr.ux_hi = 0.5f * (U(i + 1, j) + U(i + 1, j + 1));
  gr.vy_lo = 0.5f * (V(i, j) + V(i + 1, j));
  gr.vy_hi = 0.5f * (V(i, j + 1) + V(i + 1, j + 1));
  return gr;
}

// A reflecting end row: its wall below (first row) or above (last row),
// with the wall's coefficient Kr, its angle theta_r and the bins' shift
// trunc(2 theta_r / dth) towards the mirror.
struct wall_reflection {
  bool below = false, above = false;
  real kr = 0.0f;
  real theta_r = 0.0f;  // radians
  int mirror_shift = 0;
};

inline wall_reflection wall_reflection_at(const call_scope& s, int j, int t) {
  const march_run& at = s.at;
  wall_reflection w;
  w.below = j == at.q && (t == cell_wall_below || t == cell_lee_wall_below);
  w.above = j == at.r && (t == cell_wall_above || t == cell_lee_wall_above);
  if (w.below || w.above) {
    w.kr = s.pass.fref_on ? reflection_coef_at(s.run, at.i, j) : 0.0f;
    w.theta_r = reflection_angle_at(s.run, at.i, j) * s.run.wave.consts.deg_to_rad;
    w.mirror_shift = static_cast<int>(2.0f * w.theta_r / s.dth);
  }
  return w;
}

// What one row j of the run brings to its bins' equations.
struct row_sources {
  int j = 0, rho = 0, t = 0;  // the row, its place in the run and its cell type
  real d = 0.0f, dy = 0.0f, dc = 0.0f;  // m: depth, row height, depth of at least 0.01 m
  real wind = 0.0f, wind_dir = 0.0f;    // m/s, radians
  bool nonlinear = false;
  real a_s = 0.0f, b_s = 0.0f;          // nonlinear transfer scaled to the row
  real h_prev = 0.0f;                   // m, the wave height behind the row
  real mc = 0.0f;                       // mud
  real ky = 0.0f;                       // diffusion across the rows
  cell_gradients grad;
  real qb = 0.0f;                       // depth-limited breaking
  real ref_height = 0.0f, friction_h = 0.0f, friction = 0.0f;
  real phi = 0.0f;                      // the turning rate's scale
  bool interior = false, no_inflow = false;
  wall_reflection wall;
  real peak_half_cos = 0.0f;
};

// The row's wind: the record's, or the wind field's at the cell, which
// then becomes the record's.
inline void row_wind(call_scope& s, row_sources& row) {
  wave_model& wave = s.run.wave;
  row.wind = wave.spectrum.rec_wind_speed;
  row.wind_dir = s.in.rec_wind_dir;
  if (s.in.wind_count > 0) {
    const real wx = s.fields.wind_u(s.at.i, row.j);
    const real wy = s.fields.wind_v(s.at.i, row.j);
    row.wind = std::sqrt(wx * wx + wy * wy);
    row.wind_dir = std::atan2(wy, wx);
    wave.spectrum.rec_wind_speed = row.wind;
    s.in.rec_wind_dir = row.wind_dir;
  }
}

// Nonlinear transfer, with nonln 1: scaled by the depth and by the ratio
// rf of the peak frequency to this one, and on only below c_lim.
inline void nonlinear_scales(call_scope& s, row_sources& row, real rf) {
  if (s.opt.nonln != 1) return;
  if (row.wind > 0.1f && !s.cw1_raised) {
    s.cw1 *= 1.5f;
    s.cw1_raised = true;
  }
  const real d = row.d;
  const real m = std::min(std::tanh((d / 100.0f) * (d / 100.0f)),
                          std::cosh(std::min(9.424f, s.omega * s.omega * std::fabs(d) / s.g)) / 6200.0f);
  const real sc = std::pow(std::min(s.c_lim, rf), 12.0f) * m * m;
  row.nonlinear = rf < s.c_lim;
  row.a_s = s.a_nl * sc;
  row.b_s = s.b_nl * sc;
}

// Bottom friction: the field's coefficient, above 0.08 eased under waves
// high for the depth.
inline void bottom_friction(const call_scope& s, row_sources& row) {
  const int i = s.at.i;
  const wave_results& res = s.run.wave.results;
  row.friction_h = i >= 2 ? res.prop_height(i - 1, row.j) / std::sqrt(row.dc) : 0.01f;
  row.friction = s.fields.fric_field(i, row.j);
  if (row.friction > 0.08f && row.friction_h > 0.5f) {
    row.friction = 0.08f + (row.friction - 0.08f) * (s.in.peak_period < 8.0f ? 0.5f : 0.25f);
  }
}

// The wind's angle to every bin, when the wind turned since the last row.
inline void wind_angles(const call_scope& s, bin_trig& trig, real wind, real wind_dir) {
  if (!trig.wind_cos_made || trig.wind_cos_dir != wind_dir) {
    for (int b = s.d1; b <= s.d2; ++b) trig.wind_cos(b) = std::cos(wind_dir - s.theta_of_bin(b));
    trig.wind_cos_dir = wind_dir;
    trig.wind_cos_made = true;
  }
  if (s.forward && wind >= 0.1f && (!trig.wind_half_made || trig.wind_half_dir != wind_dir)) {
    for (int b = s.d1; b <= s.d2; ++b) trig.wind_half_cos(b) = std::cos(0.5f * (wind_dir - s.theta_of_bin(b)));
    trig.wind_half_dir = wind_dir;
    trig.wind_half_made = true;
  }
}

// Everything of row j the bins share, in the order the sources need it.
inline row_sources row_sources_at(call_scope& s, int j) {
  const march_run& at = s.at;
  const int i = at.i;
  const wave_pass& pass = s.pass;
  const wave_model& wave = s.run.wave;
  const wave_results& res = wave.results;
  const real g = s.g, omega = s.omega;

  row_sources row;
  row.j = j;
  row.rho = j - at.q;
  row.t = pass.cell_type(i, j);
  row.d = pass.depth_oriented(i, j);
  row.dy = pass.dy_oriented(j);

  const real period = i >= 2 ? res.Period(i - 1, j) : (wave.grid.max_depth < 0.01f ? 1.0f : s.in.peak_period);
  real rf = s.two_pi / (period * omega);
  row_wind(s, row);
  if (row.wind > 0.1f) rf = s.two_pi / ((period + 1.0f) * omega);
  nonlinear_scales(s, row, rf);

  row.h_prev = i >= 2 ? res.prop_height(i - 1, j) : pass.hs_incident;
  const real mud_share = std::min(1.0f, row.h_prev / (std::fabs(row.d) + 0.01f));
  row.mc = s.opt.imud < 0 ? std::sqrt(2.0f * s.fields.mud_field(i, j) / omega) * mud_share
                          : s.fields.mud_field(i, j) * mud_share;
  row.ky = 2.0f * s.kp / (omega * row.dy * row.dy);
  row.dc = std::max(0.01f, row.d);
  row.grad = cell_gradients_at(pass, i, j);

  row.qb = s.breaking(s.run, row.t, i, row.rho + 1, j);

  row.ref_height = pass.row_height_ref(j);
  bottom_friction(s, row);
  const real h_prev = row.h_prev, wind = row.wind;
  row.phi = s.turning_damped ? std::tanh(5.0f * at.f * h_prev * h_prev) *
                                   std::tanh(std::sqrt(g * h_prev) / (wind + 0.01f)) / s.dth
                             : 1.0f / s.dth;
  row.interior = j != at.q && j != at.r;
  row.no_inflow = row.t >= cell_lee_wall_below && row.t <= cell_side_lee;
  row.wall = wall_reflection_at(s, j, row.t);
  wind_angles(s, s.col.trig, row.wind, row.wind_dir);
  return row;
}

// Speeds through the faces of bin b's cell, from the corner speeds (corner
// rho + 1 lies below the row, rho + 2 above it; edge 1 is node column i,
// edge 2 node column i + 1), the transports Fx and Fy and the diffusion
// Dx along the march.
struct bin_transport {
  real cgy_lo = 0.0f, cy_lo = 0.0f;
  real ccgy_lo = 0.0f, ccgy_hi = 0.0f, ccg = 0.0f;
  real fx_lo = 0.0f, fx_hi = 0.0f, fy_lo = 0.0f, fy_hi = 0.0f;
  real dx_diff = 0.0f;
};

inline bin_transport transport_at(const call_scope& s, const row_sources& row, int b) {
  const array3<corner_speed>& cs = s.col.corner_speeds;
  const int rho = row.rho;
  const real cos_t = s.pass.dir_cos(b);
  const real sin_t = s.pass.dir_sin(b);
  const real dxm = s.dxm, dy = row.dy;
  const corner_speed& lo1 = cs(rho + 1, 1, b);
  const corner_speed& hi1 = cs(rho + 2, 1, b);
  const corner_speed& lo2 = cs(rho + 1, 2, b);
  const corner_speed& hi2 = cs(rho + 2, 2, b);
  const real cgx_lo = 0.5f * (lo1.cg + hi1.cg);
  const real cgx_hi = 0.5f * (lo2.cg + hi2.cg);
  const real cgy_lo = 0.5f * (lo1.cg + lo2.cg);
  const real cgy_hi = 0.5f * (hi1.cg + hi2.cg);
  const real cy_lo = 0.5f * (lo1.c + lo2.c);
  const real cy_hi = 0.5f * (hi1.c + hi2.c);
  bin_transport tr;
  tr.cgy_lo = cgy_lo;
  tr.cy_lo = cy_lo;
  tr.ccgy_lo = cy_lo * cgy_lo;
  tr.ccgy_hi = cy_hi * cgy_hi;
  tr.ccg = 0.5f * (tr.ccgy_lo + tr.ccgy_hi);
  const real sx_lo = lo1.c + hi1.c;
  const real sx_hi = lo2.c + hi2.c;

  const cell_gradients& gr = row.grad;
  tr.fx_lo = (cos_t * cgx_lo + gr.ux_lo) / dxm;
  tr.fx_hi = std::max(0.0f, (cos_t * cgx_hi + gr.ux_hi) / dxm);
  tr.fy_lo = (sin_t * cgy_lo + gr.vy_lo) / dy;
  tr.fy_hi = (sin_t * cgy_hi + gr.vy_hi) / dy;
  tr.dx_diff =
      0.5f * s.kp / s.omega * (0.5f * (0.5f * (sx_hi + sx_lo * cgx_lo) + cgx_hi) / (dy * dy) + tr.ccg / (dxm * dxm));
  return tr;
}

// The turning rate c_theta at a bin face of direction (cos c, sin s),
// wavenumber k and depth refraction rate dsig.
inline real turning_rate(const row_sources& row, real dxm, real s, real c, real k, real dsig) {
  const cell_gradients& gr = row.grad;
  const real dy = row.dy;
  return row.phi * ((s * c * gr.du_x + s * s * gr.dv_x) / dxm - (s * c * gr.dv_y + c * c * gr.du_y) / dy +
                    dsig * (s * gr.dh_x / dxm - c * gr.dh_y / dy) / k);
}

// Whitecapping of action n0, by its steepness against the wind.
inline real whitecapping(const call_scope& s, const row_sources& row, const bin_transport& tr, const bin_means& mean,
                         real n0, real wind_cos) {
  const real wind = row.wind, cgy_lo = tr.cgy_lo;
  const real steep = n0 > 0.0f ? 2.0f * std::sqrt(s.omega * n0) / tr.cy_lo : 0.0f;
  const real gust = std::min(
      2.0f, (1.0f + 0.3f * wind) / std::sqrt(wind * wind + 2.0f * wind * cgy_lo * wind_cos + cgy_lo * cgy_lo + 0.1f));
  real wc = cgy_lo * s.cw3 * gust * std::pow(steep, 1.5f) / mean.tanh_kh;
  if (s.forward) wc /= 1.0f + 5.0f * std::tanh(row.ref_height);
  return wc;
}

// Wind growth Gw of bin b, forward only, and the wind-sea floor that
// raises n0 and the row's action in place.
inline real wind_growth(const call_scope& s, const row_sources& row, const bin_transport& tr, int b, real wind_cos,
                        real& n0) {
  const real wind = row.wind, d = row.d, cgy_lo = tr.cgy_lo;
  real gw = 0.0f;
  if (!(s.forward && wind >= 0.1f)) return gw;
  real urel = s.w0 * s.ramp * wind_cos - cgy_lo;
  if (d < 5.0f) urel *= 2.0f - std::tanh(d / 2.0f);
  real u_plus = std::max(0.0f, urel);
  if (s.opt.nonln == 1) u_plus = std::max(1.0f, u_plus);
  const real ratio = wind > cgy_lo ? wind / cgy_lo : 1.0f;
  real nw = s.cw4 != 0.0f ? s.in.wind_weights(b) * u_plus * s.rdir / (ratio * s.cw4) : 0.0f;
  gw = s.cw1 * u_plus * std::log10(ratio) / ratio;
  if (s.at.i >= 2) {
    gw /= 0.5f * (1.0f - std::tanh(d / 5.0f)) + 0.8f + 3.0f * std::tanh(row.ref_height);
    const real c = row.peak_half_cos * s.col.trig.wind_half_cos(b);
    const real c2 = c * c;
    const real c4 = c2 * c2;
    gw *= c4 * c4 * c2;
    if (s.pass.depth_oriented(s.at.i - 1, row.j) < 0.1f) nw = 0.0f;
  }
  n0 = std::max(n0, nw);
  s.col.row_action(row.j, b) = n0;
  return gw;
}

// The diagonal a less the nonlinear transfer across the neighbouring bins
// (in intermediate depth) and the neighbouring frequencies.
inline real nonlinear_transfer(const call_scope& s, const row_sources& row, const bin_means& mean, int b, real n0,
                               real a) {
  const wave_column_state& col = s.col;
  const int j = row.j, fi = s.at.fi;
  const real kbar = mean.kbar, nbar = mean.nbar, khbar = mean.khbar;
  const real nc = n0 + 1.0e-10f;
  const real k3 = kbar * kbar * kbar;
  if (khbar < s.run.wave.consts.pi) {
    const real x = (0.5f * ((2.0f * nbar - 1.0f) * (2.0f * nbar - 1.0f) * std::cosh(std::min(2.0f * khbar, 10.0f)) +
                            1.0f) /
                        (nbar * nbar) -
                    1.0f) /
                   (nbar * s.omega);
    const real nl = b == s.d1 ? n0 : col.row_action(j, b - 1);
    const real nu = b == s.d2 ? n0 : col.row_action(j, b + 1);
    const real n4 = nbar * nbar * nbar * nbar;
    a -= row.a_s * k3 * x * n4 * (nl * nl * nl - 2.0f * n0 * n0 * n0 + nu * nu * nu) / nc;
  }
  const real em = col.col_spectrum(j, fi, b);
  const real el = fi > 1 ? col.col_spectrum(j, fi - 1, b) : 0.0f;
  const real eu = fi < s.pass.nf ? col.col_spectrum(j, fi + 1, b) : 0.0f;
  const real n5 = nbar * nbar * nbar * nbar * nbar;
  a -= row.b_s * k3 * n5 * (3.0f * eu * eu * eu - el * el * el - 2.0f * em * em * em) / nc;
  return a;
}

// The coefficients of one equation and its right-hand side.
struct bin_equation {
  real a = 0.0f, e2 = 0.0f, e3 = 0.0f, e4 = 0.0f, e5 = 0.0f;
  real rhs = 0.0f;
};

// Writes equation p of bin b in row j: entries 1, 4 and 5 as in an
// interior row, 2 and 3 by the row's place; a side end row (cell_side)
// folds its missing neighbour into the diagonal, a mirrored or lee side
// end row (cell_side_mirrored, cell_side_lee) drops it.
inline void write_equation(const call_scope& s, const row_sources& row, int b, int p, const bin_equation& eq) {
  wave_column_state& col = s.col;
  const int j = row.j, q = s.at.q, r = s.at.r, t = row.t, nd = s.nd;
  col.sys_rhs(p) = row.no_inflow ? 0.0f : eq.rhs;
  col.sys_coef(self, p) = eq.a;
  col.sys_link(self, p) = p;
  if (b > s.d1) {
    col.sys_coef(bin_below, p) = eq.e4;
    col.sys_link(bin_below, p) = p - 1;
  }
  if (b < s.d2) {
    col.sys_coef(bin_above, p) = eq.e5;
    col.sys_link(bin_above, p) = p + 1;
  }
  if (j != q) {
    col.sys_coef(row_below, p) = eq.e2;
    col.sys_link(row_below, p) = p - nd;
  }
  if (j != r) {
    col.sys_coef(row_above, p) = eq.e3;
    col.sys_link(row_above, p) = p + nd;
  }
  if (j == q) {
    if (t == cell_side) {
      col.sys_coef(self, p) += eq.e2;
    } else if (t != cell_side_mirrored && t != cell_side_lee) {
      col.sys_coef(row_below, p) = eq.e2;  // the row below lies outside the run: link 0
    }
  }
  if (j == r) {
    if (t == cell_side) {
      col.sys_coef(self, p) += eq.e3;
    } else if (t != cell_side_mirrored && t != cell_side_lee) {
      col.sys_coef(row_above, p) = eq.e3;
    }
  }
}

// At a reflecting end row the coupling towards the wall, times Kr^2, links
// the bin at the angle 2 theta_r - theta_b, b0 - b + trunc(2 theta_r / dth).
inline void reflect_at_wall(const call_scope& s, const wall_reflection& wall, int b, int p, const bin_equation& eq) {
  const real theta_b = s.theta_of_bin(b);
  const real kr = wall.kr, theta_r = wall.theta_r;
  const real R = wall.below ? (theta_b >= theta_r ? eq.e2 * kr * kr : 0.0f) : (theta_b <= theta_r ? eq.e3 * kr * kr : 0.0f);
  const int bm = s.b0 - b + wall.mirror_shift;
  const int pm = bm >= s.d1 && bm <= s.d2 ? p + (bm - b) : 0;
  add_reflection(s.col, p, pm, wall.below ? row_below : row_above, R);
}

// The equation of bin b of the row, its faces' dispersion lo and hi.
inline void assemble_bin(call_scope& s, const row_sources& row, int b, const bin_face& lo, const bin_face& hi,
                         const bin_means& mean) {
  wave_column_state& col = s.col;
  const int p = row.rho * s.nd + (b - s.d1) + 1;
  const bin_transport tr = transport_at(s, row, b);
  const real kbar = mean.kbar, cgbar = mean.cgbar, khbar = mean.khbar;
  const real kt = s.kp * kbar * cgbar / (s.dth * s.dth);
  const bin_trig& trig = col.trig;
  const real ct_lo = turning_rate(row, s.dxm, trig.sin_lo(b), trig.cos_lo(b), lo.w.k, lo.dsig);
  const real ct_hi = turning_rate(row, s.dxm, trig.sin_hi(b), trig.cos_hi(b), hi.w.k, hi.dsig);
  const real dy_diff = row.ky * tr.ccg;

  real n0 = col.row_action(row.j, b);
  const real wind_cos = trig.wind_cos(b);
  real wc = whitecapping(s, row, tr, mean, n0, wind_cos);
  const real gw = wind_growth(s, row, tr, b, wind_cos, n0);

  const real shallow = mean.sinh_kh_fric;
  const real df_fric = row.friction_h * row.friction * s.cf0 / (shallow * shallow);
  real gr = gw * std::sqrt(s.rdir);
  if (s.pass.plane_mode == plane_quiet_sides && row.t == cell_side) {
    gr = 0.0f;
    wc = 0.0f;
  }
  if (row.wind < 0.01f && s.forward) wc = 0.0f;
  const real dd = std::max(row.qb, wc);
  const real tm = s.opt.imud >= 0
                      ? 4.0f * s.omega * s.omega * row.mc / (tr.cy_lo * tr.cy_lo)
                      : kbar * kbar * row.mc * cgbar / (2.0f * khbar + std::sinh(std::min(2.0f * khbar, 5.0f)));

  bin_equation eq;
  real a = tm + tr.fx_hi + dy_diff + df_fric - gr + dd;
  if (row.nonlinear) a = nonlinear_transfer(s, row, mean, b, n0, a);
  a += std::max(tr.fy_hi, 0.0f) + std::max(-tr.fy_lo, 0.0f) + std::max(ct_hi, 0.0f) + std::max(-ct_lo, 0.0f);
  if (row.interior) a += tr.dx_diff;
  a += 2.0f * kt;
  eq.a = a;
  eq.e2 = row.ky * (0.5f * tr.ccg - tr.ccgy_lo) - std::max(tr.fy_lo, 0.0f);
  eq.e3 = row.ky * (0.5f * tr.ccg - tr.ccgy_hi) + std::min(tr.fy_hi, 0.0f);
  eq.e4 = -std::max(ct_lo, 0.0f) - kt;
  eq.e5 = std::min(ct_hi, 0.0f) - kt;
  eq.rhs = std::max(tr.fx_lo, 0.0f) * n0;
  if (row.interior) eq.rhs += tr.dx_diff * n0;

  write_equation(s, row, b, p, eq);
  if (row.wall.below || row.wall.above) reflect_at_wall(s, row.wall, b, p, eq);
}

// The equations of every bin of row j. The dispersion relation at the
// bins' faces: without a current it is the same at every face; with one,
// the upper face of a bin serves as the lower face of the next.
void assemble_row(call_scope& s, int j) {
  row_sources row = row_sources_at(s, j);
  const int i = s.at.i;
  const real g = s.g;
  const dispersion_point point = dispersion_at(row.dc, s.fields.cur_u(i, j), s.fields.cur_v(i, j), s.omega);
  bin_face still_face;
  bin_means still_means;
  if (point.every_direction) {
    still_face = face_of(point.result, row.dc, g);
    still_means = means_of(still_face, still_face);
  }
  row.peak_half_cos =
      s.forward && row.wind >= 0.1f && i >= 2 ? std::cos(0.5f * (s.col.row_peak_dir(j) - row.wind_dir)) : 0.0f;

  bin_face next_lo;
  for (int b = s.d1; b <= s.d2; ++b) {
    bin_face lo = still_face;
    bin_face hi = still_face;
    bin_means mean = still_means;
    if (!point.every_direction) {
      const real theta = s.pass.dir_angle(b);
      lo = b == s.d1 ? face_of(wavenumber_current(point, theta - 0.5f * s.dth), row.dc, g) : next_lo;
      hi = face_of(wavenumber_current(point, theta + 0.5f * s.dth), row.dc, g);
      next_lo = hi;
      mean = means_of(lo, hi);
    }
    assemble_bin(s, row, b, lo, hi, mean);
  }
}

}  // namespace

int cell_source_terms(model_run& run, const march_run& at) {
  wave_model& wave = run.wave;
  wave_column_state& col = run.wave_column;
  const wave_pass& pass = wave.pass;
  const wave_options& opt = wave.options;
  call_scope s{run, col, col.inputs, pass, opt, wave.input_fields, at};
  s.g = wave.consts.g;
  s.two_pi = wave.consts.two_pi;
  s.dth = pass.dir_width;
  s.d1 = pass.dir_first;
  s.d2 = pass.dir_last;
  s.nd = s.d2 - s.d1 + 1;
  s.dxm = col.march_distance;
  s.forward = !col.backward_pass;

  const int n = s.nd * (at.r - at.q + 1);
  clear_system(col, n);

  frequency_coefs(s, wave);
  s.kp = diffusion_scale(pass, opt, at);
  s.turning_damped = turning_is_damped(pass, opt, at);
  // The bin at the angle 2 theta_r - theta_b is b0 - b + trunc(2 theta_r / dth).
  s.b0 = static_cast<int>(std::lround(wave.consts.pi / s.dth)) + (opt.iview > 0 ? 1 : 0);
  s.theta0 = static_cast<real>(s.d1 - 1) * s.dth - wave.consts.half_pi - (opt.iview > 0 ? 0.5f * s.dth : 0.0f);
  s.breaking = breaking_formula_for(opt.iwvbk);
  prepare_bin_faces(col.trig, pass, s.d1, s.d2, s.dth);

  for (int j = at.q; j <= at.r; ++j) assemble_row(s, j);
  return n;
}

}  // namespace xur
