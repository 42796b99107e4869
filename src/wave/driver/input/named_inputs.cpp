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

std::string option_value(const char* option, int value) {
  return std::string(option) + " = " + std::to_string(value) + " (options file)";
}

}  // namespace

void stop_unopened_input(model_run& run, wave_slot slot, const std::string& asked_by) {
  const wave_file_names& f = run.wave.file_names;
  const std::string& name = f[slot];
  const std::string& keyword = f.keyword[static_cast<std::size_t>(slot)];
  const std::string entry = wave_slot_entry(slot);
  const std::string by = keyword.empty() ? "the default name of " + entry
                                         : "named by " + keyword + " (simulation file)";
  message_lines lines = sim_line_without_file(f, slot);
  if (lines.empty()) {
    lines.push_back(std::string(path_exists(name) ? "  Cannot be opened: " : "  No such file: ") +
                    absolute_path(name) + " (" + by + ")");
  }
  lines.insert(lines.begin(), "!ERROR - Could not open " + wave_quoted(name));
  lines.push_back("  Asked for by " + asked_by);
  wave_stop(run, lines);
}

void check_named_inputs(model_run& run) {
  const wave_model& w = run.wave;
  const wave_options& o = w.options;
  const bool coupled = wave_coupled(run);
  // Each named input with what asks for it; an empty text: nothing does.
  struct asked {
    wave_slot slot;
    std::string by;
  };
  const asked inputs[] = {
      // struct.dat in the working folder takes the structures file's place.
      {slot_struct, file_exists("struct.dat") ? "" : "every wave run without a struct.dat in the working folder"},
      // A coupled run takes the water level and the currents from the flow.
      {slot_eta, coupled ? "" : "every wave-only run"},
      {slot_current, !coupled && o.icur > 0 ? option_value("icur", o.icur) : ""},
      {slot_mud, o.imud <= 0 ? option_value("imud", o.imud) : ""},
      {slot_friction, o.ibf != 0 ? option_value("ibf", o.ibf) : ""},
      {slot_fref, o.iark == 2 ? option_value("iark", o.iark) : ""},
      {slot_bref, o.iarkr == 2 ? option_value("iarkr", o.iarkr) : ""},
      {slot_spectrum2, o.iview >= 2 ? option_value("iview", o.iview) : ""},
      // Plane mode 1 and iwnd 1 close the wind file; a wind.dat that opened
      // in the working folder is read instead.
      {slot_wind, o.iprp != 1 && o.iwnd != 1 && !o.wind_open
                      ? option_value("iprp", o.iprp) + " with " + option_value("iwnd", o.iwnd)
                      : ""},
  };
  for (const asked& a : inputs) {
    if (a.by.empty() || w.file_names.keyword[static_cast<std::size_t>(a.slot)].empty()) continue;
    if (!opens(w.file_names[a.slot])) stop_unopened_input(run, a.slot, a.by);
  }
}

}  // namespace xur
