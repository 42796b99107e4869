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

void ilut_factor(solver_settings& s, int n, int& ierr) {
  solver_workspace& ws = s.work;
  ierr = 0;
  if (n < 1) return;
  const int lfil = s.ilut_fill;
  const real droptol = s.ilut_droptol;
  const real permtol = s.ilut_permtol;

  ws.ilu_upper_start.resize(n, 0);
  ws.ilu_perm.resize(2 * n, 0);
  ws.ilu_row.resize(n + 1, 0.0f);
  ws.ilu_pos.resize(2 * n, 0);  // 1..n column of each work-row slot, n+1..2n slot of each column
  // First made here, at the size of the matrix: the factors of most
  // matrices drop to about that, and the storage grows when they need more.
  if (!ensure_factor_room(ws, static_cast<long long>(n) + 2 + s.csr_nnz)) {
    ierr = 1;
    return;
  }
  array1<real>& w = ws.ilu_row;
  array1<int>& jw = ws.ilu_pos;
  array1<int>& perm = ws.ilu_perm;
  for (int k = 1; k <= n; ++k) {
    perm(k) = k;
    perm(n + k) = k;
    jw(n + k) = 0;
  }
  ws.ilu_permuted = false;
  ws.ilu_index(1) = n + 2;
  int ju0 = n + 2;  // next free position of the factors

  for (int ii = 1; ii <= n; ++ii) {
    // Load row ii under the current column numbering.
    const int j1 = ws.csr_row_start(ii), j2 = ws.csr_row_start(ii + 1) - 1;
    real tnorm = 0.0f;
    for (int q = j1; q <= j2; ++q) tnorm += std::fabs(ws.csr_values(q));
    tnorm /= static_cast<real>(j2 - j1 + 1);

    int lenl = 0, lenu = 1;
    jw(ii) = ii;
    w(ii) = 0.0f;
    jw(n + ii) = ii;
    for (int q = j1; q <= j2; ++q) {
      const int c = perm(n + ws.csr_columns(q));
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

    // Eliminate the L entries in ascending column order.
    int len = 0;  // kept multipliers, stored at the front of the work row
    for (int jj = 1; jj <= lenl; ++jj) {
      int jrow = jw(jj), k = jj;
      for (int j = jj + 1; j <= lenl; ++j)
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
      if (std::fabs(fact) <= droptol) continue;
      for (int q = ws.ilu_upper_start(jrow); q < ws.ilu_index(jrow + 1); ++q) {
        const real sv = fact * ws.ilu_values(q);
        const int j = perm(n + ws.ilu_index(q));  // stored in cell numbering
        const int jpos = jw(n + j);
        if (j >= ii) {
          if (jpos == 0) {
            const int slot = ii + lenu;
            ++lenu;
            jw(slot) = j;
            jw(n + j) = slot;
            w(slot) = -sv;
          } else {
            w(jpos) -= sv;
          }
        } else {
          if (jpos == 0) {
            ++lenl;
            jw(lenl) = j;
            jw(n + j) = lenl;
            w(lenl) = -sv;
          } else {
            w(jpos) -= sv;
          }
        }
      }
      ++len;
      w(len) = fact;
      jw(len) = jrow;
    }
    for (int k = 1; k <= lenu; ++k) jw(n + jw(ii + k - 1)) = 0;

    // L part: the lfil largest multipliers, columns in cell numbering.
    const int nl = std::min(len, lfil);
    quick_split(&w(1), &jw(1), len, nl);
    // Room for this row's L entries and at most lfil - 1 U entries.
    if (!ensure_factor_room(ws, static_cast<long long>(ju0) + nl + std::max(lfil - 1, 0) + 1)) {
      ierr = 1;
      return;
    }
    for (int k = 1; k <= nl; ++k) {
      ws.ilu_values(ju0) = w(k);
      ws.ilu_index(ju0) = perm(jw(k));
      ++ju0;
    }
    ws.ilu_upper_start(ii) = ju0;

    // U part: drop the small entries, keep the largest.
    int kept = 0;
    for (int k = 1; k <= lenu - 1; ++k) {
      if (std::fabs(w(ii + k)) > droptol * tnorm) {
        ++kept;
        w(ii + kept) = w(ii + k);
        jw(ii + kept) = jw(ii + k);
      }
    }
    const int ncut = std::min(kept + 1, lfil);
    if (kept >= 1) quick_split(&w(ii + 1), &jw(ii + 1), kept, ncut);

    // Pivot: a U entry much larger than the diagonal takes its place.
    int imax = ii;
    real xmax = std::fabs(w(ii));
    const real xmax0 = xmax;
    for (int k = ii + 1; k <= ii + ncut - 1; ++k) {
      const real t = std::fabs(w(k));
      if (t > xmax && t * permtol > xmax0) {
        imax = k;
        xmax = t;
      }
    }
    if (imax != ii) {
      std::swap(w(ii), w(imax));
      const int j = jw(imax);
      std::swap(perm(ii), perm(j));
      perm(n + perm(ii)) = ii;
      perm(n + perm(j)) = j;
      ws.ilu_permuted = true;
    }

    for (int k = ii + 1; k <= ii + ncut - 1; ++k) {
      ws.ilu_index(ju0) = perm(jw(k));
      ws.ilu_values(ju0) = w(k);
      ++ju0;
    }
    if (w(ii) == 0.0f) w(ii) = (droptol + 0.0001f) * tnorm;
    ws.ilu_values(ii) = 1.0f / w(ii);
    ws.ilu_index(ii + 1) = ju0;
  }

  // Factor columns into the pivoted numbering; the pattern keeps the cells'.
  if (ws.ilu_permuted)
    for (int k = ws.ilu_index(1); k < ws.ilu_index(n + 1); ++k) ws.ilu_index(k) = perm(n + ws.ilu_index(k));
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
