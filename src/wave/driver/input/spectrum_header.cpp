#include "wave/driver/input/spectrum_header.h"

#include <cmath>
#include <string>
#include <vector>

#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/output/cycle_files.h"
#include "wave/driver/output/output_files.h"
#include "wave/driver/spectrum/spectrum_record.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {



struct header_values {
  int nf = 0;
  int nd = 0;
  int points = 1;
  real azimuth = 0.0f;
};

// The header line of a spectrum file: nf and nd, then the optional
// values. Stops on a missing or unreadable header and on counts the tables
// cannot hold (the frequency count is checked by the caller).
header_values read_header_line(model_run& run, line_reader& f, const char* what, bool with_points,
                               bool with_azimuth) {
  std::string line;
  header_values h;
  if (!f.next_line(line)) {
    wave_stop(run, {"!ERROR - " + std::string(what) + " " + wave_quoted(f.path()) + " has no header"});
  }
  free_input in{std::string_view(line).substr(0, 150)};
  in.start_read();
  if (in.item(h.nf) != read_ok || in.item(h.nd) != read_ok) {
    wave_stop(run, {"!ERROR - " + std::string(what) + " " + wave_quoted(f.path()) + ", line " +
                    std::to_string(f.last_line_number()) +
                    ": the header needs the frequency and direction-bin counts"});
  }
  if (with_points && in.item(h.points) != read_ok) h.points = 1;
  if (with_azimuth && in.item(h.azimuth) != read_ok) h.azimuth = 0.0f;
  return h;
}

void check_counts(model_run& run, const line_reader& f, const char* what, const header_values& h) {
  std::string problem;
  if (h.nf < 1) problem = "no frequencies (" + std::to_string(h.nf) + ")";
  if (h.nd < 1 || h.nd > wave_max_bins) {
    problem = std::to_string(h.nd) + " direction bins, the limit is 1 to " + std::to_string(wave_max_bins);
  }
  if (h.points < 1 || h.points > wave_max_points) {
    problem = std::to_string(h.points) + " spectra per record, the limit is 1 to " + std::to_string(wave_max_points);
  }
  if (!problem.empty()) {
    wave_stop(run, {"!ERROR - " + std::string(what) + " " + wave_quoted(f.path()) + ": " + problem});
  }
}

// More frequencies than the tables hold: the user is told on the console
// and in the diagnostic file, whatever the run mode, and the run waits for
// a key before it stops.
void check_frequency_count(model_run& run, int nf) {
  if (nf <= wave_max_freqs) return;
  diag_write_block(run.diag, {ff::list() << "ERROR: Number of input frequencies " << nf,
                              ff::list() << "  is larger than then maximum value of " << wave_max_freqs});
  fatal_wait(run.diag.console, "  Press Enter to continue");
}

void read_frequencies(model_run& run, line_reader& f, const char* what, int nf, real* freqs) {
  const int status = f.read_values(freqs, nf);
  if (status == read_end) {
    wave_stop(run, {"!ERROR - " + std::string(what) + " " + wave_quoted(f.path()) + " ends inside its frequency list"});
  }
  if (status != read_ok) {
    wave_stop(run, {"!ERROR - " + std::string(what) + " " + wave_quoted(f.path()) + ", line " +
                    std::to_string(f.last_line_number()) + ": unreadable frequency"});
  }
}

// One record of a second spectrum file: its time-stamp line and its
// densities. False at the end of the file.
bool skip_second_record(model_run& run, line_reader& f, std::vector<real>& scratch) {
  std::string line;
  if (!f.next_line(line)) return false;
  const int n = run.wave.spectrum.nf2 * run.wave.spectrum.nd2;
  scratch.resize(static_cast<std::size_t>(n));
  const int status = f.read_values(scratch.data(), n);
  if (status == read_bad) {
    wave_stop(run, {"!ERROR - Second spectrum file " + wave_quoted(f.path()) + ", line " +
                    std::to_string(f.last_line_number()) + ": unreadable density"});
  }
  return status == read_ok;
}

// The header of the second spectrum file, from the file's first line.
void read_second_header(model_run& run) {
  wave_model& w = run.wave;
  line_reader& f = w.units.spectrum2;
  f.rewind();
  const header_values h = read_header_line(run, f, "Second spectrum file", true, false);
  check_counts(run, f, "Second spectrum file", h);
  if (h.nf > wave_max_freqs) {
    wave_stop(run, {"!ERROR - Second spectrum file " + wave_quoted(f.path()) + ": " + std::to_string(h.nf) +
                    " frequencies, the limit is " + std::to_string(wave_max_freqs)});
  }
  w.spectrum.nf2 = h.nf;
  w.spectrum.nd2 = h.nd;
  w.options.spec_points_2 = h.points;
  std::vector<real> freqs(static_cast<std::size_t>(h.nf));
  read_frequencies(run, f, "Second spectrum file", h.nf, freqs.data());
}

}  // namespace

void open_second_input(model_run& run) {
  wave_model& w = run.wave;
  wave_options& o = w.options;
  if (o.iprp == plane_wind_corner && o.iview == 2) {
    wave_console(run, {"*** Conflict: iprp(=iview)= 2, reset to 0 ***"});
    o.iprp = 0;
  } else if (o.iprp == plane_wind_corner && o.iview == 1) {
    wave_console(run, {"*** Given: iview=1 but iprp=2, reset to 0 ***"});
    o.iview = 0;
    return;
  }

  line_reader& f = w.units.spectrum2;
  o.spec2_open = false;
  if (o.iview >= 2 && file_exists(w.file_names[slot_spectrum2])) {
    wave_console(run, {" *** 2nd Wave FILE FOUND ***", "     Read 2nd wave file", ""});
    if (!f.open(w.file_names[slot_spectrum2])) {
      wave_stop(run, {"!ERROR - Could not open " + wave_quoted(w.file_names[slot_spectrum2])});
    }
    o.spec2_open = true;
    read_second_header(run);
    wave_console(run, {ff::list() << "2nd Wave File header =" << w.spectrum.nf2 << w.spectrum.nd2 << o.spec_points_2});
  }

  int count = 0;
  if (o.iview >= 1 && !wave_coupled(run)) {
    if (file_exists("wave1.dat")) count = read_cycle_counter("wave1.dat");
    if (marks_cycle(run, 1)) {
      count = 0;
      wave_console(run, {"*** 2nd Wave Steering No.1 Cycle ***"});
    }
  }
  if (o.spec2_open) {
    if (marks_cycle(run, 2)) count = 1;
    if (!o.swsteer) {
      // The records of the earlier cycles are passed over; a file without a
      // further record starts again from its first.
      std::vector<real> scratch;
      const long long skip = static_cast<long long>(count) * o.spec_points_2;
      for (long long k = 0; k < skip; ++k) {
        if (!skip_second_record(run, f, scratch)) {
          wave_stop(run, {"!ERROR - Second spectrum file " + wave_quoted(f.path()) + " ends while the " +
                          std::to_string(skip) + " records of earlier cycles are skipped"});
        }
      }
      const int here = f.position();
      if (skip_second_record(run, f, scratch)) {
        f.seek(here);
      } else {
        read_second_header(run);
        count = 0;
      }
    }
    write_cycle_counter(run, "wave1.dat", count + 1);
  }
  o.wave_cycle = count;
  if (o.iprp == plane_no_wind && !o.spec2_open) o.iview = 0;
}

void read_spectrum_header(model_run& run) {
  wave_model& w = run.wave;
  wave_options& o = w.options;
  line_reader& f = w.units.spectrum;
  const bool nesting = o.ibnd != 0;
  if (nesting) {
    if (file_exists("nest.dat")) {
      if (!f.open("nest.dat")) wave_stop(run, {"!ERROR - Could not open \"nest.dat\""});
      w.spectrum.nest_file = true;
      wave_console(run, {"", " *** nest.dat FILE FOUND ***", "     Read new nested spectral input file", ""});
    }
    int count = file_exists("nest1.dat") ? read_cycle_counter("nest1.dat") : 0;
    if (marks_cycle(run, 1)) {
      count = 0;
      wave_console(run, {"*** Start Steering No.1 Cycle ***"});
    }
    if (w.spectrum.nest_file) write_cycle_counter(run, "nest1.dat", count + 1);
    o.nest_cycle = count;
  }

  const char* what = w.spectrum.nest_file ? "Nesting spectrum file" : "Spectrum file";
  header_values h = read_header_line(run, f, what, nesting, nesting);
  if (nesting) {
    // The parent's azimuth is brought next to the grid's across north.
    const real grid_azimuth = w.grid.azimuth;
    if (grid_azimuth >= 330.0f && std::fabs(h.azimuth) <= 10.0f) h.azimuth += 360.0f;
    if (std::fabs(grid_azimuth) <= 10.0f && h.azimuth >= 330.0f) h.azimuth -= 360.0f;
    o.spec_points = h.points;
    w.spectrum.parent_azimuth = h.azimuth;
  }
  check_frequency_count(run, h.nf);
  check_counts(run, f, what, h);
  w.spectrum.nf = h.nf;
  w.spectrum.nd = h.nd;
  w.spectrum.record = 0;
  w.spectrum.freqs.fill(0.0f);
  read_frequencies(run, f, what, h.nf, w.spectrum.freqs.data());

  if (o.kout > 0 && o.inolu != 2) write_spectrum_file_header(run, w.units.obs_spec);
}

bool skip_hot_start_spectra(model_run& run, int n, bool go_round) {
  wave_model& w = run.wave;
  w.hot_start_skipped = n;
  wave_notice(run, {"", ff::list() << "Skipping " << n << " spectra"});
  // The records are passed over in the form the spectrum loop reads them.
  const bool nesting = w.options.ibnd != 0;
  const int points = nesting ? w.options.spec_points : 1;
  line_reader& f = w.units.spectrum;
  for (int k = 0; k < n; ++k) {
    for (int s = 1; s <= points; ++s) {
      spectrum_read status = skip_spectrum(run, f, nesting);
      // The spectra a coupled run has treated went round a plain file.
      if (go_round && status == spectrum_read::end_at_stamp && !nesting && rewind_spectrum(run, f)) {
        status = skip_spectrum(run, f, nesting);
      }
      if (status != spectrum_read::ok) {
        report_end_inside_record(run);
        return false;
      }
    }
    ++w.spectrum.record;
  }
  return true;
}

namespace {

// Passes over the records of a plain spectrum file stamped at or before
// `last`, leaving the file at the first record stamped after it (at its end
// when there is none: the next exchange then begins the file again, as the
// run it continues did at the end of its file). False, the file as it was,
// when its first record's stamp is no date.
bool pass_records_to_stamp(model_run& run, double last, int& passed) {
  line_reader& f = run.wave.units.spectrum;
  passed = 0;
  const int start = f.position();
  for (;;) {
    const int at = f.position();
    double stamp = 0.0;
    const spectrum_read status = skip_spectrum(run, f, false, stamp);
    if (status == spectrum_read::ok && passed == 0 && !dated_stamp(stamp)) {
      f.seek(start);
      return false;
    }
    // A record cut short is the next exchange's to report, as it would
    // have been in the run continued.
    if (status == spectrum_read::end_inside || (status == spectrum_read::ok && stamp > last)) f.seek(at);
    if (status != spectrum_read::ok || stamp > last) return true;
    ++passed;
    run.wave.spectrum.record = passed;
  }
}

}  // namespace

bool resume_spectrum_file(model_run& run, int n, double last) {
  wave_model& w = run.wave;
  const std::string file = wave_quoted(w.units.spectrum.path());
  int passed = 0;
  if (w.options.ibnd == 0 && dated_stamp(last) && pass_records_to_stamp(run, last, passed)) {
    wave_notice(run, {"", "Spectrum records by time: passed over " + std::to_string(passed) +
                              (passed == 1 ? " record" : " records") + " of " + file + " stamped up to " +
                              stamp_text(last)});
    return true;
  }
  std::string why = "the stamps are no dates";
  if (w.options.ibnd != 0) {
    why = "a nesting input";
  } else if (std::isnan(last)) {
    why = "the hot start holds no stamp";
  } else if (dated_stamp(last)) {
    why = "the stamps of " + file + " are no dates";
  }
  wave_notice(run, {"", "Spectrum records by count: passing over the " + std::to_string(n) +
                            (n == 1 ? " spectrum" : " spectra") + " treated (" + why + ")"});
  return skip_hot_start_spectra(run, n, true);
}

}  // namespace xur
