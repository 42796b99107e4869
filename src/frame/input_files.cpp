/*
 * Tells whether two spellings of a path are one file, and on that answer stops a run whose output
 * would replace one of its inputs or its own lock or diagnostic file. Both checks end in
 * find_input_file: run_file_named puts the run's own two files in a temporary list of the same
 * type, so one comparison serves both. Messages about missing inputs go another way, by matching
 * path text within message lines.
 */
#include "frame/input_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "frame/diag.h"
#include "frame/text.h"

namespace xur {

namespace {

namespace fs = std::filesystem;

std::string normalised(const fs::path& p) {
  std::error_code ec;
  fs::path absolute = fs::absolute(p, ec);
  if (ec) absolute = p;
  // Links are resolved in the part of the path that exists and the rest is tidied as text, so an
  // output not yet created in a linked folder compares equal to its real spelling.
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  return (ec ? absolute.lexically_normal() : canonical).string();
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // If either path is missing, or the system cannot compare them, the decision falls through to
  // the text of the normalised paths.
  if (fs::exists(a, ec) && fs::exists(b, ec)) {
    const bool same = fs::equivalent(a, b, ec);
    if (!ec) return same;
  }
  return normalised(a) == normalised(b);
}

// True when `text` holds `path` with no other path character on either
// side: "a.h5" is not named by "data.h5" or "a.h5.tmp".
bool names_path(const std::string& text, const std::string& path) {
  // A slash and a dot count as part of a name, so "out/a.h5" does not name "a.h5".
  auto part_of_name = [](char c) { return c != ' ' && c != '"' && c != '\'' && c != ':' && c != ','; };
  // A rejected hit does not end the search: for "a.h5" in "data.h5 a.h5" the hit at 3 follows a
  // "t" and fails, then the one at 8 follows a blank and counts.
  for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + 1)) {
    const std::size_t after = at + path.size();
    const bool starts = at == 0 || !part_of_name(text[at - 1]);
    const bool ends = after == text.size() || !part_of_name(text[after]);
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

std::string absolute_path(std::string_view path) { return normalised(fs::path(path)); }

std::string no_such_file_line(std::string_view path, std::string_view card) {
  return "  No such file: " + absolute_path(trimmed(path)) + " (named by " + trimmed(card) + ")";
}

std::vector<std::string> missing_input_lines(const input_files& inputs, const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const input_file& in : inputs) {
    const bool named = std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return names_path(line, in.path); });
    if (!named) continue;
    std::error_code ec;
    // A path that cannot be examined also gives false here and is listed as missing.
    if (fs::exists(fs::path(in.path), ec)) continue;
    const std::string line = no_such_file_line(in.path, in.card);
    // The card is part of the line, so one path under two cards gives two lines, and a repeat
    // under the same card gives one.
    if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
  }
  return out;
}

void add_input_file(input_files& inputs, std::string_view card, std::string_view path) {
  std::string p = trimmed(path);
  if (p.empty()) return;
  inputs.push_back({std::string(card), std::move(p)});
}

// The result points into `inputs`, so it must not be kept past a change to that list.
const input_file* find_input_file(const input_files& inputs, std::string_view path) {
  const std::string p = trimmed(path);
  if (p.empty()) return nullptr;
  for (const input_file& in : inputs) {
    if (same_file(fs::path(p), fs::path(in.path))) return &in;
  }
  return nullptr;
}

std::string run_file_named(const diag_state& diag, std::string_view path) {
  input_files own;
  add_input_file(own, "the run's lock file", diag.lock_file);
  add_input_file(own, "the run's diagnostic file", diag.diag_file);
  const input_file* f = find_input_file(own, path);
  // The card is copied out because `f` points into `own`, which ends with this call.
  return f != nullptr ? f->card : std::string();
}

void refuse_output_over_input(diag_state& diag, const input_files& inputs, std::string_view output_card,
                              std::string_view path) {
  const std::string own = run_file_named(diag, path);
  if (!own.empty()) {
    diag_error(diag, "An output of the run would replace " + own + ": " + trimmed(path),
               "  It is named as an output by " + std::string(output_card));
  }
  const input_file* in = find_input_file(inputs, path);
  if (in == nullptr) return;
  diag_error(diag, "An output of the run would replace one of its inputs: " + trimmed(path),
             "  It is named as an output by " + std::string(output_card) + " and as an input by " + in->card);
}

}  // namespace xur
