#include "wave/driver/input/options_file.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

// One option: an integer or a real member of wave_options.
struct option_ref {
  int wave_options::*integer = nullptr;
  real wave_options::*real_value = nullptr;
};

// Positions 1 to 25 of the fixed form (and of std.dat), in order.
const option_ref positions[25] = {
    {&wave_options::iprp},  {&wave_options::icur},  {&wave_options::ibk},    {&wave_options::irs},
    {&wave_options::kout},  {&wave_options::ibnd},  {&wave_options::iwet},   {&wave_options::ibf},
    {&wave_options::iark},  {&wave_options::iarkr}, {nullptr, &wave_options::akap},
    {nullptr, &wave_options::bf}, {nullptr, &wave_options::ark}, {nullptr, &wave_options::arkr},
    {&wave_options::iwvbk}, {&wave_options::nonln}, {&wave_options::igrav},  {&wave_options::irunup},
    {&wave_options::imud},  {&wave_options::iwnd},  {&wave_options::isolv},  {&wave_options::inolu},
    {&wave_options::iproc}, {&wave_options::iview}, {&wave_options::iroll}};

enum class named_kind { free, option, kout, inest };

struct named_entry {
  const char* name;
  named_kind kind;
  option_ref ref;
  bool not_before_r;  // matches only when the character after the name is not "r"
};

// The names in the order in which they are tried at each column.
const named_entry names[] = {
    {"!free", named_kind::free, {}, false},
    {"!iprp", named_kind::option, {&wave_options::iprp}, false},
    {"!icur", named_kind::option, {&wave_options::icur}, false},
    {"!ibre", named_kind::option, {&wave_options::ibk}, false},
    {"!irs", named_kind::option, {&wave_options::irs}, false},
    {"!kout", named_kind::kout, {&wave_options::kout}, false},
    {"!inest", named_kind::inest, {&wave_options::inest}, false},
    {"!ibnd", named_kind::option, {&wave_options::ibnd}, false},
    {"!iwet", named_kind::option, {&wave_options::iwet}, false},
    {"!ibf", named_kind::option, {&wave_options::ibf}, false},
    {"!iark", named_kind::option, {&wave_options::iark}, true},
    {"!iarkr", named_kind::option, {&wave_options::iarkr}, false},
    {"!akap", named_kind::option, {nullptr, &wave_options::akap}, false},
    {"!bf", named_kind::option, {nullptr, &wave_options::bf}, false},
    {"!ark", named_kind::option, {nullptr, &wave_options::ark}, true},
    {"!arkr", named_kind::option, {nullptr, &wave_options::arkr}, false},
    {"!iwvb", named_kind::option, {&wave_options::iwvbk}, false},
    {"!nonln", named_kind::option, {&wave_options::nonln}, false},
    {"!igrav", named_kind::option, {&wave_options::igrav}, false},
    {"!irunu", named_kind::option, {&wave_options::irunup}, false},
    {"!imud", named_kind::option, {&wave_options::imud}, false},
    {"!iwnd", named_kind::option, {&wave_options::iwnd}, false},
    {"!isolv", named_kind::option, {&wave_options::isolv}, false},
    {"!inolu", named_kind::option, {&wave_options::inolu}, false},
    {"!iproc", named_kind::option, {&wave_options::iproc}, false},
    {"!iview", named_kind::option, {&wave_options::iview}, false},
    {"!iroll", named_kind::option, {&wave_options::iroll}, false},
};

// The options that choose among a fixed set of modes. A value outside the
// set would select nothing, or reach a field that was never read (a
// reflection mode above 2 looks the coefficients up in a field file), so
// it stops the run.
struct mode_range {
  const char* name;
  int wave_options::*option;
  int low;
  int high;
};

const mode_range mode_ranges[] = {
    {"iprp", &wave_options::iprp, -1, 3},      // -1 fast mode, 0 .. 3 plane modes
    {"ibnd", &wave_options::ibnd, 0, 2},       // 0 none, 1 nested boundary, 2 also turned per row
    {"iwet", &wave_options::iwet, INT_MIN, 1}, // 1 land rule, 0 none, -1 and below the partition files
    {"iark", &wave_options::iark, 0, 2},       // 0 none, 1 constant ark, 2 field file
    {"iarkr", &wave_options::iarkr, 0, 2},     // the same for the backward reflection
    {"isolv", &wave_options::isolv, 0, 2},     // column iteration: 0 GSR, 1 ADI, 2 GSM
};

// Where an option got its value: the file (as messages name it), the line
// number and the line itself.
struct value_origin {
  int wave_options::*option = nullptr;
  std::string source;
  int line = 0;
  std::string text;
};

constexpr int named_max_lines = 500;
constexpr int named_line_width = 80;
constexpr int named_search_columns = 75;
constexpr int blank_skip_lines = 80;


std::string first_columns(const std::string& line, std::size_t n) { return line.substr(0, std::min(n, line.size())); }

bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// The name found first in the line (columns 1 to 75 in turn, the names in
// table order at each column), or null.
const named_entry* find_name(const std::string& line) {
  const std::size_t columns = std::min<std::size_t>(named_search_columns, line.size());
  for (std::size_t c = 0; c < columns; ++c) {
    if (line[c] != '!') continue;
    for (const named_entry& e : names) {
      const std::size_t len = std::char_traits<char>::length(e.name);
      if (line.compare(c, len, e.name) != 0) continue;
      if (e.not_before_r && c + len < line.size() && line[c + len] == 'r') continue;
      return &e;
    }
  }
  return nullptr;
}

// Reads one value of a free-format read into an option; the status of the read.
int read_option(free_input& in, wave_options& o, const option_ref& ref) {
  if (ref.integer) return in.item(o.*ref.integer);
  return in.item(o.*ref.real_value);
}

class options_reader {
 public:
  explicit options_reader(model_run& run)
      : run_(run), o_(run.wave.options), cells_(run.wave.cell_lists), file_(run.wave.units.options) {}

  void read();
  void read_cell_lines();

 private:
  [[noreturn]] void stop(const std::string& what) {
    wave_stop(run_, {"!ERROR - Options file " + wave_quoted(file_.path()) + what});
  }
  [[noreturn]] void stop_at_line(const std::string& what, const std::string& line) {
    wave_stop(run_, {"!ERROR - Options file " + wave_quoted(file_.path()) + ", line " +
                         std::to_string(file_.last_line_number()) + ": " + what,
                     "  " + line});
  }
  void check_counts(const std::string& source);
  void read_fixed_first_line(const std::string& line);
  void read_named();
  void read_named_cells(array1<grid_cell>& list, int count, const char* what);
  void skip_blank_lines();
  void apply_std_dat();
  void checks();
  void read_cells(array1<grid_cell>& list, int count, const char* what);
  void note_origin(const option_ref& ref, const std::string& source, int line, const std::string& text);
  void check_modes();

  model_run& run_;
  wave_options& o_;
  wave_cell_lists& cells_;
  line_reader& file_;
  std::vector<value_origin> origins_;  // the last setting of each integer option
};

std::string options_source(const line_reader& f) { return "Options file " + wave_quoted(f.path()); }

void options_reader::note_origin(const option_ref& ref, const std::string& source, int line,
                                 const std::string& text) {
  if (ref.integer == nullptr) return;
  for (value_origin& o : origins_) {
    if (o.option == ref.integer) {
      o = {ref.integer, source, line, text};
      return;
    }
  }
  origins_.push_back({ref.integer, source, line, text});
}

// Each mode option within its set; the stop names the option, its value,
// the file and line it came from.
void options_reader::check_modes() {
  for (const mode_range& m : mode_ranges) {
    const int v = o_.*m.option;
    if (v >= m.low && v <= m.high) continue;
    value_origin from;
    for (const value_origin& o : origins_) {
      if (o.option == m.option) from = o;
    }
    const std::string range = m.low == INT_MIN ? "at most " + std::to_string(m.high)
                                               : std::to_string(m.low) + " to " + std::to_string(m.high);
    wave_stop(run_, {"!ERROR - " + from.source + ", line " + std::to_string(from.line) + ": " + m.name + " " +
                         std::to_string(v) + " is out of range (" + range + ")",
                     "  " + from.text});
  }
}

void resize_keeping(array1<grid_cell>& list, int n) { list.vec().resize(static_cast<std::size_t>(n > 0 ? n : 0)); }

void options_reader::check_counts(const std::string& source) {
  const int nobs = std::abs(o_.kout);
  if (nobs > output_cell_capacity) {
    wave_stop(run_, {"!ERROR - " + source + ": " + std::to_string(o_.kout) +
                     " observation cells (kout), the limit is " + std::to_string(output_cell_capacity)});
  }
  if (o_.inest > output_cell_capacity) {
    wave_stop(run_, {"!ERROR - " + source + ": " + std::to_string(o_.inest) +
                     " nesting cells (inest), the limit is " + std::to_string(output_cell_capacity)});
  }
  if (o_.inest > 0 && nobs + o_.inest > output_cell_capacity) {
    wave_stop(run_, {"!ERROR - " + source + ": " + std::to_string(nobs) + " observation and " +
                     std::to_string(o_.inest) + " nesting cells, the limit is " +
                     std::to_string(output_cell_capacity) + " in all"});
  }
}

void options_reader::read_fixed_first_line(const std::string& line) {
  free_input in{std::string_view(line)};
  in.start_read();
  for (const option_ref& p : positions) {
    if (read_option(in, o_, p) != read_ok) break;
    note_origin(p, options_source(file_), 1, line);
  }
}

// Cell numbers i1, j1, i2, j2, ... in one free-format read over the lines
// that follow the name's line.
void options_reader::read_named_cells(array1<grid_cell>& list, int count, const char* what) {
  std::vector<int> numbers(static_cast<std::size_t>(2 * count));
  const int status = file_.read_values(numbers.data(), 2 * count);
  if (status == read_end) stop(" ends before its " + std::to_string(count) + " " + what + " cells");
  if (status != read_ok) {
    stop(", line " + std::to_string(file_.last_line_number()) + ": unreadable " + what + " cell");
  }
  list.resize(count);
  for (int n = 1; n <= count; ++n) {
    list(n).i = numbers[static_cast<std::size_t>(2 * n - 2)];
    list(n).j = numbers[static_cast<std::size_t>(2 * n - 1)];
  }
}

// After a cell list: blank lines are passed over (at most 80); the first
// other line is read next.
void options_reader::skip_blank_lines() {
  std::string line;
  for (int k = 0; k < blank_skip_lines; ++k) {
    if (!file_.next_line(line)) return;
    if (!blank(first_columns(line, 10))) {
      file_.step_back();
      return;
    }
  }
}

void options_reader::read_named() {
  file_.rewind();
  std::string raw;
  for (int k = 0; k < named_max_lines; ++k) {
    if (!file_.next_line(raw)) return;
    const std::string line = first_columns(raw, named_line_width);
    const named_entry* e = find_name(line);
    if (e == nullptr) {
      if (blank(line)) continue;
      // Not an options line: the next reader takes it.
      file_.step_back();
      return;
    }
    if (e->kind == named_kind::free) continue;
    free_input in{std::string_view(line)};
    in.start_read();
    if (read_option(in, o_, e->ref) != read_ok) {
      stop_at_line("the value of " + std::string(e->name) + " is no number", raw);
    }
    note_origin(e->ref, options_source(file_), file_.last_line_number(), raw);
    // A negative kout lists its |kout| cells as the fixed form does (the
    // cells' spectra are then not written, their heights are).
    if (e->kind == named_kind::kout && o_.kout != 0) {
      check_counts("Options file " + wave_quoted(file_.path()));
      read_named_cells(cells_.obs, std::abs(o_.kout), "observation");
      skip_blank_lines();
    } else if (e->kind == named_kind::inest && o_.inest > 0) {
      check_counts("Options file " + wave_quoted(file_.path()));
      read_named_cells(cells_.nest, o_.inest, "nesting");
      skip_blank_lines();
    }
  }
}

// std.dat overrides: position 3 is the lowest ibk, position 5 replaces kout
// only when all 25 positions are there, 7 to 25 replace their options.
void options_reader::apply_std_dat() {
  int ibk_floor = 0;
  if (file_exists("std.dat")) {
    add_input_file(run_.wave.inputs, "std.dat (working folder)", "std.dat");
    line_reader std_dat;
    std::string line;
    if (std_dat.open("std.dat") && std_dat.next_line(line)) {
      wave_options read = o_;
      free_input in{std::string_view(first_columns(line, 150))};
      in.start_read();
      int n = 0;
      for (const option_ref& p : positions) {
        if (read_option(in, read, p) != read_ok) break;
        ++n;
      }
      if (n >= 3) ibk_floor = read.ibk;
      if (n == 25) o_.kout = read.kout;
      for (int k = 7; k <= n; ++k) {
        const option_ref& p = positions[k - 1];
        note_origin(p, "std.dat", 1, line);
        if (p.integer) {
          o_.*p.integer = read.*p.integer;
        } else {
          o_.*p.real_value = read.*p.real_value;
        }
      }
      if (n == 25) check_counts("std.dat");
    }
  }
  if (o_.ibk < ibk_floor) {
    wave_console(run_, {ff::list() << "*** Reset dissipation index to" << ibk_floor << " ***"});
    o_.ibk = ibk_floor;
  }
}

void options_reader::checks() {
  if (o_.iproc == 0) o_.iproc = 1;
  if (o_.isolv != 0) o_.iproc = 1;
  apply_std_dat();
  if (o_.akap > 4.0f) {
    wave_notice(run_, {"*** diffraction coef akap > 4, reset to 4 ***"});
    o_.akap = 4.0f;
  }
  if (o_.bf > 1.0f) {
    wave_notice(run_, {"*** bed friction index bf > 3, reset to 1 ***"});
    o_.bf = 1.0f;
  }
  if (o_.ibf == 0) o_.bf = 0.0f;
  if (o_.ark > 1.0f) {
    wave_notice(run_, {"*** norm reflect index ark > 1, reset to 1 ***"});
    o_.ark = 1.0f;
  }
  if (o_.arkr > 1.0f) {
    wave_notice(run_, {"*** sea reflect index arkr > 1, reset to 1 ***"});
    o_.arkr = 1.0f;
  }
  // File-based steering writes no data file.
  if (o_.swsteer) o_.inolu = 0;
}

void options_reader::read() {
  std::string first;
  file_.rewind();
  const bool has_line = file_.next_line(first);
  o_.named_form = has_line && first_columns(first, 80).find('!') != std::string::npos;
  if (o_.named_form) {
    read_named();
  } else if (has_line) {
    read_fixed_first_line(first_columns(first, 150));
  }
  check_counts("Options file " + wave_quoted(file_.path()));
  checks();
  check_modes();
  // Cells the named form did not list stay unset (0, 0).
  resize_keeping(cells_.obs, std::abs(o_.kout));
  resize_keeping(cells_.nest, o_.inest);
}

// Each cell on its own line (a read of two values).
void options_reader::read_cells(array1<grid_cell>& list, int count, const char* what) {
  list.resize(count);
  for (int n = 1; n <= count; ++n) {
    const int status = file_.read(list(n).i, list(n).j);
    if (status == read_end) stop(" ends before its " + std::to_string(count) + " " + what + " cells");
    if (status != read_ok) {
      stop(", line " + std::to_string(file_.last_line_number()) + ": unreadable " + what + " cell");
    }
  }
}

void options_reader::read_cell_lines() {
  read_cells(cells_.obs, std::abs(o_.kout), "observation");
  int inest = 0;
  const int status = file_.read(inest);
  if (status == read_bad) {
    stop(", line " + std::to_string(file_.last_line_number()) + ": unreadable count of nesting cells");
  }
  o_.inest = status == read_ok ? inest : 0;
  check_counts("Options file " + wave_quoted(file_.path()));
  read_cells(cells_.nest, o_.inest > 0 ? o_.inest : 0, "nesting");
}

}  // namespace

void read_wave_options(model_run& run) { options_reader(run).read(); }

void read_option_cell_lines(model_run& run) { options_reader(run).read_cell_lines(); }

}  // namespace xur
