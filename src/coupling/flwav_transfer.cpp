#include "coupling/flwav_transfer.h"

#include <cmath>

#include "coupling/interp_apply.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "frame/constants.h"
#include "coupling/steering.h"

namespace xur {

namespace {

constexpr real fill = -999.0f;

// Points that received the fill value become dry (B = 0).
void mark_filled(const array2<real>& f, array2<real>& B) {
  for (int j = 1; j <= f.size2(); ++j) {
    for (int i = 1; i <= f.size1(); ++i) {
      if (f(i, j) == fill) B(i, j) = 0.0f;
    }
  }
}

void sized(array2<real>& a, int ni, int nj) {
  if (a.size1() != ni || a.size2() != nj) a.resize(ni, nj, 0.0f);
}

// Bed; a point given the fill value keeps the set-up depth and is dry.
// Method 1 carries the depth, method 2 the change of the bed since the
// start (zb0), taken from the set-up depth.
void transfer_bed(model_run& run, array2<real>& B) {
  wave_grid_fields& e = run.coupling.wave_grid;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  const int ni = e.wave_ni, nj = e.wave_nj, nd = g.ncellsD;
  const int zb_method = run.control.zb_transfer_method;
  if (zb_method != zb_flow_bed && zb_method != zb_wave_plus_change) return;
  array1<real> work(nd, 0.0f);
  if (zb_method == zb_flow_bed) {
    e.depth_wg = e.depth0_wg;
    for (int c = 1; c <= nd; ++c) work(c) = -g.zb(c);
    interp_apply_scalar(work, f.iwet, e.flwav_cells, e.flwav_weights, e.depth_wg, fill, extrapolate_blended);
  } else {
    const array1<real>& zb0 = run.sediment.bed.zb0;
    e.depth_wg.fill(0.0f);
    for (int c = 1; c <= nd; ++c) work(c) = g.zb(c) - (c <= zb0.size() ? zb0(c) : g.zb(c));
    interp_apply_scalar(work, f.iwet, e.flwav_cells, e.flwav_weights, e.depth_wg, fill, extrapolate_scaled);
  }
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      real& d = e.depth_wg(i, j);
      if (d == fill) {
        B(i, j) = 0.0f;
        d = e.depth0_wg(i, j);
      } else if (zb_method == zb_wave_plus_change) {
        d = e.depth0_wg(i, j) - d;
      }
    }
  }
}

// Water level: none (method 0), the wave time's tide (2), or the flow's
// level, shifted by the tide's change from the flow time to the wave time
// with method 3.
void transfer_water_level(model_run& run, array2<real>& B) {
  wave_grid_fields& e = run.coupling.wave_grid;
  const flow_state& f = run.flow;
  const int wse_method = run.control.wse_transfer_method;
  const real tide_flow = e.tide_flow_time, tide_wave = e.tide_wave_time;
  if (wse_method == wse_zero) {
    diag_message(run.diag, "   wse(wave_time,wave_grid) = 0.0 m");
    e.eta_wg.fill(0.0f);
    return;
  }
  if (wse_method == wse_boundary_mean) {
    e.eta_wg.fill(tide_wave);
    return;
  }
  real shift = 0.0f;
  if (wse_method == wse_flow_level) {
    diag_message(run.diag, "   wse(wave_time,wave_grid) = wse(flow_time,flow_grid)");
  } else {
    diag_message(run.diag, "   wse(wave_time,wave_grid) = wse(flow_time,flow_grid)",
                 "            + tide(wave_time) - tide(flow_time)",
                 ff::list() << "   tide(flow_time) = " << tide_flow << "tide(wave_time) = " << tide_wave << " m");
    shift = tide_wave - tide_flow;
  }
  e.eta_wg.fill(0.0f);
  interp_apply_scalar(f.p, f.iwet, e.flwav_cells, e.flwav_weights, e.eta_wg, fill, extrapolate_nearest);
  mark_filled(e.eta_wg, B);
  for (real& v : e.eta_wg.vec()) v = level_of_p(v) + shift;
}

// Currents, less the wave mass-flux velocity, turned into the wave grid's
// axes (method 1), or none (method 0).
void transfer_currents(model_run& run, array2<real>& B) {
  wave_grid_fields& e = run.coupling.wave_grid;
  wave_on_flow& w = run.coupling.waves;
  const flow_state& f = run.flow;
  const int ni = e.wave_ni, nj = e.wave_nj, nd = run.geometry.ncellsD;
  const int vel_method = run.control.vel_transfer_method;
  if (vel_method == vel_zero) {
    diag_message(run.diag, "   vel(wave_time,wave_grid)=0.0");
    e.u_wg.fill(0.0f);
    e.v_wg.fill(0.0f);
    return;
  }
  if (vel_method != vel_flow_current) return;
  diag_message(run.diag, "   vel(wave_time,wave_grid)=vel(flow_time,flow_grid)");
  if (w.u_flwav.size() < nd) w.u_flwav.resize(nd, 0.0f);
  if (w.v_flwav.size() < nd) w.v_flwav.resize(nd, 0.0f);
  const bool mass_flux = f.us.size() >= nd && f.vs.size() >= nd;
  for (int c = 1; c <= nd; ++c) {
    w.u_flwav(c) = f.u(c) - (mass_flux ? f.us(c) : 0.0f);
    w.v_flwav(c) = f.v(c) - (mass_flux ? f.vs(c) : 0.0f);
  }
  interp_apply_vector(w.u_flwav, w.v_flwav, f.iwet, e.flwav_cells, e.flwav_weights, e.u_wg, e.v_wg, fill, extrapolate_scaled);
  mark_filled(e.u_wg, B);
  mark_filled(e.v_wg, B);
  const real a = (run.grid.grid_angle - run.wave.grid.azimuth) * deg_to_rad;
  const real ca = std::cos(a), sa = std::sin(a);
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const real u = e.u_wg(i, j), v = e.v_wg(i, j);
      e.u_wg(i, j) = u * ca - v * sa;
      e.v_wg(i, j) = u * sa + v * ca;
    }
  }
}

// Dry test, total depth and the wave model's inputs: a point shallower
// than the drying depth, or hardly wet, is dry, without level or current.
void hand_to_wave_model(model_run& run, array2<real>& B) {
  wave_grid_fields& e = run.coupling.wave_grid;
  const int ni = e.wave_ni, nj = e.wave_nj;
  const int zb_method = run.control.zb_transfer_method;
  wave_flow_fields& in = run.wave.flow_fields;
  sized(in.flow_water_level, ni, nj);
  sized(in.flow_u, ni, nj);
  sized(in.flow_v, ni, nj);
  sized(in.flow_depth, ni, nj);
  const real dry_depth = run.flow_constants.drying_depth;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const real d = e.depth_wg(i, j), eta = e.eta_wg(i, j);
      if (d + eta < dry_depth || B(i, j) < 0.001f) {
        B(i, j) = 0.0f;
        e.eta_wg(i, j) = 0.0f;
        e.u_wg(i, j) = 0.0f;
        e.v_wg(i, j) = 0.0f;
        e.htot_wg(i, j) = 1e-5f;
      } else {
        e.htot_wg(i, j) = d + eta;
      }
      in.flow_water_level(i, j) = e.eta_wg(i, j);
      in.flow_u(i, j) = e.u_wg(i, j);
      in.flow_v(i, j) = e.v_wg(i, j);
      if (zb_method > zb_wave_own && B(i, j) > 0.95f) in.flow_depth(i, j) = d;
    }
  }
}

}  // namespace

void flwav_interp(model_run& run) {
  wave_grid_fields& e = run.coupling.wave_grid;
  const console_io& con = run.diag.console;
  con.line("");
  con.line(" Starting flow-to-wave interpolation");

  // B, the wet fraction, becomes 0 wherever a transfer finds no flow cell.
  array2<real> B(e.wave_ni, e.wave_nj, 1.0f);
  interp_apply_scalar(run.coupling.waves.wet_steer, run.flow.iwet, e.flwav_cells, e.flwav_weights, B, fill, extrapolate_none);
  transfer_bed(run, B);
  transfer_water_level(run, B);
  transfer_currents(run, B);
  hand_to_wave_model(run, B);

  con.line(" Flow-to-wave interpolation complete");
  con.line("");
}

}  // namespace xur
