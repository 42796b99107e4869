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

}  // namespace

void cell_source_terms(model_run& run, int i, int q, int r, int& n, real f, real df, int fi,
                       int source_column) {
  wave_model& wave = run.wave;
  wave_column_state& col = run.wave_column;
  march_inputs& in = col.inputs;
  const wave_pass& pass = wave.pass;
  const wave_options& opt = wave.options;
  const wave_input_fields& fields = wave.input_fields;
  wave_results& res = wave.results;

  const real g = wave.consts.g;
  const real two_pi = wave.consts.two_pi;
  const real pi = wave.consts.pi;
  const real half_pi = wave.consts.half_pi;
  const real dth = pass.dir_width;
  const int d1 = pass.dir_first;
  const int d2 = pass.dir_last;
  const int nd = d2 - d1 + 1;
  const real dxm = col.march_distance;
  const bool forward = !col.backward_pass;

  n = nd * (r - q + 1);
  for (int p = 1; p <= n; ++p) {
    for (int k = 1; k <= 5; ++k) {
      col.sys_coef(k, p) = 0.0f;
      col.sys_link(k, p) = 0;
    }
    col.sys_rhs(p) = 0.0f;
  }

  // Per call.
  const real omega = two_pi * f;
  const real a_nl = 2.0f * std::pow(omega, 8.0f) / ((two_pi * dth) * (two_pi * dth) * df * df * df * g);
  const real b_nl = 0.5f * std::pow(omega, 5.0f) / (two_pi * two_pi * df * df * df * df * g);
  const real cf0 = 0.5f * omega * omega / std::sqrt(g);

  const real w0 = wave.spectrum.rec_wind_speed;  // the wind when the call starts
  const real ramp = std::tanh(50.0f * static_cast<real>(i) / pass.dx_oriented(1));
  real cw1 = 2.0e-5f * omega * omega / (g * dth * 0.03f);
  real cw3 = 0.01f * std::pow(omega, 3.5f) / (g * dth * df);
  if (pass.dx_oriented(i) > 300.0f) {
    cw1 *= std::sqrt(300.0f / pass.dx_oriented(i));
    cw3 *= std::pow(300.0f / pass.dx_oriented(i), 0.6f);
  }
  real cw4 = 0.0f;
  real c_lim = 10.0f;
  if (w0 >= 0.1f) {
    const real x = std::min(1.25f, 3.0f * in.wind_peak) / omega;
    cw4 = std::pow(omega, 5.0f) * std::exp(0.74f * std::min(10.0f, x * x * x * x)) / (0.03f * dth);
    c_lim = pass.hs_incident < 0.5f ? 1.5f : 10.0f;
  }
  const real rdir = pass.merge_flag == 2
                        ? std::pow(static_cast<real>(wave.spectrum.nd + 1) / static_cast<real>(d2 + 1), 1.4f)
                        : 1.0f;

  real kappa = opt.akap;
  if (i <= source_column && kappa >= 1.0f) kappa = 1.0f;
  // The driver keeps one flag fewer than the widest grid has columns; a
  // flag holds for every later column, so the last one stands for the rest.
  if (pass.col_flag2(std::min(i, pass.col_flag2.size())) == 0) kappa = std::min(1.0f, kappa);
  const real kp = 1.0e-4f * kappa;

  int nwall = 0;
  if (opt.igrav == 1) {
    for (int j = q; j <= r; ++j) nwall += pass.cell_type(i, j) == 4 || pass.cell_type(i, j) == 5;
  }
  const bool turning_damped = opt.igrav >= 2 || (opt.igrav == 1 && nwall >= 2);

  // The bin at the angle 2 theta_r - theta_b is b0 - b + trunc(2 theta_r / dth).
  const int b0 = static_cast<int>(std::lround(pi / dth)) + (opt.iview > 0 ? 1 : 0);
  const real theta0 = static_cast<real>(d1 - 1) * dth - half_pi - (opt.iview > 0 ? 0.5f * dth : 0.0f);
  const breaking_fn breaking = breaking_formula_for(opt.iwvbk);
  const array3<corner_speed>& cs = col.corner_speeds;
  bool cw1_raised = false;

  // The faces of every bin, once for the call.
  bin_trig& trig = col.trig;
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
  auto theta_of_bin = [theta0, dth, d1](int b) { return theta0 + static_cast<real>(b - d1 + 1) * dth; };

  for (int j = q; j <= r; ++j) {
    const int rho = j - q;
    const int t = pass.cell_type(i, j);
    const real d = pass.depth_oriented(i, j);
    const real dy = pass.dy_oriented(j);

    real period = i >= 2 ? res.Period(i - 1, j) : (wave.grid.max_depth < 0.01f ? 1.0f : in.peak_period);
    real rf = two_pi / (period * omega);

    real wind = wave.spectrum.rec_wind_speed;
    real wind_dir = in.rec_wind_dir;
    if (in.wind_count > 0) {
      const real wx = fields.wind_u(i, j);
      const real wy = fields.wind_v(i, j);
      wind = std::sqrt(wx * wx + wy * wy);
      wind_dir = std::atan2(wy, wx);
      wave.spectrum.rec_wind_speed = wind;
      in.rec_wind_dir = wind_dir;
    }
    if (wind > 0.1f) rf = two_pi / ((period + 1.0f) * omega);

    bool nonlinear = false;
    real a_s = 0.0f;
    real b_s = 0.0f;
    if (opt.nonln == 1) {
      if (wind > 0.1f && !cw1_raised) {
        cw1 *= 1.5f;
        cw1_raised = true;
      }
      const real m = std::min(std::tanh((d / 100.0f) * (d / 100.0f)),
                              std::cosh(std::min(9.424f, omega * omega * std::fabs(d) / g)) / 6200.0f);
      const real s = std::pow(std::min(c_lim, rf), 12.0f) * m * m;
      nonlinear = rf < c_lim;
      a_s = a_nl * s;
      b_s = b_nl * s;
    }

    const real h_prev = i >= 2 ? res.prop_height(i - 1, j) : pass.hs_incident;
    const real mud_share = std::min(1.0f, h_prev / (std::fabs(d) + 0.01f));
    const real mc = opt.imud < 0 ? std::sqrt(2.0f * fields.mud_field(i, j) / omega) * mud_share
                                 : fields.mud_field(i, j) * mud_share;
    const real ky = 2.0f * kp / (omega * dy * dy);
    const real dc = std::max(0.01f, d);

    // Differences over the cell from its corners; corner (i, j) is the
    // lower left one.
    const array2<real>& U = pass.cur_u_face;
    const array2<real>& V = pass.cur_v_face;
    const array2<real>& Hn = pass.depth_corner;
    auto across_x = [i, j](const array2<real>& a) {
      return 0.5f * ((a(i + 1, j) + a(i + 1, j + 1)) - (a(i, j) + a(i, j + 1)));
    };
    auto across_y = [i, j](const array2<real>& a) {
      return 0.5f * ((a(i, j + 1) + a(i + 1, j + 1)) - (a(i, j) + a(i + 1, j)));
    };
    const real du_x = across_x(U), dv_x = across_x(V), dh_x = across_x(Hn);
    const real du_y = across_y(U), dv_y = across_y(V), dh_y = across_y(Hn);
    const real ux_lo = 0.5f * (U(i, j) + U(i, j + 1));
    const real ux_hi = 0.5f * (U(i + 1, j) + U(i + 1, j + 1));
    const real vy_lo = 0.5f * (V(i, j) + V(i + 1, j));
    const real vy_hi = 0.5f * (V(i, j + 1) + V(i + 1, j + 1));

    const real qb = breaking(run, t, i, rho + 1, j);

    const real u_cell = fields.cur_u(i, j);
    const real v_cell = fields.cur_v(i, j);
    const real ref_height = pass.row_height_ref(j);
    const real friction_h = i >= 2 ? res.prop_height(i - 1, j) / std::sqrt(dc) : 0.01f;
    real friction = fields.fric_field(i, j);
    if (friction > 0.08f && friction_h > 0.5f) {
      friction = 0.08f + (friction - 0.08f) * (in.peak_period < 8.0f ? 0.5f : 0.25f);
    }
    const real phi = turning_damped ? std::tanh(5.0f * f * h_prev * h_prev) *
                                          std::tanh(std::sqrt(g * h_prev) / (wind + 0.01f)) / dth
                                    : 1.0f / dth;
    const bool interior = j != q && j != r;
    const bool no_inflow = t >= 6 && t <= 9;

    // A reflecting end row: its wall below (first row) or above (last row).
    const bool reflect_below = j == q && (t == 4 || t == 6);
    const bool reflect_above = j == r && (t == 5 || t == 7);
    real kr = 0.0f;
    real theta_r = 0.0f;
    int mirror_shift = 0;
    if (reflect_below || reflect_above) {
      kr = pass.fref_on ? reflection_coef_at(run, i, j) : 0.0f;
      theta_r = reflection_angle_at(run, i, j) * wave.consts.deg_to_rad;
      mirror_shift = static_cast<int>(2.0f * theta_r / dth);
    }

    // The wind's angle to every bin, when the wind turned since the last row.
    if (!trig.wind_cos_made || trig.wind_cos_dir != wind_dir) {
      for (int b = d1; b <= d2; ++b) trig.wind_cos(b) = std::cos(wind_dir - theta_of_bin(b));
      trig.wind_cos_dir = wind_dir;
      trig.wind_cos_made = true;
    }
    if (forward && wind >= 0.1f && (!trig.wind_half_made || trig.wind_half_dir != wind_dir)) {
      for (int b = d1; b <= d2; ++b) trig.wind_half_cos(b) = std::cos(0.5f * (wind_dir - theta_of_bin(b)));
      trig.wind_half_dir = wind_dir;
      trig.wind_half_made = true;
    }

    // The dispersion relation at the bins' faces. Without a current it is
    // the same at every face; with one, the upper face of a bin serves as
    // the lower face of the next.
    const dispersion_point point = dispersion_at(dc, u_cell, v_cell, omega);
    bin_face still_face;
    bin_means still_means;
    if (point.every_direction) {
      still_face = face_of(point.result, dc, g);
      still_means = means_of(still_face, still_face);
    }
    bin_face next_lo;
    const real peak_half_cos =
        forward && wind >= 0.1f && i >= 2 ? std::cos(0.5f * (col.row_peak_dir(j) - wind_dir)) : 0.0f;

    for (int b = d1; b <= d2; ++b) {
      const int p = rho * nd + (b - d1) + 1;
      const real theta = pass.dir_angle(b);
      const real cos_t = pass.dir_cos(b);
      const real sin_t = pass.dir_sin(b);

      // Face speeds: corner rho + 1 lies below row j, rho + 2 above it;
      // edge 1 is node column i, edge 2 node column i + 1.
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
      const real ccgy_lo = cy_lo * cgy_lo;
      const real ccgy_hi = cy_hi * cgy_hi;
      const real ccg = 0.5f * (ccgy_lo + ccgy_hi);
      const real sx_lo = lo1.c + hi1.c;
      const real sx_hi = lo2.c + hi2.c;

      const real fx_lo = (cos_t * cgx_lo + ux_lo) / dxm;
      const real fx_hi = std::max(0.0f, (cos_t * cgx_hi + ux_hi) / dxm);
      const real fy_lo = (sin_t * cgy_lo + vy_lo) / dy;
      const real fy_hi = (sin_t * cgy_hi + vy_hi) / dy;
      const real dx_diff =
          0.5f * kp / omega * (0.5f * (0.5f * (sx_hi + sx_lo * cgx_lo) + cgx_hi) / (dy * dy) + ccg / (dxm * dxm));

      // The bin faces.
      bin_face lo = still_face;
      bin_face hi = still_face;
      bin_means mean = still_means;
      if (!point.every_direction) {
        lo = b == d1 ? face_of(wavenumber_current(point, theta - 0.5f * dth), dc, g) : next_lo;
        hi = face_of(wavenumber_current(point, theta + 0.5f * dth), dc, g);
        next_lo = hi;
        mean = means_of(lo, hi);
      }
      const real kbar = mean.kbar;
      const real cgbar = mean.cgbar;
      const real nbar = mean.nbar;
      const real khbar = mean.khbar;
      const real kt = kp * kbar * cgbar / (dth * dth);

      auto turning = [&](real s, real c, real k, real dsig) {
        return phi * ((s * c * du_x + s * s * dv_x) / dxm - (s * c * dv_y + c * c * du_y) / dy +
                      dsig * (s * dh_x / dxm - c * dh_y / dy) / k);
      };
      const real ct_lo = turning(trig.sin_lo(b), trig.cos_lo(b), lo.w.k, lo.dsig);
      const real ct_hi = turning(trig.sin_hi(b), trig.cos_hi(b), hi.w.k, hi.dsig);
      const real dy_diff = ky * ccg;

      // Whitecapping.
      real n0 = col.row_action(j, b);
      const real steep = n0 > 0.0f ? 2.0f * std::sqrt(omega * n0) / cy_lo : 0.0f;
      const real wind_cos = trig.wind_cos(b);
      const real gust = std::min(
          2.0f, (1.0f + 0.3f * wind) / std::sqrt(wind * wind + 2.0f * wind * cgy_lo * wind_cos + cgy_lo * cgy_lo + 0.1f));
      real wc = cgy_lo * cw3 * gust * std::pow(steep, 1.5f) / mean.tanh_kh;
      if (forward) wc /= 1.0f + 5.0f * std::tanh(ref_height);

      // Wind growth and the wind-sea floor, forward only.
      real gw = 0.0f;
      if (forward && wind >= 0.1f) {
        real urel = w0 * ramp * wind_cos - cgy_lo;
        if (d < 5.0f) urel *= 2.0f - std::tanh(d / 2.0f);
        real u_plus = std::max(0.0f, urel);
        if (opt.nonln == 1) u_plus = std::max(1.0f, u_plus);
        const real ratio = wind > cgy_lo ? wind / cgy_lo : 1.0f;
        real nw = cw4 != 0.0f ? in.wind_weights(b) * u_plus * rdir / (ratio * cw4) : 0.0f;
        gw = cw1 * u_plus * std::log10(ratio) / ratio;
        if (i >= 2) {
          gw /= 0.5f * (1.0f - std::tanh(d / 5.0f)) + 0.8f + 3.0f * std::tanh(ref_height);
          const real c = peak_half_cos * trig.wind_half_cos(b);
          const real c2 = c * c;
          const real c4 = c2 * c2;
          gw *= c4 * c4 * c2;
          if (pass.depth_oriented(i - 1, j) < 0.1f) nw = 0.0f;
        }
        n0 = std::max(n0, nw);
        col.row_action(j, b) = n0;
      }

      const real shallow = mean.sinh_kh_fric;
      const real df_fric = friction_h * friction * cf0 / (shallow * shallow);

      real gr = gw * std::sqrt(rdir);
      if (pass.plane_mode == 3 && t == 2) {
        gr = 0.0f;
        wc = 0.0f;
      }
      if (wind < 0.01f && forward) wc = 0.0f;
      const real dd = std::max(qb, wc);

      const real tm = opt.imud >= 0
                          ? 4.0f * omega * omega * mc / (cy_lo * cy_lo)
                          : kbar * kbar * mc * cgbar / (2.0f * khbar + std::sinh(std::min(2.0f * khbar, 5.0f)));

      real a = tm + fx_hi + dy_diff + df_fric - gr + dd;

      if (nonlinear) {
        const real nc = n0 + 1.0e-10f;
        const real k3 = kbar * kbar * kbar;
        if (khbar < pi) {
          const real x = (0.5f * ((2.0f * nbar - 1.0f) * (2.0f * nbar - 1.0f) *
                                      std::cosh(std::min(2.0f * khbar, 10.0f)) +
                                  1.0f) /
                              (nbar * nbar) -
                          1.0f) /
                         (nbar * omega);
          const real nl = b == d1 ? n0 : col.row_action(j, b - 1);
          const real nu = b == d2 ? n0 : col.row_action(j, b + 1);
          const real n4 = nbar * nbar * nbar * nbar;
          a -= a_s * k3 * x * n4 * (nl * nl * nl - 2.0f * n0 * n0 * n0 + nu * nu * nu) / nc;
        }
        const real em = col.col_spectrum(j, fi, b);
        const real el = fi > 1 ? col.col_spectrum(j, fi - 1, b) : 0.0f;
        const real eu = fi < pass.nf ? col.col_spectrum(j, fi + 1, b) : 0.0f;
        const real n5 = nbar * nbar * nbar * nbar * nbar;
        a -= b_s * k3 * n5 * (3.0f * eu * eu * eu - el * el * el - 2.0f * em * em * em) / nc;
      }

      a += std::max(fy_hi, 0.0f) + std::max(-fy_lo, 0.0f) + std::max(ct_hi, 0.0f) + std::max(-ct_lo, 0.0f);
      if (interior) a += dx_diff;
      a += 2.0f * kt;

      const real e2 = ky * (0.5f * ccg - ccgy_lo) - std::max(fy_lo, 0.0f);
      const real e3 = ky * (0.5f * ccg - ccgy_hi) + std::min(fy_hi, 0.0f);
      const real e4 = -std::max(ct_lo, 0.0f) - kt;
      const real e5 = std::min(ct_hi, 0.0f) - kt;

      real rhs = std::max(fx_lo, 0.0f) * n0;
      if (interior) rhs += dx_diff * n0;
      col.sys_rhs(p) = no_inflow ? 0.0f : rhs;

      // Entries 1, 4 and 5 as in an interior row; 2 and 3 by the row's place.
      col.sys_coef(self, p) = a;
      col.sys_link(self, p) = p;
      if (b > d1) {
        col.sys_coef(bin_below, p) = e4;
        col.sys_link(bin_below, p) = p - 1;
      }
      if (b < d2) {
        col.sys_coef(bin_above, p) = e5;
        col.sys_link(bin_above, p) = p + 1;
      }
      if (j != q) {
        col.sys_coef(row_below, p) = e2;
        col.sys_link(row_below, p) = p - nd;
      }
      if (j != r) {
        col.sys_coef(row_above, p) = e3;
        col.sys_link(row_above, p) = p + nd;
      }
      if (j == q) {
        if (t == 2) {
          col.sys_coef(self, p) += e2;
        } else if (t != 3 && t != 9) {
          col.sys_coef(row_below, p) = e2;  // the row below lies outside the run: link 0
        }
      }
      if (j == r) {
        if (t == 2) {
          col.sys_coef(self, p) += e3;
        } else if (t != 3 && t != 9) {
          col.sys_coef(row_above, p) = e3;
        }
      }

      if (reflect_below || reflect_above) {
        const real theta_b = theta_of_bin(b);
        const real R = reflect_below ? (theta_b >= theta_r ? e2 * kr * kr : 0.0f)
                                     : (theta_b <= theta_r ? e3 * kr * kr : 0.0f);
        const int bm = b0 - b + mirror_shift;
        const int pm = bm >= d1 && bm <= d2 ? p + (bm - b) : 0;
        add_reflection(col, p, pm, reflect_below ? row_below : row_above, R);
      }
    }
  }
}

}  // namespace xur
