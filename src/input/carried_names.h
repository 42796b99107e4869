#pragma once
// The names of the pieces a continued run carries (see carried_state.h):
// each is the name of its dataset, or of its property on the Cells/ group,
// in the hot start file, and the key by which the table, the writer, the
// reader and the modules that take a piece over find it. A piece's name is
// a carried_name, which only the constants below make (a text does not
// become one by itself): a mistyped piece fails to build, where a mistyped
// text would read as a piece the file does not carry.

#include <string>

namespace xur {

class carried_name {
 public:
  constexpr explicit carried_name(const char* text) : text_(text) {}
  constexpr const char* c_str() const { return text_; }
  // The dataset's or property's name, where a text is taken.
  constexpr operator const char*() const { return text_; }

 private:
  const char* text_;
};

// Paths and messages are formed from a name as from its text.
inline std::string operator+(const std::string& text, carried_name name) { return text + name.c_str(); }
inline std::string operator+(carried_name name, const std::string& text) { return name.c_str() + text; }

namespace piece {

// The flow.
inline constexpr carried_name face_depth{"Face_Depth"};
inline constexpr carried_name wet_flags{"Wet_Flags"};
inline constexpr carried_name ghost_pressure{"Ghost_Pressure"};
inline constexpr carried_name face_pressure{"Face_Pressure"};
inline constexpr carried_name water_pressure_gradient{"Water_Pressure_Gradient"};
inline constexpr carried_name u_interpolated_velocity_gradient{"U_Interpolated_Velocity_Gradient"};
inline constexpr carried_name v_interpolated_velocity_gradient{"V_Interpolated_Velocity_Gradient"};
inline constexpr carried_name u_velocity_gradient{"U_Velocity_Gradient"};
inline constexpr carried_name v_velocity_gradient{"V_Velocity_Gradient"};
inline constexpr carried_name interpolation_coefficient_gradient{"Interpolation_Coefficient_Gradient"};
inline constexpr carried_name flux{"Flux"};
inline constexpr carried_name eddy_viscosity{"Eddy_Viscosity"};
inline constexpr carried_name ghost_eddy_viscosity{"Ghost_Eddy_Viscosity"};
inline constexpr carried_name ghost_current_velocity{"Ghost_Current_Velocity"};
inline constexpr carried_name face_eddy_viscosity{"Face_Eddy_Viscosity"};
inline constexpr carried_name previous_water_pressure{"Previous_Water_Pressure"};
inline constexpr carried_name previous_water_depth{"Previous_Water_Depth"};
inline constexpr carried_name previous_current_velocity{"Previous_Current_Velocity"};
inline constexpr carried_name time_step_state{"Time_Step_State"};
inline constexpr carried_name time_step_control{"Time_Step_Control"};
inline constexpr carried_name boundary_start_level{"Boundary_Start_Level"};
inline constexpr carried_name boundary_start_current{"Boundary_Start_Current"};
inline constexpr carried_name cross_shore_currents{"Cross_Shore_Currents"};
inline constexpr carried_name water_balance{"Water_Balance"};

// The salinity.
inline constexpr carried_name salinity_gradient{"Salinity_Gradient"};
inline constexpr carried_name previous_salinity{"Previous_Salinity"};
inline constexpr carried_name salinity_boundary_start{"Salinity_Boundary_Start"};
inline constexpr carried_name salinity_residual{"Salinity_Residual"};

// The sediment and the bed.
inline constexpr carried_name total_load_correction_factor{"Total_Load_Correction_Factor"};
inline constexpr carried_name previous_total_load_correction_factor{"Previous_Total_Load_Correction_Factor"};
inline constexpr carried_name concentration_gradient_x{"Concentration_Gradient_X"};
inline constexpr carried_name concentration_gradient_y{"Concentration_Gradient_Y"};
inline constexpr carried_name capacity{"Capacity"};
inline constexpr carried_name total_sediment_transport{"Total_Sediment_Transport"};
inline constexpr carried_name fraction_suspended{"Fraction_Suspended"};
inline constexpr carried_name bed_gradient{"Bed_Gradient"};
inline constexpr carried_name bed_change_remainder{"Bed_Change_Remainder"};
inline constexpr carried_name face_water_depth{"Face_Water_Depth"};
inline constexpr carried_name bed_friction{"Bed_Friction"};
inline constexpr carried_name previous_concentration{"Previous_Concentration"};
inline constexpr carried_name concentration_residual{"Concentration_Residual"};
inline constexpr carried_name sediment_budget{"Sediment_Budget"};
inline constexpr carried_name sediment_budget_dried{"Sediment_Budget_Dried"};

// The statistics: each group's accumulators and window.
inline constexpr carried_name flow_residuals{"Flow_Residuals"};
inline constexpr carried_name flow_statistics{"Flow_Statistics"};
inline constexpr carried_name flow_statistics_window{"Flow_Statistics_Window"};
inline constexpr carried_name sediment_statistics{"Sediment_Statistics"};
inline constexpr carried_name sediment_statistics_window{"Sediment_Statistics_Window"};
inline constexpr carried_name salinity_statistics{"Salinity_Statistics"};
inline constexpr carried_name salinity_statistics_window{"Salinity_Statistics_Window"};

// The met fields and the structures.
inline constexpr carried_name atm_pressure_gradient{"Atm_Pressure_Gradient"};
inline constexpr carried_name met_record_clock{"Met_Record_Clock"};
inline constexpr carried_name culvert_discharge{"Culvert_Discharge"};
inline constexpr carried_name tide_gate_discharge{"Tide_Gate_Discharge"};
inline constexpr carried_name weir_discharge{"Weir_Discharge"};

// The waves: constant ones, and the coupled waves and roller.
inline constexpr carried_name constant_wave_fields{"Constant_Wave_Fields"};
inline constexpr carried_name steering_state{"Steering_State"};
inline constexpr carried_name spectrum_state{"Spectrum_State"};
inline constexpr carried_name wave_fields{"Wave_Fields"};
inline constexpr carried_name wave_grid_depth{"Wave_Grid_Depth"};
inline constexpr carried_name wave_data_record{"Wave_Data_Record"};
inline constexpr carried_name roller_fields{"Roller_Fields"};
inline constexpr carried_name roller_data_record{"Roller_Data_Record"};

}  // namespace piece

}  // namespace xur
