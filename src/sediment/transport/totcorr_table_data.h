#pragma once
// The stored values of the two total-load correction tables (written by
// tools/make_totcorr_tables.py into totcorr_table_data.cpp): per x node,
// ix = 1..totcorr_nx, its totcorr_ny values in increasing y, so that value
// (ix, iy) is entry (ix - 1) totcorr_ny + iy - 1.

#include "frame/real.h"

namespace xur {

constexpr int totcorr_nx = 120;  // nodes of the relative roughness z0/h
constexpr int totcorr_ny = 100;  // nodes of the profile parameter

extern const real totcorr_exponential_values[totcorr_nx * totcorr_ny];
extern const real totcorr_rouse_values[totcorr_nx * totcorr_ny];

}  // namespace xur
