// The debug datasets: the whole flow state, and the sediment, wave and wind
// fields when the run has them, as one more step of the datasets under
// "<label>_diag/" in the debug dataset file. A solver that fails calls it
// before the run stops or the step is redone, so the state at the failure
// can be looked at in a post-processor. On unstructured meshes the main
// hydrodynamic fields also go to ASCII dataset files with cell values.

#include "output/diag_output.h"

#include <cmath>
#include <string>

#include "frame/constants.h"
#include "frame/text.h"
#include "output/ascii_sets.h"
#include "output/dataset_writers.h"
#include "output/met_cells.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr int wet = 0;                          // dry cells written as -999.0
constexpr int all = 1;                          // every active cell

struct debug_out {
  model_run& run;
  std::string path;
  array1<real> wx, wy, ws;  // the derived fields; cells not computed hold 0
  array1<real> none;        // a field this run did not make is written as zeros

  explicit debug_out(model_run& r)
      : run(r),
        path(trimmed(r.output.settings.sim_label) + "_diag/"),
        wx(r.geometry.ncellsD, 0.0f),
        wy(r.geometry.ncellsD, 0.0f),
        ws(r.geometry.ncellsD, 0.0f),
        none(r.geometry.ncellsD, 0.0f) {}

  const array1<real>& field(const array1<real>& a) const { return a.size() >= run.geometry.ncellsD ? a : none; }
  void scalar(const std::string& name, const array1<real>& values, const std::string& units, int cells) {
    write_scalar_dataset(run, run.output.settings.debug_file, path, name, field(values), units, run.clock.time_hours,
                         cells);
  }
  void vector(const std::string& name, const array1<real>& x, const array1<real>& y, const std::string& units,
              int cells) {
    write_vector_dataset(run, run.output.settings.debug_file, path, name, field(x), field(y), units,
                         run.clock.time_hours, cells);
  }
};

void hydro_datasets(debug_out& o) {
  const model_run& run = o.run;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = -g.zb(i);
  o.scalar("Depth_Debug", o.ws, "m", all);
  for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = static_cast<real>(f.iwet(i));
  o.scalar("Wet_Debug", o.ws, "m", all);
  o.scalar("Total_Depth_Debug", f.h, "m", all);
  for (int i = 1; i <= g.ncellsD; ++i) {
    const real w = static_cast<real>(f.iwet(i));
    o.ws(i) = level_of_p(f.p(i)) * w + (1.0f - w) * (-999.0f);
  }
  o.scalar("Water_Elevation_Debug", o.ws, "m", wet);
  o.vector("Current_Velocity_Debug", f.u, f.v, "m/s", wet);
  o.scalar("dux_Debug", f.dux, "m/s", wet);
  o.scalar("duy_Debug", f.duy, "m/s", wet);
  o.scalar("dvx_Debug", f.dvx, "m/s", wet);
  o.scalar("dvy_Debug", f.dvy, "m/s", wet);
  o.scalar("Current_Magnitude_Debug", f.uv, "m/s", wet);
  o.scalar("Eddy_Viscosity_Debug", f.vis, "m^2/s", wet);
  o.scalar("Pressure_Debug", f.p, "m^2/s^2", all);
  o.scalar("dpx_Debug", f.dpx, "m/s^2", all);
  o.scalar("dpy_Debug", f.dpy, "m/s^2", all);
  o.scalar("Pressure_Correction_Debug", f.pp, "m^2/s^2", all);
  o.scalar("dppx_Debug", f.dppx, "m/s^2", all);
  o.scalar("dppy_Debug", f.dppy, "m/s^2", all);
  o.scalar("Vx_Norm_Res", f.vx_norm_res, "none", all);
  o.scalar("Vy_Norm_Res", f.vy_norm_res, "none", all);
  o.scalar("Pres_Norm_Res", f.pres_norm_res, "none", all);
}

// The first size-class column of a per-class field.
void first_class(const array2<real>& a, array1<real>& out, int n) {
  out.fill(0.0f);
  if (a.size1() < n || a.size2() < 1) return;
  for (int i = 1; i <= n; ++i) out(i) = a(i, 1);
}

void sediment_datasets(debug_out& o) {
  model_run& run = o.run;
  const sed_params& sp = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  const int n = run.geometry.ncellsD;
  o.scalar("Concentration_Debug", c.Ct, "kg/m^3", wet);
  if (sp.sed_tran_formulation != transport_model_exner) o.scalar("Capacity_Debug", c.Ctstar, "kg/m^3", wet);
  o.vector("Total_Sediment_Transport_Debug", c.qtx, c.qty, "m^2/s", wet);
  o.scalar("alphat_Debug", c.alphat, "", wet);
  if (sp.adaptation_method_total == adapt_total_max_bed_susp_length ||
      sp.adaptation_method_total == adapt_total_wght_avg_bed_susp_length) {
    o.scalar("vLsus_Debug", c.vLsus, "", wet);
    o.scalar("vLtot_Debug", c.vLtot, "", wet);
  }
  first_class(c.btk, o.ws, n);
  o.scalar("Beta_t_Debug", o.ws, "", wet);
  first_class(c.Beta_s, o.ws, n);
  o.scalar("Beta_s_Debug", o.ws, "", wet);
  if (sp.single_size) return;
  const sed_bed_state& b = run.sediment.bed;
  for (int i = 1; i <= n; ++i) o.ws(i) = b.d50(i) * 1000.0f;
  o.scalar("D50", o.ws, "mm", all);
  for (int p : {35, 90, 16, 84}) {
    std::size_t slot = 0;
    while (percentile_list[slot] != p) ++slot;
    const array1<real>& d = b.pct_diam[slot];
    o.ws.fill(0.0f);
    for (int i = 1; i <= run.geometry.ncells; ++i) o.ws(i) = d(i);
    for (int i = 1; i <= n; ++i) o.ws(i) *= 1000.0f;
    o.scalar("D" + std::to_string(p), o.ws, "mm", all);
  }
}

void wave_datasets(debug_out& o) {
  const wave_on_flow& w = o.run.coupling.waves;
  const grid_geometry& g = o.run.geometry;
  o.scalar("Wave_Height_Debug", w.Whgt, "m", wet);
  o.scalar("Wave_Period_Debug", w.Wper, "s", wet);
  o.wx.fill(0.0f);
  o.wy.fill(0.0f);
  for (int i = 1; i <= g.ncells; ++i) {
    o.wx(i) = w.Whgt(i) * w.wunitx(i);
    o.wy(i) = w.Whgt(i) * w.wunity(i);
  }
  o.vector("Wave_Height_Vec", o.wx, o.wy, "m", wet);
  o.vector("Wave_Rad_Stress_Debug", w.wavestrx, w.wavestry, "none", wet);
  for (int i = 1; i <= g.ncellsD; ++i) {
    o.ws(i) = std::sqrt(w.wavestrx(i) * w.wavestrx(i) + w.wavestry(i) * w.wavestry(i));
  }
  o.scalar("Wave_Rad_Str_Mag_Debug", o.ws, "none", wet);
}

// The wind stress as every other output takes it: the per-cell stress of
// gridded or station wind, else the curve's in every cell.
void wind_datasets(debug_out& o) {
  const met_params& m = o.run.met.settings;
  if (!m.wind_curve_on && !m.wind_field_on && !m.met_stations_on) return;
  met_wind_stress_cells(o.run, o.wx, o.wy);
  o.vector("Wind_Stress_Debug", o.wx, o.wy, "none", wet);
}

// The main hydrodynamic fields as ASCII dataset files: with the short
// names of the ASCII output, so each call adds a step to the same files.
// The bed depth and the total depth keep files of their own.
void ascii_twin(debug_out& o) {
  model_run& run = o.run;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  const std::string prefix = trimmed(run.files.flow_path) + trimmed(run.files.project_name);
  auto scalar = [&](const char* display, const char* short_name, const array1<real>& a) {
    write_ascii_scalar_dataset(run, prefix, display, short_name, o.field(a));
  };
  scalar("Pressure_Debug", "p", f.p);
  scalar("dpx_Debug", "dpx", f.dpx);
  scalar("dpy_Debug", "dpy", f.dpy);
  scalar("Pressure_Correction_Debug", "pp", f.pp);
  for (int i = 1; i <= g.ncellsD; ++i) o.ws(i) = -g.zb(i);
  scalar("Depth_Debug", "dep", o.ws);
  scalar("Total_Depth_Debug", "h", f.h);
  scalar("Eddy_Viscosity_Debug", "vis", f.vis);
  write_ascii_vector_dataset(run, prefix, "Current_Velocity_Debug", "vel", o.field(f.u), o.field(f.v));
  scalar("Vx_Norm_Res", "rsu", f.vx_norm_res);
  scalar("Vy_Norm_Res", "rsv", f.vy_norm_res);
  scalar("Pres_Norm_Res", "rsp", f.pres_norm_res);
}

}  // namespace

void diag_output(model_run& run) {
  debug_out o(run);
  hydro_datasets(o);
  if (run.sediment.settings.calc_sed) sediment_datasets(o);
  if (run.control.wave_flag) wave_datasets(o);
  wind_datasets(o);
  if (grid_is_mesh(run.geometry)) ascii_twin(o);
}

}  // namespace xur
