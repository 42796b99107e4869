/*
 * Maps a limiter code to its factor function and hands the gradient arrays to the routine of the
 * matching family. Codes 1 to 4 go to the ratio routines, 5 and 6 to the bj routines, and the
 * one-field form sends 7 and 8 to limit_lcd; the cell work is done in those routines.
 */
#include "numerics/gradient_limiters.h"

#include "numerics/extremum_limiters.h"
#include "numerics/ratio_limiters.h"

namespace xur {

limiter_fn limiter_factor(int code) {
  switch (code) {
    case 1: return ratio_limiter_minmod;
    case 2: return ratio_limiter_van_leer;
    case 3: return ratio_limiter_van_albada;
    case 4: return ratio_limiter_muscl;
    case 5: return barth_jespersen_factor;
    case 6: return venkatakrishnan_factor;
    // 7 and 8 share the factors of 5 and 6; only the routine they are passed to differs.
    case 7: return barth_jespersen_factor;
    case 8: return venkatakrishnan_factor;
    default: return nullptr;
  }
}

void apply_limiter(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                   const array1<real>& phi, int code, array1<real>& dphidx, array1<real>& dphidy) {
  const limiter_fn psi = limiter_factor(code);
  if (psi == nullptr) return;
  if (code <= 4) {
    limit_ratio(g, spacing_x, spacing_y, psi, phi, dphidx, dphidy);
  } else if (code <= 6) {
    limit_bj(g, psi, phi, dphidx, dphidy);
  } else {
    limit_lcd(g, psi, phi, dphidx, dphidy);
  }
}

void apply_limiter_uv(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                      const array1<real>& u, const array1<real>& v, int code, array1<real>& dudx,
                      array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy) {
  // This test must come before the branches below: 7 and 8 do have a factor function, so without
  // it they would reach limit_bj_uv.
  if (code < 1 || code > 6) return;
  const limiter_fn psi = limiter_factor(code);
  if (code <= 4) {
    limit_ratio_uv(g, spacing_x, spacing_y, psi, u, v, dudx, dudy, dvdx, dvdy);
  } else {
    limit_bj_uv(g, psi, u, v, dudx, dudy, dvdx, dvdy);
  }
}

}  // namespace xur
