#include "boundary/forcing/xshore_terms.h"

#include <algorithm>
#include <cmath>

#include "boundary/forcing/setup_correction.h"
#include "frame/constants.h"
#include "run/model_run.h"

namespace xur {

namespace {

// True when the string runs along x: its middle entry's outward face
// points north (1) or south (3).
bool runs_along_x(const grid_geometry& g, const xshore_bnd_record& r) {
  const int m = r.ncells / 2;
  return g.face_dir((*r.faces)(m), (*r.cells)(m)) % 2 == 1;
}

real field_at(const array1<real>& a, int i) { return a.size() >= i ? a(i) : 0.0f; }

// The wave-current bed-stress factor (cfrict x its velocity scale) of entry
// k whose solved component is now w; the component across the face comes
// from the ghost cell.
real wave_friction_coef(const model_run& run, const xshore_bnd_record& r, int k, bool along_x, real w) {
  const int c = (*r.cells)(k);
  const friction_state& fr = run.hydro.friction;
  const flow_state& f = run.flow;
  const wave_on_flow& wv = run.coupling.waves;
  const int gh = run.geometry.cell2cell((*r.faces)(k), c);
  const real u = along_x ? f.u(gh) : w;
  const real v = along_x ? w : f.v(gh);
  return run.bnd.wavcur_stress_point(run, f.h(c), fr.cfrict(c), fr.z0(c), u, v, field_at(f.us, c), field_at(f.vs, c),
                                     field_at(wv.Worb, c), field_at(wv.Worbrep, c), field_at(wv.Wper, c),
                                     field_at(wv.Wang, c));
}

// Without waves the bed stress over the density is cd |U| w, |U| =
// sqrt(w^2 + q^2) the current speed, q the component across the face. The
// entry's balance with mixing (sum a) and forcing plus mixing (b),
//   (a + cd sqrt(w^2 + q^2)) w = b,
// is solved for w itself: the friction's velocity scale lagged a sweep
// behind would divide by a vanishing speed where the current starts from
// rest. The left side rises with w, so the root has the sign of b; for
// q = 0 it is the root of a quadratic,
//   |w| = 2 |b| / (a + sqrt(a^2 + 4 cd |b|))    (sqrt(|b| / cd) for a = 0),
// and for q <> 0, where it is smaller, Newton's method on the convex left
// side comes down to it from that value without overshooting.
real friction_balance(real a, real b, real cd, real q) {
  const real B = std::fabs(b);
  if (B == 0.0f) return 0.0f;
  if (cd <= 0.0f) return b / a;
  real x = 2.0f * B / (a + std::sqrt(a * a + 4.0f * cd * B));
  if (q != 0.0f) {
    for (int step = 1; step <= 20; ++step) {
      const real s = std::sqrt(x * x + q * q);
      const real dx = ((a + cd * s) * x - B) / (a + cd * s + cd * x * x / s);
      x -= dx;
      if (std::fabs(dx) <= 1.0e-6f * x) break;
    }
  }
  return std::copysign(x, b);
}

void solve_velocity(model_run& run, xshore_bnd_record& r) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const int nc = r.ncells;
  const bool along_x = runs_along_x(g, r);
  const bool waves = waves_on_flow_grid(run.control.run_mode);
  (along_x ? r.u_now : r.v_now).fill(0.0f);
  array1<real>& w = along_x ? r.v_now : r.u_now;
  const array1<real>& len = along_x ? g.dx : g.dy;
  const array1<int>& cells = *r.cells;
  const int it = run.clock.iteration;
  const int sweeps = std::max(30 - it * it, 5);
  for (int s = 1; s <= sweeps; ++s) {
    for (int k = 1; k <= nc; ++k) {
      const int c = cells(k);
      real sum_a = 0.0f, sum_aw = 0.0f;
      for (int j : {k - 1, k + 1}) {
        if (j < 1 || j > nc) continue;
        const int nb = cells(j);
        const real a = 0.5f * (f.vis(c) + f.vis(nb)) * (f.h(c) + f.h(nb)) / len(c) / (len(c) + len(nb)) *
                       static_cast<real>(f.iwet(nb));
        sum_a += a;
        sum_aw += a * w(j);
      }
      const real force = along_x ? forcing_y_at_cell(run, c) : forcing_x_at_cell(run, c);
      real target;
      if (waves) {
        target = (force + sum_aw) / (sum_a + 1.0e-15f + wave_friction_coef(run, r, k, along_x, w(k)));
      } else {
        const int gh = g.cell2cell((*r.faces)(k), c);
        target = friction_balance(sum_a + 1.0e-15f, force + sum_aw, run.hydro.friction.cfrict(c),
                                  along_x ? f.u(gh) : f.v(gh));
      }
      w(k) = 0.5f * (target + w(k)) * static_cast<real>(f.iwet(c));
    }
  }
}

void integrate_level(const model_run& run, xshore_bnd_record& r) {
  const array1<int>& cells = *r.cells;
  r.wse_now(1) = level_of_p(run.flow.p(cells(1)));
  if (r.ncells < 2) return;
  const bool along_x = runs_along_x(run.geometry, r);
  for (int k = 1; k < r.ncells; ++k) {
    const int a = cells(k + 1), b = cells(k);
    r.wse_now(k + 1) = r.wse_now(k) + (along_x ? setup_step_x(run, a, b) : setup_step_y(run, a, b));
  }
}

}  // namespace

void bnd_xshore_vel(model_run& run) {
  bnd_lists& b = run.bnd;
  for (int n = 1; n <= b.nxshore; ++n) {
    xshore_bnd_record& r = b.xshore_bnd(n);
    if (r.ncells >= 2) solve_velocity(run, r);
  }
}

void bnd_xshore_wse(model_run& run) {
  bnd_lists& b = run.bnd;
  for (int n = 1; n <= b.nxshore; ++n) {
    xshore_bnd_record& r = b.xshore_bnd(n);
    if (r.ncells >= 1) integrate_level(run, r);
  }
}

}  // namespace xur
