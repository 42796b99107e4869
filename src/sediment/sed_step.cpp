#include "sediment/sed_step.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "hydro/hydro_checks.h"
#include "hydro/vertical_profiles.h"
#include "numerics/advection_corrections.h"
#include "numerics/convection_choice.h"
#include "numerics/gradient_evaluation.h"
#include "numerics/interpolation.h"
#include "numerics/solver_driver.h"
#include "output/diag_output.h"
#include "run/finite_guard.h"
#include "run/model_run.h"
#include "sediment/transport/avalanche.h"
#include "sediment/transport/bed_change.h"
#include "sediment/transport/bed_gradation.h"
#include "sediment/transport/bed_layers.h"
#include "sediment/transport/bed_slope.h"
#include "sediment/transport/bed_sum.h"
#include "sediment/transport/constant_waves.h"
#include "sediment/transport/hardbottom_limit.h"
#include "sediment/transport/hiding_exposure.h"
#include "sediment/transport/mixing_layer.h"
#include "sediment/transport/sed_capacity.h"
#include "sediment/transport/sed_coef.h"
#include "sediment/transport/sed_fallvel_adapt.h"
#include "sediment/transport/sed_step_services.h"
#include "sediment/transport/total_load_correction.h"
#include "structures/structures.h"

namespace xur {

namespace {

// Adaptation lengths and times that are not positive: the equation's
// source divides by them, so after a failed solve the stop names their
// cards.
message_lines unphysical_adaptation(const sed_params& s) {
  const std::pair<const char*, real> values[] = {
      {"ADAPTATION_LENGTH_TOTAL", s.adaptation_length_total},
      {"ADAPTATION_EROS_LENGTH_TOTAL", s.adaptation_eros_length_total},
      {"ADAPTATION_DEPO_LENGTH_TOTAL", s.adaptation_depo_length_total},
      {"ADAPTATION_TIME_TOTAL", s.adaptation_time_total},
      {"ADAPTATION_LENGTH_BED", s.adaptation_length_bed},
      {"ADAPTATION_EROS_LENGTH_BED", s.adaptation_eros_length_bed},
      {"ADAPTATION_DEPO_LENGTH_BED", s.adaptation_depo_length_bed},
      {"ADAPTATION_TIME_BED", s.adaptation_time_bed},
      {"ADAPTATION_LENGTH_SUSPENDED", s.adaptation_length_suspended},
      {"ADAPTATION_EROS_LENGTH_SUSPENDED", s.adaptation_eros_length_suspended},
      {"ADAPTATION_DEPO_LENGTH_SUSPENDED", s.adaptation_depo_length_suspended},
      {"ADAPTATION_TIME_SUSPENDED", s.adaptation_time_suspended},
  };
  message_lines lines;
  for (const auto& [card, value] : values) {
    if (std::isfinite(value) && value > 0.0f) continue;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    lines.push_back(std::string("    ") + card + " " + buf);
  }
  if (!lines.empty()) lines.insert(lines.begin(), "  Adaptation values that are not positive:");
  return lines;
}

bool coupled_log(const sed_params& s) { return s.nsed > 1 && s.sediment_coupling; }

void prepare_work(model_run& run) {
  sed_step_work& w = run.sediment.work;
  const int n = run.geometry.ncellsD;
  for (array1<real>* a : {&w.phi, &w.phix, &w.phiy}) {
    if (a->size() != n) a->resize(n, 0.0f);
  }
  const int nsed = run.sediment.settings.nsed;
  if (w.bnd_tie.size1() != n || w.bnd_tie.size2() != nsed) w.bnd_tie.resize(n, nsed, 0.0f);
  if (w.bnd_counted.size() != n) w.bnd_counted.resize(n, 0);
}

// A.4 and A.5: the mixing coefficient of the formulas other than
// LUND-ORVA, and the face diffusivity of the class equations.
void mixing(model_run& run) {
  const sed_params& s = run.sediment.settings;
  sed_conc_state& c = run.sediment.conc;
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const real rho = run.flow_constants.water_density;
  if (s.transport_formula != formula_lund_orva) {
    for (int i = 1; i <= g.ncells; ++i) {
      real eps = s.sediment_constant_mix_coeff;
      if (!s.constant_mix_on) {
        real tx = 0.0f, ty = 0.0f;
        const real us = surface_shear_velocity(run, i, tx, ty);
        // The eddy viscosity adds velocities: the bed's is sqrt(taub / rho).
        const real ub = std::sqrt(run.hydro.friction.taub(i) / rho);
        eps = eddy_viscosity(run.hydro.q3d_settings, f.h(i), ub, us) / s.schmidt_number;
      }
      for (int k = 1; k <= s.nsed; ++k) c.epsk(i, k) = eps;
    }
  }
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      f.visk(k, i) = f.visk_trans(k, i) / s.schmidt_number + s.sediment_constant_mix_coeff;
    }
  }
}

// B.2.2: the deferred higher-order correction of the advection.
void advection_correction(model_run& run, const correction_choice& corr) {
  sed_step_work& w = run.sediment.work;
  array1<real>& su = run.flow.su;
  switch (corr.routine) {
    case advection_correction::hlpa_corr_scalar: hlpa_corr_scalar(run, w.phi, su); break;
    case advection_correction::nvd_corr_scalar: nvd_corr_scalar(run, corr.nvd, w.phi, su); break;
    case advection_correction::hlpa_corr_scalar2: hlpa_corr_scalar2(run, w.phi, w.phix, w.phiy, su); break;
    case advection_correction::nvd_corr_scalar2: nvd_corr_scalar2(run, corr.nvd, w.phi, w.phix, w.phiy, su); break;
    case advection_correction::adv_corr_scalar: adv_corr_scalar(run, w.phix, w.phiy, su); break;
    default: break;
  }
}

// B.2.3: inflow takes the boundary cell's capacity from the ghost cell,
// outflow has zero gradient; either way the face no longer couples. The
// inflow face's coefficient is kept, so that the budget can count what the
// face carried.
void open_boundaries(model_run& run, int k) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  sed_conc_state& c = run.sediment.conc;
  array3<real>& pbk = run.sediment.bed.pbk;
  array1<real>& phi = run.sediment.work.phi;
  const array1<int>& record_ghost = run.sediment.inputs.record_ghost;
  array2<real>& tie = run.sediment.work.bnd_tie;
  for (int m = 1; m <= run.bnd.nbndstr; ++m) {
    const bnd_string_record& str = run.bnd.bnd_string(m);
    for (int e = 1; e <= str.ncells; ++e) tie(g.cell2cell(str.faces(e), str.cells(e)), k) = 0.0f;
  }
  for (int m = 1; m <= run.bnd.nbndstr; ++m) {
    const bnd_string_record& str = run.bnd.bnd_string(m);
    for (int e = 1; e <= str.ncells; ++e) {
      const int cell = str.cells(e), face = str.faces(e);
      if (f.iwet(cell) == 0) continue;
      const int ghost = g.cell2cell(face, cell);
      if (f.flux(face, cell) < 0.0f) {
        // A face that two strings name ties once: its coefficient is 0 by
        // the second.
        tie(ghost, k) += f.acoef(face, cell);
        // A flux record gives the entering concentration itself, also of a
        // class absent from the cell's top layer.
        c.Ctk(ghost, k) = record_ghost.size() >= ghost && record_ghost(ghost) != 0
                              ? c.Ctkstar(ghost, k)
                              : pbk(cell, k, 1) * c.CtstarP(ghost, k);
        f.su(cell) += c.Ctk(ghost, k) * f.acoef(face, cell);
        f.sp(cell) -= f.acoef(face, cell);
      } else {
        c.Ctk(ghost, k) = c.Ctk(cell, k);
        pbk(ghost, k, 1) = pbk(cell, k, 1);
      }
      phi(ghost) = c.Ctk(ghost, k);
      f.acoef(face, cell) = 0.0f;
    }
  }
}

// B.2: assemble, correct, solve and clip class k.
void solve_class(model_run& run, convection_fn fn, const correction_choice& corr, int k) {
  const grid_geometry& g = run.geometry;
  sed_params& s = run.sediment.settings;
  sed_conc_state& c = run.sediment.conc;
  sed_step_work& w = run.sediment.work;
  const int nd = g.ncellsD;

  sed_coef(run, fn, k);
  for (int i = 1; i <= nd; ++i) {
    w.phi(i) = c.Ctk(i, k);
    w.phix(i) = c.dCtkx(i, k);
    w.phiy(i) = c.dCtky(i, k);
  }
  advection_correction(run, corr);
  open_boundaries(run, k);
  struct_scalar_terms(run, k);
  if (run.diagnostics.debug_mode) check_eq_nan(run, eq_sediment);

  solve_eq(run, run.flow.acoef, run.flow.su, run.flow.sp, c.ctkres, w.phi, eq_sediment);
  // A solve that failed (a NaN, a diverging solver) must not pass as a
  // result: the state is written for the modeller and the run stops.
  if (run.solver.solver_state == solve_failed) {
    if (!s.single_size) bed_output_percentiles(run);
    diag_output(run);
    message_lines lines{"Problem solving the sediment transport equation",
                        (ff::list() << "  Size class: " << k).str()};
    // The cell a value that is no number came in by (the concentration the
    // step started from), or else the first the solve made so.
    const real* before = c.Ctk.data() + static_cast<std::size_t>(c.Ctk.size1()) * static_cast<std::size_t>(k - 1);
    if (const int i = first_non_finite(before, std::min(g.ncells, c.Ctk.size1()))) {
      const std::string cell = std::to_string(g.file_number(i));
      lines.push_back("  Concentration at the start of the step not finite at cell " + cell +
                      " (as the grid file numbers it): " + number_text(before[i - 1]));
    } else if (const int j = first_non_finite(w.phi, g.ncells)) {
      lines.push_back("  Concentration not finite at cell " + std::to_string(g.file_number(j)) +
                      " (as the grid file numbers it): " + number_text(w.phi(j)));
    }
    for (std::string& line : unphysical_adaptation(s)) lines.push_back(std::move(line));
    diag_error_lines(run.diag, lines);
  }
  s.Ctk_res = std::max(s.Ctk_res, run.eq_solver.eq_residual(eq_sediment));
  const real cmax = s.concentration_capacity_max;
  for (int i = 1; i <= g.ncells; ++i) {
    c.Ctk(i, k) = std::min(std::max(w.phi(i), 0.0f), cmax);
    w.phi(i) = c.Ctk(i, k);
    c.concres(i) = std::min(c.concres(i), c.ctkres(i));
  }
  gradient_limited(run, run.der_state.grad_op_wet, run.der_settings.slope_limiter, w.phi, w.phix, w.phiy);
  for (int i = 1; i <= g.ncells; ++i) {
    c.dCtkx(i, k) = w.phix(i);
    c.dCtky(i, k) = w.phiy(i);
  }
}

// D: the bed and the depth of the new level.
void bed_and_depth(model_run& run) {
  grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  sed_params& s = run.sediment.settings;
  sed_bed_state& b = run.sediment.bed;
  sed_conc_state& c = run.sediment.conc;
  if (!s.morph_on) {
    for (int i = 1; i <= g.ncells; ++i) b.dzb(i) = 0.0f;
    if (s.nsed > 1 && b.dzbk.size1() >= g.ncells) {
      for (int k = 1; k <= s.nsed; ++k)
        for (int i = 1; i <= g.ncells; ++i) b.dzbk(i, k) = 0.0f;
    }
    return;
  }
  sed_large_bed_changes(run);
  for (int i = 1; i <= g.ncells; ++i) g.zb(i) = b.zb1(i) + b.dzb(i);
  if (s.use_avalanching) avalanche(run);
  sed_bed_from_sum(run);
  gradient_limited(run, run.der_state.grad_op_all, 0, g.zb, g.zbx, g.zby);
  cell_to_face_values(run, g.zb, face_linear, g.zbk, &g.zbx, &g.zby);
  const real dry2 = 2.0f * run.flow_constants.drying_depth;
  for (int i = 1; i <= g.ncells; ++i) {
    const real h_old = f.h(i);
    // The depth as the flow forms it: the product with 1/g.
    f.h(i) = std::max(run.flow_constants.drying_depth, level_of_p(f.p(i)) - g.zb(i));
    if (f.h(i) > dry2 && h_old > dry2) {
      const real ratio = h_old / f.h(i);
      for (int k = 1; k <= s.nsed; ++k) c.Ctk(i, k) *= ratio;
    }
  }
}

// The fields the step formed that the flow and the outputs take up: one
// that is no number stops the run here, naming what feeds it, rather than
// in the flow's next solve or an output. A pass over each per step.
void check_formed_fields(model_run& run) {
  const grid_geometry& g = run.geometry;
  const sed_conc_state& c = run.sediment.conc;
  const bool continued = !run.hotstart.cold_start;
  const char* transport = continued ? "the transport formula and its scale factors, the flow, the waves, and the "
                                      "bed and transport the hot start carried"
                                    : "the transport formula and its scale factors, the flow and the waves";
  guard_cells(run, c.qtx, "Total sediment transport (x)", transport);
  guard_cells(run, c.qty, "Total sediment transport (y)", transport);
  if (!run.sediment.settings.morph_on) return;
  const char* bed = continued ? "the transport, MORPH_ACCEL_FACTOR, SEDIMENT_POROSITY and the bed the hot start carried"
                              : "the transport, MORPH_ACCEL_FACTOR, SEDIMENT_POROSITY and the bathymetry";
  guard_cells(run, g.zb, "Bed elevation", bed);
  guard_cells(run, g.zbx, "Bed gradient (x)", bed);
  guard_cells(run, g.zby, "Bed gradient (y)", bed);
}

}  // namespace

std::string sed_log_header(const sed_params& s) {
  return coupled_log(s) ? " Sediment: iter      Ctk_res       errpbk" : " Sediment: iter      Ctk_res";
}

std::string sed_log_record(const sed_params& s, int it) {
  std::string line = ff::X(5) + ff::I(it, 10) + ff::X(1) + ff::E(s.Ctk_res, 13, 4) + ff::X(1);
  if (coupled_log(s)) line += ff::E(s.errpbk, 13, 4) + ff::X(1);
  return line;
}

bool sed_outer_converged(sed_params& s, int it, int N) {
  if (it < N / 2) return false;
  const real tol_c = s.ctk_res_tol, tol_p = s.errpbk_tol;
  if (s.single_size) {
    const real d = std::fabs(s.Ctk_res - s.Ctk_res_prev);
    if (s.Ctk_res <= tol_c || d <= 1e-8f || d / std::max(s.Ctk_res_prev, tol_c) <= 0.01f) return true;
    s.Ctk_res_prev = s.Ctk_res;
    return false;
  }
  const bool c1 = s.Ctk_res <= tol_c, c2 = s.errpbk <= tol_p;
  if (c1 && c2) return true;
  if ((c1 || std::fabs(s.Ctk_res - s.Ctk_res_prev) <= 1e-7f) && (c2 || std::fabs(s.errpbk - s.errpbk_prev) <= 1e-6f)) {
    return true;
  }
  s.Ctk_res_prev = s.Ctk_res;
  s.errpbk_prev = s.errpbk;
  return false;
}

void sed_time_switches(sed_params& s, real t) {
  s.morph_on = t >= s.morph_start_time && s.morph_accel_factor >= 1e-6f;
  s.composition_on = s.calc_bed_composition && t >= s.bed_composition_start_time;
}

void sed_step(model_run& run) {
  sed_params& s = run.sediment.settings;
  const grid_geometry& g = run.geometry;
  prepare_work(run);
  if (s.global_sediment_budget) sed_balance_start(run);

  // A. Preparation.
  if (run.control.run_mode == mode_constant_waves) constant_waves_update(run);
  sed_hiding_update(run, s.hiding_exposure_formula);
  if (s.bedslope_transport_formulation == bedslope_dey) bedslope_capac_factor(run);
  sed_capacity_update(run, s.transport_formula);
  mixing(run);
  if (s.bedslope_transport_formulation == bedslope_bailard) bedslope_capac_split(run);
  sed_inflow_bnd(run);
  sed_time_switches(s, run.clock.time_hours);
  sed_fallvel_adapt(run);
  if (s.conc_profile == conc_profile_exponential) sed_totcorr_exp(run);
  if (s.conc_profile == conc_profile_rouse) sed_totcorr_rouse(run);
  if (s.nsed > 1) sed_mixlayer_thick(run);
  run.diag.console.line(sed_log_header(s));
  s.Ctk_res_prev = 0.0f;
  s.errpbk_prev = 0.0f;

  // B. Outer iterations.
  const convection_fn fn = scalar_convection_fn(run.advection);
  const correction_choice corr =
      scalar_correction(run.advection, g.ncellsimple == g.ncells, run.flow_constants.SKEWNESS_CORRECTION);
  const int N = s.sediment_max_iterations;
  int last = 0;
  for (int it = 1; it <= N; ++it) {
    last = it;
    s.Ctk_res = 0.0f;
    s.errpbk = 0.0f;
    run.sediment.conc.concres.fill(0.0f);
    for (int k = 1; k <= s.nsed; ++k) solve_class(run, fn, corr, k);
    if (s.slope_diffusion_on) {
      sed_face_coef(run);
    } else if (s.wave_induced_sed_trans) {
      // Without the slope term nothing else renews Sb: the wave-induced
      // term of the last iteration must not pile up.
      run.sediment.conc.Sb.fill(0.0f);
    }
    if (s.wave_induced_sed_trans) sed_wave_induced(run);
    if (s.single_size) {
      sed_bedchange_class(run);
    } else {
      sed_bedcomp_update(run);
    }
    struct_zero_sed(run);
    sed_hardbottom_limit(run);
    if (it == 1 || it % 10 == 0) run.diag.console.line(sed_log_record(s, it));
    if (sed_outer_converged(s, it, N)) break;
  }

  // C. After the iterations.
  s.outer_iterations = last;
  run.eq_solver.eq_residual(eq_sediment) = s.Ctk_res;
  if (!s.single_size && s.composition_on) sed_layer_update(run);
  const std::string line = sed_log_record(s, last);
  diag_write_file(run.diag, {sed_log_header(s), line});
  if (last % 10 != 0 && last < N - 1) run.diag.console.line(line);
  if (!s.single_size) {
    sed_bed_state& b = run.sediment.bed;
    bed_percentile_diam(run, 50, b.d50);
    bed_percentile_diam(run, 90, b.d90);
  }

  // What left through the boundaries, with the concentrations the
  // equations solved for, before the new depth rescales them.
  if (s.global_sediment_budget && s.morph_on) sed_boundary_efflux(run);

  // D. Bed and depth.
  bed_and_depth(run);
  check_formed_fields(run);

  // E. Closing.
  sed_class_totals(run);
  sed_print_extremes(run);
  if (s.global_sediment_budget && s.morph_on) sed_mass_balance(run);
  sed_bnd_ghost(run);
  // What output reads of the bed, after the last change of the step.
  if (!s.single_size) bed_output_percentiles(run);
}

}  // namespace xur
