#pragma once
// The meteorological forcing's settings, run-time scalars, per-cell fields
// and curve series. met_default gives every setting its start value, the
// meteorological cards change them, the initialisation completes them once
// the grid is known, and the per-step updates keep the run-time scalars and
// the per-cell fields. Several sources may be on at once, each with its own
// switch; with every switch off (the defaults) no wind or pressure acts.
// The last record gathers the module's records as the run holds them.

#include <string>

#include "frame/array.h"
#include "frame/real.h"
#include "grid/projection.h"
#include "met/met_field_records.h"
#include "met/met_stations.h"

namespace xur {

// Reference frame of the wind stress.
enum met_frame : int {
  frame_eulerian = 0,    // stress from the wind alone
  frame_lagrangian = 1,  // drag of the wind relative to the current
};

// Kind of gridded wind file; no card gives another code.
enum wind_field_kind : int {
  field_oceanweather = 0,
  field_fleet = 3,
  field_single = 6,         // one file of wind and pressure snapshots
  field_stress_single = 7,  // one file of wind stress and pressure snapshots
};

// Wind, curves, stations, gridded files and the reference frame.
struct met_params {
  met_frame ref_frame = frame_eulerian;
  real stress_factor = 0.0012f;      // factor of every wind stress and drag formula
  real anemometer_height = 10.0f;    // m, of the wind curve and gridded wind
  real wind_factor = 1.0f;           // multiplier of the speeds of the wind curve and gridded wind
  real drag_coef_factor = 0.4f;      // factor k of the drag law
  real ambient_pressure = 101325.0f; // Pa
  real curve_windx = 0.0f;           // m/s, wind of the wind curve now (not ramped)
  real curve_windy = 0.0f;
  real curve_taux = 0.0f;            // m^2/s^2, EULERIAN stress of the curve now over the density, ramped (tau_curve_x)
  real curve_tauy = 0.0f;
  bool met_stations_on = false;      // met stations are given
  int nstations = 0;                 // met station records
  bool wind_curve_on = false;        // a spatially constant wind curve is given
  int wind_curve_start = 1;          // interpolation window start of the wind curve
  int wind_curve_n = 0;              // points of the wind curve
  bool pres_curve_on = false;        // an atmospheric pressure curve is given
  int pres_curve_start = 1;
  int pres_curve_n = 0;
  real curve_level_rise = 0.0f;      // m, inverse-barometer rise of the boundary levels by the curve now, ramped
  real curve_pressure = 101325.0f;   // Pa, the pressure curve's value now (not ramped), which the outputs write
  bool wind_field_on = false;        // a gridded wind field is read
  bool wind_xy_file_on = false;      // the wind-grid node coordinates come from a file
  bool wind_grid_output = false;     // write the wind grid file
  int wind_file_unit = 445;
  int xy_file_unit = 614;
  wind_field_kind wind_field_type = field_oceanweather;
  int wind_grid_ny = 0, wind_grid_nx = 0;
  real wind_time_prev = -1.0f, wind_time_next = -1.0f;  // h, the two gridded records held
  real wind_grid_ytop = 0.0f, wind_grid_xleft = 0.0f;   // first row (rows run downwards) and first column
  real wind_grid_dy = 0.0f, wind_grid_dx = 0.0f;
  real met_time_increment = 0.0f;    // h, between the snapshots of a single file
  proj_record met_proj;              // coordinate system of every meteorological input
  real undef_velocity = -9999.0f;
  real velocity_min = -100.0f, velocity_max = 100.0f;  // m/s, valid wind values
  real default_velocity = 0.0f;      // m/s, where no valid value surrounds a cell
  std::string wind_grid_file = "wind_grid.xyz";
  std::string wind_file;             // file of the wind curve or of the gridded wind
  std::string wind_path;             // dataset path, direction file, station or file directory
  std::string pres_file;
  std::string pres_path;
  std::string wind_xy_file;
  std::string wind_coef_file;
};

// Atmospheric pressure fields, smoothing, precipitation and evaporation.
struct met_pres_vars {
  bool pres_field_on = false;      // a gridded atmospheric pressure field is read
  int pres_file_unit = 115;
  int wind_smooth_iter = 0;        // passes over the interpolated wind, 0 to 100
  int pres_smooth_iter = 5;        // passes over the pressure gradient, 0 to 100
  real pres_time_prev = -1.0f, pres_time_next = -1.0f;
  real undef_pressure = -9999.0f;  // Pa
  real pressure_min = 85000.0f, pressure_max = 110000.0f;  // Pa, exclusive bounds of valid pressures
  real default_pressure = -9999.0f;  // Pa, where no valid value surrounds a cell; given by a card or
  bool default_pressure_given = false;  // else the gridded set-up makes it the ambient pressure
  bool precip_evap_on = false;     // precipitation and evaporation act on the water level
  std::string precip_evap_curve;   // files named by the curve cards; not read, only the rates act
  std::string precip_curve;
  std::string evap_curve;
  real precip_rate = 0.0f;         // m/h of water
  real evap_rate = 0.0f;           // m/h of water
};

// Per-cell fields (1 .. ncellsD), sized by the forcing that fills them.
struct met_fields {
  array1<real> windx, windy;                    // m/s, wind at 10 m in the grid's axes
  array1<real> tauwindx, tauwindy;              // m^2/s^2, EULERIAN wind stress over the water density
  array1<real> wind_drag_term;                  // LAGRANGIAN drag of the relative wind times the area (wind_drag)
  array1<real> pressatm;                        // Pa, atmospheric pressure
  array1<real> pressatm_gradx, pressatm_grady;  // Pa/m, its gradient (dpatmx, dpatmy)
};

// The series of the wind curve and the pressure curve.
struct met_curve_work {
  array1<real> wcurve_time;  // h from the start of the run
  array1<real> wcurve_x;     // m/s at 10 m; the speeds as read until the conversion
  array1<real> wcurve_y;     // m/s; the directions (degrees) as read until the conversion
  array1<real> pcurve_time;  // h
  array1<real> pcurve_pres;  // Pa
  array1<real> weights;      // 3, the interpolation weights of the per-step updates (scratch)
};

// Whether the flow takes its wind from the per-cell fields: a gridded field
// fills them, and so do met stations. Where a wind curve is on too, the
// curve's wind comes first.
inline bool met_cell_winds_on(const met_params& m) { return m.wind_field_on || m.met_stations_on; }

// The meteorological records together, as the run holds them.
struct met_records {
  met_params settings;      // wind: reference frame, switches, drag law, files, the curve's wind now
  met_pres_vars pressure;   // atmospheric pressure fields, smoothing, precipitation and evaporation
  met_fields fields;        // wind, wind stress, wind drag and pressure gradient per cell
  met_curve_work curves;    // series of the wind and pressure curves
  met_station_list stations;  // met station records and their weights per cell
  met_field_state gridded;  // wind grid, coefficients, snapshot records and files of the gridded forcing
};

}  // namespace xur
