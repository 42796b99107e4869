#pragma once
// The salinity records of the run: whether salinity is computed, and the
// salinity field.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct sal_params {
  bool calc_sal = false;  // CALC_SALINITY
};

struct sal_state {
  array1<real> sal, sal1, sal2;  // salinity per cell, now and at the two previous levels
  array1<real> sal_norm_res;     // normalised residual of the last salinity solve per cell
  array1<real> sal_su;           // base explicit source of the salinity equation per cell, assembled
                                 // before the iterations and copied into su at the start of each
};

}  // namespace xur
