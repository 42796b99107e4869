#pragma once
// Flux limiters psi(r) of total-variation-diminishing advection schemes.
// With phi_U, phi_C and phi_D the far-upwind, upwind and downwind values of
// a face, r is the ratio of consecutive differences and the limited face
// value moves from the upwind value by half the limited downwind difference:
//
//   r = (phi_C - phi_U) / (phi_D - phi_C),   phi_f = phi_C + psi(r) (phi_D - phi_C) / 2.
//
// psi(1) = 1 is the second-order point; psi(r) <= min(2r, 2) for r > 0 and
// psi = 0 for r <= 0 keep the scheme TVD (Sweby 1984, SIAM J. Numer. Anal.
// 21, 995-1011).
//
//   superbee    max(0, min(1, 2r), min(2, r))              Roe (1985)
//   minmod      max(0, min(1, r))                          Roe (1986)
//   clip2       max(0, min(2, r))
//   van Leer    (r + |r|) / (1 + |r|)                      van Leer (1974)
//   CHARM       r (3r + 1) / (r + 1)^2 for r > 0, else 0   Zhou (1995)
//   HCUS        1.5 (r + |r|) / (r + 2)                    Waterson and Deconinck (1995)
//   HQUICK      2 (r + |r|) / (r + 3)                      Waterson and Deconinck (1995)
//   OSPRE       1.5 (r + r^2) / (r^2 + r + 1)              Waterson and Deconinck (1995)
//   Koren       max(0, min(2r, r/3 + 2/3, 2))              Koren (1993)
//   van Albada  (r + r^2) / (r^2 + 1)                      van Albada et al. (1982)
//   SMART       max(0, min(2r, 0.75 r + 0.25, 4))          Gaskell and Lau (1988)
//
// Waterson and Deconinck (2007), J. Comput. Phys. 224, 182-207, compare the
// family. The Koren constants are the single-precision 0.3333333 and
// 0.6666667. Nothing in the flow model selects these yet; they complete the
// library beside the NVD weights.

#include "frame/real.h"

namespace xur {

real flux_limiter_superbee(real r);
real flux_limiter_minmod(real r);
real flux_limiter_clip2(real r);
real flux_limiter_van_leer(real r);
real flux_limiter_charm(real r);
real flux_limiter_hcus(real r);
real flux_limiter_hquick(real r);
real flux_limiter_ospre(real r);
real flux_limiter_koren(real r);
real flux_limiter_van_albada(real r);
real flux_limiter_smart(real r);

}  // namespace xur
