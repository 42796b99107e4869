#pragma once
// The card chain: every module's card routine in the order in which the
// card loop offers a card, each with the names (keywords and synonyms) it
// claims. The names give a card that no module claims its nearest known
// name, so that a misspelt card is seen.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xur {

struct model_run;
class card_stream;

using card_routine = bool (*)(model_run&, card_stream&, const std::string&);

// The names one routine claims.
struct card_names {
  const std::string_view* first = nullptr;
  std::size_t count = 0;
  const std::string_view* begin() const { return first; }
  const std::string_view* end() const { return first + count; }
};

struct card_module {
  std::string_view module;  // for the messages and the tests
  card_routine routine;
  card_names names;
};

// The chain, in the order in which a card is offered.
const std::vector<card_module>& card_chain();

// Names the card loop knows without offering them to a module: the end of
// the parameters, and the cards the start-up reads before the loop (the
// version and the steering cards, which the loop passes over).
card_names loop_card_names();

// The known card name nearest to `word` by edit distance (insertions,
// deletions and substitutions of one character); the first in chain order
// on a tie. Names are compared in the 37 characters the card loop reads.
std::string nearest_card_name(std::string_view word);

}  // namespace xur
