/*
 * Reads the gradient cards, builds the gradient operators and evaluates, corrects and limits
 * gradients with them. der_cards fills the settings, der_init turns them into grad_op_all and
 * grad_op_wet, der_update and der_rebuild_wet refill the wet one, and the evaluation routines
 * apply the operator that the caller passes. The main schemes go cell by cell: reset the working
 * arrays, set the weights, test that they sum to 0, store them. The calls are linked by der_state
 * in run.gradients, which holds the operators, the list of cells to refill, the spacing ratios and
 * the copies of the previous gradients.
 */
#include "numerics/gradients.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "grid/grid_record.h"
#include "numerics/limiters.h"
#include "run/model_run.h"

namespace xur {

// Indexed by method code and padded to one width, so a name is trimmed before it goes into a
// message.
const std::array<std::string, 9> der_method_names = {"HYBRID ", "CBGG   ", "CBGGCR ", "CBGGFR ", "CBGGLR ",
                                                      "NBGG   ", "CBWLSFS", "CBWLSNS", "CBFD   "};

// Indexed by limiter code. der_cards compares the card's word with the trimmed name, so the order
// here decides which limiter a word selects.
const std::array<std::string, 9> limiter_names = {"NONE      ", "MINMOD    ", "VAN_LEER  ",
                                                  "VAN_ALBADA", "MUSCL     ", "BJ        ",
                                                  "BJV       ", "LCD       ", "LCDV      "};

namespace {

constexpr real keep_weight = 1.0e-8f;     // smaller weights are dropped from a stencil
constexpr real closure_limit = 1.0e-5f;   // weight sums of a derivative
constexpr real collinear_limit = 1.0e-4f;  // least squares: det against Sxx Syy

// Card values of the gradient methods 1 to 8, in the order of the table.
const std::vector<std::vector<std::string>> method_values = {
    {"CBGG", "CELL-BASED_GREEN-GAUSS", "CELL_BASED_GREEN_GAUSS"},
    {"CBGGCR", "CELL-BASED_GREEN-GAUSS_CELL-RECON"},
    {"CBGGFR", "CELL-BASED_GREEN-GAUSS_FACE-RECON"},
    {"CBGGLR", "CELL-BASED_GREEN-GAUSS_LINEAR"},
    {"NBGG", "NODE-BASED_GREEN-GAUSS"},
    {"CBWLSFS", "CELL-BASED_WEIGHTED-LEAST-SQUARES"},
    {"CBWLSNS", "EXTENDED_CELL-BASED_LEAST-SQUARES"},
    {"CBFD", "CELL-BASED_FINITE-DIFFERENCE"},
};

// Per-cell working arrays: entry 0 is the cell itself, the others follow
// the faces (or the least-squares stencil).
struct work_arrays {
  // Weights of the x and the y derivative; ix and iy name the cell whose value each weight
  // multiplies.
  std::vector<real> wx, wy;
  std::vector<int> ix, iy;
  explicit work_arrays(int n) : wx(n, 0.0f), wy(n, 0.0f), ix(n, 0), iy(n, 0) {}
  void reset(int c) {
    std::fill(wx.begin(), wx.end(), 0.0f);
    std::fill(wy.begin(), wy.end(), 0.0f);
    std::fill(ix.begin(), ix.end(), 0);
    std::fill(iy.begin(), iy.end(), 0);
    // Entry 0 must name the cell before anything is stored. The other indices stay 0, which is no
    // cell number, and compaction passes over them while their weight is 0.
    ix[0] = iy[0] = c;
  }
};

// Entry 0, the faces and the extended neighbours: nfacemax 6 gives 6 + 12 + 1 = 19.
int work_size(const grid_geometry& g) { return g.nfacemax + next_stencil_max + 1; }

// For kind 0 the wet flags are not read at all.
bool takes_part(const grad_inputs& in, const grad_op& op, int nb) { return op.kind == 0 || in.iwet(nb) == 1; }

// A scheme that skips a cell must also set its point counts to 0, or the stencil from its wet time
// would go on giving a gradient.
bool skip_dry(const grad_inputs& in, const grad_op& op, int c) { return op.kind == 1 && in.iwet(c) == 0; }

// hi is inclusive, so w needs at least hi + 1 entries.
std::string weight_list(const std::string& head, const std::vector<real>& w, int hi) {
  ff::list l;
  if (!head.empty()) l << head;
  for (int j = 0; j <= hi; ++j) l << w[j];
  return l.str();
}

// Appends the entries 0..hi whose weight exceeds keep_weight to the points
// of one derivative; returns their number.
int compact_one(diag_state& d, int c, int hi, const std::vector<real>& w, const std::vector<int>& ix, int room,
                array2<int>& idx, array2<real>& wt) {
  int n = 0;
  for (int j = 0; j <= hi; ++j) {
    // The negated comparison drops a NaN weight as well as a small one.
    if (!(std::fabs(w[j]) > keep_weight)) continue;
    // Tested before the store, because idx and wt have only room rows for each cell.
    if (n == room) {
      diag_error(d, "Problem calculating gradient coefficients", (ff::list() << "Cell: " << c).str(),
                 "  More stencil points than the operator has room for");
    }
    ++n;
    idx(n, c) = ix[j];
    wt(n, c) = w[j];
  }
  return n;
}

void zero_sum(int n, int c, array2<real>& wt) {
  if (n < 1) return;
  real s = 0.0f;
  for (int j = 1; j <= n; ++j) s += wt(j, c);
  const real m = s / static_cast<real>(n);
  for (int j = 1; j <= n; ++j) wt(j, c) -= m;
}

// The two derivatives are compacted separately, so their points and counts may differ. Points of
// an earlier, longer stencil stay behind the new count and are not read.
void store_stencil(const grad_inputs& in, grad_op& op, int c, int hi, const work_arrays& w) {
  op.nx(c) = compact_one(in.diag, c, hi, w.wx, w.ix, op.nstencil, op.idx_x, op.wx);
  op.ny(c) = compact_one(in.diag, c, hi, w.wy, w.iy, op.nstencil, op.idx_y, op.wy);
  zero_sum(op.nx(c), c, op.wx);
  zero_sum(op.ny(c), c, op.wy);
}

// The relative closure test of the finite-difference and least-squares
// schemes: |sum / largest| of each derivative's weights.
bool relative_sum_fails(const std::vector<real>& w, int hi, real& sum) {
  sum = 0.0f;
  real mx = 0.0f;
  for (int j = 0; j <= hi; ++j) {
    sum += w[j];
    mx = std::max(mx, std::fabs(w[j]));
  }
  // Weights scale with 1 / length, so dividing by the largest makes the limit independent of cell
  // size. A sum of 0.000002 against a largest weight of 0.1 gives 0.00002 and fails.
  return std::fabs(sum / mx) > closure_limit;  // no weights at all: 0/0, not a failure
}

// Joint cells of a telescoping grid. Across a refinement step the linear
// face value lies on the line between the two centres, off the face's
// mid-point, which is level with the smaller cell's centre. The correction
// moves it there with the larger cell's gradient along the face (its
// reconstruction vector is that offset); the smaller cell's vector points at
// the larger cell's centre and would move the value the wrong way, so only
// the larger side enters. Every face of the cell on the axis counts, so both
// cells of a face are corrected and the result does not depend on the
// numbering. Only the cross derivative enters (y into x and back).
void corr_joint(const grad_inputs& in, grad_op& op, int c, work_arrays& w) {
  const grid_geometry& g = in.g;
  const real area = g.areap(c);
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c), dir = g.face_dir(k, c);
    // A ghost cell, numbered above ncells, has no evaluated gradient to take a correction from,
    // and a dry cell stays out of the wet operator.
    if (nb > g.ncells || !takes_part(in, op, nb)) continue;
    // The same face as numbered by the neighbour, needed to read the neighbour's own
    // reconstruction vector.
    const int kb = g.face_back(k, c);
    const real f = in.face_weight(k, c);
    if (dir == 2 || dir == 4) {
      // Passes over faces without a refinement step. Heights 20 and 10 give |2 - 1| = 1 seen from
      // the larger cell and |0.5 - 1| = 0.5 from the smaller, so both sides keep the face.
      if (!(std::fabs(g.dy(c) / g.dy(nb) - 1.0f) >= 0.1f)) continue;
      if (g.dy(c) > g.dy(nb)) {
        // The cell itself is the larger one: its share of the face value is 1 - f and its own
        // gradient moves it. Several faces may add to entry 0.
        w.wx[0] += (1.0f - f) * g.dsx(k, c) * g.rpy(k, c) / area;
      } else {
        // The neighbour is the larger one: its share is f, and its gradient and its vector enter,
        // so the point refers to nb.
        w.wx[k] = f * g.dsx(k, c) * g.rpy(kb, nb) / area;
        w.ix[k] = nb;
      }
    } else {
      // The same with the axes exchanged: widths are compared, and the previous x derivative
      // corrects the y derivative.
      if (!(std::fabs(g.dx(c) / g.dx(nb) - 1.0f) >= 0.1f)) continue;
      if (g.dx(c) > g.dx(nb)) {
        w.wy[0] += (1.0f - f) * g.dsy(k, c) * g.rpx(k, c) / area;
      } else {
        w.wy[k] = f * g.dsy(k, c) * g.rpx(kb, nb) / area;
        w.iy[k] = nb;
      }
    }
  }
  // No levelling to sum 0 here: these weights multiply gradient components, not field values, and
  // need not cancel.
  op.ncx(c) = compact_one(in.diag, c, g.ncface(c), w.wx, w.ix, op.nstencil_corr, op.idxc_x, op.wc_xy);
  op.ncy(c) = compact_one(in.diag, c, g.ncface(c), w.wy, w.iy, op.nstencil_corr, op.idxc_y, op.wc_yx);
}

// Sets the weights of both previous gradient components for both derivatives. Point 1 is the cell
// itself, whose weights gather over the faces and are written last; each active neighbour that
// takes part adds one further point. Both derivatives use the same points, so the two index lists
// and counts are equal, and small weights are kept.
void corr_polygon(const grad_inputs& in, grad_op& op, int c) {
  const grid_geometry& g = in.g;
  const real area = g.areap(c);
  real sxx = 0.0f, sxy = 0.0f, syx = 0.0f, syy = 0.0f;
  int n = 1;
  op.idxc_x(1, c) = op.idxc_y(1, c) = c;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c);
    if (nb > g.ncells || !takes_part(in, op, nb)) continue;
    if (n == op.nstencil_corr) break;  // cannot happen: ncface <= nfacemax
    const int kb = g.face_back(k, c);
    const real f = in.face_weight(k, c);
    // The neighbour's share f of the face value is moved by its own vector at face kb. With f 0.5,
    // area 100, dsx 10 and a neighbour rpx of 0.4, wc_xx is 0.5 / 100 * 10 * 0.4 = 0.02.
    const real s = f / area;
    ++n;
    op.idxc_x(n, c) = op.idxc_y(n, c) = nb;
    op.wc_xx(n, c) = s * g.dsx(k, c) * g.rpx(kb, nb);
    op.wc_xy(n, c) = s * g.dsx(k, c) * g.rpy(kb, nb);
    op.wc_yx(n, c) = s * g.dsy(k, c) * g.rpx(kb, nb);
    op.wc_yy(n, c) = s * g.dsy(k, c) * g.rpy(kb, nb);
    // The cell's own share of the same face value, moved by its vector at face k.
    const real t = (1.0f - f) / area;
    sxx += t * g.dsx(k, c) * g.rpx(k, c);
    sxy += t * g.dsx(k, c) * g.rpy(k, c);
    syx += t * g.dsy(k, c) * g.rpx(k, c);
    syy += t * g.dsy(k, c) * g.rpy(k, c);
  }
  op.ncx(c) = op.ncy(c) = n;
  op.wc_xx(1, c) = sxx;
  op.wc_xy(1, c) = sxy;
  op.wc_yx(1, c) = syx;
  op.wc_yy(1, c) = syy;
}

// An empty stencil gives 0, which is how a dry cell gets a zero gradient. phi must also hold ghost
// values, since a stencil may name ghost cells.
real stencil_sum(int n, const array2<int>& idx, const array2<real>& w, int i, const array1<real>& phi) {
  real s = 0.0f;
  for (int j = 1; j <= n; ++j) s += w(j, i) * phi(idx(j, i));
  return s;
}

// The deferred correction of one field at cell c from the saved gradient.
void correct_cell(const grid_geometry& g, const grad_op& op, int c, const array1<real>& gx0,
                  const array1<real>& gy0, real& gx, real& gy) {
  // Polygon cells are numbered 1 to ncellpoly. Only they have wc_xx and wc_yy, which are not
  // allocated on a grid without them, so the flag must guard each read.
  const bool poly = c <= g.ncellpoly;
  real sx = 0.0f;
  for (int j = 1; j <= op.ncx(c); ++j) {
    const int m = op.idxc_x(j, c);
    sx += op.wc_xy(j, c) * gy0(m);
    if (poly) sx += op.wc_xx(j, c) * gx0(m);
  }
  gx += sx;
  real sy = 0.0f;
  for (int j = 1; j <= op.ncy(c); ++j) {
    const int m = op.idxc_y(j, c);
    sy += op.wc_yx(j, c) * gx0(m);
    if (poly) sy += op.wc_yy(j, c) * gy0(m);
  }
  gy += sy;
}

// The correction of the joint cells (grids without polygon cells) and of
// the polygon cells, from the gradient the arrays held on entry.
void correct_all(const grid_geometry& g, const grad_op& op, const array1<real>& gx0, const array1<real>& gy0,
                 array1<real>& gx, array1<real>& gy) {
  // Only one of the two loops does work: with polygon cells the joint loop is skipped, without
  // them the second has no rounds. gx0 and gy0 must be copies apart from gx and gy, because a cell
  // reads its neighbours' previous gradient and would otherwise depend on the cell order.
  if (g.ncellpoly == 0) {
    for (int n = 1; n <= g.ncelljoint; ++n) {
      const int c = g.joint_cells(n);
      correct_cell(g, op, c, gx0, gy0, gx(c), gy(c));
    }
  }
  for (int c = 1; c <= g.ncellpoly; ++c) correct_cell(g, op, c, gx0, gy0, gx(c), gy(c));
}

// Falls back to flags of 1 when the run's flags do not cover ncellsD. The result may refer to
// all_wet, so the caller must keep that array alive as long as the reference.
const array1<int>& wet_flags(model_run& run, array1<int>& all_wet) {
  if (run.flow.iwet.size() >= run.geometry.ncellsD) return run.flow.iwet;
  all_wet.resize(run.geometry.ncellsD, 1);
  return all_wet;
}

// Runs the scheme of the method on grad_op_wet over update_cells.
void rebuild_wet_over_update_cells(model_run& run) {
  der_state& d = run.gradients;
  // Declared before the inputs, which keep a reference that may point to it.
  array1<int> all_wet;
  const grad_inputs in{run.geometry, run.interp.face_weight, wet_flags(run, all_wet), run.gradient_cards.inv_dist_power,
                       run.diag};
  gradient_coef_method(in, d.grad_op_wet, d.nupdate_cells, d.update_cells);
}

}  // namespace

// ---- Settings and cards -----------------------------------------------------

void der_default(model_run& run) { run.gradient_cards = der_settings{}; }

// Returns true once it has taken a card and false for a keyword that is not among its own. The
// value is read from the card stream only after the keyword has matched.
bool der_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  der_settings& s = run.gradient_cards;
  if (keyword == "SPATIAL_DERIVATIVE_METHOD" || keyword == "SPATIAL_DERIVATIVE_SCHEME" ||
      keyword == "SPATIAL_DERIVATIVE" || keyword == "SPATIAL_DERIVATIVES") {
    std::string word;
    card_word(run.diag, cards, word, keyword_length);
    for (int code = 1; code <= 8; ++code) {
      // The table starts at code 1, hence the shift by one; code 0 cannot be chosen by a card.
      const auto& values = method_values[static_cast<std::size_t>(code - 1)];
      if (std::find(values.begin(), values.end(), word) == values.end()) continue;
      if (code == 3 || code == 4 || code == 5 || code == 7) {
        // No coefficient scheme exists for these: every gradient would be 0.
        diag_warning(run.diag,
                     "Spatial derivative method " + std::string(rtrim(der_method_names[code])) +
                         " is not available",
                     "  CBGG is used instead");
        // Changes the code to be stored; the return below ends the loop, so the search is not
        // disturbed.
        code = 1;
      }
      s.der_method = code;
      return true;
    }
    diag_console_error(run.diag.console, "ERROR: Invalid spatial derivative method or scheme");
  }
  if (keyword == "INVERSE_DISTANCE_POWER") {
    int p = 0;
    card_integer(run.diag, cards, p);
    // Keeps the power within 0 to 2: a card value of 5 becomes 2, and -1 becomes 0.
    s.inv_dist_power = std::max(0, std::min(p, 2));
    return true;
  }
  if (keyword == "SLOPE_LIMITER") {
    std::string word;
    card_word(run.diag, cards, word, keyword_length);
    for (int code = 0; code <= 8; ++code) {
      // A word that matches no name leaves the limiter at its earlier setting.
      if (word == rtrim(limiter_names[static_cast<std::size_t>(code)])) {
        s.slope_limiter = code;
        break;
      }
    }
    return true;
  }
  return false;
}

// ---- Operators -------------------------------------------------------------

int grad_stencil_size(const grid_geometry& g, int method) {
  // This is the room that compact_one enforces. Meshes come first because they get the largest
  // room whatever the method.
  if (g.ncellpoly > 0) return g.nfacemax + next_stencil_max + 1;
  // Least squares on Cartesian and telescoping grids uses the cell and all
  // its face neighbours.
  if (method == 6) return g.nfacemax + 1;
  // On a grid of regular cells a derivative keeps the points along its own axis; the other faces
  // have zero weight and are dropped, so less room is enough.
  if (g.ncellsimple == g.ncells) return g.nfaceaxis + 1;
  return g.nfacemax + 1;
}

// Reads op.method, op.ncell and op.nstencil, which must be set before. Counts start at 0, so a
// cell that no scheme has filled gives a zero gradient.
void grad_op_alloc(const grid_geometry& g, grad_op& op) {
  op.nx.resize(op.ncell, 0);
  op.ny.resize(op.ncell, 0);
  op.idx_x.resize(op.nstencil, op.ncell, 0);
  op.idx_y.resize(op.nstencil, op.ncell, 0);
  op.wx.resize(op.nstencil, op.ncell, 0.0f);
  op.wy.resize(op.nstencil, op.ncell, 0.0f);
  if (op.method == 2) {
    op.nstencil_corr = g.nfacemax + 1;
    op.ncx.resize(op.ncell, 0);
    op.ncy.resize(op.ncell, 0);
    op.idxc_x.resize(op.nstencil_corr, op.ncell, 0);
    op.idxc_y.resize(op.nstencil_corr, op.ncell, 0);
    op.wc_xy.resize(op.nstencil_corr, op.ncell, 0.0f);
    op.wc_yx.resize(op.nstencil_corr, op.ncell, 0.0f);
    if (g.ncellpoly > 0) {
      op.wc_xx.resize(op.nstencil_corr, op.ncell, 0.0f);
      op.wc_yy.resize(op.nstencil_corr, op.ncell, 0.0f);
    }
  }
}

// Sums face value times face vector over the faces and divides by the cell area. The face value is
// (1 - f) phi_c + f phi_nb, so the first share gathers in entry 0 and the second goes to entry k.
// For a 10 by 10 cell with f 0.5 all round, the x weights are 5 and -5 for the two x neighbours
// and 5 - 5 = 0 for the cell; divided by 100 they become 0.05 and -0.05, the central difference
// over a distance of 20.
void gradient_coef_gg(const grad_inputs& in, grad_op& op, int n, const array1<int>& list) {
  const grid_geometry& g = in.g;
  work_arrays w(work_size(g));
  for (int m = 1; m <= n; ++m) {
    const int c = list(m);
    if (skip_dry(in, op, c)) {
      op.nx(c) = op.ny(c) = 0;
      continue;
    }
    w.reset(c);
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(k, c);
      // If the neighbour on the + side of that cell is dry, entry 0 gets 10 - 5 = 5 and the other
      // side -5: weights 0.05 and -0.05, which still sum to 0.
      if (takes_part(in, op, nb)) {
        const real f = in.face_weight(k, c);
        w.wx[0] += g.dsx(k, c) * (1.0f - f);
        w.wy[0] += g.dsy(k, c) * (1.0f - f);
        w.wx[k] = g.dsx(k, c) * f;
        w.wy[k] = g.dsy(k, c) * f;
        w.ix[k] = w.iy[k] = nb;
      } else {
        // A dry neighbour is a wall: the cell's own value on the face.
        w.wx[0] += g.dsx(k, c);
        w.wy[0] += g.dsy(k, c);
      }
    }
    real sumx = 0.0f, sumy = 0.0f;
    // Runs past the faces of a cell that has fewer than nfacemax; those entries are 0 since the
    // reset and change nothing.
    for (int j = 0; j <= g.nfacemax; ++j) {
      w.wx[j] /= g.areap(c);
      w.wy[j] /= g.areap(c);
      sumx += w.wx[j];
      sumy += w.wy[j];
    }
    // The shares f cancel in the sum, which leaves the face vectors over the area. A failure
    // therefore points to faces that do not close around the cell, not to the face weights or to
    // dry neighbours.
    if (std::fabs(sumx) > closure_limit || std::fabs(sumy) > closure_limit) {
      diag_error(in.diag, "Problem calculating gradient coefficients", (ff::list() << c << sumx << sumy).str(),
                 weight_list("wcxt: ", w.wx, g.nfacemax), weight_list("wcyt: ", w.wy, g.nfacemax));
    }
    store_stencil(in, op, c, g.nfacemax, w);
  }
}

// Fills the correction weights of the listed cells and does nothing on a grid with neither polygon
// nor joint cells. On a telescoping grid regular cells get weights too, but correct_all applies
// those of the joint cells only.
void gradient_corr_coef(const grad_inputs& in, grad_op& op, int n, const array1<int>& list) {
  const grid_geometry& g = in.g;
  work_arrays w(work_size(g));
  for (int m = 1; m <= n; ++m) {
    const int c = list(m);
    if (skip_dry(in, op, c)) {
      op.ncx(c) = op.ncy(c) = 0;
      continue;
    }
    if (g.ncellpoly > 0) {
      corr_polygon(in, op, c);
    } else if (g.ncelljoint > 0) {
      // corr_joint adds to entry 0 and leaves skipped faces untouched, so it needs cleared arrays;
      // corr_polygon writes straight into the operator.
      w.reset(c);
      corr_joint(in, op, c, w);
    }
  }
}

void gradient_coef_cbfd(const grad_inputs& in, grad_op& op, int n, const array1<int>& list) {
  const grid_geometry& g = in.g;
  if (g.ncellsimple != g.ncells || g.ncellpoly > 0) {
    diag_error(in.diag, "Cannot use CBFD scheme for Telescoping or Unstructured Grids");
  }
  work_arrays w(work_size(g));
  // One axis: the + neighbour at entry kp and the - neighbour at entry km.
  auto axis = [&](int c, int kp, int km, const array1<real>& pos, std::vector<real>& wt, std::vector<int>& ix) {
    // Weights of one derivative from the distances hp and hm to the two neighbours. With both
    // present the three points are exact for a parabola on uneven spacing: hp 10 and hm 20 give 20
    // / (10 * 30) = 0.0667, -10 / (20 * 30) = -0.0167 and -0.05 for the cell. With one neighbour
    // it is the one-sided difference, and with none the weights stay 0 and the derivative has no
    // points.
    const int np = g.cell2cell(kp, c), nm = g.cell2cell(km, c);
    const bool up = takes_part(in, op, np), down = takes_part(in, op, nm);
    const real hp = pos(np) - pos(c), hm = pos(c) - pos(nm);
    ix[kp] = np;
    ix[km] = nm;
    if (up && down) {
      wt[kp] = hm / (hp * (hp + hm));
      wt[km] = -hp / (hm * (hp + hm));
      wt[0] = -(wt[kp] + wt[km]);
    } else if (up) {
      wt[kp] = 1.0f / hp;
      wt[0] = -1.0f / hp;
    } else if (down) {
      wt[km] = -1.0f / hm;
      wt[0] = 1.0f / hm;
    }
  };
  for (int m = 1; m <= n; ++m) {
    const int c = list(m);
    if (skip_dry(in, op, c)) {
      op.nx(c) = op.ny(c) = 0;
      continue;
    }
    w.reset(c);
    // Faces 2 and 4 serve as the + and - sides in x, 1 and 3 in y, so each cell must have its
    // faces stored in that order.
    axis(c, 2, 4, g.x, w.wx, w.ix);
    axis(c, 1, 3, g.y, w.wy, w.iy);
    real sumx = 0.0f, sumy = 0.0f;
    const int hi = g.ncface(c);
    const bool bad_x = relative_sum_fails(w.wx, hi, sumx);
    const bool bad_y = relative_sum_fails(w.wy, hi, sumy);
    if (bad_x || bad_y) {
      diag_error(in.diag, "Problem calculating gradient coefficients", (ff::list() << "Cell: " << c).str(),
                 (ff::list() << "sumwx,sumwy: " << sumx << sumy).str(), weight_list("wcxt(0:ncface(i)):", w.wx, hi),
                 weight_list("wcyt(0:ncface(i)):", w.wy, hi));
    }
    store_stencil(in, op, c, 4, w);
  }
}

// Fits phi_nb - phi_c = gx ex + gy ey to the neighbours by least squares, each equation multiplied
// by 1/d^p, and solves the two normal equations directly. For four neighbours 10 away along the
// axes and p = 2, each weight is 0.01 and av is 0.1 or -0.1, so sxx = syy = 0.02, sxy = 0 and det
// = 0.0004. The + neighbour in x then gets 0.02 * 0.1 * 0.01 / 0.0004 = 0.05, the central
// difference.
void gradient_coef_wls(const grad_inputs& in, grad_op& op, int n, const array1<int>& list) {
  const grid_geometry& g = in.g;
  work_arrays w(work_size(g));
  const int p = in.inv_dist_power;
  for (int m = 1; m <= n; ++m) {
    const int c = list(m);
    if (skip_dry(in, op, c)) {
      op.nx(c) = op.ny(c) = 0;
      continue;
    }
    w.reset(c);
    // The stencil: face neighbours, then (meshes only) extended neighbours.
    int hi = g.ncface(c);
    for (int k = 1; k <= g.ncface(c); ++k) w.ix[k] = w.iy[k] = g.cell2cell(k, c);
    if (g.ncellpoly > 0 && !g.ncell_ext.empty()) {
      // Stops at next_stencil_max, the number of extended neighbours that the working arrays have
      // room for.
      for (int e = 1; e <= g.ncell_ext(c) && e <= next_stencil_max; ++e) {
        ++hi;
        w.ix[hi] = w.iy[hi] = g.cell_ext(e, c);
      }
    }
    real sxx = 0.0f, syy = 0.0f, sxy = 0.0f;
    std::vector<real> wt(static_cast<std::size_t>(hi) + 1, 0.0f), av(wt), bv(wt);
    // Remembers which entries took part, so that the second pass leaves the others at weight 0.
    std::vector<bool> part(static_cast<std::size_t>(hi) + 1, false);
    for (int j = 1; j <= hi; ++j) {
      const int nb = w.ix[j];
      if (!takes_part(in, op, nb)) continue;
      const real ex = g.x(nb) - g.x(c), ey = g.y(nb) - g.y(c);
      const real d = std::sqrt(ex * ex + ey * ey);
      real wj = 1.0f;
      // Power 0 leaves the weight at 1, an unweighted fit. For a higher power the neighbour's
      // centre must differ from the cell's, or d is 0.
      for (int q = 0; q < p; ++q) wj /= d;
      part[j] = true;
      wt[j] = wj;
      av[j] = wj * ex;
      bv[j] = wj * ey;
      sxx += av[j] * av[j];
      syy += bv[j] * bv[j];
      sxy += av[j] * bv[j];
    }
    // Falls to 0 when the neighbours lie on one line through the cell: with both on a 45 degree
    // diagonal, sxx, syy and sxy are equal. Neighbours along x only give syy = 0 and also det = 0,
    // which the strict comparison below rejects.
    const real det = sxx * syy - sxy * sxy;
    // A stencil without spread in two directions (collinear or empty): the
    // test is relative, so it holds for cells of any size.
    if (!(det > collinear_limit * sxx * syy)) {
      // Drying can leave a wet cell with too few neighbours, so there it just gets a zero
      // gradient. In the all-cells operator the wet flags play no part and the cause lies in the
      // grid, so it is an error.
      if (op.kind == 1) {
        op.nx(c) = op.ny(c) = 0;
        continue;
      }
      diag_error(in.diag, "Problem in Cell-based weighted least-squares method", "  Ill conditioned matrix");
    }
    for (int j = 1; j <= hi; ++j) {
      if (!part[j]) continue;
      // wt enters once more because both sides of the normal equations carry the squared weight,
      // and av and bv hold only one factor of it.
      w.wx[j] = (syy * av[j] - sxy * bv[j]) * wt[j] / det;
      w.wy[j] = (sxx * bv[j] - sxy * av[j]) * wt[j] / det;
      // The cell takes minus the sum of the others, since the fit works on differences from its
      // own value.
      w.wx[0] -= w.wx[j];
      w.wy[0] -= w.wy[j];
    }
    real sumx = 0.0f, sumy = 0.0f;
    // Entry 0 was built as minus the others, so what this test can find is rounding that has grown
    // too large against the largest weight.
    const bool bad_x = relative_sum_fails(w.wx, hi, sumx);
    const bool bad_y = relative_sum_fails(w.wy, hi, sumy);
    if (bad_x || bad_y) {
      ff::list weights;
      for (int j = 0; j <= hi; ++j) weights << w.wx[j];
      for (int j = 0; j <= hi; ++j) weights << w.wy[j];
      diag_error(in.diag, "Problem calculating gradient coefficients", (ff::list() << c << sumx << sumy).str(),
                 weights.str());
    }
    store_stencil(in, op, c, hi, w);
  }
}

void gradient_coef_method(const grad_inputs& in, grad_op& op, int n, const array1<int>& list) {
  switch (op.method) {
    case 1: gradient_coef_gg(in, op, n, list); break;
    case 2:
      // The two schemes fill separate arrays of the operator, so both must run over the same list;
      // otherwise the correction would go on using neighbours that have since dried.
      gradient_coef_gg(in, op, n, list);
      gradient_corr_coef(in, op, n, list);
      break;
    case 6: gradient_coef_wls(in, op, n, list); break;
    case 8: gradient_coef_cbfd(in, op, n, list); break;
    default: break;  // no scheme: the card turns such codes into 1
  }
}

// Settles the method, then sizes, allocates and fills both operators. The grid, the face weights
// and the cards must be ready before the call.
void der_init(model_run& run) {
  const grid_geometry& g = run.geometry;
  der_settings& s = run.gradient_cards;
  der_state& d = run.gradients;
  // The schemes tell the two operators apart by kind alone, so it must be set before they run.
  d.grad_op_all.kind = 0;
  d.grad_op_wet.kind = 1;
  if (s.der_method == 2 && ((g.ncelljoint == 0 && g.ncellpoly == 0) || !run.hydro.SKEWNESS_CORRECTION)) {
    // Done before the operators copy the method, so that no correction arrays are allocated and
    // the evaluation, which tests op.method, skips the correction.
    s.der_method = 1;
  }
  for (grad_op* op : {&d.grad_op_all, &d.grad_op_wet}) {
    // grad_op_alloc reads these fields, so they come first.
    op->method = s.der_method;
    op->ncell = g.ncellsD;
    op->nstencil = grad_stencil_size(g, s.der_method);
    grad_op_alloc(g, *op);
  }
  d.update_cells.resize(g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i) d.update_cells(i) = i;
  // Limits the schemes to the active cells, although the list itself is filled up to ncellsD.
  d.nupdate_cells = g.ncells;

  array1<int> all_wet;
  const grad_inputs in{g, run.interp.face_weight, wet_flags(run, all_wet), s.inv_dist_power, run.diag};
  if (s.der_method == 2) {
    gradient_coef_gg(in, d.grad_op_all, d.nupdate_cells, d.update_cells);
    gradient_coef_gg(in, d.grad_op_wet, d.nupdate_cells, d.update_cells);
    gradient_corr_coef(in, d.grad_op_all, d.nupdate_cells, d.update_cells);
    gradient_corr_coef(in, d.grad_op_wet, d.nupdate_cells, d.update_cells);
  } else {
    gradient_coef_method(in, d.grad_op_all, d.nupdate_cells, d.update_cells);
    gradient_coef_method(in, d.grad_op_wet, d.nupdate_cells, d.update_cells);
  }
  // Leaves the list holding only the cells around a difference between iwet and iwet1, with a
  // count of 0 if there is none.
  der_update(run);

  // The ratio limiters need spacing ratios for every regular and joint cell.
  if (s.slope_limiter > 0 && g.ncellpoly == 0 && g.ncellsimple + g.ncelljoint > 0) {
    spacing_ratios(g, d.spacing_ratio_x, d.spacing_ratio_y);
  }
}

// Refills grad_op_wet where wetting or drying changed a stencil: at each cell whose flag differs
// between iwet and iwet1, and at its face neighbours, whose weights depend on whether that cell
// takes part.
void der_update(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  der_state& d = run.gradients;
  d.nupdate_cells = 0;
  // Without both sets of flags there is no change to find; the count stays 0 and the operator
  // keeps its weights.
  if (f.iwet.size() < g.ncellsD || f.iwet1.size() < g.ncellsD) return;
  if (d.update_cells.size() < g.ncellsD) d.update_cells.resize(g.ncellsD, 0);
  std::vector<char>& tag = d.update_tag;
  // One entry more than ncellsD, as cells count from 1 and a neighbour may be a ghost cell.
  tag.assign(static_cast<std::size_t>(g.ncellsD) + 1, 0);
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) == f.iwet1(i)) continue;
    tag[static_cast<std::size_t>(i)] = 1;
    for (int k = 1; k <= g.ncface(i); ++k) tag[static_cast<std::size_t>(g.cell2cell(k, i))] = 1;
  }
  for (int i = 1; i <= g.ncells; ++i) {
    // Collecting from the tags lists a cell once even if several neighbours changed, in rising
    // order, and leaves ghost cells out.
    if (tag[static_cast<std::size_t>(i)]) d.update_cells(++d.nupdate_cells) = i;
  }
  if (d.nupdate_cells > 0) rebuild_wet_over_update_cells(run);
}

// Covers every active cell without comparing flags, so it needs no iwet1.
void der_rebuild_wet(model_run& run) {
  const grid_geometry& g = run.geometry;
  der_state& d = run.gradients;
  if (d.update_cells.size() < g.ncellsD) d.update_cells.resize(g.ncellsD, 0);
  for (int i = 1; i <= g.ncells; ++i) d.update_cells(i) = i;
  d.nupdate_cells = g.ncells;
  rebuild_wet_over_update_cells(run);
}

// ---- Evaluation --------------------------------------------------------------

void gradient_limited(const grid_geometry& g, der_state& d, const grad_op& op, int code,
                      const array1<real>& phi, array1<real>& dphidx, array1<real>& dphidy) {
  // The loop below overwrites the arrays, so the previous gradient is saved first. The caller
  // should therefore hand in the arrays of the same field each time; if they hold zeros, the
  // correction adds nothing.
  if (op.method == 2) {
    d.prev_x = dphidx;
    d.prev_y = dphidy;
  }
  for (int i = 1; i <= g.ncells; ++i) {
    dphidx(i) = stencil_sum(op.nx(i), op.idx_x, op.wx, i, phi);
    dphidy(i) = stencil_sum(op.ny(i), op.idx_y, op.wy, i, phi);
  }
  // The correction comes before the limiter, which then bounds the gradient that the caller
  // receives.
  if (op.method == 2) correct_all(g, op, d.prev_x, d.prev_y, dphidx, dphidy);
  if (code >= 1 && code <= 8) apply_limiter(g, d.spacing_ratio_x, d.spacing_ratio_y, phi, code, dphidx, dphidy);
}

void gradient_vector_limited(const grid_geometry& g, der_state& d, const grad_op& op, int code,
                             const array1<real>& u, const array1<real>& v, array1<real>& dudx,
                             array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy) {
  // Both fields are saved before either is evaluated, each in its own pair of scratch arrays.
  if (op.method == 2) {
    d.prev_x = dudx;
    d.prev_y = dudy;
    d.prev_vx = dvdx;
    d.prev_vy = dvdy;
  }
  for (int i = 1; i <= g.ncells; ++i) {
    dudx(i) = stencil_sum(op.nx(i), op.idx_x, op.wx, i, u);
    dvdx(i) = stencil_sum(op.nx(i), op.idx_x, op.wx, i, v);
    dudy(i) = stencil_sum(op.ny(i), op.idx_y, op.wy, i, u);
    dvdy(i) = stencil_sum(op.ny(i), op.idx_y, op.wy, i, v);
  }
  if (op.method == 2) {
    correct_all(g, op, d.prev_x, d.prev_y, dudx, dudy);
    correct_all(g, op, d.prev_vx, d.prev_vy, dvdx, dvdy);
  }
  // Needs no test of the code here, as apply_limiter_uv returns at once for codes outside 1 to 6.
  apply_limiter_uv(g, d.spacing_ratio_x, d.spacing_ratio_y, u, v, code, dudx, dudy, dvdx, dvdy);
}

void gradient_limited_b(const grid_geometry& g, der_state& d, const grad_op& op, int code,
                        const array1<real>& phi, array1<real>& dphidx, array1<real>& dphidy) {
  if (g.ncellpoly > 0) {
    gradient_limited(g, d, op, code, phi, dphidx, dphidy);
    return;
  }
  // The whole arrays are copied although only joint cells are written: the correction of a joint
  // cell also reads the gradient of its neighbours, which may be regular cells.
  if (op.method == 2) {
    d.prev_x = dphidx;
    d.prev_y = dphidy;
  }
  for (int n = 1; n <= g.ncelljoint; ++n) {
    const int c = g.joint_cells(n);
    dphidx(c) = stencil_sum(op.nx(c), op.idx_x, op.wx, c, phi);
    dphidy(c) = stencil_sum(op.ny(c), op.idx_y, op.wy, c, phi);
  }
  // Without polygon cells this corrects just the joint cells evaluated above; the other entries
  // stay as the caller passed them.
  if (op.method == 2) correct_all(g, op, d.prev_x, d.prev_y, dphidx, dphidy);
}

void gradient_limited(model_run& run, const grad_op& op, int code, const array1<real>& phi,
                      array1<real>& dphidx, array1<real>& dphidy) {
  gradient_limited(run.geometry, run.gradients, op, code, phi, dphidx, dphidy);
}

void gradient_vector_limited(model_run& run, const grad_op& op, int code, const array1<real>& u,
                             const array1<real>& v, array1<real>& dudx, array1<real>& dudy, array1<real>& dvdx,
                             array1<real>& dvdy) {
  gradient_vector_limited(run.geometry, run.gradients, op, code, u, v, dudx, dudy, dvdx, dvdy);
}

void apply_limiter(model_run& run, const array1<real>& phi, int code, array1<real>& dphidx,
                   array1<real>& dphidy) {
  // The spacing ratios exist only if der_init ran with a limiter set on a grid without polygon
  // cells.
  apply_limiter(run.geometry, run.gradients.spacing_ratio_x, run.gradients.spacing_ratio_y, phi, code, dphidx, dphidy);
}

void cell_ddx(const grad_op& op, int i, const array1<real>& phi, real& g) {
  g = stencil_sum(op.nx(i), op.idx_x, op.wx, i, phi);
}

void cell_ddy(const grad_op& op, int i, const array1<real>& phi, real& g) {
  g = stencil_sum(op.ny(i), op.idx_y, op.wy, i, phi);
}

void cell_gradient(const grad_op& op, int i, const array1<real>& phi, real& gx, real& gy) {
  cell_ddx(op, i, phi, gx);
  cell_ddy(op, i, phi, gy);
}

void cell_ddx_ddy(const grad_op& op, int i, const array1<real>& a, const array1<real>& b, real& ga, real& gb) {
  ga = stencil_sum(op.nx(i), op.idx_x, op.wx, i, a);
  gb = stencil_sum(op.ny(i), op.idx_y, op.wy, i, b);
}

void ddx_ddy_all(const grid_geometry& g, const grad_op& op, const array1<real>& a, const array1<real>& b,
                 array1<real>& ga, array1<real>& gb) {
  // ga and gb must not be the same arrays as a or b: later cells read the field values of earlier
  // ones, which would already be overwritten.
  for (int i = 1; i <= g.ncells; ++i) cell_ddx_ddy(op, i, a, b, ga(i), gb(i));
}

real face_normal_derivative(const grid_geometry& g, int i, int k, const array1<real>& phi,
                            const array1<real>& dphidx, const array1<real>& dphidy) {
  const int n = g.cell2cell(k, i);
  const real d = g.dn(k, i);
  // Gradients are evaluated up to ncells only, so there is none to reconstruct with on the ghost
  // side.
  if (n > g.ncells) return (phi(n) - phi(i)) / d;
  const int kb = g.face_back(k, i);
  // Each value is first moved by its own vector and gradient. With phi 12 and 10, shifts of 0.3
  // and 0.1 and d = 20, the result is (12.3 - 10.1) / 20 = 0.11.
  return (phi(n) + g.rpx(kb, n) * dphidx(n) + g.rpy(kb, n) * dphidy(n) - phi(i) - g.rpx(k, i) * dphidx(i) -
          g.rpy(k, i) * dphidy(i)) /
         d;
}

}  // namespace xur
