/*
 * Maps the run's scheme code to a face coefficient function and to a deferred correction with its
 * weight, and holds the arithmetic behind them. Both choices read the same code, so code 7 pairs
 * the plain upwind coefficient with the correction that sharpens it. The limiters are pure
 * formulas of their arguments, while the HLL and HLLC fluxes also read a depth threshold from the
 * run. Each Riemann flux first condenses its two sides with side(), then combines their fluxes and
 * states. No result is stored between calls.
 */
#include "numerics/convection.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"

namespace xur {

const std::array<const char*, advection_scheme_count> advection_scheme_names = {
    "NONE",   "UPWIND", "HYBRID", "POWERLAW", "EXPONENTIAL", "HLPA",  "GAMMA",
    "CUBISTA", "ALVSMART", "HOAB", "MINMOD", "MUSCL",      "CHARM", "HCUS",
    "HQUICK", "OSPRE",  "KOREN",  "VAN_ALBADA", "SMART"};

namespace {

// Floor for the divisors below: a face with D = 0 and F = 0 gives a ratio of 0 instead of 0/0.
constexpr real tiny = 1.0e-6f;

real upwind_part(real f) { return std::max(0.0f, -f); }

// |F| over the larger of D and |F|: never above 1.
real flow_ratio(real d, real f) {
  const real af = std::fabs(f);
  return af / std::max(std::max(d, af), tiny);
}

}  // namespace

real scheme_none(real, real) { return 0.0f; }

real scheme_upwind(real d, real f) { return d + upwind_part(f); }

real scheme_hybrid(real d, real f) {
  // The diffusion share falls linearly and is gone at |F| = 2 D. With D = 1, F = -1 gives 0.5 + 1
  // = 1.5 and F = -3 gives 0 + 3 = 3.
  return d * std::max(0.0f, 1.0f - 0.5f * std::fabs(f) / std::max(d, tiny)) + upwind_part(f);
}

real scheme_power_law(real d, real f) {
  const real c = flow_ratio(d, f);
  const real c2 = c * c;
  // c is capped at 1, so the diffusion share reaches zero at |F| = D and cannot turn negative. At
  // c = 0.5 the factor is 1 - 0.03125 = 0.96875.
  return d * (1.0f - c2 * c2 * c) + upwind_part(f);
}

real scheme_exponential(real d, real f) {
  // D c / (e^c - 1), whose limit at c = 0 is D: a face without flow keeps
  // its full diffusion. expm1 keeps the ratio accurate for small c, and the
  // series 1 - c/2 takes over where c/expm1(c) would lose digits.
  const real c = flow_ratio(d, f);
  // The series branch also keeps c = 0 away from 0/0. At the cap c = 1 the ratio is 1/(e - 1),
  // about 0.582, so some diffusion remains however strong the flow.
  const real ratio = c < 1.0e-4f ? 1.0f - 0.5f * c : c / std::expm1(c);
  return d * ratio + upwind_part(f);
}

convection_fn momentum_convection_fn(const advection_settings& s) {
  switch (s.advection_scheme) {
    case 0: return scheme_none;
    case 2: return scheme_hybrid;
    case 3: return scheme_power_law;
    case 4: return scheme_exponential;
    // Codes 5 and up land here too: their higher order comes from the deferred correction, not
    // from the coefficient.
    default: return scheme_upwind;
  }
}

convection_fn scalar_convection_fn(const advection_settings& s) {
  // scheme_none would return zero for every face and cut a scalar cell off from its neighbours, so
  // code 0 falls back to upwind here.
  if (s.advection_scheme == 0) return scheme_upwind;
  return momentum_convection_fn(s);
}

// ---- NVD ------------------------------------------------------------------

namespace {

// A formula branch is rounded to single precision before it is returned.
double single(double x) { return static_cast<double>(static_cast<float>(x)); }

}  // namespace

double nvd_gamma(real phi) {
  const double p = phi;
  if (p <= 0.0 || p > 1.0) return 0.0;
  // Reaches 1 at p = 0.5, where the constant branch takes over without a jump; p = 0.25 gives 0.5.
  if (p <= 0.5) return single(2.0 * p);
  return 1.0;
}

double nvd_cubista(real phi) {
  const double p = phi;
  if (p <= 0.0 || p > 1.0) return 0.0;
  // The pieces join: both give 0.9 at p = 0.375, and the next one reaches 1.5 at p = 0.75. The
  // constant last branch keeps p = 1 out of the divisors.
  if (p <= 0.375) return single(1.5 * p / (1.0 - p));
  if (p <= 0.75) return single((3.0 - 2.0 * p) / (4.0 - 4.0 * p));
  return 1.5;
}

double nvd_alvsmart(real phi) {
  const double p = phi;
  if (p <= 0.0 || p > 1.0) return 0.0;
  // Steeper start than nvd_cubista, so the switch comes earlier: both pieces give 2.5/3 at p =
  // 0.25.
  if (p <= 0.25) return single(2.5 * p / (1.0 - p));
  if (p <= 0.75) return single((3.0 - 2.0 * p) / (4.0 - 4.0 * p));
  return 1.5;
}

double nvd_hoab(real phi) {
  // The first bound is the single-precision 0.1667 widened, not 1/6.
  constexpr double bound = static_cast<double>(0.1667f);
  const double p = phi;
  if (p <= 0.0 || p > 1.0) return 0.0;
  if (p <= bound) return single(5.0 * p / (1.0 - p));
  if (p <= 0.5) return 1.0;
  if (p <= 0.75) return single(0.5 / (1.0 - p));
  return 2.0;
}

// ---- Correction choice -------------------------------------------------------

namespace {

nvd_fn nvd_of(int code) {
  switch (code) {
    case 6: return nvd_gamma;
    case 7: return nvd_cubista;
    case 8: return nvd_alvsmart;
    case 9: return nvd_hoab;
    default: return nullptr;
  }
}

}  // namespace

correction_choice momentum_correction(const advection_settings& s, bool all_regular) {
  using c = advection_correction;
  const int code = s.advection_scheme;
  // Code 0 has no momentum coupling through the faces, so it gets no correction, not even the
  // skewness one on irregular grids.
  if (code == 0) return {};
  if (code == 5) return {all_regular ? c::hlpa_corr_mom : c::hlpa_corr_mom2, nullptr};
  if (code >= 6 && code <= 9) return {all_regular ? c::nvd_corr_mom : c::nvd_corr_mom2, nvd_of(code)};
  if (all_regular) return {};
  return {c::adv_corr_mom, nullptr};
}

correction_choice scalar_correction(const advection_settings& s, bool all_regular,
                                    bool skewness_on) {
  using c = advection_correction;
  const int code = s.advection_scheme;
  if (code == 5) return {all_regular ? c::hlpa_corr_scalar : c::hlpa_corr_scalar2, nullptr};
  if (code >= 6 && code <= 9)
    return {all_regular ? c::nvd_corr_scalar : c::nvd_corr_scalar2, nvd_of(code)};
  // Unlike the momentum choice, code 0 is not singled out, and skewness_on matters only from here
  // on: codes 5 to 9 have already returned their own routine.
  if (all_regular || !skewness_on) return {};
  return {c::adv_corr_scalar, nullptr};
}

// ---- Flux limiters -------------------------------------------------------------

real limiter_superbee(real r) {
  // Like the other limiters here, this gives 1 at r = 1. Steeper ratios are capped at 2, and r =
  // 0.25 gives 0.5.
  return std::max({0.0f, std::min(1.0f, 2.0f * r), std::min(2.0f, r)});
}
real limiter_minmod(real r) { return std::max(0.0f, std::min(1.0f, r)); }
real limiter_clip2(real r) { return std::max(0.0f, std::min(2.0f, r)); }
real limiter_van_leer(real r) { return (r + std::fabs(r)) / (std::fabs(r) + 1.0f); }
real limiter_charm(real r) {
  // Besides cutting off negative ratios, this keeps the divisor away from its zero at r = -1.
  if (r <= 0.0f) return 0.0f;
  return r * (3.0f * r + 1.0f) / ((r + 1.0f) * (r + 1.0f));
}
real limiter_hcus(real r) { return 1.5f * (r + std::fabs(r)) / (r + 2.0f); }
real limiter_hquick(real r) { return 2.0f * (r + std::fabs(r)) / (r + 3.0f); }
// Not clipped at zero: r = -0.5 gives -0.5. The divisor stays at 0.75 or more for real r.
real limiter_ospre(real r) { return 1.5f * (r + r * r) / (r * r + r + 1.0f); }
real limiter_koren(real r) {
  return std::max(0.0f, std::min({2.0f * r, 0.3333333f * r + 0.6666667f, 2.0f}));
}
real limiter_van_albada(real r) { return (r + r * r) / (r * r + 1.0f); }
real limiter_smart(real r) {
  return std::max(0.0f, std::min({2.0f * r, 0.75f * r + 0.25f, 4.0f}));
}

// ---- Slope limiters ----------------------------------------------------------------

namespace {
constexpr real eps15 = 1.0e-15f;
real sign_of(real a) { return a >= 0.0f ? 1.0f : -1.0f; }
}  // namespace

real slope_minmod(real a, real b) {
  // Opposite signs or a vanishing slope give a flat result. Past this test both slopes share a
  // sign, so the sign of a serves for both.
  if (a * b < eps15) return 0.0f;
  return sign_of(a) * std::min(std::fabs(a), std::fabs(b));
}
real slope_mean(real a, real b) { return 0.5f * (a + b); }
real slope_harmonic(real a, real b) {
  // Also keeps a + b away from zero below; slopes 1 and 3 give 1.5.
  if (a * b < eps15) return 0.0f;
  return 2.0f * a * b / (a + b);
}
real slope_van_albada(real a, real b) {
  // Blends without a sign test; eps15 keeps the divisor positive, so two zero slopes give 0.
  // Slopes 1 and 3 give 1.2.
  return (a * (b * b + eps15) + b * (a * a + eps15)) / (a * a + 2.0f * eps15 + b * b);
}
real slope_mc(real a, real b) {
  if (a * b < eps15) return 0.0f;
  const real aa = std::fabs(a), ab = std::fabs(b);
  // The mean slope, held to twice the smaller one: 1 and 5 give 2, not 3.
  return sign_of(a) * std::min({2.0f * aa, 2.0f * ab, 0.5f * (aa + ab)});
}

// ---- Riemann fluxes ------------------------------------------------------------------

namespace {

// One side of a face: normal velocity, celerity, physical flux, state vector.
struct face_side {
  real h, m, u, v, un, c, q;
  riemann_flux flux() const { return {q, q * u, q * v}; }
  // Momentum here is only the normal part, n q, whereas flux() carries the full velocity. The mass
  // entry is m, not h.
  riemann_flux state(real nx, real ny) const { return {m, nx * q, ny * q}; }
};

face_side side(real h, real m, real u, real v, real nx, real ny) {
  face_side s{h, m, u, v, 0, 0, 0};
  s.un = u * nx + v * ny;
  // Needs h >= 0; a negative depth would give NaN.
  s.c = std::sqrt(grav * h);
  s.q = h * s.un;
  return s;
}

}  // namespace

riemann_flux riemann_hll(const model_run& run, real hl, real hr, real ml, real mr, real ul,
                         real ur, real vl, real vr, real nx, real ny) {
  const face_side L = side(hl, ml, ul, vl, nx, ny);
  const face_side R = side(hr, mr, ur, vr, nx, ny);
  const real dry = run.hydro.drying_depth;
  const bool wl = hl > dry, wr = hr > dry;
  real sl, sr;
  if (wl && wr) {
    const real hbar = 0.5f * (hl + hr);
    // Estimated depth between the waves: sides running together raise it above the mean, sides
    // parting lower it. A side whose depth is exceeded gets the faster shock speed, otherwise its
    // plain un -/+ c.
    const real hstar = hbar - 0.25f * (R.un - L.un) * (hl + hr) / (L.c + R.c);
    sl = hstar > hl ? L.un - L.c * std::sqrt(hbar * hstar / (hl * hl)) : L.un - L.c;
    sr = hstar > hr ? R.un + R.c * std::sqrt(hbar * hstar / (hr * hr)) : R.un + R.c;
  } else if (wl) {
    sl = L.un - L.c;
    // A front running onto a dry bed moves at un + 2c, faster than the ordinary wave.
    sr = L.un + 2.0f * L.c;
  } else if (wr) {
    sl = R.un - 2.0f * R.c;
    sr = R.un + R.c;
  } else {
    return {0.0f, 0.0f, 0.0f};
  }
  if (sl >= 0.0f) return L.flux();
  // With sl < 0 already known, this keeps sr - sl positive for the division below.
  if (sr > 1.0e-10f) {
    const riemann_flux fl = L.flux(), fr = R.flux();
    const riemann_flux ul_ = L.state(nx, ny), ur_ = R.state(nx, ny);
    riemann_flux f{};
    // The mass entry is damped by the jump of m: water at rest with equal m but unequal depths
    // gives zero flux.
    for (int k = 0; k < 3; ++k)
      f[k] = (sr * fl[k] - sl * fr[k] + sl * sr * (ur_[k] - ul_[k])) / (sr - sl);
    return f;
  }
  return R.flux();
}

riemann_flux riemann_hllc(const model_run& run, real hl, real hr, real ml, real mr, real ul,
                          real ur, real vl, real vr, real nx, real ny) {
  const face_side L = side(hl, ml, ul, vl, nx, ny);
  const face_side R = side(hr, mr, ur, vr, nx, ny);
  const real wet = run.hydro.min_depth;
  const bool wl = hl >= wet, wr = hr >= wet;
  // Velocity and celerity between the two waves; ustar is also the speed of the middle wave that
  // separates the star states.
  const real ustar = 0.5f * (L.un + R.un) + L.c - R.c;
  const real cstar = 0.25f * (L.un - R.un) + 0.5f * (L.c + R.c);
  real sl, sr;
  if (wl && wr) {
    sl = std::min(L.un - L.c, ustar - cstar);
    sr = std::max(R.un + R.c, ustar + cstar);
  } else if (wl) {
    sl = L.un - L.c;
    sr = L.un + 2.0f * L.c;
  } else if (wr) {
    sl = R.un - 2.0f * R.c;
    sr = R.un + R.c;
  } else {
    return {0.0f, 0.0f, 0.0f};
  }
  // Flux of one side plus its wave speed times the jump to its star state.
  auto star_flux = [&](const face_side& s, real speed) {
    // Mass balance across the outer wave, h (S - un) = hstar (S - ustar). With un = 1, S = -3 and
    // ustar = 0 the ratio is 4/3.
    const real ratio = (speed - s.un) / (speed - ustar);
    const real hstar = s.h * ratio;
    const riemann_flux f = s.flux(), u = s.state(nx, ny);
    const riemann_flux us = {s.m * ratio, nx * ustar * hstar, ny * ustar * hstar};
    riemann_flux out{};
    for (int k = 0; k < 3; ++k) out[k] = f[k] + speed * (us[k] - u[k]);
    return out;
  };
  if (sl >= 0.0f) return L.flux();
  // The order of these tests matters: here sl < 0, so the sign of ustar tells which star state
  // lies on the face.
  if (ustar >= 0.0f) return star_flux(L, sl);
  if (sr >= 0.0f) return star_flux(R, sr);
  return R.flux();
}

riemann_flux riemann_roe(real hl, real hr, real ml, real mr, real ul, real ur, real vl, real vr,
                         real nx, real ny) {
  const face_side L = side(hl, ml, ul, vl, nx, ny);
  const face_side R = side(hr, mr, ur, vr, nx, ny);
  // Square roots of depth used as averaging weights, not wave speeds as in the two solvers above.
  // At least one depth must be positive, as their sum and ct are divisors.
  const real sl = std::sqrt(hl), sr = std::sqrt(hr);
  const real ht = sl * sr;
  const real ut = (sl * ul + sr * ur) / (sl + sr);
  const real vt = (sl * vl + sr * vr) / (sl + sr);
  const real ct = std::sqrt(4.905f * (hl + hr));
  const real unt = nx * ut + ny * vt;
  const real du = ur - ul, dv = vr - vl, dm = mr - ml;
  const real dun = nx * du + ny * dv;
  // Strengths of the two gravity waves (a1, a3) and the shear wave (a2). a1 + a3 = dm, so equal
  // sides give no damping and the flux of either side.
  const real a1 = 0.5f * (dm - ht * dun / ct);
  const real a2 = ht * (nx * dv - ny * du);
  const real a3 = 0.5f * (dm + ht * dun / ct);
  const real l1 = std::fabs(unt - ct), l2 = std::fabs(unt), l3 = std::fabs(unt + ct);
  const riemann_flux r1 = {1.0f, ut - nx * ct, vt - ny * ct};
  const riemann_flux r2 = {0.0f, -ny, nx};
  const riemann_flux r3 = {1.0f, ut + nx * ct, vt + ny * ct};
  const riemann_flux fl = L.flux(), fr = R.flux();
  riemann_flux f{};
  for (int k = 0; k < 3; ++k)
    f[k] = 0.5f * (fl[k] + fr[k] - (l1 * a1 * r1[k] + l2 * a2 * r2[k] + l3 * a3 * r3[k]));
  return f;
}

}  // namespace xur
