/*
 * Checks free-format reading of text, real and integer items from one line or from a stream, and
 * the parsing of a line that must hold a fixed count of numbers. Table cases name their targets by
 * kind letters, which read_kinds turns into item calls after one start_read, so a row can state
 * status and values together. The stream tests call read with several targets and follow the
 * position from one read to the next. The gfortran test gives the same files to read_kinds and to
 * a generated Fortran program, then compares the two results item by item.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frame/free_format.h"
#include "support/test_support.h"

using namespace xur;

namespace {

// One read of a list of items of the kinds in `kinds` (T text, R real,
// I integer). Targets start as "-", -1 and -7 so that untouched items show.
struct read_outcome {
  // Stays read_ok until the start or an item reports something else; that first other status is
  // then kept, since no further item is asked for.
  int status = 0;
  std::vector<std::string> texts;
  std::vector<double> reals;
  std::vector<int> ints;
};

// Stores each target whether or not it was read, so the vectors together hold one entry per letter
// even after a failure. With "1.0" and "RR" the second item gives read_end and reals becomes {1.0,
// -1.0}.
read_outcome read_kinds(free_input& in, const std::string& kinds) {
  read_outcome r;
  r.status = in.start_read() ? read_ok : read_end;
  for (char k : kinds) {
    std::string t = "-";
    float x = -1.0f;
    int i = -7;
    // A slash leaves the status at read_ok, so later items are still asked for and must leave
    // their targets alone themselves: "1.0 / 5" gives 1.0, -1.0, -1.0.
    if (r.status == read_ok) {
      if (k == 'T') r.status = in.item(t);
      if (k == 'R') r.status = in.item(x);
      if (k == 'I') r.status = in.item(i);
    }
    if (k == 'T') r.texts.push_back(t);
    if (k == 'R') r.reals.push_back(x);
    if (k == 'I') r.ints.push_back(i);
  }
  return r;
}

// The three vectors hold the expected values of their own kind in reading order, start values of
// unread items included. An item missing from its vector makes the case fail.
struct line_case {
  const char* line;
  const char* kinds;
  int status;
  std::vector<std::string> texts;
  std::vector<double> reals;
  std::vector<int> ints;
};

}  // namespace

TEST(FreeFormat, ItemsOfOneLine) {
  // 99999999999 is above the 2147483647 of a 32-bit int, and 1e39 above the largest float, about
  // 3.4e38. Both must fail the read rather than be clipped or become infinity.
  const std::vector<line_case> cases = {
      {"KEY 60", "TR", read_ok, {"KEY"}, {60.0}, {}},
      {"a,b , c", "TTT", read_ok, {"a", "b", "c"}, {}, {}},
      {"\ta\t 'x y', 'p,q'  rest", "TTT", read_ok, {"a", "x y", "p,q"}, {}, {}},
      {"'it''s' \"a 'b'\"", "TT", read_ok, {"it's", "a 'b'"}, {}, {}},
      // "/" is an ordinary character of an unquoted text item.
      {"runs/ic.h5 /data/x.h5 Datasets/Depth m/s", "TTTT", read_ok,
       {"runs/ic.h5", "/data/x.h5", "Datasets/Depth", "m/s"}, {}, {}},
      {"1.5d2 2 -2.5E-1 .5 +3", "RRRRR", read_ok, {}, {150.0, 2.0, -0.25, 0.5, 3.0}, {}},
      {"12 -4 +0", "III", read_ok, {}, {}, {12, -4, 0}},
      // A "/" where a number begins ends the read; the rest keep their values.
      {"1.0 / 5", "RRR", read_ok, {}, {1.0, -1.0, -1.0}, {}},
      {"1.0/5", "RR", read_ok, {}, {1.0, -1.0}, {}},
      {"KEY 2 / m", "TRR", read_ok, {"KEY"}, {2.0, -1.0}, {}},
      // Where a text item begins, "/" is part of the text.
      {"KEY 2 / m", "TRT", read_ok, {"KEY", "/"}, {2.0}, {}},
      // The line's end is the end of the input.
      {"1.0", "RR", read_end, {}, {1.0, -1.0}, {}},
      {"   ", "T", read_end, {"-"}, {}, {}},
      // Items that fail the read.
      {"6O", "R", read_bad, {}, {-1.0}, {}},
      {"1.5", "I", read_bad, {}, {}, {-7}},
      {"99999999999", "I", read_bad, {}, {}, {-7}},
      {"1e 2", "R", read_bad, {}, {-1.0}, {}},
      {"inf", "R", read_bad, {}, {-1.0}, {}},
      {"1e39", "R", read_bad, {}, {-1.0}, {}},
      {"'5'", "R", read_bad, {}, {-1.0}, {}},
      {",1", "R", read_bad, {}, {-1.0}, {}},
      {"1,,2", "RR", read_bad, {}, {1.0, -1.0}, {}},
      {"3*1.0", "R", read_bad, {}, {-1.0}, {}},
      {"'open quote", "T", read_bad, {"-"}, {}, {}},
      {"'a'b", "T", read_bad, {"-"}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    free_input in{std::string_view(c.line)};
    read_outcome r = read_kinds(in, c.kinds);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.texts, c.texts);
    EXPECT_EQ(r.ints, c.ints);
    // Stops here on a size mismatch, because the loop below indexes both vectors by the expected
    // size.
    ASSERT_EQ(r.reals.size(), c.reals.size());
    for (std::size_t i = 0; i < c.reals.size(); ++i) EXPECT_FLOAT_EQ(r.reals[i], c.reals[i]);
  }
}

TEST(FreeFormat, TextWidthCutsAndSlashEndedIsReported) {
  free_input in{std::string_view("ABCDEFGHIJKLMNOP 4 /")};
  std::string t;
  int n = 0, m = 9;
  ASSERT_TRUE(in.start_read());
  // The width keeps 10 of the 16 letters, but the whole word is consumed: the next item reads 4,
  // not the cut-off letters.
  EXPECT_EQ(in.item(t, 10), read_ok);
  EXPECT_EQ(t, "ABCDEFGHIJ");
  EXPECT_EQ(in.item(n), read_ok);
  // The slash is still ahead after the 4 is read; the flag turns true only when an item meets it.
  EXPECT_FALSE(in.slash_ended());
  EXPECT_EQ(in.item(m), read_ok);
  EXPECT_TRUE(in.slash_ended());
  EXPECT_EQ(m, 9);
  // A new read of the same line starts again at its beginning.
  EXPECT_EQ(in.read(t), read_ok);
  EXPECT_EQ(t, "ABCDEFGHIJKLMNOP");
}

TEST(FreeFormat, StreamReadsContinueOverLinesAndSkipTheRestOfTheLastOne) {
  std::istringstream file("XYS 1\n  2 curve name\n0 1.5\n\n1 2.5, 2 3.5 9 9\n7\n");
  free_input in(file);
  std::string word;
  int id = 0, n = 0;
  EXPECT_EQ(in.read(word, id), read_ok);  // "2 curve name" is not reached
  EXPECT_EQ(in.read(n), read_ok);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(in.line_number(), 2);
  float v[6] = {};
  EXPECT_EQ(in.read(v[0], v[1], v[2], v[3], v[4], v[5]), read_ok);
  EXPECT_EQ(in.line_number(), 5);
  EXPECT_FLOAT_EQ(v[5], 3.5f);
  int next = 0;
  EXPECT_EQ(in.read(next), read_ok);  // "9 9" was skipped
  EXPECT_EQ(next, 7);
  EXPECT_FALSE(in.start_read());
  EXPECT_EQ(in.read(next), read_end);
}

TEST(FreeFormat, StreamReadEndingInsideTheListReportsEnd) {
  std::istringstream file("1 2\n\n");
  free_input in(file);
  float a = 0, b = 0, c = -1;
  // The values read before the end are kept, so a caller that gets read_end may find its targets
  // partly filled.
  EXPECT_EQ(in.read(a, b, c), read_end);
  EXPECT_FLOAT_EQ(b, 2.0f);
  EXPECT_FLOAT_EQ(c, -1.0f);
}

// The rules shared with Fortran list-directed input, checked against
// gfortran's read(u,*) on the same files.
TEST(FreeFormat, AgreesWithGfortranListDirectedRead) {
  if (!xur::test::have_tool("gfortran")) GTEST_SKIP() << "gfortran not installed";
  // Has no expected values: they come from the output of the Fortran program.
  struct file_case {
    std::string text;
    std::string kinds;
  };
  const std::vector<file_case> cases = {
      {"a b c\n", "TTT"},
      {"a,b , c\n", "TTT"},
      {"'x y', 'p,q'  rest\n", "TT"},
      {"'it''s' \"a 'b'\"\n", "TT"},
      {"1.0\n\n  2.0 3.0 4.0\n5.0\n", "RRR"},
      {"1.5d2  2 .5 -2.5E-1\n", "RRRR"},
      {"1.0 / 5\n", "RR"},
      {"1.0/\n", "RR"},
      {"12 -4\n+0\n", "III"},
      {"1 2\n\n", "RRR"},
      {"6O\n", "R"},
      {"1.5\n", "I"},
  };
  xur::test::scratch_dir dir("gfortran");
  // For each case the program prints the read's status and then one line per item, in case order.
  // The comparison below walks the output by that layout, so the two must change together.
  std::ostringstream src;
  src << "program t\n  implicit none\n  integer :: ios\n";
  for (std::size_t k = 0; k < cases.size(); ++k) {
    dir.write("c" + std::to_string(k) + ".txt", cases[k].text);
    // One read statement per case, in a subroutine of its own.
    src << "  open(10, file='c" << k << ".txt', status='old')\n";
    src << "  call case" << k << "()\n  close(10)\n";
  }
  src << "contains\n";
  for (std::size_t k = 0; k < cases.size(); ++k) {
    src << "  subroutine case" << k << "()\n";
    std::string vars;
    for (std::size_t j = 0; j < cases[k].kinds.size(); ++j) {
      char kind = cases[k].kinds[j];
      std::string v = "v" + std::to_string(j);
      // The start values must equal those of read_kinds, or items left unread would differ. An
      // initial value in a Fortran declaration is set only once, which is enough because each
      // subroutine is called once.
      if (kind == 'T') src << "    character(len=40) :: " << v << " = '-'\n";
      if (kind == 'R') src << "    real :: " << v << " = -1.0\n";
      if (kind == 'I') src << "    integer :: " << v << " = -7\n";
      vars += (j ? ", " : "") + v;
    }
    // With iostat a failed read sets ios and the program goes on to the next case; without it the
    // first bad item would end the run.
    src << "    read(10, *, iostat=ios) " << vars << "\n    print '(i0)', ios\n";
    for (std::size_t j = 0; j < cases[k].kinds.size(); ++j) {
      char kind = cases[k].kinds[j];
      std::string v = "v" + std::to_string(j);
      if (kind == 'T') src << "    print '(a)', trim(" << v << ")\n";
      // Eight decimals give nine significant digits, enough to get the same single-precision value
      // back from the text.
      if (kind == 'R') src << "    print '(es16.8)', " << v << "\n";
      if (kind == 'I') src << "    print '(i0)', " << v << "\n";
    }
    src << "  end subroutine\n";
  }
  src << "end program\n";
  dir.write("t.f90", src.str());
  // Both commands run in the scratch folder, because the program opens its case files by relative
  // names.
  auto built = xur::test::run_shell("gfortran -o t t.f90", dir.path());
  ASSERT_EQ(built.status, 0) << built.output;
  auto ran = xur::test::run_program({dir.file("t")}, dir.path());
  ASSERT_EQ(ran.status, 0) << ran.output;
  std::vector<std::string> out = xur::test::split_lines(ran.output);

  // Next unread output line, carried across all cases; a case uses one line for its status and one
  // per kind letter.
  std::size_t at = 0;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].text);
    std::ifstream f(dir.file("c" + std::to_string(k) + ".txt"));
    free_input in(f);
    read_outcome r = read_kinds(in, cases[k].kinds);
    ASSERT_LT(at, out.size());
    int fortran_status = std::stoi(out[at++]);
    // Fortran gives 0 for success, a negative iostat at the end of the file and a positive one for
    // an error.
    EXPECT_EQ(r.status, fortran_status == 0 ? read_ok : fortran_status < 0 ? read_end : read_bad);
    // One index per kind, since the output mixes the kinds in reading order while read_outcome
    // keeps them apart.
    std::size_t t = 0, x = 0, i = 0;
    for (char kind : cases[k].kinds) {
      ASSERT_LT(at, out.size());
      const std::string& v = out[at++];
      if (kind == 'T') {
        EXPECT_EQ(r.texts[t++], v);
      } else if (kind == 'R') {
        EXPECT_FLOAT_EQ(static_cast<float>(r.reals[x++]), std::stof(v));
      } else {
        EXPECT_EQ(r.ints[i++], std::stoi(v));
      }
    }
  }
}

// A listing tells its own lines by a count of numbers and nothing else.
TEST(FreeFormat, ALineOfExactlyCountNumbers) {
  struct row {
    const char* line;
    bool ok;
  };
  // Two numbers are asked for, so one, three, or two with something else after them are refused.
  // Tabs and the carriage return of a CRLF line count as blanks.
  const row rows[] = {
      {"  1.5  -2.25E+01", true}, {"1.5\t2", true},    {"1.5", false},     {"1.5 2 3", false},
      {"1.5 two", false},         {"", false},         {"1.5 2 !", false}, {"1.5 2\r", true},
  };
  for (const row& r : rows) {
    double v[2] = {};
    EXPECT_EQ(xur::parse_reals_line(r.line, 2, v), r.ok) << r.line;
    // The values are compared only for accepted lines, each of which begins with 1.5.
    if (r.ok) {
      EXPECT_DOUBLE_EQ(v[0], 1.5) << r.line;
    }
  }
}
