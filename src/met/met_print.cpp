// The meteorological block of the settings summary: the wind sources with
// their files, heights, drag factor and reference frame, the met stations,
// the atmospheric pressure and the precipitation and evaporation rates.

#include <string>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "grid/projection.h"
#include "met/met_init.h"
#include "met/met_records.h"
#include "met/met_stations.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The file name without its directory, extension kept.
std::string base_name(const std::string& file) {
  // Trims first, so that the length of the directory and the string it is cut from refer to the
  // same text. A name with no directory comes back whole.
  const std::string f = trimmed(file);
  return f.substr(path_directory(f).size());
}

// Shared by the curve or field section and the station section, since one reference frame holds
// for the whole run. Any value other than frame_eulerian prints as LAGRANGIAN.
std::string frame_line(const met_params& m) {
  return m.ref_frame == frame_eulerian ? "  Reference frame:              EULERIAN"
                                       : "  Reference frame:              LAGRANGIAN";
}

// Appends to `out` at a deeper indent, so it must be called right after the line of the field it
// describes. Wind and pressure fields both pass met_proj, the one coordinate system of the
// meteorological input.
void projection_lines(const proj_record& p, message_lines& out) {
  out.push_back("    Horizontal Projection");
  out.push_back("      Coordinate System:        " + trimmed(hsystem_name(p.hsystem)));
  // A local system has no datum or zone to report, so its coordinate system is followed directly
  // by its units.
  if (p.hsystem != proj_code::local_system) {
    out.push_back("      Datum:                    " + trimmed(hdatum_name(p.hdatum)));
    // Zone 0 stands for no zone and is left out.
    if (p.hzone != 0) out.push_back("      Zone:                     " + ff::I(p.hzone, 4));
  }
  out.push_back("      Units:                    " + trimmed(hunits_name(p.hunits)));
}

// Appends the wind part and reads only what the set-up has stored, so the record counts are right
// only once the series have been read.
void wind_lines(const model_run& run, message_lines& out) {
  const met_params& m = run.met.settings;
  const bool wind = m.wind_field_on || m.wind_curve_on || m.met_stations_on;
  out.push_back("");
  out.push_back(wind ? "Wind Forcing:                   ON" : "Wind Forcing:                   OFF");
  // The curve is tested before the gridded field, so with both on only the curve is listed.
  // Stations are handled separately below and can follow either one.
  if (m.wind_curve_on) {
    // The extension decides what wind_file and wind_path mean. With none, they are a station name
    // and its directory; with "xys", as in speed.xys, they are the speed file and the direction
    // file.
    const std::string ext = path_extension(trimmed(m.wind_file));
    if (trimmed(ext).empty()) {
      out.push_back("  Met Station Name:             " + trimmed(m.wind_file));
      if (!trimmed(m.wind_path).empty()) out.push_back("  Met Station Path:             " + trimmed(m.wind_path));
    } else if (ext.compare(0, 3, "xys") == 0) {
      out.push_back("  Wind Speed:                   " + trimmed(m.wind_file));
      out.push_back("  Wind Direction:               " + trimmed(m.wind_path));
    } else {
      out.push_back("  Wind Curve:                   " + trimmed(m.wind_path));
    }
    out.push_back("    Length of Wind Data:       " + ff::I(m.wind_curve_n, 8));
  } else if (m.wind_field_on) {
    out.push_back("  Wind Field:                   " + base_name(m.wind_file));
    projection_lines(m.met_proj, out);
  }
  if (m.wind_curve_on || m.wind_field_on) {
    out.push_back("  Anemometer Height:         " + ff::F_or_ES(m.anemometer_height, 9, 3) + " m");
    out.push_back("  Drag Coefficient Factor:   " + ff::F_or_ES(m.drag_coef_factor, 8, 3));
    out.push_back(frame_line(m));
  }
  // Everything below concerns stations only, so returning here ends the wind part.
  if (!m.met_stations_on) return;
  out.push_back(frame_line(m));
  const array1<met_station>& st = run.met.stations.stations;
  out.push_back("  Number of Met Stations:    " + ff::I(m.nstations, 8));
  // The array counts from 1, and stations appear in the order of their blocks.
  for (int j = 1; j <= st.size(); ++j) {
    const met_station& s = st(j);
    out.push_back("  Met Station:                  " + trimmed(s.name));
    out.push_back("    Anemometer Height:       " + ff::F_or_ES(s.anem_height, 9, 3) + " m");
    out.push_back("    Wind Scaling Factor:     " + ff::F_or_ES(s.station_wind_factor, 8, 3));
    out.push_back("    Coordinates:             " + ff::F_or_ES(s.x, 12, 3) + ff::F_or_ES(s.y, 12, 3) + " m");
    out.push_back("    Power Parameter:         " + ff::F_or_ES(s.power, 8, 3));
    out.push_back("    Time Series Length:      " + ff::I(s.nrec, 8));
    // A station whose file name is blank gets neither a file nor a path line.
    if (!trimmed(s.file).empty()) {
      out.push_back("    File:                       " + trimmed(s.file));
      out.push_back("    Path:                       " + trimmed(s.path));
    }
  }
}

// Takes the run as non-const because a missing pressure file is reported through its diagnostics.
void pressure_and_rain_lines(model_run& run, message_lines& out) {
  const met_params& m = run.met.settings;
  const met_pres_vars& mp = run.met.pressure;
  // Only an Oceanweather pressure field is listed here; for other field kinds the test moves on to
  // the pressure curve.
  if (mp.pres_field_on && m.wind_field_type == field_oceanweather) {
    // The console shows the summary up to here; the error goes to both.
    if (!file_exists(trimmed(m.pres_file))) {
      // diag_error does not return, so the lines still waiting in `out` would be lost unless they
      // were printed first.
      for (const std::string& l : out) run.diag.console.line(l);
      diag_error(run.diag, "Could not find pressure file: ", trimmed(m.pres_file));
    }
    out.push_back("");
    out.push_back("Atm Pressure Forcing:           ON");
    out.push_back("  Pressure Field:               " + base_name(m.pres_file));
    out.push_back("  Ambient Atm Pressure:        " + ff::F_or_ES(m.ambient_pressure, 10, 2) + " Pa");
    projection_lines(m.met_proj, out);
  } else if (m.pres_curve_on) {
    out.push_back("");
    out.push_back("Atm Pressure Forcing:           ON");
    out.push_back("  Pressure Curve:               " + trimmed(m.pres_file));
    out.push_back("  Ambient Atm Pressure:        " + ff::F_or_ES(m.ambient_pressure, 10, 2) + " Pa");
  }
  // Independent of the pressure branches above: rain and evaporation are listed whether or not any
  // pressure forcing is on.
  if (!mp.precip_evap_on) return;
  out.push_back("");
  out.push_back("Precipitation/Evaporation:      ON");
  if (!trimmed(mp.precip_evap_curve).empty()) {
    out.push_back("  File:                       " + trimmed(mp.precip_evap_curve));
  } else {
    out.push_back("  Precipitation:          " + ff::F_or_ES(mp.precip_rate, 10, 2) + " m/hr");
    out.push_back("  Evaporation:            " + ff::F_or_ES(mp.evap_rate, 10, 2) + " m/hr");
  }
}

}  // namespace

// Collects the whole block before writing it once, which keeps the console and the diagnostic file
// identical. Call it after the set-up, which fills in the counts and station records it prints.
void met_print(model_run& run) {
  message_lines out;
  wind_lines(run, out);
  pressure_and_rain_lines(run, out);
  diag_write_block(run.diag, out);
}

}  // namespace xur
