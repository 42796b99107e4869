#pragma once
// Approximate Riemann fluxes of the depth-averaged equations across one
// face. Each side K (L left, R right) has depth h_K, the mass variable m_K
// whose jump enters the dissipation of the mass component, velocity
// (u_K, v_K) and, with the unit face normal (nx, ny),
//
//   un_K = u_K nx + v_K ny,   c_K = sqrt(g h_K),   q_K = h_K un_K,
//   F_K = (q_K, q_K u_K, q_K v_K)   (no hydrostatic pressure term),
//   U_K = (m_K, nx q_K, ny q_K)     (the state whose jump is dissipated).
//
// HLL (Harten, Lax and van Leer 1983, SIAM Review 25, 35-61):
//   F = F_L                                              if S_L >= 0
//       (S_R F_L - S_L F_R + S_L S_R (U_R - U_L)) / (S_R - S_L)   if S_L < 0 < S_R
//       F_R                                              otherwise,
//   with the depth estimate h* = hbar - (un_R - un_L)(h_L + h_R) / (4 (c_L + c_R)),
//   hbar = (h_L + h_R) / 2, and S_L = un_L - c_L sqrt(hbar h* / h_L^2) where h* > h_L
//   (a shock), else un_L - c_L; S_R likewise.
// HLLC (Toro, Spruce and Speares 1994, Shock Waves 4, 25-34): the star
//   speed u* = (un_L + un_R)/2 + c_L - c_R and celerity c* = (un_L - un_R)/4
//   + (c_L + c_R)/2 (two-rarefaction estimate), S_L = min(un_L - c_L, u* - c*),
//   S_R = max(un_R + c_R, u* + c*); between S_L and S_R the flux of the side
//   facing the star region plus S_K (U*_K - U_K), with
//   h*_K = h_K (S_K - un_K) / (S_K - u*) and U*_K = (m_K (S_K - un_K)/(S_K - u*),
//   nx u* h*_K, ny u* h*_K).
// Both: a side that is dry sets the speeds from the wet one as over a dry
//   bed, S = un - c and un + 2c (Toro, Shock-Capturing Methods for
//   Free-Surface Shallow Flows, 2001); both sides dry, no flux.
//   HLL calls a side wet above drying_depth, HLLC at min_depth or more.
// Roe (1981, J. Comput. Phys. 43, 357-372): averages with s_K = sqrt(h_K),
//   h~ = s_L s_R, u~ = (s_L u_L + s_R u_R) / (s_L + s_R) (v~ likewise),
//   c~ = sqrt(g (h_L + h_R) / 2), un~ = nx u~ + ny v~; wave strengths
//   a1,3 = (dm -+ h~ dun / c~) / 2, a2 = h~ (nx dv - ny du); eigenvalues
//   un~ - c~, un~, un~ + c~ with vectors (1, u~ - nx c~, v~ - ny c~),
//   (0, -ny, nx), (1, u~ + nx c~, v~ + ny c~);
//   F = (F_L + F_R - sum |lambda_k| a_k r_k) / 2, no entropy fix and no
//   dry-side test.
// All arithmetic is single precision with g = 9.81. Nothing in the flow
// model calls these yet: the RIEMANN_SOLVER card only names the choice.

#include <array>

#include "frame/real.h"

namespace xur {

struct model_run;

using riemann_flux = std::array<real, 3>;

// Wet sides: depth above drying_depth.
riemann_flux riemann_hll(const model_run& run, real hl, real hr, real ml, real mr, real ul, real ur, real vl,
                         real vr, real nx, real ny);
// Wet sides: depth at least min_depth.
riemann_flux riemann_hllc(const model_run& run, real hl, real hr, real ml, real mr, real ul, real ur, real vl,
                          real vr, real nx, real ny);
riemann_flux riemann_roe(real hl, real hr, real ml, real mr, real ul, real ur, real vl, real vr, real nx,
                         real ny);

}  // namespace xur
