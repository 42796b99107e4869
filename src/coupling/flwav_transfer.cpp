#include "coupling/flwav_transfer.h"

#include <cmath>

#include "coupling/interp_apply.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real fill = -999.0f;
constexpr real inv_g = 0.101936795f;  // 1 / 9.81, from p to the water level
constexpr real deg_to_rad = 0.017453292f;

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

}  // namespace

void flwav_interp(model_run& run) {
  wave_grid_fields& e = run.coupling.wave_grid;
  wave_on_flow& w = run.coupling.waves;
  const flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  const run_control& ctl = run.control;
  const int ni = e.wave_ni, nj = e.wave_nj, nd = g.ncellsD;
  const console_io& con = run.diag.console;

  con.line("");
  con.line(" Starting flow-to-wave interpolation");

  // Wet fraction.
  array2<real> B(ni, nj, 1.0f);
  interp_apply_scalar(w.wet_steer, f.iwet, e.flwav_cells, e.flwav_weights, B, fill, 0);

  // Bed; a point given the fill value keeps the set-up depth and is dry.
  array1<real> work(nd, 0.0f);
  const int zb_method = ctl.zb_transfer_method;
  if (zb_method == 1 || zb_method == 2) {
    if (zb_method == 1) {
      e.depth_wg = e.depth0_wg;
      for (int c = 1; c <= nd; ++c) work(c) = -g.zb(c);
      interp_apply_scalar(work, f.iwet, e.flwav_cells, e.flwav_weights, e.depth_wg, fill, 2);
    } else {
      const array1<real>& zb0 = run.sediment.bed.zb0;
      e.depth_wg.fill(0.0f);
      for (int c = 1; c <= nd; ++c) work(c) = g.zb(c) - (c <= zb0.size() ? zb0(c) : g.zb(c));
      interp_apply_scalar(work, f.iwet, e.flwav_cells, e.flwav_weights, e.depth_wg, fill, 1);
    }
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni; ++i) {
        real& d = e.depth_wg(i, j);
        if (d == fill) {
          B(i, j) = 0.0f;
          d = e.depth0_wg(i, j);
        } else if (zb_method == 2) {
          d = e.depth0_wg(i, j) - d;
        }
      }
    }
  }

  // Water level.
  const int wse_method = ctl.wse_transfer_method;
  const real tide_flow = e.tide_flow_time, tide_wave = e.tide_wave_time;
  if (wse_method == 0) {
    diag_message(run.diag, "   wse(wave_time,wave_grid) = 0.0 m");
    e.eta_wg.fill(0.0f);
  } else if (wse_method == 2) {
    e.eta_wg.fill(tide_wave);
  } else {
    real shift = 0.0f;
    if (wse_method == 1) {
      diag_message(run.diag, "   wse(wave_time,wave_grid) = wse(flow_time,flow_grid)");
    } else {
      diag_message(run.diag, "   wse(wave_time,wave_grid) = wse(flow_time,flow_grid)",
                   "            + tide(wave_time) - tide(flow_time)",
                   ff::list() << "   tide(flow_time) = " << tide_flow << "tide(wave_time) = " << tide_wave << " m");
      shift = tide_wave - tide_flow;
    }
    e.eta_wg.fill(0.0f);
    interp_apply_scalar(f.p, f.iwet, e.flwav_cells, e.flwav_weights, e.eta_wg, fill, 3);
    mark_filled(e.eta_wg, B);
    for (real& v : e.eta_wg.vec()) v = v * inv_g + shift;
  }

  // Currents, less the wave mass-flux velocity, into the wave grid's axes.
  const int vel_method = ctl.vel_transfer_method;
  if (vel_method == 0) {
    diag_message(run.diag, "   vel(wave_time,wave_grid)=0.0");
    e.u_wg.fill(0.0f);
    e.v_wg.fill(0.0f);
  } else if (vel_method == 1) {
    diag_message(run.diag, "   vel(wave_time,wave_grid)=vel(flow_time,flow_grid)");
    if (w.u_flwav.size() < nd) w.u_flwav.resize(nd, 0.0f);
    if (w.v_flwav.size() < nd) w.v_flwav.resize(nd, 0.0f);
    const bool mass_flux = f.us.size() >= nd && f.vs.size() >= nd;
    for (int c = 1; c <= nd; ++c) {
      w.u_flwav(c) = f.u(c) - (mass_flux ? f.us(c) : 0.0f);
      w.v_flwav(c) = f.v(c) - (mass_flux ? f.vs(c) : 0.0f);
    }
    interp_apply_vector(w.u_flwav, w.v_flwav, f.iwet, e.flwav_cells, e.flwav_weights, e.u_wg, e.v_wg, fill, 1);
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

  // Dry test, total depth and the wave model's inputs.
  wave_flow_fields& in = run.wave.flow_fields;
  sized(in.flow_water_level, ni, nj);
  sized(in.flow_u, ni, nj);
  sized(in.flow_v, ni, nj);
  sized(in.flow_depth, ni, nj);
  const real dry_depth = run.hydro.drying_depth;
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
      if (zb_method > 0 && B(i, j) > 0.95f) in.flow_depth(i, j) = d;
    }
  }

  con.line(" Flow-to-wave interpolation complete");
  con.line("");
}

}  // namespace xur
