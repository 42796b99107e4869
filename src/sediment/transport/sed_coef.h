#pragma once
// The transport equation of one size class and the surface shear velocity.
//
// For a wet cell i and class k, the finite-volume form of
//   d(h Ct / bt)/dt + div(q Ct) - div(h D grad Ct) = alphat ws (Ct* - Ct)
// with h the depth, Ct = Ctk, bt = btk the total-load correction factor,
// D the face diffusivity visk times the suspended fraction rsk at the face,
// alphat the adaptation coefficient, ws the fall velocity and Ct* = Ctkstar
// = CtstarP pbk (the capacity times the top-layer fraction). The storage
// uses the continuity of the flow step, so the first-order diagonal is
// (h / bt - h + h1) area / dt. A dry cell takes the mean of its wet
// neighbours, or without one the dsxy-weighted mean of its active ones.

#include "frame/real.h"
#include "numerics/convection_schemes.h"

namespace xur {

struct model_run;

// Assembles the equation of class k into acoef, su and sp of every active
// cell, with face coefficients f(D, flux). Lowers CtstarP at hard-bottom
// cells so that no more sediment is taken up than lies above the hard
// bottom, sets Ctkstar, and copies each wet cell's concentration into its
// dry neighbours. A face coefficient that is NaN or beyond 1e20 dumps the
// cell and stops the run with "Problem calculating transport capacity".
void sed_coef(model_run& run, convection_fn f, int k);

// Surface shear velocity of cell i, sqrt(|tau_s| / rho), from the surface
// stress of breaking waves and rollers (run modes 3 and above) and of the
// wind; the stress components (N/m^2) are left in tx and ty.
real surface_shear_velocity(const model_run& run, int i, real& tx, real& ty);

}  // namespace xur
