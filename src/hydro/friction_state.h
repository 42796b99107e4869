#pragma once
// Bottom-friction settings of the run that the friction formulas read.

#include <array>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// Coefficients of one wave-current model. F and G hold ln fw and ln CD at
// log10(A/z0), resp. log10(h/z0), = 2, 3, 4, 5. A coefficient X of a, m, n
// (exponent I of |cos phi|) or b, p, q (exponent J) is
// X1 + X2 c + (X3 + X4 c) log10(fw/CD).
struct wc_coef_set {
  std::array<real, 4> F{}, G{};
  real I = 0, J = 0;
  std::array<real, 4> a{}, m{}, n{};
  std::array<real, 4> b{}, p{}, q{};
};

struct friction_state {
  int wavcur_model = 1;       // 1 QUAD, 2 DATA2, 3 DATA13, 4 HT91, 5 F84, 6 DSK88, 7 GM79
  real wavcur_coef = 0.65f;   // coefficient of the QUAD model
  wc_coef_set wc_coef_table;  // filled by set_wave_current_model
  // Set once the drag laws have had to bound a roughness length that is
  // too large for the depth, so that the run is warned only once.
  bool drag_bound_warned = false;
  array1<real> cfrict;  // per cell: bottom friction coefficient
  array1<real> uelwc;   // per cell: the quantity the momentum and sediment terms use with cfrict
  array1<real> ustar;   // per cell: bed shear velocity sqrt(taub / water_density + 1e-15), m/s
};

}  // namespace xur
