#pragma once
// Structure blocks read in-process: the card text goes through the
// structure card routine as the card loop offers it, with the console and
// the diagnostic file captured.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "structures/struct_module.h"
#include "support/grid_builder.h"
#include "support/test_support.h"

namespace xur::test {

// A card the loop was left with: not claimed, so the real loop reports it
// as " not found".
struct loose_card {
  int line;
  std::string keyword;
  bool operator==(const loose_card& o) const { return line == o.line && keyword == o.keyword; }
};
inline std::ostream& operator<<(std::ostream& os, const loose_card& c) {
  return os << c.line << ":" << c.keyword;
}

struct block_fixture : ::testing::Test {
  scratch_dir dir{"structures"};
  std::istringstream in;
  std::ostringstream out;
  std::unique_ptr<model_run> run;

  void SetUp() override { fresh(); }

  // A new run; the console input holds `input` (empty: a wait ends at once).
  void fresh(const std::string& input = "") {
    run = std::make_unique<model_run>();
    in.clear();
    in.str(input);
    out.str("");
    run->diag.console.in = &in;
    run->diag.console.out = &out;
    run->diag.diag_file = dir.file("XUR_DIAG.txt");
    ASSERT_TRUE(diag_create(run->diag));
  }

  // A basin of 10 x 5 cells of 10 m with its bed at -3 m; the grid file
  // has one more cell (51), inactive.
  void basin_grid() {
    std::vector<real> xe, ye;
    for (int i = 0; i <= 10; ++i) xe.push_back(10.0f * static_cast<real>(i));
    for (int j = 0; j <= 5; ++j) ye.push_back(10.0f * static_cast<real>(j));
    build_rect_grid(*run, cartesian_rects(xe, ye));
    grid_geometry& g = run->geometry;
    g.ncellsfull = 51;
    g.full2active.resize(51, 0);
    for (int i = 1; i <= 50; ++i) g.full2active(i) = i;
    for (int i = 1; i <= g.ncellsD; ++i) g.zb(i) = -3.0f;
  }

  // Reads `text` as the card loop does (blank and comment lines passed
  // over) and returns the cards no routine claimed, with their line numbers.
  std::vector<loose_card> read(const std::string& text) {
    card_stream cards;
    cards.open_text(text, "test.xrcards");
    std::vector<loose_card> loose;
    while (cards.next_line()) {
      const std::string keyword = cards.keyword();
      if (keyword.empty() || keyword[0] == '!' || keyword[0] == '#') continue;
      if (!struct_card(*run, cards, keyword)) loose.push_back({cards.line_number(), keyword});
    }
    return loose;
  }

  structure_records& s() { return run->structures; }
  std::vector<std::string> console() const { return split_lines(out.str()); }
  std::vector<std::string> diag_file() const { return read_lines(run->diag.diag_file); }
};

// `line` n times over.
inline std::string repeated(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

// The values of a 1-based array, for comparisons with a list.
template <class T>
std::vector<T> values(const array1<T>& a) {
  return a.vec();
}
inline std::vector<int> offsets(const cumulative_offsets& o) {
  std::vector<int> v;
  if (o.empty()) return v;
  for (int k = 0; k <= o.count(); ++k) v.push_back(o(k));
  return v;
}

}  // namespace xur::test
