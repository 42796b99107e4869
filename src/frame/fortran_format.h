#pragma once
// Fixed-width output after the Fortran edit descriptors, and list-directed
// output after gfortran's conventions. A value too wide for its field fills
// the field with '*'.

#include <string>
#include <string_view>

namespace xur::ff {

std::string I(long long value, int w, int m = -1);   // Iw, Iw.m
std::string F(double value, int w, int d);           // Fw.d
// e = 0 is Ew.d itself (E+dd, or +ddd for exponents beyond 99); e > 0 is
// Ew.dEe (exactly e exponent digits, asterisks when they do not suffice).
std::string E(double value, int w, int d, int e = 0);   // Ew.d[Ee]
std::string ES(double value, int w, int d, int e = 0);  // ESw.d[Ee]
std::string A(std::string_view text, int w = -1);    // A, Aw
// Fw.d for a value that fits the field; a value too wide for it (or not a
// number) in the form ESw'.3, as wide as it needs and at least w, so that
// a summary shows every value it prints rather than a field of asterisks.
std::string F_or_ES(double value, int w, int d);
std::string X(int n);                                // nX

// List-directed output: the record starts with one blank; numbers take
// gfortran's widths; texts are written as they are.
class list {
 public:
  list();
  list& operator<<(int v);
  list& operator<<(long long v);
  list& operator<<(float v);
  list& operator<<(double v);
  list& operator<<(bool v);
  list& operator<<(std::string_view v);
  list& operator<<(const char* v) { return *this << std::string_view(v); }
  list& operator<<(const std::string& v) { return *this << std::string_view(v); }
  const std::string& str() const { return text_; }
  operator std::string() const { return text_; }

 private:
  void put(bool is_text, const std::string& item);
  std::string text_;
  bool last_was_text_ = false;
  bool empty_ = true;
};

}  // namespace xur::ff
