/*
 * Turns each station's wind record into a series of 10 m components in the grid's axes, and
 * spreads the stations over the cells by inverse-distance weights. met_station_init drives it:
 * positions are projected first, then each station's series is read and converted in place, and
 * the weights are built last from the final positions. The arrays wx and wy carry speeds and
 * directions until the conversion and components after it, so the conversion must run exactly once
 * per reading. Times are worked out in double as day numbers and stored as hours from the run's
 * start. Input that cannot be used stops the run through diag_error.
 */
#include "met/met_stations.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "frame/constants.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "frame/text_input.h"
#include "grid/projection.h"
#include "input/dataset_readers.h"
#include "input/tsd_reader.h"
#include "input/xys_reader.h"
#include "met/met_records.h"
#include "met/wind_laws.h"
#include "numerics/lagrange_interpolation.h"
#include "numerics/series.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr double one_hour_days = 1.0 / 24.0;

// Day 45292.75 floors to 45292, which is 2024-01-01, so the year is 2024. The floor, unlike a
// plain cast, also keeps days before the epoch on the right date.
int year_of(double day) { return day_to_date(static_cast<int>(std::floor(day))).year; }

// Step 1: stations given by longitude and latitude into the grid's
// projection. Stations given by coordinates keep them.
void station_positions(model_run& run) {
  met_params& m = run.met.settings;
  if (m.met_proj.hsystem != proj_code::geographic) return;
  // Longitudes and latitudes are taken to be on the grid's own datum. This must be set before the
  // conversion below, which reads met_proj.
  m.met_proj.hdatum = run.grid.grid_proj.hdatum;
  array1<met_station>& st = run.met.stations.stations;
  std::vector<int> which;
  std::vector<real> x, y;
  for (int j = 1; j <= st.size(); ++j) {
    // -999 marks a coordinate that was not given; a station lacking either one keeps its x and y.
    if (st(j).lon == -999.0f || st(j).lat == -999.0f) continue;
    which.push_back(j);
    x.push_back(st(j).lon);
    y.push_back(st(j).lat);
  }
  if (which.empty()) return;
  convert_projection(run, m.met_proj, run.grid.grid_proj, static_cast<int>(which.size()), x.data(), y.data());
  // x and y hold only the converted stations, so which[k] leads back to each one's place in the
  // list.
  for (std::size_t k = 0; k < which.size(); ++k) {
    st(which[k]).x = x[k];
    st(which[k]).y = y[k];
  }
}

[[noreturn]] void bad_series(diag_state& d, const std::string& file, const std::string& why) {
  diag_error(d, "Problem reading Meteorological File: ", trimmed(file), "  " + why);
}

// Step 2: the station's series of times, speeds (wx) and directions (wy).
void read_station_series(model_run& run, met_station& s) {
  // Every branch below must leave the same result: nrec records with times in hours from the run's
  // start, speeds in wx and directions in wy.
  diag_state& d = run.diag;
  const path_parts parts = split_path(trimmed(s.file));
  if (!trimmed(parts.name).empty()) {
    const std::string flow_path = trimmed(run.files.flow_path);
    // Only a name without a directory gets the flow path put before it. The changed name is
    // stored, so later reads and the summary use it.
    if (parts.directory.empty() && !flow_path.empty()) s.file = flow_path + s.file;
    if (!file_exists(trimmed(s.file))) diag_error(d, "Could not Find Meteorological File: ", trimmed(s.file));
  }
  const std::string& ext = parts.extension;
  const double start = start_day_number(run.clock);
  if (ext.compare(0, 2, "h5") == 0) {
    int nt = 0, ns = 0, nd = 0;
    read_nolu_prop_array(run, s.file, s.path, "Times", nt, s.times);
    read_nolu_prop_array(run, s.file, s.path, "Magnitude", ns, s.wx);
    read_nolu_prop_array(run, s.file, s.path, "Direction", nd, s.wy);
    // The three arrays are paired by index, so unequal lengths would join values of different
    // records.
    if (ns != nt || nd != nt) bad_series(d, s.file, "Times, Magnitude and Direction differ in length");
    s.nrec = nt;
  } else if (trimmed(ext).empty()) {
    const double end = start + run.clock.duration_hours / 24.0;
    // Without an extension the station's name serves as the id of its yearly files, and a blank
    // path falls back to the directory shared through wind_path.
    s.file = s.name;
    if (trimmed(s.path).empty()) s.path = run.met.settings.wind_path;
    met_station_series series = read_met_station_file(d, s.file, s.path, start, end);
    s.nrec = series.count;
    s.times = std::move(series.times);
    s.wx = std::move(series.speeds);
    s.wy = std::move(series.directions);
  } else if (ext == "tsd") {
    tsd_series t = read_tsd(d, trimmed(s.file));
    if (t.ncurves < 2) bad_series(d, s.file, "A speed and a direction curve are needed");
    const calendar_time& r = t.refdate;
    // Hours from the run's start to the file's reference date. If that date is one day before the
    // start, the offset is -24, and a time of 90000 s becomes 25 - 24 = 1 h.
    const double offset = 24.0 * (day_number(r.year, r.month, r.day, r.hour, r.minute, r.second) - start);
    s.nrec = t.nrows;
    s.times.resize(s.nrec);
    s.wx.resize(s.nrec);
    s.wy.resize(s.nrec);
    for (int k = 1; k <= s.nrec; ++k) {
      s.times(k) = static_cast<real>(t.times(k) / 3600.0 + offset);
      s.wx(k) = t.values(k, 1);
      s.wy(k) = t.values(k, 2);
    }
  } else if (ext == "xys") {
    int ns = 0, nd = 0;
    // Kept only to be compared with the direction file's times, which become the station's times.
    array1<real> speed_times;
    read_xys(d, trimmed(s.file), ns, speed_times, s.wx);
    read_xys(d, trimmed(s.path), nd, s.times, s.wy);
    if (ns != nd) {
      diag_error(d, "Problem reading Meteorological File: ", trimmed(s.file),
                 "  Its direction file has another number of points: " + trimmed(s.path));
    }
    // Speeds and directions are paired point by point, which holds only
    // when both files give the same times.
    for (int k = 1; k <= nd; ++k) {
      if (speed_times(k) == s.times(k)) continue;
      diag_error(d, "Problem reading Meteorological File: ", trimmed(s.file),
                 "  Point " + std::to_string(k) + " has another time in its direction file: " + trimmed(s.path));
    }
    s.nrec = nd;
  } else {
    bad_series(d, s.file, "Unknown file extension: " + ext);
  }
  // These last checks apply to every file kind and come before the conversion, so later steps can
  // count on at least one record.
  if (s.nrec < 1) bad_series(d, s.file, "The series holds no records");
  const int bad = first_nonincreasing(s.nrec, s.times);
  if (bad > 0) bad_series(d, s.file, "Times do not increase at record " + std::to_string(bad));
}

// Steps 3 to 5: calms for missing values, components in the grid's axes
// at 10 m, smoothing in time.
void station_components(const model_run& run, met_station& s) {
  const real factor = s.station_wind_factor * wind_height_correction(s.anem_height);
  // The half turn changes the direction the wind comes from into the one it blows to. With
  // grid_angle 0 and a factor of 1, 10 m/s from 270 degrees gives a = 450 degrees, hence wx = 10
  // and wy = 0.
  const real turn = (180.0f + run.grid.grid_angle) * deg_to_rad;
  for (int k = 1; k <= s.nrec; ++k) {
    // Both inputs are copied out before wx and wy are overwritten with the components.
    real speed = s.wx(k);
    const real dir = s.wy(k);
    // With the speed set to 0 both components vanish, so a missing direction does no harm in the
    // sine and cosine.
    if (speed < -90.0f || dir < -900.0f) speed = 0.0f;
    const real a = dir * deg_to_rad + turn;
    s.wx(k) = speed * factor * std::sin(a);
    s.wy(k) = speed * factor * std::cos(a);
  }
  // Smoothing follows the conversion because components can be averaged while compass angles
  // cannot: 350 and 10 degrees would average to 180.
  if (s.smooth_iter > 0 && s.smooth_width > 1) {
    int width = s.smooth_width;
    smooth_moving_avg(s.smooth_iter, width, s.nrec, s.wx);
    // Set again so that the second component starts from the same width as the first, whatever the
    // first call did to the variable.
    width = s.smooth_width;
    smooth_moving_avg(s.smooth_iter, width, s.nrec, s.wy);
  }
}

// Step 6: inverse-distance weights. A cell centre on a station takes the
// stations at distance 0 alone, in equal shares. The centres in the grid's
// projection, x_global and y_global, on every grid kind.
void station_weights(model_run& run) {
  const grid_geometry& g = run.geometry;
  const array1<real>& cx = g.x_global;
  const array1<real>& cy = g.y_global;
  const array1<met_station>& st = run.met.stations.stations;
  const int ns = st.size();
  array2<real>& w = run.met.stations.weights;
  // One row per active cell and one column per station, in list order; reordering the stations
  // afterwards would break the match.
  w.resize(g.ncells, ns, 0.0f);
  std::vector<double> dist(ns);
  for (int i = 1; i <= g.ncells; ++i) {
    int on_station = 0;
    for (int j = 1; j <= ns; ++j) {
      // Widened to double before subtracting, so that large projected coordinates keep their small
      // differences.
      const double dx = static_cast<double>(st(j).x) - cx(i);
      const double dy = static_cast<double>(st(j).y) - cy(i);
      dist[j - 1] = std::sqrt(dx * dx + dy * dy);
      on_station += dist[j - 1] == 0.0;
    }
    double sum = 0.0;
    std::vector<double> raw(ns);
    for (int j = 1; j <= ns; ++j) {
      // A distance of 0 raised to a negative power would be infinite and spoil the division by the
      // sum. Two stations on the same centre get 0.5 each and all others 0.
      if (on_station > 0) {
        raw[j - 1] = dist[j - 1] == 0.0 ? 1.0 : 0.0;
      } else {
        // Each station applies its own power. Distances of 100 and 200 with power 1 give 0.01 and
        // 0.005, hence weights of 2/3 and 1/3.
        raw[j - 1] = std::pow(dist[j - 1], -static_cast<double>(st(j).power));
      }
      sum += raw[j - 1];
    }
    // Dividing by the sum makes the weights of a cell add up to 1, apart from rounding.
    for (int j = 1; j <= ns; ++j) w(i, j) = static_cast<real>(raw[j - 1] / sum);
  }
}

}  // namespace

// The time of day is added as a fraction, so 06:00 adds 0.25 to the whole day.
double day_number(int year, int month, int day, int hour, int minute, int second) {
  return days_since_1899(year, month, day) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

double start_day_number(const run_clock& c) {
  return day_number(c.start_year, c.start_month, c.start_day, c.start_hour, c.start_minute, c.start_second);
}

void met_station_init(model_run& run) {
  station_positions(run);
  array1<met_station>& st = run.met.stations.stations;
  for (int j = 1; j <= st.size(); ++j) {
    read_station_series(run, st(j));
    station_components(run, st(j));
  }
  station_weights(run);
}

std::vector<std::string> met_station_files(const std::string& id, const std::string& directory, double start_day,
                                           double end_day) {
  std::vector<std::string> names;
  // One name per calendar year touched, both ends included: a run from 2023-12-31 to 2024-01-02
  // needs two files. No separator is added, so the directory must end with its own.
  for (int year = year_of(start_day), last = year_of(end_day); year <= last; ++year) {
    names.push_back(trimmed(directory) + trimmed(id) + "h" + ff::I(year, 4) + ".txt");
  }
  return names;
}

met_station_series read_met_station_file(diag_state& d, const std::string& id, const std::string& directory,
                                         double start_day, double end_day) {
  // The window reaches one hour beyond each end of the run.
  const double lower = start_day - one_hour_days, upper = end_day + one_hour_days;
  // Records are kept as long as they fall in the window, however many
  // (sub-hourly files too).
  std::vector<real> times, speeds, directions;
  for (const std::string& name : met_station_files(id, directory, start_day, end_day)) {
    if (!file_exists(name)) diag_error(d, "Could not find Met Station File: ", name);
    std::ifstream in = open_text_input(name);
    std::string header;
    std::getline(in, header);
    std::getline(in, header);
    free_input records(in);
    for (;;) {
      int y = 0, mo = 0, da = 0, h = 0, mi = 0;
      real dir = 0.0f, speed = 0.0f, unused[6];
      // The end of the file and a record that cannot be read in full both end this file; records
      // already taken are kept.
      if (records.read(y, mo, da, h, mi, dir, speed, unused[0], unused[1], unused[2], unused[3], unused[4],
                       unused[5]) != read_ok) {
        break;
      }
      if (std::fabs(dir - 999.0f) <= 0.0001f || std::fabs(speed - 99.0f) <= 0.0001f) continue;
      const double day = day_number(y, mo, da, h, mi, 0);
      // Leaves only the current file, and relies on its records being in time order.
      if (day > upper) break;
      if (day < lower) continue;
      // With a start at midnight, a record at 23:40 lies at -0.33 h and is stored as 0. Times
      // after the run's end are not clamped.
      const real t = static_cast<real>(std::max(0.0, 24.0 * (day - start_day)));
      // Records up to an hour before the start are held at time 0; of
      // several there (sub-hourly files) the one nearest the start stays,
      // so that the times increase.
      if (!times.empty() && t == 0.0f && times.back() == 0.0f) {
        speeds.back() = speed;
        directions.back() = dir;
        continue;
      }
      times.push_back(t);
      speeds.push_back(speed);
      directions.push_back(dir);
    }
  }
  if (times.empty()) {
    diag_error(d, "No valid data found for Met Station: ", trimmed(id), " Remove station or replace with another");
  }
  met_station_series s;
  // Counted before the vectors are moved from, as their size cannot be relied on afterwards.
  s.count = static_cast<int>(times.size());
  s.times.vec() = std::move(times);
  s.speeds.vec() = std::move(speeds);
  s.directions.vec() = std::move(directions);
  return s;
}

}  // namespace xur
