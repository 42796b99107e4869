#pragma once
// Routines on series of values and on vector pairs, used where input data
// are prepared: moving-average and convolution smoothers, mean direction,
// rotation, and principal-axis statistics. Angles are in radians except the
// rotation angle of rotate_vec, which is in degrees.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// Centred moving average over npass passes; the window shrinks
// symmetrically at the ends, so x(1) and x(n) keep their values. An even
// width is raised by one and written back.
void smooth_moving_avg(int npass, int& width, int n, array1<real>& x);
// Smooths magnitude and angle pairs through their Cartesian components.
void smooth_magdir(int npass, int& width, int n, array1<real>& mag, array1<real>& ang);
// Length and direction (in [0, 2 pi]) of the mean vector.
void vec_mean_dir(int n, const array1<real>& mag, const array1<real>& ang, real& mean_mag,
                  real& mean_ang);
// Components of the pairs 1..n in axes turned counter-clockwise by angle
// (degrees); below 1e-4 degrees nothing changes.
void rotate_vec(int n, real angle_deg, array1<real>& u, array1<real>& v);

// y(1..n) = a c, a of n rows and m columns; columns with a zero
// coefficient are not read.
void mat_vec_product(int n, int m, const array2<real>& a, const array1<real>& c, array1<real>& y);
// One pass of a normalised convolution; near the ends the kernel is cut to
// the part overlapping the series and renormalised.
void smooth_conv_kernel(int width, const array1<real>& kernel, int n, array1<real>& x);
// npass passes of the box kernel of the given width.
void smooth_conv_passes(int npass, int width, int n, array1<real>& x);

struct vec_stats {
  real axis_angle = 0;      // major axis, radians
  real opposite_angle = 0;  // axis angle + pi
  real major_variance = 0;
  real minor_variance = 0;
  real correlation = 0;
};
// Principal-axis statistics of the pairs (u, v) 1..n; n >= 2.
vec_stats vec_series_stats(int n, const array1<real>& u, const array1<real>& v);

}  // namespace xur
