// The card chain and the names each of its routines claims, read from the
// modules' card references. A test offers every name to its routine and
// fails when one is not claimed, and another fails when a routine's source
// compares a keyword that its reference lacks.

#include "driver/card_chain.h"

#include <algorithm>
#include <iterator>

#include "boundary/setup/bnd_card_table.h"
#include "boundary/setup/bnd_cards.h"
#include "coupling/roller_card_table.h"
#include "coupling/roller_settings.h"
#include "coupling/steering.h"
#include "coupling/steering_card_table.h"
#include "frame/card_values.h"
#include "frame/text.h"
#include "frame/diag_card_table.h"
#include "frame/diag_cards.h"
#include "grid/grid_card_table.h"
#include "grid/grid_cards.h"
#include "hydro/friction.h"
#include "hydro/friction_card_table.h"
#include "hydro/hydro_card_table.h"
#include "hydro/hydro_cards.h"
#include "input/hotstart.h"
#include "input/hotstart_card_table.h"
#include "met/met_card_table.h"
#include "met/met_cards.h"
#include "numerics/gradient_card_table.h"
#include "numerics/gradient_cards.h"
#include "output/out_card_table.h"
#include "output/out_cards.h"
#include "output/stat_card_table.h"
#include "output/statistics.h"
#include "run/model_run.h"
#include "salinity/sal_card_table.h"
#include "salinity/sal_module.h"
#include "sediment/sed_card_table.h"
#include "sediment/sed_cards.h"
#include "structures/struct_card_table.h"
#include "structures/struct_module.h"

namespace xur {

namespace {

// Adapts diag_cards to the card_routine signature: it takes two members of the run instead of the
// run itself, so it cannot stand in the chain directly.
bool diag_card_routine(model_run& run, card_stream& cards, const std::string& keyword) {
  return diag_cards(run.diag, run.diagnostics, cards, keyword);
}

// The end of the parameters and the version card, which the start-up reads.
constexpr card_ref card_file_table[] = {
    {"XUR_VERSION", "", card_value::word, "", "", "Version of the card file, read by the start-up."},
    {"END_PARAMETERS", "", card_value::none, "", "", "Ends the cards; lines after it are not read."},
};

// The names are derived from the same table that is stored beside them, so a row added to a
// module's reference reaches the name lookups below without a second list to keep in step.
card_module module_of(std::string_view name, card_routine routine, card_table cards) {
  return card_module{name, routine, cards, top_level_names(cards)};
}

}  // namespace

card_names top_level_names(card_table cards) {
  card_names names;
  for (const card_ref& c : cards) {
    // A row with a non-empty `within` belongs to a block. Leaving it out here is what lets
    // blocks_of_block_card tell a block's own card from one of the card file itself.
    if (!c.within.empty()) continue;
    for (std::string_view name : names_of_card(c)) names.push_back(name);
  }
  return names;
}

// Built on the first call and kept for the rest of the program, so callers may hold the reference.
// The order of the entries matters twice: it is the order in which cards are offered, and it
// settles ties in nearest_card_name.
const std::vector<card_module>& card_chain() {
  static const std::vector<card_module> chain = {
      module_of("grid", grid_cards, table_of(grid_card_table)),
      module_of("hydro", hydro_cards, table_of(hydro_card_table)),
      module_of("boundary", bnd_card, table_of(bnd_card_table)),
      module_of("structures", struct_card, table_of(struct_card_table)),
      module_of("friction", fric_cards, table_of(friction_card_table)),
      module_of("hotstart", hotstart_cards, table_of(hotstart_card_table)),
      module_of("sediment", sed_cards, table_of(sed_card_table)),
      module_of("salinity", sal_cards, table_of(sal_card_table)),
      module_of("met", met_cards, table_of(met_card_table)),
      module_of("roller", roller_cards, table_of(roller_card_table)),
      module_of("output", out_cards, table_of(out_card_table)),
      module_of("diagnostics", diag_card_routine, table_of(diag_card_table)),
      module_of("gradients", der_cards, table_of(gradient_card_table)),
      module_of("statistics", stat_cards, table_of(stat_card_table))};
  return chain;
}

// The "card file" entry has a null routine, so code that walks this list must test `routine`
// before calling it; the entry serves for its table and names.
const std::vector<card_module>& loop_cards() {
  static const std::vector<card_module> cards = {
      module_of("card file", nullptr, table_of(card_file_table)),
      module_of("steering", steer_cards, table_of(steering_card_table))};
  return cards;
}

// Joins the tables once, the chain's first and then the loop's. A module added to either list is
// included here without further change.
const card_references& card_file_references() {
  static const card_references refs = [] {
    card_references all;
    for (const card_module& m : card_chain()) all.tables.push_back(m.cards);
    for (const card_module& m : loop_cards()) all.tables.push_back(m.cards);
    return all;
  }();
  return refs;
}

const card_names& loop_card_names() {
  static const card_names names = [] {
    card_names all;
    for (const card_module& m : loop_cards()) all.insert(all.end(), m.names.begin(), m.names.end());
    return all;
  }();
  return names;
}

// Works in two passes: a word that is a top-level name anywhere gives an empty result at once,
// even if a block also has a card of that name; only then are the block rows searched.
std::vector<std::string_view> blocks_of_block_card(std::string_view word) {
  const card_names& loop = loop_card_names();
  if (std::find(loop.begin(), loop.end(), word) != loop.end()) return {};
  for (const card_module& m : card_chain()) {
    if (std::find(m.names.begin(), m.names.end(), word) != m.names.end()) return {};
  }
  std::vector<std::string_view> blocks;
  auto look_in = [&](const card_table& table) {
    for (const card_ref& row : table) {
      // Skips top-level rows and blocks already found, so a block is listed once even when several
      // of its rows carry the word. Blocks come out in the order they are first met.
      if (row.within.empty() || std::find(blocks.begin(), blocks.end(), row.within) != blocks.end()) continue;
      const std::vector<std::string_view> names = names_of_card(row);
      if (std::find(names.begin(), names.end(), word) != names.end()) blocks.push_back(row.within);
    }
  };
  for (const card_module& m : card_chain()) look_in(m.cards);
  for (const card_module& m : loop_cards()) look_in(m.cards);
  return blocks;
}

std::string nearest_card_name(std::string_view word) {
  // The cut applies to the comparison only; the name returned is the full one. A word shorter than
  // the limit is taken whole, since substr stops at its end.
  const std::string_view w = word.substr(0, keyword_length);
  // The largest size_t, so the first name considered becomes the nearest so far.
  std::size_t best = static_cast<std::size_t>(-1);
  std::string_view nearest;
  auto consider = [&](std::string_view full) {
    const std::size_t d = edit_distance(w, full.substr(0, keyword_length));
    // Strictly less, so an equal distance keeps the earlier name. For "XUR_VERSON" the name
    // "XUR_VERSION" is at distance 1, one inserted letter, and replaces any candidate at 2 or
    // more. There is no upper limit on the distance: a word unlike every name still gets one.
    if (d < best) {
      best = d;
      nearest = full;
    }
  };
  for (const card_module& m : card_chain()) {
    for (std::string_view name : m.names) consider(name);
  }
  for (std::string_view name : loop_card_names()) consider(name);
  return std::string(nearest);
}

}  // namespace xur

