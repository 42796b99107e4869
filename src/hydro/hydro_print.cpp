/*
 * Writes the flow model's settings as one text block to the run's diagnostics. Four section
 * builders append lines in turn to a shared list: water and timing, wetting and drying, Coriolis
 * and turbulence, then numerical methods. The builders take the run as const and derive nothing,
 * so the block shows the fallbacks and derived values only when hydro_init has run first. Some
 * lines depend on the run mode, the chosen model or the debug mode.
 */
#include "hydro/hydro_print.h"

#include <string>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "numerics/convection_choice.h"
#include "numerics/gradient_cards.h"
#include "numerics/gradient_limiters.h"
#include "run/model_run.h"

namespace xur {

namespace {

std::string on_off(bool on) { return on ? "ON" : "OFF"; }

// A name of a table, without its trailing blanks; an index outside the
// table gives an empty name.
template <class Table>
std::string name_of(const Table& names, int index) {
  // The range test comes before the cast to std::size_t, which would turn a negative index into a
  // huge one. With turb_model_names, 5 gives SUBGRID and 6 gives an empty name.
  if (index < 0 || index >= static_cast<int>(names.size())) return "";
  return trimmed(names[static_cast<std::size_t>(index)]);
}

// Lines written as free-format output begin with one blank.
std::string listed(const std::string& text) { return " " + text; }

void water_and_timing(const model_run& run, message_lines& out) {
  const hydro_params& hp = run.hydro.settings;
  const flow_constants& fc = run.flow_constants;
  const run_clock& c = run.clock;
  out.push_back("");
  out.push_back("Hydrodynamics");
  out.push_back("  Water Properties:");
  out.push_back("    Temperature:             " + ff::F_or_ES(hp.water_temperature, 8, 2) + " deg C");
  // Salinity is listed when it bears on another value: options 1 to 3 compute the density from it,
  // and the seawater viscosity uses it. With a given density and seawater viscosity, the number is
  // the one hydro_init solved from that density.
  if (hp.water_density_opt > 0 || hp.viscosity_opt == viscosity_seawater) {
    out.push_back("    Salinity:                " + ff::F_or_ES(hp.water_salinity, 8, 2) + " ppt");
    out.push_back("      Note: Used for constant viscosity and density if not specified");
  }
  out.push_back("    Density:                  " + ff::F_or_ES(fc.water_density, 9, 2) + " kg/m^3");
  out.push_back("    Kinematic Viscosity:      " + ff::ES(fc.kin_viscosity, 11, 3) + " m^2/s");
  out.push_back("  Timing");
  // The third argument of 2 is the minimum number of digits, as in Fortran's I2.2: March prints as
  // 03.
  out.push_back("    Simulation Start Time:      " + ff::I(c.start_year, 4) + "-" + ff::I(c.start_month, 2, 2) + "-" +
                ff::I(c.start_day, 2, 2) + " " + ff::I(c.start_hour, 2, 2) + ":" + ff::I(c.start_minute, 2, 2) +
                ":" + ff::I(c.start_second, 2, 2) + " UTC");
  out.push_back("    Hydrodynamic time step:    " + ff::F_or_ES(c.dt, 9, 3) + " sec");
  out.push_back(listed("        Note: Same time step for sediment, morphology change and salinity"));
  out.push_back("    Simulation Duration:    " + ff::F_or_ES(c.duration_hours, 11, 3) + " hours");
  // After hydro_init the ramp is at least one time step long: with a step of 900 s, a ramp of 0 is
  // listed as 0.250 hours.
  out.push_back("    Ramp Duration:          " + ff::F_or_ES(c.ramp_duration, 10, 3) + " hours");
}

void wetting_and_drying(const model_run& run, message_lines& out) {
  const hydro_params& hp = run.hydro.settings;
  const flow_constants& fc = run.flow_constants;
  out.push_back("  Wetting and Drying");
  // This also stands for the minimum water depth, which hydro_init sets equal to the drying depth.
  out.push_back("    Drying Depth:            " + ff::F_or_ES(fc.drying_depth, 8, 3) + " m");
  out.push_back("    Water Ponding:              " + on_off(hp.ponding_on));
  // The one- and two-cell drying depths act only without the narrow-channel
  // rule, where they follow the drying depth: no line of their own.
  out.push_back("    Narrow Channels:            " + on_off(hp.narrow_channels_on));
  if (waves_on_flow_grid(run.control.run_mode)) {
    // The roller's switch is listed only under an active wave mass flux.
    if (fc.wave_mass_flux_on) {
      out.push_back("  Wave Mass Flux:               ON");
      out.push_back("    Roller Mass Flux:           " + on_off(run.coupling.roller.roller_mass_flux));
    } else {
      out.push_back("  Wave Mass Flux:               OFF");
    }
  }
}

void coriolis_and_turbulence(const model_run& run, message_lines& out) {
  const hydro_params& hp = run.hydro.settings;
  if (hp.coriolis_opt == coriolis_opt_f_plane) {
    out.push_back("  Coriolis Approximation:       F-PLANE");
    out.push_back("    Average Latitude:         " + ff::F_or_ES(run.grid.avg_lat, 8, 3) + " deg");
    out.push_back("    Constant Value:           " + ff::ES(hp.coriolis_f0, 11, 3) + " 1/s");
  } else {
    out.push_back("  Coriolis Approximation:       BETA-PLANE");
    out.push_back("    Average Latitude:         " + ff::F_or_ES(run.grid.avg_lat, 8, 3) + " deg");
    // This is the parameter at the mean y of the cells; elsewhere beta times the distance from
    // that y is added, and beta itself is not listed.
    out.push_back("    Central Value:            " + ff::ES(hp.coriolis_f0, 12, 3) + " 1/s");
  }
  out.push_back("  Turbulence Model:             " + name_of(turb_model_names, hp.turb_model));
  out.push_back("    Coefficients");
  out.push_back("    Constant:                  " + ff::ES(hp.eddy_const, 10, 3));
  // The tests here and below rely on the numeric order of turb_model_code: FALCONER (1) lists
  // neither shear coefficient, PARABOLIC (2) the bottom one, MIXING-LENGTH (4) both. Renumbering
  // the models changes which lines appear.
  if (hp.turb_model >= turb_parabolic) out.push_back("    Current Bottom Shear:      " + ff::F_or_ES(hp.eddy_bottom, 6, 3));
  if (hp.turb_model >= turb_subgrid_wu) {
    out.push_back("    Current Horizontal Shear:  " + ff::F_or_ES(hp.eddy_horiz, 6, 3));
  }
  // The wave coefficients depend on the run mode alone, whatever the turbulence model.
  if (waves_on_flow_grid(run.control.run_mode)) {
    out.push_back("    Wave Bottom Shear:         " + ff::F_or_ES(hp.eddy_wave, 6, 3));
    out.push_back("    Wave Breaking:             " + ff::F_or_ES(hp.eddy_breaking, 6, 3));
  }
}

// The initialisation leaves only the implicit scheme.
void numerical_methods(const model_run& run, message_lines& out) {
  const hydro_params& hp = run.hydro.settings;
  const flow_constants& fc = run.flow_constants;
  const run_clock& c = run.clock;
  const eq_solver_arrays& eq = run.eq_solver;
  out.push_back("  Numerical Methods");
  out.push_back("    Solution Scheme:            IMPLICIT");
  // The warning is only a line of this block and does not stop the run; a step of exactly 1 s does
  // not raise it.
  if (c.dt < 1.0f) {
    out.push_back("");
    out.push_back(listed("WARNING: Extremely small time step for implicit scheme"));
  }
  // The order follows from the weight: clock_and_scheme picks three levels only for a weight above
  // 1e-4, so the two-level case has no weight to list.
  if (c.time_order == 1) {
    out.push_back("    Temporal Scheme:            TWO-LEVEL");
  } else {
    out.push_back("    Temporal Scheme:            THREE-LEVEL");
    out.push_back("    Implicit Weighting Factor: " + ff::F_or_ES(c.implicit_weight, 6, 3));
  }
  out.push_back("    Advection Scheme:           " + name_of(advection_scheme_names, run.advection.advection_scheme));
  out.push_back("    Matrix Solver:              " + name_of(solver_name_table, eq.solver_type));
  if (eq.solver_type == solver_gauss_seidel_sor || eq.solver_type == solver_hybrid) {
    out.push_back("    SOR Constant:           " + ff::F_or_ES(eq.sor_constant, 9, 3));
  }
  // Without a card this comes from hydro_iteration_limits: BICGSTAB on 50000 cells gives 50000 /
  // 10000 + 20 = 25.
  out.push_back("    Maximum Solver Iterations:  " + ff::I(hp.hydro_max_iter, 3));
  out.push_back("    Pressure Iterations:        " + ff::I(eq.eq_iter(eq_pressure), 3));
  // The U equation's count and relaxation stand for the velocity; V has its own count, which the
  // solver table sets equal to U's.
  out.push_back("    Velocity Iterations:        " + ff::I(eq.eq_iter(eq_u), 3));
  out.push_back("    Pressure Relaxation:        " + ff::F_or_ES(hp.pres_relax, 6, 3));
  out.push_back("    Velocity Relaxation:        " + ff::F_or_ES(eq.eq_relax(eq_u), 6, 3));
  out.push_back("    Pressure Max Residual:      " + ff::ES(hp.pres_max_res, 8, 2));
  out.push_back("    Pressure Target Residual:   " + ff::ES(hp.pres_target_res, 8, 2));
  out.push_back("    Pressure Min Residual:      " + ff::ES(hp.pres_min_res, 8, 2));
  out.push_back("    Velocity Max Residual:      " + ff::ES(hp.vel_max_res, 8, 2));
  out.push_back("    Velocity Target Residual:   " + ff::ES(hp.vel_target_res, 8, 2));
  out.push_back("    Velocity Min Residual:      " + ff::ES(hp.vel_min_res, 8, 2));
  // Tests of the debug mode only: a run without it does not use them.
  if (run.diagnostics.debug_mode) {
    // The limit is stored as a pressure in m^2/s^2 and converted back to a level: the default
    // 196.2 is listed as 20.000 m.
    out.push_back("    Water Level Max:            " + ff::F_or_ES(level_of_p(hp.wse_max), 7, 3) + " m");
    out.push_back("    Velocity Max:               " + ff::F_or_ES(hp.velocity_max, 7, 3) + " m/s");
  }
  // This is the switch in effect: on a plain Cartesian grid it is OFF even if the card said ON.
  out.push_back("    Skewness Correction:        " + on_off(fc.SKEWNESS_CORRECTION));
  out.push_back("    Slope Limiter:              " + name_of(limiter_names, run.der_settings.slope_limiter));
  out.push_back("    Spatial Derivative Scheme:  " +
                name_of(der_method_names, static_cast<int>(run.der_settings.der_method)));
  out.push_back("    Maximum Number of Threads:  " + ff::I(hp.max_threads, 3));
  out.push_back("    Number of Threads used:     " + ff::I(hp.num_threads, 3));
}

}  // namespace

// The order of these calls is the order of the sections in the output. The run is not const here
// because the last call writes to its diagnostics.
void hydro_print(model_run& run) {
  message_lines out;
  water_and_timing(run, out);
  wetting_and_drying(run, out);
  coriolis_and_turbulence(run, out);
  numerical_methods(run, out);
  diag_write_block(run.diag, out);
}

}  // namespace xur
