#pragma once
// Total-load correction factor btk(i, k): sediment travels more slowly than
// the depth-averaged current, so the transport equation carries it with
// btk U. It blends the suspended-load factor Beta_s of the vertical
// concentration profile with the bed-load factor beta_b = ub / U, by the
// suspended share rsk of the capacity:
//   btk = 1 / (rsk / Beta_s + (1 - rsk) / max(beta_b, 0.2)),  then held to [0.1, 1]
// Per wet cell, with the relative roughness z = z0/h of the apparent drag
// (apparent_roughness_ratio of uelwc, uv, cfrict) and the grain share of
// the bed stress:
//   n_r   = min(0.05 d50^(1/6) / n_Manning, 1)    (0.05 d50^(1/6): the grains' Manning n)
//   tau_g = n_r^1.5 taub
//   ub    = 1.64 sqrt(g' d_k max(tau_g / taucr_k - 1, 1e-15))   (bedload_velocity)
//   beta_b = min(ub / max(uv, 1e-6), 1)
// The two profiles differ in the parameter of the Beta_s table and in the
// bed-load velocity they store:
//   sed_totcorr_exp    Peclet P = h ws / max(epsk, 1e-6), table_lookup_a, ubk = ub
//   sed_totcorr_rouse  Rouse  R = ws / (0.4 u*),          table_lookup_b,
//                      ubk = max(min(ub, uv), 1e-20), and beta_b from it
// A dry cell gets btk = Beta_s = 1 and ubk = 0. Single precision.

namespace xur {

struct model_run;

void sed_totcorr_exp(model_run& run);
void sed_totcorr_rouse(model_run& run);

}  // namespace xur
