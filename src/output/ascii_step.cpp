// The ASCII output step: the due groups written as ASCII dataset files of
// the super-file package, one file per quantity, one step per call. It
// writes fewer quantities than the model data files and no units; the
// groups of bed composition, size fractions and friction write nothing.

#include <string>

#include "frame/constants.h"
#include "frame/text.h"
#include "numerics/gradient_evaluation.h"
#include "output/ascii_sets.h"
#include "output/out_step.h"
#include "run/model_run.h"

namespace xur {

namespace {

// What one call writes with: the file prefix and three work arrays for the
// derived quantities.
struct ascii_out {
  model_run& run;
  std::string prefix;
  array1<real> wx, wy, ws;

  explicit ascii_out(model_run& r)
      : run(r),
        prefix(trimmed(r.files.flow_path) + trimmed(r.files.project_name)),
        wx(r.geometry.ncellsD, 0.0f),
        wy(r.geometry.ncellsD, 0.0f),
        ws(r.geometry.ncellsD, 0.0f) {}

  void scalar(const std::string& display, const std::string& short_name, const array1<real>& values) {
    write_ascii_scalar_dataset(run, prefix, display, short_name, values);
  }
  void vector(const std::string& display, const std::string& short_name, const array1<real>& x,
              const array1<real>& y) {
    write_ascii_vector_dataset(run, prefix, display, short_name, x, y);
  }
};

// A field the run keeps only in some configurations: it is written only
// when the run made it.
bool made(const model_run& run, const array1<real>& a) { return a.size() >= run.geometry.ncellsD; }

void wse_group(ascii_out& o) {
  const model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  // The ghost cells show the level of their pressure variable, so that a
  // set with ncellsD points shows them too; the flow state keeps its own.
  for (int i = 1; i <= g.ncells; ++i) o.ws(i) = f.eta(i);
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) o.ws(i) = level_of_p(f.p(i));
  o.scalar("Water_Elevation", "eta", o.ws);
  if (s.pressure_residuals_output && made(run, f.pres_norm_res)) o.scalar("Pres_Norm_Res", "rsp", f.pres_norm_res);
  if (s.pressure_output) o.scalar("Pressure", "p", f.p);
  if (s.total_depth_output) o.scalar("Total_Water_Depth", "h", f.h);
  if (s.water_level_gradient_output) {
    for (int i = 1; i <= g.ncellsD; ++i) {
      o.wx(i) = f.dpx(i) * gravinv;
      o.wy(i) = f.dpy(i) * gravinv;
    }
    o.scalar("detax", "detax", o.wx);
    o.scalar("detay", "detay", o.wy);
  }
  if (s.pressure_gradient_output) {
    o.scalar("dpx", "dpx", f.dpx);
    o.scalar("dpy", "dpy", f.dpy);
  }
  if (s.pressure_correction_output && made(run, f.pp)) o.scalar("Pressure_Correction", "pp", f.pp);
  if (s.pressure_correction_gradient_output && made(run, f.dppx)) {
    o.scalar("dppx", "dppx", f.dppx);
    o.scalar("dppy", "dppy", f.dppy);
  }
}

void vel_group(ascii_out& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  const bool mass_flux = run.hydro.wave_mass_flux_on;
  if (mass_flux) {
    // The current without the wave mass flux.
    for (int i = 1; i <= g.ncellsD; ++i) {
      o.wx(i) = f.u(i) - f.us(i);
      o.wy(i) = f.v(i) - f.vs(i);
    }
    o.vector("Current_Velocity", "vel", o.wx, o.wy);
  } else {
    o.vector("Current_Velocity", "vel", f.u, f.v);
  }
  if (mass_flux && s.total_vel_output) o.vector("Total_Velocity", "totvel", f.u, f.v);
  if (s.velocity_gradient_output) {
    o.scalar("dux", "dux", f.dux);
    o.scalar("duy", "duy", f.duy);
    o.scalar("dvx", "dvx", f.dvx);
    o.scalar("dvy", "dvy", f.dvy);
  }
  if (s.velocity_curvature_output) {
    const grad_op& op = run.der_state.grad_op_wet;
    ddx_ddy_all(g, op, f.dux, f.duy, o.wx, o.wy);
    o.scalar("d2udx2", "d2udx2", o.wx);
    o.scalar("d2udy2", "d2udy2", o.wy);
    ddx_ddy_all(g, op, f.dvx, f.dvy, o.wx, o.wy);
    o.scalar("d2vdx2", "d2vdx2", o.wx);
    o.scalar("d2vdy2", "d2vdy2", o.wy);
  }
  if (s.streamwise_curvature_output && run.output.hydro.streamline_curvature) {
    // Relative to the wave flux velocity; the speed is floored at 1e-6 m/s
    // inside the curvature. Ghost cells hold 0.
    const auto& curvature = run.output.hydro.streamline_curvature;
    o.ws.fill(0.0f);
    for (int i = 1; i <= g.ncells; ++i) {
      o.ws(i) = curvature(f.u(i) - f.us(i), f.v(i) - f.vs(i), f.uv(i), f.dux(i), f.duy(i), f.dvx(i), f.dvy(i));
    }
    o.scalar("curv", "curv", o.ws);
  }
  if (s.velocity_residuals_output && made(run, f.vx_norm_res)) {
    o.scalar("Vx_Norm_Res", "rsu", f.vx_norm_res);
    o.scalar("Vy_Norm_Res", "rsv", f.vy_norm_res);
  }
}

void sed_group(ascii_out& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const sed_params& sp = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  const int n = run.geometry.ncellsD;
  if (s.conc_output) o.scalar("Concentration", "Ct", c.Ct);
  if (s.capac_output && sp.sed_tran_formulation != transport_model_exner) {
    for (int i = 1; i <= n; ++i) {
      real sum = 0.0f;
      for (int k = 1; k <= sp.nsed; ++k) sum += c.Ctkstar(i, k);
      o.ws(i) = sum;
    }
    o.scalar("Capacity", "Ctstar", o.ws);
  }
  o.vector("Total_Sediment_Transport", "Qt", c.qtx, c.qty);
  if (s.frac_susp_output) o.scalar("Fraction_Suspended", "rs", c.fsusp);
}

void morph_group(ascii_out& o) {
  model_run& run = o.run;
  const grid_geometry& g = run.geometry;
  for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = -g.zb(i);
  o.scalar("Depth", "dep", o.ws);
  if (run.output.settings.morph_output) {
    for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = g.zb(i) - run.sediment.bed.zb0(i);
    o.scalar("Morphology_Change", "dzb", o.ws);
  }
}

void wave_group(ascii_out& o) {
  model_run& run = o.run;
  const out_settings& s = run.output.settings;
  const wave_on_flow& w = run.coupling.waves;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  o.scalar("Wave_Height", "Hs", w.Whgt);
  o.scalar("Wave_Period", "Tp", w.Wper);
  for (int i = 1; i <= g.ncellsD; ++i) {
    o.wx(i) = w.Whgt(i) * w.wunitx(i);
    o.wy(i) = w.Whgt(i) * w.wunity(i);
  }
  o.vector("Wave_Vector", "wav", o.wx, o.wy);
  if (s.wave_diss_output) o.scalar("Wave_Dissipation", "wdiss", w.wavediss);
  if (s.wave_break_index_output) o.scalar("Wave_Breaking", "wbrkind", w.wavebrk);
  if (s.wave_rad_output) o.vector("Wave_Stress", "rad", w.wavestrx, w.wavestry);
  if (s.wave_bot_orb_vel_output) o.scalar("Wave_Bot_Orb_Vel", "wOrb", w.Worb);
  if (s.wave_length_output) o.scalar("Wave_Length", "wLen", w.Wlen);
  if (s.wave_velocity_output) o.vector("Wave_Flux_Velocity", "wvel", f.us, f.vs);
  if (s.roller_energy_output) {
    for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = 0.5f * w.wave_roller_fl(i);
    o.scalar("Roller_Energy", "rolenergy", o.ws);
  }
  // The roller's fields as the coupling carried them onto the flow grid.
  if (s.roller_stress_output) {
    for (int i = 1; i <= g.ncellsD; ++i) {
      o.wx(i) = w.roller_stressx(i);
      o.wy(i) = w.roller_stressy(i);
    }
    o.vector("Roller_Stress", "rolstress", o.wx, o.wy);
  }
  if (s.roller_dissipation_output) {
    for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = w.roller_diss(i);
    o.scalar("Roller_Dissipation", "roldiss", o.ws);
  }
}

// Only wind from fields or stations: a wind curve has no file here.
void met_group(ascii_out& o) {
  model_run& run = o.run;
  const met_fields& mf = run.met.fields;
  if (run.met.settings.wind_field_type != field_stress_single) o.vector("Wind_Velocity", "wind", mf.windx, mf.windy);
  if (run.output.settings.wind_stress_output) o.vector("Wind_Stress", "wndstr", mf.tauwindx, mf.tauwindy);
}

}  // namespace

void out_super_ascii(model_run& run, bool& banner_written) {
  ascii_out o(run);
  if (out_time_due(run, group_wse)) {
    out_banner(run, banner_written);
    wse_group(o);
  }
  if (out_time_due(run, group_vel)) {
    out_banner(run, banner_written);
    vel_group(o);
  }
  if (out_time_due(run, group_eddy)) {
    out_banner(run, banner_written);
    o.scalar("Eddy_Viscosity", "vis", run.flow.vis);
  }
  if (out_time_due(run, group_sed)) {
    out_banner(run, banner_written);
    sed_group(o);
  }
  if (out_time_due(run, group_morph)) {
    out_banner(run, banner_written);
    morph_group(o);
  }
  if (out_time_due(run, group_salt)) o.scalar("Salinity", "sal", run.sal_state.sal);
  if (out_time_due(run, group_wave)) {
    out_banner(run, banner_written);
    wave_group(o);
  }
  if (out_time_due(run, group_met) && (run.met.settings.wind_field_on || run.met.settings.met_stations_on)) {
    out_banner(run, banner_written);
    met_group(o);
  }
  // Bed composition, size fractions and friction have no ASCII files; their
  // groups are still tested, so that their clocks snap as in the data files.
  out_time_due(run, group_bedcomp);
  out_time_due(run, group_sedfrac);
  out_time_due(run, group_fric);
}

}  // namespace xur
