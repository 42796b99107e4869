#pragma once
// The initial condition and hot start settings: how the run starts (cold,
// or from an initial condition file) and when it saves its state in a hot
// start file. Times are model hours.

#include <functional>
#include <string>

#include "frame/array.h"
#include "frame/real.h"
#include "input/carried_state.h"

namespace xur {

// Where the bed's composition of a hot start comes from: the fractions
// datasets (or, without a complete set of percentiles, the composition as
// they left it), a log-normal about D50 of the first layer's standard
// deviation, or a log-normal through D35, D50 and D90.
enum class hotstart_bed_form { fractions, d50_sigma, d35_d50_d90 };

// The sediment bed of several classes as the hot start file gave it: the
// reader fills it, the sediment module completes the bed from it
// (sed_hotstart_bed) and empties it. The D50 and D90 datasets are read into
// the bed's d50 and d90, in millimetres as the file holds them.
struct hotstart_bed_read {
  bool read = false;                          // the bed section of several classes was read
  hotstart_bed_form form = hotstart_bed_form::fractions;
  array1<real> d35;                           // mm, the D35 dataset (form d35_d50_d90)
  bool total_conc_read = false;               // one total concentration instead of one per class
  array1<real> total_conc;                    // kg/m^3, that total, cells 1..ncellsD
};

struct hotstart_settings {
  bool cold_start = true;                   // no initial condition file is read
  real ic_time = -999.0f;                   // h, initial condition time; -999 when not given
  std::string ic_file = "Initial_Cond_File.h5";  // initial condition file; "NONE" for a cold start
  std::string ic_path = "Datasets/";        // group path of its datasets in a model data file
  bool eq_conc_flag = false;                // start from equilibrium sediment concentrations
  bool hs_output = false;                   // hot start output on
  bool hs_recurring = false;                // at a recurring interval
  real hs_interval = 0.0f;                  // h, that interval
  bool hs_single = false;                   // at one time
  real hs_time = 0.0f;                      // h, that time
  real last_output_time = -1.0f;            // h; output is written only at later times
  std::string hs_file;                      // hot start output file
  std::string hs_path = "Datasets/";        // group path of the hot start datasets
  bool pressure_read = false, wse_read = false, vel_read = false, wet_read = false;
  bool flux_read = false;                   // the hot start supplied the face fluxes
  // What the file carried beside the specified datasets, until the flow's
  // start takes it over (carried_state_take).
  carried_state carried;
  bool cells_read = false;                  // a mesh's own cell values were read, not node averages
  real hs_start_time = 0.0f;                // h, model time at which the run started from the file
  hotstart_bed_read bed_read;               // the bed as read, until the sediment module completes it

  // INITIAL_CONDITION_DATE_TIME, kept until the card loop has ended so that
  // the start date may stand before or after it.
  bool ic_date_given = false;
  int ic_year = 0, ic_month = 0, ic_day = 0, ic_hour = 0, ic_minute = 0, ic_second = 0;

  // Progress of the hot start output through the run: whether the single
  // time is still to come, and the next multiple of the interval. Set at
  // the first write test from the run's start time.
  bool hs_due_set = false;
  bool hs_single_due = false;
  double hs_next_recurring = 0.0;  // h

  // Tests: called after each dataset of a hot start write with its name, to
  // stop a run in the middle of a write.
  std::function<void(const std::string&)> write_hook;
};

}  // namespace xur
