#pragma once
// The statistics groups of the run: which statistics (flow, sediment,
// salinity, waves) are gathered, over which window of model time, and their
// accumulators (one value per cell, cells 1 to ncells used).

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// A window of model time: seconds after the cards (negative: not given),
// hours once the group has written its datasets.
struct stat_window {
  int samples = 0;         // sampling times taken so far
  real start = -1.0f;
  real end = -1.0f;
  real interval = -1.0f;
};

struct stat_flow_acc {
  array1<real> cur_max_x, cur_max_y, cur_max_mag, wl_max;
  array1<real> cur_res_x, cur_res_y, cur_res_mag, curvature, hydroperiod;
  array1<real> wl_grad_max, cur_grad_max;
  array1<real> pres_res_avg, vx_res_avg, vy_res_avg, pres_res_max, vx_res_max, vy_res_max;
  array1<real> courant_x, courant_y, froude_x, froude_y;
  array1<real> dudx_max, dudy_max, dvdx_max, dvdy_max;
  array1<real> gq_courant_x, gq_courant_y, gq_froude_x, gq_froude_y;
};

struct stat_sed_acc {
  array1<real> max_x, max_y, max_mag, net_x, net_y, net_mag, gross, conc_res;
};

struct stat_salt_acc {
  array1<real> avg, norm_res;
};

struct stat_wave_acc {
  array1<real> height_max, breaking_max, ursell_max;
};

struct stat_groups {
  std::string file;  // the statistics file
  std::string path;  // the dataset path: simulation label and "/"
  bool global_on = false;
  bool flow_on = false;
  bool sed_on = false;
  bool salt_on = false;
  bool wave_on = false;
  stat_window global, flow, sed, salt, wave;
  stat_flow_acc flow_acc;
  stat_sed_acc sed_acc;
  stat_salt_acc salt_acc;
  stat_wave_acc wave_acc;
};

}  // namespace xur
