// Bottom friction per cell and the mean bed shear stress.
//
// The roughness is given one way (fric_input) and the two others follow
// from it at the cell's depth h, capped at 10 m for Manning's n:
//
//   Manning       cd = g n^2 / min(h, 10)^0.3333           (drag_from_manning)
//   log law       cd = (kappa / (ln(h / z0) - 1))^2        (drag_coefficient_log_b)
//   roughness     z0 = h / exp(kappa / sqrt(cd) + 1)       (roughness_from_drag)
//   linear        cd = r h / max(|U|, 0.001 m/s)            (r the linear coefficient)
//
// kappa = 0.4. The depth-averaged log law is Soulsby (1997), Dynamics of
// Marine Sands, eq. 32; z0 = ks / 30 (Nikuradse). The mean bed stress is
//
//   no waves      tau = rho cd |U|^2,  uelwc = uv = |U|
//   with waves    tau = rho cd uv uelwc by the wave-current model
//                 (wave_current_stress.h), uv = |U - Us|
//
// and ustar = sqrt(tau / rho + 1e-15).

#include <algorithm>
#include <cmath>

#include "frame/diag.h"
#include "frame/text.h"
#include "hydro/bed_friction.h"
#include "hydro/friction.h"
#include "hydro/wave_current_stress.h"
#include "input/dataset_readers.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real depth_cap = 10.0f;  // m: depth cap of the Manning conversions
// m/s: the smallest current speed the linear law divides by, so that
// cd x uelwc never exceeds r h when a cell moves off from rest.
constexpr real linear_speed_floor = 0.001f;

// The wave fields of one cell, 0 where the run has none.
struct cell_waves {
  real worb = 0, worbrep = 0, wper = 0, wang = 0;
};

// The mean bed stress of one point under the wave-current model.
bed_stress wave_current_stress(const model_run& run, real h, real cd, real z0, real u, real v, real us, real vs,
                               const cell_waves& w) {
  const friction_state& fr = run.hydro.friction;
  const real rho = run.flow_constants.water_density, nu = run.flow_constants.kin_viscosity;
  switch (fr.wavcur_model) {
    case wavcur_quad: return bed_stress_quadratic(fr, rho, cd, u, v, us, vs, w.worb);
    case wavcur_data2: return wave_current_stress_data2(rho, nu, cd, z0, u, v, us, vs, w.worbrep, w.wper);
    case wavcur_data13:
      return wave_current_stress_data13(fr, rho, nu, cd, z0, u, v, us, vs, w.worbrep, w.wper, w.wang);
    case wavcur_ht91: return wave_current_stress_ht91(fr, rho, h, z0, u, v, us, vs, w.worbrep, w.wper, w.wang);
    default:
      return wave_current_stress_fitted_model(fr, rho, cd, z0, u, v, us, vs, w.worbrep, w.wper, w.wang);
  }
}

bool has_cells(const array1<real>& a, int n) { return a.size() >= n; }

}  // namespace

void fric_init(model_run& run) {
  friction_state& fr = run.hydro.friction;
  const grid_geometry& g = run.geometry;
  const int nd = g.ncellsD;
  for (array1<real>* a : {&fr.cmann, &fr.cfrict, &fr.z0, &fr.uelwc, &fr.taub, &fr.ustar}) a->resize(nd, 0.0f);
  if (run.clock.solution_scheme == scheme_implicit) {
    fr.fric_work.resize(nd, 0.0f);
  } else {
    fr.fric_work.clear();
  }

  if (trimmed(fr.fric_path).empty() && !fr.fric_constant) {
    diag_warning(run.diag, "Invalid bottom friction specification", "  Using a constant Manning's N equal to 0.025");
    fr.fric_constant = true;
    fr.fric_value = 0.025f;
    fr.fric_input = fric_input_manning;
  }

  if (!fr.fric_constant && fr.fric_in_grid_file) {
    fr.fric_file = run.files.grid_file;
    // Only a Cartesian grid file is a model data file that holds datasets.
    if (run.grid.grid_type != grid_cartesian) {
      diag_error(run.diag, "Dataset without its file: " + fr.fric_card + " " + trimmed(fr.fric_path), fr.fric_place,
                 "  A path alone is taken to lie in the grid file, " + run.files.grid_file + ",",
                 "  which " + std::string(run.grid.grid_type == grid_mesh ? "a mesh" : "a telescoping grid") +
                     " does not keep datasets in",
                 "  Write the model data file before the path: " + fr.fric_card + " <file>.h5 " +
                     trimmed(fr.fric_path));
    }
  }

  if (!fr.fric_constant) {
    array1<real>* target = nullptr;
    switch (fr.fric_input) {
      case fric_input_drag: target = &fr.cfrict; break;
      case fric_input_manning: target = &fr.cmann; break;
      case fric_input_roughness: target = &fr.z0; break;
      default: break;
    }
    if (target) {
      int status = 0;
      read_scal_dset_nolu(run, fr.fric_file, fr.fric_path, *target, status);
      if (status < 0) {
        if (!fr.fric_card.empty()) {
          diag_error(run.diag, "Could not find roughness dataset ", "       File: " + trimmed(fr.fric_file),
                     "       Path: " + trimmed(fr.fric_path), "  Card: " + fr.fric_card, fr.fric_place,
                     fr.fric_in_grid_file ? "  The card gave a path only: the dataset is read from the grid file"
                                          : "  Check input files and restart");
        }
        diag_error(run.diag, "Could not find roughness dataset ", "       File: " + trimmed(fr.fric_file),
                   "       Path: " + trimmed(fr.fric_path), "  Check input files and restart");
      }
    }
    if (fr.fric_input == fric_input_roughness) {
      for (real& z : fr.z0) z = std::max(z, 1.0e-5f) / 30.0f;
    }
  } else {
    switch (fr.fric_input) {
      case fric_input_drag: fr.cfrict.fill(fr.fric_value); break;
      case fric_input_manning: fr.cmann.fill(fr.fric_value); break;
      case fric_input_roughness: fr.z0.fill(fr.fric_value / 30.0f); break;
      default: break;  // the linear coefficient is used in every update
    }
  }

  fr.fric_slope.resize(nd, 1.0f);

  // Ghost cells take the roughness of their first active neighbour.
  for (int i = g.ncells + 1; i <= nd; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      if (j < 1 || j > g.ncells) continue;
      fr.cfrict(i) = fr.cfrict(j);
      fr.cmann(i) = fr.cmann(j);
      fr.z0(i) = fr.z0(j);
      break;
    }
  }

  if (fr.wavcur_model > wavcur_quad) set_wave_current_model(fr);
}

void fric_update(model_run& run) {
  friction_state& fr = run.hydro.friction;
  flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  const wave_on_flow& wv = run.coupling.waves;
  const real rho = run.flow_constants.water_density;
  const int n = g.ncells;
  const int input = fr.fric_input;
  const bool slope_factor = fr.bed_slope_fric_on && run.sediment.settings.morph_on;
  const bool waves = waves_on_flow_grid(run.control.run_mode);
  // Each wave field as far as the run has it; a missing one reads as 0.
  const bool have_worb = has_cells(wv.Worb, n), have_worbrep = has_cells(wv.Worbrep, n);
  const bool have_wper = has_cells(wv.Wper, n), have_wang = has_cells(wv.Wang, n);
  const bool have_us = has_cells(f.us, n) && has_cells(f.vs, n);

  for (int i = 1; i <= n; ++i) {
    const real h = f.h(i), u = f.u(i), v = f.v(i);

    switch (input) {
      case fric_input_drag:
        fr.cmann(i) = manning_from_drag(fr.cfrict(i), h, depth_cap);
        fr.z0(i) = roughness_from_drag(fr.cfrict(i), h);
        break;
      case fric_input_manning:
        fr.cfrict(i) = drag_from_manning(fr.cmann(i), h, depth_cap);
        fr.z0(i) = roughness_from_drag(fr.cfrict(i), h);
        break;
      case fric_input_roughness:
        fr.cfrict(i) = drag_coefficient_log_b(run, fr.z0(i), h);
        fr.cmann(i) = manning_from_drag(fr.cfrict(i), h, depth_cap);
        break;
      case fric_input_linear: {
        const real speed = std::sqrt(u * u + v * v);
        fr.cfrict(i) = fr.fric_value * h / std::max(speed, linear_speed_floor);
        fr.cmann(i) = manning_from_drag(fr.cfrict(i), h, h);
        fr.z0(i) = roughness_from_drag(fr.cfrict(i), h);
        break;
      }
      default: break;
    }

    if (slope_factor) fr.fric_slope(i) = std::sqrt(1.0f + g.zbx(i) * g.zbx(i) + g.zby(i) * g.zby(i));

    bed_stress s;
    if (!waves) {
      s = bed_stress_current(rho, fr.cfrict(i), u, v);
    } else {
      cell_waves w;
      if (have_worb) w.worb = wv.Worb(i);
      if (have_worbrep) w.worbrep = wv.Worbrep(i);
      if (have_wper) w.wper = wv.Wper(i);
      if (have_wang) w.wang = wv.Wang(i);
      const real us = have_us ? f.us(i) : 0.0f, vs = have_us ? f.vs(i) : 0.0f;
      s = wave_current_stress(run, h, fr.cfrict(i), fr.z0(i), u, v, us, vs, w);
    }
    f.uv(i) = s.speed;
    fr.uelwc(i) = s.eff_speed;
    fr.taub(i) = s.tau;
    fr.ustar(i) = std::sqrt(s.tau / rho + 1.0e-15f);
  }
}

real wavcur_stress_point(const model_run& run, real h, real cd, real z0, real u, real v, real us, real vs,
                         real worb, real worbrep, real wper, real wang) {
  const bed_stress s = wave_current_stress(run, h, cd, z0, u, v, us, vs, cell_waves{worb, worbrep, wper, wang});
  return cd * s.eff_speed;
}

}  // namespace xur
