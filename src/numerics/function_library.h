#pragma once
// Small stateless routines of the flow model: special functions, sorting,
// water properties, streamline curvature, Lagrange interpolation in time
// and a secant root finder. Values are single precision unless told.

#include <array>
#include <complex>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct diag_state;

// ---- Special functions ------------------------------------------------------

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

// ---- Sorting and means ------------------------------------------------------

// Sorts x(1..n) ascending in place (selection sort by swaps; equal values
// need not keep their order). index(i), when given, receives the position
// that the value now in x(i) held before the sort.
void sort_index(int n, array1<real>& x, array1<int>* index = nullptr);
real array_mean(int n, const array1<real>& x);

// ---- Coriolis parameter ----------------------------------------------------

real coriolis_param(real latitude_deg);
// Beta-plane parameter for every cell: f(i) from y(i) around (lat0, y0).
void coriolis_beta_plane(real lat0_deg, real y0, const array1<real>& y, array1<real>& f);

// ---- Water properties (T in degrees C, S practical salinity) -------------

real water_kinematic_viscosity(real t);        // m^2/s, fresh water
real seawater_dynamic_viscosity(real t, real s);  // Pa s
real seawater_density_simple(real t, real s);  // kg/m^3
real seawater_density(real t, real s);         // equation-of-state option 3
real seawater_density_eckart(real t, real s);  // option 1
real seawater_density_b(real t, real s);       // option 2: UNESCO 1981 at one atmosphere

// ---- Streamline curvature --------------------------------------------------

// s is the squared speed u^2 + v^2; result in 1/m.
real streamline_curvature(real u, real v, real s, real dudx, real dudy, real dvdx, real dvdy);

// ---- Lagrange interpolation in time -----------------------------------------

// Weights w(1..nw) of order up to m at xi on the strictly increasing
// abscissae x(1..n). order receives the order used; istart (in/out) is the
// first abscissa of the window, kept by each caller from call to call so
// that stepping forward finds the window at once. A window search that
// fails (a step backwards) warns on the console and falls back to
// bisection.
void plagr_fit(diag_state& d, int n, const array1<real>& x, real xi, int nw, array1<real>& w,
               int m, int& order, int& istart);
real plagr_eval(int n, const array1<real>& y, int nw, const array1<real>& w, int order,
                int istart);
// The first row i (2..n) whose abscissa does not exceed that of row i - 1,
// or 0 when x(1..n) is strictly increasing. Curve readers check their times
// with it before any interpolation.
int first_nonincreasing(int n, const array1<real>& x);

// ---- Secant root ---------------------------------------------------------------

using param_fn = real (*)(real param, real x);

// Root of target - f(param, x) = 0 in x from the start values xs[0], xs[1]
// (xs(1), xs(2)); the root is left in xs[2]. res receives the last two
// residuals. On return xtol holds the last step, ftol the last residual
// (signed) and maxit the iteration count.
void secant_root(param_fn f, real target, real param, std::array<real, 3>& xs,
                 std::array<real, 2>& res, real& xtol, real& ftol, int& maxit);

}  // namespace xur
