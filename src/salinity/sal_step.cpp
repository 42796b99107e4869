// One salinity step: the depth-averaged advection-diffusion equation
//   d(h S)/dt + div(q S) = div(h K grad S),   K = nu_t / Sc,
// implicit in time (first order, or the three-level scheme of the flow),
// on the fluxes q and face depths of the flow step just completed, with the
// face eddy viscosity nu_t of that step and the Schmidt number Sc. Per
// active cell i (the solver's convention)
//   (sum_k a_k - sp) S_i = sum_k a_k S_nb(k) + su,
// with a_k = f(D_k, F_k) of the advection scheme, D_k = K_k hk_k dsxy_k and
// F_k the face's volume flux, out of the cell positive. The equation is
// assembled once; each iteration rebuilds only su from the explicit source
// and the deferred higher-order correction.

#include <cmath>
#include <string>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "hydro/hydro_checks.h"
#include "numerics/advection_corrections.h"
#include "numerics/convection_choice.h"
#include "numerics/gradient_evaluation.h"
#include "numerics/solver_driver.h"
#include "output/diag_output.h"
#include "run/model_run.h"
#include "salinity/sal_bnd.h"
#include "salinity/sal_module.h"

namespace xur {

namespace {

// Transient terms: the storage h S of the previous level(s).
void transient_terms(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  sal_state& st = run.sal_state;
  const run_clock& c = run.clock;
  const bool second = c.time_order != 1 && st.sal2.size() == g.ncellsD;
  const real w1 = run.flow_constants.time_w1, w2 = run.flow_constants.time_w2;
  for (int i = 1; i <= g.ncells; ++i) {
    const real a = g.areap(i) / c.dt;
    if (!second) {
      const real a0 = a * f.h1(i);
      f.sp(i) = -a0;
      st.sal_src(i) = a0 * st.sal1(i);
    } else {
      const real a1 = w1 * a * f.h1(i), a2 = w2 * a * f.h2(i);
      f.sp(i) = a2 - a1;
      st.sal_src(i) = a1 * st.sal1(i) - a2 * st.sal2(i);
    }
  }
}

void face_coefficients(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const convection_fn fn = scalar_convection_fn(run.advection);
  const real sc = run.sal_params.schmidt_number;
  convection_coefficients(
      g.ncells, fn, [&](int i) { return g.ncface(i); },
      [&](int k, int i, real& d, real& q) {
        d = f.visk_trans(k, i) / sc * f.hk(k, i) * g.dsxy(k, i);
        q = f.flux(k, i);
      },
      [&](int k, int i, real a) { f.acoef(k, i) = a; });
}

void correction(model_run& run, const correction_choice& corr, bool all_regular) {
  sal_state& st = run.sal_state;
  array1<real>& su = run.flow.su;
  if (!all_regular) {
    gradient_limited(run, run.der_state.grad_op_wet, run.der_settings.slope_limiter, st.sal, st.dsalx, st.dsaly);
  }
  switch (corr.routine) {
    case advection_correction::hlpa_corr_scalar: hlpa_corr_scalar(run, st.sal, su); break;
    case advection_correction::nvd_corr_scalar: nvd_corr_scalar(run, corr.nvd, st.sal, su); break;
    case advection_correction::hlpa_corr_scalar2: hlpa_corr_scalar2(run, st.sal, st.dsalx, st.dsaly, su); break;
    case advection_correction::nvd_corr_scalar2:
      nvd_corr_scalar2(run, corr.nvd, st.sal, st.dsalx, st.dsaly, su);
      break;
    case advection_correction::adv_corr_scalar: adv_corr_scalar(run, st.dsalx, st.dsaly, su); break;
    default: break;
  }
}

std::string log_line(int n, real residual) {
  return ff::X(5) + ff::I(n, 10) + ff::X(2) + ff::E(residual, 13, 4) + ff::X(1);
}

// Mean, largest and smallest salinity of the wet cells; the first cell in
// number order wins a tie.
void statistics(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const array1<real>& sal = run.sal_state.sal;
  int count = 0, imax = 1, imin = 1;
  double sum = 0.0;
  real smax = -1000000.0f, smin = 1000000.0f;
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) != 1) continue;
    ++count;
    sum += sal(i);
    if (sal(i) > smax) {
      smax = sal(i);
      imax = i;
    }
    if (sal(i) < smin) {
      smin = sal(i);
      imin = i;
    }
  }
  const double mean = sum / (count > 1 ? count : 1);
  diag_write_block(run.diag, {"   salavg=" + ff::F(mean, 6, 3) + ", salmax(" + ff::I(g.file_number(imax), 6) +
                                  ")=" + ff::F(smax, 6, 3) + ", salmin(" + ff::I(g.file_number(imin), 6) +
                                  ")=" + ff::F(smin, 6, 3)});
}

// A solve that failed (a NaN or infinite value, a diverging solver) must
// not pass as a result: the state is written for the modeller and the run
// stops, naming the first cell whose salinity at the previous time level
// was not finite (a value the step was given: the start salinity, a hot
// start's, a boundary's) or else the first the solve made so.
[[noreturn]] void salinity_solve_failed(model_run& run, int iteration) {
  const grid_geometry& g = run.geometry;
  const sal_state& st = run.sal_state;
  auto first_not_finite = [&](const array1<real>& v) {
    for (int i = 1; i <= g.ncells; ++i) {
      if (!std::isfinite(v(i))) return i;
    }
    return 0;
  };
  std::string where;
  if (const int i = first_not_finite(st.sal1)) {
    where = (ff::list() << "  Salinity at the previous time level is not finite at cell " << g.file_number(i)
                        << ": " << st.sal1(i))
                .str();
  } else if (const int j = first_not_finite(st.sal)) {
    where = (ff::list() << "  Salinity is not finite at cell " << g.file_number(j)).str();
  }
  diag_output(run);
  diag_error(run.diag, "Problem solving the salinity transport equation",
             (ff::list() << "  Iteration: " << iteration).str(), where);
}

}  // namespace

void sal_step(model_run& run) {
  const grid_geometry& g = run.geometry;
  const sal_params& s = run.sal_params;
  sal_state& st = run.sal_state;
  flow_state& f = run.flow;
  real& residual = run.eq_solver.eq_residual(eq_salinity);

  sal_bnd_update(run);
  transient_terms(run);
  face_coefficients(run);
  sal_wetdry_mask(run);
  if (run.diagnostics.debug_mode) check_eq_nan(run, eq_salinity);
  diag_message(run.diag, "Salinity: itersal  ResidueSal");
  residual = 100.0f;

  const bool all_regular = g.ncellsimple == g.ncells;
  const correction_choice corr = scalar_correction(run.advection, all_regular, run.flow_constants.SKEWNESS_CORRECTION);
  int m = 0;
  bool logged = false;
  for (int n = 1; n <= s.max_iterations; ++n) {
    m = n;
    for (int i = 1; i <= g.ncellsD; ++i) f.su(i) = st.sal_src(i);
    correction(run, corr, all_regular);
    solve_eq(run, f.acoef, f.su, f.sp, st.sal_res, st.sal, eq_salinity);
    if (run.solver.solver_state == solve_failed) salinity_solve_failed(run, n);
    logged = n == 1 || n % 10 == 0;
    if (logged) run.diag.console.line(log_line(n, residual));
    if (residual < s.sal_tolerance && n >= 6) break;
  }
  const std::string last = log_line(m, residual);
  if (!logged) run.diag.console.line(last);
  diag_write_file(run.diag, {last});
  statistics(run);
}

}  // namespace xur
