// The start-up dialogue: what the run is, from the command line or the
// console, before anything is read or written.

#include "driver/startup.h"

#include <cmath>
#include <limits>
#include <optional>

#include "coupling/steering.h"
#include "driver/card_chain.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The first item of an answer typed at a prompt, read free-format. An
// answer that is no item (an open quote, a leading comma) is taken as typed,
// so that the message names it.
std::string first_item(const std::string& line) {
  std::string item;
  free_input in{std::string_view(line)};
  if (in.read(item) == read_bad) return trimmed(line.substr(line.find_first_not_of(" \t")));
  return item;
}

// A number given as an argument or typed at a prompt, read by the
// free-format rules; nothing when the text is no such number.
std::optional<double> real_number(const std::string& text) {
  double v = 0.0;
  if (!parse_real(text, v)) return std::nullopt;
  return v;
}

std::optional<int> whole_number(const std::string& text) {
  int v = 0;
  if (!parse_integer(text, v)) return std::nullopt;
  return v;
}

class startup {
 public:
  startup(model_run& run, const std::vector<std::string>& args)
      : run_(run), args_(args), n_(static_cast<int>(args.size())), con_(run.diag.console) {}

  void run();

 private:
  std::string ask(std::initializer_list<const char*> prompt) {
    for (const char* p : prompt) con_.line(std::string(" ") + p);
    std::string answer;
    con_.read_line(answer);
    return first_item(answer);
  }
  [[noreturn]] void stop(const std::string& line) { startup_error(con_, {line}); }
  void require(const std::string& given) {
    if (!path_exists(given)) stop("ERROR: " + given + " does not exist");
  }

  void treat_file(const std::string& given, int argument);
  real interval_seconds(const std::string& text, const std::string& what);
  void set_card_file(const std::string& given, const path_parts& parts);
  void set_wave_file(const path_parts& parts);
  void pre_read(const std::string& given);
  void other_model_file();
  void steering_interval();
  void transfer_arguments();
  void transfer_menus();
  void require_wave_sim();
  void names();

  model_run& run_;
  const std::vector<std::string>& args_;
  int n_;
  const console_io& con_;
  // What the command line has named so far: a second card file (or flow
  // start file) or a second simulation file would silently replace the
  // first.
  bool flow_named_ = false, wave_named_ = false;
};

void startup::set_card_file(const std::string& given, const path_parts& parts) {
  run_files& f = run_.files;
  f.card_file = parts.name + ".xrcards";
  f.flow_path = parts.directory;
  f.project_name = parts.name;
  require(given);
  run_.control.flow_flag = true;
  pre_read(given);
}

void startup::set_wave_file(const path_parts& parts) {
  run_files& f = run_.files;
  f.wave_sim_file = parts.name + ".sim";
  f.wave_path = parts.directory;
  f.wave_sim_name = parts.name;
}

// `argument` is the file's place on the command line; 0 at the prompt.
void startup::treat_file(const std::string& given, int argument) {
  if (trimmed(given).empty()) stop("ERROR: No XUR-Flow Card File or XUR-Wave Sim File was given");
  path_parts parts = split_path(given);
  const bool flow_file = parts.extension == "xrcards" || parts.extension == "flp";
  if ((flow_file && flow_named_) || (parts.extension == "sim" && wave_named_)) {
    const std::string kind = flow_file ? "XUR-Flow" : "XUR-Wave";
    startup_error(con_, {"ERROR: Two " + kind + " input files on the command line: " + args_[0] + " and " + given,
                         "  Give one XUR-Flow Card File and one XUR-Wave Sim File"});
  }
  if (parts.extension == "xrcards") {
    set_card_file(given, parts);
  } else if (parts.extension == "sim") {
    set_wave_file(parts);
    require(given);
    run_.control.wave_flag = true;
    run_.control.run_mode = mode_coupled;
  } else if (parts.extension == "flp") {
    run_.files.project_name = parts.name;
    run_.files.flow_path = parts.directory;
    require(given);
    run_.control.flow_flag = true;
  } else {
    const std::string where = argument > 0 ? " (argument " + std::to_string(argument) + ")" : "";
    startup_error(con_, {"ERROR: Not an input file of XUR" + where + ": " + given,
                         "  The extension must be xrcards (XUR-Flow Card File), sim (XUR-Wave Sim File) or flp"});
  }
  if (argument > 0) {
    flow_named_ = flow_named_ || flow_file;
    wave_named_ = wave_named_ || parts.extension == "sim";
  }
}

// Reads the whole card file once for the steering cards, so that the run
// mode is known before the card reader proper starts.
void startup::pre_read(const std::string& given) {
  card_stream cards;
  if (!cards.open(given)) stop("ERROR: Could not open XUR-Flow Card File: " + given);
  cards.use_references(&card_file_references());
  while (cards.next_line()) {
    const std::string keyword = cards.keyword();
    if (keyword.empty()) continue;
    steer_cards(run_, cards, keyword);
  }
}

void startup::other_model_file() {
  run_control& c = run_.control;
  auto none = [](const std::string& s) { return (!s.empty() && s[0] == '0') || s.compare(0, 4, "none") == 0; };
  if (c.flow_flag && !c.wave_flag) {
    std::string name = ask({"Type name of XUR-Wave Sim File", "or type 0 for none and Press <RETURN>"});
    if (trimmed(name).empty()) stop("ERROR: No XUR-Wave Sim File was given (type 0 for none)");
    if (none(name)) return;
    path_parts parts = split_path(name);
    require(name);
    set_wave_file(parts);
    c.wave_flag = true;
  } else if (c.wave_flag && !c.flow_flag) {
    std::string name = ask({"Type name of XUR-Flow Card File", "or type 0 for none and Press <RETURN>"});
    if (trimmed(name).empty()) stop("ERROR: No XUR-Flow Card File was given (type 0 for none)");
    if (none(name)) return;
    require(name);
    set_card_file(name, split_path(name));
  }
}

// An interval in hours, as seconds. It must be a number whose seconds are
// a float, and not negative: a negative interval would be taken for one
// that was never given.
real startup::interval_seconds(const std::string& text, const std::string& what) {
  auto hours = real_number(text);
  const double seconds = hours ? *hours * 3600.0 : 0.0;
  if (!hours || !(std::fabs(seconds) <= static_cast<double>(std::numeric_limits<real>::max()))) {
    stop("ERROR: Invalid steering interval" + what + ": " + text);
  }
  if (seconds < 0.0) stop("ERROR: Negative steering interval" + what + ": " + text);
  return static_cast<real>(seconds);
}

void startup::steering_interval() {
  run_control& c = run_.control;
  if (n_ >= 3) c.steering_interval = interval_seconds(args_[2], " (argument 3)");
  if (c.run_mode == mode_coupled && c.steering_interval < 0.0f) {
    if (n_ > 0) {
      c.steering_interval = 10800.0f;
    } else {
      c.steering_interval = interval_seconds(ask({"Type the steering interval", "in hours and Press <RETURN>"}), "");
    }
  }
}

// Transfer methods given as arguments 4 to 6 must be numbers of their range:
// an undefined method would reach the coupling unnoticed.
void startup::transfer_arguments() {
  struct method {
    int arg;
    const char* what;
    int hi;
    int* field;
  } methods[] = {
      {4, "water level transfer method", wse_flow_plus_boundary_change, &run_.control.wse_transfer_method},
      {5, "current transfer method", vel_flow_current, &run_.control.vel_transfer_method},
      {6, "bed transfer method", zb_wave_plus_change, &run_.control.zb_transfer_method}};
  for (const method& m : methods) {
    if (n_ < m.arg) break;
    const std::string& text = args_[static_cast<std::size_t>(m.arg - 1)];
    auto v = whole_number(text);
    if (!v || *v < 0 || *v > m.hi) {
      stop("ERROR: Invalid " + std::string(m.what) + " (argument " + std::to_string(m.arg) + "): " + text);
    }
    *m.field = static_cast<int>(*v);
  }
}

void startup::transfer_menus() {
  auto menu = [&](std::initializer_list<const char*> lines, int hi) {
    std::string answer = ask(lines);
    auto v = whole_number(answer);
    if (!v) stop("ERROR: Invalid menu selection: " + answer);
    return *v < 0 ? 0 : (*v > hi ? hi : *v);
  };
  run_control& c = run_.control;
  c.wse_transfer_method = menu({"Select the method for estimating the wave ",
                                "water levels from below and Press <RETURN>",
                                "  0 - wse(wave_time,wave_grid)=0.0",
                                "  1 - wse(wave_time,wave_grid)=wse(flow_time,flow_grid)",
                                "  2 - wse(wave_time,wave_grid)=tide(wave_time,flow_grid)",
                                "  3 - wse(wave_time,wave_grid)=wse(flow_time,flow_grid) ",
                                "        +tide(wave_time)-tide(flow_time)"},
                               wse_flow_plus_boundary_change);
  c.vel_transfer_method = menu({"Select the method for estimating the wave ",
                                "current velocities from below and Press <RETURN>",
                                "  0 - vel(wave_time,wave_grid)=0.0",
                                "  1 - vel(wave_time,wave_grid)=vel(flow_time,flow_grid)"},
                               vel_flow_current);
  c.zb_transfer_method = menu({"Select the method for estimating the wave ",
                               "bed elevations from below and Press <RETURN>",
                               "  0 - zb(wave_grid)=zb(wave_grid)",
                               "  1 - zb(wave_time,wave_grid)=zb(flow_time,flow_grid)"},
                              zb_flow_bed);
}

// A coupled run needs the wave model's simulation file: the card file's
// steering interval alone would start one that stops inside the wave model.
void startup::require_wave_sim() {
  const run_control& c = run_.control;
  if (!(c.flow_flag && c.wave_flag && c.run_mode == mode_coupled) || !trimmed(run_.files.wave_sim_file).empty()) return;
  startup_error(con_, {"ERROR: No XUR-Wave Sim File for the coupled run", "  Card: STEERING_INTERVAL",
                       "  Name the XUR-Wave Sim File with the card WAVE_SIM_FILE or as a command-line argument"});
}

void startup::names() {
  run_files& f = run_.files;
  const run_control& c = run_.control;
  if (f.wave_path.empty() && !f.flow_path.empty()) f.wave_path = f.flow_path;
  std::string prefix;
  if (c.flow_flag && !f.flow_path.empty()) {
    prefix = f.flow_path;
  } else if (c.wave_flag && !f.wave_path.empty()) {
    prefix = f.wave_path;
  }
  run_.diag.diag_file = prefix + "XUR_DIAG.txt";
  if (flow_runs(c.run_mode)) {
    f.card_file = f.flow_path + f.card_file;
    f.grid_file = f.flow_path + f.project_name + "_grid.h5";
    f.params_file = f.flow_path + f.project_name + "_mp.h5";
    f.telescoping_file = f.flow_path + f.project_name + ".tel";
  }
}

void startup::run() {
  if (n_ == 0) {
    treat_file(ask({"Type name of XUR-Flow Card File or ", "XUR-Wave Sim File and Press <RETURN>"}), 0);
  } else {
    treat_file(args_[0], 1);
    if (n_ >= 2) treat_file(args_[1], 2);
  }
  if (n_ == 0) other_model_file();

  run_control& c = run_.control;
  bool wave_only = c.wave_flag && !c.flow_flag && n_ <= 1;
  bool flow_only = c.flow_flag && !c.wave_flag && n_ <= 1;
  if (wave_only) {
    c.run_mode = mode_wave_alone;
    run_.files.project_name = run_.files.wave_sim_name;
  } else if (flow_only) {
    c.run_mode = mode_flow_alone;
  } else {
    if (c.flow_flag && c.wave_flag && n_ >= 2) c.run_mode = mode_coupled;
    require_wave_sim();
    steering_interval();
    transfer_arguments();
    if (c.run_mode == mode_coupled && n_ == 0) transfer_menus();
  }
  names();
}

}  // namespace

void run_control_defaults(model_run& run) {
  run.control = run_control{};
  run.files.flow_path.clear();
  run.files.wave_path.clear();
}

void get_input_files(model_run& run, const std::vector<std::string>& args) {
  startup(run, args).run();
}

}  // namespace xur
