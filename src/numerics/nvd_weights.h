#pragma once
// Normalised-variable (NVD) weights of the bounded higher-order advection
// schemes (GAMMA, CUBISTA, ALVSMART, HOAB). With phi_U, phi_C and phi_D the
// far-upwind, upwind and downwind values of a face, the deferred corrections
// form the normalised upwind value
//
//   phi~ = (phi_C - phi_U) / (phi_D - phi_U)
//
// and move the face value from the upwind value towards the linear one,
//
//   phi_f = phi_C + beta (phi_lin - phi_C),   beta = nvd_fn(phi~).
//
// On a uniform grid the normalised face value is phi~_f = phi~ + beta (1 -
// phi~) / 2, so beta = 2 (phi~_f - phi~) / (1 - phi~) carries a scheme's
// characteristic in the NVD diagram (Leonard 1988, Int. J. Numer. Meth.
// Fluids 8, 1291-1318) into a weight:
//
//   GAMMA     2 phi~ up to 1/2, then 1 (central): Jasak, Weller and Gosman
//             1999, Int. J. Numer. Meth. Fluids 31, 431-449, with beta_m = 1/2
//   CUBISTA   1.5 phi~ / (1 - phi~) up to 3/8, (3 - 2 phi~) / (4 - 4 phi~)
//             up to 3/4, then 1.5: Alves, Oliveira and Pinho 2003, Int. J.
//             Numer. Meth. Fluids 41, 47-75
//   ALVSMART  2.5 phi~ / (1 - phi~) up to 1/4, then as CUBISTA
//   HOAB      5 phi~ / (1 - phi~) up to 0.1667, 1 up to 1/2, 0.5 / (1 -
//             phi~) up to 3/4, then 2
//
// Every interval is open below and closed above; outside (0, 1] every weight
// is 0 (the upwind value). The comparisons and formulas are evaluated in
// double precision and each formula branch is rounded to single precision
// before it is returned.

#include "frame/real.h"

namespace xur {

double nvd_gamma(real phi);
double nvd_cubista(real phi);
double nvd_alvsmart(real phi);
double nvd_hoab(real phi);

using nvd_fn = double (*)(real phi);

}  // namespace xur
