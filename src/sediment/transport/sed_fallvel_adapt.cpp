/*
 * Turns depth, current speed and fall velocity into the coefficient alphat with which sed_coef
 * scales the exchange between the water and the bed. sed_fallvel_adapt fills the cell fall
 * velocities first, because each known total method divides by them. The two combined methods then
 * run bed_adapt_length and sed_adapt_method and merge vLbed and vLsus into vLtot. Results stay in
 * run.sediment.conc, so a method that keeps its length reuses what was stored there before.
 */
#include "sediment/transport/sed_fallvel_adapt.h"

#include <algorithm>

#include "run/model_run.h"
#include "sediment/transport/adaptation_coefficients.h"
#include "sediment/transport/settling_velocity.h"

namespace xur {

namespace {

// v, but at least lo; a NaN (a formula outside its range, such as a zero
// current or shear velocity in the Gallappatti time) takes lo too.
inline real at_least(real v, real lo) { return v > lo ? v : lo; }

// A drying depth of 0.05 m gives a floor of 0.25 m. With a positive drying depth, a cell without
// current still gets a length that alphat can be divided by.
real min_length(const model_run& run) { return 5.0f * run.flow_constants.drying_depth; }

}  // namespace

void bed_adapt_length(model_run& run) {
  const sed_params& s = run.sediment.settings;
  const flow_state& f = run.flow;
  const array1<real>& dzb = run.sediment.bed.dzb;
  array1<real>& L = run.sediment.conc.vLbed;
  const int n = run.geometry.ncells;
  const real lmin = min_length(run);
  switch (s.adaptation_method_bed) {
    case adapt_bed_constant_time:
      // A time is turned into a length by the speed that carries the load
      // over it, as the total-load CONSTANT_TIME method does (alphat =
      // h / (ws T) is L = U T); the depth over the time would be a speed.
      for (int i = 1; i <= n; ++i) L(i) = at_least(f.uv(i) * s.adaptation_time_bed, lmin);
      break;
    case adapt_bed_constant_eros_depo_length:
      for (int i = 1; i <= n; ++i) {
        // A bed that did not change (dzb = 0) counts as eroding: with the default lengths it takes
        // 10 m, and only a risen bed takes 5 m.
        L(i) = at_least(dzb(i) > 0.0f ? s.adaptation_depo_length_bed : s.adaptation_eros_length_bed, lmin);
      }
      break;
    case adapt_bed_depth_dependant:
      for (int i = 1; i <= n; ++i) L(i) = at_least(f.h(i) * s.adaptation_depth_factor_bed, lmin);
      break;
    default:  // CONSTANT_LENGTH, SPATIAL_LENGTH: the initial length stays
      break;
  }
}

// The caller must have filled ws for every active cell, since several methods divide by it; ustar,
// d90 and dzb are read as the run state holds them.
void sed_adapt_method(model_run& run, const array1<real>& ws) {
  const sed_params& s = run.sediment.settings;
  const flow_state& f = run.flow;
  const array1<real>& ustar = run.hydro.friction.ustar;
  const array1<real>& dzb = run.sediment.bed.dzb;
  const array1<real>& d90 = run.sediment.bed.d90;
  array1<real>& L = run.sediment.conc.vLsus;
  const int n = run.geometry.ncells;
  const real lmin = min_length(run);
  switch (s.adaptation_method_suspended) {
    case adapt_susp_constant_time:
      // U T, not h / T: see bed_adapt_length.
      for (int i = 1; i <= n; ++i) L(i) = at_least(f.uv(i) * s.adaptation_time_suspended, lmin);
      break;
    case adapt_susp_constant_alpha:
      for (int i = 1; i <= n; ++i) {
        // With U = 0.5 m/s, h = 2 m, ws = 0.01 m/s and a coefficient of 2, L = 1 / 0.02 = 50 m; a
        // larger coefficient shortens the length.
        L(i) = at_least(f.uv(i) * f.h(i) / (ws(i) * s.adaptation_coefficient_suspended), lmin);
      }
      break;
    case adapt_susp_constant_eros_depo_length:
      for (int i = 1; i <= n; ++i) {
        L(i) = at_least(dzb(i) > 0.0f ? s.adaptation_depo_length_suspended : s.adaptation_eros_length_suspended,
                        lmin);
      }
      break;
    case adapt_susp_armanini_disilvio:
      for (int i = 1; i <= n; ++i) {
        const real a = adapt_coef_armanini(f.h(i), d90(i), ws(i), ustar(i));
        L(i) = at_least(f.uv(i) * f.h(i) / (a * ws(i)), lmin);
      }
      break;
    case adapt_susp_lin:
      for (int i = 1; i <= n; ++i) {
        const real a = log_coefficient(ws(i), ustar(i));
        L(i) = at_least(f.uv(i) * f.h(i) / (a * ws(i)), lmin);
      }
      break;
    case adapt_susp_gallappatti:
      for (int i = 1; i <= n; ++i) {
        const real T = polynomial_exp_coefficient(f.h(i), f.uv(i), ws(i), ustar(i));
        L(i) = at_least(T * f.uv(i), lmin);
      }
      break;
    case adapt_susp_xbeach:
      for (int i = 1; i <= n; ++i) {
        // Here at_least limits a time, not a length: h = 2 m and ws = 0.02 m/s give 5 s, while h =
        // 0.05 m gives 0.125 s, raised to 0.2 s. The length gets its own floor on the next line.
        const real T = at_least(0.05f * f.h(i) / ws(i), 0.2f);
        L(i) = at_least(T * f.uv(i), lmin);
      }
      break;
    default:  // CONSTANT_LENGTH and unknown codes: the initial length stays
      break;
  }
}

void sed_fallvel_adapt(model_run& run) {
  const sed_params& s = run.sediment.settings;
  const flow_state& f = run.flow;
  const sed_bed_state& bed = run.sediment.bed;
  sed_conc_state& c = run.sediment.conc;
  const int n = run.geometry.ncells;

  array1<real>& ws = c.ws_cell;
  if (s.single_size) {
    ws.fill(run.sediment.classes.wsfall(1));
  } else {
    const real nu = run.flow_constants.kin_viscosity;
    for (int i = 1; i <= n; ++i) {
      // Computed afresh on every call, so the fall velocity follows the cell's d50 as the bed
      // mixture changes; the third argument is the dimensionless diameter D*.
      ws(i) = settling_velocity_hindered(nu, bed.d50(i), bed.d50(i) * s.dstar_factor, 0.0f);
    }
  }

  array1<real>& alphat = c.alphat;
  // A factor of 0 or 1 that clears alphat in dry cells. The quotient before it is still evaluated
  // there, so its divisor must not be zero in a dry cell either.
  auto wet = [&f](int i) { return static_cast<real>(f.iwet(i)); };
  switch (s.adaptation_method_total) {
    case adapt_total_constant_length: {
      const real L = s.adaptation_length_total;
      // h = 2 m, U = 0.5 m/s, ws = 0.01 m/s and L = 10 m give 1 / 0.1 = 10. Without current alphat
      // is 0.
      for (int i = 1; i <= n; ++i) alphat(i) = f.h(i) * f.uv(i) / (ws(i) * L) * wet(i);
      break;
    }
    case adapt_total_constant_time: {
      const real T = s.adaptation_time_total;
      // The speed cancels out, so a wet cell in still water keeps exchanging sediment, unlike
      // under the length methods.
      for (int i = 1; i <= n; ++i) alphat(i) = f.h(i) / (ws(i) * T) * wet(i);
      break;
    }
    case adapt_total_spatial_length:
      for (int i = 1; i <= n; ++i) alphat(i) = f.h(i) * f.uv(i) / (c.vLtot(i) * ws(i)) * wet(i);
      break;
    case adapt_total_constant_eros_depo_length:
      for (int i = 1; i <= n; ++i) {
        const real L = bed.dzb(i) > 0.0f ? s.adaptation_depo_length_total : s.adaptation_eros_length_total;
        alphat(i) = f.h(i) * f.uv(i) / (ws(i) * L) * wet(i);
      }
      break;
    case adapt_total_max_bed_susp_length:
    case adapt_total_wght_avg_bed_susp_length: {
      // Both lengths must be current before the loop below combines them; ws already holds this
      // call's fall velocities.
      bed_adapt_length(run);
      sed_adapt_method(run, ws);
      const bool longest = s.adaptation_method_total == adapt_total_max_bed_susp_length;
      for (int i = 1; i <= n; ++i) {
        // With vLbed = 10 m, vLsus = 50 m and fsusp = 0.25, the longest is 50 m and the weighted
        // mean 7.5 + 12.5 = 20 m. fsusp is only read here, so it must be set beforehand.
        c.vLtot(i) = longest ? std::max(c.vLbed(i), c.vLsus(i))
                             : (1.0f - c.fsusp(i)) * c.vLbed(i) + c.fsusp(i) * c.vLsus(i);
        alphat(i) = f.h(i) * f.uv(i) / (c.vLtot(i) * ws(i)) * wet(i);
      }
      break;
    }
    default:  // an unknown method leaves alphat as it was
      break;
  }
}

}  // namespace xur
