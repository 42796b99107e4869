/*
 * Relaxes over-steep bed slopes by repeated sweeps on a working copy of the bed. Each sweep first
 * computes the face exchanges from the same elevations, storing equal and opposite volumes for the
 * two cells of a face, and only then moves the cells, so the order of the faces does not matter.
 * The bed and dzb are written once, after the last sweep, and stay untouched if no face moved.
 */
#include "sediment/transport/avalanche.h"

#include <cmath>
#include <string>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"

namespace xur {

namespace {

std::string progress(int n, int m) { return ff::X(12) + ff::I(n, 8) + ff::X(3) + ff::I(m, 9); }

// The exchange of one face, 0 when the face is not too steep or the cell
// that would give lies on its hard bottom. Sets moved.
real face_exchange(real zc, real zn, real d, real hc, real hn, real tan_phi, real trigger, bool& moved) {
  // The sign follows the slope: negative means c is the higher cell and loses sediment, positive
  // means it gains. Only the giving cell is tested against its hard bottom.
  const real s = (zn - zc) / d;
  moved = true;
  if (s < -trigger && zc > hc) return s + tan_phi;
  if (s > trigger && zn > hn) return s - tan_phi;
  moved = false;
  return 0.0f;
}

}  // namespace

void avalanche(model_run& run) {
  const grid_geometry& g = run.geometry;
  const sed_params& s = run.sediment.settings;
  sed_bed_state& b = run.sediment.bed;
  sed_step_work& w = run.sediment.work;
  const int ncells = g.ncells;
  const real tan_phi = s.repose_angle;
  // The margin keeps a face just brought back to tan_phi from being triggered again by rounding.
  const real trigger = tan_phi + 1e-4f;
  const real R = s.avalanche_relax;

  if (w.aval_z.size() != g.ncellsD) w.aval_z.resize(g.ncellsD, 0.0f);
  if (w.aval_e.size1() != g.nfacemax || w.aval_e.size2() != g.ncellsD) w.aval_e.resize(g.nfacemax, g.ncellsD, 0.0f);
  array1<real>& z = w.aval_z;
  array2<real>& e = w.aval_e;
  for (int i = 1; i <= ncells; ++i) z(i) = g.zb(i);
  e.fill(0.0f);
  if (s.avalanche_maximum_iterations < 1) return;

  bool any = false;
  for (int it = 1; it <= s.avalanche_maximum_iterations; ++it) {
    int m = 0;
    // Regular cells: their west (4) and south (3) faces, whose opposite
    // faces in the neighbour are east (2) and north (1).
    for (int q = 1; q <= g.ncellsimple; ++q) {
      const int c = g.simple_cells(q);
      for (const int face : {face_west, face_south}) {
        const int n = g.cell2cell(face, c);
        if (n < 1 || n > ncells) continue;
        bool moved = false;
        const real x = face_exchange(z(c), z(n), g.dcc(face, c), b.hbot(c), b.hbot(n), tan_phi, trigger, moved);
        if (!moved) continue;
        // This is d / (dx(c) + dx(n)) = 1/2 for adjacent regular cells. With dx = d = 10, z = 1
        // and 8 and tan_phi = 0.5, x is 0.2 and the cells move by +1 and -1, leaving a slope of
        // 0.5 when R = 1.
        const real gg = x * 0.5f;
        if (face == face_west) {
          e(face_west, c) = g.dx(n) * gg;
          e(face_east, n) = -g.dx(c) * gg;
        } else {
          e(face_south, c) = g.dy(n) * gg;
          e(face_north, n) = -g.dy(c) * gg;
        }
        ++m;
      }
    }
    // Joint cells, then polygon cells: the faces each cell owns.
    auto owned_faces = [&](int c) {
      for (int q = 1; q <= g.nface_own(c); ++q) {
        const int j = g.face_own(q, c);
        const int n = g.cell2cell(j, c);
        if (n < 1 || n > ncells) continue;
        const real d = g.dcc(j, c);
        bool moved = false;
        const real x = face_exchange(z(c), z(n), d, b.hbot(c), b.hbot(n), tan_phi, trigger, moved);
        if (!moved) continue;
        const real gg = d * x / (g.areap(c) + g.areap(n));
        e(j, c) = g.areap(n) * gg;
        e(g.face_back(j, c), n) = -g.areap(c) * gg;
        ++m;
      }
    };
    for (int q = 1; q <= g.ncelljoint; ++q) owned_faces(g.joint_cells(q));
    for (int c = 1; c <= g.ncellpoly; ++c) owned_faces(c);

    if (m == 0) break;
    for (int i = 1; i <= ncells; ++i) {
      real sum = 0.0f;
      for (int k = 1; k <= g.ncface(i); ++k) {
        sum += e(k, i);
        // Cleared once used, because the next sweep writes only the faces that still move and a
        // stale exchange would be applied again.
        e(k, i) = 0.0f;
      }
      z(i) += R * sum;
    }
    if (!any) {
      diag_message(run.diag, "Avalanching:   Iteration    Number", progress(it, m));
    } else if (it % 50 == 0) {
      diag_message(run.diag, progress(it, m));
    }
    any = true;
  }
  if (!any) return;

  int largest = 0;
  real change = 0.0f;
  for (int i = 1; i <= ncells; ++i) {
    const real d = z(i) - g.zb(i);
    // The first cell is taken unconditionally, so the index is valid for the message, and change
    // keeps its sign.
    if (largest == 0 || std::fabs(d) > std::fabs(change)) {
      largest = i;
      change = d;
    }
  }
  for (int i = 1; i <= ncells; ++i) {
    // The difference needs the old zb, so dzb is raised before zb is overwritten; g refers to the
    // same geometry.
    b.dzb(i) += z(i) - g.zb(i);
    run.geometry.zb(i) = z(i);
  }
  diag_message(run.diag, ff::X(3) + "dzbav(" + ff::I(g.file_number(largest), 6) + ") = " + ff::F(change, 9, 5));
}

}  // namespace xur
