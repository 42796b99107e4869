#include "wave/driver/spectrum/spectrum_record.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

constexpr int stamp_columns = 150;        // a time-stamp line is read as text from its first 150 columns
constexpr double stamp_split = 100000.0;  // the low part of a long stamp: its last five digits
constexpr double long_stamp = 1.0e8;      // stamps from here on are dates and hours
constexpr double stamp_limit = 2.0e14;    // the high part of larger stamps would not fit an integer
constexpr real deepest_land = -20.0f;     // m: bed depths are clipped to it
constexpr real shallowest_wet = 0.01f;    // m: with iwet 1 shallower cells become land
constexpr real land_depth = -10.0f;       // m

// The cycle number of file-based steering, 0 without it.
int steering_cycle_number(const wave_options& o) { return o.swsteer ? o.steer_cycle : 0; }

[[noreturn]] void unreadable(model_run& run, const line_reader& f, const std::string& what) {
  wave_stop(run, {"!ERROR - Spectrum file " + wave_quoted(f.path()) + ", line " + std::to_string(f.last_line_number()) +
                  ": unreadable " + what});
}

// The density block of one spectrum (nf x nd values of the header,
// frequency by frequency) into `s` (frequency first); false at the end of
// the input.
bool read_densities(model_run& run, line_reader& f, array2<real>& s) {
  wave_model& w = run.wave;
  const int nf = w.pass.nf, nd = w.spectrum.nd;
  real* values = w.pass.densities.data();
  const int status = f.read_values(values, nf * nd);
  if (status == read_end) return false;
  if (status != read_ok) unreadable(run, f, "density");
  for (int i = 1; i <= nf; ++i) {
    for (int k = 1; k <= nd; ++k) s(i, k) = values[(i - 1) * nd + (k - 1)];
  }
  return true;
}

// The stamp and four values of a plain time-stamp line (free-form, over as
// many lines as they need).
spectrum_read read_plain_stamp(model_run& run, line_reader& f) {
  wave_spectrum& sp = run.wave.spectrum;
  const int status = f.read(sp.stamp, sp.rec_wind_speed, sp.rec_wind_dir, sp.rec_freq, sp.rec_wl);
  if (status == read_end) return spectrum_read::end_at_stamp;
  if (status != read_ok) unreadable(run, f, "time-stamp line");
  return spectrum_read::ok;
}

// The time-stamp line of a nesting record as text. False at the end of the input.
bool next_stamp_text(line_reader& f, std::string& text) {
  if (!f.next_line(text)) return false;
  if (text.size() > stamp_columns) text.resize(stamp_columns);
  return true;
}


// Reads over `count` nesting records; the number read over completely.
int skip_nesting_records(model_run& run, line_reader& f, int count) {
  for (int r = 0; r < count; ++r) {
    for (int s = 1; s <= run.wave.pass.points; ++s) {
      if (skip_spectrum(run, f, true) != spectrum_read::ok) return r;
    }
  }
  return count;
}

// The free-form values of a nesting time-stamp line; the values read before
// a short or failed read stay. False when the line did not give them all.
bool parse_nesting_stamp(model_run& run, const std::string& text, double& stamp, real& speed, real& dir,
                         real& freq, real& level) {
  wave_spectrum& sp = run.wave.spectrum;
  sp.rec_hs(1) = 0.0f;
  free_input in{std::string_view(text)};
  in.start_read();
  int status = read_ok;
  auto one = [&](auto& target) {
    if (status == read_ok) status = in.item(target);
  };
  one(stamp);
  one(speed);
  one(dir);
  one(freq);
  one(level);
  one(sp.rec_x(1));
  one(sp.rec_y(1));
  one(sp.rec_hs(1));
  return status == read_ok;
}

// Nesting form: the records of earlier steering cycles are passed over at
// the first record; at the end of nest.dat a run of steering cycles (a
// coupled run, or file-based steering) starts the input again from the
// record after the ones passed over. Any other run ends there, as at the
// end of a plain spectrum file. False at the silent end of the input.
bool read_nesting_stamp(model_run& run, line_reader& f, std::string& text) {
  wave_model& w = run.wave;
  const int earlier = w.itms == 1 && w.options.swsteer ? w.options.nest_cycle : 0;
  int skipped = skip_nesting_records(run, f, earlier);
  bool found = skipped == earlier && next_stamp_text(f, text);
  if (found) return true;
  if (!w.spectrum.nest_file || !(wave_coupled(run) || w.options.swsteer)) return false;
  for (;;) {
    const int k = skipped + 1;
    wave_console(run, {"", ff::list() << "*** Reset Input Spectrum to No." << k - 1, ""});
    const int wanted = std::max(k - 2, 0);
    skipped = 0;
    if (rewind_spectrum(run, f)) {
      skipped = skip_nesting_records(run, f, wanted);
      found = skipped == wanted && next_stamp_text(f, text);
    }
    if (found) return true;
    // Starting again from the first record found none: nest.dat holds no
    // complete record and would be read round without end.
    if (wanted == 0) {
      wave_stop(run, {"!ERROR - Nesting spectrum file " + wave_quoted(f.path()) +
                      " holds no complete record after its header"});
    }
  }
}

// The second view's time-stamp line from the second spectrum file.
void read_second_stamp(model_run& run, line_reader& f) {
  wave_model& w = run.wave;
  wave_spectrum& sp = w.spectrum;
  std::string text;
  if (!next_stamp_text(f, text)) return;
  double stamp = 0.0;
  real speed = 0.0f, dir = 0.0f, freq = 0.0f, level = 0.0f;
  if (!parse_nesting_stamp(run, text, stamp, speed, dir, freq, level)) return;
  sp.rec_wind_dir = std::fabs(speed) < 0.001f ? 0.0f : dir;
  sp.rec_wind_speed = speed;
  if (std::fabs(freq) > 0.001f) sp.rec_freq = freq;
  if (w.pass.plane_mode == plane_no_wind) sp.rec_wind_speed = 0.0f;
  wave_console(run, {ff::list() << "Wave Spc Input Index =" << stamp});
}

// The water-level record of a wave-only time step: it is applied only when
// complete.
void read_water_level_record(model_run& run) {
  wave_model& w = run.wave;
  const int ni = w.grid.ni, nj = w.grid.nj;
  line_reader& levels = w.units.water_level;
  std::string line;
  if (!levels.next_line(line)) return;  // no record: the depths of the previous step stay
  double index = 0.0;
  free_input in{std::string_view(line).substr(0, stamp_columns)};
  bool complete = in.read(index) == read_ok;

  line_reader& depths = w.units.depth;
  const std::string& depth_name = w.file_names[slot_depth];
  if (!depths.open(depth_name) || !depths.next_line(line)) {
    wave_stop(run, {"!ERROR - Depth file " + wave_quoted(depth_name) + " cannot be read again"});
  }
  array1<real>& d = w.pass.step_depth;
  array1<real>& eta = w.pass.step_level;
  d.resize(ni * nj);
  eta.resize(ni * nj);
  for (int j = nj; j >= 1 && complete; --j) {
    real* row_d = d.data() + static_cast<std::ptrdiff_t>(j - 1) * ni;
    real* row_eta = eta.data() + static_cast<std::ptrdiff_t>(j - 1) * ni;
    if (depths.read_values(row_d, ni) != read_ok) {
      wave_stop(run, {"!ERROR - Depth file " + wave_quoted(depth_name) + ", line " +
                      std::to_string(depths.last_line_number()) + ": the depths cannot be read again"});
    }
    complete = levels.read_values(row_eta, ni) == read_ok;
  }
  depths.close();
  if (!complete) {
    wave_notice(run, {" *** WARNING: water-level file " + wave_quoted(levels.path()) +
                      " ends inside a record, the depths of the previous time step are kept ***"});
    return;
  }

  auto at = [ni](int i, int j) { return (i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ni); };
  const bool wet_rule = w.options.iwet == 1;
  for (real& v : d) {
    v = std::max(v, deepest_land);
    if (wet_rule && v < shallowest_wet) v = land_depth;
  }
  auto missing = [](real level) { return std::fabs(level) >= 900.0f; };
  array2<real>& field = w.input_fields.eta_field;
  for (int i = 1; i <= ni; ++i) {
    // A gap between two levels along j takes their mean; a filled level
    // serves the next row.
    for (int j = 2; j <= nj - 1; ++j) {
      if (missing(eta(at(i, j) + 1)) && !missing(eta(at(i, j - 1) + 1)) && !missing(eta(at(i, j + 1) + 1))) {
        eta(at(i, j) + 1) = 0.5f * (eta(at(i, j - 1) + 1) + eta(at(i, j + 1) + 1));
      }
    }
    // The first and last rows follow their neighbour over an equal depth.
    if (nj >= 2) {
      if (d(at(i, 1) + 1) == d(at(i, 2) + 1)) eta(at(i, 1) + 1) = eta(at(i, 2) + 1);
      if (d(at(i, nj) + 1) == d(at(i, nj - 1) + 1)) eta(at(i, nj) + 1) = eta(at(i, nj - 1) + 1);
    }
    for (int j = 1; j <= nj; ++j) {
      real level = eta(at(i, j) + 1);
      if (level < -900.0f) level = 0.0f;
      field(i, j) = level;
      w.depth(i, j) = d(at(i, j) + 1) + level;
    }
  }
}

// The "Wave Input Index =" line: a short index is at least the count of
// spectra; a date and hour reappears whole.
void write_spec_index(model_run& run) {
  wave_model& w = run.wave;
  std::string line;
  if (w.stamp_high <= 0) {
    w.spec_index = std::max({w.itms, w.spec_index, steering_cycle_number(w.options)});
    line = "Wave Input Index =" + ff::I(w.spec_index, 8);
  } else if (w.spec_index > 9999) {
    line = "Wave Input Index =" + ff::I(w.stamp_high, 8) + ff::I(w.spec_index, 5);
  } else {
    line = "Wave Input Index =" + ff::I(w.stamp_high / 10, 7) + ff::I(w.spec_index + (w.stamp_high % 10) * 100000, 6);
  }
  wave_console(run, {line, ""});
}

}  // namespace

void start_pass(model_run& run, int view_pass) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  p.view_pass = view_pass;
  p.points = view_pass == 2 ? w.options.spec_points_2 : w.options.spec_points;

  const int rows = std::max(w.grid.ni, w.grid.nj);
  p.row_energy.resize(rows, 1.0f);
  p.row_dir_shift.resize(rows, 0.0f);
  p.cell_type.fill(cell_water);
  p.spec_density.fill(0.0f);
  w.results.brk_flag.fill(0);
  w.results.brk_diss.fill(0.0f);
  w.input_fields.mud_field.fill(0.0f);
  p.merge_flag = 0;
  p.dir_first = 1;
  p.block_found = false;
  p.block_rows.clear();
  p.plane_mode = w.options.iprp;
  if (view_pass != 2) {
    for (array2<real>* f : {&w.input_fields.cur_u, &w.input_fields.cur_v, &w.input_fields.wind_u,
                            &w.input_fields.wind_v, &w.results.force_x, &w.results.force_y}) {
      f->fill(0.0f);
    }
  }

  const std::string counter = ff::list() << "inside time loop, itms = " << w.itms;
  wave_console(run, {"", counter, ""});
  if (wave_coupled(run)) diag_write_file(run.diag, {counter});

  p.nf = w.spectrum.nf;
  p.dir_last = w.spectrum.nd;
  p.freq.fill(0.0f);
  for (int i = 1; i <= p.nf; ++i) p.freq(i) = w.spectrum.freqs[static_cast<std::size_t>(i - 1)];
}

void update_total_depth(model_run& run) {
  wave_model& w = run.wave;
  const int ni = w.grid.ni, nj = w.grid.nj;
  array2<real>& eta = w.input_fields.eta_field;
  if (wave_coupled(run)) {
    const wave_flow_fields& flow = w.flow_fields;
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni; ++i) {
        const real level = flow.flow_water_level(i, j);
        eta(i, j) = level < -900.0f ? 0.0f : level;
        w.depth(i, j) = flow.flow_depth(i, j) + eta(i, j);
      }
    }
  } else if (w.itms >= 2) {
    if (w.options.eta_in_use) {
      read_water_level_record(run);
    } else {
      eta.fill(0.0f);
    }
  }
}

void split_stamp(model_run& run, double stamp, bool write_line) {
  wave_model& w = run.wave;
  w.spec_index = static_cast<int>(std::fmod(stamp, stamp_split));
  w.stamp_high = static_cast<int>(stamp / stamp_split);
  if (stamp < long_stamp) {
    w.stamp_high = 0;
    w.spec_index = static_cast<int>(stamp);
  }
  if (write_line) {
    write_spec_index(run);
  } else if (w.stamp_high <= 0) {
    w.spec_index = std::max({w.itms, w.spec_index, steering_cycle_number(w.options)});
  }
}

spectrum_read skip_spectrum(model_run& run, line_reader& f, bool nesting_form) {
  double stamp = 0.0;
  return skip_spectrum(run, f, nesting_form, stamp);
}

spectrum_read skip_spectrum(model_run& run, line_reader& f, bool nesting_form, double& stamp) {
  wave_model& w = run.wave;
  if (nesting_form) {
    std::string text;
    if (!next_stamp_text(f, text)) return spectrum_read::end_at_stamp;
  } else {
    real values[4];
    const int status = f.read(stamp, values[0], values[1], values[2], values[3]);
    if (status == read_end) return spectrum_read::end_at_stamp;
    if (status != read_ok) unreadable(run, f, "time-stamp line");
  }
  const int n = w.spectrum.nf * w.spectrum.nd;
  const int status = f.read_values(w.pass.densities.data(), n);
  if (status == read_end) return spectrum_read::end_inside;
  if (status != read_ok) unreadable(run, f, "density");
  return spectrum_read::ok;
}

bool dated_stamp(double stamp) { return stamp >= long_stamp && stamp < stamp_limit; }

std::string stamp_text(double stamp) {
  if (std::fabs(stamp) < stamp_limit && stamp == std::floor(stamp)) {
    return std::to_string(static_cast<long long>(stamp));
  }
  return trimmed((ff::list() << stamp).str());
}

void report_end_inside_record(model_run& run) {
  wave_console(run, {"end of file encountered reading boundary spectrum"});
}

spectrum_read read_spectrum_record(model_run& run) {
  wave_model& w = run.wave;
  wave_spectrum& sp = w.spectrum;
  const bool second_view = w.pass.view_pass == 2;
  line_reader& f = second_view ? w.units.spectrum2 : w.units.spectrum;

  if (second_view) {
    // The stamp of the second input leaves the spectrum index alone.
    read_second_stamp(run, f);
  } else if (w.options.ibnd != 0) {
    std::string text;
    if (!read_nesting_stamp(run, f, text)) return spectrum_read::end_at_stamp;
    if (parse_nesting_stamp(run, text, sp.stamp, sp.rec_wind_speed, sp.rec_wind_dir, sp.rec_freq, sp.rec_wl)) {
      if (!(std::fabs(sp.stamp) < stamp_limit)) unreadable(run, f, "time stamp");
      split_stamp(run, sp.stamp, false);
      if (w.pass.plane_mode == plane_no_wind) sp.rec_wind_speed = 0.0f;
    }
    // A short line keeps the index of the previous spectrum.
    write_spec_index(run);
    if (wave_coupled(run)) {
      wave_notice(run, {"Nesting spectrum record of " + wave_quoted(f.path()) + ", stamp " + stamp_text(sp.stamp)});
    }
  } else {
    spectrum_read status = read_plain_stamp(run, f);
    bool reset = false;
    if (status == spectrum_read::end_at_stamp && wave_coupled(run)) {
      // A coupled run goes round its spectrum file.
      wave_console(run, {"", " *** Reset Input Spectrum ***", ""});
      if (rewind_spectrum(run, f)) status = read_plain_stamp(run, f);
      if (status != spectrum_read::ok) {
        report_end_inside_record(run);
        return spectrum_read::end_inside;
      }
      reset = true;
    }
    if (status != spectrum_read::ok) return status;
    ++sp.record;
    if (!(std::fabs(sp.stamp) < stamp_limit)) unreadable(run, f, "time stamp");
    split_stamp(run, sp.stamp, false);
    if (reset) {
      // Round the file again, the index keeps counting.
      w.spec_index = w.itms + static_cast<int>(std::fmod(sp.stamp, stamp_split)) - 1;
      w.stamp_high = static_cast<int>(sp.stamp / stamp_split);
    }
    if (w.pass.plane_mode == plane_no_wind) sp.rec_wind_speed = 0.0f;
    write_spec_index(run);
    if (wave_coupled(run)) {
      wave_notice(run, {"Spectrum record " + std::to_string(sp.record) + " of " + wave_quoted(f.path()) +
                        ", stamp " + stamp_text(sp.stamp) + (reset ? ", the file begun again" : "")});
    }
  }

  if (!read_densities(run, f, w.pass.spec_density)) {
    report_end_inside_record(run);
    return spectrum_read::end_inside;
  }
  return spectrum_read::ok;
}

bool rewind_spectrum(model_run& run, line_reader& f) {
  std::string header;
  f.rewind();
  run.wave.spectrum.record = 0;
  if (!f.next_line(header)) return false;
  const int status = f.read_values(run.wave.pass.densities.data(), run.wave.spectrum.nf);
  if (status == read_bad) unreadable(run, f, "frequency");
  return status == read_ok;
}

}  // namespace xur
