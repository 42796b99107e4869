#include "wave/driver/input/sim_file.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "frame/card_values.h"
#include "frame/input_files.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/input/line_reader.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The part of a name behind its last "/" or "\".
std::string base_name(const std::string& name) {
  std::size_t p = name.size();
  while (p > 0 && !is_separator(name[p - 1])) --p;
  return name.substr(p);
}

// The name through its last separator (empty when it has none).
std::string folder_of(const std::string& name) {
  std::size_t p = name.size();
  while (p > 0 && !is_separator(name[p - 1])) --p;
  return name.substr(0, p);
}

bool begins_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The keywords in the order they are compared: the first whose characters
// begin the keyword field decides ("SPEC2" before "SPEC").
struct keyword_entry {
  const char* key;
  wave_slot slot;
};
constexpr keyword_entry keyword_table[] = {
    {"OPTS", slot_options},   {"DEP", slot_depth},       {"CURR", slot_current},    {"SPEC2", slot_spectrum2},
    {"SPEC", slot_spectrum},  {"WAVE", slot_wave_field}, {"OBSE", slot_obs_spec},   {"SELHT", slot_selhts},
    {"NEST", slot_nest_out},  {"BREAK", slot_break},     {"RADS", slot_radstress},  {"STRUC", slot_struct},
    {"SUR", slot_eta},        {"ETA", slot_eta},         {"MUD", slot_mud},         {"FRIC", slot_friction},
    {"FREF", slot_fref},      {"BREF", slot_bref},       {"WIND", slot_wind},       {"NOLU", slot_data_file},
};

// The slot a keyword line sets; -1 for a keyword of none.
int keyword_slot(const std::string& keyword) {
  for (const keyword_entry& e : keyword_table) {
    if (begins_with(keyword, e.key)) return e.slot;
  }
  return -1;
}

std::string strip_blanks(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  const std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// A field as written: trailing blanks off, leading blanks kept (a keyword
// or model field begins in column 1).
std::string as_written(const std::string& s) {
  const std::size_t e = s.find_last_not_of(" \t");
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

const char* const model_fields[] = {"FENDRA", "QUIRN", "XUR"};

bool family_model_field(const std::string& line) {
  for (const char* m : model_fields) {
    if (begins_with(line, m)) return true;
  }
  return false;
}

// Line 1's origin and azimuth: three numbers in columns 11-90 and nothing
// more, unless a "/" ends the list there. A number cut at column 90 or an
// item past the three would otherwise be lost without a word.
bool read_placement(const std::string& line, real& x0, real& y0, real& azimuth) {
  const std::string values = line.size() > 10 ? line.substr(10, 80) : std::string();
  free_input in{std::string_view(values)};
  if (in.read(x0, y0, azimuth) != read_ok) return false;
  if (in.slash_ended()) return true;
  real more = 0.0f;
  const int next = in.item(more);
  if (next == read_ok) return in.slash_ended();
  if (next != read_end) return false;
  return line.size() <= 90 || strip_blanks(line.substr(90)).empty();
}

[[noreturn]] void stop_line_one(model_run& run, const std::string& name, const std::string& line) {
  wave_stop(run, {"!ERROR - Simulation file " + wave_quoted(name) +
                      ", line 1: the grid's origin and azimuth cannot be read",
                  "  " + line, "  Columns 11-90 hold x0, y0 and azimuth (three numbers) and nothing more"});
}

[[noreturn]] void stop_model_field(model_run& run, const std::string& name, const std::string& line,
                                   int first_keyword_line) {
  const std::string field = as_written(line.substr(0, 10));
  std::string accepted;
  for (const char* m : model_fields) accepted += (accepted.empty() ? "" : ", ") + std::string(m);
  wave_stop(run, {"!ERROR - Simulation file " + wave_quoted(name) + ", line 1: " +
                      (field.empty() ? std::string("no model field in columns 1-10")
                                     : "unknown model field \"" + field + "\""),
                  "  Accepted model fields: " + accepted + " (from column 1, in capitals)",
                  "  The keyword lines, from line " + std::to_string(first_keyword_line) +
                      " on, are read only under one of them"});
}

[[noreturn]] void stop_keyword(model_run& run, const std::string& name, int line_number, const std::string& line) {
  const std::string keyword = as_written(line.substr(0, 6));
  const std::string head = "!ERROR - Simulation file " + wave_quoted(name) + ", line " + std::to_string(line_number);
  const char* const rule = "  A keyword stands in columns 1-6 from column 1, in capitals; its file name from column 7";
  if (keyword.empty()) wave_stop(run, {head + ": no keyword in columns 1-6", "  " + line, rule});
  std::vector<std::string_view> keys;
  for (const keyword_entry& e : keyword_table) keys.emplace_back(e.key);
  wave_stop(run, {head + ": unknown keyword \"" + keyword + "\"", "  " + line, rule,
                  "  Nearest keyword (simulation file): " + nearest_name_list(strip_blanks(keyword), keys)});
}

}  // namespace

void wave_file_defaults(wave_file_names& names) {
  static const char* defaults[wave_slot_count] = {
      "options.std", "dep.in",       "current.in",  "spec.in",     "wavfld",       "selhts.out", "spec.out",
      "nest.out",    "break",        "radstress",   "struct.dat",  "eta.in",       "mud.dat",    "friction.dat",
      "forward.dat", "backward.dat", "wave.spc",    "wind.dat",    "xur-wave_out.h5", "setup.wav"};
  for (int s = 0; s < wave_slot_count; ++s) {
    names.slot[static_cast<std::size_t>(s)] = defaults[s];
    names.keyword[static_cast<std::size_t>(s)].clear();
    names.line[static_cast<std::size_t>(s)] = 0;
  }
}

// The file names and placement of the simulation file.
void read_sim_names(model_run& run, const std::string& name) {
  wave_file_names& names = run.wave.file_names;
  wave_grid& grid = run.wave.grid;
  wave_file_defaults(names);
  names.sim_file = name;
  const steer_name steer = steering_cycle_name(name);
  run.wave.options.swsteer = steer.swsteer;
  run.wave.options.steer_cycle = steer.cycle;
  if (begins_with(name, "none")) return;

  line_reader sim;
  if (!file_exists(name) || !sim.open(name)) {
    message_lines lines{"!ERROR - Simulation file " + wave_quoted(name) + " not found"};
    if (!run.files.wave_sim_card.empty()) {
      lines.push_back(no_such_file_line(name, run.files.wave_sim_card));
      lines.push_back(run.files.wave_sim_place);
    }
    wave_stop(run, lines);
  }

  // Line 1: the model field, then origin and azimuth. The lines after it
  // that are not blank are keyword lines (a line of blanks names nothing,
  // not even the data file).
  std::string line;
  if (!sim.next_line(line)) return;
  const std::string first = line;
  struct keyword_line {
    int number;
    std::string text;
  };
  std::vector<keyword_line> keyword_lines;
  while (sim.next_line(line)) {
    if (!strip_blanks(line).empty()) keyword_lines.push_back({sim.position(), line});
  }

  // Without its three values line 1 leaves every default in place, outside
  // any folder, and the placement as it was: only for a file that says
  // nothing more.
  real x0 = 0.0f, y0 = 0.0f, azimuth = 0.0f;
  if (!read_placement(first, x0, y0, azimuth)) {
    const bool values_written = first.size() > 10 && !strip_blanks(first.substr(10)).empty();
    if (values_written || !keyword_lines.empty()) stop_line_one(run, name, first);
    return;
  }
  grid.x0 = x0;
  grid.y0 = y0;
  grid.azimuth = azimuth;
  grid.sin_azimuth = std::sin(azimuth * run.wave.consts.deg_to_rad);
  grid.cos_azimuth = std::cos(azimuth * run.wave.consts.deg_to_rad);

  // Keyword lines, only under a model field of this system's family.
  std::string last_name;
  bool any_line = false;
  if (!family_model_field(first)) {
    if (!keyword_lines.empty()) stop_model_field(run, name, first, keyword_lines.front().number);
  } else {
    for (const keyword_line& k : keyword_lines) {
      const std::string keyword = k.text.substr(0, 6);
      const int slot = keyword_slot(keyword);
      if (slot < 0) stop_keyword(run, name, k.number, k.text);
      const std::string file = k.text.size() > 6 ? strip_blanks(k.text.substr(6)) : std::string();
      any_line = true;
      last_name = file;
      names.slot[static_cast<std::size_t>(slot)] = file;
      names.keyword[static_cast<std::size_t>(slot)] = strip_blanks(keyword);
      names.line[static_cast<std::size_t>(slot)] = k.number;
    }
  }

  // Every name moves into the simulation file's folder: only its own last
  // part is kept.
  const std::string folder = folder_of(trimmed(name));
  for (int s = 0; s < slot_data_file; ++s) {
    std::string& n = names.slot[static_cast<std::size_t>(s)];
    n = folder + base_name(n);
  }
  // The data file is named after the last line's file, up to its first dot.
  std::string stem;
  if (any_line) {
    const std::string last = base_name(last_name);
    const std::size_t dot = last.find('.');
    if (dot != std::string::npos) stem = last.substr(0, dot);
  }
  names[slot_data_file] = folder + stem + "_out.h5";
}

const char* wave_slot_entry(wave_slot slot) {
  static const char* const entries[wave_slot_count] = {
      "OPTS (simulation file)",  "DEP (simulation file)",  "CURR (simulation file)", "SPEC (simulation file)",
      "WAVE (simulation file)",  "SELHT (simulation file)", "OBSE (simulation file)", "NEST (simulation file)",
      "BREAK (simulation file)", "RADS (simulation file)", "STRUC (simulation file)", "ETA (simulation file)",
      "MUD (simulation file)",   "FRIC (simulation file)", "FREF (simulation file)", "BREF (simulation file)",
      "SPEC2 (simulation file)", "WIND (simulation file)", "NOLU (simulation file)", "irs (options file)"};
  return entries[slot];
}

std::vector<std::string> sim_line_without_file(const wave_file_names& names, wave_slot slot) {
  const auto s = static_cast<std::size_t>(slot);
  const std::string& keyword = names.keyword[s];
  // A name of the line is its last part: the folder alone names no file.
  if (keyword.empty() || !base_name(names.slot[s]).empty()) return {};
  return {"  Line " + std::to_string(names.line[s]) + " of the simulation file " + wave_quoted(names.sim_file) +
              " names no file: " + keyword + " stands alone",
          "  Give the file's name on that line from column 7 (" + keyword + std::string(keyword.size() < 6 ? 6 - keyword.size() : 1, ' ') +
              "name), or remove the line"};
}

void read_sim_file(model_run& run, const std::string& name) {
  read_sim_names(run, name);
  // The files the run may read: the simulation file, the slots of its
  // inputs and the files looked for in the working folder (std.dat joins
  // when the options are read).
  wave_model& w = run.wave;
  w.inputs.clear();
  if (!begins_with(name, "none")) add_input_file(w.inputs, "the simulation file", name);
  for (wave_slot s : {slot_options, slot_depth, slot_current, slot_spectrum, slot_struct, slot_eta, slot_mud,
                      slot_friction, slot_fref, slot_bref, slot_spectrum2, slot_wind}) {
    add_input_file(w.inputs, wave_slot_entry(s), w.file_names[s]);
  }
  for (const char* f : {"struct.dat", "wind.dat", "nest.dat"}) {
    add_input_file(w.inputs, std::string(f) + " (working folder)", f);
  }
}

std::string coupled_sim_file(model_run& run) {
  const std::string name = trimmed(run.files.wave_path) + run.files.wave_sim_file;
  read_sim_file(run, name);
  return name;
}

steer_name steering_cycle_name(const std::string& sim_name) {
  steer_name out;
  const std::string name = trimmed(sim_name);
  const std::size_t n = name.size();
  if (n < 11 || name.compare(n - 11, 7, "swsteer") != 0) return out;
  out.swsteer = true;
  // The number stands between the last separator within the seven
  // characters before "swsteer" (or the name's start) and "swsteer".
  const std::size_t end = n - 11;
  const std::size_t from = end >= 7 ? end - 7 : 0;
  std::size_t start = from;
  bool bounded = from == 0;
  for (std::size_t k = end; k > from; --k) {
    if (is_separator(name[k - 1])) {
      start = k;
      bounded = true;
      break;
    }
  }
  int cycle = 0;
  if (bounded && start < end && parse_integer(name.substr(start, end - start), cycle)) out.cycle = cycle;
  return out;
}

}  // namespace xur
