#include "frame/fortran_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace xur::ff {

namespace {

std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

// Right-justifies `s` in a field of w characters; w = 0 means "as wide as
// needed". Too wide a value fills the field with asterisks.
std::string fit(const std::string& s, int w) {
  if (w <= 0) return s;
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(w - s.size(), ' ') + s;
}

// Infinity and NaN as gfortran writes them: "Infinity" when the field has
// room, else "Inf"; a negative infinity always carries its sign.
std::string inf_nan(double v, int w) {
  if (std::isnan(v)) {
    if (w <= 0) return "NaN";
    return w < 3 ? stars(w) : fit("NaN", w);
  }
  const bool neg = std::signbit(v);
  if (w <= 0) return neg ? "-Infinity" : "Infinity";
  if (w < 3 || (neg && w == 3)) return stars(w);
  const int room = neg ? 8 : 7;
  std::string s = w > room ? "Infinity" : "Inf";
  if (neg) s = "-" + s;
  return fit(s, w);
}

// Decimal digits of |v| in printf's %e form with `prec` digits after the
// point: the digit string (without the point) and the decimal exponent.
// printf rounds the exact binary value to nearest, ties to even, as
// gfortran's default rounding does.
void sci_digits(double v, int prec, std::string& digits, int& exponent) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*e", prec, std::fabs(v));
  std::string s(buf);
  const std::size_t epos = s.find('e');
  exponent = std::atoi(s.c_str() + epos + 1);
  digits.clear();
  for (std::size_t i = 0; i < epos; ++i) {
    if (s[i] != '.') digits += s[i];
  }
}

// The exponent part: Ew.d without Ee writes E+dd, or +ddd beyond 99; with
// Ee it writes exactly e digits or fails (empty result).
std::string exponent_part(int exponent, int e) {
  const char sign = exponent < 0 ? '-' : '+';
  const int a = std::abs(exponent);
  char buf[32];
  if (e <= 0) {
    if (a <= 99) {
      std::snprintf(buf, sizeof buf, "E%c%02d", sign, a);
    } else if (a <= 999) {
      std::snprintf(buf, sizeof buf, "%c%03d", sign, a);
    } else {
      return "";
    }
    return buf;
  }
  std::string digits = std::to_string(a);
  if (static_cast<int>(digits.size()) > e) return "";
  return std::string("E") + sign + std::string(e - digits.size(), '0') + digits;
}

}  // namespace

std::string I(long long value, int w, int m) {
  if (m == 0 && value == 0) return std::string(w > 0 ? w : 0, ' ');
  const bool neg = value < 0;
  // Magnitude through unsigned so that the most negative value works.
  unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(value)
                               : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(mag);
  if (m > 0 && static_cast<int>(digits.size()) < m) {
    digits = std::string(m - digits.size(), '0') + digits;
  }
  return fit(neg ? "-" + digits : digits, w);
}

std::string F(double value, int w, int d) {
  if (d < 0) d = 0;
  if (!std::isfinite(value)) return inf_nan(value, w);
  const bool neg = std::signbit(value);
  // %f of a double prints at most 309 integer digits plus the fraction.
  std::string buf(static_cast<std::size_t>(d) + 320, '\0');
  const int n = std::snprintf(&buf[0], buf.size(), "%.*f", d, std::fabs(value));
  std::string s = buf.substr(0, n > 0 ? n : 0);
  if (d == 0) s += '.';
  const std::string sign = neg ? "-" : "";
  // The leading zero of a value below one is optional; gfortran drops it
  // when the field is too narrow, and always in a minimal-width field,
  // but never the only digit of the field.
  const bool optional_zero = s.size() > 2 && s[0] == '0' && s[1] == '.';
  if (w <= 0) return sign + (optional_zero ? s.substr(1) : s);
  std::string out = sign + s;
  if (static_cast<int>(out.size()) > w && optional_zero) out = sign + s.substr(1);
  return fit(out, w);
}

std::string F_or_ES(double value, int w, int d) {
  const std::string f = F(value, w, d);
  if (!std::isfinite(value) || f.find('*') == std::string::npos) return f;
  const std::string padded = ES(value, 30, 3);
  const std::string e = padded.substr(padded.find_first_not_of(' '));
  return std::string(w > static_cast<int>(e.size()) + 1 ? static_cast<std::size_t>(w) - e.size() : 1, ' ') + e;
}

std::string E(double value, int w, int d, int e) {
  if (d < 1) d = 1;
  if (!std::isfinite(value)) return inf_nan(value, w);
  const bool neg = std::signbit(value);
  std::string digits;
  int exponent = 0;
  sci_digits(value, d - 1, digits, exponent);
  // 0.d1d2...dd times ten to the power exponent + 1; zero has exponent 0.
  exponent = value == 0.0 ? 0 : exponent + 1;
  const std::string ex = exponent_part(exponent, e);
  if (ex.empty()) return stars(w);
  const std::string sign = neg ? "-" : "";
  std::string out = sign + "0." + digits + ex;
  if (w > 0 && static_cast<int>(out.size()) > w) out = sign + "." + digits + ex;
  return fit(out, w);
}

std::string ES(double value, int w, int d, int e) {
  if (d < 0) d = 0;
  if (!std::isfinite(value)) return inf_nan(value, w);
  const bool neg = std::signbit(value);
  std::string digits;
  int exponent = 0;
  sci_digits(value, d, digits, exponent);
  if (value == 0.0) exponent = 0;
  const std::string ex = exponent_part(exponent, e);
  if (ex.empty()) return stars(w);
  std::string out = (neg ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) + ex;
  return fit(out, w);
}

std::string A(std::string_view text, int w) {
  if (w < 0) return std::string(text);
  if (static_cast<int>(text.size()) >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

std::string X(int n) { return std::string(n > 0 ? n : 0, ' '); }

namespace {

// A real item of list-directed output, as gfortran writes it: a G-like
// field of width w with `sig` significant digits. Values from 0.1 up to
// below 10**sig are written in fixed form followed by e + 2 blanks, others
// in scientific form with e exponent digits (E+dd for REAL(4), E+ddd for
// REAL(8)).
std::string list_real(double v, int w, int sig, int e) {
  if (!std::isfinite(v)) return inf_nan(v, w);
  std::string digits;
  int exponent = 0;
  sci_digits(v, sig - 1, digits, exponent);
  if (v == 0.0) exponent = 0;
  if (v == 0.0 || (exponent >= -1 && exponent < sig)) {
    // Fixed form: exponent + 1 integer digits, the rest after the point.
    const int decimals = v == 0.0 ? sig - 1 : sig - 1 - exponent;
    return F(v, w - (e + 2), decimals) + std::string(e + 2, ' ');
  }
  return ES(v, w, sig - 1, e);
}

}  // namespace

list::list() = default;

// gfortran separates items by one blank, except between two character
// items; the record itself starts with a blank.
void list::put(bool is_text, const std::string& item) {
  if (empty_ || !(is_text && last_was_text_)) text_ += ' ';
  empty_ = false;
  last_was_text_ = is_text;
  text_ += item;
}

list& list::operator<<(int v) {
  put(false, I(v, 11));
  return *this;
}

list& list::operator<<(long long v) {
  put(false, I(v, 20));
  return *this;
}

list& list::operator<<(float v) {
  put(false, list_real(v, 16, 9, 2));
  return *this;
}

list& list::operator<<(double v) {
  put(false, list_real(v, 25, 17, 3));
  return *this;
}

list& list::operator<<(bool v) {
  put(false, v ? "T" : "F");
  return *this;
}

list& list::operator<<(std::string_view v) {
  put(true, std::string(v));
  return *this;
}

}  // namespace xur::ff
