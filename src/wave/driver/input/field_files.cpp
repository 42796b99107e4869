#include "wave/driver/input/field_files.h"

#include <string>
#include <vector>

#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/input/named_inputs.h"
#include "wave/driver/output/cycle_files.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {


// Opens the wind file and reads its header; the file counts as open when
// the header reads.
bool open_wind(wave_model& w, const std::string& name) {
  line_reader& f = w.units.wind;
  int n1 = 0, n2 = 0;
  if (f.open(name) && f.read(n1, n2) == read_ok) return true;
  f.close();
  return false;
}

enum class header_fit { fits, wrong, unreadable };

// Reads the header line of a field file: ni and nj, and dx when
// `with_dx` and present.
header_fit check_header(const wave_model& w, line_reader& f, bool with_dx) {
  std::string line;
  if (!f.next_line(line)) return header_fit::unreadable;
  free_input in{std::string_view(line)};
  in.start_read();
  int ni = 0, nj = 0;
  if (in.item(ni) != read_ok || in.item(nj) != read_ok) return header_fit::unreadable;
  if (ni != w.grid.ni || nj != w.grid.nj) return header_fit::wrong;
  real dx = 0.0f;
  if (with_dx && in.item(dx) == read_ok && dx != w.grid.dx) return header_fit::wrong;
  return header_fit::fits;
}

struct reflection_kind {
  wave_slot slot;
  int wave_options::*mode;
  real wave_options::*coef;
  array2<real> wave_input_fields::*field;
  const char* found;
  const char* read;
  const char* wrong;
};

void reflection_field(model_run& run, const reflection_kind& k) {
  wave_model& w = run.wave;
  int& mode = w.options.*k.mode;
  if (mode == 0) {
    w.options.*k.coef = 0.0f;
    return;
  }
  if (mode != 2) return;
  const std::string& name = w.file_names[k.slot];
  if (!file_exists(name)) {
    mode = 1;  // the constant coefficient serves
    return;
  }
  wave_notice(run, {k.found, k.read, ""});
  line_reader f;
  if (!f.open(name)) wave_stop(run, {"!ERROR - Could not open " + wave_quoted(name)});
  if (check_header(w, f, true) != header_fit::fits) wave_stop(run, {k.wrong});
  array2<real>& field = w.input_fields.*k.field;
  field.resize(w.grid.ni, w.grid.nj, 0.0f);
  std::vector<real> row(static_cast<std::size_t>(w.grid.ni));
  for (int j = w.grid.nj; j >= 1; --j) {
    const int status = f.read_values(row.data(), w.grid.ni);
    if (status != read_ok) {
      wave_stop(run, {"!ERROR - Reflection field file " + wave_quoted(name) +
                      (status == read_end ? " ends before its last row"
                                          : ", line " + std::to_string(f.last_line_number()) + ": unreadable value")});
    }
    for (int i = 1; i <= w.grid.ni; ++i) field(i, j) = row[static_cast<std::size_t>(i - 1)];
  }
}

}  // namespace

void open_wind_file(model_run& run) {
  wave_model& w = run.wave;
  w.options.wind_open = false;
  bool found = false;
  if (file_exists("wind.dat")) {
    found = true;
    wave_console(run, {" *** wind FILE FOUND ***", "      Read wind.dat", ""});
    if (wave_coupled(run)) diag_write_file(run.diag, {" *** wind FILE FOUND ***", "     Read wind file", ""});
    w.options.wind_open = open_wind(w, "wind.dat");
  }
  if (!w.options.wind_open && file_exists(w.file_names[slot_wind])) {
    found = true;
    wave_notice(run, {" *** wind FILE FOUND ***", "     Read wind file", ""});
    w.options.wind_open = open_wind(w, w.file_names[slot_wind]);
  }

  // The wind cycle counter. Plain runs leave no counter file behind: it is
  // kept only where it was kept before or a wind file is in play.
  const bool kept = file_exists("wind1.dat");
  int count = kept ? read_cycle_counter("wind1.dat") : 0;
  if (kept || found) {
    if (marks_cycle(run, 1)) {
      count = 0;
      wave_console(run, {"*** Wind Steering No.1 Cycle ***"});
    }
    write_cycle_counter(run, "wind1.dat", count + 1);
  }
  w.options.wind_cycle = count;
}

void check_field_files(model_run& run) {
  wave_model& w = run.wave;
  reflection_field(run, {slot_fref, &wave_options::iark, &wave_options::ark, &wave_input_fields::fref_field,
                         " *** FrflFile Found ***", "     Read forward reflection coef file",
                         "Wrong forward reflection field file"});
  reflection_field(run, {slot_bref, &wave_options::iarkr, &wave_options::arkr, &wave_input_fields::bref_field,
                         " *** BrflFile FOUND ***", "     Read backward reflection coef file",
                         "Wrong backward reflection field file"});

  // Mud: only checked here, read per spectrum. A mud file of the default
  // name whose header does not read switches mud off; one that the
  // simulation file names stops the run, as the friction file does.
  const std::string& mud = w.file_names[slot_mud];
  if (file_exists(mud) && w.options.imud <= 0) {
    wave_notice(run, {"", " *** MudFile Found ***", ""});
    line_reader f;
    const header_fit fit = f.open(mud) ? check_header(w, f, true) : header_fit::unreadable;
    if (fit == header_fit::unreadable) {
      if (!w.file_names.keyword[slot_mud].empty()) {
        stop_unreadable_input(run, slot_mud, "Mud field file", "has no header of ni and nj",
                              option_asking("imud", w.options.imud));
      }
      w.options.imud = 1;
    }
    if (fit == header_fit::wrong) wave_stop(run, {"Wrong mud field file"});
  } else {
    w.options.imud = 1;
  }

  // Friction: only checked here, read per spectrum; its header has no dx.
  const std::string& friction = w.file_names[slot_friction];
  if (w.options.ibf != 0 && file_exists(friction)) {
    wave_console(run, {"", " *** FricFile FOUND ***", "     Read friction coef file", ""});
    line_reader f;
    const header_fit fit = f.open(friction) ? check_header(w, f, false) : header_fit::unreadable;
    if (fit == header_fit::unreadable) {
      stop_unreadable_input(run, slot_friction, "Friction field file", "has no header of ni and nj",
                            option_asking("ibf", w.options.ibf));
    }
    if (fit == header_fit::wrong) {
      wave_console(run, {"Wrong friction field file"});
      throw fatal_stop();
    }
  }
}

}  // namespace xur
