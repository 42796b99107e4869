#include "wave/driver/output/output_files.h"

#include <filesystem>

#include "frame/fortran_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/output/cycle_files.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {


// Input files of the run: the slots read, the simulation file and the
// fixed names looked for in the working folder.
const wave_slot input_slots[] = {slot_options, slot_depth, slot_current, slot_spectrum, slot_struct,
                                 slot_eta,     slot_mud,   slot_friction, slot_fref,    slot_bref,
                                 slot_spectrum2, slot_wind};
const char* const fixed_inputs[] = {"struct.dat", "wind.dat", "nest.dat", "std.dat"};

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

void write_line(std::ofstream& unit, const std::string& line) { unit << rtrim(line) << '\n'; }

void write_frequencies(model_run& run, std::ofstream& unit) {
  const wave_spectrum& s = run.wave.spectrum;
  std::string line;
  for (int k = 1; k <= s.nf; ++k) {
    line += ff::E(s.freqs[static_cast<std::size_t>(k - 1)], 15, 7);
    if (k % 5 == 0 || k == s.nf) {
      write_line(unit, line);
      line.clear();
    }
  }
}

// Opens one of swell.wav, sea.wav and total.wav: new with its header, or
// continued from an earlier steering cycle.
void open_wav(model_run& run, std::ofstream& unit, const char* name, bool fresh) {
  open_output_file(run, unit, name, !fresh);
  if (fresh) write_grid_header(run, unit);
}

}  // namespace

void check_output_slot(model_run& run, wave_slot slot) {
  const wave_model& w = run.wave;
  const std::string& out = w.file_names[slot];
  if (!file_exists(out)) return;  // a file that does not exist is no input
  auto refuse = [&](const std::string& in) {
    wave_stop(run, {"!ERROR - The output file " + wave_quoted(out) + " is the input file " + wave_quoted(in) +
                    ": it would be overwritten"});
  };
  for (wave_slot s : input_slots) {
    if (same_file(out, w.file_names[s])) refuse(w.file_names[s]);
  }
  if (same_file(out, w.file_names.sim_file)) refuse(w.file_names.sim_file);
  for (const char* f : fixed_inputs) {
    if (same_file(out, f)) refuse(f);
  }
}

void open_output_file(model_run& run, std::ofstream& unit, const std::string& name, bool append) {
  if (unit.is_open()) unit.close();
  unit.clear();
  unit.open(name, std::ios::out | (append ? std::ios::app : std::ios::trunc));
  if (!unit) wave_stop(run, {"!ERROR - Could not write " + wave_quoted(name)});
}

void open_output_slot(model_run& run, std::ofstream& unit, wave_slot slot, bool append) {
  check_output_slot(run, slot);
  open_output_file(run, unit, run.wave.file_names[slot], append);
}

void write_grid_header(model_run& run, std::ofstream& unit) {
  const wave_grid& g = run.wave.grid;
  write_line(unit, ff::list() << g.ni << g.nj << g.dx);
}

void write_spectrum_file_header(model_run& run, std::ofstream& unit) {
  const wave_spectrum& s = run.wave.spectrum;
  write_line(unit, ff::list() << s.nf << s.nd);
  write_frequencies(run, unit);
  unit.flush();
}

void write_nesting_file_header(model_run& run, std::ofstream& unit) {
  const wave_spectrum& s = run.wave.spectrum;
  write_line(unit, ff::list() << s.nf << s.nd << run.wave.options.inest << run.wave.grid.azimuth);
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
    if (o.irs >= 2) {
      if (o.iwet != -2) {
        open_output_file(run, u.setup_wav, "setup.wav");
        write_grid_header(run, u.setup_wav);
      } else if (!o.swsteer) {
        open_output_file(run, u.setup_wav, "setup.wav", true);
        write_grid_header(run, u.setup_wav);
      } else if (marks_cycle(run, 1)) {
        open_output_slot(run, u.setup_wav, slot_setup);
        write_grid_header(run, u.setup_wav);
      } else {
        open_output_file(run, u.setup_wav, "setup.wav", true);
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
  if (u.nst_dat.is_open()) u.nst_dat.close();
  if (o.inest <= 0) return;
  write_nesting_file_header(run, u.nest_out);
  if (o.iview > 0) {
    const bool fresh = !file_exists("wav.spc") || marks_cycle(run, 1) || !o.swsteer;
    open_output_file(run, u.wav_spc, "wav.spc", !fresh);
    if (fresh) write_nesting_file_header(run, u.wav_spc);
  }
  if (marks_cycle(run, 1)) {
    open_output_file(run, u.nst_dat, "nst.dat");
    write_nesting_file_header(run, u.nst_dat);
    u.nst_dat.close();
  }
  if (file_exists("nst.dat")) open_output_file(run, u.nst_dat, "nst.dat", true);
}

}  // namespace xur
