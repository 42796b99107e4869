/*
 * Moves cell-centred values to faces, to mesh nodes and to the cell numbering of the grid file.
 * The init routine first fills the face weights and, on mesh grids, the node coefficients held in
 * the run; the later routines only read them. Node values are weighted means over the active cells
 * around a node, with -999 marking null in both input and output. Dataset output takes the node
 * path on a mesh and a plain renumbering of cells otherwise. Face values are formed once per face
 * by its owning cell, written to both sides, and then optionally corrected for skewness with the
 * given gradients.
 */
#include "numerics/interpolation.h"

#include <algorithm>
#include <cmath>

#include "grid/grid_record.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Compared by exact equality, which works because the marker is assigned and not computed; a true
// value of exactly -999 would read as null.
constexpr real no_value = -999.0f;
// The coefficients of a node sum to one, so this is a fraction of the full weight; at or below it
// the node becomes null and the division by a vanishing sum is avoided.
constexpr real min_weight = 1.0e-5f;

bool wet(const array1<int>& iwet, int i) { return iwet(i) == 1; }

// The bounds may come in either order: v = 5 between 4 and 1 gives 4. A v that is not a number
// passes through, since each comparison with it is false and keeps the first argument.
real clamp_between(real v, real a, real b) { return std::min(std::max(v, std::min(a, b)), std::max(a, b)); }

}  // namespace

void face_weight_init(const grid_geometry& g, array2<real>& fw) {
  fw.resize(g.nfacemax, g.ncellsD, 0.0f);
  if (!grid_is_mesh(g)) {
    for (int m = 1; m <= g.ncellsimple; ++m) {
      const int c = g.simple_cells(m);
      for (int k = 1; k <= 4; ++k) {
        const int n = g.cell2cell(k, c);
        // The weight belongs to the neighbour and grows with the cell's own size, because the face
        // then lies nearer the neighbour's centre: dy(c) = 2 against dy(n) = 1 gives 2/3 for n.
        fw(k, c) = (k == 1 || k == 3) ? g.dy(c) / (g.dy(n) + g.dy(c)) : g.dx(c) / (g.dx(n) + g.dx(c));
      }
    }
    for (int m = 1; m <= g.ncelljoint; ++m) {
      const int c = g.joint_cells(m);
      for (int k = 1; k <= g.ncface(c); ++k) {
        // A joint cell can have more than one face on a side, so the face number no longer tells
        // the direction and face_dir has to.
        const int n = g.cell2cell(k, c), d = g.face_dir(k, c);
        fw(k, c) = (d == 2 || d == 4) ? g.dx(c) / (g.dx(n) + g.dx(c)) : g.dy(c) / (g.dy(n) + g.dy(c));
      }
    }
  }
  for (int i = 1; i <= g.ncellpoly; ++i) {
    for (int m = 1; m <= g.nface_own(i); ++m) {
      const int k = g.face_own(m, i), n = g.cell2cell(k, i), kb = g.face_back(k, i);
      // Here the lengths of the two centre-to-face vectors (rnx, rny) replace the cell sizes: a =
      // 1 and b = 3 give the neighbour 0.25, and the same face seen from the neighbour 0.75.
      const real a = std::sqrt(g.rnx(k, i) * g.rnx(k, i) + g.rny(k, i) * g.rny(k, i));
      const real b = std::sqrt(g.rnx(kb, n) * g.rnx(kb, n) + g.rny(kb, n) * g.rny(kb, n));
      fw(k, i) = a / (b + a);
      // Taken as the complement so that both sides of the face blend to the same linear value.
      fw(kb, n) = 1.0f - a / (b + a);
    }
  }
}

// Inverse-area weights, normalised per node: active cells of area 1 and 3 give raw weights 1 and
// 1/3, hence 0.75 and 0.25. Ghost cells keep 0, and a node without active cells keeps a row of
// zeros.
void node_interp_coef(const grid_geometry& g, array2<real>& coef) {
  coef.resize(g.ncellmax, g.nnodes, 0.0f);
  for (int j = 1; j <= g.nnodes; ++j) {
    real sum = 0.0f;
    for (int k = 1; k <= g.ncellmax; ++k) coef(k, j) = 0.0f;
    for (int k = 1; k <= g.nncell(j); ++k) {
      const int c = g.node2cell(k, j);
      if (c >= 1 && c <= g.ncells) {
        coef(k, j) = 1.0f / g.areap(c);
        sum += coef(k, j);
      }
    }
    if (sum > 0.0f) {
      for (int k = 1; k <= g.ncellmax; ++k) coef(k, j) /= sum;
    }
  }
}

// Must run before the routines that take their weights from the run. The node coefficients are
// built on mesh grids only, so the node routines that read them are for meshes.
void interp_cell2node_init(model_run& run) {
  const grid_geometry& g = run.geometry;
  face_weight_init(g, run.interp.face_weight);
  if (grid_is_mesh(g)) node_interp_coef(g, run.interp.cell2node_coef);
}

// A cell whose value is the null marker (a level of a cell that dried in
// the step, whatever its wet flag says) has nothing to give its nodes: it
// is left out like a dry cell and the weights of the cells that remain are
// renormalised. With all cells counted and none left out, the weights of a
// node's active cells already sum to one and the sum stands as it is.
void cell_to_node_scal(const grid_geometry& g, const array2<real>& coef, const array1<int>& iwet,
                       const array1<real>& value, array1<real>& node, int all_cells) {
  for (int j = 1; j <= g.nnodes; ++j) {
    real s = 0.0f, w = 0.0f;
    bool left_out = false;
    for (int k = 1; k <= g.nncell(j); ++k) {
      const int c = g.node2cell(k, j);
      if (c < 1 || c > g.ncells) continue;  // ghost cells carry no weight
      if (all_cells != 1 && !wet(iwet, c)) continue;
      if (value(c) == no_value) {
        left_out = true;
        continue;
      }
      s += coef(k, j) * value(c);
      w += coef(k, j);
    }
    if (all_cells == 1 && !left_out) {
      node(j) = s;
    } else {
      // Renormalises over the cells that gave a value: with coefficients 0.75 and 0.25 and the
      // second cell dry, a value of 2 in the first yields 1.5 / 0.75 = 2, not 1.5.
      node(j) = w > min_weight ? s / w : no_value;
    }
  }
}

// A cell with either component null is left out of both.
void cell_to_node_vec(const grid_geometry& g, const array2<real>& coef, const array1<int>& iwet,
                      const array1<real>& vx, const array1<real>& vy, array1<real>& node, int all_cells) {
  for (int j = 1; j <= g.nnodes; ++j) {
    real sx = 0.0f, sy = 0.0f, w = 0.0f;
    bool left_out = false;
    for (int k = 1; k <= g.nncell(j); ++k) {
      const int c = g.node2cell(k, j);
      if (c < 1 || c > g.ncells) continue;
      if (all_cells != 1 && !wet(iwet, c)) continue;
      if (vx(c) == no_value || vy(c) == no_value) {
        left_out = true;
        continue;
      }
      sx += coef(k, j) * vx(c);
      sy += coef(k, j) * vy(c);
      // One weight sum serves both components, which is why a cell must be left out of both or of
      // neither.
      w += coef(k, j);
    }
    if (all_cells == 1 && !left_out) {
      // Components are interleaved, x before y: node 3 fills entries 5 and 6.
      node(2 * j - 1) = sx;
      node(2 * j) = sy;
    } else if (w > min_weight) {
      node(2 * j - 1) = sx / w;
      node(2 * j) = sy / w;
    } else {
      node(2 * j - 1) = no_value;
      node(2 * j) = no_value;
    }
  }
}

// A node is dry when none of its wet cells gives a level, or when the mean level of those cells
// does not rise above the node's bed. A level exactly at the bed counts as dry.
void dry_node_flags(const grid_geometry& g, const array2<real>& coef, const array1<int>& iwet,
                    const array1<real>& eta, array1<int>& dry) {
  array1<real> level(g.nnodes);
  cell_to_node_scal(g, coef, iwet, eta, level, node_wet_cells);
  dry.resize(g.nnodes);
  for (int j = 1; j <= g.nnodes; ++j) dry(j) = (level(j) == no_value || level(j) <= g.node_z(j)) ? 1 : 0;
}

namespace {

// The null value at every dry node of the run's levels; `per_node` values
// (1 scalar, 2 a vector's pair) at each node.
void null_dry_nodes(model_run& run, int per_node, array1<real>& node) {
  array1<int> dry;
  dry_node_flags(run.geometry, run.interp.cell2node_coef, run.flow.iwet, run.flow.eta, dry);
  for (int j = 1; j <= dry.size(); ++j) {
    if (dry(j) == 0) continue;
    for (int m = 1; m <= per_node; ++m) node(per_node * (j - 1) + m) = no_value;
  }
}

// Two choices hang on the mode: which cells enter the mean, decided here, and whether dry nodes
// are nulled afterwards, which the callers skip for node_all_cells alone. node_all_cells_dry_null
// thus averages over all cells and still blanks dry nodes.
int all_cells_of(int cells) { return cells == node_all_cells || cells == node_all_cells_dry_null ? 1 : 0; }

// Active cells to grid-file numbering: ncellsfull values (pairs when
// per_cell is 2), -999 wherever no selected active cell lies.
void cells_to_grid_file(const grid_geometry& g, const array1<int>& iwet, const array1<real>& x,
                        const array1<real>* y, array1<real>& full, int cells) {
  const int per_cell = y ? 2 : 1;
  const bool every_cell = all_cells_of(cells) == 1;
  // The loop writes selected cells only, so the null in the remaining entries rests on this fill
  // value.
  full.resize(per_cell * g.ncellsfull, no_value);
  for (int k = 1; k <= g.ncellsfull; ++k) {
    const int a = g.full2active(k);
    // The test for 0 (no active cell) must come first, as the flag and value arrays are indexed
    // from 1.
    if (a == 0 || !(every_cell || wet(iwet, a))) continue;
    full(per_cell * (k - 1) + 1) = x(a);
    if (y) full(2 * k) = (*y)(a);
  }
}

}  // namespace

void cell_to_node_scal(model_run& run, const array1<real>& value, array1<real>& node, int cells) {
  cell_to_node_scal(run.geometry, run.interp.cell2node_coef, run.flow.iwet, value, node, all_cells_of(cells));
  // Runs after the averaging because it overwrites node values, including valid means at nodes
  // whose water level is not above the bed.
  if (cells != node_all_cells) null_dry_nodes(run, 1, node);
}

void cell_to_node_vec(model_run& run, const array1<real>& vx, const array1<real>& vy, array1<real>& node,
                      int cells) {
  cell_to_node_vec(run.geometry, run.interp.cell2node_coef, run.flow.iwet, vx, vy, node, all_cells_of(cells));
  if (cells != node_all_cells) null_dry_nodes(run, 2, node);
}

void cells_to_dataset(model_run& run, const array1<real>& value, array1<real>& full, int cells) {
  const grid_geometry& g = run.geometry;
  if (grid_is_mesh(g)) {
    // The node routines write into the array without sizing it, so it gets its length here.
    full.resize(g.nnodes);
    cell_to_node_scal(run, value, full, cells);
  } else {
    cells_to_grid_file(g, run.flow.iwet, value, nullptr, full, cells);
  }
}

void cells_to_dataset(model_run& run, const array1<real>& vx, const array1<real>& vy, array1<real>& full,
                      int cells) {
  const grid_geometry& g = run.geometry;
  if (grid_is_mesh(g)) {
    full.resize(2 * g.nnodes);
    cell_to_node_vec(run, vx, vy, full, cells);
  } else {
    cells_to_grid_file(g, run.flow.iwet, vx, &vy, full, cells);
  }
}

// phi, iwet and any gradients are read at the neighbour n too, which may be a ghost cell, so they
// must hold values beyond ncells.
void cell_to_face_values(const grid_geometry& g, const array2<real>& fw, const array1<int>& iwet,
                         bool skewness_on, const array1<real>& phi, int code, array2<real>& phi_face,
                         const array1<real>* dphidx, const array1<real>* dphidy) {
  // An unknown code, or the bounded scheme without both gradients, returns with phi_face
  // untouched. This check also ensures that the default branch of the switch is reached by
  // face_bounded alone.
  if (code < face_bounded || code > face_wet_pairs) return;
  if (code == face_bounded && (dphidx == nullptr || dphidy == nullptr)) return;
  if (phi_face.size1() != g.nfacemax || phi_face.size2() != g.ncellsD) phi_face.resize(g.nfacemax, g.ncellsD, 0.0f);
  for (int i = 1; i <= g.ncells; ++i) {
    for (int m = 1; m <= g.nface_own(i); ++m) {
      const int k = g.face_own(m, i), n = g.cell2cell(k, i), kb = g.face_back(k, i);
      const real w = fw(k, i);
      // w is the neighbour's share: phi 2 and 6 with w = 0.25 give 3.
      const real lin = (1.0f - w) * phi(i) + w * phi(n);
      real v = lin;
      switch (code) {
        case face_linear:
          break;
        case face_wet_side:
          if (wet(iwet, i) && wet(iwet, n)) {
            v = lin;
          } else if (wet(iwet, i)) {
            v = phi(i);
          } else if (wet(iwet, n)) {
            v = phi(n);
          } else {
            v = (phi(i) + phi(n)) * 0.5f;
          }
          break;
        case face_inner_side:
          // Only a dry ghost neighbour is replaced by the inner value; a dry active neighbour is
          // still blended in linearly.
          v = (n > g.ncells && !wet(iwet, n)) ? phi(i) : lin;
          break;
        case face_wet_pairs:
          v = (wet(iwet, i) && wet(iwet, n)) ? lin : 0.0f;
          break;
        default: {  // face_bounded
          const array1<real>& gx = *dphidx;
          const array1<real>& gy = *dphidy;
          // Each side extrapolates from its own centre to the face with its own gradient; n's
          // vector is stored under its own face number kb.
          const real pi = phi(i) + gx(i) * g.rx(k, i) + gy(i) * g.ry(k, i);
          const real pn = phi(n) + gx(n) * g.rx(kb, n) + gy(n) * g.ry(kb, n);
          if (wet(iwet, i) && wet(iwet, n)) {
            // Limited to the range of the two cell values so that steep gradients add no new
            // extreme: cells 2 and 6 with a blended value of 7 give 6.
            v = clamp_between((1.0f - w) * pi + w * pn, phi(i), phi(n));
          } else if (wet(iwet, i)) {
            v = pi;
          } else if (wet(iwet, n)) {
            v = pn;
          } else {
            v = (phi(i) + phi(n)) * 0.5f;
          }
          break;
        }
      }
      // Both sides get the identical number, so the two cells sharing a face never see different
      // values there.
      phi_face(k, i) = v;
      phi_face(kb, n) = v;
    }
  }

  // The second pass starts from the face values stored above, so it has to follow the complete
  // first loop.
  if (!skewness_on || dphidy == nullptr || dphidx == nullptr) return;
  const array1<real>& gx = *dphidx;
  const array1<real>& gy = *dphidy;
  if (!grid_is_mesh(g)) {
    for (int m = 1; m <= g.ncelljoint; ++m) {
      const int c = g.joint_cells(m);
      for (int j = 1; j <= g.nface_own(c); ++j) {
        const int k = g.face_own(j, c), n = g.cell2cell(k, c), kb = g.face_back(k, c);
        const real w = fw(k, c);
        // The face's mid-point is level with the smaller cell's centre: only
        // the larger cell's reconstruction along the face moves the linear
        // value there (between equal cells both vectors are 0).
        const bool x_face = std::fabs(g.fnx(k, c)) > 0.999f;
        // Sizes are compared along the face, so an x-facing face uses dy. With dy(c) = 2 and dy(n)
        // = 1 only c's term remains, weighted by 1 - w; equal sizes cancel both terms.
        const real size_c = x_face ? g.dy(c) : g.dx(c), size_n = x_face ? g.dy(n) : g.dx(n);
        const real wc = size_c > size_n ? 1.0f - w : 0.0f, wn = size_n > size_c ? w : 0.0f;
        const real term = x_face ? wc * gy(c) * g.rpy(k, c) + wn * gy(n) * g.rpy(kb, n)
                                 : wc * gx(c) * g.rpx(k, c) + wn * gx(n) * g.rpx(kb, n);
        const real v = clamp_between(phi_face(k, c) + term, phi(c), phi(n));
        phi_face(k, c) = v;
        phi_face(kb, n) = v;
      }
    }
  }
  for (int i = 1; i <= g.ncellpoly; ++i) {
    for (int j = 1; j <= g.nface_own(i); ++j) {
      const int k = g.face_own(j, i), n = g.cell2cell(k, i), kb = g.face_back(k, i);
      const real w = fw(k, i);
      real v = phi_face(k, i);
      if (wet(iwet, i) && wet(iwet, n)) {
        // Polygon faces can point in any direction, so both gradient components of both cells
        // enter, again limited to the two cell values.
        v = clamp_between(v + (1.0f - w) * (gx(i) * g.rpx(k, i) + gy(i) * g.rpy(k, i)) +
                              w * (gx(n) * g.rpx(kb, n) + gy(n) * g.rpy(kb, n)),
                          phi(i), phi(n));
      } else if (wet(iwet, i)) {
        v = v + gx(i) * g.rx(k, i) + gy(i) * g.ry(k, i);
      } else if (wet(iwet, n)) {
        v = v + gx(n) * g.rx(kb, n) + gy(n) * g.ry(kb, n);
      }
      phi_face(k, i) = v;
      phi_face(kb, n) = v;
    }
  }
}

// Supplies the run's weights, wet flags and skewness switch; the face weights must have been
// initialised before.
void cell_to_face_values(model_run& run, const array1<real>& phi, int code, array2<real>& phi_face,
                         const array1<real>* dphidx, const array1<real>* dphidy) {
  cell_to_face_values(run.geometry, run.interp.face_weight, run.flow.iwet, run.flow_constants.SKEWNESS_CORRECTION,
                      phi, code, phi_face, dphidx, dphidy);
}

}  // namespace xur
