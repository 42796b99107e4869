/*
 * Opens the wave model's text output files and writes their headers, as the options and the
 * steering cycle ask. Each open goes through open_output_file(), which first calls
 * refuse_wave_output() and then replaces or continues the file; a failed write stops the run
 * through wave_write_stop(). open_output_files() serves the field files and
 * write_nesting_headers() the nesting spectra; the latter expects nest_out to be open already.
 * close_output_units() closes the units of both.
 */
#include "wave/driver/output/output_files.h"

#include "frame/fortran_format.h"
#include "frame/input_files.h"
#include "frame/text.h"
#include "frame/text_output.h"
#include "run/model_run.h"
#include "wave/driver/input/sim_file.h"
#include "wave/driver/output/cycle_files.h"
#include "wave/driver/output/field_lines.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

// Five values to a line, the last line holding the rest: 12 frequencies give lines of 5, 5 and 2.
// The count k starts at 1, hence k - 1 for the vector.
void write_frequencies(model_run& run, wave_output_unit& unit) {
  const wave_spectrum& s = run.wave.spectrum;
  std::string line;
  for (int k = 1; k <= s.nf; ++k) {
    line += ff::E(s.freqs[static_cast<std::size_t>(k - 1)], 15, 7);
    if (k % 5 == 0 || k == s.nf) {
      put_line(unit, line);
      line.clear();
    }
  }
}

// Opens one of swell.wav, sea.wav and total.wav: new with its header, or
// continued from an earlier steering cycle.
void open_wav(model_run& run, wave_output_unit& unit, const char* name, bool fresh) {
  open_output_file(run, unit, name, "iwet (options file)", !fresh);
  if (fresh) write_grid_header(run, unit);
}

}  // namespace

// Stops the run when `path` is a file the run already uses: its own files are tried first, then
// the wave model's inputs, then the flow model's. The call must come before the open, since
// opening with replace would lose the content.
void refuse_wave_output(model_run& run, const std::string& entry, const std::string& path) {
  if (!file_exists(path)) return;  // a file that does not exist is no input
  const std::string own = run_file_named(run.diag, path);
  if (!own.empty()) {
    wave_stop(run, {"!ERROR - The output file " + wave_quoted(path) + " is " + own + ": it would be overwritten",
                    "  It is named as an output by " + entry});
  }
  const input_file* in = find_input_file(run.wave.inputs, path);
  // In a coupled run the flow model's inputs are the run's as well.
  if (in == nullptr) in = find_input_file(run.files.inputs, path);
  if (in == nullptr) return;
  wave_stop(run, {"!ERROR - The output file " + wave_quoted(path) + " is the input file " + wave_quoted(in->path) +
                      ": it would be overwritten",
                  "  It is named as an output by " + entry + " and as an input by " + in->card});
}

void check_output_slot(model_run& run, wave_slot slot) {
  refuse_wave_output(run, wave_slot_entry(slot), run.wave.file_names[slot]);
}

// The returned function holds `run` by reference, so `run` must outlive each unit it is given to.
text_stop wave_write_stop(model_run& run) {
  // An open that fails reads as a write that fails: the user's question is
  // the same (room, rights, the folder).
  return [&run](text_failure, const std::string& name, const std::string& reason) {
    wave_stop(run, {"!ERROR - Could not write " + wave_quoted(name), "  " + reason});
  };
}

void close_output_units(model_run& run) {
  wave_units& u = run.wave.units;
  for (wave_output_unit* unit : {&u.obs_spec, &u.selhts, &u.nest_out, &u.wave_field, &u.breaking, &u.total_wav,
                                 &u.swell_wav, &u.sea_wav, &u.radstress, &u.setup_wav, &u.wav_spc, &u.nst_dat,
                                 &u.wave_pts}) {
    unit->close();
  }
}

void open_output_file(model_run& run, wave_output_unit& unit, const std::string& name, const std::string& entry,
                      bool append) {
  refuse_wave_output(run, entry, name);
  unit.open(wave_write_stop(run), name, append ? text_mode::append : text_mode::replace);
}

void open_output_slot(model_run& run, wave_output_unit& unit, wave_slot slot, bool append) {
  open_output_file(run, unit, run.wave.file_names[slot], wave_slot_entry(slot), append);
}

void write_grid_header(model_run& run, wave_output_unit& unit) {
  const wave_grid& g = run.wave.grid;
  put_line(unit, ff::list() << g.ni << g.nj << g.dx);
  unit.end_record();
}

void write_spectrum_file_header(model_run& run, wave_output_unit& unit) {
  const wave_spectrum& s = run.wave.spectrum;
  put_line(unit, ff::list() << s.nf << s.nd);
  write_frequencies(run, unit);
  unit.flush();
}

// The first line has the order of a nested boundary's spectrum file: after the counts come the
// spectra per record and this grid's azimuth, the parent's for a nested run.
void write_nesting_file_header(model_run& run, wave_output_unit& unit) {
  const wave_spectrum& s = run.wave.spectrum;
  put_line(unit, ff::list() << s.nf << s.nd << run.wave.options.inest << run.wave.grid.azimuth);
  write_frequencies(run, unit);
  unit.flush();
}

void open_output_files(model_run& run) {
  wave_model& w = run.wave;
  wave_options& o = w.options;
  wave_units& u = w.units;
  if (o.inolu == 0) {
    open_output_slot(run, u.wave_field, slot_wave_field);
    write_grid_header(run, u.wave_field);
  }
  if (o.inolu <= 0) {
    if (o.ibk > 0) {
      open_output_slot(run, u.breaking, slot_break);
      write_grid_header(run, u.breaking);
    }
    // Old swell or total outputs in the working folder ask for the split
    // outputs again; a land rule (iwet 1) stays as the options say.
    if (o.iwet <= 0) {
      // Must be settled before the opens below, which create these very files. With both present
      // the swell test comes last and gives -3; the notice appears only on a change.
      const int before = o.iwet;
      const char* found = nullptr;
      if (file_exists("total.wav")) o.iwet = -2, found = "total.wav";
      if (file_exists("swell.wav")) o.iwet = -3, found = "swell.wav";
      if (o.iwet != before) {
        wave_notice(run, {ff::list() << std::string("*** ") + found + " found, iwet set to" << o.iwet << " ***"});
      }
    }
    if (o.iwet < 0) {
      const bool fresh = !o.swsteer || marks_cycle(run, 1);
      // An iwet of -1 opens swell and sea, -2 the total, -3 and below all three.
      if (o.iwet == -1 || o.iwet <= -3) {
        open_wav(run, u.swell_wav, "swell.wav", fresh);
        open_wav(run, u.sea_wav, "sea.wav", fresh);
      }
      if (o.iwet <= -2) open_wav(run, u.total_wav, "total.wav", fresh);
    }
  }
  if (o.inolu == 0 && o.kout >= 0 && o.irs > 0) {
    open_output_slot(run, u.radstress, slot_radstress);
    write_grid_header(run, u.radstress);
    // Unless iwet is -2, setup.wav starts anew. With -2 an unsteered run appends and adds its own
    // header; a steered run opens the slot's file with a header in cycle 1 and appends to
    // setup.wav without one in later cycles.
    if (o.irs >= 2) {
      if (o.iwet != -2) {
        open_output_file(run, u.setup_wav, "setup.wav", "irs (options file)");
        write_grid_header(run, u.setup_wav);
      } else if (!o.swsteer) {
        open_output_file(run, u.setup_wav, "setup.wav", "irs (options file)", true);
        write_grid_header(run, u.setup_wav);
      } else if (marks_cycle(run, 1)) {
        open_output_slot(run, u.setup_wav, slot_setup);
        write_grid_header(run, u.setup_wav);
      } else {
        open_output_file(run, u.setup_wav, "setup.wav", "irs (options file)", true);
      }
    }
  }
  // The wave data file is written per spectrum; it must not be an input either.
  if (o.inolu > 0) check_output_slot(run, slot_data_file);
}

void write_nesting_headers(model_run& run) {
  wave_model& w = run.wave;
  const wave_options& o = w.options;
  wave_units& u = w.units;
  // Closed ahead of the return, so that the unit is shut even when inest is off.
  u.nst_dat.close();
  if (o.inest <= 0) return;
  write_nesting_file_header(run, u.nest_out);
  if (o.iview > 0) {
    // Worked out before the open, which would create wav.spc. Only a steered run past cycle 1 that
    // finds the file appends to it.
    const bool fresh = !file_exists("wav.spc") || marks_cycle(run, 1) || !o.swsteer;
    open_output_file(run, u.wav_spc, "wav.spc", "iview (options file)", !fresh);
    if (fresh) write_nesting_file_header(run, u.wav_spc);
  }
  // Cycle 1 makes nst.dat with its header and closes it; the test below then finds it and reopens
  // it for appending. Other runs append only when an nst.dat is there, and leave the unit closed
  // otherwise.
  if (marks_cycle(run, 1)) {
    open_output_file(run, u.nst_dat, "nst.dat", "inest (options file)");
    write_nesting_file_header(run, u.nst_dat);
    u.nst_dat.close();
  }
  if (file_exists("nst.dat")) open_output_file(run, u.nst_dat, "nst.dat", "inest (options file)", true);
}

}  // namespace xur
