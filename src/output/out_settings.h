#pragma once
// The run-wide output settings: the label and folder of the solution
// files, their names, the compression of new datasets, the switches of the
// Tecplot, ASCII, observation-cell and save-point output, and the fifty
// switches of optional datasets. The output defaults set them, the output
// cards change them, and the file set-up completes them.

#include <string>

namespace xur {

struct out_settings {
  // Every dataset lies under the group path "<label>/" (100 characters).
  std::string sim_label = "Simulation";
  // Folder of the solution files, joined to the project name: with "/"
  // when it names an existing folder and lacks its separator, else with
  // nothing in between (a prefix of the names). Default: the flow path.
  std::string out_path;
  // Built by the file set-up.
  std::string tecplot_his_file;  // Tecplot history file
  std::string tecplot_file;      // Tecplot snapshot file
  std::string sol_file;          // one solution file (card files before 3.8, cell areas)
  std::string debug_file;        // datasets written after a solver failure
  int compression = 0;           // 0 or 1, for every new dataset

  bool super_files_on = false;  // ASCII dataset files and their super file
  bool tecplot_on = false;      // Tecplot snapshot and history files
  bool ascii_input_on = false;  // WRITE_ASCII_INPUT_FILES; nothing reads it
  bool obs_cells_on = false;    // an observation-cell block named at least one cell
  bool save_points_on = false;  // a save point was entered in a group

  // Optional datasets and listings, each named after the first of its cards.
  bool cell_area_output = false;       // the file set-up writes the cell areas
  bool cell2cell_output = false;       // the grid writes "_cell2cell.txt"
  bool cell_from_cell_output = false;  // no writer reads it
  bool cell2node_output = false;       // the grid writes "_cell2node.txt"
  bool node2cell_output = false;       // the grid writes "_node2cell.txt"
  bool geo_output = false;             // the mesh geometry writes its listing
  bool vel_mag_output = true;
  bool total_vel_output = false;
  bool total_vel_mag_output = false;
  bool pressure_output = false;
  bool total_depth_output = false;
  bool pred_water_depth_output = false;
  bool predicted_water_level_output = false;
  bool pred_cur_vel_output = false;
  bool velocity_curvature_output = false;
  bool water_level_gradient_output = false;
  bool velocity_gradient_output = false;
  bool pressure_correction_output = false;
  bool pressure_correction_gradient_output = false;
  bool pressure_gradient_output = false;
  bool pressure_residuals_output = false;
  bool velocity_residuals_output = false;
  bool streamwise_curvature_output = false;
  bool vol_res_output = false;
  bool conc_output = true;
  bool capac_output = true;
  bool frac_susp_output = false;
  bool morph_output = true;
  bool output_wave_details = false;  // switches on a family of wave datasets
  bool wave_break_index_output = false;
  bool wave_diss_output = false;
  bool wave_rad_output = false;
  bool wave_frac_break_output = false;   // no writer reads it
  bool wave_dissip_coef_output = false;  // no writer reads it
  bool wave_bot_orb_vel_output = false;
  bool wave_length_output = false;
  bool wave_velocity_output = false;
  bool wave_velocity_magnitude_output = false;
  bool roller_energy_output = false;
  bool roller_stress_output = false;
  bool roller_dissipation_output = false;
  bool output_wind_velocity = false;  // no writer reads it
  bool wind_mag_output = false;
  bool wind_stress_output = false;
  bool wind_stress_mag_output = false;
  bool atm_press_output = false;
  bool atm_press_grad_output = false;
  bool mean_bed_shear_stress_output = false;
  bool normalized_bed_roughness_output = false;
  bool normalized_apparent_roughness_output = false;
};

}  // namespace xur
