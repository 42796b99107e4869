/*
 * Turns the state of the run into the named fields of eleven output groups. Each group function
 * receives a field_writer and hands it either a state array as it stands or values worked out in
 * the writer's three work arrays, wx, wy and ws. Those arrays are shared by all the sets, so a set
 * must be handed over before the next one is computed. The table at the end ties a group number to
 * its function and to the test that says whether the group calls for the banner.
 */
#include "output/output_fields.h"

#include <cmath>
#include <string>

#include "frame/constants.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "numerics/gradient_evaluation.h"
#include "output/met_cells.h"
#include "output/out_groups.h"
#include "run/model_run.h"

namespace xur {

// The work arrays take the grid's size here, so the geometry must be complete before a writer is
// built. They have room for the ghost cells (ncells + 1 to ncellsD) and start at zero, but nothing
// clears them between sets: a loop that stops at ncells leaves the ghost entries of an earlier
// set, and a function that needs zeros there fills the array first.
field_writer::field_writer(model_run& r)
    : run(r), wx(r.geometry.ncellsD, 0.0f), wy(r.geometry.ncellsD, 0.0f), ws(r.geometry.ncellsD, 0.0f) {}

namespace {

// Names of size classes, layers and percentiles.
std::string class_text(const model_run& run, int k) {
  // Classes count from 1 and the labels from 0. The size test stands first so that a class beyond
  // the list is not looked up; such a class, or one with a blank label, is named by its number in
  // two digits, so class 3 becomes "03".
  const auto& labels = run.sediment.settings.class_labels;
  if (k <= static_cast<int>(labels.size()) && !trimmed(labels[k - 1]).empty()) return trimmed(labels[k - 1]);
  return ff::I(k, 2, 2);
}
// The leading blank is part of the dataset name, as in "Thickness (2)".
std::string layer_text(int j) { return " (" + std::to_string(j) + ")"; }
std::string percentile_name(int p) { return "D" + ff::I(p, 2); }

void wse_group(field_writer& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  // The ghost cells show the level of their pressure variable, so that a
  // set with ncellsD points shows them too; the flow state keeps its own.
  for (int i = 1; i <= g.ncells; ++i) o.ws(i) = f.eta(i);
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) o.ws(i) = level_of_p(f.p(i));
  o.scalar({"Water_Elevation", "m", cells_wet, "Water_Elevation", "eta"}, o.ws);
  if (s.pressure_residuals_output && o.made(f.pres_norm_res)) {
    o.scalar({"Pres_Norm_Res", "none", cells_wet, "Pres_Norm_Res", "rsp"}, f.pres_norm_res);
  }
  if (s.pressure_output) o.scalar({"Pressure", "m^2/s^2", cells_all, "Pressure", "p"}, f.p);
  if (s.total_depth_output) o.scalar({"Total_Water_Depth", "m", cells_wet, "Total_Water_Depth", "h"}, f.h);
  if (s.water_level_gradient_output) {
    // The level gradient from the pressure gradient, in every scheme.
    for (int i = 1; i <= g.ncellsD; ++i) {
      // The pressure is in m^2/s^2, so its gradient times the inverse of gravity is a slope
      // without unit: with gravity at 9.81, a dpx of 0.0981 gives 0.01.
      o.wx(i) = f.dpx(i) * gravinv;
      o.wy(i) = f.dpy(i) * gravinv;
    }
    o.scalar({"detax", "none", cells_wet, "detax", "detax"}, o.wx);
    o.scalar({"detay", "none", cells_wet, "detay", "detay"}, o.wy);
  }
  if (s.pressure_gradient_output) {
    o.scalar({"dpx", "none", cells_all, "dpx", "dpx"}, f.dpx);
    o.scalar({"dpy", "none", cells_all, "dpy", "dpy"}, f.dpy);
  }
  if (s.pressure_correction_output && o.made(f.pp)) {
    o.scalar({"Pressure_Correction", "m^2/s^2", cells_all, "Pressure_Correction", "pp"}, f.pp);
  }
  // The test on dppx stands for both components.
  if (s.pressure_correction_gradient_output && o.made(f.dppx)) {
    o.scalar({"dppx", "m/s^2", cells_all, "dppx", "dppx"}, f.dppx);
    o.scalar({"dppy", "m/s^2", cells_all, "dppy", "dppy"}, f.dppy);
  }
  // The field is described ahead of its values so that the writer can be asked whether it takes
  // it; the residual is not computed for a writer that declines.
  const output_field volume_error{"Vol_Per_Err", "", cells_wet};
  if (s.vol_res_output && run.output.hydro.continuity_residual && o.takes(volume_error)) {
    // Cleared so that a cell the residual function does not touch shows 0 and not the level left
    // from the water elevation.
    o.ws.fill(0.0f);
    run.output.hydro.continuity_residual(run, o.ws);
    // The residual as a percentage of the water volume in the cell: 0.5 in a cell 2 m deep with an
    // area of 100 m^2 gives 100 * 0.5 / 200 = 0.25.
    for (int i = 1; i <= g.ncells; ++i) o.ws(i) = 100.0f * o.ws(i) / (f.h(i) * g.areap(i));
    o.scalar(volume_error, o.ws);
  }
}

void vel_group(field_writer& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  // With the wave mass flux on, u and v include the flux velocity us and vs. Current_Velocity is
  // then the difference, and u and v themselves go out as the total.
  const bool mass_flux = run.flow_constants.wave_mass_flux_on;
  if (s.vel_mag_output) o.scalar({"Current_Magnitude", "m/s", cells_wet}, f.uv);
  const output_field current{"Current_Velocity", "m/s", cells_wet, "Current_Velocity", "vel"};
  if (mass_flux) {
    // The current without the wave mass flux.
    for (int i = 1; i <= g.ncellsD; ++i) {
      // A u of 0.50 m/s with a us of 0.05 m/s is written as 0.45 m/s.
      o.wx(i) = f.u(i) - f.us(i);
      o.wy(i) = f.v(i) - f.vs(i);
    }
    o.vector(current, o.wx, o.wy);
  } else {
    o.vector(current, f.u, f.v);
  }
  // Without the mass flux the total would equal Current_Velocity, so it is left out. The magnitude
  // sits inside this branch and therefore needs the switch of the total vector as well as its own.
  if (mass_flux && s.total_vel_output) {
    o.vector({"Total_Flux_Velocity", "m/s", cells_wet, "Total_Velocity", "totvel"}, f.u, f.v);
    if (s.total_vel_mag_output) {
      for (int i = 1; i <= g.ncells; ++i) o.ws(i) = std::sqrt(f.u(i) * f.u(i) + f.v(i) * f.v(i));
      o.scalar({"Total_Flux_Velocity_Magnitude", "m/s", cells_wet}, o.ws);
    }
  }
  if (s.velocity_gradient_output) {
    o.scalar({"dux", "none", cells_wet, "dux", "dux"}, f.dux);
    o.scalar({"duy", "none", cells_wet, "duy", "duy"}, f.duy);
    o.scalar({"dvx", "none", cells_wet, "dvx", "dvx"}, f.dvx);
    o.scalar({"dvy", "none", cells_wet, "dvy", "dvy"}, f.dvy);
  }
  if (s.velocity_curvature_output) {
    const grad_op& op = run.der_state.grad_op_wet;
    // Second derivatives come from differentiating the stored first ones: dux along x into wx and
    // duy along y into wy. The mixed derivatives are not formed.
    ddx_ddy_all(g, op, f.dux, f.duy, o.wx, o.wy);
    o.scalar({"d2udx2", "1/m/s", cells_wet, "d2udx2", "d2udx2"}, o.wx);
    o.scalar({"d2udy2", "1/m/s", cells_wet, "d2udy2", "d2udy2"}, o.wy);
    // This overwrites the derivatives of u, which is why both of them are written before it.
    ddx_ddy_all(g, op, f.dvx, f.dvy, o.wx, o.wy);
    o.scalar({"d2vdx2", "1/m/s", cells_wet, "d2vdx2", "d2vdx2"}, o.wx);
    o.scalar({"d2vdy2", "1/m/s", cells_wet, "d2vdy2", "d2vdy2"}, o.wy);
  }
  if (s.streamwise_curvature_output && run.output.hydro.streamline_curvature) {
    // Relative to the wave flux velocity; the speed is floored at 1e-6 m/s
    // inside the curvature. Ghost cells hold 0.
    const auto& curvature = run.output.hydro.streamline_curvature;
    o.ws.fill(0.0f);
    for (int i = 1; i <= g.ncells; ++i) {
      // The curvature takes the velocity without the wave flux, while uv and the four gradients
      // are passed as the flow state holds them.
      o.ws(i) = curvature(f.u(i) - f.us(i), f.v(i) - f.vs(i), f.uv(i), f.dux(i), f.duy(i), f.dvx(i), f.dvy(i));
    }
    o.scalar({"Streamwise_Curvature", "1/m", cells_wet, "curv", "curv"}, o.ws);
  }
  // The test on the x residual covers the y residual too.
  if (s.velocity_residuals_output && o.made(f.vx_norm_res)) {
    o.scalar({"Vx_Norm_Res", "none", cells_wet, "Vx_Norm_Res", "rsu"}, f.vx_norm_res);
    o.scalar({"Vy_Norm_Res", "none", cells_wet, "Vy_Norm_Res", "rsv"}, f.vy_norm_res);
  }
}

void eddy_group(field_writer& o) {
  o.scalar({"Eddy_Viscosity", "m^2/s", cells_wet, "Eddy_Viscosity", "vis"}, o.run.flow.vis);
}

void sed_group(field_writer& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const sed_params& sp = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  const int n = run.geometry.ncells;
  if (s.conc_output) o.scalar({"Concentration", "kg/m^3", cells_wet, "Concentration", "Ct"}, c.Ct);
  // The Exner formulation writes no capacity, neither here as a total nor by class in
  // sedfrac_group.
  if (s.capac_output && sp.sed_tran_formulation != transport_model_exner) {
    for (int i = 1; i <= run.geometry.ncellsD; ++i) {
      real sum = 0.0f;
      // The total capacity is the sum over the size classes: 0.2, 0.5 and 0.3 kg/m^3 give 1.0.
      for (int k = 1; k <= sp.nsed; ++k) sum += c.Ctkstar(i, k);
      o.ws(i) = sum;
    }
    o.scalar({"Capacity", "kg/m^3", cells_wet, "Capacity", "Ctstar"}, o.ws);
  }
  o.vector({"Total_Sediment_Transport", "kg/m/s", cells_wet, "Total_Sediment_Transport", "Qt"}, c.qtx, c.qty);
  if (s.frac_susp_output) o.scalar({"Fraction_Suspended", "none", cells_wet, "Fraction_Suspended", "rs"}, c.fsusp);
  if (run.diagnostics.debug_mode) o.scalar({"Conc_Res", "-", cells_wet}, c.concres);
  if (sp.wave_induced_sed_trans) {
    // The class sum stays in ws after it is written, because the vector below is built from it.
    // Nothing may reuse ws in between.
    for (int i = 1; i <= n; ++i) {
      real sum = 0.0f;
      for (int k = 1; k <= sp.nsed; ++k) sum += c.Qws(i, k);
      o.ws(i) = sum;
    }
    o.scalar({"Wave_Sed_Trans_Onshore", "m^2/s", cells_wet}, o.ws);
    for (int i = 1; i <= n; ++i) {
      // The sum is laid along the wave direction: 2e-5 with the unit vector (0.6, 0.8) becomes
      // (1.2e-5, 1.6e-5).
      o.wx(i) = o.ws(i) * run.coupling.waves.wunitx(i);
      o.wy(i) = o.ws(i) * run.coupling.waves.wunity(i);
    }
    o.vector({"Wave_Sed_Trans", "m^2/s", cells_wet}, o.wx, o.wy);
  }
}

void morph_group(field_writer& o) {
  model_run& run = o.run;
  const grid_geometry& g = run.geometry;
  // Depth is the bed elevation with its sign turned, independent of the water level: a bed at -3 m
  // has depth 3, and a bed above the datum has a negative depth.
  for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = -g.zb(i);
  o.scalar({"Depth", "m", cells_all, "Depth", "dep"}, o.ws);
  if (run.output.settings.morph_output) {
    // Measured from the reference bed zb0, positive where the bed has risen: from -3.0 to -2.8 m
    // gives +0.2.
    for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = g.zb(i) - run.sediment.bed.zb0(i);
    o.scalar({"Morphology_Change", "m", cells_all, "Morphology_Change", "dzb"}, o.ws);
  }
}

void salt_group(field_writer& o) {
  o.scalar({"Salinity", "ppt", cells_wet, "Salinity", "sal"}, o.run.sal_state.sal);
}

void wave_group(field_writer& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const wave_on_flow& w = run.coupling.waves;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  o.scalar({"Wave_Height", "m", cells_wet, "Wave_Height", "Hs"}, w.Whgt);
  o.scalar({"Wave_Period", "s", cells_wet, "Wave_Period", "Tp"}, w.Wper);
  for (int i = 1; i <= g.ncellsD; ++i) {
    // An arrow along the wave direction whose length is the wave height: 1.5 m with the unit
    // vector (0.6, 0.8) gives (0.9, 1.2).
    o.wx(i) = w.Whgt(i) * w.wunitx(i);
    o.wy(i) = w.Whgt(i) * w.wunity(i);
  }
  o.vector({"Wave_Height_Vec", "m", cells_wet, "Wave_Vector", "wav"}, o.wx, o.wy);
  if (s.wave_diss_output) o.scalar({"Wave_Dissipation", "none", cells_wet, "Wave_Dissipation", "wdiss"}, w.wavediss);
  if (s.wave_break_index_output) o.scalar({"Wave_Breaking", "none", cells_wet, "Wave_Breaking", "wbrkind"}, w.wavebrk);
  if (s.wave_rad_output) {
    o.vector({"Wave_Rad_Str", "none", cells_wet, "Wave_Stress", "rad"}, w.wavestrx, w.wavestry);
    for (int i = 1; i <= g.ncells; ++i)
      o.ws(i) = std::sqrt(w.wavestrx(i) * w.wavestrx(i) + w.wavestry(i) * w.wavestry(i));
    o.scalar({"Wave_Rad_Str_Mag", "none", cells_wet}, o.ws);
  }
  if (s.wave_bot_orb_vel_output) o.scalar({"Wave_Bot_Orb_Vel", "m/s", cells_wet, "Wave_Bot_Orb_Vel", "wOrb"}, w.Worb);
  if (s.wave_length_output) o.scalar({"Wave_Length", "m", cells_wet, "Wave_Length", "wLen"}, w.Wlen);
  if (s.wave_velocity_output) {
    o.vector({"Wave_Flux_Velocity", "m/s", cells_wet, "Wave_Flux_Velocity", "wvel"}, f.us, f.vs);
    // Nested on purpose of the switches: the magnitude goes out only together with its vector.
    if (s.wave_velocity_magnitude_output) {
      for (int i = 1; i <= g.ncells; ++i) o.ws(i) = std::sqrt(f.us(i) * f.us(i) + f.vs(i) * f.vs(i));
      o.scalar({"Wave_Flux_Velocity_Magnitude", "m/s", cells_wet}, o.ws);
    }
  }
  if (s.roller_energy_output) {
    // Half the stored roller value, so 800 is written as 400.
    for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = 0.5f * w.wave_roller_fl(i);
    o.scalar({"Roller_Energy", "", cells_wet, "Roller_Energy", "rolenergy"}, o.ws);
  }
  // The roller's fields as the coupling carried them onto the flow grid.
  if (s.roller_stress_output) {
    for (int i = 1; i <= g.ncellsD; ++i) {
      o.wx(i) = w.roller_stressx(i);
      o.wy(i) = w.roller_stressy(i);
    }
    o.vector({"Roller_Stress", "m/s", cells_wet, "Roller_Stress", "rolstress"}, o.wx, o.wy);
  }
  if (s.roller_dissipation_output) {
    for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = w.roller_diss(i);
    o.scalar({"Roller_Dissipation", "", cells_wet, "Roller_Dissipation", "roldiss"}, o.ws);
  }
}

// A wind curve is one value for the whole grid; only the data files write it.
const output_field curve_wind{"Wind_Velocity", "m/s", cells_all};

// Stations or a wind field take precedence over a wind curve. met_group and with_wind both ask
// this function, so the writing and the banner follow the same choice.
bool wind_from_fields(const model_run& run) { return run.met.settings.met_stations_on || run.met.settings.wind_field_on; }

void met_group(field_writer& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const met_params& m = run.met.settings;
  const met_fields& mf = run.met.fields;
  const grid_geometry& g = run.geometry;
  if (wind_from_fields(run)) {
    // A single stress field has its velocity and magnitude sets left out; the stress sets below
    // can still be written.
    if (m.wind_field_type != field_stress_single) {
      o.vector({"Wind_Velocity", "m/s", cells_all, "Wind_Velocity", "wind"}, mf.windx, mf.windy);
      if (s.wind_mag_output) {
        for (int i = 1; i <= g.ncells; ++i) o.ws(i) = std::sqrt(mf.windx(i) * mf.windx(i) + mf.windy(i) * mf.windy(i));
        o.scalar({"Wind_Magnitude", "m/s", cells_all}, o.ws);
      }
    }
    // Station wind in the LAGRANGIAN frame keeps no per-cell stress.
    if (s.wind_stress_output || s.wind_stress_mag_output) met_wind_stress_cells(run, o.wx, o.wy);
    if (s.wind_stress_output) {
      o.vector({"Wind_Stress", "N/m^2", cells_all, "Wind_Stress", "wndstr"}, o.wx, o.wy);
    }
    if (s.wind_stress_mag_output) {
      // Uses the stress still held in wx and wy, which were filled once for both stress sets; they
      // must not be reused before this loop.
      for (int i = 1; i <= g.ncells; ++i) o.ws(i) = std::sqrt(o.wx(i) * o.wx(i) + o.wy(i) * o.wy(i));
      o.scalar({"Wind_Stress_Magnitude", "N/m^2", cells_all}, o.ws);
    }
  } else if (m.wind_curve_on && o.takes(curve_wind)) {
    // The curve's two components are single numbers, so the speed is worked out once and spread
    // over all cells, ghost cells included: components 3 and 4 give 5 m/s. Here the magnitude
    // accompanies the vector without asking wind_mag_output.
    const real speed = std::sqrt(m.curve_windx * m.curve_windx + m.curve_windy * m.curve_windy);
    o.wx.fill(m.curve_windx);
    o.wy.fill(m.curve_windy);
    o.ws.fill(speed);
    o.vector(curve_wind, o.wx, o.wy);
    o.scalar({"Wind_Magnitude", "m/s", cells_all}, o.ws);
  }
  // A pressure curve keeps no per-cell field: its value in every cell, and
  // no gradient.
  if (s.atm_press_output) {
    // The pressure sets stand outside the wind branches, so they can be written in a run without
    // wind.
    met_pressure_cells(run, o.ws);
    o.scalar({"Atm_Pressure", "Pa", cells_all}, o.ws);
  }
  if (s.atm_press_grad_output) {
    met_pressure_gradient_cells(run, o.wx, o.wy);
    o.scalar({"Atm_Pressure_GradX", "Pa/m", cells_all}, o.wx);
    o.scalar({"Atm_Pressure_GradY", "Pa/m", cells_all}, o.wy);
  }
}

void bedcomp_group(field_writer& o) {
  model_run& run = o.run;
  const sed_params& sp = run.sediment.settings;
  const sed_bed_state& b = run.sediment.bed;
  const int n = run.geometry.ncellsD;
  // Finds the slot of percentile p in percentile_list and returns that slot's output switch; a
  // percentile that is not in the list counts as switched off.
  auto in_use = [&sp](int p) {
    for (int slot = 1; slot <= percentile_count; ++slot) {
      if (percentile_list[slot - 1] == p) return sp.pct_output[slot - 1];
    }
    return false;
  };
  // Diameters are kept in metres and written in millimetres: 0.0002 becomes 0.2. D50 needs no
  // switch, unlike the other percentiles.
  for (int i = 1; i <= n; ++i) o.ws(i) = b.d50(i) * 1000.0f;
  o.scalar({"D50", "mm", cells_all}, o.ws);
  if (in_use(90)) {
    for (int i = 1; i <= n; ++i) o.ws(i) = b.d90(i) * 1000.0f;
    o.scalar({"D90", "mm", cells_all}, o.ws);
  }
  for (int slot = 1; slot <= percentile_count; ++slot) {
    const int p = percentile_list[slot - 1];
    // D50 and D90 have arrays of their own and were dealt with above; passing over them here keeps
    // their names from being written twice.
    if (p == 50 || p == 90 || !sp.pct_output[slot - 1]) continue;
    // Slots count from 1, but the array of diameter fields counts from 0.
    const array1<real>& d = b.pct_diam[static_cast<std::size_t>(slot - 1)];
    // Only the real cells are copied from the diameters, so the ghost cells are set to 0 first;
    // they would otherwise keep the D50 or D90 values and be scaled a second time.
    o.ws.fill(0.0f);
    for (int i = 1; i <= run.geometry.ncells; ++i) o.ws(i) = d(i);
    for (int i = 1; i <= n; ++i) o.ws(i) *= 1000.0f;
    o.scalar({percentile_name(p), "mm", cells_all}, o.ws);
  }
}

void sedfrac_group(field_writer& o) {
  model_run& run = o.run;
  const sed_params& sp = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  const sed_bed_state& b = run.sediment.bed;
  const int n = run.geometry.ncells;
  const bool exner = sp.sed_tran_formulation == transport_model_exner;
  // Concentration and capacity come first, class by class; the bed layers follow, each with its
  // thickness and then the fraction of every class in it.
  for (int k = 1; k <= sp.nsed; ++k) {
    const std::string label = class_text(run, k);
    for (int i = 1; i <= n; ++i) o.ws(i) = c.Ctk(i, k);
    o.scalar({"Concentration_" + label, "kg/m^3", cells_wet}, o.ws);
    if (!exner) {
      for (int i = 1; i <= n; ++i) o.ws(i) = c.Ctkstar(i, k);
      o.scalar({"Capacity_" + label, "kg/m^3", cells_wet}, o.ws);
    }
  }
  for (int j = 1; j <= sp.nlayers; ++j) {
    const std::string layer = layer_text(j);
    for (int i = 1; i <= n; ++i) o.ws(i) = b.db(i, j);
    o.scalar({"Thickness" + layer, "m", cells_all}, o.ws);
    for (int k = 1; k <= sp.nsed; ++k) {
      // The fractions are indexed by cell, class and layer, in that order.
      for (int i = 1; i <= n; ++i) o.ws(i) = b.pbk(i, k, j);
      // Class and layer both enter the name, which keeps the sets apart: class 3 without a label
      // in layer 2 gives "Fraction_03 (2)".
      o.scalar({"Fraction_" + class_text(run, k) + layer, "none", cells_all}, o.ws);
    }
  }
}

void fric_group(field_writer& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const friction_state& fr = run.hydro.friction;
  const flow_state& f = run.flow;
  const int n = run.geometry.ncells;
  if (s.mean_bed_shear_stress_output) o.scalar({"Bed_Shear_Stress_Mean", "Pa", cells_wet}, fr.taub);
  // The factor function is tested along with the switch, so the set is left out when none has been
  // supplied.
  if (s.normalized_apparent_roughness_output && run.output.hydro.wave_friction_factor) {
    const auto& factor = run.output.hydro.wave_friction_factor;
    for (int i = 1; i <= n; ++i) o.ws(i) = factor(fr.uelwc(i), f.uv(i), fr.cfrict(i));
    o.scalar({"Norm_App_Rough", "-", cells_wet}, o.ws);
  }
  if (s.normalized_bed_roughness_output) {
    // The roughness height is thirty roughness lengths.
    for (int i = 1; i <= n; ++i) o.ws(i) = 30.0f * fr.z0(i) / f.h(i);
    o.scalar({"Norm_Rough", "-", cells_wet}, o.ws);
  }
}

// These two are banner tests for the table below, with the same signature as with_wind so that any
// of the three fits an entry.
bool always(const field_writer&) { return true; }
bool never(const field_writer&) { return false; }
// The meteorological group announces itself when it has a wind to write.
bool with_wind(const field_writer& o) {
  // Mirrors the two wind branches of met_group, including the question to the writer about the
  // curve; a change to the conditions there has to be made here as well.
  return wind_from_fields(o.run) || (o.run.met.settings.wind_curve_on && o.takes(curve_wind));
}

}  // namespace

// The salinity and the groups that only the data files write go without
// the banner.
const std::array<output_group_fields, 11> output_group_table = {{
    {group_wse, wse_group, true, always},
    {group_vel, vel_group, true, always},
    {group_eddy, eddy_group, true, always},
    {group_sed, sed_group, true, always},
    {group_morph, morph_group, true, always},
    {group_salt, salt_group, true, never},
    {group_wave, wave_group, true, always},
    {group_met, met_group, true, with_wind},
    {group_bedcomp, bedcomp_group, false, never},
    {group_sedfrac, sedfrac_group, false, never},
    {group_fric, fric_group, false, never},
}};

}  // namespace xur
