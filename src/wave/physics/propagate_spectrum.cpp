#include "wave/physics/propagate_spectrum.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "frame/diag.h"
#include "run/model_run.h"
#include "wave/physics/column_radiation_stress.h"
#include "wave/physics/column_results.h"
#include "wave/physics/column_state.h"
#include "wave/physics/solve_column.h"

namespace xur {

namespace {

constexpr real dry = 0.01f;  // m
constexpr real floor_energy = 1.0e-15f;

struct march_view {
  model_run& run;
  wave_model& wave;
  wave_pass& pass;
  wave_column_state& col;
  int ni, nj, nf, d1, d2;

  explicit march_view(model_run& r)
      : run(r),
        wave(r.wave),
        pass(r.wave.pass),
        col(r.wave_column),
        ni(r.wave.grid.ni),
        nj(r.wave.grid.nj),
        nf(r.wave.pass.nf),
        d1(r.wave.pass.dir_first),
        d2(r.wave.pass.dir_last) {}

  void scale_row(int j, real factor) {
    for (int d = d1; d <= d2; ++d) {
      for (int f = 1; f <= nf; ++f) col.col_spectrum(j, f, d) *= factor;
    }
    col.row_energy_sum(j) *= factor;
  }
  // Row `to` takes factor times the spectrum and sum of row `from`.
  void copy_row(int from, int to, real factor = 1.0f) {
    for (int d = d1; d <= d2; ++d) {
      for (int f = 1; f <= nf; ++f) col.col_spectrum(to, f, d) = factor * col.col_spectrum(from, f, d);
    }
    col.row_energy_sum(to) = factor * col.row_energy_sum(from);
  }
};

// Under a steady wind in a second view, a row may not grow sideways from
// its neighbour by more than a small factor, and the first wet cell behind
// land holds at most a height of 0.4 h.
void lateral_growth_limit(march_view& m, int i) {
  const real W = m.wave.spectrum.rec_wind_speed;
  const real r = 1.02f + 0.001f * W * std::fabs(std::sin(m.col.inputs.rec_wind_dir));
  array1<real>& M = m.col.row_energy_sum;
  const array2<real>& h = m.pass.depth_oriented;
  for (int j = 1; j <= m.nj - 1; ++j) {
    if (std::sin(m.col.row_peak_dir(j + 1)) > 0.0f && M(j + 1) >= 0.001f && h(i, j) >= 1.0f && M(j) >= 0.01f &&
        M(j + 1) / M(j) > r) {
      m.copy_row(j, j + 1, r);
    }
  }
  for (int j = m.nj; j >= 2; --j) {
    if (std::sin(m.col.row_peak_dir(j - 1)) < 0.0f && M(j - 1) >= 0.001f && h(i, j) >= 1.0f && M(j) >= 0.01f &&
        M(j - 1) / M(j) > r) {
      m.copy_row(j, j - 1, r);
    }
  }
  for (int j = 1; j <= m.nj; ++j) {
    const real hh = h(i, j);
    if (h(i - 1, j) < dry && hh >= 0.1f && M(j) > 0.0f && std::sqrt(M(j)) / hh > 0.1f) {
      m.scale_row(j, 0.01f * hh * hh / M(j));
    }
  }
}

// A column that follows the last solved one directly may not outgrow it by
// more than the rules allow: against the incident height in column 1, and
// against the height of the column behind from the second on.
void growth_limits(march_view& m, int i) {
  const real W = m.wave.spectrum.rec_wind_speed;
  array1<real>& M = m.col.row_energy_sum;
  const array2<real>& h = m.pass.depth_oriented;
  const array2<real>& H = m.wave.results.prop_height;
  for (int j = 1; j <= m.nj; ++j) {
    if (h(i, j) < dry) continue;
    const real hs = 4.0f * std::sqrt(std::max(M(j), floor_energy));
    if (W >= 0.1f && i == 1) {
      if (m.wave.options.ibnd != 0) continue;
      const real hin = m.pass.row_height_ref(j);
      if (hin > 0.0f && hs / hin >= 1.2f) {
        const real ratio = hs / hin;
        m.scale_row(j, 1.0f / (ratio * ratio));
        M(j) = (hin / 4.0f) * (hin / 4.0f);
      }
    } else if (W >= 0.1f) {
      if (M(j) < 1.0e-5f) continue;
      real hp = H(i - 1, j);
      if (hp / hs > 0.85f) continue;
      if (h(i - 1, j) < dry) {
        hp = 0.5f;
      } else if (hp < 0.012f) {
        if (h(i, j) < 0.1f) continue;
        hp = 0.012f;
      }
      if (hs / hp >= 1.5f) {
        m.scale_row(j, 2.0f * (hp / hs) * (hp / hs));
        M(j) = 2.0f * (hp / 4.0f) * (hp / 4.0f);
      }
    } else if (i >= 2) {
      const real hp = H(i - 1, j);
      if (hs >= 0.5f && hp >= 0.5f && hs / hp >= 1.15f) {
        m.scale_row(j, 1.32f * (hp / hs) * (hp / hs));
        M(j) = 1.32f * (hp / 4.0f) * (hp / 4.0f);
      }
    }
  }
}

// Cells on the edge of a blocked area take the spectrum of the row beside
// them that faces the open water.
void block_cells(march_view& m, int i) {
  const array2<int>& t = m.pass.cell_type;
  for (int j = 5; j <= m.nj - 4; ++j) {
    if (t(i, j) != cell_side) continue;
    if (t(i, j + 1) == cell_land) m.copy_row(j - 1, j);
    if (t(i, j - 1) == cell_land) m.copy_row(j + 1, j);
  }
}

// The first row keeps to the second when their mean wavenumbers part by
// more than 5 %.
void first_row_check(march_view& m) {
  if (m.nj < 2) return;
  const int bins = m.d2 - m.d1 + 1;
  if (bins < 1 || m.nf < 1) {
    m.col.row_energy_sum(1) = m.col.row_energy_sum(2);
    return;
  }
  real a = 0.0f, b = 0.0f;
  for (int d = m.d1; d <= m.d2; ++d) {
    for (int f = 1; f <= m.nf; ++f) {
      a += m.col.col_wavenumber(1, f, d);
      b += m.col.col_wavenumber(2, f, d);
    }
  }
  const real n = static_cast<real>(m.nf * bins);
  a /= n;
  b /= n;
  if (b != 0.0f && std::fabs(a / b - 1.0f) <= 0.05f) return;
  if (b == 0.0f && a == 0.0f) return;
  for (int d = m.d1; d <= m.d2; ++d) {
    for (int f = 1; f <= m.nf; ++f) m.col.col_wavenumber(1, f, d) = m.col.col_wavenumber(2, f, d);
  }
  m.copy_row(2, 1);
}

// The spectrum and sums of the last solved column take the place of the
// solved one, and the previous-column arrays the increment per column.
void start_interpolation(march_view& m, int s) {
  const real inv = 1.0f / static_cast<real>(s);
  for (int d = m.d1; d <= m.d2; ++d) {
    for (int f = 1; f <= m.nf; ++f) {
      for (int j = 1; j <= m.nj; ++j) {
        const real e_new = m.col.col_spectrum(j, f, d), e_old = m.col.col_spectrum_prev(j, f, d);
        m.col.col_spectrum(j, f, d) = e_old;
        m.col.col_spectrum_prev(j, f, d) = (e_new - e_old) * inv;
      }
    }
  }
  for (int j = 1; j <= m.nj; ++j) {
    const real m_new = m.col.row_energy_sum(j), m_old = m.col.row_energy_prev(j);
    m.col.row_energy_sum(j) = m_old;
    m.col.row_energy_prev(j) = (m_new - m_old) * inv;
  }
}

void add_increment(march_view& m) {
  for (int d = m.d1; d <= m.d2; ++d) {
    for (int f = 1; f <= m.nf; ++f) {
      for (int j = 1; j <= m.nj; ++j) m.col.col_spectrum(j, f, d) += m.col.col_spectrum_prev(j, f, d);
    }
  }
  for (int j = 1; j <= m.nj; ++j) m.col.row_energy_sum(j) += m.col.row_energy_prev(j);
}

void keep_as_previous(march_view& m) {
  for (int d = m.d1; d <= m.d2; ++d) {
    for (int f = 1; f <= m.nf; ++f) {
      for (int j = 1; j <= m.nj; ++j) m.col.col_spectrum_prev(j, f, d) = m.col.col_spectrum(j, f, d);
    }
  }
  for (int j = 1; j <= m.nj; ++j) m.col.row_energy_prev(j) = m.col.row_energy_sum(j);
}

// How many columns the next solve covers. Over open water at least 25 m
// deep the march strides (up to 10 columns under wind), never beyond
// 250 m, the first special column or the last column; from the first
// interior cell that is dry or breaking on, it goes one column at a time.
int next_step(march_view& m, int i) {
  const array2<real>& h = m.pass.depth_oriented;
  const array2<int>& t = m.pass.cell_type;
  const real W = m.wave.spectrum.rec_wind_speed;
  int s = 1;
  if (!m.col.shore_reached) {
    for (int j = 2; j <= m.nj - 1; ++j) {
      if (t(i, j) != cell_blocked && (h(i, j) < dry || m.wave.results.brk_flag(i, j) == 1)) m.col.shore_reached = true;
    }
  }
  if (!m.col.shore_reached) {
    const int special = m.pass.first_struct_col;
    if (i + 2 <= m.ni && i + 2 < special) {
      for (int c = i + 2; c <= m.ni && c < special; ++c) {
        bool deep = true;
        for (int j = 2; j <= m.nj - 1 && deep; ++j) deep = (t(c, j) == cell_blocked ? 10.0f : h(c, j)) >= 25.0f;
        if (!deep) break;
        ++s;
      }
    }
    if (s > 10 && W >= 0.1f) s = 10;
    if (W >= 10.0f) {
      const real mind = i <= m.pass.col_min_depth.size() ? m.pass.col_min_depth(i) : 999.0f;
      s = mind < 30.0f ? 2 : std::min(s, 3);
      if (mind < 20.0f || i < 20) s = 1;
    }
  }
  s = std::max(1, std::min(s, m.ni - i));

  real distance = 0.0f;
  int kept = 0;
  for (int c = i; c <= i + s - 1; ++c) {
    if (s >= 2 && distance + m.pass.dx_oriented(c) > 250.0f) break;
    distance += m.pass.dx_oriented(c);
    ++kept;
  }
  if (kept == 0) {
    kept = 1;
    distance = m.pass.dx_oriented(i);
  }
  m.col.march_distance = distance;
  return kept;
}

// --- The backward-reflection march --------------------------------------

// The type a cell takes on the mirrored grid, where seaward and landward
// change places: a lee cell loses its lee, every side-row cell becomes
// cell_side_mirrored, and other water gains a lee, unless the cell
// reflects backward or the cell landward of it is water of cell_water to
// cell_wall_above.
int mirrored_type(int t, bool reflecting, int behind) {
  switch (t) {
    case cell_lee_wall_below: return cell_wall_below;
    case cell_lee_wall_above: return cell_wall_above;
    case cell_lee: return cell_water;
    case cell_side:
    case cell_side_lee: return cell_side_mirrored;
    case cell_water:
    case cell_side_mirrored:
    case cell_wall_below:
    case cell_wall_above:
      if (reflecting || (behind >= cell_water && behind <= cell_wall_above)) return t;
      return t == cell_water           ? cell_lee
             : t == cell_side_mirrored ? cell_side_lee
             : t == cell_wall_below    ? cell_lee_wall_below
                                       : cell_lee_wall_above;
    default: return t;
  }
}

template <class T>
void mirror_columns(const array2<T>& from, array2<T>& to, int cols, T sign) {
  if (to.size1() != from.size1() || to.size2() != from.size2()) to.resize(from.size1(), from.size2());
  for (int j = 1; j <= from.size2(); ++j) {
    for (int c = 1; c <= cols; ++c) to(cols + 1 - c, j) = sign * from(c, j);
  }
}

void turn_lists(wave_cell_lists& lists, int n_cols) {
  for (int e = 1; e <= std::min(lists.n_fwd_reflection, lists.fwd_reflection.size()); ++e) {
    reflection_cell& c = lists.fwd_reflection(e);
    c.i = n_cols - c.i;
    c.angle = -c.angle;
  }
  for (int e = 1; e <= std::min(lists.n_bwd_reflection, lists.bwd_reflection.size()); ++e) {
    lists.bwd_reflection(e).i = n_cols - lists.bwd_reflection(e).i;
  }
}

// Mirrors the pass grid in x, keeping the own order in the scratch; a
// second call with restore set swaps it back.
void mirror_grid(march_view& m, bool restore) {
  mirror_scratch& s = m.col.mirror;
  wave_pass& p = m.pass;
  wave_input_fields& in = m.wave.input_fields;
  const int ni = m.ni, nj = m.nj;
  if (restore) {
    std::swap(p.dx_oriented, s.dx);
    std::swap(p.depth_oriented, s.depth);
    std::swap(p.depth_corner, s.corner);
    std::swap(in.cur_u, s.cur_u);
    std::swap(in.cur_v, s.cur_v);
    std::swap(p.cur_u_face, s.face_u);
    std::swap(p.cur_v_face, s.face_v);
    std::swap(p.cell_type, s.types);
    turn_lists(m.wave.cell_lists, ni + 1);
    return;
  }
  // The solves of the mirrored grid write their breaking at mirrored
  // indices; the forward march's breaking is kept and put back at the end.
  s.brk_flag = m.wave.results.brk_flag;
  s.brk_diss = m.wave.results.brk_diss;
  if (s.dx.size() != p.dx_oriented.size()) s.dx.resize(p.dx_oriented.size());
  for (int c = 1; c <= ni; ++c) s.dx(ni + 1 - c) = p.dx_oriented(c);
  mirror_columns(p.depth_oriented, s.depth, ni, 1.0f);
  mirror_columns(p.depth_corner, s.corner, std::min(ni + 1, p.depth_corner.size1()), 1.0f);
  mirror_columns(in.cur_u, s.cur_u, std::min(ni, in.cur_u.size1()), -1.0f);
  mirror_columns(in.cur_v, s.cur_v, std::min(ni, in.cur_v.size1()), 1.0f);
  mirror_columns(p.cur_u_face, s.face_u, std::min(ni + 1, p.cur_u_face.size1()), -1.0f);
  mirror_columns(p.cur_v_face, s.face_v, std::min(ni + 1, p.cur_v_face.size1()), 1.0f);

  // The types follow from the saved ones: which side a cell faces turns.
  const wave_cell_lists& lists = m.wave.cell_lists;
  array2<int>& t = s.types;
  if (t.size1() != p.cell_type.size1() || t.size2() != p.cell_type.size2()) {
    t.resize(p.cell_type.size1(), p.cell_type.size2());
  }
  array2<char>& reflecting = s.reflecting;
  if (reflecting.size1() != ni || reflecting.size2() != nj) reflecting.resize(ni, nj);
  reflecting.fill(0);
  for (int e = 1; e <= std::min(lists.n_bwd_reflection, lists.bwd_reflection.size()); ++e) {
    const reflection_cell& c = lists.bwd_reflection(e);
    if (c.i >= 1 && c.i <= ni && c.j >= 1 && c.j <= nj) reflecting(c.i, c.j) = 1;
  }
  for (int j = 1; j <= nj; ++j) {
    for (int c = 1; c <= ni; ++c) {
      const int behind = c < ni ? p.cell_type(c + 1, j) : cell_land;
      t(ni + 1 - c, j) = mirrored_type(p.cell_type(c, j), reflecting(c, j) != 0, behind);
    }
  }
  mirror_grid(m, true);  // the mirrored grid into place, the own order into the scratch
}

void backward_march(march_view& m, int source_column) {
  wave_column_state& col = m.col;
  wave_results& res = m.wave.results;
  const wave_cell_lists& lists = m.wave.cell_lists;
  const int ni = m.ni, nj = m.nj, N = ni + 1;
  const real dth = m.pass.dir_width, rad = m.wave.consts.deg_to_rad;

  col.reflection_pass_flag = true;
  col.backward_pass = true;
  for (const char* l : {" ", "*** Backward Reflection Calculation ***", " "}) m.run.diag.console.line(l);

  mirror_grid(m, false);
  col.col_spectrum.fill(0.0f);
  col.row_energy_sum.fill(0.0f);
  m.pass.bref_on = false;

  const int entries = std::min(lists.n_bwd_reflection, col.results.bwd_source_spectra.size1());
  bool started = false;
  for (int c = 1; c <= ni; ++c) {
    if ((c - 1) % 25 == 0) m.run.diag.console.line("Calc. Backward Reflection at " + std::to_string(c));
    for (int e = 1; e <= entries; ++e) {
      const reflection_cell& cell = lists.bwd_reflection(e);
      if (cell.i != c || cell.j < 1 || cell.j > nj) continue;
      started = true;
      const real x = 2.0f * cell.angle * rad;
      int n = dth > 0.0f ? static_cast<int>(x / dth) : 0;
      if (x - static_cast<real>(n) * dth >= 0.5f) ++n;
      const real kr2 = cell.coef * cell.coef;
      for (int d = m.d1; d <= m.d2; ++d) {
        if (d - n < m.d1 || d - n > m.d2) continue;
        for (int f = 1; f <= m.nf; ++f) {
          col.col_spectrum(cell.j, f, d - n) = kr2 * col.results.bwd_source_spectra(e, f, d);
        }
      }
    }
    if (!started) continue;
    col.march_distance = m.pass.dx_oriented(std::max(c - 1, 1));
    solve_column(m.run, c, source_column);

    // Each row is paired with its physical cell N - c: the reflected waves
    // hold no more than the water left over by the forward waves there.
    const int k = N - c;
    for (int j = 1; j <= nj; ++j) {
      real mb = col.row_energy_sum(j);
      const real h = m.pass.depth_oriented(c, j), hf = res.prop_height(k, j);
      const real limit = std::max(0.0f, (h * h - hf * hf) / 16.0f);
      if (mb > limit && mb > floor_energy) {
        m.scale_row(j, mb > 0.0f ? limit / mb : 0.0f);
        mb = limit;
      }
      if (mb < floor_energy) continue;
      res.back_height(k, j) = 4.0f * std::sqrt(mb);
      res.view1_period(k, j) = col.row_peak_freq(j) > 0.0f ? 1.0f / col.row_peak_freq(j) : 0.0f;
      real es = 0.0f, ec = 0.0f;
      for (int d = m.d1; d <= m.d2; ++d) {
        real e = 0.0f;
        for (int f = 1; f <= m.nf; ++f) e += col.col_spectrum(j, f, d);
        es += e * m.pass.dir_sin(d);
        ec += e * m.pass.dir_cos(d);
      }
      const real phi = std::atan2(es, ec) / rad;
      res.back_dir(k, j) = phi >= 0.0f ? 180.0f - phi : -180.0f - phi;
    }
    if (m.wave.options.irs > 0) {
      // The stresses of column N - c take that cell's depths.
      std::swap(m.pass.depth_oriented, col.mirror.depth);
      column_radiation_stress(m.run, k);
      std::swap(m.pass.depth_oriented, col.mirror.depth);
    }
  }

  m.pass.bref_on = true;
  col.backward_pass = false;
  mirror_grid(m, true);
  res.brk_flag = col.mirror.brk_flag;
  res.brk_diss = col.mirror.brk_diss;
}

}  // namespace

void propagate_spectrum(model_run& run, int& source_column) {
  march_view m(run);
  wave_column_state& col = m.col;
  wave_results& res = m.wave.results;
  const int ni = m.ni, nj = m.nj;
  if (ni < 1 || nj < 1) return;

  const real entry_period = m.nf >= 1 ? 1.0f / m.pass.freq(m.nf) : 1.0f;
  start_column_results(run);
  for (array2<real>* f : {&res.prop_height, &res.Period, &res.Direction}) {
    if (f->size1() != ni || f->size2() != nj) f->resize(ni, nj);
  }
  res.prop_height.fill(0.0f);
  res.Period.fill(entry_period);
  res.Direction.fill(0.0f);
  col.results.cell_out_spectra.fill(0.0f);
  if (m.pass.view_pass < 2) {
    res.back_height.fill(0.0f);
    res.view1_period.fill(entry_period);
    res.back_dir.fill(0.0f);
  }
  col.reflection_pass_flag = false;
  col.shore_reached = false;
  col.backward_pass = false;

  int i = 1, s = 1, last = 0;
  for (;;) {
    solve_column(run, i, source_column);
    if (m.pass.view_pass >= 2 && i >= 2 && m.wave.spectrum.rec_wind_speed >= 3.0f) lateral_growth_limit(m, i);
    if (s == 1) growth_limits(m, i);
    if (m.pass.block_found) block_cells(m, i);
    first_row_check(m);
    if (s > 1) start_interpolation(m, s);
    for (int k = last + 1; k <= i; ++k) {
      if (s > 1) add_increment(m);
      column_results(run, k);
    }
    keep_as_previous(m);
    last = i;
    if ((col.col_max_hgt < floor_energy && i >= ni / 2) || i >= ni) break;
    s = next_step(m, i);
    if (s > 1) {
      for (int j = 1; j <= nj; ++j) res.Period(i + s - 1, j) = res.Period(i, j);
    }
    i += s;
  }

  if (m.pass.bref_on && m.wave.cell_lists.n_bwd_reflection >= 1) backward_march(m, source_column);
}

}  // namespace xur
