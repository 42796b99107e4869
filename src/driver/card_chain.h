#pragma once
// The card chain: every module's card routine in the order in which the
// card loop offers a card, each with its module's card reference (the
// names, keywords and synonyms, it claims). The names give a card that no
// module claims its nearest known name, so that a misspelt card is seen,
// and the reference is printed as docs/cards.md.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "frame/card_reference.h"
#include "frame/card_values.h"

namespace xur {

struct model_run;

using card_routine = bool (*)(model_run&, card_stream&, const std::string&);

// The names a card routine claims: the keywords and synonyms of the cards
// of its reference that are read from the card file itself (a block's own
// cards are not offered to the chain).
using card_names = std::vector<std::string_view>;

struct card_module {
  std::string_view module;  // for the messages, the tests and the reference
  card_routine routine;
  card_table cards;
  card_names names;
};

// The chain, in the order in which a card is offered.
const std::vector<card_module>& card_chain();

// Cards the card loop knows without offering them to a module: the end of
// the parameters, and the cards the start-up reads before the loop (the
// version and the steering cards, which the loop passes over), as
// reference tables and as names.
const std::vector<card_module>& loop_cards();
const card_names& loop_card_names();

// Every reference a card file is read against (the chain's and the loop's),
// for the readers of numbers, which take a card's unit from its row.
const card_references& card_file_references();

// The names of a reference's cards that are read from the card file
// itself, keywords and synonyms, in table order.
card_names top_level_names(card_table cards);

// The blocks (as the rows name them: "BOUNDARY_BEGIN", "BOUNDARY_BEGIN /
// WSE_BEGIN") one of whose cards is named `word`, when no card of the card
// file itself is: such a line met by the card loop stands outside its
// block. Empty for any other word.
std::vector<std::string_view> blocks_of_block_card(std::string_view word);

// The known card name nearest to `word` by edit distance (insertions,
// deletions and substitutions of one character); the first in chain order
// on a tie. Names are compared in the 37 characters the card loop reads.
std::string nearest_card_name(std::string_view word);

}  // namespace xur
