// Horizontal eddy viscosity of the depth-averaged flow.
//
// With c0 the background value, cb the bottom-shear, ch the horizontal-shear
// coefficient, u* the bed shear velocity, h the depth and the strain measure
//
//   S2 = 2 (du/dx^2 + dv/dy^2) + (du/dy + dv/dx)^2,
//
//   0 CONSTANT       nu = c0
//   1 FALCONER       nu = c0 + cb cd |U| h + W + B
//   2 PARABOLIC      nu = c0 + cb u* h + W + B
//   3 SUBGRID-WU     nu = c0 + sqrt((cb u* h)^2 + L4 S2) + W + B
//   4 MIXING-LENGTH  nu = c0 + sqrt((cb u* h)^2 + lm^4 S2) + W + B,  lm = 0.41 min(dwall, ch h)
//   5 SUBGRID        nu = c0 + cb u* h + L2 sqrt(S2) + W + B   (Smagorinsky with L2 = ch^2 mean area)
//
// each at most vmax. With waves the wave term W = cw H Uw (H the wave
// height, Uw the near-bed orbital velocity) and the breaking term
// B = cbr h (D / rho)^(1/3) (D the breaking dissipation) are added; without
// waves both are 0. Models 3 to 5 give dry cells 1e-6; models 1 and 2 apply
// their formula there too.

#include "hydro/eddy_viscosity.h"

#include <algorithm>
#include <cmath>

#include "boundary/forcing/bnd_forcing.h"
#include "numerics/interpolation.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

constexpr real dry_viscosity = 1.0e-6f;  // m^2/s: models 3 to 5 in dry cells

bool dry_or_ghost(const grid_geometry& g, const array1<int>& iwet, int j) { return j > g.ncells || iwet(j) == 0; }

// Cell values by the turbulence model.
void cell_values(model_run& run) {
  const hydro_params& hp = run.hydro.settings;
  const flow_constants& fc = run.flow_constants;
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const friction_state& fr = run.hydro.friction;
  const wave_on_flow& wv = run.coupling.waves;
  const int n = g.ncells;
  const real c0 = hp.eddy_const, cb = hp.eddy_bottom, vmax = hp.eddy_max;
  const real cw = hp.eddy_wave, cbr = hp.eddy_breaking, rho = fc.water_density;
  const real L2 = hp.eddy_len2, L4 = hp.eddy_len4, ch = hp.eddy_horiz;
  const int model = hp.turb_model;
  if (model < turb_constant || model > turb_subgrid) return;

  // Wave terms only with waves, and only from the fields the run has.
  const bool waves = waves_on_flow_grid(run.control.run_mode);
  const bool wave_term = waves && wv.Whgt.size() >= n && wv.Worb.size() >= n;
  const bool breaking_term = waves && wv.wavediss.size() >= n;

  for (int i = 1; i <= n; ++i) {
    if (model == turb_constant) {
      f.vis(i) = c0;
      continue;
    }
    const real h = f.h(i);
    const real W = wave_term ? cw * wv.Whgt(i) * wv.Worb(i) : 0.0f;
    const real B = breaking_term ? cbr * h * std::pow(std::max(wv.wavediss(i), 1.0e-15f) / rho, 0.33333f) : 0.0f;
    if (model == turb_falconer) {
      f.vis(i) = std::min(c0 + cb * fr.cfrict(i) * f.uv(i) * h + W + B, vmax);
      continue;
    }
    const real bottom = cb * fr.ustar(i) * h;
    if (model == turb_parabolic) {
      f.vis(i) = std::min(c0 + bottom + W + B, vmax);
      continue;
    }
    if (f.iwet(i) == 0) {
      f.vis(i) = dry_viscosity;
      continue;
    }
    const real dux = f.dux(i), duy = f.duy(i), dvx = f.dvx(i), dvy = f.dvy(i);
    const real S2 = 2.0f * (dux * dux + dvy * dvy) + (duy + dvx) * (duy + dvx);
    real shear = 0.0f;
    if (model == turb_subgrid_wu) {
      shear = std::sqrt(bottom * bottom + L4 * S2);
    } else if (model == turb_mixing_length) {
      const real lm = 0.41f * std::min(f.dwall(i), ch * h);
      const real lm2 = lm * lm;
      shear = std::sqrt(bottom * bottom + lm2 * lm2 * S2);
    } else {
      shear = bottom + L2 * std::sqrt(S2);
    }
    f.vis(i) = std::min(c0 + shear + W + B, vmax);
  }
}

// A wet cell at a wall or dry edge shares one value with the cell across
// that face: on a mesh its own, on a Cartesian or telescoping grid c0 plus
// the mean excess of its neighbours on the opposite side, so that the
// shear of the wall does not drive the viscosity at the wall itself.
void walls_and_dry_edges(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const real c0 = run.hydro.settings.eddy_const;
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) == 0) continue;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      if (!dry_or_ghost(g, f.iwet, j)) continue;
      if (grid_is_mesh(g)) {
        f.vis(j) = f.vis(i);
        continue;
      }
      const int o = opposite_face(g.face_dir(k, i));
      real excess = 0.0f, count = 0.0f;
      for (int m = 1; m <= g.ncface(i); ++m) {
        if (g.face_dir(m, i) != o) continue;
        excess += f.vis(g.cell2cell(m, i)) - c0;
        count += 1.0f;
      }
      const real value = c0 + excess / (count + 1.0e-15f);
      f.vis(i) = value;
      f.vis(j) = value;
    }
  }
}

// A cell next to dry ground takes c0 plus the mean excess of its wet
// neighbours.
void near_dry_ground(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const real c0 = run.hydro.settings.eddy_const;
  if (f.ndry.size() < g.ncells) return;
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.ndry(i) != 1) continue;
    real excess = 0.0f, wet = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      const real w = static_cast<real>(f.iwet(j));
      excess += w * (f.vis(j) - c0);
      wet += w;
    }
    f.vis(i) = c0 + excess / (wet + 1.0e-15f);
  }
}

}  // namespace

void eddy_visc(model_run& run) {
  flow_state& f = run.flow;
  cell_values(run);
  bnd_scalar_ghost(run, f.vis);
  walls_and_dry_edges(run);
  near_dry_ground(run);
  // Linear between wet cells, 0 on every face with a dry side.
  cell_to_face_values(run, f.vis, face_wet_pairs, f.visk);
  rubble_zero_faces(run);
}

}  // namespace xur
