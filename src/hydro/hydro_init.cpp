#include "hydro/hydro_init.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "grid/cell_maps.h"
#include "grid/grid_kind_effect.h"
#include "hydro/coriolis.h"
#include "hydro/flow_alloc.h"
#include "hydro/friction.h"
#include "hydro/water_properties.h"
#include "hydro/wet_dry.h"
#include "numerics/advection_settings.h"
#include "numerics/flow_state.h"
#include "numerics/secant_root.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The density of the equation of state with the salinity held at 0 or
// above, so that no iterate of the search takes the root of a negative
// salinity.
real density_at(real temperature, real salinity) {
  return seawater_density_b(temperature, std::max(salinity, 0.0f));
}

// Only the implicit scheme has a time step; the explicit and
// semi-implicit schemes fall back to it, so that the step always finds the
// arrays it works on.
void implicit_scheme_only(model_run& run) {
  run_clock& c = run.clock;
  if (c.solution_scheme != scheme_explicit && c.solution_scheme != scheme_semi_implicit) return;
  const std::string name = c.solution_scheme == scheme_explicit ? "EXPLICIT" : "SEMI_IMPLICIT";
  diag_warning(run.diag, "SOLUTION_SCHEME " + name + " is not available", "  Using IMPLICIT");
  c.solution_scheme = scheme_implicit;
}

// 1. Equation of state: the density from temperature and salinity, or the
// salinity from a given density.
void equation_of_state(model_run& run) {
  hydro_params& hp = run.hydro.settings;
  flow_constants& fc = run.flow_constants;
  const real t = hp.water_temperature;
  switch (hp.water_density_opt) {
    case density_given: {
      const salinity_search s = salinity_from_density(t, fc.water_density);
      if (s.fresher) {
        diag_warning(run.diag, "Water density below that of fresh water at the water temperature",
                     "  Density:     " + ff::F(fc.water_density, 9, 2) + " kg/m^3",
                     "  Fresh water: " + ff::F(seawater_density_b(t, 0.0f), 9, 2) + " kg/m^3",
                     "  Salinity set to 0");
      }
      hp.water_salinity = s.salinity;
      break;
    }
    case density_eckart: fc.water_density = seawater_density_eckart(t, hp.water_salinity); break;
    case density_unesco: fc.water_density = seawater_density_b(t, hp.water_salinity); break;
    case density_unesco_variant: fc.water_density = seawater_density(t, hp.water_salinity); break;
    default: break;
  }
}

// 2. Kinematic viscosity from the temperature (and salinity).
void viscosity(const hydro_params& hp, flow_constants& fc) {
  if (hp.viscosity_opt == viscosity_fresh) {
    fc.kin_viscosity = water_kinematic_viscosity(hp.water_temperature);
  } else if (hp.viscosity_opt == viscosity_seawater) {
    fc.kin_viscosity = seawater_dynamic_viscosity(hp.water_temperature, hp.water_salinity) / fc.water_density;
  }
}

// A ramp that ends after the run (DURATION_RAMP 3 is three days) leaves
// the forcing short of its full strength to the end.
void ramp_past_the_run(diag_state& d, const run_clock& c) {
  if (!(c.duration_hours > 0.0f) || !(c.ramp_duration > c.duration_hours)) return;
  diag_warning(d, "The ramp is longer than the run: the forcing never reaches its full strength",
               "  Ramp (DURATION_RAMP):         " + ff::F(c.ramp_duration, 10, 3) + " hours",
               "  Run (DURATION_RUN):           " + ff::F(c.duration_hours, 10, 3) + " hours",
               "  DURATION_RAMP is in days without a unit word: DURATION_RAMP 3 hrs is three hours");
}

// 3 to 5. Ramp, clock and time scheme. The ramp factor is taken at the
// clock's time before the clock is set to the start of the run.
void clock_and_scheme(run_clock& c) {
  c.ramp_factor = 1.0f;
  c.ramp_duration = std::max(c.ramp_duration, c.dt / 3600.0f);
  c.ramp_steps = static_cast<int>(c.ramp_duration * 3600.0f / c.dt);
  if (c.ramp_steps > 1) c.ramp_factor = ramp_function(c.time_hours, c.ramp_duration);

  c.time = c.time_start;
  c.time_hours = c.time_start / 3600.0f;
  c.time_dp = static_cast<double>(c.time_start);
  c.dt_halvings = 0;
  c.ntime = 0;
  c.steps_since_dt_change = 0;

  if (c.implicit_weight > 1e-4f && c.solution_scheme == scheme_implicit) {
    c.time_order = 2;
    c.report_interval = 20;
  } else {
    c.time_order = 1;
    if (c.solution_scheme == scheme_implicit) c.report_interval = 20;
    if (c.solution_scheme == scheme_explicit || c.solution_scheme == scheme_semi_implicit) c.report_interval = 4000;
  }
}

// 7 to 9. Drying depths: polygon meshes always use the narrow-channel
// rule (the one- and two-cell tests look along the face directions of a
// Cartesian grid, which a mesh does not have); without it the channel
// depths follow the drying depth; the minimum depth is the drying depth.
// So the cards of the minimum and the channel depths never act: a run that
// has them says once what acts in their place.
void drying_depths(model_run& run) {
  hydro_params& hp = run.hydro.settings;
  flow_constants& fc = run.flow_constants;
  const std::string depth = ff::F_or_ES(fc.drying_depth, 12, 3);
  const std::string drying = "DRYING_DEPTH (" + depth.substr(depth.find_first_not_of(' ')) + " m)";
  if (!hp.min_depth_card.empty()) {
    diag_warning(run.diag, hp.min_depth_card + " has no effect",
                 "  The floor of the water depth is " + drying);
  }
  if (!hp.channel_depth_card.empty()) {
    diag_warning(run.diag, hp.channel_depth_card + " has no effect",
                 "  The one- and two-cell channels dry below 5 and 2 times " + drying +
                     "; with ONE_CELL_WIDE_CHANNELS ON, and on a mesh, a cell dries when no neighbour is wet");
  }
  if (grid_is_mesh(run.geometry)) {
    if (hp.narrow_channels_off_read) {
      warn_no_effect_on_grid(run, "ONE_CELL_WIDE_CHANNELS OFF",
                             "A mesh keeps its narrow channels wet: a cell dries when no neighbour is wet");
    }
    hp.narrow_channels_on = true;
  }
  if (!hp.narrow_channels_on) {
    hp.drying_depth_1cell = 5.0f * fc.drying_depth;
    hp.drying_depth_2cell = 2.0f * fc.drying_depth;
  }
  fc.min_depth = fc.drying_depth;
}

// 11, 12. The previous levels start from the present one; the three-level
// derivative weights the new, previous and second previous levels with
// 1 + w/2, 1 + w and w/2.
void previous_levels(model_run& run) {
  flow_state& f = run.flow;
  f.u1 = f.u;
  f.v1 = f.v;
  f.p1 = f.p;
  f.h1 = f.h;
  if (run.clock.time_order == 2) {
    f.u2 = f.u1;
    f.v2 = f.v1;
    f.p2 = f.p1;
    f.h2 = f.h1;
    const real w = run.clock.implicit_weight;
    flow_constants& fc = run.flow_constants;
    fc.time_w0 = 1.0f + 0.5f * w;
    fc.time_w1 = 1.0f + w;
    fc.time_w2 = 0.5f * w;
  }
}

// 13. Coriolis parameter per cell: f = 2 Omega sin(latitude) at the mean
// latitude (f-plane), or f0 + beta (y - mean y) with beta = 2 Omega
// cos(latitude) / R along the grid's y axis (beta-plane). The latitude is
// the card's, or the mean of the cell latitudes of a CELL_LATITUDES file.
void coriolis(model_run& run) {
  grid_settings& s = run.grid;
  const grid_geometry& g = run.geometry;
  hydro_params& hp = run.hydro.settings;
  const std::string lat_file = trimmed(s.cell_lat_file);
  if (!lat_file.empty() && lat_file != "NONE") {
    array1<real> cell_lat(g.ncellsD, 0.0f);
    read_cell_latitudes(run, cell_lat);
    double sum = 0.0;
    for (int i = 1; i <= g.ncells; ++i) sum += cell_lat(i);
    if (g.ncells > 0) s.avg_lat = static_cast<real>(sum / g.ncells);
  }
  hp.coriolis_f0 = coriolis_param(s.avg_lat);
  array1<real>& fcor = run.flow.fcor;
  fcor.resize(g.ncellsD, hp.coriolis_f0);
  if (hp.coriolis_opt == coriolis_opt_beta_plane) {
    hp.coriolis_beta = coriolis_beta(s.avg_lat);
    const bool regular = g.ncellsimple > 0 && g.y_global.size() >= g.ncellsD;
    const array1<real>& y = regular ? g.y_global : g.y;
    double sum = 0.0;
    for (int i = 1; i <= g.ncells; ++i) sum += y(i);
    const real y_mean = g.ncells > 0 ? static_cast<real>(sum / g.ncells) : 0.0f;
    coriolis_beta_plane(s.avg_lat, y_mean, y, fcor);
  }
}

// 14. Turbulence length scales, and the fallbacks: the subgrid and
// mixing-length models need a horizontal coefficient, and a run without
// any diffusion takes upwind advection instead of the schemes that rely on
// it.
void turbulence_and_advection(model_run& run) {
  hydro_params& hp = run.hydro.settings;
  hp.eddy_len2 = run.geometry.area_mean * hp.eddy_horiz * hp.eddy_horiz;
  hp.eddy_len4 = hp.eddy_len2 * hp.eddy_len2;
  if ((hp.turb_model == turb_subgrid_wu || hp.turb_model == turb_mixing_length || hp.turb_model == turb_subgrid) &&
      hp.eddy_horiz < 1e-6f) {
    hp.turb_model = turb_parabolic;
  }
  int& scheme = run.advection.advection_scheme;
  if (hp.eddy_const < 1e-6f && hp.turb_model == turb_constant &&
      (scheme == advection_hybrid || scheme == advection_power_law || scheme == advection_exponential)) {
    scheme = advection_upwind;
  }
}

}  // namespace

salinity_search salinity_from_density(real temperature, real density) {
  salinity_search s;
  if (seawater_density_b(temperature, 0.0f) > density) {
    s.fresher = true;
    return s;
  }
  std::array<real, 3> xs = {25.0f, 35.0f, 0.0f};
  std::array<real, 2> res{};
  real xtol = 0.001f, ftol = 0.001f;
  int iterations = 100;
  secant_root(density_at, density, temperature, xs, res, xtol, ftol, iterations);
  s.salinity = std::max(xs[2], 0.0f);
  s.iterations = iterations;
  return s;
}

void hydro_iteration_limits(model_run& run) {
  // Per solver type: the counts of the pressure correction, U, V, sediment
  // and salinity, and the outer iterations as cells / divisor + base
  // (divisor 0: not derived).
  struct limits {
    std::array<int, 5> counts;
    int divisor, base;
  };
  static constexpr std::array<limits, solver_type_count> table = {{
      {{40, 10, 10, 10, 10}, 0, 0},     // ADI
      {{100, 30, 30, 15, 15}, 5000, 30},  // GAUSS-SEIDEL
      {{80, 20, 20, 15, 15}, 5000, 30},   // GAUSS-SEIDEL-SOR
      {{15, 5, 5, 5, 5}, 10000, 20},      // BICGSTAB
      {{20, 5, 5, 3, 3}, 10000, 20},      // GMRES
      {{20, 5, 5, 3, 3}, 10000, 20},      // HYBRID
      {{30, 7, 7, 5, 5}, 10000, 20},      // SIP
      {{30, 7, 7, 5, 5}, 10000, 20},      // ICCG
      {{30, 7, 7, 5, 5}, 10000, 20},      // ICCGSTAB
  }};
  eq_solver_arrays& eq = run.eq_solver;
  hydro_params& hp = run.hydro.settings;
  if (eq.solver_type >= 0 && eq.solver_type < solver_type_count) {
    const limits& l = table[static_cast<std::size_t>(eq.solver_type)];
    for (int code = 1; code <= eq_code_count; ++code) {
      if (eq.eq_iter_saved(code) == 0) eq.eq_iter(code) = l.counts[static_cast<std::size_t>(code - 1)];
    }
    if (hp.hydro_max_iter0 == 0 && l.divisor > 0) hp.hydro_max_iter = run.geometry.ncells / l.divisor + l.base;
  }
  hp.hydro_max_iter0 = hp.hydro_max_iter;
  for (int code = 1; code <= eq_code_count; ++code) {
    eq.eq_iter_saved(code) = eq.eq_iter(code);
    eq.eq_res_first(code) = 1e10f;
    eq.eq_residual(code) = 0.0f;
  }
}

void hydro_init(model_run& run) {
  implicit_scheme_only(run);
  run_clock& c = run.clock;
  // Without HYDRO_TIMESTEP there is no step to ramp over or to run.
  if (!(c.dt > 0.0f)) {
    diag_error(run.diag, "Invalid time step: ", (ff::list() << c.dt).str(),
               "  The card HYDRO_TIMESTEP sets the time step");
  }
  equation_of_state(run);
  viscosity(run.hydro.settings, run.flow_constants);
  ramp_past_the_run(run.diag, c);
  clock_and_scheme(c);
  hydro_alloc(run);
  drying_depths(run);
  wetdry_update(run, 0);
  previous_levels(run);
  coriolis(run);
  turbulence_and_advection(run);
  // A grid with joint cells cannot take SIP or ICCG: the solver set-up has
  // already replaced them before this runs.
  hydro_iteration_limits(run);
  // The largest admissible level and velocity are tests of the debug mode.
  if (!run.hydro.settings.debug_limit_card.empty() && !run.diagnostics.debug_mode) {
    diag_warning(run.diag, run.hydro.settings.debug_limit_card + " has no effect without DEBUG_MODE ON",
                 "  The convergence test ends a step on the residuals alone");
  }
  run.bnd.wavcur_stress_point = wavcur_stress_point;
  const grid_geometry& g = run.geometry;
  // The faces of a Cartesian grid join the cell centres at right angles:
  // there is no skewness to correct.
  if (grid_is_plain_cartesian(g)) {
    if (run.hydro.settings.skewness_on_read) {
      warn_no_effect_on_grid(run, "SKEWNESS_CORRECTION ON",
                             "The faces of a Cartesian grid join its cell centres at right angles: nothing to correct");
    }
    run.flow_constants.SKEWNESS_CORRECTION = false;
  }
}

}  // namespace xur
