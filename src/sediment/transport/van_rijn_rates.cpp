/*
 * Each entry point works out its threshold speed Ucr and effective speed Ue, returns zero loads
 * below the threshold, and otherwise calls the shared kernel.
 */
#include "sediment/transport/van_rijn_rates.h"

#include <algorithm>
#include <cmath>

#include "sediment/transport/critical_velocity.h"

namespace xur {

namespace {

load_rates van_rijn(real subgrav, real h, real U, real Ue, real Ucr, real d50, real dstar) {
  // Callers ensure Ue > Ucr, so M is positive and its fractional powers are defined.
  const real M = (Ue - Ucr) / std::sqrt(subgrav * d50);
  load_rates r;
  r.qb = 0.015f * U * h * std::pow(d50 / h, 1.2f) * std::pow(M, 1.5f);
  r.qs = 0.012f * U * d50 * std::pow(M, 2.4f) * std::pow(dstar, -0.6f);
  return r;
}

}  // namespace

load_rates van_rijn_capacity_waves(real subgrav, real h, real U, real Uw, real T, real d50, real d90, real dstar,
                                real xi) {
  // Weights the two thresholds by the current's share of the motion: U = 0.6 and Uw = 0.2 give
  // 0.75. With both 0 the floor avoids 0 / 0 and beta is 0.
  const real beta = U / std::max(U + Uw, 1e-6f);
  const real Ucr = std::sqrt(xi) * (beta * critical_velocity_current(d50, d90, h) +
                                    (1.0f - beta) * critical_velocity_waves(subgrav, d50, T));
  const real Ue = U + 0.4f * Uw;
  if (Ucr + 1e-6f >= Ue) return {};
  return van_rijn(subgrav, h, U, Ue, Ucr, d50, dstar);
}

load_rates van_rijn_capacity_current(real subgrav, real h, real U, real d50, real d90, real dstar, real xi) {
  const real Ucr = std::sqrt(xi) * critical_velocity_current(d50, d90, h);
  if (Ucr >= U) return {};
  return van_rijn(subgrav, h, U, U, Ucr, d50, dstar);
}

}  // namespace xur
