#pragma once
// Path and text utilities. Paths are never cut; both "\" and "/" separate
// directories.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace xur {

struct path_parts {
  std::string directory;  // through the last separator, separator included
  std::string name;
  std::string extension;  // after the last "." of the name, without the dot
};

path_parts split_path(std::string_view path);
std::string path_directory(std::string_view path);
// Looks for the extension past the FIRST separator only (callers compare
// only its leading characters).
std::string path_extension(std::string_view path);

void to_upper_case(std::string& text);
void to_lower_case(std::string& text);
std::string upper_case(std::string_view text);
std::string lower_case(std::string_view text);
void underscores_to_blanks(std::string& text);
// The text becomes what stood between its first pair of double quotes.
void quoted_text(std::string& text);
// The used length (without trailing blanks) of the first `length` characters.
int trimmed_length(std::string_view text, int length);
// The text without trailing blanks.
std::string trimmed(std::string_view text);

// A number as a message shows it, as the user would write it: "NaN",
// "Inf" or "-Inf", a whole number in full, else up to 7 significant
// digits without trailing zeros.
std::string number_text(double value);

// True when `word` is one of `names` (a keyword and its synonyms).
bool is_one_of(std::string_view word, std::initializer_list<std::string_view> names);

// True when `text` ends with `tail`.
inline bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The number of single-character insertions, deletions and substitutions
// that turn `a` into `b` (Levenshtein distance), compared as written.
std::size_t edit_distance(std::string_view a, std::string_view b);
// The names of `names` nearest to `word` by edit distance, in their order
// (every name at the smallest distance; empty when `names` is). What a
// stop says a misspelt word may have meant.
std::vector<std::string> nearest_names(std::string_view word, const std::vector<std::string_view>& names);

// True when the path names an existing regular file (a link counts as the
// file it leads to): something a reader can open. A folder, an empty path
// or one that cannot be examined is no file.
bool file_exists(std::string_view path);
// True when anything at all (a file, a folder, ...) is at the path: the
// test before a name is reported as missing, or before a writer that never
// replaces what it did not make would take it.
bool path_exists(std::string_view path);
// The size in bytes of the regular file at the path; -1 when there is no
// such file. Readers bound the counts a file declares by it before they
// size anything from them.
std::int64_t file_size_bytes(std::string_view path);

}  // namespace xur
