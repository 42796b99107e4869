#pragma once
// Capacity factor of the DEY bed-slope correction for a grain on a sloping
// bed, with streamwise slope s (positive uphill along the flow), transverse
// slope n and t = tan of the repose angle:
//   f = (1 + s/t)^0.75 (1 - |n|/t)^0.37
// Beyond the repose slope a base would turn negative and its fractional
// power NaN; each base is held at 0 there, so the factor is 0.

#include "frame/real.h"

namespace xur {

real power_product_factor(real s, real n, real t);

}  // namespace xur
