#pragma once
// The sediment settings: one record filled by the defaults pass and the
// sediment cards, completed by the sediment initialisation and read by the
// sediment step and the formulas. A setting that a card sets is named after
// the card's keyword in lower case (the keyword stands beside it); the
// others have names of their own. A value of -1 is unset and completed by
// the initialisation.
//
// Method codes are the 1-based (or 0-based where noted) positions in the
// name tables of sediment/sed_names.h; the enums give them their names.

#include <array>
#include <string>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// Transport models (SED_TRAN_FORMULATION); after the cards only NET or EXNER.
enum sed_transport_model : int {
  transport_model_net = 1,
  transport_model_a_d = 2,
  transport_model_exner = 3,
  transport_model_watanabe = 4,
  transport_model_lund_orva = 5,
};

// Transport capacity formulas (TRANSPORT_FORMULA).
enum sed_transport_formula : int {
  formula_lund_orva = 1,
  formula_van_rijn = 2,
  formula_watanabe = 3,
  formula_soulsby = 4,
  formula_wu = 5,
};

// Total-load correction profile (conc_profile).
enum sed_conc_profile : int {
  conc_profile_constant = 0,
  conc_profile_exponential = 1,
  conc_profile_rouse = 2,
};

// Hiding and exposure formulas, 0-based.
enum sed_hiding_formula : int {
  hiding_formula_none = 0,
  hiding_formula_egiazaroff = 1,
  hiding_formula_parker = 2,
  hiding_formula_wu = 3,
  hiding_formula_ashida_michiue = 4,
  hiding_formula_hayashi = 5,
};

// Bed-slope corrections of the capacity, 0-based.
enum sed_bedslope_correction : int {
  bedslope_none = 0,
  bedslope_dey = 1,
  bedslope_bailard = 2,
  bedslope_wu = 3,
};

// Adaptation methods of the total load.
enum sed_adapt_total : int {
  adapt_total_constant_length = 1,
  adapt_total_constant_time = 2,
  adapt_total_spatial_length = 3,
  adapt_total_constant_eros_depo_length = 4,
  adapt_total_max_bed_susp_length = 5,
  adapt_total_wght_avg_bed_susp_length = 6,
};

// Adaptation methods of the bed load.
enum sed_adapt_bed : int {
  adapt_bed_constant_length = 1,
  adapt_bed_constant_time = 2,
  adapt_bed_spatial_length = 3,
  adapt_bed_constant_eros_depo_length = 4,
  adapt_bed_depth_dependant = 5,
};

// Adaptation methods of the suspended load.
enum sed_adapt_suspended : int {
  adapt_susp_constant_length = 1,
  adapt_susp_constant_time = 2,
  adapt_susp_constant_alpha = 3,
  adapt_susp_constant_eros_depo_length = 4,
  adapt_susp_armanini_disilvio = 5,
  adapt_susp_lin = 6,
  adapt_susp_gallappatti = 7,
  adapt_susp_xbeach = 8,
};

// The 13 percentiles that a bed layer can be given as datasets, in slot
// order.
constexpr int percentile_count = 13;
constexpr std::array<int, percentile_count> percentile_list = {5, 10, 16, 20, 30, 35, 40, 50, 65, 75, 84, 90, 95};

struct sed_params {
  // Model, formula and sediment properties.
  bool calc_sed = false;                    // CALC_SEDIMENT_TRANSPORT
  int sed_tran_formulation = transport_model_net;  // SED_TRAN_FORMULATION, after the cards 1 or 3
  real bed_load_scale_factor = 1.0f;        // BED_LOAD_SCALE_FACTOR
  real susp_load_scale_factor = 1.0f;       // SUSP_LOAD_SCALE_FACTOR
  real morph_accel_factor = 1.0f;           // MORPH_ACCEL_FACTOR; below 1e-6 no bed change
  bool use_avalanching = false;             // USE_AVALANCHING (and REPOSE_ANGLE)
  int avalanche_maximum_iterations = 200;   // AVALANCHE_MAXIMUM_ITERATIONS
  real repose_angle = 32.0f;                // REPOSE_ANGLE, deg (the initialisation turns it into a slope)
  real avalanche_relax = 0.1f;              // AVALANCHE_RELAX
  int nsed = 0;                             // size classes
  int mix_fall_method = 1;                  // mixture fall velocity: 1 from d50 (SOULSBY), else fraction-weighted
  real sediment_corey_shape_factor = 0.7f;  // SEDIMENT_COREY_SHAPE_FACTOR
  real sediment_density = 2650.0f;          // SEDIMENT_DENSITY, kg/m^3
  real sediment_porosity = 0.4f;            // SEDIMENT_POROSITY
  real one_minus_porosity = 0.0f;           // derived at initialisation
  real subgrav = 0.0f;                      // derived: (rho_s / rho - 1) g, m/s^2
  real dstar_factor = 0.0f;                 // derived: D* per metre of diameter, 1/m
  int hiding_exposure_formula = -1;         // HIDING_EXPOSURE_FORMULA, -1 unset
  real hiding_exposure_coefficient = -1.0f; // HIDING_EXPOSURE_COEFFICIENT, -1 unset
  real hiding_exposure_minimum = 0.01f;     // HIDING_EXPOSURE_MINIMUM
  real hiding_exposure_maximum = 100.0f;    // HIDING_EXPOSURE_MAXIMUM
  real a_coefficient_watanabe = 0.5f;       // A_COEFFICIENT_WATANABE
  real watanabe_coef = 0.0f;                // derived at initialisation
  int transport_formula = formula_lund_orva;  // TRANSPORT_FORMULA
  bool constant_mix_on = false;             // mixing coefficient constant instead of eddy viscosity / Schmidt
  real schmidt_number = 1.0f;               // SCHMIDT_NUMBER
  real sediment_constant_mix_coeff = 0.0f;  // SEDIMENT_CONSTANT_MIX_COEFF, m^2/s
  int profile_index = 1;                    // CONCENTRATION_PROFILE: index of the word given
  real concentration_capacity_max = 200.0f; // CONCENTRATION_CAPACITY_MAX, kg/m^3
  int conc_profile = conc_profile_exponential;  // total-load correction profile
  real total_load_corr_factor_constant = 0.3f;  // TOTAL_LOAD_CORR_FACTOR_CONSTANT

  // Adaptation (lengths m, times s).
  int adaptation_method_total = adapt_total_constant_length;      // ADAPTATION_METHOD_TOTAL
  int adaptation_method_suspended = adapt_susp_constant_length;   // ADAPTATION_METHOD_SUSPENDED
  int adaptation_method_bed = adapt_bed_constant_length;          // ADAPTATION_METHOD_BED
  real adaptation_length_total = 10.0f;          // ADAPTATION_LENGTH_TOTAL
  real adaptation_eros_length_total = 10.0f;     // ADAPTATION_EROS_LENGTH_TOTAL
  real adaptation_depo_length_total = 5.0f;      // ADAPTATION_DEPO_LENGTH_TOTAL
  real adaptation_time_total = 2.0f;             // ADAPTATION_TIME_TOTAL
  real adaptation_length_bed = 10.0f;            // ADAPTATION_LENGTH_BED
  real adaptation_eros_length_bed = 10.0f;       // ADAPTATION_EROS_LENGTH_BED
  real adaptation_depo_length_bed = 5.0f;        // ADAPTATION_DEPO_LENGTH_BED
  real adaptation_time_bed = 2.0f;               // ADAPTATION_TIME_BED
  real adaptation_depth_factor_bed = 10.0f;      // ADAPTATION_DEPTH_FACTOR_BED
  real adaptation_length_suspended = 10.0f;      // ADAPTATION_LENGTH_SUSPENDED
  real adaptation_eros_length_suspended = 10.0f; // ADAPTATION_EROS_LENGTH_SUSPENDED
  real adaptation_depo_length_suspended = 5.0f;  // ADAPTATION_DEPO_LENGTH_SUSPENDED
  real adaptation_time_suspended = 2.0f;         // ADAPTATION_TIME_SUSPENDED
  real adaptation_coefficient_suspended = 2.0f;  // ADAPTATION_COEFFICIENT_SUSPENDED
  std::string adaptation_length_dataset_path;    // ADAPTATION_LENGTH_DATASET, as written
  std::string adaptation_length_dataset_file;    // ADAPTATION_LENGTH_DATASET, as written

  // Timing of the bed change.
  bool calc_morph_during_ramp = false;      // CALC_MORPH_DURING_RAMP; the step's bed-change flag later
  real morph_start_time = 0.0f;             // MORPH_START_TIME, h
  bool morph_on = false;                    // bed change active this step; set by the sediment step
  bool single_size = true;                  // one grain size (true) or size classes with bed layers
  bool calc_bed_composition = true;         // CALC_BED_COMPOSITION
  bool composition_on = false;              // bed composition updated this step; set by the sediment step
  real bed_composition_start_time = 0.0f;   // BED_COMPOSITION_START_TIME, h
  std::string bed_fractional_composition_dataset_path;  // BED_FRACTIONAL_COMPOSITION_DATASET
  std::string bed_fractional_composition_dataset_file;  // BED_FRACTIONAL_COMPOSITION_DATASET
  std::vector<std::string> class_labels;    // per class, for dataset names; set at initialisation

  // Bed layers and mixing layer (m).
  int nlayers = 0;                          // bed layers (records of the layer table)
  int bed_layers_number = 0;                // BED_LAYERS_NUMBER: layers given one by one, the block counter
  bool mixing_layer_constant = false;       // mixing layer of constant thickness (else automatic)
  real mixing_layer_constant_thickness = 0.01f;  // MIXING_LAYER_CONSTANT_THICKNESS
  real bed_layers_min_thickness = 0.01f;    // BED_LAYERS_MIN_THICKNESS
  real bed_layers_max_thickness = 0.5f;     // BED_LAYERS_MAX_THICKNESS
  real layer_split_thickness = 0.025f;      // threshold of the bed-layer update

  // Bed slope.
  int bedslope_transport_formulation = -1;  // BEDSLOPE_TRANSPORT_FORMULATION, -1 unset (becomes NONE)
  real bedslope_bedload_coefficient = 1.6f;     // BEDSLOPE_BEDLOAD_COEFFICIENT
  real bedslope_suspended_coefficient = 0.02f;  // BEDSLOPE_SUSPENDED_COEFFICIENT
  bool slope_diffusion_on = true;           // bed-slope diffusion term
  real bedslope_diffusion_coefficient = 0.1f;   // BEDSLOPE_DIFFUSION_COEFFICIENT

  // Hard bottom.
  bool hardbottom_on = false;
  int hardbottom_count = 0;                 // hard-bottom cells, set at initialisation
  std::string hardbottom_dataset_file;      // HARDBOTTOM_DATASET
  std::string hardbottom_dataset_path;      // HARDBOTTOM_DATASET

  // Constant waves.
  bool constant_waves = false;              // any of the three cards below was given
  real constant_wave_height = 0.08f;        // CONSTANT_WAVE_HEIGHT, m
  real constant_wave_period = 1.5f;         // CONSTANT_WAVE_PERIOD, s
  real constant_wave_direction = 0.0f;      // CONSTANT_WAVE_DIRECTION, deg

  // How the grain size was given.
  int pct_count = 0;                        // percentile datasets of the layer being set up
  bool variable_d50 = false;                // D50 given as a dataset
  bool transport_gs_given = false;          // TRANSPORT_GRAIN_SIZE given
  bool gs_from_d50 = false;                 // grain size taken from the D50 dataset
  bool constant_gs_given = false;           // CONSTANT_GRAIN_SIZE given
  std::array<bool, percentile_count> pct_output{};  // per percentile slot: written as output
  array1<int> percentile_slot = array1<int>(100, 0);  // percentile p -> its slot, 0 for none

  // Balance and wave-induced transport.
  bool global_sediment_budget = false;      // GLOBAL_SEDIMENT_BUDGET
  // The balance's state between steps: the sediment carried out through
  // the boundaries since the start (m^3, 0 at initialisation) and the
  // volume in suspension when the run began (m^3), taken before the first
  // sediment step so that an initial or hot-start load is not an error.
  real sed_efflux_cum = 0.0f;
  // The load of the cells that fell dry since the start, less that of the
  // cells wetted (m^3, 0 at initialisation).
  real sed_dried_cum = 0.0f;
  real sed_susp_start = 0.0f;
  bool sed_susp_start_taken = false;
  bool wave_induced_sed_trans = false;      // WAVE_INDUCED_SED_TRANS
  real onshore_sed_trans_scale_factor = 1.0f;    // ONSHORE_SED_TRANS_SCALE_FACTOR
  real offshore_sed_trans_scale_factor = 1.0f;   // OFFSHORE_SED_TRANS_SCALE_FACTOR
  real wave_asym_sed_trans_scale_factor = 1.0f;  // WAVE_ASYM_SED_TRANS_SCALE_FACTOR
  real roller_sed_trans_scale_factor = 1.0f;     // ROLLER_SED_TRANS_SCALE_FACTOR
  real undertow_sed_trans_scale_factor = 1.0f;   // UNDERTOW_SED_TRANS_SCALE_FACTOR
  real fac_roller_susp = 0.0f, fac_asym_bed = 0.0f;         // products of the factors
  real fac_undertow_susp = 0.0f, fac_undertow_bed = 0.0f;   // set at initialisation

  // Iterations and coupling.
  bool sediment_coupling = true;            // SEDIMENT_COUPLING
  int sediment_max_iterations = -1;         // SEDIMENT_MAX_ITERATIONS, -1 unset
  int max_bed_iterations = 10;              // printed by the summary only
  int max_iterations_copy = 0;              // copy of sediment_max_iterations, set at initialisation
  real ctk_res_tol = 1e-8f;                 // convergence tolerance of Ctk_res
  real Ctk_res = 0.0f, Ctk_res_prev = 0.0f; // concentration residual of the outer iteration
  real errpbk_tol = 1e-8f;                  // convergence tolerance of errpbk
  real errpbk = 0.0f, errpbk_prev = 0.0f;   // bed-composition change of the outer iteration
  int outer_iterations = 0;                 // outer iterations the last sediment step ran
};

}  // namespace xur
