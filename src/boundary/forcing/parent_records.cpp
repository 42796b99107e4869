/*
 * Keeps a short run of consecutive parent records in memory and moves it forward as the model
 * clock advances. Water levels and velocities both go through slide, which works on a window of
 * references into the parent's record: read_next fetches from an open text stream or a dataset,
 * and put scales the time and stores the values. The record counter ties the calls together: at 0
 * the source is chosen and the window filled, later reads take the record after it. Before the
 * first call the counter must be 0 and the arrays sized for order + 1 records.
 */
#include "boundary/forcing/parent_records.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "boundary/forcing/curve_readers.h"
#include "boundary/forcing/nest_update.h"
#include "run/model_run.h"
#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/input_files.h"
#include "frame/text.h"
#include "frame/text_input.h"

namespace xur {

namespace {

// Negative like a data file status, so it passes through the same `st < 0` tests; read_next tells
// it apart because running out of records can be allowed where other failures are not.
constexpr int past_last_step = -999;

// The open objects of one read, closed however it ends.
struct nolu_read {
  // Members are destroyed in reverse order, so the dataset goes before the file it was opened
  // from.
  nl_file_handle file;
  nl_group_handle dataset;
};

// Opens the dataset and finds the time of `step`; 0 or a negative status.
int open_step(nolu_read& r, const std::string& file, const std::string& path, int step, real& time) {
  hid_t st = r.file.open(trimmed(file), true);
  if (st < 0) return static_cast<int>(st);
  st = r.dataset.open(r.file.id(), trimmed(path));
  if (st < 0) return static_cast<int>(st);
  int count = 0, status = 0;
  nl_get_dataset_num_times(r.dataset.id(), count, status);
  if (status < 0) return status;
  // With count = 5, steps 1 to 5 pass and step 6 is past the end; an empty dataset has no valid
  // step. `time` is left as it was on every failure.
  if (step < 1 || step > count) return past_last_step;
  std::vector<double> times(static_cast<std::size_t>(count));
  nl_read_dataset_times(r.dataset.id(), count, nl_span<double>(times), status);
  if (status < 0) return status;
  time = static_cast<real>(times[static_cast<std::size_t>(step - 1)]);
  return 0;
}

[[noreturn]] void time_stamp_error(diag_state& d, const char* file_kind, real time, int status) {
  diag_error(d, "Could not read time stamp information in", std::string("  ADCIRC ") + file_kind + " file",
             ff::list() << "  timesec=" << time, ff::list() << "  ierr=" << status);
}

// Reads the time line of the next record: 0, 1 at a clean end of the file
// when that is allowed; any other failure stops the run.
int time_line(diag_state& d, std::istream& in, const char* file_kind, bool end_allowed, real& time) {
  std::string line;
  if (!std::getline(in, line)) {
    if (end_allowed) return 1;
    // `time` still holds the caller's value, in slide the stored time of the record before (0 for
    // the first), so the message shows how far the reading got.
    time_stamp_error(d, file_kind, time, -1);
  }
  std::istringstream s(line);
  double t = 0.0;
  if (!(s >> t)) time_stamp_error(d, file_kind, time, 1);
  time = static_cast<real>(t);
  return 0;
}

// The two quantities a parent keeps windows of.
struct window {
  const char* name;          // for dataset_not_found
  const char* fort;          // "63" or "64"
  const std::string& file;
  const std::string& path;
  int order;
  // nread, times, a and stream refer to the parent's own fields, so changes made here outlast the
  // window object.
  int& nread;
  array1<real>& times;
  array2<real>& a;           // water levels, or x velocities
  // Null marks a water level window; the functions below test it to choose reader, second
  // component and message.
  array2<real>* b;           // y velocities
  attached<std::istream>& stream;
};

// Reads record nread + 1 into the work columns; false when there is none.
bool read_next(diag_state& d, const parent_sim_record& p, window& w, bool end_allowed, real& time,
               array1<real>& va, array1<real>& vb) {
  // The counter moves only after a successful read, so a call that finds no record asks for the
  // same step next time.
  const int step = w.nread + 1;
  if (!w.stream) {
    // The two readers take step and point count in opposite order; both are int, so a swap would
    // compile unnoticed.
    const int st = w.b ? read_parent_vel_step(w.file, w.path, step, p.npar, time, va, vb)
                       : read_parent_wse_step(w.file, w.path, p.npar, step, time, va);
    if (st == past_last_step && end_allowed) return false;
    if (st < 0) dataset_not_found(d, trimmed(w.file), trimmed(w.path), w.name);
  } else {
    const int st = w.b ? read_fort64_step(d, *w.stream, p.npar, end_allowed, time, va, vb)
                       : read_fort63_step(d, *w.stream, p.npar, end_allowed, time, va);
    if (st != 0) return false;
  }
  w.nread = step;
  return true;
}

void put(window& w, int k, real t, const array1<real>& va, const array1<real>& vb, const parent_sim_record& p,
         diag_state& d) {
  // A stored 7200 s with scale 1/3600 and offset 10 becomes 12 h.
  w.times(k) = t * p.time_scale + p.time_offset;
  for (int i = 1; i <= p.npar; ++i) w.a(i, k) = va(i);
  if (w.b) {
    for (int i = 1; i <= p.npar; ++i) (*w.b)(i, k) = vb(i);
  }
  // The negated form refuses equal times and also NaN. It compares with slot k - 1, so slide must
  // shift the older records down before it stores the newest.
  if (k > 1 && !(w.times(k) > w.times(k - 1))) {
    diag_error(d, "Parent simulation record times do not increase", "   File: " + trimmed(w.file),
               ff::list() << "   Record " << w.nread << " at " << w.times(k) << " h after " << w.times(k - 1) << " h");
  }
}

// Moves forward only: dropped records are not read again, so t must not go back between calls. The
// order must be at least 1, since times(2) is always looked at.
void slide(diag_state& d, parent_sim_record& p, window& w, real t) {
  const int n = w.order + 1;
  array1<real> va(p.npar, 0.0f), vb(w.b ? p.npar : 0, 0.0f);
  real time = 0.0f;
  if (w.nread == 0) {
    const std::string ext = path_extension(trimmed(w.file));
    // Each quantity accepts only its own text file: a "64" file named for water levels falls
    // through to the format error.
    if (ext.compare(0, 2, w.fort) == 0) {
      if (!file_exists(trimmed(w.file))) {
        // Not a time stamp that cannot be read: say where the file was
        // looked for and which card named it.
        diag_error(d, "Could not read time stamp information in", std::string("  ADCIRC fort.") + w.fort + " file",
                   no_such_file_line(w.file, w.b ? "PARENT_VEL_FILE" : "PARENT_WSE_FILE"));
      }
      auto in = std::make_shared<std::ifstream>(open_text_input(trimmed(w.file)));
      std::string header;
      if (!*in || !std::getline(*in, header) || !std::getline(*in, header)) {
        time_stamp_error(d, w.b ? "fort.64" : "fort.63", 0.0f, -1);
      }
      // From here on a set stream is what sends read_next to the text readers; it is attached once
      // both header lines are past, so the next line is a time line.
      w.stream = in;
    } else if (ext.compare(0, 2, "h5") != 0) {
      diag_error(d, "Format not understood for file: ", trimmed(w.file));
    }
    // The first fill needs all order + 1 records, so an early end is not allowed here.
    for (int k = 1; k <= n; ++k) {
      read_next(d, p, w, false, time, va, vb);
      put(w, k, time, va, vb, p, d);
    }
  }
  // For order 3 and times 0, 1, 2, 3 h, m is 3: t = 2.5 shifts the window to 1, 2, 3, 4 h and
  // stops, with t between the two middle records. A long time step can shift several times.
  const int m = std::max(w.order, 2);
  while (t >= w.times(m)) {
    // With no later record the window holds while the time has not passed
    // its newest one.
    const bool keep_allowed = t <= w.times(n);
    // The record goes to the work columns first, so the window is still whole if there is none.
    if (!read_next(d, p, w, keep_allowed, time, va, vb)) break;
    for (int k = 1; k < n; ++k) {
      w.times(k) = w.times(k + 1);
      for (int i = 1; i <= p.npar; ++i) w.a(i, k) = w.a(i, k + 1);
      if (w.b) {
        for (int i = 1; i <= p.npar; ++i) (*w.b)(i, k) = (*w.b)(i, k + 1);
      }
    }
    put(w, n, time, va, vb, p, d);
  }
}

}  // namespace

int read_parent_wse_step(const std::string& file, const std::string& path, int n, int step, real& time,
                         array1<real>& values) {
  nolu_read r;
  const int st = open_step(r, file, path, step, time);
  if (st < 0) return st;
  if (values.size() != n) values.resize(n);
  int status = 0;
  nl_read_scalar_timestep_float(r.dataset.id(), step, n, nl_span<real>(values.data(), static_cast<std::size_t>(n)), status);
  return status < 0 ? status : 0;
}

int read_parent_vel_step(const std::string& file, const std::string& path, int step, int n, real& time,
                         array1<real>& u, array1<real>& v) {
  nolu_read r;
  const int st = open_step(r, file, path, step, time);
  if (st < 0) return st;
  // Components lie interleaved, u1 v1 u2 v2: node 3 takes elements 4 and 5.
  std::vector<real> both(2 * static_cast<std::size_t>(n));
  int status = 0;
  nl_read_vector_timestep_float(r.dataset.id(), step, n, 2, nl_span<real>(both), status);
  if (status < 0) return status;
  if (u.size() != n) u.resize(n);
  if (v.size() != n) v.resize(n);
  for (int i = 1; i <= n; ++i) {
    u(i) = both[2 * static_cast<std::size_t>(i - 1)];
    v(i) = both[2 * static_cast<std::size_t>(i - 1) + 1];
  }
  return 0;
}

int read_fort63_step(diag_state& d, std::istream& in, int n, bool end_allowed, real& time, array1<real>& values) {
  if (time_line(d, in, "fort.63", end_allowed, time) != 0) return 1;
  if (values.size() != n) values.resize(n);
  // Node number and level pairs, their line layout free.
  for (int k = 1; k <= n; ++k) {
    long long node = 0;
    double level = 0.0;
    if (!(in >> node >> level)) diag_error(d, "Could not read water level data in", "  ADCIRC fort.63 file");
    values(k) = static_cast<real>(level);
  }
  // Extraction stops right after the last level; without taking the rest of that line, the next
  // time_line would get the remainder instead of a time.
  std::string rest;
  std::getline(in, rest);
  return 0;
}

int read_fort64_step(diag_state& d, std::istream& in, int n, bool end_allowed, real& time, array1<real>& u,
                     array1<real>& v) {
  if (time_line(d, in, "fort.64", end_allowed, time) != 0) return 1;
  if (u.size() != n) u.resize(n);
  if (v.size() != n) v.resize(n);
  std::string line;
  for (int k = 1; k <= n; ++k) {
    long long node = 0;
    double un = 0.0, vn = 0.0;
    // Each node has its own line, so a short line fails at its own k instead of borrowing numbers
    // from the next.
    bool ok = static_cast<bool>(std::getline(in, line));
    if (ok) {
      std::istringstream s(line);
      ok = static_cast<bool>(s >> node >> un >> vn);
    }
    if (!ok) {
      diag_error(d, "Could not read velocity data in", "  ADCIRC fort.64 file", ff::list() << "  k=" << k,
                 ff::list() << "  ierr=" << 1);
    }
    u(k) = static_cast<real>(un);
    v(k) = static_cast<real>(vn);
    if (std::fabs(u(k)) > 5.0f || std::fabs(v(k)) > 5.0f) {
      diag_warning(d, "Large velocities found in ", "  ADCIRC fort.64 file", ff::list() << "  k=" << k,
                   ff::list() << "  un(k)=" << u(k), ff::list() << "  vn(k)=" << v(k));
    }
  }
  return 0;
}

void parent_wse_window(diag_state& d, parent_sim_record& p, real t) {
  // Built anew for each call. Levels and velocities have separate counters, orders and streams, so
  // their windows can stand at different records.
  window w{"Water Elevation", "63", p.wse_file, p.wse_path, p.curve_order, p.nrec, p.times, p.values, nullptr,
           p.wse_stream};
  slide(d, p, w, t);
}

void parent_vel_window(diag_state& d, parent_sim_record& p, real t) {
  window w{"Current Velocity", "64", p.vel_file, p.vel_path, p.vel_curve_order, p.vel_nrec, p.vel_times,
           p.u_values, &p.v_values, p.vel_stream};
  slide(d, p, w, t);
}

// Here n is the parent's number, not a point count as in the step readers.
void read_parent_wse(model_run& run, int n) {
  parent_wse_window(run.diag, run.bnd.parent_sim(n), run.clock.time_hours);
}

void read_parent_vel(model_run& run, int n) {
  parent_vel_window(run.diag, run.bnd.parent_sim(n), run.clock.time_hours);
}

}  // namespace xur
