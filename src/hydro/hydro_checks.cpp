/*
 * Prepares the face values the flow step works from and checks what the step leaves behind. Face
 * pressures are the link in the first part: they are interpolated from the cells, and depths and
 * pressure gradients are then computed from them. The checks read the same flow state: one looks
 * for NaN in the assembled coefficients and leaves its verdict in solver_state, one sums the water
 * balance of each cell, and one finds the first bad cell for a message.
 */
#include "hydro/hydro_checks.h"

#include <algorithm>
#include <string>
#include <utility>

#include "frame/constants.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "numerics/gradient_evaluation.h"
#include "numerics/interpolation.h"
#include "numerics/vector_kernels.h"
#include "output/diag_output.h"
#include "run/cell_dump.h"
#include "run/finite_guard.h"
#include "run/model_run.h"

namespace xur {

void hydro_init_grad(model_run& run) {
  flow_state& f = run.flow;
  const int limiter = run.der_settings.slope_limiter;
  gradient_vector_limited(run, run.der_state.grad_op_wet, limiter, f.u, f.v, f.dux, f.duy, f.dvx, f.dvy);
  // These pressure gradients serve the face interpolation on the next line. The last call then
  // overwrites them in the active cells, so the order of the calls matters.
  if (limiter > 0) apply_limiter(run, f.p, limiter, f.dpx, f.dpy);
  cell_to_face_values(run, f.p, face_wet_side, f.pface, &f.dpx, &f.dpy);
  face_depths_and_pressure_gradient(run);
}

void face_depths_and_pressure_gradient(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const real min_depth = run.flow_constants.min_depth;
  for (int i = 1; i <= g.ncells; ++i) {
    real sx = 0.0f, sy = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const real pk = f.pface(k, i);
      // The floor keeps the depth positive at a dry face: a level of -0.2 m over a bed at 0.1 m
      // would give -0.3 m.
      f.hk(k, i) = std::max(min_depth, level_of_p(pk) - g.zbk(k, i));
      sx += g.dsx(k, i) * pk;
      sy += g.dsy(k, i) * pk;
    }
    f.dpx(i) = sx / g.areap(i);
    f.dpy(i) = sy / g.areap(i);
  }
}

void check_eq_nan(model_run& run, int code) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  int& state = run.solver.solver_state;
  state = solve_done;
  bool written = false;
  auto report = [&](const char* what, int i) {
    run.diag.console.line((ff::list() << what).str());
    diag_dump_cell(run, i, code);
    state = solve_failed;
  };
  for (int i = 1; i <= g.ncells; ++i) {
    if (isnan_sp(f.su(i))) report("su(i)=NaN", i);
    if (isnan_sp(f.sp(i))) report("sp(i)=NaN", i);
    for (int k = 1; k <= g.ncface(i); ++k)
      if (isnan_sp(f.acoef(k, i))) report("acoef(k,i)=NaN", i);
    // The state stays failed for all later cells, so without the flag the datasets would be
    // written again for each of them.
    if (state == solve_failed && !written) {
      diag_output(run);
      written = true;
    }
  }
}

double storage_depth(bool second_order, const flow_constants& fc, const flow_state& f, int i) {
  const double h = f.h(i), h1 = f.h1(i);
  if (!second_order) return h - h1;
  return fc.time_w0 * h - fc.time_w1 * h1 + fc.time_w2 * static_cast<double>(f.h2(i));
}

void continuity_residual(model_run& run, array1<real>& res) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const run_clock& c = run.clock;
  const bool second = c.time_order != 1;
  const met_pres_vars& met = run.met.pressure;
  // Rates are per hour, so 0.036 m/h over 100 s at full ramp gives 0.001 m of water.
  const double rain = met.precip_evap_on ? (met.precip_rate - met.evap_rate) * c.ramp_factor * c.dt / 3600.0 : 0.0;
  if (res.size() < g.ncells) res.resize(g.ncells);
  for (int i = 1; i <= g.ncells; ++i) {
    // Summed in double because large fluxes nearly cancel. Outflow counts as positive.
    double out = 0.0;
    for (int k = 1; k <= g.ncface(i); ++k) out += f.flux(k, i);
    res(i) = static_cast<real>(storage_depth(second, run.flow_constants, f, i) * g.areap(i) + out * c.dt - g.areap(i) * rain);
  }
}

}  // namespace xur

namespace xur {

std::string first_non_finite_flow_cell(const model_run& run) {
  const flow_state& f = run.flow;
  // The state the step started from first: where a value that is no
  // number came in, rather than everywhere the solve spread it.
  const std::pair<const char*, const array1<real>*> fields[] = {
      {"Water level at the start of the step", &f.p1}, {"Current (x) at the start of the step", &f.u1},
      {"Current (y) at the start of the step", &f.v1}, {"Water level", &f.p},
      {"Current (x)", &f.u},                           {"Current (y)", &f.v}};
  for (const auto& [name, values] : fields) {
    // Cells are numbered from 1, which leaves 0 to mean that every value is finite.
    if (const int i = first_non_finite(*values, run.geometry.ncells)) {
      return "  " + std::string(name) + " not finite at cell " + std::to_string(run.geometry.file_number(i)) +
             " (as the grid file numbers it): " + number_text((*values)(i));
    }
  }
  return "";
}

}  // namespace xur
