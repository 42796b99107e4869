#include "numerics/ilut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "grid/grid_record.h"
#include "numerics/solver_settings.h"

namespace xur {

namespace {

// The face of cell i whose neighbour c is the smallest in (lo, hi], or 0.
int next_face(const grid_geometry& g, int i, int lo, int hi) {
  int best = 0, best_c = 0;
  for (int k = 1; k <= g.ncface(i); ++k) {
    const int c = g.cell2cell(k, i);
    if (c > lo && c <= hi && (best == 0 || c < best_c)) {
      best = k;
      best_c = c;
    }
  }
  return best;
}

// Grows the factor storage so that it holds at least `need` entries, by
// half its size at a time. The storage is positioned by int, so a need
// beyond what an int counts cannot be met: false.
bool ensure_factor_room(solver_workspace& w, long long need) {
  constexpr long long most = std::numeric_limits<int>::max();
  if (need > most) return false;
  if (need <= w.ilu_values.size() && need <= w.ilu_index.size()) return true;
  const long long have = w.ilu_values.size();
  const long long size = std::min(most, std::max(need, have + have / 2));
  w.ilu_values.vec().resize(static_cast<std::size_t>(size), 0.0f);
  w.ilu_index.vec().resize(static_cast<std::size_t>(size), 0);
  return true;
}

}  // namespace

void csr_structure(solver_settings& s, const grid_geometry& g) {
  solver_workspace& w = s.work;
  const int n = g.ncells;
  const int nf = g.nfacemax;
  w.csr_row_start.resize(n + 1, 0);
  w.csr_diag_pos.resize(n, -1);
  w.csr_lower_faces.resize(n, nf, 0);
  w.csr_upper_faces.resize(n, nf, 0);
  w.csr_face_pos.resize(n, nf + 1, 0);
  w.csr_lower_count.resize(n, 0);
  w.csr_upper_count.resize(n, 0);
  // krylov_alloc has checked that the pattern's entries are counted by an int.
  const int capacity = static_cast<int>(std::max(static_cast<long long>(n) * (nf + 1), 1LL));
  w.csr_columns.resize(capacity, 0);
  if (w.csr_values.size() < capacity) w.csr_values.resize(capacity, 0.0f);

  int p = 1;
  w.csr_row_start(1) = 1;
  for (int i = 1; i <= n; ++i) {
    int l = 0;
    for (int prev = 0, k; (k = next_face(g, i, prev, i - 1)) != 0; prev = g.cell2cell(k, i)) {
      w.csr_columns(p++) = g.cell2cell(k, i);
      w.csr_lower_faces(i, ++l) = k;
    }
    w.csr_lower_count(i) = l;
    w.csr_columns(p++) = i;
    l = 0;
    for (int prev = i, k; (k = next_face(g, i, prev, n)) != 0; prev = g.cell2cell(k, i)) {
      w.csr_columns(p++) = g.cell2cell(k, i);
      w.csr_upper_faces(i, ++l) = k;
    }
    w.csr_upper_count(i) = l;
    w.csr_row_start(i + 1) = p;
  }
  s.csr_nnz = p - 1;

  for (int i = 1; i <= n; ++i) {
    w.csr_diag_pos(i) = -1;
    for (int q = w.csr_row_start(i); q < w.csr_row_start(i + 1); ++q)
      if (w.csr_columns(q) == i) w.csr_diag_pos(i) = q;
  }
  for (int i = 1; i <= n; ++i) {
    const int start = w.csr_row_start(i);
    for (int l = 1; l <= w.csr_lower_count(i); ++l) w.csr_face_pos(i, w.csr_lower_faces(i, l) + 1) = start + l - 1;
    const int diag = start + w.csr_lower_count(i);
    w.csr_face_pos(i, 1) = diag;
    for (int l = 1; l <= w.csr_upper_count(i); ++l) w.csr_face_pos(i, w.csr_upper_faces(i, l) + 1) = diag + l;
  }
}

void csr_values_gmres(solver_workspace& w, const grid_geometry& g, const array2<real>& acoef,
                      const array1<real>& ap) {
  for (int i = 1; i <= g.ncells; ++i) {
    for (int l = 1; l <= w.csr_lower_count(i); ++l) {
      const int k = w.csr_lower_faces(i, l);
      w.csr_values(w.csr_face_pos(i, k + 1)) = -acoef(k, i);
    }
    w.csr_values(w.csr_face_pos(i, 1)) = ap(i);
    for (int l = 1; l <= w.csr_upper_count(i); ++l) {
      const int k = w.csr_upper_faces(i, l);
      w.csr_values(w.csr_face_pos(i, k + 1)) = -acoef(k, i);
    }
  }
}

void csr_values_ilut(solver_workspace& w, const grid_geometry& g, const array2<real>& acoef,
                     const array1<real>& ap) {
  int p = 1;
  for (int i = 1; i <= g.ncells; ++i) {
    for (int l = 1; l <= w.csr_lower_count(i); ++l) w.csr_values(p++) = -acoef(w.csr_lower_faces(i, l), i);
    w.csr_values(p++) = ap(i);
    for (int l = 1; l <= w.csr_upper_count(i); ++l) w.csr_values(p++) = -acoef(w.csr_upper_faces(i, l), i);
  }
}

void quick_split(real* a1, int* ind1, int n, int ncut) {
  if (ncut < 1 || ncut > n) return;
  real* a = a1 - 1;  // 1-based views
  int* ind = ind1 - 1;
  int first = 1, last = n;
  for (;;) {
    int mid = first;
    const real key = std::fabs(a[first]);
    for (int j = first + 1; j <= last; ++j) {
      if (std::fabs(a[j]) > key) {
        ++mid;
        std::swap(a[mid], a[j]);
        std::swap(ind[mid], ind[j]);
      }
    }
    std::swap(a[mid], a[first]);
    std::swap(ind[mid], ind[first]);
    if (mid == ncut) return;
    if (mid > ncut)
      last = mid - 1;
    else
      first = mid + 1;
  }
}

namespace {

// What the stages of one factorisation share: the matrix and the factors,
// the work row w with jw (slots 1..n hold the column of each slot, n+1..2n
// the slot of each column, 0 when it has none) and the column
// permutation perm (1..n the cell of each pivoted column, n+1..2n the
// pivoted column of each cell).
struct ilut_scope {
  solver_workspace& ws;
  array1<real>& w;
  array1<int>& jw;
  array1<int>& perm;
  int n = 0;
  int lfil = 0;
  real droptol = 0.0f, permtol = 0.0f;
};

// Row ii in the work row: its L part in slots 1..lenl, the diagonal in
// slot ii, its U part in slots ii + 1 .. ii + lenu - 1; len multipliers
// kept at the front after the elimination.
struct work_row {
  int ii = 0;
  int lenl = 0, lenu = 1;
  int len = 0;
  real tnorm = 0.0f;  // mean magnitude of the row's entries
};

// Sizes the work and makes the factor storage, at the size of the matrix:
// the factors of most matrices drop to about that, and the storage grows
// when they need more. False when even that cannot be positioned.
bool start_factors(const ilut_scope& s, int nnz) {
  solver_workspace& ws = s.ws;
  const int n = s.n;
  ws.ilu_upper_start.resize(n, 0);
  ws.ilu_perm.resize(2 * n, 0);
  ws.ilu_row.resize(n + 1, 0.0f);
  ws.ilu_pos.resize(2 * n, 0);  // 1..n column of each work-row slot, n+1..2n slot of each column
  if (!ensure_factor_room(ws, static_cast<long long>(n) + 2 + nnz)) return false;
  for (int k = 1; k <= n; ++k) {
    s.perm(k) = k;
    s.perm(n + k) = k;
    s.jw(n + k) = 0;
  }
  ws.ilu_permuted = false;
  ws.ilu_index(1) = n + 2;
  return true;
}

// Loads row ii of the matrix under the current column numbering.
inline void load_row(const ilut_scope& s, work_row& row) {
  const solver_workspace& ws = s.ws;
  array1<real>& w = s.w;
  array1<int>& jw = s.jw;
  const int n = s.n, ii = row.ii;
  const int j1 = ws.csr_row_start(ii), j2 = ws.csr_row_start(ii + 1) - 1;
  real tnorm = 0.0f;
  for (int q = j1; q <= j2; ++q) tnorm += std::fabs(ws.csr_values(q));
  tnorm /= static_cast<real>(j2 - j1 + 1);
  row.tnorm = tnorm;

  int lenl = 0, lenu = 1;
  jw(ii) = ii;
  w(ii) = 0.0f;
  jw(n + ii) = ii;
  for (int q = j1; q <= j2; ++q) {
    const int c = s.perm(n + ws.csr_columns(q));
    const real t = ws.csr_values(q);
    if (c < ii) {
      ++lenl;
      jw(lenl) = c;
      w(lenl) = t;
      jw(n + c) = lenl;
    } else if (c == ii) {
      w(ii) = t;
    } else {
      const int slot = ii + lenu;
      ++lenu;
      jw(slot) = c;
      w(slot) = t;
      jw(n + c) = slot;
    }
  }
  row.lenl = lenl;
  row.lenu = lenu;
}

// Subtracts fact times the U row of jrow from the work row; a column new
// to the row takes the next slot of its part.
inline void subtract_row(const ilut_scope& s, work_row& row, int jrow, real fact) {
  const solver_workspace& ws = s.ws;
  array1<real>& w = s.w;
  array1<int>& jw = s.jw;
  const int n = s.n, ii = row.ii;
  for (int q = ws.ilu_upper_start(jrow); q < ws.ilu_index(jrow + 1); ++q) {
    const real sv = fact * ws.ilu_values(q);
    const int j = s.perm(n + ws.ilu_index(q));  // stored in cell numbering
    const int jpos = jw(n + j);
    if (j >= ii) {
      if (jpos == 0) {
        const int slot = ii + row.lenu;
        ++row.lenu;
        jw(slot) = j;
        jw(n + j) = slot;
        w(slot) = -sv;
      } else {
        w(jpos) -= sv;
      }
    } else {
      if (jpos == 0) {
        ++row.lenl;
        jw(row.lenl) = j;
        jw(n + j) = row.lenl;
        w(row.lenl) = -sv;
      } else {
        w(jpos) -= sv;
      }
    }
  }
}

// Eliminates the L entries in ascending column order, keeping the
// multipliers above the drop tolerance at the front of the work row.
inline void eliminate_lower(const ilut_scope& s, work_row& row) {
  const solver_workspace& ws = s.ws;
  array1<real>& w = s.w;
  array1<int>& jw = s.jw;
  const int n = s.n;
  int len = 0;
  for (int jj = 1; jj <= row.lenl; ++jj) {
    int jrow = jw(jj), k = jj;
    for (int j = jj + 1; j <= row.lenl; ++j)
      if (jw(j) < jrow) {
        jrow = jw(j);
        k = j;
      }
    if (k != jj) {
      std::swap(jw(jj), jw(k));
      jw(n + jrow) = jj;
      jw(n + jw(k)) = k;
      std::swap(w(jj), w(k));
    }
    jw(n + jrow) = 0;
    const real fact = w(jj) * ws.ilu_values(jrow);
    if (std::fabs(fact) <= s.droptol) continue;
    subtract_row(s, row, jrow, fact);
    ++len;
    w(len) = fact;
    jw(len) = jrow;
  }
  for (int k = 1; k <= row.lenu; ++k) jw(n + jw(row.ii + k - 1)) = 0;
  row.len = len;
}

// The L part: the lfil largest multipliers, columns in cell numbering.
// False when the storage cannot grow to hold them and the U part.
inline bool store_lower(const ilut_scope& s, const work_row& row, int& ju0) {
  solver_workspace& ws = s.ws;
  const int nl = std::min(row.len, s.lfil);
  quick_split(&s.w(1), &s.jw(1), row.len, nl);
  // Room for this row's L entries and at most lfil - 1 U entries.
  if (!ensure_factor_room(ws, static_cast<long long>(ju0) + nl + std::max(s.lfil - 1, 0) + 1)) return false;
  for (int k = 1; k <= nl; ++k) {
    ws.ilu_values(ju0) = s.w(k);
    ws.ilu_index(ju0) = s.perm(s.jw(k));
    ++ju0;
  }
  ws.ilu_upper_start(row.ii) = ju0;
  return true;
}

// The U part: drops the entries at or below droptol times the row's mean,
// brings the largest forward; returns how many slots from the diagonal on
// are kept (the diagonal and at most lfil - 1 others).
inline int keep_largest_upper(const ilut_scope& s, const work_row& row) {
  array1<real>& w = s.w;
  array1<int>& jw = s.jw;
  const int ii = row.ii;
  int kept = 0;
  for (int k = 1; k <= row.lenu - 1; ++k) {
    if (std::fabs(w(ii + k)) > s.droptol * row.tnorm) {
      ++kept;
      w(ii + kept) = w(ii + k);
      jw(ii + kept) = jw(ii + k);
    }
  }
  const int ncut = std::min(kept + 1, s.lfil);
  if (kept >= 1) quick_split(&w(ii + 1), &jw(ii + 1), kept, ncut);
  return ncut;
}

// Pivot: a kept U entry much larger than the diagonal (by the factor
// permtol) takes its place, and the two columns exchange their numbers.
inline void pivot_row(const ilut_scope& s, const work_row& row, int ncut) {
  array1<real>& w = s.w;
  array1<int>& perm = s.perm;
  const int n = s.n, ii = row.ii;
  int imax = ii;
  real xmax = std::fabs(w(ii));
  const real xmax0 = xmax;
  for (int k = ii + 1; k <= ii + ncut - 1; ++k) {
    const real t = std::fabs(w(k));
    if (t > xmax && t * s.permtol > xmax0) {
      imax = k;
      xmax = t;
    }
  }
  if (imax != ii) {
    std::swap(w(ii), w(imax));
    const int j = s.jw(imax);
    std::swap(perm(ii), perm(j));
    perm(n + perm(ii)) = ii;
    perm(n + perm(j)) = j;
    s.ws.ilu_permuted = true;
  }
}

// Stores the kept U entries and the inverse of the diagonal (a zero pivot
// replaced by a small multiple of the row's mean).
inline void store_upper(const ilut_scope& s, const work_row& row, int ncut, int& ju0) {
  solver_workspace& ws = s.ws;
  array1<real>& w = s.w;
  const int ii = row.ii;
  for (int k = ii + 1; k <= ii + ncut - 1; ++k) {
    ws.ilu_index(ju0) = s.perm(s.jw(k));
    ws.ilu_values(ju0) = w(k);
    ++ju0;
  }
  if (w(ii) == 0.0f) w(ii) = (s.droptol + 0.0001f) * row.tnorm;
  ws.ilu_values(ii) = 1.0f / w(ii);
  ws.ilu_index(ii + 1) = ju0;
}

}  // namespace

void ilut_factor(solver_settings& s, int n, int& ierr) {
  solver_workspace& ws = s.work;
  ierr = 0;
  if (n < 1) return;
  const ilut_scope f{ws, ws.ilu_row, ws.ilu_pos, ws.ilu_perm, n, s.ilut_fill, s.ilut_droptol, s.ilut_permtol};
  if (!start_factors(f, s.csr_nnz)) {
    ierr = 1;
    return;
  }
  int ju0 = n + 2;  // next free position of the factors
  for (int ii = 1; ii <= n; ++ii) {
    work_row row;
    row.ii = ii;
    load_row(f, row);
    eliminate_lower(f, row);
    if (!store_lower(f, row, ju0)) {
      ierr = 1;
      return;
    }
    const int ncut = keep_largest_upper(f, row);
    pivot_row(f, row, ncut);
    store_upper(f, row, ncut, ju0);
  }

  // Factor columns into the pivoted numbering; the pattern keeps the cells'.
  if (ws.ilu_permuted)
    for (int k = ws.ilu_index(1); k < ws.ilu_index(n + 1); ++k) ws.ilu_index(k) = ws.ilu_perm(n + ws.ilu_index(k));
}

void lu_solve(solver_workspace& w, int n, const real* y1, real* x1) {
  if (n < 1) return;
  // With exchanged columns the triangular solves give the result in the
  // pivoted numbering; it is solved into scratch and put back per cell.
  real* z = x1 - 1;
  if (w.ilu_permuted) {
    if (w.lu_tmp.size() < n) w.lu_tmp.resize(n, 0.0f);
    z = w.lu_tmp.data() - 1;
  }
  const real* y = y1 - 1;
  for (int i = 1; i <= n; ++i) {
    real s = y[i];
    for (int k = w.ilu_index(i); k < w.ilu_upper_start(i); ++k) s -= w.ilu_values(k) * z[w.ilu_index(k)];
    z[i] = s;
  }
  for (int i = n; i >= 1; --i) {
    real s = z[i];
    for (int k = w.ilu_upper_start(i); k < w.ilu_index(i + 1); ++k) s -= w.ilu_values(k) * z[w.ilu_index(k)];
    z[i] = w.ilu_values(i) * s;
  }
  if (w.ilu_permuted) {
    real* x = x1 - 1;
    for (int k = 1; k <= n; ++k) x[w.ilu_perm(k)] = z[k];
  }
}

}  // namespace xur
