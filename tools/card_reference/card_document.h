#pragma once
// The card reference document (docs/cards.md) as text.

#include <string>

namespace xur {

// Every card of the chain and of the start-up, grouped by module in the
// chain's order, with the unit words of each kind of unit.
std::string card_document();

}  // namespace xur
