#pragma once
// Bed-slope terms of the sediment step. With the along-flow slope
// sa = (zbx u + zby v) / U and the cross-flow slope sc = (u zby - zbx v) / U
// of a cell with current speed U > 1e-4 m/s, and tan(phi) the repose slope:
//
// DEY (Dey 2003, J. Hydraulic Res. 41(4)): the hiding and exposure
//   coefficient, which every capacity divides by, is scaled by
//   f = (1 + sa / tan phi)^0.75 (1 - |sc| / tan phi)^0.37.
//   Beyond the repose slope a base would be negative (a NaN power): the
//   bases are held at 0 and the coefficient within the hiding limits, so
//   that no capacity divides by 0.
// BAILARD (Bailard 1981, JGR 86(C11)): bed and suspended parts of the
//   capacity C with suspended fraction r are corrected separately,
//   S = (1 - uelwc eps_s sa / ws) r C,  C' = (1 - r)(1 - eps_b sa) C + S,
//   rsk = S / C'. Steep enough slopes would turn a factor negative: both
//   are floored at 0 and rsk kept within [0, 1].
// Bed-slope diffusion: per class the bed-load transport of each cell,
//   slopek = h U (1 - rsk) Ctk, its weighted harmonic mean q on each face,
//   and Sb(i) = c / area(i) sum_faces dsxy q (zb1(n) - zb1(i)),
//   c = BEDSLOPE_DIFFUSION_COEFFICIENT; closed over a basin, sum area Sb = 0.

namespace xur {

struct model_run;

void bedslope_capac_factor(model_run& run);
void bedslope_capac_split(model_run& run);
// Uses acoef as scratch and writes slopek and Sb of every class.
void sed_face_coef(model_run& run);

}  // namespace xur
