// The card chain's names: every name of a module's card reference is
// claimed by its own routine, every keyword a routine's source compares is
// in its reference, the nearest name of a typo, and the warning that lists
// the cards no module claims.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
#include "frame/text.h"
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
// Every card of the card file that takes one of a list of option words,
// walked from the card tables: each listed word is taken, and a word that
// names none of them stops naming the card, the word, the line and the
// card's words, the nearest first. Dropped for the default, the word would
// run another model than the one asked for. The words matched by their
// first characters keep matching by them.
TEST(CardChain, AnOptionWordOfNoOptionStops) {
  // The card's console after one line offered to its routine; `stopped`
  // tells whether the routine stopped.
  const auto offered = [](const card_module& m, const std::string& line, bool& stopped) {
    xur::test::captured_run r("options");
    module_defaults(*r.run);
    card_stream cards;
    cards.open_text("! a comment\n" + line + "\n", "case.xrcards");
    cards.use_references(&card_file_references());
    cards.next_line();
    cards.next_line();
    stopped = false;
    try {
      m.routine(*r.run, cards, cards.keyword());
    } catch (const fatal_stop&) {
      stopped = true;
    }
    return r.console.out.str();
  };
  std::size_t walked = 0;
  for (const card_module& m : card_chain()) {
    for (const card_ref& row : m.cards) {
      if (!row.within.empty() || row.value != card_value::word || row.options.empty()) continue;
      SCOPED_TRACE(std::string(row.name));
      ++walked;
      const std::vector<std::string_view> options = options_of_card(row);
      for (std::string_view option : options) {
        bool stopped = false;
        const std::string con = offered(m, std::string(row.name) + " " + std::string(option), stopped);
        // (SED_TRAN_FORMULATION A-D names a model that stops for its own reason.)
        EXPECT_EQ(con.find("The card's words"), std::string::npos) << option << "\n" << con;
      }
      for (const std::string word : {"QQZX", "KEPS"}) {
        bool stopped = false;
        const std::string con = offered(m, std::string(row.name) + " " + word, stopped);
        EXPECT_TRUE(stopped) << word;
        std::string sorted;
        std::vector<std::string_view> by_distance = options;
        std::stable_sort(by_distance.begin(), by_distance.end(), [&](std::string_view a, std::string_view b) {
          return edit_distance(word, a) < edit_distance(word, b);
        });
        for (std::string_view o : by_distance) sorted += (sorted.empty() ? "" : ", ") + std::string(o);
        EXPECT_TRUE(xur::test::has_lines(con, {"  Line 2 of case.xrcards", "  The card's words, nearest first: " + sorted}))
            << con;
        EXPECT_NE(con.find(word), std::string::npos) << con;
      }
    }
  }
  EXPECT_GE(walked, 25u);

  // The message in full, and the words that count by their first letters.
  struct row {
    std::string line;
    std::vector<std::string> stop;  // empty: taken
  };
  const std::vector<row> rows = {
      {"TURBULENCE_MODEL KEPS", {"ERROR: Unknown option word for TURBULENCE_MODEL: KEPS", "  Line 2 of case.xrcards"}},
      {"ADVECTION_SCHEME QUICKEST", {"ERROR: Unknown option word for ADVECTION_SCHEME: QUICKEST"}},
      {"SOLVER_TYPE GMRS", {"ERROR: Unknown option word for SOLVER_TYPE: GMRS", "  Line 2 of case.xrcards",
                            "  The card's words, nearest first: GMRES, ADI, SIP, ICCG, HYBRID, BICGSTAB, ICCGSTAB, "
                            "GAUSS-SEIDEL, GAUSS-SEIDEL-SOR"}},
      {"SOLUTION_SCHEME SEMI_IMPLICIT", {}},
      {"SOLUTION_SCHEME IMPLICITE", {}},
      {"SOLUTION_SCHEME implicit", {"ERROR: Unknown option word for SOLUTION_SCHEME: implicit"}},
      {"CORIOLIS_APPROXIMATION beta", {}},
      {"CORIOLIS_PLANE f", {}},
      {"CORIOLIS_APPROXIMATION NONE", {"ERROR: Unknown option word for CORIOLIS_APPROXIMATION: NONE"}},
      {"WIND_REFERENCE_FRAME LAGR", {}},
      {"WIND_REFERENCE_FRAME lagrangian", {"ERROR: Unknown option word for WIND_REFERENCE_FRAME: lagrangian"}},
      {"ROLLER_SCHEME SOURCE", {}},
      {"ROLLER_SCHEME upwind2", {"ERROR: Unknown option word for ROLLER_SCHEME: upwind2"}},
      {"WAVE_CURRENT_MEAN_STRESS data13", {"ERROR: Unknown option word for WAVE_CURRENT_MEAN_STRESS: data13"}},
      {"TRANSPORT_FORMULA VAN", {}},
      {"HIDING_EXPOSURE_FORMULA NONE", {}},
      {"HIDING_EXPOSURE_FORMULA HAYASHI",
       {"ERROR: Invalid Sediment Hiding and Exposure Formula:", "HAYASHI", "  Line 2 of case.xrcards"}},
      {"SPATIAL_DERIVATIVE_METHOD cbgg",
       {"ERROR: Invalid spatial derivative method or scheme: cbgg", "  Card: SPATIAL_DERIVATIVE_METHOD cbgg",
        "  Line 2 of case.xrcards"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.line);
    const std::string key = card_keyword(r.line);
    const auto m = std::find_if(card_chain().begin(), card_chain().end(), [&](const card_module& c) {
      return std::find(c.names.begin(), c.names.end(), key) != c.names.end();
    });
    ASSERT_NE(m, card_chain().end());
    bool stopped = false;
    const std::string con = offered(*m, r.line, stopped);
    EXPECT_EQ(stopped, !r.stop.empty()) << con;
    if (!r.stop.empty()) {
      EXPECT_TRUE(xur::test::has_lines(con, r.stop)) << con;
    }
  }
}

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

// How a card's unit word fared: taken, or refused (a stop that names the
// unit word). A stop for another reason (a value out of its range) takes
// the unit word as read.
enum class unit_fate { taken, refused, ignored };

bool unit_stop_text(const std::string& console) {
  return console.find("Unit conversion error") != std::string::npos ||
         console.find("does not fit this card") != std::string::npos;
}

unit_fate fate_of(xur::test::captured_run& r, const card_module& m, const std::string& line) {
  r.restart();
  module_defaults(*r.run);
  card_stream cards;
  cards.open_text(line + "\n", "units.xrcards");
  cards.use_references(&card_file_references());
  cards.next_line();
  try {
    return m.routine(*r.run, cards, cards.keyword()) ? unit_fate::taken : unit_fate::ignored;
  } catch (const fatal_stop&) {
    return unit_stop_text(r.console.out.str()) ? unit_fate::refused : unit_fate::taken;
  }
}

// A word as it stands on a card: quoted when it holds a blank ("cu m/s").
std::string as_card_word(const std::string& w) {
  return w.find(' ') == std::string::npos ? w : "'" + w + "'";
}

}  // namespace

// Every word of the unit table is read whole: on every card of its kind it
// is taken, and on a card of each other kind it stops the run. Words of a
// kind no card takes (mass, flow rate) stop on every card.
TEST(CardChain, EveryUnitWordWorksOnACardOfItsKindAndStopsOnAnyOther) {
  struct card_of {
    const card_module* module;
    std::string name;
  };
  std::map<int, std::vector<card_of>> cards_of_kind;
  for (const card_module& m : card_chain()) {
    for (const card_ref& c : m.cards) {
      if (c.unit.empty() || !c.within.empty() || c.value != card_value::real) continue;
      cards_of_kind[find_unit(c.unit).kind].push_back({&m, std::string(c.name)});
    }
  }
  ASSERT_EQ(cards_of_kind.size(), 8u);  // every kind but mass and flow rate
  xur::test::captured_run r("unitwords");
  std::size_t words = 0;
  for (int kind = unit_angle; kind <= unit_flow_rate; ++kind) {
    for (const std::string& w : unit_words(kind)) {
      ++words;
      const std::string word = as_card_word(w);
      for (const auto& [k, cards] : cards_of_kind) {
        if (k == kind) {
          for (const card_of& c : cards) {
            EXPECT_EQ(fate_of(r, *c.module, c.name + " 1 " + word), unit_fate::taken) << c.name << " 1 " << word;
          }
        } else {
          const card_of& c = cards.front();
          EXPECT_EQ(fate_of(r, *c.module, c.name + " 1 " + word), unit_fate::refused) << c.name << " 1 " << word;
        }
      }
    }
  }
  EXPECT_EQ(words, 223u);  // the whole table, the degree sign's two forms counted apart
}

// After the number of a card that takes a unit, a word that is no unit can
// only have been meant as one: it stops on every such card, as it always
// did on most ("10 mins" is no ten seconds). After a number that takes no
// unit it is a note.
TEST(CardChain, AWordThatIsNoUnitStopsAfterANumberThatTakesOne) {
  xur::test::captured_run r("nounit");
  std::size_t checked = 0;
  for (const card_module& m : card_chain()) {
    for (const card_ref& c : m.cards) {
      if (!c.within.empty() || (c.value != card_value::real && c.value != card_value::integer)) continue;
      const std::string line = std::string(c.name) + " 1 ";
      for (const char* word : {"mins", "every_cell"}) {
        const unit_fate expected = c.unit.empty() ? unit_fate::taken : unit_fate::refused;
        EXPECT_EQ(fate_of(r, m, line + word), expected) << line << word;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 100u);
}

namespace {

// A card text read as the card loop reads it: each card offered to the
// chain's routines in turn. Returns the console's text; `stopped` says
// whether the run stopped.
std::string read_cards(xur::test::captured_run& r, const std::string& text, bool& stopped) {
  r.restart();
  module_defaults(*r.run);
  card_stream cards;
  cards.open_text(text, "units.xrcards");
  cards.use_references(&card_file_references());
  stopped = false;
  try {
    while (cards.next_line()) {
      const std::string keyword = cards.keyword();
      if (keyword.empty()) continue;
      for (const card_module& m : card_chain()) {
        if (m.routine(*r.run, cards, keyword)) break;
      }
    }
  } catch (const fatal_stop&) {
    stopped = true;
  }
  return r.console.out.str();
}

}  // namespace

// The cards that read their numbers themselves (structure blocks, lists of
// numbers, several numbers on a line, the boundary lines) take the word
// after the numbers by the same rule: a word of the card's kind converts
// them all, any other unit word stops, and so does an unknown word where
// the numbers have a unit.
TEST(CardChain, CardsOfSeveralNumbersConvertOrRefuseTheirUnitWord) {
  xur::test::captured_run r("severalnumbers");
  r.dir.write("bnd.bid", "1\n2\n1 2\n");
  const std::string bnd = "BOUNDARY_BEGIN\nCELLSTRING " + r.dir.file("bnd.bid") + " 1\n";
  const std::string gate = "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 2\n";
  const std::string schedule = gate + "SCHEDULE_BEGIN\nNUM_CONTROL_ELEMENT 3 3\n";
  const std::string gate_end = "TIDE_GATE_END\n";
  const std::string schedule_end = "SCHEDULE_END\n" + gate_end;
  using values = std::function<std::vector<double>(const model_run&)>;
  const values gate_ctrl = [](const model_run& run) {
    std::vector<double> v;
    for (real x : run.structures.gates.gate_ctrl) v.push_back(x);
    return v;
  };
  struct row {
    std::string text;
    values read;                    // empty: the card stops for its unit word
    std::vector<double> expected;
  };
  const std::vector<row> rows = {
      // Tide gates: hours and metres, each word converted.
      {schedule + "REG_START_TIME 30 min\nREG_OPEN_FREQUENCY 745.2 min\nREG_OPEN_DURATION 6\n" + schedule_end,
       gate_ctrl, {0.5, 12.42, 6.0, 0, 0, 0}},
      {schedule + "REG_START_TIME 1\nREG_OPEN_FREQUENCY 1 day\nREG_OPEN_DURATION 1 ! hour\n" + schedule_end,
       gate_ctrl, {1, 24, 1, 0, 0, 0}},
      {schedule + "REG_START_TIME 1 m\n" + schedule_end, {}, {}},
      {schedule + "REG_START_TIME 1 mins\n" + schedule_end, {}, {}},
      {schedule + "REG_START_TIME 1\nREG_OPEN_FREQUENCY 2\nREG_OPEN_DURATION 3\nDES_START_TIME 60 120 min\n" +
           schedule_end,
       gate_ctrl, {1, 2, 3, 1, 0, 2}},
      {gate + "OPEN_HEIGHT 150 250 cm\n" + gate_end,
       [](const model_run& run) {
         return std::vector<double>{run.structures.gates.gate_open_height(1), run.structures.gates.gate_open_height(2)};
       },
       {1.5, 2.5}},
      {gate + "BOTTOM_ELEVATION -1 -2 hrs\n" + gate_end, {}, {}},
      {gate + "ORIENTATION 1 2 m\n" + gate_end, {}, {}},
      {"TIDE_GATE 1 1 5 1.0 1 0.5 0.5 1.0 -1.0 1 m\n", {}, {}},
      {"CULVERT_BEGIN\nNUMBER_CULVERTS 1\nWIDTH 3 ft\nOUTFLOW_ANGLES 0.5 1 rad\nCULVERT_END\n",
       [](const model_run& run) {
         const culvert_data& c = run.structures.culverts;
         return std::vector<double>{c.culvert_width(1), c.culvert_angle1(1), c.culvert_angle2(1)};
       },
       {0.9144, 0.5, 1.0}},
      {"CULVERT_BEGIN\nNUMBER_CULVERTS 1\nMANNINGS_COEFFICIENT 0.03 m\nCULVERT_END\n", {}, {}},
      // Output time lists: hours.
      {"TIME_SERIES_1 2 30 90 min\n",
       [](const model_run& run) {
         return std::vector<double>{run.output.time_lists(1).times(1), run.output.time_lists(1).times(2)};
       },
       {0.5, 1.5}},
      {"TIME_SERIES_1 2 30 90 mins\n", {}, {}},
      // Sediment lists of diameters, velocities and thicknesses.
      {"SEDIMENT_SIZE_CLASS_DIAMETERS 2 200 500 um\n",
       [](const model_run& run) {
         return std::vector<double>{run.sediment.class_table(1).diameter, run.sediment.class_table(2).diameter};
       },
       {0.2, 0.5}},
      {"SEDIMENT_FALL_VELOCITIES 2 1 2 cm/s\n",
       [](const model_run& run) {
         return std::vector<double>{run.sediment.class_table(1).fall_velocity, run.sediment.class_table(2).fall_velocity};
       },
       {0.01, 0.02}},
      {"SEDIMENT_SIZE_CLASS_DIAMETERS 2 0.2 0.5 m/s\n", {}, {}},
      {"BED_LAYERS_THICKNESS 2 0.1 0.2 micron\n",
       [](const model_run& run) {
         return std::vector<double>{run.sediment.layer_table(1).thickness, run.sediment.layer_table(2).thickness};
       },
       {1e-7, 2e-7}},
      // Met: a station's position has no one unit; its latitude is degrees.
      {"MET_STATION_BEGIN\nCOORDINATES 100 200 m\nMET_STATION_END\n", {}, {}},
      {"MET_STATION_BEGIN\nLATITUDE_LONGITUDE 0.5 -1.5 rad\nMET_STATION_END\n",
       [](const model_run& run) {
         return std::vector<double>{run.met.stations.stations(1).lat, run.met.stations.stations(1).lon};
       },
       {28.6479, -85.9437}},
      {"WIND_PRESSURE_GRID_PARAM 10 20 0 0 100 100 m\n", {}, {}},
      // Boundary lines: the values of a constituent or harmonic line are in
      // their block's unit cards' units, and those are read whole.
      {"HARMONIC_BEGIN\nHARMONIC 30.0 0.1 0.0 m\nHARMONIC_END\n", {}, {}},
      {bnd + "TIDAL_BEGIN\nCONSTITUENT M2 0.45 100 deg\nTIDAL_END\nBOUNDARY_END\n", {},
       {}},
      {bnd + "WSE_BEGIN\nWSE_CONSTANT 0\nWSE_GRADIENTS 0.001 0 m\nWSE_END\n"
       "BOUNDARY_END\n",
       {}, {}},
      {bnd + "TIDAL_BEGIN\nAMPLITUDE_UNITS centimeters\nPHASE_UNITS radians\n"
       "CONSTITUENT M2 45 1.5\nTIDAL_END\nBOUNDARY_END\n",
       [](const model_run& run) {
         return std::vector<double>{run.bnd.tidal_bnd(1).amp(1), run.bnd.tidal_bnd(1).phase(1)};
       },
       {0.45, 1.5}},
      {bnd + "TIDAL_BEGIN\nAMPLITUDE_UNITS deg\nTIDAL_END\nBOUNDARY_END\n", {}, {}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.text);
    bool stopped = false;
    const std::string console = read_cards(r, c.text, stopped);
    if (!c.read) {
      EXPECT_TRUE(stopped && unit_stop_text(console)) << console;
      continue;
    }
    ASSERT_FALSE(stopped) << console;
    const std::vector<double> got = c.read(*r.run);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-4 * std::max(1.0, std::fabs(c.expected[i]))) << i;
  }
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
  // Words compared by their first letters (IMP for IMPLICIT, LAG and EUL
  // for LAGRANGIAN and EULERIAN, CIR for a circular culvert, a list line
  // starting HARM, the TIDAL_CONSTITUENT_ before a constituent's name), and
  // the OFF of a printed state.
  const std::set<std::string> not_cards = {"IMP", "EXP", "SEM", "LAG", "EUL", "CIR", "HARM", "TIDAL_CONSTITUENT_", "OFF"};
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

// The program reads its card file against the card tables: a unit word
// that does not fit its card stops the run with exit 1, and one of the
// card's kind is converted (a run of 0.6 min is 0.01 h). The user's files
// are left as they were.
TEST(CardChain, TheProgramReadsUnitWordsAgainstTheCardTables) {
  struct row {
    const char* card;
    int status;
    std::vector<std::string> lines;
  };
  const std::vector<row> rows = {
      {"EDDY_VISCOSITY_CONSTANT 1 cm", 1,
       {"ERROR: Invalid Card Specification:", "EDDY_VISCOSITY_CONSTANT 1 cm", "  Line 9 of case.xrcards",
        "  Unit word cm does not fit this card", "  The card takes a number without a unit word"}},
      {"TIME_SERIES_INCREMENT 10 mins", 1,
       {"ERROR: Unit conversion error", "    Unknown \"from\" unit type: mins", "  Card: TIME_SERIES_INCREMENT 10 mins",
        "  Line 9 of case.xrcards", "  Nearest unit word of the card's kind: min",
        "  The card's unit words: s, min, h, d, w, y (other spellings of each: docs/cards.md, Units)"}},
      {"WSE_MAX 3 kilometers/hour", 1,
       {"ERROR: Unit conversion error", "   \"To\" and \"from\" units do not match", "    \"To\" Units: m",
        "    \"From\" Units: kilometers/hour", "  Card: WSE_MAX 3 kilometers/hour", "  Line 9 of case.xrcards",
        "  The card's unit words: um, mm, cm, m, km, in, ft, yd (other spellings of each: docs/cards.md, Units)"}},
      // A word of no unit table inside a block: the line in the block, and
      // the words the card takes.
      {"CALC_SALINITY ON\nBOUNDARY_BEGIN\n  NAME sea\n  SALINITY_BLOCK\n    SALINITY_CONSTANT 0 psu", 1,
       {"ERROR: Unit conversion error", "    Unknown \"from\" unit type: psu",
        "  Card:     SALINITY_CONSTANT 0 psu", "  Line 13 of case.xrcards",
        "  The card's unit words: ppt, ppm, kg/kg, % (other spellings of each: docs/cards.md, Units)"}},
      {"VELOCITY_MAX 3 meter/second", 0, {"  END OF SIMULATION"}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.card);
    xur::test::scratch_dir dir("unitwords");
    const std::string grid = xur::test::make_grid(dir);
    dir.write("case.xrcards", grid + "HYDRO_TIMESTEP 36\nDURATION_RUN 0.6 min\n" + c.card + "\nEND_PARAMETERS\n");
    const xur::test::file_guard inputs({dir.file("case.xrcards"), dir.file("case_grid.h5")});
    const auto r = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_TRUE(xur::test::has_lines(r.output, c.lines)) << r.output;
    EXPECT_TRUE(inputs.unchanged());
  }
}
