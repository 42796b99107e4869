/*
 * Sets up the weather forcing of a run: it names the input files, reads the wind and pressure
 * curves onto a clock of hours from the start, sizes the cell arrays and forms the first forcing.
 * The curve readers bring several file formats into the shared curve arrays and check them before
 * the record count is stored. Wind curves are kept as components in the grid's axes, no longer as
 * speed and direction. met_init must size the arrays and load the sources before it calls
 * met_sources_update, which runs the updaters whose switches are on.
 */
#include "met/met_init.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "input/dataset_readers.h"
#include "input/tsd_reader.h"
#include "input/xys_reader.h"
#include "met/met_field.h"
#include "met/met_forcing.h"
#include "met/met_records.h"
#include "met/met_stations.h"
#include "met/wind_laws.h"
#include "numerics/lagrange_interpolation.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Relies on diag_error not returning, so callers need no way out after it.
[[noreturn]] void bad_curve(diag_state& d, const char* what, const std::string& file, const std::string& why) {
  diag_error(d, std::string("Problem reading ") + what + " curve file: ", trimmed(file), "  " + why);
}

// A curve must hold records at increasing times before it is interpolated.
void check_series(diag_state& d, const char* what, const std::string& file, int n, const array1<real>& times) {
  if (n < 1) bad_curve(d, what, file, "The curve holds no records");
  const int bad = first_nonincreasing(n, times);
  if (bad > 0) bad_curve(d, what, file, "Times do not increase at record " + std::to_string(bad));
}

// The lowest and highest air pressure an atmosphere can hold at the sea
// (Pa), well beyond any storm or high: the bounds of a curve in Pa.
constexpr real min_air_pressure = 10000.0f;
constexpr real max_air_pressure = 200000.0f;

// A pressure curve is read in Pa, and a curve written in millibar (about
// 1000) would be taken as a level offset of some 10 m without a word: a
// value no atmosphere holds stops the run, naming the curve, the value and
// the unit the curve is read in.
void check_pressures(diag_state& d, const std::string& file, int n, const array1<real>& pres) {
  // The test is for a value inside the range, so a NaN, which fails both comparisons, stops the
  // run too. A millibar value such as 1013 falls below the lower bound.
  for (int k = 1; k <= n; ++k) {
    const real p = pres(k);
    if (p >= min_air_pressure && p <= max_air_pressure) continue;
    std::ostringstream value;
    value << p;
    diag_error(d, "Problem reading pressure curve file: ", trimmed(file),
               "  Pressure " + value.str() + " at record " + std::to_string(k) +
                   " is no air pressure in Pa (10000 to 200000 Pa)",
               "  The curve (ATM_PRESSURE_INPUT_CURVE) is read in Pa: give a curve in millibar (hPa) times 100");
  }
}

// TSD times, seconds after the file's reference date, as hours from the
// start of the run; the offset is formed in double from the date fields.
void tsd_hours(const run_clock& c, const tsd_series& t, array1<real>& times) {
  const calendar_time& r = t.refdate;
  // With a reference date one day before the start the offset is -24 h, so a file time of 90000 s
  // becomes 25 - 24 = 1 h.
  const double offset = 24.0 * (day_number(r.year, r.month, r.day, r.hour, r.minute, r.second) - start_day_number(c));
  times.resize(t.nrows);
  for (int k = 1; k <= t.nrows; ++k) times(k) = static_cast<real>(t.times(k) / 3600.0 + offset);
}

// The station id of a yearly-text curve: the base name up to its last "h".
std::string station_id(const std::string& file) {
  // The search runs from the end, so an id may itself contain an h: "northh2012" gives "north". A
  // name without an h gives an empty id.
  const std::string name = split_path(trimmed(file)).name;
  const std::size_t h = name.rfind('h');
  return h == std::string::npos ? std::string() : name.substr(0, h);
}

// A name as given and, when it has no folder, beside the card file.
void add_both(input_files& in, const char* card, const std::string& name, const std::string& flow_path) {
  // A blank name adds nothing, which lets met_input_files pass optional settings without testing
  // them. The folder is joined as it stands, so flow_path must end in a separator.
  const std::string n = trimmed(name);
  if (n.empty()) return;
  add_input_file(in, card, n);
  if (split_path(n).directory.empty() && !trimmed(flow_path).empty()) add_input_file(in, card, trimmed(flow_path) + n);
}

const char* gridded_wind_card(wind_field_kind kind) {
  switch (kind) {
    case field_fleet: return "WIND_FLEET_FILE";
    case field_single: return "WIND_PRESSURE_SINGLE_FILE";
    case field_stress_single: return "STRESS_PRESSURE_SINGLE_FILE";
    case field_oceanweather: break;
  }
  return "OCEANWEATHER_WIND_FILE";
}

}  // namespace

// Builds the list from the settings alone and opens none of the files through the run's readers.
// The switches decide mainly under which card a name is listed.
void met_input_files(const model_run& run, input_files& in) {
  const met_params& m = run.met.settings;
  const met_pres_vars& mp = run.met.pressure;
  const std::string& folder = run.files.flow_path;
  const double start = start_day_number(run.clock);
  // Day numbers as in the start: a run of 36 h ends 1.5 days later. The span goes to
  // met_station_files to pick the yearly files.
  const double end = start + run.clock.duration_hours / 24.0;
  const auto yearly = [&](const char* card, const std::string& id, const std::string& directory) {
    for (const std::string& name : met_station_files(id, directory, start, end)) add_both(in, card, name, folder);
  };

  const char* wind_card = m.wind_field_on ? gridded_wind_card(m.wind_field_type) : "WIND_INPUT_CURVE";
  add_both(in, wind_card, m.wind_file, folder);
  // What wind_path means depends on the extension of the wind file: the direction file for xys,
  // the directory of the yearly files for txt. Comparing three characters accepts an extension
  // with anything after them.
  if (m.wind_curve_on) {
    const std::string ext = path_extension(trimmed(m.wind_file));
    if (ext.compare(0, 3, "xys") == 0) add_both(in, "WIND_DIRECTION_CURVE", m.wind_path, folder);
    if (ext.compare(0, 3, "txt") == 0) yearly("WIND_INPUT_CURVE", station_id(m.wind_file), m.wind_path);
  }
  add_both(in, m.pres_curve_on ? "ATM_PRESSURE_INPUT_CURVE" : "OCEANWEATHER_PRES_FILE", m.pres_file, folder);
  add_both(in, m.wind_field_type == field_oceanweather ? "OCEANWEATHER_XY_FILE" : "WIND_PRESSURE_XY_FILE",
           m.wind_xy_file, folder);

  for (const met_station& s : run.met.stations.stations) {
    add_both(in, "MET_FILE", s.file, folder);
    // An xys station names its direction file in path. A station without an extension is read from
    // yearly files found by its name, in its own directory or, when that is blank, in the general
    // wind_path.
    const std::string ext = split_path(trimmed(s.file)).extension;
    if (ext == "xys") add_both(in, "WIND_DIRECTION_CURVE", s.path, folder);
    if (trimmed(ext).empty()) yearly("MET_FILE", s.name, trimmed(s.path).empty() ? m.wind_path : s.path);
  }

  add_both(in, "RAIN_EVAP_INPUT_CURVE", mp.precip_evap_curve, folder);
  add_both(in, "RAIN_INPUT_CURVE", mp.precip_curve, folder);
  add_both(in, "EVAP_INPUT_CURVE", mp.evap_curve, folder);
}

// Each format first leaves speed in wcurve_x and direction in wcurve_y; the loop at the end
// replaces both by components. Code placed between the two must treat them as speed and degrees.
void read_wind_curve(model_run& run) {
  met_params& m = run.met.settings;
  met_curve_work& c = run.met.curves;
  diag_state& d = run.diag;
  const std::string ext = path_extension(trimmed(m.wind_file));
  const std::string file = trimmed(m.wind_file);
  int n = 0;
  if (ext.compare(0, 2, "h5") == 0) {
    int nm = 0, nd = 0;
    read_nolu_prop_array(run, file, m.wind_path, "Times", n, c.wcurve_time);
    read_nolu_prop_array(run, file, m.wind_path, "Magnitude", nm, c.wcurve_x);
    read_nolu_prop_array(run, file, m.wind_path, "Direction", nd, c.wcurve_y);
    // The three arrays are read separately, each with its own count, and are indexed together
    // later, so unequal lengths stop the run.
    if (nm != n || nd != n) bad_curve(d, "wind", file, "Times, Magnitude and Direction differ in length");
  } else if (ext.compare(0, 3, "txt") == 0) {
    // Strips leading blanks. For a name of blanks alone the search gives npos, which substr would
    // reject with an exception; the minimum with the size gives an empty name instead.
    m.wind_file = m.wind_file.substr(std::min(m.wind_file.find_first_not_of(' '), m.wind_file.size()));
    const double start = start_day_number(run.clock);
    const double end = start + run.clock.duration_hours / 24.0;
    met_station_series s = read_met_station_file(d, station_id(m.wind_file), m.wind_path, start, end);
    n = s.count;
    c.wcurve_time = std::move(s.times);
    c.wcurve_x = std::move(s.speeds);
    c.wcurve_y = std::move(s.directions);
  } else if (ext.compare(0, 3, "tsd") == 0) {
    tsd_series t = read_tsd(d, file);
    // Column 1 is taken as the speed and column 2 as the direction; further columns are ignored.
    if (t.ncurves < 2) bad_curve(d, "wind", file, "A speed and a direction curve are needed");
    n = t.nrows;
    tsd_hours(run.clock, t, c.wcurve_time);
    c.wcurve_x.resize(n);
    c.wcurve_y.resize(n);
    for (int k = 1; k <= n; ++k) {
      c.wcurve_x(k) = t.values(k, 1);
      c.wcurve_y(k) = t.values(k, 2);
    }
  } else if (ext.compare(0, 3, "xys") == 0) {
    int ns = 0;
    array1<real> speed_times;
    read_xys(d, file, ns, speed_times, c.wcurve_x);
    // The times kept are those of the direction file, and the speeds are paired with them by
    // record number. Only the counts are compared, so both files must be written at the same
    // times.
    read_xys(d, trimmed(m.wind_path), n, c.wcurve_time, c.wcurve_y);
    if (ns != n) diag_error(d, "Time series length in wind speed and direction ", "  files do not match");
  } else {
    bad_curve(d, "wind", file, "File must be *.h5, *.txt, *.tsd or *.xys");
  }
  // Done once for all formats, before the count is stored.
  check_series(d, "wind", file, n, c.wcurve_time);
  m.wind_curve_n = n;

  const real factor = m.wind_factor * wind_height_correction(m.anemometer_height);
  // The 180 degrees turn "coming from" into "blowing to", and the grid angle turns the result into
  // the grid's axes. With a grid angle of 0, a wind of 10 from 270 degrees has an angle of 450,
  // the same as 90, so x = 10 and y is near 0.
  const real turn = (180.0f + run.grid.grid_angle) * deg_to_rad;
  for (int k = 1; k <= n; ++k) {
    // Speed and angle are both taken before the assignments, which overwrite the arrays they come
    // from.
    const real speed = c.wcurve_x(k) * factor;
    const real a = c.wcurve_y(k) * deg_to_rad + turn;
    c.wcurve_x(k) = speed * std::sin(a);
    c.wcurve_y(k) = speed * std::cos(a);
  }
}

void read_pres_curve(model_run& run) {
  met_params& m = run.met.settings;
  met_curve_work& c = run.met.curves;
  diag_state& d = run.diag;
  const std::string flow_path = trimmed(run.files.flow_path);
  // The completed path is stored back in the settings, so later users of pres_file see the folder
  // too. A name that already has a folder is left alone.
  if (split_path(trimmed(m.pres_file)).directory.empty() && !flow_path.empty())
    m.pres_file = flow_path + trimmed(m.pres_file);
  const std::string file = trimmed(m.pres_file);
  if (!file_exists(file)) diag_error(d, "Could not find atmospheric pressure curve file: ", file);
  const std::string ext = path_extension(file);
  int n = 0;
  if (ext.compare(0, 3, "tsd") == 0) {
    tsd_series t = read_tsd(d, file);
    n = t.nrows;
    tsd_hours(run.clock, t, c.pcurve_time);
    c.pcurve_pres.resize(n);
    // Only the first column is used as pressure.
    for (int k = 1; k <= n; ++k) c.pcurve_pres(k) = t.values(k, 1);
  } else if (ext.compare(0, 3, "xys") == 0) {
    read_xys(d, file, n, c.pcurve_time, c.pcurve_pres);
  } else {
    diag_error(d, "Invalid file format for pressure curve", file);
  }
  check_series(d, "pressure", file, n, c.pcurve_time);
  // Checks the values as read, since no unit conversion is applied to them. The count is set after
  // both checks, so a curve that fails never gets one.
  check_pressures(d, file, n, c.pcurve_pres);
  m.pres_curve_n = n;
}

void met_sources_update(model_run& run) {
  const met_params& m = run.met.settings;
  if (m.wind_curve_on) wind_curve_update(run);
  if (m.pres_curve_on) pres_curve_update(run);
  // Wind and pressure grids share one updater, so either switch calls it; it tests the two
  // switches again for the fields it forms.
  if (m.wind_field_on || run.met.pressure.pres_field_on) met_field_update(run);
  if (m.met_stations_on) met_station_update(run);
}

void met_init(model_run& run) {
  met_params& m = run.met.settings;
  const met_pres_vars& mp = run.met.pressure;
  met_fields& f = run.met.fields;
  const int nd = run.geometry.ncellsD;

  if (met_cell_winds_on(m)) {
    // Must precede the sizing below: the stress arrays are made in the Eulerian frame only, and
    // met_field_update writes the file's stresses straight into them.
    if (m.wind_field_type == field_stress_single) m.ref_frame = frame_eulerian;
    // Sized for ncellsD, the count over which the gridded records are interpolated in time.
    f.windx.resize(nd, 0.0f);
    f.windy.resize(nd, 0.0f);
    if (m.ref_frame == frame_eulerian) {
      f.tauwindx.resize(nd, 0.0f);
      f.tauwindy.resize(nd, 0.0f);
    }
  }
  if (m.ref_frame == frame_lagrangian) {
    f.wind_drag_term.resize(nd, 0.001f);  // until the first outer iteration forms it
  }
  run.met.curves.weights.resize(3, 0.0f);

  if (m.met_stations_on) met_station_init(run);
  if (m.wind_curve_on) read_wind_curve(run);
  if (m.pres_curve_on) read_pres_curve(run);
  if (m.wind_field_on || mp.pres_field_on) {
    // Set before met_field_init so that the set-up already sees the switch.
    if (run.diagnostics.debug_mode) m.wind_grid_output = true;
    met_field_init(run);
  }

  // Forms the forcing at the current clock, so the fields hold values before the first step. It
  // has to follow met_field_init, because met_field_update returns at once while the interpolation
  // cells are empty.
  met_sources_update(run);

  // For this type windx and windy hold stresses, not velocities, so the wind velocity and
  // magnitude outputs are switched off.
  if (m.wind_field_type == field_stress_single) {
    out_settings& o = run.output.settings;
    o.output_wind_velocity = false;
    o.wind_mag_output = false;
  }
}

}  // namespace xur
