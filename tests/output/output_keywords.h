/*
 * Gives tests the keywords to loop over, as tables that say what a keyword should reach: a bool in
 * out_settings, an output group, or nothing. Switch rows hold a pointer to member, so a test can
 * read or set the field on whichever out_settings object it has; the two group tables hold a group
 * number instead. Each accessor builds its table on the first call and returns a const reference
 * to that one static copy. The functions are inline, so test files that include this header can be
 * linked together.
 */
#pragma once
// Every keyword of the output cards, by kind, as the card file's
// documentation lists them; the switches with the setting they change.

#include <string>
#include <vector>

#include "output/out_groups.h"
#include "output/out_settings.h"

namespace xur::test {

// Links one bool with all the spellings that act on it. A loop over the rows can then check a
// switch without naming its field, which is why the rows carry a member pointer and not a copy of
// the value.
struct switch_keywords {
  // Holds no object and no value of its own. It has to be applied to an instance, as in
  // settings.*row.on_off, and it fits only members of type bool.
  bool out_settings::*on_off;
  // Order matters here: names[0] is the main name, and a test that wants the synonyms alone starts
  // at index 1. A row may have just one name, as CONC_OUTPUT does, so the synonym part can be
  // empty.
  std::vector<std::string> names;  // the switch's name first, then its synonyms
};

// To cover a new switch, add a row with its field and its spellings; a field that is not a bool of
// out_settings does not compile. No spelling stands in two rows, so a keyword leads to exactly one
// field: OUTPUT_AREA and CELL_AREA_OUTPUT both lead to cell_area_output.
inline const std::vector<switch_keywords>& output_switches() {
  using o = out_settings;
  // Static, so the strings are built once and references to rows stay valid after the function
  // returns. The alias o above only shortens the member pointers, &o::geo_output being
  // &out_settings::geo_output.
  static const std::vector<switch_keywords> s = {
      {&o::tecplot_on, {"GLOBAL_TECPLOT_FILES"}},
      {&o::super_files_on, {"GLOBAL_SUPER_FILES", "GLOBAL_SUPER_ASCII"}},
      {&o::ascii_input_on, {"WRITE_ASCII_INPUT_FILES"}},
      {&o::output_wave_details, {"OUTPUT_WAVE_DETAILS", "WAVE_OUTPUT_DETAILS"}},
      {&o::cell_area_output, {"CELL_AREA_OUTPUT", "OUTPUT_CELL_AREA", "OUTPUT_AREA", "AREA_OUTPUT"}},
      {&o::cell2cell_output, {"CELL_TO_CELL_OUTPUT", "OUTPUT_CELL_TO_CELL"}},
      {&o::cell_from_cell_output, {"CELL_FROM_CELL_OUTPUT", "OUTPUT_CELL_FROM_CELL"}},
      {&o::cell2node_output, {"CELL_TO_NODE_OUTPUT", "OUTPUT_CELL_TO_NODE"}},
      {&o::node2cell_output, {"NODE_TO_CELL_OUTPUT", "OUTPUT_NODE_TO_CELL"}},
      {&o::geo_output, {"GEOMETRY_OUTPUT", "OUTPUT_GEOMETRY", "GEO_CELLS_OUTPUT", "OUTPUT_GEO_CELLS"}},
      {&o::vel_mag_output, {"VEL_MAG_OUTPUT", "OUTPUT_VELOCITY_MAGNITUDE", "VELOCITY_MAGNITUDE_OUTPUT"}},
      {&o::total_vel_output,
       {"TOTAL_VEL_OUTPUT", "OUTPUT_TOTAL_VELOCITY", "TOTAL_FLUX_VELOCITY_OUTPUT", "TOTAL_FLUX_VEL_OUTPUT"}},
      {&o::total_vel_mag_output,
       {"TOTAL_VEL_MAG_OUTPUT", "OUTPUT_TOTAL_VELOCITY_MAGNITUDE", "TOTAL_FLUX_VELOCITY_MAG_OUTPUT",
        "TOTAL_FLUX_VEL_MAG_OUTPUT"}},
      {&o::pressure_output,
       {"PRESSURE_OUTPUT", "WATER_PRESSURE_OUTPUT", "OUTPUT_PRESSURE", "PRES_OUTPUT", "OUTPUT_WATER_PRESSURE"}},
      {&o::pressure_gradient_output,
       {"PRESSURE_GRADIENT_OUTPUT", "WATER_PRES_GRAD_OUTPUT", "OUTPUT_PRESSURE_GRADIENT", "PRES_GRAD_OUTPUT"}},
      {&o::total_depth_output,
       {"TOTAL_DEPTH_OUTPUT", "WATER_DEPTH_OUTPUT", "TOTAL_WATER_DEPTH_OUTPUT", "OUTPUT_WATER_DEPTH"}},
      {&o::pred_water_depth_output,
       {"PRED_WATER_DEPTH_OUTPUT", "PREDICTED_TOTAL_WATER_DEPTH_OUTPUT", "PREDICTED_WATER_DEPTH_OUTPUT"}},
      {&o::predicted_water_level_output,
       {"PREDICTED_WATER_LEVEL_OUTPUT", "PREDICTED_WATER_ELEVATION_OUTPUT", "PRED_WATER_LEVEL_OUTPUT",
        "PREDICTED_WATER_SURFACE_ELEVATION_OUTPUT"}},
      {&o::pred_cur_vel_output, {"PRED_CUR_VEL_OUTPUT", "PREDICTED_CURRENT_VELOCITY_OUTPUT"}},
      {&o::velocity_curvature_output, {"VELOCITY_CURVATURE_OUTPUT", "OUTPUT_VELOCITY_CURVATURE"}},
      {&o::velocity_gradient_output, {"VELOCITY_GRADIENT_OUTPUT", "OUTPUT_VELOCITY_GRADIENT"}},
      {&o::streamwise_curvature_output, {"STREAMWISE_CURVATURE_OUTPUT", "OUTPUT_STREAMWISE_CURVATURE"}},
      {&o::water_level_gradient_output, {"WATER_LEVEL_GRADIENT_OUTPUT", "OUTPUT_WATER_LEVEL_GRADIENT"}},
      {&o::pressure_correction_output,
       {"PRESSURE_CORRECTION_OUTPUT", "PRES_COR_OUTPUT", "OUTPUT_PRES_COR", "OUTPUT_PRESSURE_CORRECTION"}},
      {&o::pressure_correction_gradient_output,
       {"PRESSURE_CORRECTION_GRADIENT_OUTPUT", "PRES_COR_GRAD_OUTPUT", "OUTPUT_PRES_COR_GRAD",
        "OUTPUT_PRESSURE_CORRECTION_GRADIENT"}},
      {&o::vol_res_output,
       {"VOL_RES_OUTPUT", "VOLUME_RESIDUAL_OUTPUT", "OUTPUT_VOLUME_RESIDUAL", "VOLUME_BALANCE_OUTPUT",
        "OUTPUT_VOLUME_BALANCE"}},
      {&o::pressure_residuals_output, {"PRESSURE_RESIDUALS_OUTPUT", "OUTPUT_PRESSURE_RESIDUALS"}},
      {&o::velocity_residuals_output, {"VELOCITY_RESIDUALS_OUTPUT", "OUTPUT_VELOCITY_RESIDUALS"}},
      {&o::conc_output, {"CONC_OUTPUT"}},
      {&o::capac_output, {"CAPAC_OUTPUT"}},
      {&o::morph_output, {"MORPH_OUTPUT"}},
      {&o::frac_susp_output, {"FRAC_SUSP_OUTPUT", "SUSP_FRAC_OUTPUT", "FRACTION_SUSPENDED_OUTPUT"}},
      {&o::wave_diss_output,
       {"WAVE_DISS_OUTPUT", "WAVE_DISSIP_OUTPUT", "WAVE_BREAK_DISS_OUTPUT", "WAVE_DISSIPATION_OUTPUT"}},
      {&o::wave_rad_output, {"WAVE_RAD_OUTPUT", "WAVE_STRESS_OUTPUT", "WAVE_RADIATION_STRESS_OUTPUT"}},
      {&o::wave_break_index_output, {"WAVE_BREAK_INDEX_OUTPUT", "WAVE_BREAKING_INDEX_OUTPUT"}},
      {&o::wave_frac_break_output, {"WAVE_FRAC_BREAK_OUTPUT"}},
      {&o::wave_dissip_coef_output, {"WAVE_DISSIP_COEF_OUTPUT", "WAVE_DISSIP_COEFF_OUTPUT"}},
      {&o::wave_bot_orb_vel_output, {"WAVE_BOT_ORB_VEL_OUTPUT", "WAVE_ORB_VEL_OUTPUT"}},
      {&o::wave_length_output, {"WAVE_LENGTH_OUTPUT", "OUTPUT_WAVE_LENGTH"}},
      {&o::wave_velocity_output,
       {"WAVE_VELOCITY_OUTPUT", "OUTPUT_WAVE_VELOCITY", "WAVE_VEL_OUTPUT", "WAVE_FLUX_VELOCITY_OUTPUT"}},
      {&o::wave_velocity_magnitude_output,
       {"WAVE_VELOCITY_MAGNITUDE_OUTPUT", "OUTPUT_WAVE_VELOCITY_MAGNITUDE", "WAVE_VEL_MAG_OUTPUT",
        "WAVE_FLUX_VELOCITY_MAG_OUTPUT", "WAVE_FLUX_VEL_MAG_OUTPUT"}},
      {&o::roller_energy_output, {"ROLLER_ENERGY_OUTPUT", "OUTPUT_ROLLER_ENERGY"}},
      {&o::roller_stress_output, {"ROLLER_STRESS_OUTPUT", "OUTPUT_ROLLER_STRESS"}},
      {&o::roller_dissipation_output, {"ROLLER_DISSIPATION_OUTPUT", "OUTPUT_ROLLER_DISSIPATION"}},
      {&o::output_wind_velocity, {"OUTPUT_WIND_VELOCITY", "WIND_VELOCITY_OUTPUT"}},
      {&o::wind_mag_output, {"WIND_MAG_OUTPUT", "OUTPUT_WIND_MAG", "WIND_MAGNITUDE_OUTPUT", "OUTPUT_WIND_MAGNITUDE"}},
      {&o::wind_stress_output, {"WIND_STRESS_OUTPUT", "OUTPUT_WIND_STRESS"}},
      {&o::wind_stress_mag_output, {"WIND_STRESS_MAG_OUTPUT", "OUTPUT_WIND_STRESS_MAG"}},
      {&o::atm_press_output,
       {"ATM_PRESS_OUTPUT", "OUTPUT_ATM_PRESS", "ATM_PRES_OUTPUT", "OUTPUT_ATM_PRES", "OUTPUT_ATMOSPHERIC_PRESSURE"}},
      {&o::atm_press_grad_output,
       {"ATM_PRESS_GRAD_OUTPUT", "OUTPUT_ATM_PRESS_GRAD", "ATM_PRES_GRAD_OUTPUT", "OUTPUT_ATM_PRES_GRAD",
        "OUTPUT_ATMOSPHERIC_PRESSURE_GRADIENT"}},
      {&o::mean_bed_shear_stress_output, {"MEAN_BED_SHEAR_STRESS_OUTPUT", "OUTPUT_MEAN_BED_SHEAR_STRESS"}},
      {&o::normalized_bed_roughness_output,
       {"NORMALIZED_BED_ROUGHNESS_OUTPUT", "NORMALIZED_ROUGHNESS_OUTPUT", "NORM_BED_ROUGH_OUTPUT"}},
      {&o::normalized_apparent_roughness_output, {"NORMALIZED_APPARENT_ROUGHNESS_OUTPUT", "NORM_BED_APP_ROUGH_OUTPUT"}},
  };
  return s;
}

// Used for both the time list and the file name tables, so the struct does not tell which kind of
// card a name belongs to; that follows from the function it came from.
struct group_keywords {
  // One of the group_ constants, the same number that run.output.groups(k) takes, so a test can go
  // straight from a row to the record of its group.
  int group;
  std::vector<std::string> names;
};

// Rows are to be matched with those of file_name_keywords() by group and not by position: the
// sixth row here is group_trans, while the sixth there is group_salt. The groups covered differ
// too, since group_salt and group_met have no row in this table.
inline const std::vector<group_keywords>& list_number_keywords() {
  // Names have to be compared whole. BED_OUT_TIMES_LIST belongs to group_bedcomp but
  // BED_SHEAR_STRESS_OUT_TIMES_LIST to group_fric, so the beginning of a name does not settle the
  // group.
  static const std::vector<group_keywords> k = {
      {group_wse, {"WSE_OUT_TIMES_LIST"}},
      {group_vel, {"VEL_OUT_TIMES_LIST"}},
      {group_eddy, {"EDDY_OUT_TIMES_LIST", "VISC_OUT_TIMES_LIST", "EDDY_VISCOSITY_OUT_TIMES_LIST"}},
      {group_sed, {"SED_OUT_TIMES_LIST"}},
      {group_morph, {"MORPH_OUT_TIMES_LIST"}},
      {group_trans, {"TRANS_OUT_TIMES_LIST"}},
      {group_bedcomp, {"BED_OUT_TIMES_LIST", "BEDCOMP_OUT_TIMES_LIST"}},
      {group_sedfrac, {"SEDMIX_OUT_TIMES_LIST"}},
      {group_wave, {"WAVE_OUT_TIMES_LIST", "WAVES_OUT_TIMES_LIST"}},
      {group_waveadv, {"WAVE_DETAILS_OUT_TIMES_LIST"}},
      {group_fric,
       {"STRESS_OUT_TIMES_LIST", "BED_SHEAR_STRESS_OUT_TIMES_LIST", "ROUGHNESS_OUT_TIMES_LIST",
        "ROUGHNESS_STRESS_OUT_TIMES_LIST", "FRICTION_OUT_TIMES_LIST"}},
  };
  return k;
}

// Several spellings lead to one group, as WSE_OUT_FILE and WSE_SOL_FILE both do to group_wse. A
// test that runs through all names therefore meets the same group more than once, and needs a
// fresh run or another file name each time to tell which card took effect.
inline const std::vector<group_keywords>& file_name_keywords() {
  // Similar beginnings occur here as well: WAVE_OUT_FILE is group_wave and WAVEADV_OUT_FILE is
  // group_waveadv.
  static const std::vector<group_keywords> k = {
      {group_wse, {"GLOBAL_WATER_LEVEL_OUTPUT", "WSE_OUT_FILE", "WSE_SOL_FILE"}},
      {group_vel, {"GLOBAL_VELOCITY_OUTPUT", "VEL_OUT_FILE", "VEL_SOL_FILE"}},
      {group_eddy,
       {"GLOBAL_EDDY_VISCOSITY_OUTPUT", "EDDY_VISCOSITY_OUT_FILE", "EDDY_OUT_FILE", "VISC_OUT_FILE", "VISC_SOL_FILE"}},
      {group_sed, {"SED_OUT_FILE", "SED_SOL_FILE", "SEDIMENT_OUTPUT_FILE"}},
      {group_morph, {"GLOBAL_MORPHOLOGY_OUTPUT", "MORPH_OUT_FILE", "MORPHOLOGY_OUTPUT_FILE"}},
      {group_salt, {"GLOBAL_SALINITY_OUTPUT", "SAL_OUT_FILE", "SALT_OUT_FILE", "SALINITY_OUTPUT_FILE"}},
      {group_wave, {"GLOBAL_WAVES_OUTPUT", "GLOBAL_WAVE_OUTPUT", "WAVE_OUT_FILE", "WAVES_OUT_FILE", "WAVE_SOL_FILE"}},
      {group_met, {"GLOBAL_WIND_OUTPUT", "WIND_OUT_FILE", "WIND_SOL_FILE", "WIND_OUTPUT_FILE"}},
      {group_trans, {"GLOBAL_TRANS_RATE_OUTPUT", "TRANS_OUT_FILE", "TRANSPORT_OUTPUT_FILE"}},
      {group_bedcomp, {"BED_OUT_FILE", "BED_SOL_FILE", "BEDCOMP_OUT_FILE", "BEDCOMP_SOL_FILE"}},
      {group_sedfrac, {"SEDMIX_OUT_FILE"}},
      {group_waveadv, {"WAVEADV_OUT_FILE", "WAVEADV_OUTPUT_FILE"}},
      {group_fric, {"BED_SHEAR_STRESS_OUT_FILE", "SHEAR_OUT_FILE", "ROUGHNESS_OUT_FILE", "ROUGHNESS_OUTPUT_FILE"}},
  };
  return k;
}

// Cards accepted from old card files; they read no value.
inline const std::vector<std::string>& no_effect_keywords() {
  // Plain strings suffice because there is no field or group to pair them with. A test can only
  // check that such a card is accepted and leaves the settings as they were.
  static const std::vector<std::string> k = {
      "GLBL_CONC_CAPAC_OUTPUT", "GLBL_CONCENTRATION_OUTPUT", "U_TIME_SERIES_OUTPUT",
      "V_TIME_SERIES_OUTPUT",   "ETA_TIME_SERIES_OUTPUT",    "X_FLOW_RATE_OUTPUT",
      "Y_FLOW_RATE_OUTPUT",     "QX_TRANS_RATE_OUTPUT",      "QY_TRANS_RATE_OUTPUT"};
  return k;
}

}  // namespace xur::test
