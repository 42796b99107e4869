// The wave model's run: the set-up in its fixed order, then the loop over
// the incident spectra with the parameter table before each.

#include "wave/driver/wave_run.h"

#include <utility>

#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/input/depth_file.h"
#include "wave/driver/input/field_files.h"
#include "wave/driver/input/named_inputs.h"
#include "wave/driver/input/options_file.h"
#include "wave/driver/input/sim_file.h"
#include "wave/driver/input/spectrum_header.h"
#include "wave/driver/input/structures_file.h"
#include "wave/driver/output/output_files.h"
#include "wave/driver/parameter_table.h"
#include "wave/driver/spectrum_loop.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {


// Step 1: constants, option defaults, reflection coefficient defaults.
void set_defaults(wave_model& w) {
  w.consts = wave_consts{};
  w.options = wave_options{};
  wave_cell_lists& c = w.cell_lists;
  c.fwd_reflection.resize(fwd_reflection_capacity, reflection_cell{0, 0, 0.5f, 0.0f});
  c.bwd_reflection.resize(bwd_reflection_capacity, reflection_cell{0, 0, 0.3f, 0.0f});
  c.n_fwd_reflection = 0;
  c.n_bwd_reflection = 0;
  c.feature.clear();
  c.breakwater.clear();
  c.mound.clear();
  c.runup.clear();
  w.spectrum.nest_file = false;
  w.input_fields.eta_field.fill(0.0f);
  w.stamp_high = 0;
  w.hot_start_skipped = 0;
}

void banner(model_run& run) {
  const std::string stars(39, '*');
  wave_console(run, {"XUR-Wave V-3.2, last update 20 May 2013", stars, "  Point of Contact:",
                     "    XUR development team", stars, ""});
}

// Step 2: the simulation file fills the file names and the grid's placement.
void simulation_file(model_run& run) {
  if (wave_coupled(run)) {
    coupled_sim_file(run);
    return;
  }
  banner(run);
  const std::string name =
      run.files.wave_sim_file.empty() ? std::string("none") : trimmed(run.files.wave_path) + run.files.wave_sim_file;
  read_sim_file(run, name);
}

void open_required(model_run& run, line_reader& unit, wave_slot slot, const char* what) {
  const std::string& name = run.wave.file_names[slot];
  if (!file_exists(name) || !unit.open(name)) {
    message_lines lines = sim_line_without_file(run.wave.file_names, slot);
    lines.insert(lines.begin(), std::string("!ERROR - ") + what + " " + wave_quoted(name) + " not found");
    wave_stop(run, lines);
  }
}

// Steps 3 and 4: the input files, and the structures file, which a
// struct.dat in the working folder replaces.
void open_inputs(model_run& run) {
  wave_units& u = run.wave.units;
  const wave_file_names& f = run.wave.file_names;
  open_required(run, u.options, slot_options, "Options file");
  open_required(run, u.spectrum, slot_spectrum, "Spectrum file");
  open_required(run, u.depth, slot_depth, "Depth file");
  // A structures file whose count of lines does not read (an empty file
  // among them) is as good as none when it has its default name; one that
  // the simulation file names stops the run once the options are read
  // (check_named_inputs).
  u.structures.close();
  if (file_exists(f[slot_struct]) && u.structures.open(f[slot_struct])) {
    int lines = 0;
    if (u.structures.read(lines) == read_ok) {
      u.structures.rewind();
    } else {
      u.structures.close();
    }
  }
  if (file_exists("struct.dat")) {
    wave_notice(run, {" *** struct.dat FILE FOUND ***", "     Read struct.dat file", ""});
    u.structures.open("struct.dat");
  }
}

// Step 7: the observation outputs.
void open_observation_files(model_run& run) {
  const wave_options& o = run.wave.options;
  if (o.kout == 0 || o.inolu == 2) return;
  if (o.kout > 0) open_output_slot(run, run.wave.units.obs_spec, slot_obs_spec);
  open_output_slot(run, run.wave.units.selhts, slot_selhts);
}

// The propagation knows the breaking formulas 2 and 4 only.
void breaking_index_rule(wave_options& o) {
  if (o.iwvbk != 2 && o.iwvbk != 4) o.iwvbk = 2;
}

// In a coupled run the flow model always receives the wave forcing.
void coupled_irs_rule(model_run& run) {
  if (wave_coupled(run) && run.wave.options.irs == 0) run.wave.options.irs = 1;
}

// The observation and nesting cells index the grid.
void check_output_cells(model_run& run) {
  const wave_model& w = run.wave;
  auto check = [&](const array1<grid_cell>& cells, const char* what) {
    for (int n = 1; n <= cells.size(); ++n) {
      const grid_cell& c = cells(n);
      if (c.i < 1 || c.i > w.grid.ni || c.j < 1 || c.j > w.grid.nj) {
        wave_stop(run, {"!ERROR - Options file " + wave_quoted(w.file_names[slot_options]) + ": " + what + " cell " +
                        std::to_string(n) + " (" + std::to_string(c.i) + ", " + std::to_string(c.j) +
                        ") lies outside the grid of " + std::to_string(w.grid.ni) + " x " +
                        std::to_string(w.grid.nj) + " cells"});
      }
    }
  };
  check(w.cell_lists.obs, "observation");
  check(w.cell_lists.nest, "nesting");
}

// A coupled run continued from a hot start without the wave records passes
// over the spectra of the steering times before its start and treats the
// next one at once; -1: nothing to pass over.
int spectra_before_start(const model_run& run) {
  if (!wave_coupled(run) || run.control.steering_cycle != 1 || run.hotstart.cold_start) return -1;
  const real interval = run.control.steering_interval;
  return interval > 0.0f ? static_cast<int>(run.clock.time / interval) : 0;
}

// Steps 1 to 22, passing over `skip` spectra at step 19 (none when
// negative); a continued run (`resume`) finds its place after the record
// stamped `last`, or after `skip` spectra going round the file; false when
// the spectrum input ended during the set-up.
bool setup(model_run& run, int skip, bool resume = false, double last = 0.0) {
  wave_model& w = run.wave;
  set_defaults(w);
  simulation_file(run);
  open_inputs(run);
  open_wind_file(run);
  read_wave_options(run);
  check_named_inputs(run);
  open_observation_files(run);
  read_depth_file(run);
  read_setup_water_level(run);
  read_cell_sizes(run);
  read_structures(run);
  check_field_files(run);
  if (!w.options.named_form) read_option_cell_lines(run);
  check_output_cells(run);
  if (w.options.inest != 0) open_output_slot(run, w.units.nest_out, slot_nest_out);
  if (wave_coupled(run)) w.options.irs = !w.cell_lists.runup.empty() ? 2 : 1;
  open_output_files(run);
  open_second_input(run);
  // Two views of a time step hand the first view's set-up over in a file.
  if (w.options.iview > 0) refuse_wave_output(run, "iview (options file)", "setup.dat");
  read_spectrum_header(run);
  if (resume && !resume_spectrum_file(run, skip, last)) return false;
  if (!resume && skip >= 0 && !skip_hot_start_spectra(run, skip)) return false;
  write_nesting_headers(run);
  w.itms = 0;
  w.orientation = corner_lower_left;
  if ((w.options.iprp == plane_no_wind && w.options.wind_open) || w.options.iwnd == 1) {
    w.units.wind.close();
    w.options.wind_open = false;
  }
  breaking_index_rule(w.options);
  coupled_irs_rule(run);
  return true;
}

// The spectrum loop turns the grid for corners 1 and 3; callers always see
// ni and nj in the depth file's order.
void swap_back(wave_model& w) {
  if (corner_turns_grid(w.orientation)) std::swap(w.grid.ni, w.grid.nj);
}

// The end of the spectrum input: the normal end of a wave-only run.
void end_of_input(wave_model& w) {
  if (w.options.spec2_open) {
    w.units.spectrum2.close();
    w.options.spec2_open = false;
  }
  w.units.options.close();
  swap_back(w);
}

}  // namespace

void wave_model_run(model_run& run) {
  wave_model& w = run.wave;
  const bool coupled = wave_coupled(run);
  if (coupled && run.control.steering_cycle > 1) {
    w.orientation = corner_lower_left;
    breaking_index_rule(w.options);
    coupled_irs_rule(run);
  } else if (!setup(run, spectra_before_start(run))) {
    end_of_input(w);
    return;
  }
  for (;;) {
    write_parameter_table(run);
    if (!treat_next_spectrum(run)) {
      end_of_input(w);
      return;
    }
    if (coupled) {
      w.units.options.close();
      swap_back(w);
      return;
    }
    swap_back(w);
    w.orientation = corner_lower_left;
    breaking_index_rule(w.options);
  }
}

bool wave_model_resume(model_run& run, int treated, double last_stamp) {
  wave_model& w = run.wave;
  if (!setup(run, treated, true, last_stamp)) {
    end_of_input(w);
    return false;
  }
  // As after a coupled spectrum: the options file has served its one read.
  w.units.options.close();
  return true;
}

}  // namespace xur
