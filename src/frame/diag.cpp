#include "frame/diag.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "frame/text_output.h"

namespace xur {

std::ostream& console_io::output() const { return out ? *out : std::cout; }
std::istream& console_io::input() const { return in ? *in : std::cin; }

std::string_view rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

void console_io::line(std::string_view text) const {
  output() << rtrim(text) << '\n';
}

bool console_io::read_line(std::string& text) const {
  std::istream& is = input();
  output().flush();
  if (!std::getline(is, text)) {
    text.clear();
    return false;
  }
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return true;
}

bool console_io::interactive() const { return in != nullptr || isatty(STDIN_FILENO) == 1; }

namespace {

// Writes lines to the diagnostic file: through the held stream when a
// caller holds it, else by opening it for appending and closing it again.
// A failed append is reported once on the console; the run then goes on
// with console output only. Before the start-up has named the file (the
// pre-read of the card file) the lines go to the console alone.
void write_to_file(diag_state& d, const message_lines& lines) {
  if (d.append_failed || d.diag_file.empty()) return;
  std::ofstream own;
  std::ofstream* os = &d.held;
  if (!d.held.is_open()) {
    own.open(d.diag_file, std::ios::out | std::ios::app);
    os = &own;
  }
  if (*os) {
    for (const auto& l : lines) *os << rtrim(l) << '\n';
    os->flush();
  }
  if (!*os) {
    const std::string reason = write_failure_reason();
    d.append_failed = true;
    d.console.line("");
    d.console.line("WARNING: Could not write to the diagnostic file: " + d.diag_file);
    d.console.line("  " + reason);
    d.console.line("  Messages go to the console only from here on.");
  }
}

void write_console(const diag_state& d, const message_lines& lines) {
  for (const auto& l : lines) d.console.line(l);
  d.console.output().flush();
}

}  // namespace

output_file_kind existing_output_file(const std::string& path, const std::function<bool(std::istream&)>& opening_ours) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return output_file_kind::missing;
  if (!std::filesystem::is_regular_file(status)) return output_file_kind::foreign;
  std::ifstream in(path, std::ios::binary);
  if (!in) return output_file_kind::foreign;
  if (in.peek() == std::ifstream::traits_type::eof()) return output_file_kind::empty;
  return opening_ours(in) ? output_file_kind::ours : output_file_kind::foreign;
}

output_file_kind diag_existing_file(const diag_state& d, const std::string& path) {
  return existing_output_file(path, [&](std::istream& in) {
    // The banner's lines, as they were written (without trailing blanks).
    // Without a banner (the message routines used on their own) nothing
    // tells a file apart: every file is taken as one.
    for (const std::string& expected : d.banner) {
      std::string line;
      if (!std::getline(in, line)) return false;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (rtrim(line) != rtrim(expected)) return false;
    }
    return true;
  });
}

bool diag_create(diag_state& d) {
  if (diag_existing_file(d, d.diag_file) == output_file_kind::foreign) return false;
  std::ofstream f(d.diag_file, std::ios::out | std::ios::trunc);
  d.append_failed = false;
  d.created = static_cast<bool>(f);
  return d.created;
}

bool diag_switch_file(diag_state& d, const std::string& path) {
  const output_file_kind kind = diag_existing_file(d, path);
  if (kind == output_file_kind::foreign) return false;
  if (kind != output_file_kind::ours) {
    // A file that cannot be made here fails again at the next message,
    // which reports it once and goes on with the console.
    std::ofstream f(path, std::ios::out | std::ios::app);
    for (const auto& l : d.banner) f << rtrim(l) << '\n';
  }
  d.diag_file = path;
  d.append_failed = false;
  return true;
}

void diag_hold(diag_state& d) {
  if (d.hold_count++ == 0 && !d.append_failed) {
    d.held.open(d.diag_file, std::ios::out | std::ios::app);
  }
}

void diag_release(diag_state& d) {
  if (d.hold_count > 0 && --d.hold_count == 0 && d.held.is_open()) d.held.close();
}

void diag_write_block(diag_state& d, const message_lines& lines) {
  write_console(d, lines);
  write_to_file(d, lines);
}

void diag_write_file(diag_state& d, const message_lines& lines) { write_to_file(d, lines); }

void diag_message_lines(diag_state& d, const message_lines& lines) { diag_write_block(d, lines); }

void diag_warning_lines(diag_state& d, const message_lines& lines) {
  message_lines out;
  out.reserve(lines.size() + 2);
  out.emplace_back();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out.push_back(i == 0 ? "WARNING: " + lines[i] : lines[i]);
  }
  out.emplace_back();
  diag_write_block(d, out);
}

void diag_error_lines(diag_state& d, const message_lines& lines) {
  message_lines out;
  out.reserve(lines.size() + 1);
  out.emplace_back();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out.push_back(i == 0 ? "ERROR: " + lines[i] : lines[i]);
  }
  // A stop that names a missing input itself gives its line once.
  for (std::string& line : missing_input_lines(d.inputs, lines)) {
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) out.push_back(std::move(line));
  }
  diag_write_block(d, out);
  // The fatal path closes the file whoever opened it.
  if (d.held.is_open()) d.held.close();
  d.hold_count = 0;
  fatal_wait(d.console, "   Press Enter to continue.");
}

void fatal_wait(const console_io& c, std::string_view prompt) {
  if (c.interactive()) {
    c.line(prompt);
    c.output().flush();
    std::string ignored;
    c.read_line(ignored);
  }
  c.output().flush();
  throw fatal_stop();
}

void diag_unexpected_stop(diag_state& d, const std::string& what) {
  if (d.created) diag_error(d, what);
  startup_error(d.console, {"ERROR: " + what});
}

void startup_error(const console_io& c, const message_lines& lines) {
  for (const auto& l : lines) c.line(" " + l);
  fatal_wait(c, " Press Enter to continue.");
}

void diag_console_error(const console_io& c, std::string_view line) {
  c.line(line);
  c.output().flush();
  if (c.interactive()) {
    std::string ignored;
    c.read_line(ignored);
  }
  throw fatal_stop();
}

}  // namespace xur
