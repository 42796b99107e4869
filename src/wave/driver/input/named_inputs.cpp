#include "wave/driver/input/named_inputs.h"

#include <fstream>

#include "frame/input_files.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/input/sim_file.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

bool opens(const std::string& name) {
  if (!file_exists(name)) return false;
  std::ifstream in(name);
  return in.is_open();
}

// True when the file holds nothing but blanks and line ends.
bool blank_file(const std::string& name) {
  std::ifstream in(name);
  char c = 0;
  while (in.get(c)) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

// How the file came by its name: the keyword that named it, or the default.
std::string named_how(const wave_file_names& f, wave_slot slot) {
  const std::string& keyword = f.keyword[static_cast<std::size_t>(slot)];
  return keyword.empty() ? "the default name of " + std::string(wave_slot_entry(slot))
                         : "named by " + keyword + " (simulation file)";
}

}  // namespace

std::string option_asking(const char* option, int value) {
  return std::string(option) + " = " + std::to_string(value) + " (options file)";
}

void stop_unopened_input(model_run& run, wave_slot slot, const std::string& asked_by) {
  const wave_file_names& f = run.wave.file_names;
  const std::string& name = f[slot];
  message_lines lines = sim_line_without_file(f, slot);
  if (lines.empty()) {
    lines.push_back(std::string(path_exists(name) ? "  Cannot be opened: " : "  No such file: ") +
                    absolute_path(name) + " (" + named_how(f, slot) + ")");
  }
  lines.insert(lines.begin(), "!ERROR - Could not open " + wave_quoted(name));
  lines.push_back("  Asked for by " + asked_by);
  wave_stop(run, lines);
}

void stop_unreadable_input(model_run& run, wave_slot slot, const std::string& what, const std::string& lacks,
                           const std::string& asked_by) {
  const wave_file_names& f = run.wave.file_names;
  const std::string& name = f[slot];
  wave_stop(run, {"!ERROR - " + what + " " + wave_quoted(name) + " " + lacks,
                  std::string(blank_file(name) ? "  Empty file: " : "  Unreadable header: ") + absolute_path(name) +
                      " (" + named_how(f, slot) + ")",
                  "  Asked for by " + asked_by});
}

void check_named_inputs(model_run& run) {
  const wave_model& w = run.wave;
  const wave_options& o = w.options;
  const bool coupled = wave_coupled(run);
  // Each named input with what asks for it; an empty text: nothing does.
  // The structures and wind files were opened before the options were read
  // (set-up steps 3 and 5), and stand closed when their header could not be
  // read; the mud and friction headers are read with the field files.
  struct asked {
    wave_slot slot;
    std::string by;
    bool header_unread = false;  // the file opened at set-up, its header did not read
    const char* what = "";
    const char* lacks = "";
  };
  const asked inputs[] = {
      // struct.dat in the working folder takes the structures file's place.
      {slot_struct, file_exists("struct.dat") ? "" : "every wave run without a struct.dat in the working folder",
       !w.units.structures.is_open(), "Structures file", "has no count of structure lines"},
      // A coupled run takes the water level and the currents from the flow.
      {slot_eta, coupled ? "" : "every wave-only run"},
      {slot_current, !coupled && o.icur > 0 ? option_asking("icur", o.icur) : ""},
      {slot_mud, o.imud <= 0 ? option_asking("imud", o.imud) : ""},
      {slot_friction, o.ibf != 0 ? option_asking("ibf", o.ibf) : ""},
      {slot_fref, o.iark == 2 ? option_asking("iark", o.iark) : ""},
      {slot_bref, o.iarkr == 2 ? option_asking("iarkr", o.iarkr) : ""},
      {slot_spectrum2, o.iview >= 2 ? option_asking("iview", o.iview) : ""},
      // Plane mode 1 and iwnd 1 close the wind file; a wind.dat that opened
      // in the working folder is read instead. Asked for, the file is not
      // open: it is missing or its header did not read.
      {slot_wind,
       o.iprp != plane_no_wind && o.iwnd != 1 && !o.wind_open
           ? option_asking("iprp", o.iprp) + " with " + option_asking("iwnd", o.iwnd)
           : "",
       true, "Wind file", "has no header of ni and nj"},
  };
  for (const asked& a : inputs) {
    if (a.by.empty() || w.file_names.keyword[static_cast<std::size_t>(a.slot)].empty()) continue;
    if (!opens(w.file_names[a.slot])) stop_unopened_input(run, a.slot, a.by);
    if (a.header_unread) stop_unreadable_input(run, a.slot, a.what, a.lacks, a.by);
  }
}

}  // namespace xur
