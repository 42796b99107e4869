#pragma once
// The output module's records, as the run holds them.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "frame/array.h"
#include "frame/file_room.h"
#include "frame/real.h"
#include "frame/text_output.h"
#include "output/obs_groups.h"
#include "output/out_groups.h"
#include "output/out_settings.h"
#include "output/save_points.h"
#include "output/time_lists.h"

namespace xur {

struct model_run;

// What the solution datasets need of the hydrodynamic core's routines. The
// flow module sits above the output (its steps write the debug datasets),
// so it hands these in at start-up (hydro_output_services).
struct hydro_services {
  // The volume imbalance of every active cell over the step, m^3.
  std::function<void(model_run&, array1<real>&)> continuity_residual;
  // Curvature of the streamlines from (u, v), the speed and the velocity gradients.
  std::function<real(real, real, real, real, real, real, real)> streamline_curvature;
  // Apparent roughness ratio from uelwc, the speed and the drag coefficient.
  std::function<real(real, real, real)> wave_friction_factor;
};

// Which records of an earlier run a continued run's file loses: those
// from the join on (the run writes a record at the join itself), or every
// dataset with a record after it, whole (the statistics: two records a
// window).
enum class continued_records { from_join, whole_after_join };

struct output_records {
  out_settings settings;                                              // label, path, file names, switches
  array1<out_group> groups = array1<out_group>(out_group_count);      // group_wse .. group_fric
  array1<time_list> time_lists = array1<time_list>(time_list_count);  // lists 1 to 4
  array1<obs_group> obs_groups = array1<obs_group>(obs_group_count);  // obs_time_series .. obs_bed_composition
  savept_groups savept;                                               // save-point groups, label and points
  // The run's start date and time as a Julian date: the reference time of
  // every result dataset. 0.0 while the run has no start date.
  double reference_julian = 0.0;
  bool tecplot_history_open = false;  // the Tecplot history file has been opened for this run
  std::shared_ptr<text_file> tecplot_history;      // open from the first zone to the end of the run
  std::set<std::string> ascii_files_started;       // ASCII dataset files written in this run
  // Model data files an earlier run may have left that this run starts
  // afresh: each is replaced at this run's first write to it, never before.
  // By name, with the card that names the file (for the stop that refuses
  // a file of the name that is not ours).
  std::map<std::string, std::string> replace_at_first_write;
  // Model data files of an earlier run that a continued run writes on: at
  // the run's first write to each, the earlier run's records from the
  // join on go (continue_at_first_write). By name: from when, and whether
  // a dataset that loses a record goes whole.
  std::map<std::string, continued_records> continue_at_first_write;
  // Text series of an earlier run that a continued run writes on: cut at
  // the run's first record in each (continued_series_cut).
  std::set<std::string> series_to_cut;
  // The model data files this run has seen to be its own, by name, with
  // the file each name led to then: a file is checked again only when its
  // name leads to another one.
  std::map<std::string, file_identity> checked_files;
  hydro_services hydro;               // set by the flow module before the time loop
};

}  // namespace xur
