/*
 * Turns the solved momentum equations into a correction of level, velocity and face flux.
 * pcorr_coef reads the momentum coefficients, derives dcoef and anb_ratio from them and then
 * writes the pp equation into the same arrays. The caller solves it, and pcorr_update applies pp
 * with the dcoef, anb_ratio and acoef left by the first call, so these must not change in between.
 * A face is worked once, from its owning cell, and copied to the other side with an equal
 * coefficient or an opposite flux, so that water leaving one cell enters its neighbour.
 */
#include "hydro/pressure_correction.h"

#include <algorithm>
#include <cmath>

#include "boundary/forcing/bnd_forcing.h"
#include "frame/constants.h"
#include "numerics/face_fluxes.h"
#include "numerics/gradient_evaluation.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Offsets up to this size count as none, which keeps rounding noise from producing a skewness
// term.
constexpr real offset_eps = 1e-6f;
// Share of the deferred skewness term in the source: the term comes from
// the previous pp gradient, so only a fraction is trusted.
constexpr real skew_share = 0.2f;

// Overwrites the momentum acoef, so the cell loop of pcorr_coef must have finished with it and
// have set dcoef and anb_ratio. Faces with a dry side get zero and drop out of the pp equation.
void face_coefficients(const grid_geometry& g, flow_state& f, const array2<real>& fw) {
  for (int i = 1; i <= g.ncells; ++i) {
    for (int j = 1; j <= g.nface_own(i); ++j) {
      const int k = g.face_own(j, i);
      const int nb = g.cell2cell(k, i), kb = g.face_back(k, i);
      const real hf = f.hk(k, i);
      real a = 0.0f;
      if (f.iwet(i) * f.iwet(nb) == 0) {
        a = 0.0f;
      } else if (nb > g.ncells) {
        // pcorr_coef sets dcoef and anb_ratio for active cells only, so a face onto a ghost cell
        // uses the owner's values without interpolation.
        a = f.dcoef(i) * hf * hf * g.ds(k, i) / (1.0f - f.anb_ratio(i)) / g.dn(k, i);
      } else {
        const real w = fw(k, i);
        // The divisor is 1 - anb_ratio interpolated to the face. With w = 0.5, dcoef 2 and 4, and
        // ratios 0.6 and 0.8, it is 3 / 0.3 = 10, times hf squared, ds / dn.
        a = hf * hf * g.ds(k, i) * (w * f.dcoef(nb) + (1.0f - w) * f.dcoef(i)) /
            ((1.0f - w * f.anb_ratio(nb)) - (1.0f - w) * f.anb_ratio(i)) / g.dn(k, i);
      }
      f.acoef(k, i) = a;
      f.acoef(kb, nb) = a;
    }
  }
}

// The deferred skewness term t of a joint-cell face along one axis: r is
// the offset across the normal, dpp the pp derivative along it. Returns
// false when neither side is offset.
bool joint_skew(const grid_geometry& g, const flow_state& f, int k, int c, const array2<real>& r,
                const array1<real>& dpp, real& t) {
  const int nb = g.cell2cell(k, c), kb = g.face_back(k, c);
  // The cell's own offset is tested first, and the neighbour's counts only when the cell has none.
  // Either result is the matching half of polygon_skew's term; t is left untouched when both are
  // absent.
  if (std::fabs(r(k, c)) > offset_eps) {
    t = -dpp(c) * f.acoef(k, c) * r(k, c);
    return true;
  }
  if (std::fabs(r(kb, nb)) > offset_eps) {
    t = f.acoef(k, c) * dpp(nb) * r(kb, nb);
    return true;
  }
  return false;
}

// Difference of the two sides' pp changes over their offsets, times the face coefficient. With
// changes of 0.02 at the neighbour and -0.03 at the cell and a coefficient of 5, the term is 0.25.
real polygon_skew(const grid_geometry& g, const flow_state& f, int k, int i) {
  const int nb = g.cell2cell(k, i), kb = g.face_back(k, i);
  return (f.dppx(nb) * g.rpx(kb, nb) + f.dppy(nb) * g.rpy(kb, nb) - f.dppx(i) * g.rpx(k, i) -
          f.dppy(i) * g.rpy(k, i)) *
         f.acoef(k, i);
}

void skewness_source(const grid_geometry& g, flow_state& f) {
  array2<real>& w = f.pc_skew_work;
  if (w.empty()) w.resize(g.nfacemax, g.ncellsD, 0.0f);
  // Faces skipped below must count as zero in the sums, not keep the previous iteration's term.
  w.fill(0.0f);
  const auto put = [&](int k, int i, real t) {
    w(k, i) = t;
    w(g.face_back(k, i), g.cell2cell(k, i)) = -t;
  };
  if (!grid_is_mesh(g)) {
    for (int m = 1; m <= g.ncelljoint; ++m) {
      const int c = g.joint_cells(m);
      if (f.iwet(c) == 0) continue;
      for (int j = 1; j <= g.nface_own_x(c); ++j) {
        const int k = g.face_own_x(j, c);
        real t = 0.0f;
        if (f.iwet(g.cell2cell(k, c)) != 0 && joint_skew(g, f, k, c, g.rpy, f.dppy, t)) put(k, c, t);
      }
      for (int j = 1; j <= g.nface_own_y(c); ++j) {
        const int k = g.face_own_y(j, c);
        real t = 0.0f;
        if (f.iwet(g.cell2cell(k, c)) != 0 && joint_skew(g, f, k, c, g.rpx, f.dppx, t)) put(k, c, t);
      }
    }
  }
  for (int i = 1; i <= g.ncellpoly; ++i) {
    if (f.iwet(i) == 0) continue;
    for (int j = 1; j <= g.nface_own(i); ++j) {
      const int k = g.face_own(j, i);
      if (f.iwet(g.cell2cell(k, i)) != 0) put(k, i, polygon_skew(g, f, k, i));
    }
  }
  // put stored opposite values on the two sides of a face, so what one active cell gains its
  // active neighbour loses. A term of 0.25 adds 0.05 to one and takes 0.05 from the other.
  for (int i = 1; i <= g.ncells; ++i) {
    real sum = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) sum += w(k, i);
    f.su(i) += skew_share * sum;
  }
}

void mirror(const grid_geometry& g, flow_state& f, int k, int i) {
  f.flux(g.face_back(k, i), g.cell2cell(k, i)) = -f.flux(k, i);
}

void skewness_flux_correction(const grid_geometry& g, flow_state& f) {
  // Ghost cells are numbered above ncells, so this leaves the fluxes of boundary faces alone.
  const auto active_wet = [&](int nb) { return nb <= g.ncells && f.iwet(nb) != 0; };
  if (!grid_is_mesh(g)) {
    for (int m = 1; m <= g.ncelljoint; ++m) {
      const int c = g.joint_cells(m);
      if (f.iwet(c) == 0) continue;
      for (int axis = 0; axis < 2; ++axis) {
        const bool xf = axis == 0;
        const int n = xf ? g.nface_own_x(c) : g.nface_own_y(c);
        for (int j = 1; j <= n; ++j) {
          const int k = xf ? g.face_own_x(j, c) : g.face_own_y(j, c);
          real t = 0.0f;
          if (!active_wet(g.cell2cell(k, c))) continue;
          // The flux correction is minus the source term's t.
          if (!joint_skew(g, f, k, c, xf ? g.rpy : g.rpx, xf ? f.dppy : f.dppx, t)) continue;
          f.flux(k, c) -= t;
          mirror(g, f, k, c);
        }
      }
    }
  }
  for (int i = 1; i <= g.ncellpoly; ++i) {
    if (f.iwet(i) == 0) continue;
    for (int j = 1; j <= g.nface_own(i); ++j) {
      const int k = g.face_own(j, i);
      if (!active_wet(g.cell2cell(k, i))) continue;
      f.flux(k, i) -= polygon_skew(g, f, k, i);
      mirror(g, f, k, i);
    }
  }
}

// Each cell, with its outward face, of the strings whose faces the
// correction moves no water through: the flux and cross-shore kinds.
template <class Fn>
void each_unheld_entry(const bnd_lists& b, Fn fn) {
  for_each_bnd_kind(b, [&](auto kind, const auto& list, int count) {
    constexpr bnd_behaviour behaviour = decltype(kind)::behaviour;
    if constexpr (behaviour == bnd_behaviour::flux || behaviour == bnd_behaviour::cross_shore) {
      for (int n = 1; n <= count; ++n) {
        const auto& r = list(n);
        // A string without cell or face lists has nothing to visit and would otherwise be
        // dereferenced as null.
        if (!r.cells || !r.faces) continue;
        for (int m = 1; m <= r.ncells; ++m) fn((*r.cells)(m), (*r.faces)(m));
      }
    }
  });
}

}  // namespace

void pcorr_coef(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const real relax_u = run.eq_solver.eq_relax(eq_u);

  for (int i = 1; i <= g.ncells; ++i) {
    real s = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) s += f.acoef(k, i);
    // The floor avoids a zero divisor, and a dry cell gets r = 0. With s = 8, sp = -2 and relax_u
    // = 0.8, r is 0.08 and anb_ratio 0.64. Later divisions by 1 - anb_ratio need the ratio below
    // 1, which sp at or below zero and a relaxation below 1 ensure.
    const real r = relax_u * static_cast<real>(f.iwet(i)) / std::max(s - f.sp(i), 1e-6f);
    f.anb_ratio(i) = s * r;
    f.dcoef(i) = g.areap(i) * r;
    // Adds the pressure-gradient part back to the solved velocity, leaving a velocity without the
    // cell's own surface slope.
    f.uhat(i) = (f.dpx(i) * f.dcoef(i) * f.h(i) + f.u(i)) * static_cast<real>(f.iwet(i));
    f.vhat(i) = static_cast<real>(f.iwet(i)) * (f.dcoef(i) * f.dpy(i) * f.h(i) + f.v(i));
  }

  face_coefficients(g, f, run.interp.face_weight);

  if (run.flow_constants.SKEWNESS_CORRECTION) {
    face_flux_grad(run);
  } else {
    face_flux_linear(run);
  }
  // The boundary faces must be set before the fluxes are summed, since q enters the source as the
  // cell's net outflow.
  bnd_face_flux(run);

  const real w0 = run.clock.time_order == 2 ? run.flow_constants.time_w0 : 1.0f;
  for (int i = 1; i <= g.ncells; ++i) {
    real q = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) q += f.flux(k, i);
    f.sp(i) = f.sp_trans_pc(i);
    if (run.clock.time_order == 2) {
      f.su(i) = f.p(i) * w0 * f.sp_trans_pc(i) + f.su_trans_pc(i) - q;
    } else {
      f.su(i) = f.p(i) * f.sp_trans_pc(i) + f.su_trans_pc(i) - q;
    }
  }

  // Comes after the loop because that loop assigns su, while the skewness term is added to it.
  if (run.flow_constants.SKEWNESS_CORRECTION) skewness_source(g, f);
}

void pcorr_update(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const bnd_lists& b = run.bnd;

  // Zero-gradient ghost values of pp behind the walls and the flux and
  // cross-shore boundaries.
  for (int m = 1; m <= b.nclosed; ++m) {
    const int i = b.closed_cell(m);
    f.pp(g.cell2cell(b.closed_face(m), i)) = f.pp(i);
  }
  const auto ghost_pp = [&](int i, int k) { f.pp(g.cell2cell(k, i)) = f.pp(i); };
  each_unheld_entry(b, ghost_pp);

  // Needs the ghost values set above. The gradient serves the velocity correction here, the
  // skewness fluxes below and the next iteration's skewness source.
  gradient_limited(run, run.der_state.grad_op_wet, run.der_settings.slope_limiter, f.pp, f.dppx, f.dppy);

  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) == 0) continue;
    const real c = f.h(i) * f.dcoef(i) / (1.0f - f.anb_ratio(i));
    f.u(i) -= c * f.dppx(i);
    f.v(i) -= c * f.dppy(i);
    for (int j = 1; j <= g.nface_own(i); ++j) {
      const int k = g.face_own(j, i);
      const int nb = g.cell2cell(k, i);
      if (f.iwet(nb) == 0) continue;
      // Uses the coefficient the pp equation was solved with, so the corrected fluxes meet
      // continuity as closely as that solve did. With pp 0.3 here, 0.1 next door and acoef 5, the
      // outward flux gains 1. Where the ghost pp equals the cell's, nothing changes.
      f.flux(k, i) -= (f.pp(nb) - f.pp(i)) * f.acoef(k, i);
      mirror(g, f, k, i);
    }
  }

  if (run.flow_constants.SKEWNESS_CORRECTION) skewness_flux_correction(g, f);

  const real relax = run.hydro.settings.pres_relax, keep = run.hydro.settings.pres_cor_fac,
             hmin = run.flow_constants.min_depth;
  for (int i = 1; i <= g.ncellsD; ++i) {
    // p must take its share before pp is scaled down. With relax 0.5, keep 0.2 and pp 0.4, p gains
    // 0.2 and pp is left at 0.08.
    f.p(i) += relax * f.pp(i);
    f.pp(i) = keep * f.pp(i);
    f.h(i) = std::max(hmin, level_of_p(f.p(i)) - g.zb(i));
  }

  for (int m = 1; m <= b.nclosed; ++m) {
    const int i = b.closed_cell(m);
    f.p(g.cell2cell(b.closed_face(m), i)) = f.p(i);
  }
  // The loop above also moved the ghosts, from their own old p, so they are reset to the inner
  // cell's level. The depth uses the ghost's own bed: at level 1 over a bed of -3 it is 4,
  // whatever the inner depth.
  const auto ghost_ph = [&](int i, int k) {
    const int gh = g.cell2cell(k, i);
    f.p(gh) = f.p(i);
    f.h(gh) = std::max(hmin, level_of_p(f.p(i)) - g.zb(gh));
  };
  each_unheld_entry(b, ghost_ph);
}

}  // namespace xur
