// The fields that may change from one spectrum to the next, brought onto
// the pass grid: bottom friction, mud, currents and wind.
//
// Every field file has the depth file's layout: a first record with the
// grid size, then one record per input row, the northern row first, each
// row from west to east (pairs of x and y components for a vector field).
// The values are read in input order and each pass cell takes the value of
// its input cell (pass_to_input). A vector (x, y) in the input axes becomes
// (u, v) in the pass axes:
//
//   corner 0: (x, y)   corner 1: (y, -x)   corner 2: (-x, -y)   corner 3: (-y, x)
//
// A constant friction coefficient is read as a Manning n when the incident
// waves are high for it (hs bf > 0.05); a Manning n turns into the friction
// factor n^2 / h^(1/3), h at least 0.3 m.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/input/named_inputs.h"
#include "wave/driver/spectrum/grid_orientation.h"
#include "wave/driver/spectrum/pass_steps.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

constexpr real fric_floor = 0.001f;    // smallest friction coefficient
constexpr real manning_min_depth = 0.3f;
constexpr real flow_fill = -900.0f;   // the flow side's fill value of a missing current
constexpr real gravity_current = 1.2f;  // current factor with igrav > 0
constexpr int index_width = 150;       // characters of an index line that are read

struct input_size {
  int ni;
  int nj;
};

// The depth file's grid size during the pass (the pass grid exchanges them
// for corners 1 and 3).
input_size input_grid(const wave_model& w) {
  const bool turned = corner_turns_grid(w.orientation);
  return turned ? input_size{w.grid.nj, w.grid.ni} : input_size{w.grid.ni, w.grid.nj};
}

void size_to(array2<real>& f, int n1, int n2) {
  if (f.size1() != n1 || f.size2() != n2) f.resize(n1, n2, 0.0f);
}

[[noreturn]] void field_read_failed(model_run& run, const std::string& name, const line_reader& f, int status) {
  wave_stop(run, {"!ERROR - Field file " + wave_quoted(name) +
                  (status == read_end ? " ends before its last row"
                                      : ", line " + std::to_string(f.last_line_number()) + ": unreadable value")});
}

// Reads one field (per_cell values per cell) in input order into the pass
// scratch; the status of the first record that failed, else read_ok.
int read_field_values(wave_model& w, line_reader& f, int per_cell) {
  const input_size in = input_grid(w);
  array1<real>& v = w.pass.field_values;
  const int row = in.ni * per_cell;
  if (v.size() < row * in.nj) v.resize(row * in.nj);
  for (int k = 1; k <= in.nj; ++k) {
    const int b = in.nj + 1 - k;
    const int status = f.read_values(&v((b - 1) * row + 1), row);
    if (status != read_ok) return status;
  }
  return read_ok;
}

// The value of the input cell of pass cell (i, j) in the scratch, component c.
real input_value(const wave_model& w, int i, int j, int per_cell, int c) {
  const input_size in = input_grid(w);
  const input_cell a = pass_to_input(w.orientation, in.ni, in.nj, i, j);
  return w.pass.field_values(((a.j - 1) * in.ni + a.i - 1) * per_cell + c);
}

void place_scalar(wave_model& w, array2<real>& field) {
  const int ni = w.grid.ni, nj = w.grid.nj;
  size_to(field, ni, nj);
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) field(i, j) = input_value(w, i, j, 1, 1);
  }
}

// (x, y) in the input axes as (u, v) in the axes of the pass grid of `corner`.
std::pair<real, real> turn_vector(int corner, real x, real y) {
  switch (corner) {
    case corner_lower_right: return {y, -x};
    case corner_upper_right: return {-x, -y};
    case corner_upper_left: return {-y, x};
    default: return {x, y};
  }
}

void place_vector(wave_model& w, array2<real>& u, array2<real>& v) {
  const int ni = w.grid.ni, nj = w.grid.nj;
  size_to(u, ni, nj);
  size_to(v, ni, nj);
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const auto [a, b] = turn_vector(w.orientation, input_value(w, i, j, 2, 1), input_value(w, i, j, 2, 2));
      u(i, j) = a;
      v(i, j) = b;
    }
  }
}

// The second view looks from the opposite corner: a vector field of the
// first view (corner 0) moves to the mirror cells and turns round.
void mirror_vector(array2<real>& u, array2<real>& v) {
  auto& a = u.vec();
  auto& b = v.vec();
  std::reverse(a.begin(), a.end());
  std::reverse(b.begin(), b.end());
  for (real& x : a) x = -x;
  for (real& x : b) x = -x;
}

// The index of an index line; false when it holds none.
bool line_index(const std::string& line, double& index) {
  free_input in{std::string_view(line).substr(0, index_width)};
  in.start_read();
  return in.item(index) == read_ok;
}

void read_friction(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  wave_options& o = w.options;
  array2<real>& fric = w.input_fields.fric_field;
  const int ni = w.grid.ni, nj = w.grid.nj;
  bool from_file = false;
  const std::string& name = w.file_names[slot_friction];
  if (o.ibf != 0 && file_exists(name)) {
    line_reader f;
    int n1 = 0, n2 = 0;
    from_file = f.open(name) && f.read(n1, n2) == read_ok && read_field_values(w, f, 1) == read_ok;
    if (from_file) {
      place_scalar(w, fric);
    } else {
      wave_console(run, {" *** Error reading friction field data ***"});
    }
  }
  if (!from_file) {
    wave_console(run, {ff::list() << "Use friction coef=" << o.bf, ""});
    if (o.ibf == 1 && p.hs_incident * o.bf > 0.05f) o.ibf = 3;
    size_to(fric, ni, nj);
    fric.fill(o.bf);
  }
  p.fric_max = 0.0f;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      real f = std::max(fric(i, j), fric_floor);
      if (o.ibf >= 3) f = f * f / std::cbrt(std::max(manning_min_depth, p.depth_oriented(i, j)));
      fric(i, j) = f;
      p.fric_max = std::max(p.fric_max, f);
    }
  }
}

void read_mud(model_run& run) {
  wave_model& w = run.wave;
  const std::string& name = w.file_names[slot_mud];
  if (w.options.imud > 0 || !file_exists(name)) return;
  line_reader f;
  if (!f.open(name)) wave_stop(run, {"!ERROR - Could not open " + wave_quoted(name)});
  int n1 = 0, n2 = 0;
  int status = f.read(n1, n2);
  if (status == read_ok) status = read_field_values(w, f, 1);
  if (status != read_ok) field_read_failed(run, name, f, status);
  place_scalar(w, w.input_fields.mud_field);
}

// The current of the flow model, in a coupled run.
void currents_from_flow(wave_model& w) {
  const int ni = w.grid.ni, nj = w.grid.nj;
  const input_size in = input_grid(w);
  array2<real>& u = w.input_fields.cur_u;
  array2<real>& v = w.input_fields.cur_v;
  size_to(u, ni, nj);
  size_to(v, ni, nj);
  const wave_flow_fields& flow = w.flow_fields;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const input_cell a = pass_to_input(w.orientation, in.ni, in.nj, i, j);
      const real x = flow.flow_u(a.i, a.j), y = flow.flow_v(a.i, a.j);
      const auto [cu, cv] = turn_vector(w.orientation, x < flow_fill ? 0.0f : x, y < flow_fill ? 0.0f : y);
      u(i, j) = cu;
      v(i, j) = cv;
    }
  }
}

// One record of the current file. The file is opened from its start when
// it is closed (the first spectrum, and after its last record); while it is
// open the records follow one another.
void read_current_record(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  line_reader& f = w.units.current;
  const std::string& name = w.file_names[slot_current];
  if (!f.is_open()) {
    if (!f.open(name)) {
      stop_unopened_input(run, slot_current, "icur = " + std::to_string(w.options.icur) + " (options file)");
    }
    const int status = f.read(p.cur_file_n1, p.cur_file_n2);
    if (status != read_ok) field_read_failed(run, name, f, status);
  }
  const input_size in = input_grid(w);
  if (p.cur_file_n1 != in.ni || p.cur_file_n2 != in.nj) {
    wave_stop(run, {" current field size does not match depth grid size"});
  }
  std::string line;
  if (!f.next_line(line) || !line_index(line, p.cur_index)) {
    wave_stop(run, {"Current Input Index Error"});
  }
  wave_console(run, {ff::list() << "Current Index =" << p.cur_index, ""});
  const int status = read_field_values(w, f, 2);
  if (status != read_ok) field_read_failed(run, name, f, status);
  place_vector(w, w.input_fields.cur_u, w.input_fields.cur_v);
  if (w.options.igrav > 0) {
    for (real& x : w.input_fields.cur_u.vec()) x *= gravity_current;
    for (real& x : w.input_fields.cur_v.vec()) x *= gravity_current;
  }
  // Look ahead: at the end the next spectrum starts again from the first record.
  if (!f.next_line(line)) {
    f.close();
    w.options.icur = 3;
    return;
  }
  double next = 0.0;
  if (!line_index(line, next)) wave_stop(run, {"Current Input Index Error"});
  f.step_back(1);
}

// The side rows copy the next row's cross current where the bottom along
// them is flat; where the current runs more across than along the waves it
// is taken as opposing them.
void adjust_currents(model_run& run) {
  wave_model& w = run.wave;
  const wave_pass& p = w.pass;
  const int ni = w.grid.ni, nj = w.grid.nj;
  array2<real>& u = w.input_fields.cur_u;
  array2<real>& v = w.input_fields.cur_v;
  const array2<real>& d = p.depth_oriented;
  if (nj >= 2) {
    for (int i = 1; i <= ni; ++i) {
      if (std::fabs(d(i, 1) - d(i, 2)) < 0.01f && std::fabs(v(i, 1) - v(i, 2)) > 0.01f) v(i, 1) = v(i, 2);
      if (std::fabs(d(i, nj) - d(i, nj - 1)) < 0.01f && std::fabs(v(i, nj) - v(i, nj - 1)) > 0.01f) {
        v(i, nj) = v(i, nj - 1);
      }
    }
  }
  if (p.hs_incident >= 0.002f && w.orientation == corner_lower_left && p.fric_max >= 0.01f) {
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni; ++i) {
        if (std::fabs(v(i, j)) > std::fabs(u(i, j))) u(i, j) = -std::fabs(v(i, j));
      }
    }
  }
}

void read_currents(model_run& run) {
  wave_model& w = run.wave;
  if (wave_coupled(run)) {
    currents_from_flow(w);
    return;
  }
  if (w.options.icur <= 0) return;
  if (w.pass.view_pass == 2) {
    mirror_vector(w.input_fields.cur_u, w.input_fields.cur_v);
  } else {
    read_current_record(run);
  }
  adjust_currents(run);
}

// The index line of a wind record; at the end of the file, or on a line
// without an index, the file starts again at its first record.
void wind_index_line(wave_model& w) {
  line_reader& f = w.units.wind;
  std::string line;
  if (f.next_line(line) && line_index(line, w.pass.wind_index)) return;
  f.rewind();
  f.next_line(line);
  if (f.next_line(line)) line_index(line, w.pass.wind_index);
}

void read_wind_record(model_run& run) {
  wave_model& w = run.wave;
  wind_index_line(w);
  const int status = read_field_values(w, w.units.wind, 2);
  if (status != read_ok) field_read_failed(run, w.units.wind.path(), w.units.wind, status);
}

void read_wind(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  array2<real>& u = w.input_fields.wind_u;
  array2<real>& v = w.input_fields.wind_v;
  if (p.view_pass == 2) {
    mirror_vector(u, v);
  } else {
    if (!p.wind_cycles_skipped) {
      p.wind_cycles_skipped = true;
      for (int n = 1; n <= w.options.wind_cycle; ++n) {
        read_wind_record(run);
        wave_console(run, {ff::list() << "Wind Index =" << p.wind_index});
      }
    }
    read_wind_record(run);
    place_vector(w, u, v);
    wave_console(run, {ff::list() << "Wind Index =" << p.wind_index, ""});
  }

  const int ni = w.grid.ni, nj = w.grid.nj;
  real smax = 0.0f;
  double sum = 0.0;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const real s = std::sqrt(u(i, j) * u(i, j) + v(i, j) * v(i, j));
      sum += s;
      if (s > smax) {
        smax = s;
        w.spectrum.rec_wind_dir = std::atan2(v(i, j), u(i, j) + 0.0001f) / w.consts.deg_to_rad;
      }
    }
  }
  w.spectrum.rec_wind_speed = ni * nj > 0 ? static_cast<real>(sum / (2.0 * ni * nj)) : 0.0f;
  // A calm sea under wind: the waves grow inside the grid from a dry seaward column.
  if (p.hs_incident < 0.005f && w.spectrum.rec_wind_speed >= 0.1f) {
    for (int j = 1; j <= nj; ++j) p.depth_oriented(1, j) = -100.0f;
    p.peak_dir = w.spectrum.rec_wind_dir * w.consts.deg_to_rad;
  }
  wave_console(run, {ff::list() << "Max internal-grid wind (m/sec, deg)=" << smax << w.spectrum.rec_wind_dir, ""});
}

}  // namespace

void read_pass_fields(model_run& run) {
  read_friction(run);
  read_mud(run);
  read_currents(run);
  if (run.wave.options.wind_open) read_wind(run);
}

}  // namespace xur
