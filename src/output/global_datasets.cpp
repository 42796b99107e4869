// The solution datasets of the due output groups: one time step of each
// dataset the settings ask for, in the file of its group, under the
// simulation label.

#include <cmath>
#include <string>

#include "frame/constants.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "numerics/gradient_evaluation.h"
#include "output/dataset_writers.h"
#include "output/out_step.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr int wet = 0;                          // dry cells written as -999.0
constexpr int all = 1;                          // every active cell

// What one call writes with: the group file, the path and three work
// arrays for the derived fields.
struct dataset_out {
  model_run& run;
  std::string path;
  std::string file;
  array1<real> wx, wy, ws;

  explicit dataset_out(model_run& r)
      : run(r),
        path(trimmed(r.output.settings.sim_label) + "/"),
        wx(r.geometry.ncellsD),
        wy(r.geometry.ncellsD),
        ws(r.geometry.ncellsD) {}

  void scalar(const std::string& name, const array1<real>& values, const std::string& units, int cells) {
    write_scalar_dataset(run, file, path, name, values, units, run.clock.time_hours, cells);
  }
  void vector(const std::string& name, const array1<real>& x, const array1<real>& y, const std::string& units,
              int cells) {
    write_vector_dataset(run, file, path, name, x, y, units, run.clock.time_hours, cells);
  }
  // True when group k is due; its file becomes the target.
  bool due(int k) {
    if (!out_time_due(run, k)) return false;
    file = run.output.groups(k).file;
    return true;
  }
};

// A field the run keeps only in some configurations: it is written only
// when the run made it.
bool made(const model_run& run, const array1<real>& a) { return a.size() >= run.geometry.ncells; }

// Names of size classes, layers and percentiles.
std::string class_text(const model_run& run, int k) {
  const auto& labels = run.sediment.settings.class_labels;
  if (k <= static_cast<int>(labels.size()) && !trimmed(labels[k - 1]).empty()) return trimmed(labels[k - 1]);
  return ff::I(k, 2, 2);
}
std::string layer_text(int j) { return " (" + std::to_string(j) + ")"; }
std::string percentile_name(int p) { return "D" + ff::I(p, 2); }

void wse_group(dataset_out& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  o.scalar("Water_Elevation", f.eta, "m", wet);
  if (s.pressure_residuals_output && made(run, f.pres_norm_res)) o.scalar("Pres_Norm_Res", f.pres_norm_res, "none", wet);
  if (s.pressure_output) o.scalar("Pressure", f.p, "m^2/s^2", all);
  if (s.total_depth_output) o.scalar("Total_Water_Depth", f.h, "m", wet);
  if (s.water_level_gradient_output) {
    // The level gradient from the pressure gradient, in every scheme.
    for (int i = 1; i <= g.ncellsD; ++i) {
      o.wx(i) = f.dpx(i) * gravinv;
      o.wy(i) = f.dpy(i) * gravinv;
    }
    o.scalar("detax", o.wx, "none", wet);
    o.scalar("detay", o.wy, "none", wet);
  }
  if (s.pressure_gradient_output) {
    o.scalar("dpx", f.dpx, "none", all);
    o.scalar("dpy", f.dpy, "none", all);
  }
  if (s.pressure_correction_output && made(run, f.pp)) o.scalar("Pressure_Correction", f.pp, "m^2/s^2", all);
  if (s.pressure_correction_gradient_output && made(run, f.dppx)) {
    o.scalar("dppx", f.dppx, "m/s^2", all);
    o.scalar("dppy", f.dppy, "m/s^2", all);
  }
  if (s.vol_res_output && run.output.hydro.continuity_residual) {
    o.ws.fill(0.0f);
    run.output.hydro.continuity_residual(run, o.ws);
    for (int i = 1; i <= g.ncells; ++i) o.ws(i) = 100.0f * o.ws(i) / (f.h(i) * g.areap(i));
    o.scalar("Vol_Per_Err", o.ws, "", wet);
  }
}

void vel_group(dataset_out& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  const bool mass_flux = run.hydro.wave_mass_flux_on;
  if (s.vel_mag_output) o.scalar("Current_Magnitude", f.uv, "m/s", wet);
  if (mass_flux) {
    for (int i = 1; i <= g.ncellsD; ++i) {
      o.wx(i) = f.u(i) - f.us(i);
      o.wy(i) = f.v(i) - f.vs(i);
    }
    o.vector("Current_Velocity", o.wx, o.wy, "m/s", wet);
  } else {
    o.vector("Current_Velocity", f.u, f.v, "m/s", wet);
  }
  if (mass_flux && s.total_vel_output) {
    o.vector("Total_Flux_Velocity", f.u, f.v, "m/s", wet);
    if (s.total_vel_mag_output) {
      for (int i = 1; i <= g.ncells; ++i) o.ws(i) = std::sqrt(f.u(i) * f.u(i) + f.v(i) * f.v(i));
      o.scalar("Total_Flux_Velocity_Magnitude", o.ws, "m/s", wet);
    }
  }
  if (s.velocity_gradient_output) {
    o.scalar("dux", f.dux, "none", wet);
    o.scalar("duy", f.duy, "none", wet);
    o.scalar("dvx", f.dvx, "none", wet);
    o.scalar("dvy", f.dvy, "none", wet);
  }
  if (s.velocity_curvature_output) {
    const grad_op& op = run.der_state.grad_op_wet;
    ddx_ddy_all(g, op, f.dux, f.duy, o.wx, o.wy);
    o.scalar("d2udx2", o.wx, "1/m/s", wet);
    o.scalar("d2udy2", o.wy, "1/m/s", wet);
    ddx_ddy_all(g, op, f.dvx, f.dvy, o.wx, o.wy);
    o.scalar("d2vdx2", o.wx, "1/m/s", wet);
    o.scalar("d2vdy2", o.wy, "1/m/s", wet);
  }
  if (s.streamwise_curvature_output && run.output.hydro.streamline_curvature) {
    const auto& curvature = run.output.hydro.streamline_curvature;
    for (int i = 1; i <= g.ncells; ++i) {
      o.ws(i) = curvature(f.u(i) - f.us(i), f.v(i) - f.vs(i), f.uv(i), f.dux(i), f.duy(i), f.dvx(i), f.dvy(i));
    }
    o.scalar("Streamwise_Curvature", o.ws, "1/m", wet);
  }
  if (s.velocity_residuals_output && made(run, f.vx_norm_res)) {
    o.scalar("Vx_Norm_Res", f.vx_norm_res, "none", wet);
    o.scalar("Vy_Norm_Res", f.vy_norm_res, "none", wet);
  }
}

void sed_group(dataset_out& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const sed_params& sp = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  const int n = run.geometry.ncells;
  const bool exner = sp.sed_tran_formulation == transport_model_exner;
  if (s.conc_output) o.scalar("Concentration", c.Ct, "kg/m^3", wet);
  if (s.capac_output && !exner) {
    for (int i = 1; i <= n; ++i) {
      real sum = 0.0f;
      for (int k = 1; k <= sp.nsed; ++k) sum += c.Ctkstar(i, k);
      o.ws(i) = sum;
    }
    o.scalar("Capacity", o.ws, "kg/m^3", wet);
  }
  o.vector("Total_Sediment_Transport", c.qtx, c.qty, "kg/m/s", wet);
  if (s.frac_susp_output) o.scalar("Fraction_Suspended", c.fsusp, "none", wet);
  if (run.diagnostics.debug_mode) o.scalar("Conc_Res", c.concres, "-", wet);
  if (sp.wave_induced_sed_trans) {
    for (int i = 1; i <= n; ++i) {
      real sum = 0.0f;
      for (int k = 1; k <= sp.nsed; ++k) sum += c.Qws(i, k);
      o.ws(i) = sum;
    }
    o.scalar("Wave_Sed_Trans_Onshore", o.ws, "m^2/s", wet);
    for (int i = 1; i <= n; ++i) {
      o.wx(i) = o.ws(i) * run.coupling.waves.wunitx(i);
      o.wy(i) = o.ws(i) * run.coupling.waves.wunity(i);
    }
    o.vector("Wave_Sed_Trans", o.wx, o.wy, "m^2/s", wet);
  }
}

void morph_group(dataset_out& o) {
  model_run& run = o.run;
  const grid_geometry& g = run.geometry;
  for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = -g.zb(i);
  o.scalar("Depth", o.ws, "m", all);
  if (run.output.settings.morph_output) {
    for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = g.zb(i) - run.sediment.bed.zb0(i);
    o.scalar("Morphology_Change", o.ws, "m", all);
  }
}

void wave_group(dataset_out& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const wave_on_flow& w = run.coupling.waves;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  o.scalar("Wave_Height", w.Whgt, "m", wet);
  o.scalar("Wave_Period", w.Wper, "s", wet);
  for (int i = 1; i <= g.ncellsD; ++i) {
    o.wx(i) = w.Whgt(i) * w.wunitx(i);
    o.wy(i) = w.Whgt(i) * w.wunity(i);
  }
  o.vector("Wave_Height_Vec", o.wx, o.wy, "m", wet);
  if (s.wave_diss_output) o.scalar("Wave_Dissipation", w.wavediss, "none", wet);
  if (s.wave_break_index_output) o.scalar("Wave_Breaking", w.wavebrk, "none", wet);
  if (s.wave_rad_output) {
    o.vector("Wave_Rad_Str", w.wavestrx, w.wavestry, "none", wet);
    for (int i = 1; i <= g.ncells; ++i) o.ws(i) = std::sqrt(w.wavestrx(i) * w.wavestrx(i) + w.wavestry(i) * w.wavestry(i));
    o.scalar("Wave_Rad_Str_Mag", o.ws, "none", wet);
  }
  if (s.wave_bot_orb_vel_output) o.scalar("Wave_Bot_Orb_Vel", w.Worb, "m/s", wet);
  if (s.wave_length_output) o.scalar("Wave_Length", w.Wlen, "m", wet);
  if (s.wave_velocity_output) {
    o.vector("Wave_Flux_Velocity", f.us, f.vs, "m/s", wet);
    if (s.wave_velocity_magnitude_output) {
      for (int i = 1; i <= g.ncells; ++i) o.ws(i) = std::sqrt(f.us(i) * f.us(i) + f.vs(i) * f.vs(i));
      o.scalar("Wave_Flux_Velocity_Magnitude", o.ws, "m/s", wet);
    }
  }
  if (s.roller_energy_output) {
    for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = 0.5f * w.wave_roller_fl(i);
    o.scalar("Roller_Energy", o.ws, "", wet);
  }
  // The roller's fields as the coupling carried them onto the flow grid.
  if (s.roller_stress_output) {
    for (int i = 1; i <= g.ncellsD; ++i) {
      o.wx(i) = w.roller_stressx(i);
      o.wy(i) = w.roller_stressy(i);
    }
    o.vector("Roller_Stress", o.wx, o.wy, "m/s", wet);
  }
  if (s.roller_dissipation_output) {
    for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = w.roller_diss(i);
    o.scalar("Roller_Dissipation", o.ws, "", wet);
  }
}

void met_group(dataset_out& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const met_params& m = run.met.settings;
  const met_fields& mf = run.met.fields;
  const grid_geometry& g = run.geometry;
  if (m.met_stations_on || m.wind_field_on) {
    if (m.wind_field_type != field_stress_single) {
      o.vector("Wind_Velocity", mf.windx, mf.windy, "m/s", all);
      if (s.wind_mag_output) {
        for (int i = 1; i <= g.ncells; ++i) o.ws(i) = std::sqrt(mf.windx(i) * mf.windx(i) + mf.windy(i) * mf.windy(i));
        o.scalar("Wind_Magnitude", o.ws, "m/s", all);
      }
    }
    if (s.wind_stress_output) o.vector("Wind_Stress", mf.tauwindx, mf.tauwindy, "N/m^2", all);
    if (s.wind_stress_mag_output) {
      for (int i = 1; i <= g.ncells; ++i) {
        o.ws(i) = std::sqrt(mf.tauwindx(i) * mf.tauwindx(i) + mf.tauwindy(i) * mf.tauwindy(i));
      }
      o.scalar("Wind_Stress_Magnitude", o.ws, "N/m^2", all);
    }
  } else if (m.wind_curve_on) {
    const real speed = std::sqrt(m.curve_windx * m.curve_windx + m.curve_windy * m.curve_windy);
    o.wx.fill(m.curve_windx);
    o.wy.fill(m.curve_windy);
    o.ws.fill(speed);
    o.vector("Wind_Velocity", o.wx, o.wy, "m/s", all);
    o.scalar("Wind_Magnitude", o.ws, "m/s", all);
  }
  if (s.atm_press_output) o.scalar("Atm_Pressure", mf.pressatm, "Pa", all);
  if (s.atm_press_grad_output) {
    o.scalar("Atm_Pressure_GradX", mf.pressatm_gradx, "Pa/m", all);
    o.scalar("Atm_Pressure_GradY", mf.pressatm_grady, "Pa/m", all);
  }
}

void bedcomp_group(dataset_out& o) {
  model_run& run = o.run;
  const sed_params& sp = run.sediment.settings;
  const sed_bed_state& b = run.sediment.bed;
  const int n = run.geometry.ncellsD;
  auto in_use = [&sp](int p) {
    for (int slot = 1; slot <= percentile_count; ++slot) {
      if (percentile_list[slot - 1] == p) return sp.pct_output[slot - 1];
    }
    return false;
  };
  for (int i = 1; i <= n; ++i) o.ws(i) = b.d50(i) * 1000.0f;
  o.scalar("D50", o.ws, "mm", all);
  if (in_use(90)) {
    for (int i = 1; i <= n; ++i) o.ws(i) = b.d90(i) * 1000.0f;
    o.scalar("D90", o.ws, "mm", all);
  }
  for (int slot = 1; slot <= percentile_count; ++slot) {
    const int p = percentile_list[slot - 1];
    if (p == 50 || p == 90 || !sp.pct_output[slot - 1]) continue;
    const array1<real>& d = b.pct_diam[static_cast<std::size_t>(slot - 1)];
    o.ws.fill(0.0f);
    for (int i = 1; i <= run.geometry.ncells; ++i) o.ws(i) = d(i);
    for (int i = 1; i <= n; ++i) o.ws(i) *= 1000.0f;
    o.scalar(percentile_name(p), o.ws, "mm", all);
  }
}

void sedfrac_group(dataset_out& o) {
  model_run& run = o.run;
  const sed_params& sp = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  const sed_bed_state& b = run.sediment.bed;
  const int n = run.geometry.ncells;
  const bool exner = sp.sed_tran_formulation == transport_model_exner;
  for (int k = 1; k <= sp.nsed; ++k) {
    const std::string label = class_text(run, k);
    for (int i = 1; i <= n; ++i) o.ws(i) = c.Ctk(i, k);
    o.scalar("Concentration_" + label, o.ws, "kg/m^3", wet);
    if (!exner) {
      for (int i = 1; i <= n; ++i) o.ws(i) = c.Ctkstar(i, k);
      o.scalar("Capacity_" + label, o.ws, "kg/m^3", wet);
    }
  }
  for (int j = 1; j <= sp.nlayers; ++j) {
    const std::string layer = layer_text(j);
    for (int i = 1; i <= n; ++i) o.ws(i) = b.db(i, j);
    o.scalar("Thickness" + layer, o.ws, "m", all);
    for (int k = 1; k <= sp.nsed; ++k) {
      for (int i = 1; i <= n; ++i) o.ws(i) = b.pbk(i, k, j);
      o.scalar("Fraction_" + class_text(run, k) + layer, o.ws, "none", all);
    }
  }
}

void fric_group(dataset_out& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const friction_state& fr = run.friction;
  const flow_state& f = run.flow;
  const int n = run.geometry.ncells;
  if (s.mean_bed_shear_stress_output) o.scalar("Bed_Shear_Stress_Mean", fr.taub, "Pa", wet);
  if (s.normalized_apparent_roughness_output && run.output.hydro.wave_friction_factor) {
    const auto& factor = run.output.hydro.wave_friction_factor;
    for (int i = 1; i <= n; ++i) o.ws(i) = factor(fr.uelwc(i), f.uv(i), fr.cfrict(i));
    o.scalar("Norm_App_Rough", o.ws, "-", wet);
  }
  if (s.normalized_bed_roughness_output) {
    // The roughness height is thirty roughness lengths.
    for (int i = 1; i <= n; ++i) o.ws(i) = 30.0f * fr.z0(i) / f.h(i);
    o.scalar("Norm_Rough", o.ws, "-", wet);
  }
}

}  // namespace

void out_global_datasets(model_run& run, bool& banner_written) {
  dataset_out o(run);
  if (o.due(group_wse)) {
    out_banner(run, banner_written);
    wse_group(o);
  }
  if (o.due(group_vel)) {
    out_banner(run, banner_written);
    vel_group(o);
  }
  if (o.due(group_eddy)) {
    out_banner(run, banner_written);
    o.scalar("Eddy_Viscosity", run.flow.vis, "m^2/s", wet);
  }
  if (o.due(group_sed)) {
    out_banner(run, banner_written);
    sed_group(o);
  }
  if (o.due(group_morph)) {
    out_banner(run, banner_written);
    morph_group(o);
  }
  if (o.due(group_salt)) o.scalar("Salinity", run.sal_state.sal, "ppt", wet);
  if (o.due(group_wave)) {
    out_banner(run, banner_written);
    wave_group(o);
  }
  if (o.due(group_met)) {
    const met_params& m = run.met.settings;
    if (m.met_stations_on || m.wind_field_on || m.wind_curve_on) out_banner(run, banner_written);
    met_group(o);
  }
  if (o.due(group_bedcomp)) bedcomp_group(o);
  if (o.due(group_sedfrac)) sedfrac_group(o);
  if (o.due(group_fric)) fric_group(o);
}

}  // namespace xur
