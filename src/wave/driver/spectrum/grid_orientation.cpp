#include "wave/driver/spectrum/grid_orientation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "wave/driver/spectrum/spectrum_preparation.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

constexpr real calm_wind = 0.1f;        // m/s: slower winds choose no corner
constexpr real land_value = -2.0002f;   // m: the depth of land on the pass grid, distinct from -2
constexpr real wet_min = 0.01f;         // m: the seaward column is at least this deep

// The mean positive depth of an input column or row; 10 m when none is positive.
real mean_positive_depth(const wave_model& w, bool column, int index) {
  double sum = 0.0;
  int n = 0;
  const int count = column ? w.grid.nj : w.grid.ni;
  for (int m = 1; m <= count; ++m) {
    const real d = column ? w.depth(index, m) : w.depth(m, index);
    if (d > 0.0f) {
      sum += d;
      ++n;
    }
  }
  return n > 0 ? static_cast<real>(sum / n) : 10.0f;
}

// Turns the spectrum a quarter for corners 1 and 3: the bins that point
// into the grid from its new seaward side take the energy, scaled by
// G = min(1, sqrt(d_side / d_col1)); energy along that side or away from it
// is dropped.
void quarter_turn(model_run& run, int corner, real d_col1) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  const real d_side = mean_positive_depth(w, false, corner == corner_lower_right ? 1 : w.grid.nj);
  const real g = std::min(1.0f, std::sqrt(d_side / d_col1));
  const int m = (p.dir_last + 1) / 2;
  const bool even = p.dir_last == 2 * m;
  for (int i = 1; i <= p.nf; ++i) {
    auto s = [&](int k) -> real& { return p.spec_density(i, k); };
    if (corner == corner_lower_right) {
      for (int k = 1; k <= m - 1; ++k) {
        s(k) = g * s(k + m);
        s(k + m) = 0.0f;
      }
      if (even) {
        s(m) = g * s(2 * m);
        s(2 * m) = 0.0f;
      } else {
        s(m) = 0.0f;
      }
    } else {
      for (int k = p.dir_first; k <= m - 1; ++k) {
        s(k + m) = g * s(k);
        s(k) = 0.0f;
      }
      if (even) {
        s(2 * m) = g * s(m);
      }
      s(m) = 0.0f;
    }
  }
  p.hs_incident = active_height(run);
  wave_console(run, {ff::list() << "Original 4*sqrt(E) =" << p.hs_incident << "m"});
}

// The corner from the direction toward which the wind blows.
int corner_from_wind(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  real& dir = w.spectrum.rec_wind_dir;
  if (dir > 180.0f) {
    dir -= 360.0f;
  } else if (dir < -180.0f) {
    dir += 360.0f;
  }
  const real d_col1 = mean_positive_depth(w, true, 1);
  if (std::fabs(dir) <= 45.0f) {
    wave_console(run, {"*** Set Local Lower-Left Corner as Origin"});
    return corner_lower_left;
  }
  if (std::fabs(dir - 90.0f) < 45.0f) {
    wave_console(run, {"*** Set Local Lower-Right Corner as Origin"});
    dir -= 90.0f;
    quarter_turn(run, corner_lower_right, d_col1);
    return corner_lower_right;
  }
  if (std::fabs(dir + 90.0f) < 45.0f) {
    wave_console(run, {"*** Set Local Upper-Left Corner as Origin"});
    dir += 90.0f;
    quarter_turn(run, corner_upper_left, d_col1);
    return corner_upper_left;
  }
  // Waves from behind the grid cannot enter through it: only the wind acts.
  wave_console(run, {"*** Set Local Upper-Right Corner as Origin"});
  if (dir < 0.0f) dir += 360.0f;
  dir -= 180.0f;
  p.spec_density.fill(0.0f);
  p.hs_incident = 0.0f;
  wave_console(run, {ff::list() << "Original 4*sqrt(E) =" << 0.0f << "m"});
  return corner_upper_right;
}

int choose_corner(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  const real speed = w.spectrum.rec_wind_speed;
  if (p.view_pass == 2) return corner_upper_right;
  if (p.view_pass == 1) return corner_lower_left;
  if (w.options.ibnd > 0) {
    if (p.hs_incident < 0.01f) p.hs_incident = 0.02f;
    return speed >= calm_wind && p.plane_mode == plane_wind_corner ? corner_from_wind(run) : corner_lower_left;
  }
  if (speed < calm_wind) return corner_lower_left;
  if (p.hs_incident < 0.01f) p.plane_mode = plane_wind_corner;
  return p.plane_mode == plane_wind_corner ? corner_from_wind(run) : corner_lower_left;
}

// The pass grid's depths cleaned for the propagation: land takes one value,
// the seaward column is wet, and cells the column solve cannot treat at the
// last column and along the side rows dry out.
void clean_pass_depth(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  array2<real>& d = p.depth_oriented;
  const int ni = d.size1(), nj = d.size2();
  for (real& v : d.vec()) {
    if (v <= -0.01f) v = land_value;
  }
  if (p.hs_incident < 0.005f && w.spectrum.rec_wind_speed >= calm_wind) {
    p.peak_dir = w.spectrum.rec_wind_dir * w.consts.deg_to_rad;
  }
  for (int j = 1; j <= nj; ++j) d(1, j) = std::max(d(1, j), wet_min);
  for (int j = 2; j <= nj - 1; ++j) {
    if (d(ni, j) < wet_min && d(ni, j - 1) >= 0.0f && d(ni, j + 1) >= 0.0f) {
      d(ni, j) = std::max(0.5f * (d(ni, j - 1) + d(ni, j + 1)), wet_min);
    }
  }
  if (nj >= 2) {
    if (d(ni, nj) > 0.0f && d(ni, nj - 1) <= 0.0f) d(ni, nj) = 0.0f;
    if (d(ni, 1) > 0.0f && d(ni, 2) <= 0.0f) d(ni, 1) = 0.0f;
    for (int i = 2; i <= ni; ++i) {
      if (d(i, 1) >= wet_min && d(i, 2) < wet_min) d(i, 1) = 0.0f;
      if (d(i, nj) >= wet_min && d(i, nj - 1) < wet_min) d(i, nj) = 0.0f;
    }
  }
  for (int j = 2; j <= nj - 1; ++j) {
    for (int i = 2; i <= ni - 1; ++i) {
      if (d(i, j) >= 0.0f && d(i, j) < wet_min) d(i, j) = 0.0f;
    }
  }
  for (int j = 2; j <= nj - 1; ++j) {
    for (int i = 2; i <= ni; ++i) {
      if (d(i, j) >= wet_min && d(i, j - 1) <= 0.0f && d(i, j + 1) <= 0.0f) d(i, j) = 0.0f;
    }
  }
}

void size_to(array2<real>& f, int n1, int n2) {
  if (f.size1() != n1 || f.size2() != n2) f.resize(n1, n2);
}

}  // namespace

input_cell pass_to_input(int corner, int ni, int nj, int ip, int jp) {
  switch (corner) {
    case corner_lower_right:
      return {ni + 1 - jp, ip};
    case corner_upper_right:
      return {ni + 1 - ip, nj + 1 - jp};
    case corner_upper_left:
      return {jp, nj + 1 - ip};
    default:
      return {ip, jp};
  }
}

pass_cell input_to_pass(int corner, int ni, int nj, int i, int j) {
  switch (corner) {
    case corner_lower_right:
      return {j, ni + 1 - i};
    case corner_upper_right:
      return {ni + 1 - i, nj + 1 - j};
    case corner_upper_left:
      return {nj + 1 - j, i};
    default:
      return {i, j};
  }
}

void build_pass_grid(model_run& run, int corner) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  wave_grid& g = w.grid;
  const int ni = g.ni, nj = g.nj;
  const bool turned = corner_turns_grid(corner);
  const int nip = turned ? nj : ni, njp = turned ? ni : nj;
  const real offset = w.spectrum.rec_wl;
  size_to(p.depth_oriented, nip, njp);
  for (int jp = 1; jp <= njp; ++jp) {
    for (int ip = 1; ip <= nip; ++ip) {
      const input_cell c = pass_to_input(corner, ni, nj, ip, jp);
      p.depth_oriented(ip, jp) = w.depth(c.i, c.j) + offset;
    }
  }
  p.cell_type.resize(nip, njp, cell_water);
  p.dx_oriented.resize(nip);
  p.dy_oriented.resize(njp);
  for (int ip = 1; ip <= nip; ++ip) {
    switch (corner) {
      case corner_lower_right: p.dx_oriented(ip) = g.width_y(ip); break;
      case corner_upper_right: p.dx_oriented(ip) = g.width_x(ni + 1 - ip); break;
      case corner_upper_left: p.dx_oriented(ip) = g.width_y(nj + 1 - ip); break;
      default: p.dx_oriented(ip) = g.width_x(ip); break;
    }
  }
  for (int jp = 1; jp <= njp; ++jp) {
    switch (corner) {
      case corner_lower_right: p.dy_oriented(jp) = g.width_x(ni + 1 - jp); break;
      case corner_upper_right: p.dy_oriented(jp) = g.width_y(nj + 1 - jp); break;
      case corner_upper_left: p.dy_oriented(jp) = g.width_x(jp); break;
      default: p.dy_oriented(jp) = g.width_y(jp); break;
    }
  }
  // The per-cell inputs and the corner currents live on the pass grid;
  // those no file fills stay zero.
  wave_input_fields& in = w.input_fields;
  for (array2<real>* f : {&in.cur_u, &in.cur_v, &in.wind_u, &in.wind_v, &in.fric_field, &in.mud_field}) {
    size_to(*f, nip, njp);
  }
  size_to(p.cur_u_face, nip + 1, njp + 1);
  size_to(p.cur_v_face, nip + 1, njp + 1);
  if (turned) std::swap(g.ni, g.nj);
  w.orientation = corner;
}

void orient_pass(model_run& run) {
  wave_model& w = run.wave;
  const int corner = choose_corner(run);
  if (w.pass.view_pass != 2) wave_console(run, {""});
  build_pass_grid(run, corner);
  clean_pass_depth(run);
  wave_console(run, {""});
}

bool second_view_from_wind(model_run& run) {
  wave_model& w = run.wave;
  real& dir = w.spectrum.rec_wind_dir;
  dir /= w.consts.deg_to_rad;
  if (dir < 0.0f) dir += 360.0f;
  dir -= 180.0f;
  w.pass.hs_incident = 0.0f;
  if (std::fabs(dir) < 120.0f || w.options.wind_open) return true;
  // Nothing comes from the other side: calm results on the grid of corner 2.
  build_pass_grid(run, 2);
  wave_results& r = w.results;
  for (array2<real>* f : {&r.prop_height, &r.Period, &r.Direction}) {
    size_to(*f, w.grid.ni, w.grid.nj);
    f->fill(0.0f);
  }
  return false;
}

}  // namespace xur
