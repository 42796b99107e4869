#pragma once
// Comparison of a single-precision formula result with a value computed
// independently (numpy from the published formula, or a published figure).

#include <gtest/gtest.h>

#include <cmath>

namespace xur::test {

// |got - want| <= rel |want|.
inline ::testing::AssertionResult near_rel(double got, double want, double rel) {
  if (std::fabs(got - want) <= rel * std::fabs(want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " differs from " << want << " by more than " << rel
                                       << " relative";
}

// The sea water of the figures below, and fresh water.
constexpr double sea_density = 1025.0, sea_viscosity = 1.1812e-6;
constexpr double fresh_density = 1000.0, fresh_viscosity = 1e-6;
constexpr double quartz_density = 2650.0;

// (s - 1) g and D* per metre of diameter for quartz in water of density
// rho and viscosity nu, as the sediment initialisation derives them.
inline float subgrav_of(double rho) { return static_cast<float>((quartz_density / rho - 1.0) * 9.81); }
inline float dstar_factor_of(double rho, double nu) {
  return static_cast<float>(std::cbrt((quartz_density / rho - 1.0) * 9.81) / std::pow(nu, 2.0 / 3.0));
}

}  // namespace xur::test
