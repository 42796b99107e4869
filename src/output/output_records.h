#pragma once
// The output module's records, as the run holds them.

#include "frame/array.h"
#include "output/obs_groups.h"
#include "output/out_groups.h"
#include "output/out_settings.h"
#include "output/save_points.h"
#include "output/time_lists.h"

namespace xur {

struct output_records {
  out_settings settings;                                              // label, path, file names, switches
  array1<out_group> groups = array1<out_group>(out_group_count);      // group_wse .. group_fric
  array1<time_list> time_lists = array1<time_list>(time_list_count);  // lists 1 to 4
  array1<obs_group> obs_groups = array1<obs_group>(obs_group_count);  // obs_time_series .. obs_bed_composition
  savept_groups savept;                                               // save-point groups, label and points
  double reference_julian = 0.0;  // the run's start as a Julian date: the reference time of result datasets
};

}  // namespace xur
