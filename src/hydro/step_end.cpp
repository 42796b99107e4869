#include "hydro/step_end.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "hydro/hydro_checks.h"
#include "hydro/water_level.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

// Every flux boundary's calculated flow (inflow positive) against the flow
// it was given; a miss of more than 0.1 % is reported.
void check_flux_boundaries(model_run& run) {
  const bnd_lists& b = run.bnd;
  const flow_state& f = run.flow;
  for (int n = 1; n <= b.nflux; ++n) {
    const flux_bnd_record& fb = b.flux_bnd(n);
    real qc = 0.0f;
    for (int j = 1; j <= fb.ncells; ++j) qc -= f.flux((*fb.faces)(j), (*fb.cells)(j));
    const real qs = fb.flux_now;
    if (qs == 0.0f && qc == 0.0f) continue;
    // A specified flow of 0 with any calculated flow is a miss.
    if (qs != 0.0f && !(std::fabs((qc - qs) / qs) > 0.001f)) continue;
    diag_warning(run.diag, "Problem distributing flow at flux boundary ",
                 "  Flux Boundary:   " + (ff::list() << fb.bid).str(),
                 "  Specified Flux:  " + (ff::list() << qs << " m^3/s").str(),
                 "  Calculated Flux: " + (ff::list() << qc << " m^3/s").str());
  }
}

std::string values_line(const char* label, real s, real e, real v, real p, real bal) {
  return std::string(label) + " " + ff::ES(s, 10, 3) + "  " + ff::ES(e, 10, 3) + "  " + ff::ES(v, 10, 3) + "    " +
         ff::ES(p, 10, 3) + "  " + ff::ES(bal, 10, 3);
}

}  // namespace

void precip_update(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const run_clock& c = run.clock;
  const met_pres_vars& met = run.met.pressure;
  const real dp = grav * c.ramp_factor * (met.precip_rate - met.evap_rate) * c.dt / 3600.0f;
  const real min_depth = run.flow_constants.min_depth;
  for (int i = 1; i <= g.ncellsD; ++i) {
    f.p(i) += dp;
    if (f.iwet(i) == 1) {
      set_cell_level(f, i, true);
      f.h(i) = std::max(min_depth, f.eta(i) - g.zb(i));
    }
  }
}

void hydro_step_finish(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const real min_depth = run.flow_constants.min_depth;
  const bool polygons = grid_is_mesh(g);
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.h(i) <= min_depth || f.iwet(i) != 1) {
      f.h(i) = std::max(f.h(i), min_depth);
      f.u(i) = f.v(i) = f.us(i) = f.vs(i) = f.uv(i) = 0.0f;
      set_cell_level(f, i, false);
    } else if (!polygons) {
      // A cell velocity outside the range of its face-normal velocities
      // comes from the pressure correction's cell update, not the fluxes.
      real ulo = 1e6f, uhi = -1e6f, vlo = 1e6f, vhi = -1e6f;
      for (int k = 1; k <= g.ncface(i); ++k) {
        const real q = f.flux(k, i) / (f.hk(k, i) * g.ds(k, i));
        ulo = std::min(ulo, g.fnx(k, i) * q);
        uhi = std::max(uhi, g.fnx(k, i) * q);
        vlo = std::min(vlo, g.fny(k, i) * q);
        vhi = std::max(vhi, g.fny(k, i) * q);
      }
      f.u(i) = std::min(std::max(f.u(i), ulo), uhi);
      f.v(i) = std::min(std::max(f.v(i), vlo), vhi);
      set_cell_level(f, i, true);
      const real du = f.u(i) - f.us(i), dv = f.v(i) - f.vs(i);
      f.uv(i) = std::sqrt(du * du + dv * dv);
    } else {
      set_cell_level(f, i, true);
    }
  }
  // The transport steps read the face viscosity of the finished step.
  f.visk_trans = f.visk;
  check_flux_boundaries(run);
  struct_vel_double(run);
}

void water_balance(model_run& run) {
  // The depth change is formed in double precision: in single precision
  // the three-level sum of equal depths leaves a rounding that has one sign
  // step after step and would read as a growing mass error.
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const run_clock& c = run.clock;
  hydro_params& hp = run.hydro.settings;
  const met_pres_vars& met = run.met.pressure;
  const bool second = c.time_order != 1;
  // Sums in double; the budget is kept in single precision.
  double s = 0.0, e = 0.0, area = 0.0, wet_volume = 0.0;
  for (int i = 1; i <= g.ncells; ++i) {
    s += storage_depth(second, run.flow_constants, f, i) * g.areap(i);
    real out = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) out += f.flux(k, i);
    e += static_cast<double>(out) * c.dt;
    area += g.areap(i);
    if (f.iwet(i) == 1) wet_volume += static_cast<double>(f.h(i)) * g.areap(i);
  }
  double bsum = 0.0;
  const bnd_lists& bl = run.bnd;
  for (int n = 1; n <= bl.nbndstr; ++n) {
    const bnd_string_record& bs = bl.bnd_string(n);
    for (int j = 1; j <= bs.ncells; ++j) bsum += static_cast<double>(f.flux(bs.faces(j), bs.cells(j))) * c.dt;
  }
  real p = 0.0f, v = 0.0f;
  if (met.precip_evap_on) {
    p = static_cast<real>(area * met.precip_rate * c.dt * c.ramp_factor / 3600.0);
    v = static_cast<real>(area * met.evap_rate * c.dt * c.ramp_factor / -3600.0);
  }
  const real S = static_cast<real>(s), E = static_cast<real>(e), B = static_cast<real>(bsum);
  std::array<real, 6>& sum = hp.wb_sums;  // S, B, E, P, V, largest |S|
  sum[0] += S;
  sum[1] += B;
  sum[2] += E;
  sum[3] += p;
  sum[4] += v;
  sum[5] = std::max(sum[5], std::fabs(sum[0]));

  // A closed basin without rain has S at rounding level and nothing else:
  // the percentages are measured against a millionth of the wet volume at
  // least, so that rounding does not read as a 100 % error.
  const real floor = std::max(static_cast<real>(1e-6 * wet_volume), 1e-10f);
  const real cur = 100.0f * (S + B - p - v) / std::max(std::fabs(S) + std::fabs(B) + p - v, floor);
  const real cum = 100.0f * (sum[0] + sum[1] - sum[3] - sum[4]) / std::max(sum[5], floor);
  diag_message(run.diag, " ", values_line(" Current   ", S, B, v, p, S + B - p - v),
               values_line(" Current   ", S, E, v, p, S + E - p - v),
               values_line(" Cumulative", sum[0], sum[1], sum[4], sum[3], sum[0] + sum[1] - sum[3] - sum[4]),
               values_line(" Cumulative", sum[0], sum[2], sum[4], sum[3], sum[0] + sum[2] - sum[3] - sum[4]),
               " Current Water Percent Mass Error:  " + ff::ES(cur, 10, 3),
               " Cumulative Water Percent Mass Error:  " + ff::ES(cum, 10, 3));
}

}  // namespace xur
