#include "frame/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace xur {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string trimmed(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

path_parts split_path(std::string_view path) {
  const std::string used = trimmed(path);
  const std::size_t n = used.size();
  // Position after the last separator of either kind (0 when none).
  std::size_t p = n;
  while (p > 0 && !is_separator(used[p - 1])) --p;

  path_parts parts;
  parts.directory = used.substr(0, p);
  parts.name = used.substr(p);
  // The last "." of the name part starts the extension; a dot inside a
  // directory never does.
  const std::size_t dot = parts.name.rfind('.');
  if (dot != std::string::npos) {
    parts.extension = parts.name.substr(dot + 1);
    parts.name = trimmed(std::string_view(parts.name).substr(0, dot));
  }
  return parts;
}

std::string path_directory(std::string_view path) { return split_path(path).directory; }

std::string path_extension(std::string_view path) {
  const std::string used = trimmed(path);
  // Past the first backslash of the path, or else past its first slash.
  std::size_t q = used.find('\\');
  if (q == std::string::npos) q = used.find('/');
  const std::size_t start = q == std::string::npos ? 0 : q + 1;
  const std::size_t dot = used.rfind('.');
  if (dot == std::string::npos || dot < start) return std::string();
  return used.substr(dot + 1);
}

void to_upper_case(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void to_lower_case(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

std::string upper_case(std::string_view text) {
  std::string s(text);
  to_upper_case(s);
  return s;
}

std::string lower_case(std::string_view text) {
  std::string s(text);
  to_lower_case(s);
  return s;
}

void underscores_to_blanks(std::string& text) { std::replace(text.begin(), text.end(), '_', ' '); }

void quoted_text(std::string& text) {
  const std::size_t n = trimmed(text).size();
  // A quote in the last used position opens nothing.
  const std::size_t i = text.find('"');
  if (i == std::string::npos || i + 1 >= n) return;
  const std::size_t j = text.find('"', i + 1);
  if (j == std::string::npos || j >= n) return;
  text = text.substr(i + 1, j - i - 1);
}

int trimmed_length(std::string_view text, int length) {
  if (length <= 0) return 0;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(length));
  return static_cast<int>(trimmed(text.substr(0, n)).size());
}

bool file_exists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

bool path_exists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(std::filesystem::path(path), ec);
}

std::int64_t file_size_bytes(std::string_view path) {
  std::error_code ec;
  const std::filesystem::path p(path);
  if (path.empty() || !std::filesystem::is_regular_file(p, ec)) return -1;
  const auto size = std::filesystem::file_size(p, ec);
  return ec ? -1 : static_cast<std::int64_t>(size);
}

bool is_one_of(std::string_view word, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (word == n) return true;
  }
  return false;
}

std::size_t edit_distance(std::string_view a, std::string_view b) {
  // Two rows of the table: row i holds the distances from a's first i
  // characters to each prefix of b.
  std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      cur[j] = std::min({change, prev[j] + 1, cur[j - 1] + 1});
    }
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

std::vector<std::string> nearest_names(std::string_view word, const std::vector<std::string_view>& names) {
  std::vector<std::string> nearest;
  std::size_t best = static_cast<std::size_t>(-1);
  for (std::string_view name : names) {
    const std::size_t d = edit_distance(word, name);
    if (d < best) {
      best = d;
      nearest.clear();
    }
    if (d == best) nearest.emplace_back(name);
  }
  return nearest;
}

std::string number_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  char text[32];
  // A whole number in full (a count); any other in the seven digits a
  // real holds, so that a card's 0.1 reads back as written.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.7g", value);
  }
  return text;
}

}  // namespace xur
