/*
 * Checks that the ff helpers write numbers and text as gfortran does, for the edit descriptors F,
 * E, ES, I, A and X and for list-directed output. Fixed tables cover rounding, narrow fields,
 * signed zeros, infinities and NaN. A final sweep generates a Fortran program, compiles and runs
 * it, and compares its output line by line with the helpers' results, collected in the same order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "frame/fortran_format.h"
#include "support/test_support.h"

using namespace xur;

namespace {

const double infinity = std::numeric_limits<double>::infinity();
const double not_a_number = std::numeric_limits<double>::quiet_NaN();

// An e of 0 means that no exponent width is given; the F rows carry it too, but format_real
// doesn't pass it on.
struct real_case {
  char kind;  // 'F', 'E' or 'S' (ES)
  int w, d, e;
  double value;
  const char* text;
};

// Written by gfortran 12 (write(*,'(Fw.d)') and friends).
const real_case real_table[] = {
    {'F', 5, 2, 0, 4.1, " 4.10"},
    {'F', 8, 2, 0, 123456.789, "********"},
    {'F', 7, 3, 0, 59.9996, " 60.000"},
    {'F', 10, 4, 0, 1234.56789, " 1234.5679"},
    // Rounding is to nearest on the exact binary value, ties to even.
    {'F', 4, 1, 0, 0.25, " 0.2"},
    {'F', 4, 1, 0, 0.35, " 0.3"},
    {'F', 4, 1, 0, 0.75, " 0.8"},
    {'F', 4, 0, 0, 2.5, "  2."},
    {'F', 4, 0, 0, 0.5, "  0."},
    {'F', 6, 1, 0, 1.05, "   1.1"},
    // The leading zero goes when the field is too narrow, or in F0.d.
    {'F', 3, 2, 0, 0.5, ".50"},
    {'F', 4, 2, 0, -0.5, "-.50"},
    {'F', 3, 2, 0, -0.5, "***"},
    {'F', 0, 3, 0, 3.14159, "3.142"},
    {'F', 0, 3, 0, -0.14159, "-.142"},
    {'F', 0, 3, 0, 0.0, ".000"},
    {'F', 0, 0, 0, 12.6, "13."},
    {'F', 3, 0, 0, 0.0, " 0."},
    {'F', 1, 0, 0, 0.0, "*"},
    {'F', 2, 1, 0, 0.0, ".0"},
    // A negative value keeps its sign when it rounds to zero.
    {'F', 5, 2, 0, -0.001, "-0.00"},
    {'F', 5, 2, 0, -0.0, "-0.00"},
    {'F', 3, 0, 0, -0.4, "-0."},
    {'F', 2, 0, 0, -0.0, "**"},
    {'F', 12, 2, 0, 1.0e15, "************"},
    {'F', 40, 2, 0, 1.0e30, "      1000000000000000019884624838656.00"},
    // Infinity and NaN.
    {'F', 5, 2, 0, infinity, "  Inf"},
    {'F', 3, 2, 0, infinity, "Inf"},
    {'F', 2, 2, 0, infinity, "**"},
    {'F', 8, 3, 0, infinity, "Infinity"},
    {'F', 7, 3, 0, infinity, "    Inf"},
    {'F', 9, 3, 0, -infinity, "-Infinity"},
    {'F', 8, 2, 0, -infinity, "    -Inf"},
    {'F', 4, 2, 0, -infinity, "-Inf"},
    {'F', 3, 3, 0, -infinity, "***"},
    {'F', 5, 2, 0, not_a_number, "  NaN"},
    {'F', 2, 2, 0, not_a_number, "**"},
    // Ew.d, Ew.dEe
    {'E', 12, 4, 0, 1234.5, "  0.1234E+04"},
    {'E', 12, 4, 0, 0.0, "  0.0000E+00"},
    {'E', 12, 4, 0, -0.0, " -0.0000E+00"},
    {'E', 12, 4, 0, -1.0e-5, " -0.1000E-04"},
    {'E', 12, 4, 0, 9.99996, "  0.1000E+02"},
    {'E', 12, 4, 0, 0.000125, "  0.1250E-03"},
    {'E', 10, 1, 0, 0.125, "   0.1E+00"},
    {'E', 12, 4, 0, 1.0e100, "  0.1000+101"},
    {'E', 12, 4, 0, 1.0e-100, "  0.1000E-99"},
    {'E', 12, 4, 3, 1.0e100, " 0.1000E+101"},
    {'E', 12, 4, 2, 1.0e100, "************"},
    {'E', 10, 4, 0, 1.0, "0.1000E+01"},
    {'E', 9, 4, 0, 1.0, ".1000E+01"},
    {'E', 10, 4, 0, -1.0, "-.1000E+01"},
    {'E', 11, 4, 0, -1.0, "-0.1000E+01"},
    {'E', 8, 1, 0, -infinity, "    -Inf"},
    // ESw.d
    {'S', 12, 4, 0, 1234.5, "  1.2345E+03"},
    {'S', 12, 4, 0, 0.0, "  0.0000E+00"},
    {'S', 12, 4, 0, -9.99996, " -1.0000E+01"},
    {'S', 12, 4, 0, 1.0e100, "  1.0000+100"},
    {'S', 12, 4, 0, 1.00005, "  1.0001E+00"},
    {'S', 12, 4, 0, 1.25, "  1.2500E+00"},
    {'S', 10, 1, 0, 1.25, "   1.2E+00"},
    {'S', 10, 0, 0, 1234.0, "    1.E+03"},
    {'S', 9, 4, 0, 1.0, "*********"},
    {'S', 12, 4, 0, infinity, "    Infinity"},
};

std::string format_real(const real_case& c) {
  switch (c.kind) {
    case 'F':
      return ff::F(c.value, c.w, c.d);
    case 'E':
      return ff::E(c.value, c.w, c.d, c.e);
    default:
      // Whatever is neither F nor E lands here, so a mistyped kind in the table would be formatted
      // as ES.
      return ff::ES(c.value, c.w, c.d, c.e);
  }
}

std::vector<std::string> tokens(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> t;
  std::string w;
  while (in >> w) t.push_back(w);
  return t;
}

}  // namespace

TEST(FortranFormat, RealEditDescriptorsMatchGfortran) {
  for (const auto& c : real_table) {
    // Exact binary values decide the rounding: 0.25 is a true tie and goes to the even 0.2, 0.35
    // is stored slightly low and gives 0.3, and 1.05 slightly high and gives 1.1. When the
    // exponent needs three digits and no width is given, the letter E gives way, as in 0.1000+101;
    // with an explicit width of 2 the whole field becomes asterisks.
    EXPECT_EQ(format_real(c), c.text) << c.kind << c.w << "." << c.d << " of " << c.value;
  }
}

// A summary's value too wide for its field shows in the E form rather than
// as asterisks; one that fits keeps the F form exactly.
TEST(FortranFormat, SummaryValuesNeverTurnToAsterisks) {
  EXPECT_EQ(ff::F_or_ES(0.05, 8, 3), ff::F(0.05, 8, 3));
  // The text -12.500 fills its seven places exactly, so this is the widest case that still keeps
  // the F form.
  EXPECT_EQ(ff::F_or_ES(-12.5, 7, 3), ff::F(-12.5, 7, 3));
  EXPECT_EQ(ff::F_or_ES(1e30, 8, 3), " 1.000E+30");
  EXPECT_EQ(ff::F_or_ES(-1e30, 12, 3), "  -1.000E+30");
  // F6.3 would need seven places for 100.000, so the E form is used. Its ten characters exceed the
  // requested six, which means that the width is a minimum here and columns can shift.
  EXPECT_EQ(ff::F_or_ES(100.0, 6, 3), " 1.000E+02");
}

TEST(FortranFormat, IntegersTextAndBlanks) {
  // The third number is the least count of digits, with -1 for none: -12 with 4 gives -0012. A
  // zero value with a minimum of 0 leaves the field blank. A width of 0 takes just the space
  // needed. The last row writes the smallest long long as a subtraction because its magnitude
  // doesn't fit the type.
  struct {
    long long value;
    int w, m;
    const char* text;
  } table[] = {
      {5, 2, 2, "05"},         {-123, 5, -1, " -123"}, {-123, 3, -1, "***"}, {-12, 5, 4, "-0012"},
      {0, 5, 0, "     "},      {5, 4, 0, "   5"},     {-45, 0, -1, "-45"},  {5, 0, 3, "005"},
      {7, 3, 3, "007"},        {100, 2, -1, "**"},
      {-9223372036854775807LL - 1, 20, -1, "-9223372036854775808"},
  };
  for (const auto& c : table) EXPECT_EQ(ff::I(c.value, c.w, c.m), c.text) << c.value;

  // A narrow field keeps the leftmost characters, while a wide one pads on the left.
  EXPECT_EQ(ff::A("abcdef", 3), "abc");
  EXPECT_EQ(ff::A("abc", 8), "     abc");
  EXPECT_EQ(ff::A("abc"), "abc");
  EXPECT_EQ(ff::X(3), "   ");
  EXPECT_EQ(ff::X(0), "");
}

// gfortran's list-directed lines: print *, ... Items are compared as
// tokens, and the whole line where the widths matter to a reader.
TEST(FortranFormat, ListDirectedLikeGfortran) {
  // Floats switch between fixed and exponent form by size: 0.1 and 1.0e8 stay fixed, 0.09 and
  // 1.0e9 don't. The fixed form leaves four blanks where the exponent would stand, so trailing
  // blanks matter. Adjacent texts join without a gap, as "a" and "b" do, and an empty list gives
  // no leading blank.
  struct {
    std::string ours;
    const char* gfortran;
  } table[] = {
      {ff::list() << 5, "           5"},
      {ff::list() << -2147483647, " -2147483647"},
      {ff::list() << 123456789012LL, "         123456789012"},
      {ff::list() << 1.0f, "   1.00000000    "},
      {ff::list() << 0.0f, "   0.00000000    "},
      {ff::list() << -0.0f, "  -0.00000000    "},
      {ff::list() << 0.1f, "  0.100000001    "},
      {ff::list() << 0.09f, "   9.00000036E-02"},
      {ff::list() << 1.0e8f << 1.0e9f << 123456789.0f,
       "   100000000.       1.00000000E+09   123456792.    "},
      {ff::list() << 1.0e10f << 1.0e-3f << -1.0e-30f << 1.0e30f,
       "   1.00000000E+10   1.00000005E-03  -1.00000000E-30   1.00000002E+30"},
      {ff::list() << 1.0 << 0.1 << 1.0e16 << 1.0e17 << 1.0e-3 << 1.0e300 << 0.0,
       "   1.0000000000000000       0.10000000000000001        10000000000000000.        "
       "1.0000000000000000E+017   1.0000000000000000E-003   1.0000000000000001E+300   "
       "0.0000000000000000     "},
      {ff::list() << true << false, " T F"},
      {ff::list() << "Year: " << 2014 << ", Julein day: " << 0, " Year:         2014 , Julein day:            0"},
      {ff::list() << "a" << "b" << 1 << "c" << 2.0f << true << "d", " ab           1 c   2.00000000     T d"},
      {ff::list() << "Invalid watch index: " << 51 << " >" << 50, " Invalid watch index:           51  >          50"},
      {ff::list() << static_cast<float>(infinity) << static_cast<float>(-infinity), "         Infinity        -Infinity"},
      {ff::list() << static_cast<float>(not_a_number), "              NaN"},
      {ff::list(), ""},
  };
  for (const auto& c : table) {
    // The token comparison tells a wrong value from wrong spacing; the exact comparison after it
    // covers both.
    EXPECT_EQ(tokens(c.ours), tokens(c.gfortran)) << c.gfortran;
    EXPECT_EQ(c.ours, c.gfortran);
  }
}

// A wider sweep against the installed gfortran: one program prints a
// spread of values (given as exact 17-digit literals) through several
// descriptors and list-directed output; the helper must write the same
// lines.
TEST(FortranFormat, SweepAgainstInstalledGfortran) {
  if (!xur::test::have_tool("gfortran")) GTEST_SKIP() << "gfortran is not installed";
  xur::test::scratch_dir dir("ffsweep");
  const char* descriptors[][3] = {{"F", "9", "3"}, {"F", "6", "1"}, {"F", "0", "2"}, {"E", "12", "4"},
                                  {"E", "9", "3"}, {"ES", "11", "3"}, {"ES", "8", "2"}};
  std::ostringstream src;
  std::vector<std::string> ours;
  src << "program sweep\n  implicit none\n  double precision :: x\n  real :: r\n";
  for (int i = -60; i <= 60; ++i) {
    // The 121 values run from about 2e-8 to 5e8 in size with alternating signs. A negative odd i
    // leaves a remainder of -1, which still counts as true.
    const double x = (i % 2 ? -1.0 : 1.0) * std::pow(1.37, i) * 3.3;
    char literal[64];
    std::snprintf(literal, sizeof literal, "%.17e", x);
    std::string f = literal;
    // Fortran reads an exponent written with e as single precision. The letter d keeps the literal
    // double, so that both programs format the same value.
    f[f.find('e')] = 'd';
    src << "  x = " << f << "\n  r = real(x)\n";
    for (const auto& d : descriptors) {
      const int w = std::stoi(d[1]), p = std::stoi(d[2]);
      const std::string k = d[0];
      src << "  write(*,'(" << k << w << "." << p << ")') x\n";
      // Results are stored in the order in which the program prints them: seven descriptor lines
      // and then three list-directed ones for each value, 1210 in all. A change to one side needs
      // the same change on the other.
      ours.push_back(k == "F" ? ff::F(x, w, p) : k == "E" ? ff::E(x, w, p) : ff::ES(x, w, p));
    }
    src << "  print *, x\n  print *, r\n  print *, " << i << ", r, 'z', .true.\n";
    // The cast matches real(x) in the program, so both sides print the same single-precision
    // value.
    const float r = static_cast<float>(x);
    ours.push_back(ff::list() << x);
    ours.push_back(ff::list() << r);
    ours.push_back(ff::list() << i << r << "z" << true);
  }
  src << "end program\n";
  dir.write("sweep.f90", src.str());
  const auto build = xur::test::run_shell("gfortran -O0 -o sweep sweep.f90", dir.path());
  ASSERT_EQ(build.status, 0) << build.output;
  const auto run = xur::test::run_program({dir.file("sweep")}, dir.path());
  ASSERT_EQ(run.status, 0) << run.output;
  const auto theirs = xur::test::split_lines(run.output);
  // Equal sizes are required before the loop, since it indexes both lists with the same k.
  ASSERT_EQ(theirs.size(), ours.size());
  for (std::size_t k = 0; k < ours.size(); ++k) EXPECT_EQ(ours[k], theirs[k]) << "line " << k + 1;
}
