#pragma once
// Wind drag and height laws, pure functions in single precision.
//
// Drag coefficient of a 10 m wind speed W (m/s), a logarithmic law with a
// linear high-wind branch:
//   W <= 30:  Cd = (k / (14.56 - 2 ln(max(W, 0.01))))^2
//   W >  30:  Cd = max(0.00386 - 0.00004 W, 0.0015)
// k is the drag coefficient factor (0.4 unless a card sets it). With k =
// 0.4 the branches nearly meet at 30 m/s (0.002659 and 0.00266); the linear
// one reaches its floor 0.0015 at 59 m/s. A calm gives the finite 0.000283.
//
// Roughness ratio: exp(1 - 0.4 / sqrt(Cd)) of the wind magnitude, e times
// the ratio of the roughness length to the height of a logarithmic profile
// with that Cd (the 0.4 here is von Karman's constant, not k).
//
// Height correction (the 1/7 power law): a wind measured at z metres times
// (zref / max(z, 0.01))^e is the wind at zref (10 m, e = 1/7 by default).

#include "frame/real.h"

namespace xur {

real wind_drag_coef(real w, real k = 0.4f);
real wind_roughness_ratio(real wx, real wy, real k = 0.4f);
real wind_height_correction(real z, real zref = 10.0f, real e = 0.142857149f);

}  // namespace xur
