#pragma once
// The run's shared records: what runs, with which files, and how the flow
// and wave models exchange fields.

#include <string>

#include "frame/input_files.h"
#include "frame/real.h"

namespace xur {

struct version_record {
  real version_number = 4.1f;
  int revision_number = 43;
  bool release_flag = true;
  std::string release_date = "05/06/2014";
  real input_version = 0.0f;  // the card file's XUR_VERSION
};

// What the run does, chosen at start-up (and moved on by the steering and
// sediment cards to 4 and 5). The flow model runs in every mode but the
// first; the modes from `mode_coupled` on carry wave fields on the flow grid.
enum run_mode_code : int {
  mode_wave_alone = 1,           // the wave model alone, on a .sim file
  mode_flow_alone = 2,           // the flow model alone, on a card file
  mode_coupled = 3,              // flow and wave models steered together
  mode_waves_from_datasets = 4,  // wave fields read from the steering's datasets
  mode_constant_waves = 5,       // constant waves given by sediment cards
};

inline bool flow_runs(int run_mode) { return run_mode >= mode_flow_alone; }
inline bool waves_on_flow_grid(int run_mode) { return run_mode >= mode_coupled; }

// How the extrapolation distance of a transfer between the grids is set.
enum extrap_method_code : int {
  extrap_distance_card = 1,  // the distance the card gives
  extrap_distance_auto = 2,  // twice the grid's typical cell size, found at set-up
};

// Water level handed to the wave grid (wse_transfer_method).
enum wse_transfer : int {
  wse_zero = 0,                  // zero
  wse_flow_level = 1,            // the flow model's water level
  wse_boundary_mean = 2,         // the mean boundary water level at the wave time
  wse_flow_plus_boundary_change = 3,  // the flow level plus the boundary mean's change to the wave time
};
// Current handed to the wave grid (vel_transfer_method).
enum vel_transfer : int { vel_zero = 0, vel_flow_current = 1 };
// Bed handed to the wave grid (zb_transfer_method).
enum zb_transfer : int {
  zb_wave_own = 0,       // the wave model keeps its own depth
  zb_flow_bed = 1,       // the flow model's bed
  zb_wave_plus_change = 2,  // the wave model's depth changed by the flow bed's change since the start
};

// Whether the wave grid takes the flow's bed, as it is or by its change.
inline bool bed_goes_to_wave(int zb_method) { return zb_method > zb_wave_own; }

struct run_control {
  bool flow_flag = false;
  bool wave_flag = false;
  int run_mode = mode_coupled;  // a run_mode_code
  int steering_cycle = 0;
  int wse_transfer_method = wse_flow_plus_boundary_change;  // a wse_transfer
  int vel_transfer_method = vel_flow_current;               // a vel_transfer
  int zb_transfer_method = zb_flow_bed;                     // a zb_transfer
  int smooth_iter_stress = 1;
  int smooth_iter_breaking = 3;
  int smooth_iter_diss = 3;
  int smooth_iter_period = 4;
  int flwav_extrap_method = extrap_distance_auto;  // an extrap_method_code
  int wavfl_extrap_method = extrap_distance_auto;
  real wavfl_extrap_dist = 0.0f;
  real flwav_extrap_dist = 0.0f;
  real steering_interval = -1.0f;  // seconds; negative means unset
  real wave_breaking_threshold = 0.001f;
  bool wave_time_interp = true;
};

struct run_files {
  std::string flow_path;
  std::string card_file;
  std::string params_file;
  std::string project_name;
  std::string wave_sim_file;
  std::string wave_sim_card;  // the card that named it, as written, and its "  Line n of <card file>";
  std::string wave_sim_place; //   empty when the command line named it
  std::string wave_path;
  std::string wave_sim_name;
  std::string grid_file;
  std::string telescoping_file;
  input_files inputs;  // every file the run reads, with its card: filled once the cards are read
};

// Clock and processor readings at the start of the simulation.
struct run_timing {
  double cpu_start = 0.0;
  double clock_start = 0.0;
};

}  // namespace xur
