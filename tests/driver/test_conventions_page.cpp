// The runnable examples of docs/conventions.md, read from the page itself:
// each follows a line "<!-- example: NAME -->". So the page cannot show a
// card snippet the program reads otherwise, nor figures the code does not
// give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/forcing/bnd_records.h"
#include "boundary/forcing/tidal_astronomy.h"
#include "boundary/forcing/tidal_const_table.h"
#include "boundary/setup/bnd_cards.h"
#include "driver/card_reader.h"
#include "flow_run_fixture.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "numerics/tidal_levels.h"
#include "support/file_guard.h"

namespace xur::test {
namespace {

std::string page_path(const std::string& name) { return std::string(XUR_SOURCE_DIR) + "/docs/" + name; }

// The lines after "<!-- example: NAME -->": a fenced block's lines, or the
// table rows up to the first blank line.
std::vector<std::string> example(const std::string& name) {
  const std::vector<std::string> lines = read_lines(page_path("conventions.md"));
  const std::string marker = "<!-- example: " + name + " -->";
  std::size_t k = 0;
  while (k < lines.size() && lines[k] != marker) ++k;
  if (k == lines.size()) ADD_FAILURE() << "docs/conventions.md has no example " << name;
  std::vector<std::string> out;
  ++k;
  if (k < lines.size() && lines[k].rfind("```", 0) == 0) {
    for (++k; k < lines.size() && lines[k].rfind("```", 0) != 0; ++k) out.push_back(lines[k]);
  } else {
    for (; k < lines.size() && !lines[k].empty(); ++k) out.push_back(lines[k]);
  }
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

std::string fixed(double v, int decimals) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(decimals);
  s << v;
  return s.str();
}

struct ConventionsPage : flow_run_fixture {
  // Offers cards to the boundary card routine as the card loop does.
  void boundary_cards(const std::string& text) {
    card_stream cards;
    cards.open_text(text, "case.xrcards");
    while (cards.next_line()) {
      const std::string key = cards.keyword();
      if (key.empty() || key[0] == '!' || key[0] == '#') continue;
      // Every line is the boundary cards' own, a top-level list's end word
      // included.
      EXPECT_TRUE(bnd_card(*run, cards, key)) << key;
    }
  }
};

TEST_F(ConventionsPage, QuotedFileNameWithBlanksIsRead) {
  // A grid file whose name holds blanks, named by the page's card lines.
  make_grid(dir, "made");
  std::filesystem::rename(dir.file("made_grid.h5"), dir.file("my bay grid.h5"));
  const std::string grid_cards = joined(example("blank-name"));
  ASSERT_NE(grid_cards.find("\"my bay grid.h5\""), std::string::npos);
  const file_guard guard({dir.file("my bay grid.h5")});
  dir.write("case.xrcards", grid_cards + "HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  flow_startup(*run);
  EXPECT_EQ(run->files.grid_file, dir.file("my bay grid.h5"));
  EXPECT_EQ(run->geometry.ncells, 12);
  EXPECT_TRUE(guard.unchanged());

  // Without the quotes the name ends at the first blank.
  restart();
  SetUp();
  std::string unquoted = grid_cards;
  unquoted.erase(std::remove(unquoted.begin(), unquoted.end(), '"'), unquoted.end());
  dir.write("case.xrcards", unquoted + "HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  EXPECT_THROW(flow_startup(*run), fatal_stop);
}

TEST_F(ConventionsPage, GridAngleIsKeptClockwise) {
  const std::string angle = joined(example("grid-angle"));
  ASSERT_EQ(angle, "GRID_ANGLE 30\n");
  cards(angle + "HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  flow_startup(*run);
  EXPECT_FLOAT_EQ(run->grid.grid_angle, 330.0f);
  EXPECT_TRUE(console_has({"  Orientation:                  330.000 deg"})) << console.out.str();
}

TEST_F(ConventionsPage, HarmonicOrdersGiveTheSameComponent) {
  dir.write("west.bid", "1\n3\n1 2 3\n");
  boundary_cards(joined(example("harmonic-block")) + joined(example("harmonic-list")));
  ASSERT_EQ(run->bnd.ntidal, 2);
  const tidal_bnd_record& block = run->bnd.tidal_bnd(1);
  const tidal_bnd_record& list = run->bnd.tidal_bnd(2);
  ASSERT_EQ(block.ncons, 1);
  ASSERT_EQ(list.ncons, 2);
  const double deg = 3.14159265358979323846 / 180.0;
  for (const tidal_bnd_record* r : {&block, &list}) {
    EXPECT_FALSE(r->nodal_on);
    for (int k = 1; k <= r->ncons; ++k) {
      EXPECT_NEAR(r->speed(k), 28.984104 * deg, 1e-6) << k;
      EXPECT_FLOAT_EQ(r->amp(k), 0.5f) << k;
      EXPECT_NEAR(r->phase(k), 30.0 * deg, 1e-6) << k;
    }
  }
}

TEST(ConventionsPageTides, SummaryColumnsAndTidalFactorsAreThePagesFigures) {
  // A run from 06:00 on 15 June 2010: the year table's M2 (the summary's
  // columns), the argument in force at the start, and the tool's values.
  tidal_const_year table;
  tidal_const_table(2010, table);
  const int m2 = tidal_const_number("M2");
  const double f = table.factors(m2), v = table.arguments(m2), w = table.speeds(m2);
  run_clock clock;
  clock.start_year = 2010, clock.start_month = 6, clock.start_day = 15, clock.start_hour = 6;
  const double t0 = tidal_origin_hours(clock);
  EXPECT_DOUBLE_EQ(t0, 3966.0);
  const double at_start = std::fmod(v + w * t0, 360.0);

  tidal_astro_state<real> st;
  std::vector<std::string> names = {"M2"};
  std::vector<real> speeds, factors, arguments;
  std::ostringstream quiet;
  console_io console;
  console.out = &quiet;
  tidal_factors(console, st, 2010, 6, 15, 6.0f, 30.0f, names, speeds, factors, arguments);

  const std::string rows = joined(example("tidal-summary"));
  for (const std::string& figure : {fixed(f, 3) + " | " + fixed(v, 2), "x " + fixed(t0, 0) + " | " + fixed(f, 3) +
                                        " | " + fixed(at_start, 2),
                                    fixed(factors[0], 6) + " | " + fixed(arguments[0], 4)}) {
    EXPECT_NE(rows.find(figure), std::string::npos) << figure << " is not in\n" << rows;
  }

  // The level a tidal boundary imposes at the start is f A cos(V + w T0 - phase).
  tidal_bnd_record r;
  r.ncons = 1;
  r.amp = array1<real>(1, 0.5f);
  r.speed = array1<real>(1, static_cast<real>(w * 3.14159265358979323846 / 180.0));
  r.phase = array1<real>(1, 0.0f);
  r.nodal_factor = array1<real>(1, static_cast<real>(f));
  r.eq_arg = array1<real>(1, static_cast<real>(v * 3.14159265358979323846 / 180.0));
  r.phase_lag = array2<real>(1, 1, 0.0f);
  r.wse_slope = array1<real>(1, 0.0f);
  EXPECT_NEAR(tidal_cell_level(r, 1, 0.0f, static_cast<real>(t0)),
              f * 0.5 * std::cos(at_start * 3.14159265358979323846 / 180.0), 2e-3);
}

TEST(ConventionsPageLinks, EveryLinkToThePageFindsItsSection) {
  // GitHub's anchors: lower case, blanks to dashes, other punctuation dropped.
  std::set<std::string> anchors;
  for (const std::string& line : read_lines(page_path("conventions.md"))) {
    if (line.rfind("## ", 0) != 0) continue;
    std::string a;
    for (char c : line.substr(3)) {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') {
        a += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      } else if (c == ' ') {
        a += '-';
      }
    }
    anchors.insert(a);
  }
  const std::regex link(R"(conventions\.md#([A-Za-z0-9_-]+))");
  int links = 0;
  for (const char* page : {"cards.md", "tools.md"}) {
    const std::string text = read_file(page_path(page));
    for (auto m = std::sregex_iterator(text.begin(), text.end(), link); m != std::sregex_iterator(); ++m) {
      ++links;
      EXPECT_TRUE(anchors.count((*m)[1].str())) << page << " links to a missing section: " << (*m)[1].str();
    }
  }
  EXPECT_GT(links, 0);
}

}  // namespace
}  // namespace xur::test
