#pragma once
// Special functions of the flow model, in single precision unless told.
//
//   lognormal_pdf(x)       exp(-(ln x - mu)^2 / (2 sigma^2)) / (x sigma sqrt(2 pi))
//   lognormal_quantile(p)  exp(mu + sqrt(2) sigma erf^-1(2p - 1))
//   inv_erf(x)             sign(x) sqrt(sqrt((k + l/2)^2 - l/a) - (k + l/2)),
//                          l = ln(1 - x^2), a = 0.140012, k = 2 / (pi a): the
//                          closed form of Winitzki, A handy approximation for
//                          the error function and its inverse (2008), with
//                          a = 8 (pi - 3) / (3 pi (4 - pi))
//   erf_series(x)          (2 / sqrt(pi)) sum_n (-1)^n x^(2n+1) / (n! (2n+1)),
//                          Abramowitz and Stegun 7.1.5, while a term exceeds
//                          1e-4 of 2x / sqrt(pi) (at most 40 terms)
//   exp_integral_ei(x)     gamma + ln|x| + sum_k x^k / (k k!) (A&S 5.1.10) up to
//                          x = 40; beyond, the asymptotic e^x / x sum_k k! / x^k
//                          with 21 terms
//   log_gamma(x)           Lanczos' series with the six coefficients of Press
//                          et al., Numerical Recipes (gammln)
//   beta_fn(a, b)          exp(ln Gamma(a) + ln Gamma(b) - ln Gamma(a + b))
//   exp_integral_e1(z)     -gamma - ln z - sum_k (-z)^k / (k k!) (A&S 5.1.11)
//                          for |z| <= 10 (and Re z < 0 with |z| < 20), summed
//                          in double; elsewhere the continued fraction
//                          e^-z / (z + 1/(1 + 1/(z + 2/(1 + 2/(z + ...)))))
//                          (A&S 5.1.22) with 120 terms, and -i pi on the
//                          negative real axis
//
// gamma is Euler's constant 0.5772157.

#include <complex>

#include "frame/real.h"

namespace xur {

real lognormal_pdf(real x, real mu, real sigma);
// Closed-form approximation; -1 < x < 1.
real inv_erf(real x);
// The value whose cumulative lognormal probability is p.
real lognormal_quantile(real p, real mu, real sigma);
// Taylor series; exactly 1 above 3 and -1 below -3.
real erf_series(real x);
// Ei(x); -1e25 at 0.
real exp_integral_ei(real x);
real log_gamma(real x);
real beta_fn(real a, real b);
// E1 of a complex argument; (1e30, 0) at 0.
std::complex<float> exp_integral_e1_complex(std::complex<float> z);
// Real part of E1(x); 1e30 at 0.
real exp_integral_e1(real x);

}  // namespace xur
