#pragma once
// Gradient limiters (the SLOPE_LIMITER card): each scales the gradient of a
// cell field, cell by cell, by a factor alpha between 0 and 1 so that values
// extrapolated from the cell centre,
//
//   phi_face = phi_P + alpha (dphidx rx + dphidy ry),
//
// stay within what the neighbouring values span. Three families, chosen by
// the limiter code (index of limiter_names):
//
//   code  name        family                          factor
//   1     MINMOD      ratio (ratio_limiters.h)        ratio_limiter_minmod
//   2     VAN_LEER    ratio                           ratio_limiter_van_leer
//   3     VAN_ALBADA  ratio                           ratio_limiter_van_albada
//   4     MUSCL       ratio                           ratio_limiter_muscl
//   5     BJ          extremum (extremum_limiters.h)  barth_jespersen_factor
//   6     BJV         extremum                        venkatakrishnan_factor
//   7     LCD         face-local (extremum_limiters.h) barth_jespersen_factor
//   8     LCDV        face-local                      venkatakrishnan_factor
//
// Any other code limits nothing; the two-component forms limit by codes 1 to
// 6 only. The routines change only the gradient arrays.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct grid_geometry;

// A limiter's factor as a function of the ratio r.
using limiter_fn = real (*)(real r);

// The factor function of a limiter code 1 to 8; null for any other code.
limiter_fn limiter_factor(int code);

// spacing_x, spacing_y: the grid-spacing ratios of the regular and joint
// cells (see spacing_ratios in ratio_limiters.h); the ratio limiters need
// them.
void apply_limiter(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                   const array1<real>& phi, int code, array1<real>& dphidx, array1<real>& dphidy);
// The same for two fields by code 1 to 6; codes 7 and 8 limit nothing.
void apply_limiter_uv(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                      const array1<real>& u, const array1<real>& v, int code, array1<real>& dudx,
                      array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy);

}  // namespace xur
