/*
 * Turns text into numbers and list items in two layers. parse_integer and parse_real check the
 * whole word by hand before the C library converts it, and set their target only on success. The
 * item overloads of free_input get a word from next_token, which moves pos_ along line_ and
 * fetches further lines of a stream when one runs out. start_read has to come before the items of
 * each read, since it clears slash_, which otherwise makes every item return at once.
 */
#include "frame/free_format.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <limits>

namespace xur {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view strip(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool parse_integer(std::string_view text, int& value) {
  text = strip(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return false;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (!is_digit(text[k])) return false;
  }
  std::string s(text);
  // strtoll sets errno on overflow but never clears it, so a stale ERANGE would reject a good
  // number.
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    return false;
  }
  value = static_cast<int>(v);
  return true;
}

bool parse_real(std::string_view text, double& value) {
  text = strip(text);
  std::string s(text);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  int digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together: "5." and ".5" pass, "." and "+" do not.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    // strtod knows no D exponent; "1.5D3" is converted as 1.5e3, which is 1500.
    s[i] = 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int exp_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  // strtod would stop quietly at trailing characters or accept hexadecimal, so a word not used up
  // here fails.
  if (i != s.size()) return false;
  double v = std::strtod(s.c_str(), nullptr);
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

bool parse_reals_line(std::string_view line, int count, double* values) {
  std::size_t at = 0;
  // Runs one round past count to prove that nothing follows. With count 2, "1 2" succeeds at k = 2
  // and "1 2 3" fails there. Values read before a failure stay written.
  for (int k = 0; k <= count; ++k) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) return k == count;
    if (k == count) return false;
    std::size_t end = line.find_first_of(" \t\r", at);
    if (end == std::string_view::npos) end = line.size();
    if (!parse_real(line.substr(at, end - at), values[k])) return false;
    at = end;
  }
  return false;
}

free_input::free_input(std::string_view line) : line_(line), single_(true) {
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
}

free_input::free_input(std::istream& in) : in_(&in) {}

bool free_input::next_line() {
  if (single_ || in_ == nullptr) return false;
  if (!std::getline(*in_, line_)) {
    line_.clear();
    pos_ = 0;
    return false;
  }
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  pos_ = 0;
  ++line_number_;
  return true;
}

bool free_input::start_read() {
  slash_ = false;
  if (single_) {
    pos_ = 0;
    line_number_ = 1;
    return true;
  }
  return next_line();
}

int free_input::next_token(want kind) {
  for (;;) {
    while (pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
    if (pos_ < line_.size()) break;
    if (!next_line()) return read_end;
  }
  const char c = line_[pos_];
  if (c == ',') return read_bad;  // an empty item
  if (c == '/' && kind == want::number) {
    // pos_ stays on the slash and token_ is not refreshed, so number items must test slash_ before
    // parsing token_.
    slash_ = true;
    return read_ok;
  }
  token_.clear();
  if (c == '"' || c == '\'') {
    if (kind == want::number) return read_bad;
    ++pos_;
    for (;;) {
      if (pos_ >= line_.size()) return read_bad;  // no closing quote
      const char d = line_[pos_++];
      // A doubled quote adds one and goes on: 'it''s' gives it's.
      if (d == c) {
        if (pos_ < line_.size() && line_[pos_] == c) {
          token_ += c;
          ++pos_;
          continue;
        }
        break;
      }
      token_ += d;
    }
    if (pos_ < line_.size() && !is_blank(line_[pos_]) && line_[pos_] != ',' && line_[pos_] != '/') {
      return read_bad;
    }
  } else {
    std::size_t end = pos_;
    // A number stops before a slash: "3/" yields 3, and the next number item meets the slash.
    while (end < line_.size() && !is_blank(line_[end]) && line_[end] != ',' &&
           !(kind == want::number && line_[end] == '/')) {
      ++end;
    }
    token_.assign(line_, pos_, end - pos_);
    pos_ = end;
  }
  // The separator after the item: blanks and at most one comma.
  while (pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
  // Only one comma is taken, so in "1,,2" the second one makes the next item fail as empty.
  if (pos_ < line_.size() && line_[pos_] == ',') ++pos_;
  return read_ok;
}

int free_input::item(std::string& text, int width) {
  if (slash_) return read_ok;
  const int status = next_token(want::text);
  if (status != read_ok) return status;
  if (width > 0 && token_.size() > static_cast<std::size_t>(width)) token_.resize(width);
  text = token_;
  return read_ok;
}

int free_input::item(int& value) {
  if (slash_) return read_ok;
  const int status = next_token(want::number);
  if (status != read_ok || slash_) return status;
  return parse_integer(token_, value) ? read_ok : read_bad;
}

int free_input::item(double& value) {
  if (slash_) return read_ok;
  const int status = next_token(want::number);
  if (status != read_ok || slash_) return status;
  return parse_real(token_, value) ? read_ok : read_bad;
}

int free_input::item(float& value) {
  double v = 0.0;
  if (slash_) return read_ok;
  const int status = next_token(want::number);
  if (status != read_ok || slash_) return status;
  // Checked as a double before narrowing: 1e39 is finite there but beyond float, and converting it
  // would be undefined.
  if (!parse_real(token_, v) || std::fabs(v) > FLT_MAX) return read_bad;
  value = static_cast<float>(v);
  return read_ok;
}

}  // namespace xur
