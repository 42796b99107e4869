#include "numerics/nvd_weights.h"

namespace xur {

namespace {

// A formula branch is rounded to single precision before it is returned.
double single(double x) { return static_cast<double>(static_cast<float>(x)); }

}  // namespace

double nvd_gamma(real phi) {
  const double p = phi;
  if (p <= 0.0 || p > 1.0) return 0.0;
  if (p <= 0.5) return single(2.0 * p);
  return 1.0;
}

double nvd_cubista(real phi) {
  const double p = phi;
  if (p <= 0.0 || p > 1.0) return 0.0;
  if (p <= 0.375) return single(1.5 * p / (1.0 - p));
  if (p <= 0.75) return single((3.0 - 2.0 * p) / (4.0 - 4.0 * p));
  return 1.5;
}

double nvd_alvsmart(real phi) {
  const double p = phi;
  if (p <= 0.0 || p > 1.0) return 0.0;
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

}  // namespace xur
