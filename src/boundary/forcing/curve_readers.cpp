/*
 * Turns a boundary's curve file into arrays of times and values, choosing the reader from the
 * file's extension. The single-curve readers share one routine that differs only in the property
 * it asks for, while the per-cell readers return a table with one column per boundary cell. Each
 * path fixes the number of times first, then checks the curves against it, because the arrays are
 * sized and indexed by that count. Row times from TSD files are shifted to the run's clock on the
 * way. A problem ends in a diagnostic stop that names the file, so callers get no status to test.
 */
#include "boundary/forcing/curve_readers.h"

#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "input/dataset_readers.h"
#include "input/tsd_reader.h"
#include "input/xys_reader.h"
#include "numerics/lagrange_interpolation.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The value nolu stands for the .h5 model data file, the one kind here in which path and property
// names are used.
enum class curve_file { nolu, xys, tsd };

// The kind of a curve file from the leading characters of its extension,
// compared case-sensitively: "h5", "xys" (when the reader takes XYS files)
// and "tsd". A curve that cannot be read must never be evaluated, so any
// other file stops the run here.
curve_file file_kind(diag_state& d, const std::string& file, bool xys_allowed) {
  // Comparing from position 0 is valid even for an empty extension, which then matches nothing and
  // reaches the stop. Only the leading characters count, so "h5x" passes as a model data file
  // while "H5" is refused.
  const std::string ext = path_extension(trimmed(file));
  if (ext.compare(0, 2, "h5") == 0) return curve_file::nolu;
  if (xys_allowed && ext.compare(0, 3, "xys") == 0) return curve_file::xys;
  if (ext.compare(0, 3, "tsd") == 0) return curve_file::tsd;
  diag_error(d, "Unsupported boundary curve file type: ", trimmed(file),
             xys_allowed ? "  File must be *.h5, *.xys, or *.tsd" : "  File must be *.h5 or *.tsd");
}

std::string number_text(real t) {
  const std::string s = trimmed((ff::list() << t).str());
  // List-directed output may begin with blanks, which would spoil the spacing of the message, so
  // they are dropped here.
  return s.substr(s.find_first_not_of(' '));
}

// A stop that names the curve's file and, for a model data file, the group.
[[noreturn]] void curve_error(diag_state& d, const std::string& first, const std::string& file,
                              const std::string& path, const std::string& detail) {
  message_lines lines{first, trimmed(file)};
  // XYS and TSD callers pass an empty path, which leaves this line out of the message.
  if (!trimmed(path).empty()) lines.push_back(" Path: " + trimmed(path));
  lines.push_back(detail);
  diag_error_lines(d, lines);
}

// Interpolation in time needs at least one point and increasing times.
void check_times(diag_state& d, const std::string& file, const std::string& path, int n, const array1<real>& t) {
  if (n < 1) curve_error(d, "Problem reading boundary curve: ", file, path, "  The curve has no points");
  const int bad = first_nonincreasing(n, t);
  // A positive result is the 1-based row whose time is not later than the one before it. With
  // times 0, 1, 1 the row is 3 and the message reads "1 after 1"; equal times are refused as well,
  // since they would make an interpolation interval of zero length.
  if (bad > 0) {
    curve_error(d, "Times do not increase in boundary curve file: ", file, path,
                "  Row " + std::to_string(bad) + ": " + number_text(t(bad)) + " after " + number_text(t(bad - 1)));
  }
}

[[noreturn]] void length_mismatch(diag_state& d, const std::string& file, const std::string& path,
                                  const std::string& what, int nvalues, int ntimes) {
  curve_error(d, "Problem reading boundary curve: ", file, path,
              "  " + what + " holds " + std::to_string(nvalues) + " values for " + std::to_string(ntimes) + " times");
}

// The TSD file's row times in hours since the start of the run.
array1<real> tsd_hours(const run_clock& c, const tsd_series& s) {
  const double offset = hours_from_start(c, s.refdate);
  array1<real> t(s.nrows);
  // The sum is formed in double and narrowed once at the end, so a large offset does not cost
  // precision midway. A row at 1800 s in a file whose reference date lies 6 hours after the start
  // becomes 0.5 + 6 = 6.5 hours.
  for (int i = 1; i <= s.nrows; ++i) t(i) = static_cast<real>(static_cast<double>(s.times(i)) / 3600.0 + offset);
  return t;
}

tsd_series read_tsd_curves(model_run& run, const std::string& file) {
  tsd_series s = read_tsd(run.diag, file);
  // Testing here, before callers compare curve counts, means an empty file is reported as having
  // no points and not as having the wrong number of curves.
  if (s.nrows < 1) curve_error(run.diag, "Problem reading boundary curve: ", file, "", "  The curve has no points");
  return s;
}

// Reads into local arrays and hands them over only after the checks have passed. For XYS and TSD
// files neither path nor value is used to find the data.
void read_single_curve(model_run& run, const std::string& file, const std::string& path, const std::string& value,
                       int& npts, array1<real>& times, array1<real>& values) {
  diag_state& d = run.diag;
  int n = 0;
  array1<real> t, v;
  const curve_file kind = file_kind(d, file, true);
  switch (kind) {
    case curve_file::nolu: {
      int nt = 0;
      read_nolu_prop_array(run, file, path, "Times", nt, t);
      read_nolu_prop_array(run, file, path, value, n, v);
      // Must come before check_times, which gets the count of values and indexes the times with
      // it.
      if (nt != n) length_mismatch(d, file, path, value, n, nt);
      break;
    }
    case curve_file::xys:
      read_xys(d, file, n, t, v);
      break;
    case curve_file::tsd: {
      const tsd_series s = read_tsd_curves(run, file);
      n = s.nrows;
      t = tsd_hours(run.clock, s);
      v.resize(n);
      // A single boundary takes the first curve of a TSD file; further curves are ignored without
      // a message.
      for (int i = 1; i <= n; ++i) v(i) = s.values(i, 1);
      break;
    }
  }
  check_times(d, file, kind == curve_file::nolu ? path : std::string(), n, t);
  npts = n;
  times = std::move(t);
  values = std::move(v);
}

// The open objects of one model data file, closed however the read ends.
struct nolu_reading {
  // Declared before the groups so that it is destroyed after them: members go in reverse order,
  // and the groups were opened from this file.
  nl_file_handle file;
  std::vector<nl_group_handle> groups;
};

// Opens the file and its group at `path` (already read once for "Times").
hid_t open_group(model_run& run, nolu_reading& r, const std::string& file, const std::string& path) {
  if (r.file.open(trimmed(file), true) < 0) dataset_not_found(run.diag, file, path, trimmed(file));
  // The handle is placed in the list before it is opened, so r owns it from the start. The id is
  // returned by value because a later emplace_back may move the handles; it is to be used only
  // while r exists.
  r.groups.emplace_back();
  if (r.groups.back().open(r.file.id(), trimmed(path)) < 0) dataset_not_found(run.diag, file, path, trimmed(path));
  return r.groups.back().id();
}

hid_t open_subgroup(model_run& run, nolu_reading& r, hid_t parent, const std::string& file, const std::string& path,
                    const std::string& name) {
  r.groups.emplace_back();
  if (r.groups.back().open(parent, name) < 0) dataset_not_found(run.diag, file, path, name);
  return r.groups.back().id();
}

// Reads n values of a per-cell property into `out`. Returns 0, or -1 when
// the property cannot be read, -2 when it holds another number of values
// (its count in `count`).
int read_cell_property(hid_t group, const std::string& name, int n, real* out, int& count) {
  int st = 0;
  count = 0;
  nl_get_property_count(group, name, count, st);
  if (st < 0) return -1;
  // The count is compared before the read because out has room for exactly n values.
  if (count != n) return -2;
  nl_read_property_float(group, name, n, nl_span<real>(out, static_cast<std::size_t>(n)), st);
  return st < 0 ? -1 : 0;
}

// The times of a per-cell file.
void read_cell_times(model_run& run, const std::string& file, const std::string& path, int& ntimes,
                     array1<real>& times) {
  int n = 0;
  array1<real> t;
  read_nolu_prop_array(run, file, path, "Times", n, t);
  check_times(run.diag, file, path, n, t);
  ntimes = n;
  times = std::move(t);
}

std::string cell_property(const model_run& run, const char* prefix, int active_cell) {
  // Property names carry the cell's number in the grid file, not its active index: active cell 12
  // with file number 40 gives "WaterLevel_40".
  return prefix + std::to_string(run.geometry.file_number(active_cell));
}

void curve_count_stop(diag_state& d, const char* what, const std::string& file, int ncurves, int ncells) {
  diag_error(d, what, "  Number of time-series curves must be equal to the number of boundary cells",
             "   File: " + trimmed(file),
             "  Curves: " + std::to_string(ncurves) + "  Boundary cells: " + std::to_string(ncells));
}

}  // namespace

void dataset_not_found(diag_state& d, const std::string& file, const std::string& path, const std::string& name) {
  diag_error(d, "Dataset not found: ", trimmed(name), "   File: ", trimmed(file), " Path: ", trimmed(path));
}

double hours_from_start(const run_clock& c, const calendar_time& ref) {
  const auto day = [](int year, int month, int dom, int hour, int minute, int second) {
    // The time of day is added as a fraction of a day, so 06:00:00 adds 21600 / 86400 = 0.25.
    return static_cast<double>(days_since_1899(year, month, dom)) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  };
  // A start year of 0 marks a start without a calendar date, and the day number is then used as it
  // stands.
  const double start = c.start_year == 0 ? static_cast<double>(c.start_day_number)
                                         : day(c.start_year, c.start_month, c.start_day, c.start_hour,
                                               c.start_minute, c.start_second);
  // Negative when the reference date lies before the start of the run.
  return (day(ref.year, ref.month, ref.day, ref.hour, ref.minute, ref.second) - start) * 24.0;
}

void read_flux_curve(model_run& run, const std::string& file, const std::string& path, int& npts,
                     array1<real>& times, array1<real>& values) {
  read_single_curve(run, file, path, "Flow", npts, times, values);
}

void read_wse_curve(model_run& run, const std::string& file, const std::string& path, int& npts,
                    array1<real>& times, array1<real>& values) {
  read_single_curve(run, file, path, "WaterLevel", npts, times, values);
}

void read_salinity_curve(model_run& run, const std::string& file, const std::string& path, int& npts,
                         array1<real>& times, array1<real>& values) {
  read_single_curve(run, file, path, "Salinity", npts, times, values);
}

void read_multi_wse_nolu(model_run& run, const std::string& file, const std::string& path, int ncells,
                         const array1<int>& cells, int& ntimes, array1<real>& times, array2<real>& values) {
  diag_state& d = run.diag;
  int nt = 0;
  array1<real> t;
  read_cell_times(run, file, path, nt, t);
  array2<real> w(nt, ncells);
  {
    // The inner block ends the life of the handles before the results are passed on.
    nolu_reading r;
    const hid_t wse = open_subgroup(run, r, open_group(run, r, file, path), file, path, "WSE");
    for (int k = 1; k <= ncells; ++k) {
      const std::string name = cell_property(run, "WaterLevel_", cells(k));
      int count = 0;
      // Each cell's series is written straight into its column, which relies on the time index
      // running contiguously in memory.
      const int st = read_cell_property(wse, name, nt, nt > 0 ? &w(1, k) : nullptr, count);
      if (st == -1) dataset_not_found(d, file, path, name);
      if (st == -2) length_mismatch(d, file, path, "WSE/" + name, count, nt);
    }
  }
  ntimes = nt;
  times = std::move(t);
  values = std::move(w);
}

void read_multi_vel_nolu(model_run& run, const std::string& file, const std::string& path, int ncells,
                         const array1<int>& cells, int& ntimes, array1<real>& times, array2<real>& u,
                         array2<real>& v) {
  diag_state& d = run.diag;
  int nt = 0;
  array1<real> t;
  read_cell_times(run, file, path, nt, t);
  array2<real> ux(nt, ncells), vy(nt, ncells);  // left then right, top then bottom
  // Holds the second face of a pair until it is averaged into the first.
  std::vector<real> other(static_cast<std::size_t>(nt));
  {
    nolu_reading r;
    const hid_t g = open_group(run, r, file, path);
    // The order matters: indices 0 and 1 feed ux, 2 and 3 feed vy, and the even index of each pair
    // is read before the odd one.
    const char* const sides[4] = {"Left", "Right", "Top", "Bottom"};
    hid_t side[4];
    for (int s = 0; s < 4; ++s) side[s] = open_subgroup(run, r, g, file, path, sides[s]);
    for (int k = 1; k <= ncells; ++k) {
      const std::string name = cell_property(run, "Velocity_", cells(k));
      for (int s = 0; s < 4; ++s) {
        array2<real>& into = s < 2 ? ux : vy;
        int count = 0;
        const int st = read_cell_property(side[s], name, nt, s % 2 == 0 ? (nt > 0 ? &into(1, k) : nullptr)
                                                                         : other.data(), count);
        if (st == -1 && s == 0) dataset_not_found(d, file, path, name);
        if (st == -1) {
          diag_error(d, "Problem reading Multiple WSE-Vel BC", "  Property: " + std::string(sides[s]) + "/" + name,
                     "   File: " + trimmed(file), " Path: " + trimmed(path));
        }
        if (st == -2) length_mismatch(d, file, path, std::string(sides[s]) + "/" + name, count, nt);
        if (s % 2 == 1) {
          // The cell's current is the mean of its two opposite faces: 0.4 on the left and 0.6 on
          // the right give 0.5. The buffer counts from 0, the arrays from 1.
          for (int i = 1; i <= nt; ++i) into(i, k) = (into(i, k) + other[static_cast<std::size_t>(i - 1)]) * 0.5f;
        }
      }
    }
  }
  ntimes = nt;
  times = std::move(t);
  u = std::move(ux);
  v = std::move(vy);
}

void read_multi_wse_curves(model_run& run, const std::string& file, const std::string& path, int ncells,
                           const array1<int>& cells, int& ntimes, array1<real>& times, array2<real>& values) {
  // XYS is refused for per-cell data, here and for velocities, so whatever is not a model data
  // file past this branch is TSD.
  if (file_kind(run.diag, file, false) == curve_file::nolu) {
    read_multi_wse_nolu(run, file, path, ncells, cells, ntimes, times, values);
    return;
  }
  tsd_series s = read_tsd_curves(run, file);
  if (s.ncurves != ncells) curve_count_stop(run.diag, "Problem reading multiple wse data", file, s.ncurves, ncells);
  times = tsd_hours(run.clock, s);
  check_times(run.diag, file, "", s.nrows, times);
  ntimes = s.nrows;
  // Column k already belongs to cells(k) by the order of the curves, so the table is moved whole;
  // s is not const for this reason.
  values = std::move(s.values);
}

void read_multi_vel_curves(model_run& run, const std::string& file, const std::string& path, int ncells,
                           const array1<int>& cells, int& ntimes, array1<real>& times, array2<real>& u,
                           array2<real>& v) {
  if (file_kind(run.diag, file, false) == curve_file::nolu) {
    read_multi_vel_nolu(run, file, path, ncells, cells, ntimes, times, u, v);
    return;
  }
  const tsd_series s = read_tsd_curves(run, file);
  // Integer division lets one odd curve through: for 3 cells, 6 or 7 curves pass, while 5 give 2
  // and stop the run.
  if (s.ncurves / 2 != ncells) {
    curve_count_stop(run.diag, "Problem reading multiple velocity data", file, s.ncurves, ncells);
  }
  times = tsd_hours(run.clock, s);
  check_times(run.diag, file, "", s.nrows, times);
  ntimes = s.nrows;
  u.resize(s.nrows, ncells);
  v.resize(s.nrows, ncells);
  for (int k = 1; k <= ncells; ++k) {
    for (int i = 1; i <= s.nrows; ++i) {
      // Cell k owns columns 2k - 1 and 2k, so cell 2 takes u from column 3 and v from column 4.
      u(i, k) = s.values(i, 2 * k - 1);
      v(i, k) = s.values(i, 2 * k);
    }
  }
}

}  // namespace xur
