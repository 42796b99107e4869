// Boundary terms of the U and V momentum equations.
//
// For a boundary cell c with outward face k and ghost cell g:
//   a = visk hk dsxy + max(0, -flux)        the face's neighbour coefficient
//   N = flux / (ds hk)                      face-normal velocity
//   q(g) = iwet(c) q(c) h(c) / h(g)          a ghost component extrapolated
// A component whose ghost value moves into the source sees it as a fixed
// neighbour; one that does not sees a ghost value of zero.
//
// Wall friction along a dry neighbour uses the log law over the distance d
// from the centre to the wall:  Cd = (0.4 / ln(d / z))^2,  z the wall
// roughness, the ratio d/z raised to at least e^2 so that Cd stays below
// 0.04 when the roughness reaches the wall distance.

#include <algorithm>
#include <cmath>

#include "boundary/forcing/bnd_forcing.h"
#include "boundary/forcing/setup_correction.h"
#include "boundary/forcing/xshore_terms.h"
#include "grid/grid_record.h"
#include "numerics/convection_schemes.h"
#include "numerics/drag_laws.h"
#include "numerics/gradient_evaluation.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

real face_coef(const grid_geometry& g, const flow_state& f, int k, int c) {
  return scheme_upwind(f.visk(k, c) * f.hk(k, c) * g.dsxy(k, c), f.flux(k, c));
}

real normal_velocity(const grid_geometry& g, const flow_state& f, int k, int c) {
  return f.flux(k, c) / (g.ds(k, c) * f.hk(k, c));
}

real extrapolated(const flow_state& f, const array1<real>& q, int c, int gh) {
  return static_cast<real>(f.iwet(c)) * q(c) * f.h(c) / f.h(gh);
}

// Closes face k of cell c after its terms: the ghost is a fixed value now.
void close_face(flow_state& f, int k, int c, real a) {
  f.sp(c) -= a;
  f.acoef(k, c) = 0.0f;
}

// Both ghost components from the face-normal velocity, both into the
// sources: the oblique face.
void oblique_face(const grid_geometry& g, flow_state& f, int k, int c, int gh, real a) {
  const real n = normal_velocity(g, f, k, c);
  f.u(gh) = g.fnx(k, c) * n;
  f.v(gh) = g.fny(k, c) * n;
  f.su(c) += a * f.u(gh);
  f.sv(c) += a * f.v(gh);
}

// The velocities of the local steady momentum balance of a boundary cell,
// with bed friction and the damping as its only resistance. The balance
// along x uses the y derivative of dux.
real balance_u(const model_run& run, int c) {
  const flow_state& f = run.flow;
  real gy = 0.0f;
  cell_ddy(run.der_state.grad_op_wet, c, f.dux, gy);
  const real force = forcing_x_at_cell(run, c) + f.h(c) * (f.fcor(c) * f.v(c) - f.dpx(c) - f.vis(c) * gy);
  return force / (run.hydro.friction.cfrict(c) * f.uv(c) + run.bnd.bnd_vel_damping) + f.us(c);
}

real balance_v(const model_run& run, int c) {
  const flow_state& f = run.flow;
  real gx = 0.0f;
  cell_ddx(run.der_state.grad_op_wet, c, f.dvx, gx);
  const real force = forcing_y_at_cell(run, c) + f.h(c) * (-f.fcor(c) * f.u(c) - f.dpy(c) - f.vis(c) * gx);
  return force / (run.hydro.friction.cfrict(c) * f.uv(c) + run.bnd.bnd_vel_damping) + f.vs(c);
}

// Wall friction of wet cell i along its face k, whose neighbour is dry.
void wall_friction(const model_run& run, flow_state& f, int k, int i) {
  const grid_geometry& g = run.geometry;
  const real z = run.hydro.friction.wall_fric_factor * run.hydro.friction.z0(i);
  const real dh = g.ds(k, i) * f.hk(k, i);
  if (std::fabs(g.fny(k, i)) > 0.999f) {
    f.spu(i) -= drag_coefficient_log(std::fabs(g.ry(k, i)), z) * std::fabs(f.u(i)) * dh;
  } else if (std::fabs(g.fnx(k, i)) > 0.999f) {
    f.spv(i) -= drag_coefficient_log(std::fabs(g.rx(k, i)), z) * std::fabs(f.v(i)) * dh;
  } else {
    const real d = std::sqrt(g.rx(k, i) * g.rx(k, i) + g.ry(k, i) * g.ry(k, i));
    const real n = g.fnx(k, i) * f.u(i) + g.fny(k, i) * f.v(i);
    const real ut = f.u(i) - g.fnx(k, i) * n, vt = f.v(i) - g.fny(k, i) * n;
    const real drag = drag_coefficient_log(d, z) * std::sqrt(ut * ut + vt * vt) * dh;
    f.spu(i) -= drag;
    f.spv(i) -= drag;
  }
}

}  // namespace

void flux_face_terms(model_run& run, int n, const array1<int>& cells, const array1<int>& faces) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int j = 1; j <= n; ++j) {
    const int c = cells(j), k = faces(j), gh = g.cell2cell(k, c);
    const real a = face_coef(g, f, k, c);
    f.su(c) += a * f.u(gh);
    f.sv(c) += a * f.v(gh);
    close_face(f, k, c, a);
  }
}

void level_face_terms(model_run& run, int n, const array1<int>& cells, const array1<int>& faces) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int j = 1; j <= n; ++j) {
    const int c = cells(j), k = faces(j), gh = g.cell2cell(k, c);
    const real a = face_coef(g, f, k, c);
    if (std::fabs(g.fny(k, c)) > 0.9999f) {
      f.u(gh) = extrapolated(f, f.u, c, gh);
      f.v(gh) = g.fny(k, c) * normal_velocity(g, f, k, c);
      f.sv(c) += a * f.v(gh);
    } else if (std::fabs(g.fnx(k, c)) > 0.9999f) {
      f.u(gh) = g.fnx(k, c) * normal_velocity(g, f, k, c);
      f.v(gh) = extrapolated(f, f.v, c, gh);
      f.su(c) += a * f.u(gh);
    } else {
      oblique_face(g, f, k, c, gh, a);
    }
    close_face(f, k, c, a);
  }
}

void velocity_face_terms(model_run& run, int n, const array1<int>& cells, const array1<int>& faces,
                         const array1<real>& ubnd, const array1<real>& vbnd) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int j = 1; j <= n; ++j) {
    const int c = cells(j), k = faces(j), gh = g.cell2cell(k, c);
    if (f.flux(k, c) < 0.0f) {
      const real a = face_coef(g, f, k, c);
      const real wet = static_cast<real>(f.iwet(c));
      f.u(gh) = ubnd(j) * wet;
      f.v(gh) = vbnd(j) * wet;
      f.su(c) += a * f.u(gh);
      f.sv(c) += a * f.v(gh);
      f.sp(c) -= a;
    } else {
      f.u(gh) = extrapolated(f, f.u, c, gh);
      f.v(gh) = extrapolated(f, f.v, c, gh);
    }
    f.acoef(k, c) = 0.0f;
  }
}

void single_level_face_terms(model_run& run, int n, const array1<int>& cells, const array1<int>& faces) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const bool polygons = grid_is_mesh(g);
  const bool damped = run.bnd.bnd_vel_damping >= 1.0e-6f;
  for (int j = 1; j <= n; ++j) {
    const int c = cells(j), k = faces(j), gh = g.cell2cell(k, c);
    const real a = face_coef(g, f, k, c);
    // Inflow through a damped face takes the balance velocity.
    const bool balance = damped && !(f.flux(k, c) > 0.0f);
    if (polygons) {
      oblique_face(g, f, k, c, gh, a);
    } else if (std::fabs(g.fny(k, c)) > 0.9999f) {
      f.u(gh) = extrapolated(f, f.u, c, gh);
      f.v(gh) = balance ? balance_v(run, c) : g.fny(k, c) * normal_velocity(g, f, k, c);
      f.sv(c) += a * f.v(gh);
    } else if (std::fabs(g.fnx(k, c)) > 0.9999f) {
      f.u(gh) = balance ? balance_u(run, c) : g.fnx(k, c) * normal_velocity(g, f, k, c);
      f.v(gh) = extrapolated(f, f.v, c, gh);
      f.su(c) += a * f.u(gh);
    } else {
      oblique_face(g, f, k, c, gh, a);
    }
    close_face(f, k, c, a);
  }
}

namespace {

// The face terms of one record by its kind's behaviour. Cross-shore faces
// act on the split diagonals and come after them (xshore_face_terms).
template <class Kind, class R>
void face_terms(model_run& run, Kind, const R& r) {
  constexpr bnd_behaviour behaviour = Kind::behaviour;
  if (r.ncells < 1) return;
  if constexpr (behaviour == bnd_behaviour::flux) {
    flux_face_terms(run, r.ncells, *r.cells, *r.faces);
  } else if constexpr (behaviour == bnd_behaviour::level && Kind::balance_inflow) {
    single_level_face_terms(run, r.ncells, *r.cells, *r.faces);
  } else if constexpr (behaviour == bnd_behaviour::level) {
    level_face_terms(run, r.ncells, *r.cells, *r.faces);
  } else if constexpr (behaviour == bnd_behaviour::level_and_current) {
    if (r.u_now.size() >= r.ncells) velocity_face_terms(run, r.ncells, *r.cells, *r.faces, r.u_now, r.v_now);
  }
}

// Cross-shore strings: the component across the face is the string's own
// current on every face, so that the face flux is the string's on outflow
// as on inflow and a string pair of an alongshore-uniform flow passes on
// the water it receives. Only inflow moves it into the equation; the other
// ghost component follows the cell.
void xshore_face_terms(model_run& run) {
  const bnd_lists& b = run.bnd;
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  bnd_xshore_vel(run);
  for (int n = 1; n <= b.nxshore; ++n) {
    const xshore_bnd_record& r = b.xshore_bnd(n);
    for (int j = 1; j <= r.ncells; ++j) {
      const int c = (*r.cells)(j), k = (*r.faces)(j), gh = g.cell2cell(k, c);
      if (f.iwet(c) == 0) continue;
      const real a = face_coef(g, f, k, c);
      const int dir = g.face_dir.size1() > 0 ? g.face_dir(k, c) : 0;
      const bool along_x = dir == face_east || dir == face_west;
      if (along_x) {
        f.u(gh) = r.u_now(j);
      } else {
        f.v(gh) = r.v_now(j);
      }
      if (along_x) {
        f.v(gh) = extrapolated(f, f.v, c, gh);
      } else {
        f.u(gh) = extrapolated(f, f.u, c, gh);
      }
      if (f.flux(k, c) < 0.0f) {
        if (along_x) {
          f.su(c) += a * f.u(gh);
          f.spu(c) -= a;
        } else {
          f.sv(c) += a * f.v(gh);
          f.spv(c) -= a;
        }
      }
      f.acoef(k, c) = 0.0f;
    }
  }
}

}  // namespace

void bnd_momentum(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;

  for_each_bnd_kind(run.bnd, [&](auto kind, const auto& list, int count) {
    for (int n = 1; n <= count; ++n) face_terms(run, kind, list(n));
  });

  // The U and V diagonals; dry cells solve to zero velocity.
  const bool walls = run.hydro.friction.wall_fric_on;
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) == 1) {
      f.spu(i) = f.sp(i);
      f.spv(i) = f.sp(i);
      if (!walls) continue;
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int nb = g.cell2cell(k, i);  // 0 or less: no cell, no wall
        if (nb >= 1 && f.iwet(nb) == 0) wall_friction(run, f, k, i);
      }
    } else {
      f.u(i) = 0.0f;
      f.v(i) = 0.0f;
      f.su(i) = 0.0f;
      f.sv(i) = 0.0f;
      f.sp(i) = -1.0f;
      f.spu(i) = -1.0f;
      f.spv(i) = -1.0f;
    }
  }

  xshore_face_terms(run);
  struct_momentum(run);
}

}  // namespace xur
