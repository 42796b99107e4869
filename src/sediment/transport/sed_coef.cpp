#include "sediment/transport/sed_coef.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "frame/diag.h"
#include "run/cell_dump.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Storage of h Ct / bt over the step, by the time scheme.
void storage_terms(model_run& run, int k) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const sed_conc_state& c = run.sediment.conc;
  const real dt = run.clock.dt;
  const bool three = run.clock.time_order == 2;
  const real w0 = run.flow_constants.time_w0, w1 = run.flow_constants.time_w1, w2 = run.flow_constants.time_w2;
  for (int i = 1; i <= g.ncells; ++i) {
    const real a = static_cast<real>(f.iwet(i)) * g.areap(i) / dt;
    const real excess = 1.0f / c.btk(i, k) - 1.0f;
    if (!three) {
      f.su(i) = a * f.h1(i) * c.Ctk1(i, k) / c.btk1(i, k);
      f.sp(i) = -a * (excess * f.h(i) + f.h1(i));
    } else {
      f.su(i) = a * (w1 * f.h1(i) * c.Ctk1(i, k) / c.btk1(i, k) - w2 * f.h2(i) * c.Ctk2(i, k) / c.btk2(i, k));
      f.sp(i) = -a * (w0 * f.h(i) * excess + w1 * f.h1(i) - w2 * f.h2(i));
    }
  }
}

// A hard-bottom cell gives up at most what lies above its hard bottom in
// one step: the capacity is lowered, never raised.
void hard_bottom_capacity(model_run& run, int k) {
  const sed_params& s = run.sediment.settings;
  const sed_bed_state& b = run.sediment.bed;
  sed_conc_state& c = run.sediment.conc;
  const real m = std::max(s.morph_accel_factor, 1.0f);
  const real rho_b = s.sediment_density * (1.0f - s.sediment_porosity);
  const real ws = run.sediment.classes.wsfall(k);
  const real dt = run.clock.dt;
  for (int n = 1; n <= b.hbcells.size(); ++n) {
    const int d = b.hbcells(n);
    const real p = b.pbk(d, k, 1);
    const real X = rho_b * p * (run.geometry.zb(d) - b.hbot(d)) / (m * dt * ws * c.alphat(d)) + c.Ctk(d, k) +
                   c.Sb(d, k) / (c.alphat(d) * ws + 1e-6f);
    c.CtstarP(d, k) = std::min(c.CtstarP(d, k), std::max(X, 0.0f) / std::max(p, 1e-6f));
  }
}

[[noreturn]] void bad_coefficient(model_run& run, int i) {
  diag_dump_cell(run, i, eq_sediment);
  diag_error(run.diag, "Problem calculating transport capacity");
}

}  // namespace

void sed_coef(model_run& run, convection_fn fn, int k) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  sed_conc_state& c = run.sediment.conc;
  const sed_bed_state& b = run.sediment.bed;
  const array2<real>& fw = run.interp.face_weight;
  const real ws = run.sediment.classes.wsfall(k);
  const int ncells = g.ncells;

  storage_terms(run, k);
  if (b.hbcells.size() > 0) hard_bottom_capacity(run, k);

  for (int i = 1; i <= ncells; ++i) {
    c.Ctkstar(i, k) = c.CtstarP(i, k) * b.pbk(i, k, 1);
    const real e = g.areap(i) * c.alphat(i) * ws;
    f.su(i) += c.Ctkstar(i, k) * e;
    f.sp(i) -= e;
  }

  convection_coefficients(
      ncells, fn, [&](int i) { return g.ncface(i); },
      [&](int j, int i, real& D, real& q) {
        const real w = fw(j, i);
        D = f.visk(j, i) * f.hk(j, i) * g.dsxy(j, i) * ((1.0f - w) * c.rsk(i, k) + w * c.rsk(g.cell2cell(j, i), k));
        q = f.flux(j, i);
      },
      [&](int j, int i, real a) {
        if (std::isnan(a) || std::fabs(a) > 1e20f) bad_coefficient(run, i);
        f.acoef(j, i) = a;
      });

  // Faces with a dry side, after every coefficient is made: a wet cell
  // hands its concentration to its dry neighbours, a dry cell takes the
  // mean of its neighbours.
  for (int i = 1; i <= ncells; ++i) {
    if (f.iwet(i) == 1) {
      for (int j = 1; j <= g.ncface(i); ++j) {
        const int n = g.cell2cell(j, i);
        if (f.iwet(n) == 0) {
          c.Ctk(n, k) = c.Ctk(i, k);
          f.acoef(j, i) = 0.0f;
        }
      }
    } else if (f.iwet(i) == 0) {
      int wet = 0;
      for (int j = 1; j <= g.ncface(i); ++j) {
        const int n = g.cell2cell(j, i);
        wet += (n <= ncells && f.iwet(n) == 1) ? 1 : 0;
      }
      bool coupled = false;
      for (int j = 1; j <= g.ncface(i); ++j) {
        const int n = g.cell2cell(j, i);
        real a = 0.0f;
        if (wet == 0) {
          a = n <= ncells ? g.dsxy(j, i) : 0.0f;
        } else {
          a = (n <= ncells && f.iwet(n) == 1) ? 1.0f : 0.0f;
        }
        f.acoef(j, i) = a;
        coupled = coupled || a > 0.0f;
      }
      f.su(i) = 0.0f;
      f.sp(i) = 0.0f;
      // A dry cell with nothing to take its value from keeps it, rather
      // than leaving the solver an empty row.
      if (!coupled) {
        f.sp(i) = -1.0f;
        f.su(i) = c.Ctk(i, k);
      }
    }
  }
  // Nothing passes a wall: the ghost cell behind a closed face holds no
  // concentration of its own, so it must not take part in the diffusion.
  const bnd_lists& bnd = run.bnd;
  for (int m = 1; m <= bnd.nclosed; ++m) f.acoef(bnd.closed_face(m), bnd.closed_cell(m)) = 0.0f;
}

real surface_shear_velocity(const model_run& run, int i, real& tx, real& ty) {
  const real rho = run.flow_constants.water_density;
  const wave_on_flow& w = run.coupling.waves;
  tx = 0.0f;
  ty = 0.0f;
  if (waves_on_flow_grid(run.control.run_mode) && !w.Whgt.empty() && !w.wunitx.empty() && !w.wunity.empty()) {
    const real h = run.flow.h(i);
    const real eff = run.coupling.roller.roller_efficiency;
    const real roller = w.wave_roller_fl.empty() ? 0.0f : w.wave_roller_fl(i);
    const real diss = w.wavediss.empty() ? 0.0f : w.wavediss(i);
    const real F = (grav * eff * run.coupling.roller.roller_diss_coef * roller + (1.0f - eff) * diss) *
                   run.hydro.q3d_settings.visc_efficiency / std::sqrt(grav * h);
    const real a = 0.5f * w.Whgt(i) / std::sqrt(2.0f) / h;
    tx = w.wunitx(i) * F * a;
    ty = w.wunity(i) * F * a;
  }
  // The meteorological fields hold stresses over the water density.
  const met_params& m = run.met.settings;
  const met_fields& mf = run.met.fields;
  if (m.ref_frame == frame_eulerian) {
    if (m.wind_curve_on) {
      tx += rho * m.curve_taux;
      ty += rho * m.curve_tauy;
    } else if (m.wind_field_on) {
      tx += rho * mf.tauwindx(i);
      ty += rho * mf.tauwindy(i);
    }
  } else if (m.ref_frame == frame_lagrangian && (m.wind_curve_on || m.wind_field_on)) {
    const real wx = m.wind_curve_on ? m.curve_windx : mf.windx(i);
    const real wy = m.wind_curve_on ? m.curve_windy : mf.windy(i);
    const real drag = mf.wind_drag_term(i) / run.geometry.areap(i);
    const flow_state& f = run.flow;
    const real us = f.us.empty() ? 0.0f : f.us(i), vs = f.vs.empty() ? 0.0f : f.vs(i);
    tx += rho * drag * (wx - f.u(i) + us);
    ty += rho * drag * (wy - f.v(i) + vs);
  }
  return std::sqrt(std::sqrt(tx * tx + ty * ty) / rho);
}

}  // namespace xur
