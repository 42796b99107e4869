/*
 * Computes the flux through one face from its left and right states by three alternative schemes.
 * Each scheme first sends both sides through side(), which adds the normal velocity, celerity and
 * normal discharge, then corrects the physical fluxes with the jump in state. HLL and HLLC take
 * their wet threshold from the run and pick wave speeds by which sides are wet, while Roe works
 * from averages of the two sides alone. Nothing is kept between calls.
 */
#include "numerics/riemann_fluxes.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"

namespace xur {

namespace {

// One side of a face: normal velocity, celerity, physical flux, state vector.
struct face_side {
  real h, m, u, v, un, c, q;
  riemann_flux flux() const { return {q, q * u, q * v}; }
  // Only the normal discharge enters the momentum parts, so a jump in tangential velocity adds
  // nothing to the HLL or HLLC correction.
  riemann_flux state(real nx, real ny) const { return {m, nx * q, ny * q}; }
};

// Expects h >= 0 and a unit normal. With (u, v) = (3, 4), (nx, ny) = (0.6, 0.8) and h = 2, un is 5
// and q is 10.
face_side side(real h, real m, real u, real v, real nx, real ny) {
  face_side s{h, m, u, v, 0, 0, 0};
  s.un = u * nx + v * ny;
  s.c = std::sqrt(grav * h);
  s.q = h * s.un;
  return s;
}

}  // namespace

riemann_flux riemann_hll(const model_run& run, real hl, real hr, real ml, real mr, real ul, real ur, real vl,
                         real vr, real nx, real ny) {
  const face_side L = side(hl, ml, ul, vl, nx, ny);
  const face_side R = side(hr, mr, ur, vr, nx, ny);
  const real dry = run.flow_constants.drying_depth;
  const bool wl = hl > dry, wr = hr > dry;
  real sl, sr;
  if (wl && wr) {
    const real hbar = 0.5f * (hl + hr);
    // Approaching streams raise the estimate: depths of 1 with un = 1 and -1 give c = 3.13 and
    // hstar = 1.16, so both waves count as shocks and sl = 1 - 3.13 * 1.077 = -2.37.
    const real hstar = hbar - 0.25f * (R.un - L.un) * (hl + hr) / (L.c + R.c);
    // The root is taken only where hstar exceeds the side's depth, so a negative hstar from
    // strongly parting streams never reaches it.
    sl = hstar > hl ? L.un - L.c * std::sqrt(hbar * hstar / (hl * hl)) : L.un - L.c;
    sr = hstar > hr ? R.un + R.c * std::sqrt(hbar * hstar / (hr * hr)) : R.un + R.c;
  } else if (wl) {
    sl = L.un - L.c;
    sr = L.un + 2.0f * L.c;
  } else if (wr) {
    sl = R.un - 2.0f * R.c;
    sr = R.un + R.c;
  } else {
    return {0.0f, 0.0f, 0.0f};
  }
  if (sl >= 0.0f) return L.flux();
  // sl is negative from here on, so sr - sl is positive and the division below is defined.
  if (sr > 1.0e-10f) {
    const riemann_flux fl = L.flux(), fr = R.flux();
    const riemann_flux ul_ = L.state(nx, ny), ur_ = R.state(nx, ny);
    riemann_flux f{};
    for (int k = 0; k < 3; ++k) f[k] = (sr * fl[k] - sl * fr[k] + sl * sr * (ur_[k] - ul_[k])) / (sr - sl);
    return f;
  }
  return R.flux();
}

riemann_flux riemann_hllc(const model_run& run, real hl, real hr, real ml, real mr, real ul, real ur, real vl,
                          real vr, real nx, real ny) {
  const face_side L = side(hl, ml, ul, vl, nx, ny);
  const face_side R = side(hr, mr, ur, vr, nx, ny);
  const real wet = run.flow_constants.min_depth;
  const bool wl = hl >= wet, wr = hr >= wet;
  const real ustar = 0.5f * (L.un + R.un) + L.c - R.c;
  const real cstar = 0.25f * (L.un - R.un) + 0.5f * (L.c + R.c);
  real sl, sr;
  if (wl && wr) {
    // Taking the outer of the two estimates can only widen the fan; for equal sides both reduce to
    // un - c and un + c.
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
    // Mass balance across the wave: with un = 1, speed = -2 and ustar = 0 the ratio is -3 / -2 =
    // 1.5, and both h and m grow by half.
    const real ratio = (speed - s.un) / (speed - ustar);
    const real hstar = s.h * ratio;
    const riemann_flux f = s.flux(), u = s.state(nx, ny);
    const riemann_flux us = {s.m * ratio, nx * ustar * hstar, ny * ustar * hstar};
    riemann_flux out{};
    for (int k = 0; k < 3; ++k) out[k] = f[k] + speed * (us[k] - u[k]);
    return out;
  };
  if (sl >= 0.0f) return L.flux();
  if (ustar >= 0.0f) return star_flux(L, sl);
  if (sr >= 0.0f) return star_flux(R, sr);
  return R.flux();
}

riemann_flux riemann_roe(real hl, real hr, real ml, real mr, real ul, real ur, real vl, real vr, real nx,
                         real ny) {
  const face_side L = side(hl, ml, ul, vl, nx, ny);
  const face_side R = side(hr, mr, ur, vr, nx, ny);
  // Here sl and sr are averaging weights, not wave speeds. Depths 1 and 4 give weights 1 and 2, so
  // ul = 3 and ur = 0 average to 1; at least one depth must be positive.
  const real sl = std::sqrt(hl), sr = std::sqrt(hr);
  const real ht = sl * sr;
  const real ut = (sl * ul + sr * ur) / (sl + sr);
  const real vt = (sl * vl + sr * vr) / (sl + sr);
  const real ct = std::sqrt(4.905f * (hl + hr));  // g/2 times the depth sum
  const real unt = nx * ut + ny * vt;
  const real du = ur - ul, dv = vr - vl, dm = mr - ml;
  const real dun = nx * du + ny * dv;
  // a1 and a3 add up to dm, and a2 carries the jump in tangential velocity; equal sides make all
  // three zero and leave the common flux.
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
