// The card chain's names: every name is claimed by its own routine, the
// nearest name of a typo, and the warning that lists the cards no module
// claims.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coupling/steering.h"
#include "driver/card_chain.h"
#include "driver/card_reader.h"
#include "flow_run_fixture.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "support/test_support.h"

using namespace xur;

namespace {

// True when `routine` claims a card of that name alone on its line: it
// returns true, or stops on the missing value (only a claimed card reads
// its values).
bool claims(const card_module& m, std::string_view name) {
  xur::test::captured_run r("claims");
  module_defaults(*r.run);  // as the card loop finds them: the lists sized
  card_stream cards;
  cards.open_text(std::string(name) + "\n", "claims.xrcards");
  cards.next_line();
  try {
    return m.routine(*r.run, cards, cards.keyword());
  } catch (const fatal_stop&) {
    return true;
  }
}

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
TEST(CardChain, ACardTypoGetsItsSuggestionInTheWarning) {
  xur::test::scratch_dir dir("cardtypo");
  const std::string grid = xur::test::make_grid(dir);
  dir.write("case.xrcards", grid + "HYDRO_TIMESTEP 60\nDURATION_RUNN 1 hrs\nWSE_OUT_TIME_LIST 1\nEND_PARAMETERS\n");
  const std::size_t at = xur::test::split_lines(grid).size() + 2;  // the line of DURATION_RUNN
  const auto r = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> warning = {
      "WARNING: Cards that no module claims were ignored:",
      "  Line " + std::to_string(at) + ": DURATION_RUNN  (nearest known card: DURATION_RUN)",
      "  Line " + std::to_string(at + 1) + ": WSE_OUT_TIME_LIST  (nearest known card: WSE_OUT_TIMES_LIST)", ""};
  const auto console = xur::test::trimmed_lines(r.output);
  EXPECT_TRUE(xur::test::has_line(console, "DURATION_RUNN not found")) << r.output;
  EXPECT_TRUE(xur::test::has_line(console, "WSE_OUT_TIME_LIST not found")) << r.output;
  EXPECT_TRUE(xur::test::has_lines(r.output, warning)) << r.output;
  EXPECT_TRUE(xur::test::has_lines(xur::test::read_file(dir.file("XUR_DIAG.txt")), warning));
  EXPECT_TRUE(xur::test::has_line(console, "  END OF SIMULATION")) << r.output;
}
