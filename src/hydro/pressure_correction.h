#pragma once
// The pressure-correction equation of the outer iteration (SIMPLEC, Van
// Doormaal and Raithby 1984, Numer. Heat Transfer 7:147): the velocity
// correction of a cell is d / (1 - sum a_nb / a_P) times the gradient of
// the correction pp, and continuity of every cell with the predicted face
// fluxes of momentum interpolation gives the equation for pp. It reuses the
// storage of the momentum equation (acoef, su, sp).

namespace xur {

struct model_run;

// After the V solve: dcoef, anb_ratio, uhat, vhat from the momentum
// coefficients, the face coefficients of pp, the predicted face fluxes and
// the source (minus the continuity residual of each cell, with a fifth of
// the deferred skewness term of the previous pp gradient).
void pcorr_coef(model_run& run);

// After the pp solve: pp's ghost values and gradient, the corrected
// velocities and fluxes, p gains PRES_RELAX pp, pp keeps PRES_COR_FAC of
// itself as the next start, h follows p; ghost p and h last.
void pcorr_update(model_run& run);

}  // namespace xur
