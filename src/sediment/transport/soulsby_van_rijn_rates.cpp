/*
 * Both entry points share one kernel and differ only in the effective speed Ue they hand it. Ue
 * decides whether and how strongly grains move, while the plain current U carries the load, so
 * waves without a current transport nothing.
 */
#include "sediment/transport/soulsby_van_rijn_rates.h"

#include <cmath>

#include "sediment/transport/critical_velocity.h"

namespace xur {

namespace {

load_rates soulsby_van_rijn(real subgrav, real h, real U, real Ue, real d50, real d90, real dstar, real xi) {
  const real Ucr = std::sqrt(xi) * critical_velocity_current(d50, d90, h);
  // Leaving here keeps the base of the 2.4 power positive; a negative one would give NaN.
  if (Ucr >= Ue) return {};
  const real M24 = std::pow((Ue - Ucr) / std::sqrt(subgrav * d50), 2.4f);
  load_rates r;
  r.qb = 0.005f * U * h * std::pow(d50 / h, 1.2f) * M24;
  r.qs = 0.012f * U * d50 * M24 * std::pow(dstar, -0.6f);
  return r;
}

}  // namespace

load_rates soulsby_capacity_waves(real subgrav, real h, real U, real Cd, real Uw, real d50, real d90,
                                real dstar, real xi) {
  const real Ue = std::sqrt(U * U + (0.018f / Cd) * Uw * Uw);
  return soulsby_van_rijn(subgrav, h, U, Ue, d50, d90, dstar, xi);
}

load_rates soulsby_capacity_current(real subgrav, real h, real U, real d50, real d90, real dstar, real xi) {
  return soulsby_van_rijn(subgrav, h, U, U, d50, d90, dstar, xi);
}

}  // namespace xur
