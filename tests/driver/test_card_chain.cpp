// The card chain's names: every name of a module's card reference is
// claimed by its own routine, every keyword a routine's source compares is
// in its reference, the nearest name of a typo, and the warning that lists
// the cards no module claims.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "coupling/steering.h"
#include "driver/card_chain.h"
#include "driver/card_reader.h"
#include "flow_run_fixture.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/units.h"
#include "output/obs_groups.h"
#include "run/model_run.h"
#include "support/file_guard.h"
#include "support/test_support.h"

using namespace xur;

namespace {

enum class offered { ignored, read, stopped };

// What `routine` does with one card line.
offered offer(const card_module& m, const std::string& line) {
  xur::test::captured_run r("claims");
  module_defaults(*r.run);  // as the card loop finds them: the lists sized
  card_stream cards;
  cards.open_text(line + "\n", "claims.xrcards");
  cards.use_references(&card_file_references());
  cards.next_line();
  try {
    return m.routine(*r.run, cards, cards.keyword()) ? offered::read : offered::ignored;
  } catch (const fatal_stop&) {
    return offered::stopped;
  }
}

// True when `routine` claims a card of that name alone on its line: it
// returns true, or stops on the missing value (only a claimed card reads
// its values).
bool claims(const card_module& m, std::string_view name) { return offer(m, std::string(name)) != offered::ignored; }

}  // namespace

// A list that names a card its routine does not claim would suggest a card
// that is then ignored in its turn.
TEST(CardChain, EveryListedNameIsClaimedByItsRoutine) {
  std::size_t names = 0;
  for (const card_module& m : card_chain()) {
    for (std::string_view name : m.names) {
      EXPECT_TRUE(claims(m, name)) << m.module << ": " << name;
      ++names;
    }
  }
  EXPECT_GT(names, 600u);
  for (std::string_view name : loop_card_names()) {
    EXPECT_TRUE(name == "END_PARAMETERS" || is_steering_card(std::string(name))) << name;
  }
  // ... and the steering routine knows no card that the reference lacks.
  const card_names& loop = loop_card_names();
  for (const steering_card_name& c : steering_card_names) {
    EXPECT_NE(std::find(loop.begin(), loop.end(), c.keyword), loop.end()) << c.keyword;
  }
}

// The unit a reference shows for a number is of the kind its routine
// converts from: a word of that kind is read, a word of another kind stops
// the run.
TEST(CardChain, EveryUnitOfTheReferenceIsOfTheKindItsRoutineReads) {
  std::vector<const card_module*> modules;
  for (const card_module& m : card_chain()) modules.push_back(&m);
  for (const card_module& m : loop_cards()) {
    if (m.routine) modules.push_back(&m);
  }
  std::size_t checked = 0;
  for (const card_module* m : modules) {
    for (const card_ref& c : m->cards) {
      if (c.unit.empty() || !c.within.empty() || c.value != card_value::real) continue;
      const int kind = find_unit(c.unit).kind;
      ASSERT_GT(kind, 0) << c.name << ": " << c.unit;
      const std::string other = kind == unit_mass ? "m" : "kg";
      const std::string line = std::string(c.name) + " 1 ";
      EXPECT_EQ(offer(*m, line + std::string(c.unit)), offered::read) << c.name << " 1 " << c.unit;
      EXPECT_EQ(offer(*m, line + other), offered::stopped) << c.name << " 1 " << other;
      ++checked;
    }
  }
  EXPECT_GT(checked, 50u);
}

// A unit word after a number is never dropped. A number whose card has no
// unit takes none: a length after it stops the run, as it would after a
// coefficient or a count; a word that is no unit is a note and is left.
TEST(CardChain, NumbersWithoutAUnitTakeNoUnitWord) {
  std::size_t checked = 0;
  for (const card_module& m : card_chain()) {
    for (const card_ref& c : m.cards) {
      if (!c.unit.empty() || !c.within.empty()) continue;
      if (c.value != card_value::real && c.value != card_value::integer) continue;
      // A value the card accepts: its default where that is a number.
      double number = 0;
      const std::string value = parse_real(c.default_value, number) ? std::string(c.default_value) : "1";
      const std::string line = std::string(c.name) + " " + value + " ";
      EXPECT_EQ(offer(m, line + "cm"), offered::stopped) << line << "cm";
      EXPECT_EQ(offer(m, line + "! cm"), offered::read) << line << "! cm";
      ++checked;
    }
  }
  EXPECT_GT(checked, 50u);
}

// The reader of a number finds its card's unit by the keyword in every
// reference; cards of one name in several blocks must agree on it.
TEST(CardChain, CardsOfOneNameHaveOneUnit) {
  std::map<std::string, std::string> unit_of;
  for (const card_table& t : card_file_references().tables) {
    for (const card_ref& c : t) {
      if (c.value != card_value::real && c.value != card_value::integer) continue;
      std::istringstream in{std::string(c.name) + " " + std::string(c.synonyms)};
      for (std::string w; in >> w;) {
        const auto at = unit_of.emplace(w.substr(0, keyword_length), std::string(c.unit)).first;
        // The water-level block's OFFSET is read with its own unit word
        // (metres by default); the number reader meets only the vertical
        // projection's, which is in the block's units and takes no word.
        if (w == "OFFSET") continue;
        EXPECT_EQ(at->second, c.unit) << w;
      }
    }
  }
}

// The unit word of a number is converted to its card's unit through the
// card loop's references: ten minutes of a time series are 600 s.
TEST(CardChain, AUnitWordOfTheCardsKindIsConverted) {
  xur::test::captured_run r("units");
  module_defaults(*r.run);
  card_stream cards;
  cards.open_text("TIME_SERIES_INCREMENT 10 min\nFLOW_RATE_INCREMENT 0.5 hrs ! half an hour\n", "units.xrcards");
  cards.use_references(&card_file_references());
  const card_module& output = *std::find_if(card_chain().begin(), card_chain().end(),
                                            [](const card_module& m) { return m.module == "output"; });
  while (cards.next_line()) ASSERT_TRUE(output.routine(*r.run, cards, cards.keyword()));
  EXPECT_FLOAT_EQ(r.run->output.obs_groups(obs_time_series).increment, 600.0f);
  EXPECT_FLOAT_EQ(r.run->output.obs_groups(obs_flow_rate).increment, 1800.0f);
}

namespace {

// Every word a module's reference names: cards, synonyms, option words and
// blocks.
std::set<std::string> reference_words(card_table cards) {
  std::set<std::string> words;
  for (const card_ref& c : cards) {
    for (std::string_view list : {c.name, c.synonyms, c.options, c.within}) {
      std::istringstream in{std::string(list)};
      for (std::string w; in >> w;) words.insert(w);
    }
  }
  return words;
}

// The upper-case literals of a source file (three characters or more),
// comments left out.
std::vector<std::string> keyword_literals(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "Cannot read " << path;
  std::vector<std::string> literals;
  static const std::regex literal("\"([A-Z0-9][A-Z0-9_\\-]{2,})\"");
  for (std::string line; std::getline(in, line);) {
    const std::size_t comment = line.find("//");
    if (comment != std::string::npos) line.resize(comment);
    for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) literals.push_back((*m)[1]);
  }
  return literals;
}

}  // namespace

// A card that a routine claims but its reference lacks would be missing
// from docs/cards.md and from the suggestions for a typo. Each routine's
// source is read for the upper-case words it compares; each must be in its
// module's reference (a card, a synonym, an option word or a block) or be
// one of the few words below that are not cards.
TEST(CardChain, EveryKeywordOfARoutineIsInItsReference) {
  const std::map<std::string, std::vector<std::string>> sources = {
      {"grid", {"src/grid/grid_cards.cpp", "src/grid/projection_blocks.cpp"}},
      {"hydro", {"src/hydro/hydro_cards.cpp"}},
      {"boundary",
       {"src/boundary/setup/bnd_cards.cpp", "src/boundary/setup/bnd_block_cards.cpp",
        "src/boundary/setup/bnd_forcing_blocks.cpp", "src/boundary/setup/bnd_constituent_blocks.cpp",
        "src/boundary/setup/bnd_source_blocks.cpp"}},
      {"structures",
       {"src/structures/struct_cards.cpp", "src/structures/tide_gate_block.cpp", "src/structures/weir_block.cpp",
        "src/structures/culvert_block.cpp"}},
      {"friction", {"src/hydro/friction_settings.cpp"}},
      {"hotstart", {"src/input/hotstart_cards.cpp"}},
      {"sediment", {"src/sediment/sed_cards.cpp", "src/sediment/sed_blocks.cpp"}},
      {"salinity", {"src/salinity/sal_cards.cpp"}},
      {"met", {"src/met/met_cards.cpp"}},
      {"roller", {"src/coupling/roller_settings.cpp"}},
      {"output", {"src/output/out_cards.cpp"}},
      {"diagnostics", {"src/frame/diag_cards.cpp"}},
      {"gradients", {"src/numerics/gradient_cards.cpp"}},
      {"statistics", {"src/output/stat_settings.cpp"}},
      {"steering", {"src/coupling/steering.cpp"}},
  };
  // Words compared by their first letters (IMP for IMPLICIT, LAG for
  // LAGRANGIAN, CIR for a circular culvert, a list line starting HARM), and
  // the OFF of a printed state.
  const std::set<std::string> not_cards = {"IMP", "EXP", "SEM", "LAG", "CIR", "HARM", "OFF"};
  std::vector<const card_module*> modules;
  for (const card_module& m : card_chain()) modules.push_back(&m);
  for (const card_module& m : loop_cards()) modules.push_back(&m);
  std::size_t checked = 0;
  for (const card_module* m : modules) {
    if (m->module == "card file") continue;  // the start-up's own two cards
    const auto files = sources.find(std::string(m->module));
    ASSERT_NE(files, sources.end()) << "No sources listed for " << m->module;
    std::set<std::string> known = reference_words(m->cards);
    // The steering routine also passes over the start-up's version card.
    if (m->module == "steering") known.merge(reference_words(loop_cards().front().cards));
    for (const std::string& file : files->second) {
      for (const std::string& word : keyword_literals(std::string(XUR_SOURCE_DIR) + "/" + file)) {
        EXPECT_TRUE(known.count(word) || not_cards.count(word)) << word << " of " << file << " is not in the "
                                                                 << m->module << " card reference";
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 700u);
}

TEST(CardChain, NearestNameOfATypo) {
  struct row {
    const char* word;
    const char* nearest;
  };
  const row rows[] = {
      {"DURATION_RUNN", "DURATION_RUN"},             // a letter too many
      {"WSE_OUT_TIME_LIST", "WSE_OUT_TIMES_LIST"},  // one missing
      {"HYDRO_TIMESTEPS", "HYDRO_TIMESTEP"},
      {"GRID_FIEL", "GRID_FILE"},                    // two letters swapped
      {"SEDIMENT_SIZE_CLASS_BEGN", "SEDIMENT_SIZE_CLASS_BEGIN"},  // a card a module hands on
      {"END_PARAMETER", "END_PARAMETERS"},           // the loop's own card
      {"STEERING_INTERVALL", "STEERING_INTERVAL"},   // read before the loop
      {"DURATION_RUN", "DURATION_RUN"},              // a known name is its own nearest
  };
  for (const row& r : rows) EXPECT_EQ(nearest_card_name(r.word), r.nearest) << r.word;
  // A keyword arrives cut to the 37 characters the loop reads; a longer
  // name is compared in as many and shown in full.
  EXPECT_EQ(nearest_card_name(std::string("PREDICTED_WATER_SURFACE_ELEVATION_OUTPUT").substr(0, keyword_length)),
            "PREDICTED_WATER_SURFACE_ELEVATION_OUTPUT");
}

// A misspelt optional card leaves the run doing something else than asked:
// after the "not found" lines one warning lists every such card with the
// name it is nearest to, and the run goes on.
// A misspelt card is warned about with its nearest name. A misspelt
// duration card would leave a run of no steps that ends as a success: the
// run stops at start-up naming DURATION_RUN instead.
TEST(CardChain, ACardTypoGetsItsSuggestionInTheWarning) {
  xur::test::scratch_dir dir("cardtypo");
  const std::string grid = xur::test::make_grid(dir);
  dir.write("case.xrcards", grid + "HYDRO_TIMESTEP 60\nDURATION_RUNN 1 hrs\nWSE_OUT_TIME_LIST 1\nEND_PARAMETERS\n");
  const std::size_t at = xur::test::split_lines(grid).size() + 2;  // the line of DURATION_RUNN
  const xur::test::file_guard inputs({dir.file("case.xrcards"), dir.file("case_grid.h5")});
  const auto r = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  const std::vector<std::string> warning = {
      "WARNING: Cards that no module claims were ignored:",
      "  Line " + std::to_string(at) + ": DURATION_RUNN  (nearest known card: DURATION_RUN)",
      "  Line " + std::to_string(at + 1) + ": WSE_OUT_TIME_LIST  (nearest known card: WSE_OUT_TIMES_LIST)", ""};
  const std::vector<std::string> stop = {
      "ERROR: Missing card: DURATION_RUN",
      "  The card file gives no duration of the run (hours); DURATION_RUN 0 takes no step"};
  const auto console = xur::test::trimmed_lines(r.output);
  EXPECT_TRUE(xur::test::has_line(console, "DURATION_RUNN not found")) << r.output;
  EXPECT_TRUE(xur::test::has_line(console, "WSE_OUT_TIME_LIST not found")) << r.output;
  EXPECT_TRUE(xur::test::has_lines(r.output, warning)) << r.output;
  EXPECT_TRUE(xur::test::has_lines(xur::test::read_file(dir.file("XUR_DIAG.txt")), warning));
  EXPECT_TRUE(xur::test::has_lines(r.output, stop)) << r.output;
  EXPECT_TRUE(xur::test::has_lines(xur::test::read_file(dir.file("XUR_DIAG.txt")), stop));
  EXPECT_FALSE(xur::test::has_line(console, "  START OF SIMULATION")) << r.output;
  EXPECT_TRUE(inputs.unchanged());
}

// Every name of the duration card counts, and an explicit duration of 0
// still runs as a run of no steps.
TEST(CardChain, ADurationCardOfAnyNameRuns) {
  for (const char* card : {"DURATION_RUN 0", "SIMULATION_DURATION 0.01"}) {
    SCOPED_TRACE(card);
    xur::test::scratch_dir dir("duration");
    const std::string grid = xur::test::make_grid(dir);
    dir.write("case.xrcards", grid + "HYDRO_TIMESTEP 60\n" + card + "\nEND_PARAMETERS\n");
    const auto r = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(xur::test::has_line(xur::test::trimmed_lines(r.output), "  END OF SIMULATION")) << r.output;
  }
}
