/*
 * Picks one of four empirical formulas by number and writes both resistance coefficients from rock
 * size, porosity and viscosity. An unknown number writes nothing, so a caller that ignores the
 * result keeps its own starting values.
 */
#include "structures/forchheimer.h"
#include "frame/constants.h"

#include <cmath>

namespace xur {

bool forchheimer_coefficients(int method, real d, real n, real nu, real& a, real& b) {
  switch (method) {
    case 1:
      // Diameter and porosity must be above zero: the negative powers turn a zero into infinity.
      a = 0.00333f * std::pow(d, -1.5f) * std::pow(n, 0.06f);
      b = 0.194f * std::pow(d, -1.265f) * std::pow(n, -1.14f);
      return true;
    case 2:
      a = 255.0f * nu * (1.0f - n) / (grav * std::pow(n, 3.7f) * d * d);
      b = 2.0f * (1.0f - n) / (grav * n * n * n * d);
      return true;
    case 3:
      a = (360.0f * nu / grav) / (d * d);
      b = 1.06422f / d;  // Ward's C / (g sqrt(K)), C = 0.55, K = d^2 / 360; the constant holds g = 9.806
      return true;
    case 4:
      a = nu * n / d;
      b = n * n / std::sqrt(d);
      return true;
    default:
      return false;
  }
}

}  // namespace xur
