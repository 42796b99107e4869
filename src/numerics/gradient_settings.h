#pragma once
// The settings of the spatial derivative cards: which gradient method the
// operators are built with, the inverse-distance power of the least-squares
// weights and the gradient limiter. The card routine and the name tables
// are in gradient_cards.h.

namespace xur {

// Gradient methods by the code that the name tables and summaries use. Only
// four have a coefficient scheme; the card turns the others into
// cell_based_green_gauss, and hybrid is named but never chosen.
enum class gradient_method : int {
  hybrid = 0,                                      // HYBRID
  cell_based_green_gauss = 1,                      // CBGG
  cell_based_green_gauss_cell_reconstruction = 2,  // CBGGCR: with the skewness correction
  cell_based_green_gauss_face_reconstruction = 3,  // CBGGFR
  cell_based_green_gauss_linear = 4,               // CBGGLR
  node_based_green_gauss = 5,                      // NBGG
  cell_based_weighted_least_squares = 6,           // CBWLSFS
  extended_cell_based_least_squares = 7,           // CBWLSNS
  cell_based_finite_difference = 8,                // CBFD: Cartesian grids only
};

struct der_settings {
  gradient_method der_method = gradient_method::cell_based_green_gauss_cell_reconstruction;
  int inv_dist_power = 2;  // p of the least-squares weight 1/d^p, 0 to 2
  int slope_limiter = 0;   // 0 none, 1 to 8 (limiter_names; gradient_limiters.h)
  bool method_read = false;  // a card named the method (the default is not told when it falls back)
};

}  // namespace xur
