#pragma once
// Parameters of the flow model: how the water's properties are chosen,
// wetting and drying rules, turbulence and the Coriolis approximation, then
// the numerical controls of the hydrodynamic step (the outer
// pressure-correction iteration and its convergence thresholds, the
// admissible levels and velocities, and the settings of the explicit
// schemes, which are read and reported only). hydro_default sets the
// defaults, the hydrodynamic cards change them, the hydrodynamic
// initialisation derives the rest (salinity, Coriolis parameter, turbulence
// length scales, iteration limits). The constants that other modules read
// too (density, viscosity, least and drying depths, the skewness and wave
// mass-flux switches, the time-derivative weights) are the flow_constants
// beside the flow fields; the solver counts and relaxation per equation
// live with the solver settings (eq_solver_arrays). Where the hydrodynamic
// documents use another name, it is given beside the field.

#include <array>
#include <string>

#include "frame/real.h"

namespace xur {

// Turbulence models: the index into turb_model_names.
enum turb_model_code : int {
  turb_constant = 0,
  turb_falconer = 1,
  turb_parabolic = 2,
  turb_subgrid_wu = 3,
  turb_mixing_length = 4,
  turb_subgrid = 5,
};
inline constexpr std::array<const char*, 6> turb_model_names = {"CONSTANT",   "FALCONER",      "PARABOLIC",
                                                                 "SUBGRID-WU", "MIXING-LENGTH", "SUBGRID"};

enum coriolis_code : int { coriolis_opt_f_plane = 1, coriolis_opt_beta_plane = 2 };

// Riemann solvers of the explicit schemes: the code is the index + 1.
inline constexpr std::array<const char*, 3> riemann_solver_names = {"ROE", "HLL", "HLLC"};

// Equation of state (water_density_opt).
enum density_option : int {
  density_given = 0,    // WATER_DENSITY: the salinity follows from it
  density_eckart = 1,   // Eckart (1958)
  density_unesco = 2,   // UNESCO (1981), one atmosphere
  density_unesco_variant = 3,
};

// Viscosity (viscosity_opt).
enum viscosity_option : int {
  viscosity_given = 0,       // WATER_VISCOSITY_KINEMATIC
  viscosity_fresh = 1,       // fresh water at the temperature
  viscosity_seawater = 2,    // seawater at the temperature and salinity
};

struct hydro_params {
  // Water.
  int water_density_opt = density_unesco;
  real water_temperature = 15.0f;     // deg C
  int viscosity_opt = viscosity_seawater;
  real water_salinity = 35.0f;        // ppt; derived when the density is given

  // Depths and wetting and drying.
  bool ponding_on = false;            // WATER_PONDING: ponds without a wet path to a boundary stay wet
  bool narrow_channels_on = false;    // narrow-channel rule instead of the one- and two-cell tests
  bool narrow_channels_off_read = false;  // ONE_CELL_WIDE_CHANNELS OFF was read (a mesh keeps the rule)
  bool skewness_on_read = false;          // SKEWNESS_CORRECTION ON was read (a Cartesian grid has no skewness)
  real drying_depth_1cell = 0.25f;    // m, drying depth of one-cell-wide channels
  real drying_depth_2cell = 0.1f;     // m, drying depth of two-cell-wide channels
  // Cards whose value the initialisation replaces or that act in debug
  // mode only, for the one warning that says so.
  std::string min_depth_card;      // MIN_DEPTH as written; empty when not read
  std::string channel_depth_card;  // DRYING_DEPTH_ONE_CELL or _TWO_CELL as written
  std::string debug_limit_card;    // VELOCITY_MAX or WSE_MAX as written

  // Switches of the flow equations.
  bool volume_correction_on = false;  // read and kept
  bool water_balance = false;         // WATER_BALANCE: water volume balance (water_balance_on)
  // Water-balance totals since the start (m^3): storage change, efflux
  // through the boundary strings, efflux through all faces, precipitation,
  // evaporation, and the largest |storage change| reached.
  std::array<real, 6> wb_sums{};
  bool cross_diffusion_on = false;    // read and kept

  // Turbulence.
  int turb_model = turb_subgrid;
  real eddy_const = 1e-6f;     // m^2/s, constant (background) eddy viscosity
  real eddy_bottom = 0.0667f;  // coefficient of the current bottom-shear viscosity
  real eddy_horiz = 0.2f;      // coefficient of the current horizontal-shear (subgrid) viscosity
  real eddy_wave = 0.5f;       // coefficient of the wave bottom-shear viscosity
  real eddy_breaking = 0.1f;   // coefficient of the wave-breaking viscosity
  real eddy_max = 20.0f;       // m^2/s, upper limit of the eddy viscosity
  real eddy_len2 = 0.0f;       // m^2, mean cell area x eddy_horiz^2
  real eddy_len4 = 0.0f;       // m^4, its square

  // Coriolis.
  int coriolis_opt = coriolis_opt_f_plane;
  real coriolis_f0 = 0.0f;     // 1/s, at the average latitude
  real coriolis_beta = 0.0f;   // 1/(m s), along the grid's y axis (beta-plane)

  // Numerical controls of the hydrodynamic step (hydro_numerics).
  int iter_print_interval = 10;  // outer iterations between iteration reports
  int hydro_max_iter = 0;        // outer iterations per step; 0: derived from the solver type
  int hydro_max_iter0 = 0;       // the card's value (0 without the card), then the final one
  real pres_max_res = 1e-3f;     // pressure-correction residual thresholds of the convergence test
  real pres_target_res = 1e-4f;  // (the target is also the step doubling's reference)
  real pres_min_res = 1e-8f;
  real vel_max_res = 0.01f;      // velocity residual thresholds
  real vel_target_res = 1e-3f;
  real vel_min_res = 1e-7f;
  real pres_norm_lim = 0.5f;     // pressure residual over its first-iteration value
  real vel_norm_lim = 1.0f;      // velocity residual over its first-iteration value
  real pres_cor_fac = 0.2f;      // pressure-correction factor
  real pres_relax = 1.0f;        // relaxation of the pressure update
  real wse_max = 196.2f;         // m^2/s^2, 9.81 x the largest admissible |water level| (20 m)
  real velocity_max = 10.0f;     // m/s, largest admissible |velocity component|
  // Set only by benchmarks and tests that measure what the early end of the
  // outer loop costs: nothing but a divergence ends the loop before its
  // last iteration. No card sets it.
  bool outer_to_cap = false;
  bool predictor_corrector_on = false;  // without it the predictor fields are not written
  int explicit_order = 1;        // 1 or 2; reported only
  int riemann_solver = 2;        // 1 ROE, 2 HLL, 3 HLLC; reported only
  int num_threads = 1;           // reported only: runs are single-threaded
  int max_threads = 0;           // reported only
  int make_flow_1d = 0;          // read and kept
};

}  // namespace xur
