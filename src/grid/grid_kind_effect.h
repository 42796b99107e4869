#pragma once
// Cards that act on some grid kinds only. A card read for a grid on which
// it has no effect is told once at set-up, with what acts on that grid
// instead, so that no setting the user wrote is passed over without a
// word; the module then keeps the setting the run actually uses, which is
// what its summary prints.

#include <string>

namespace xur {

struct model_run;

// The run's grid kind as the messages name it: "a Cartesian grid",
// "a telescoping grid" or "a mesh".
std::string grid_kind_phrase(const model_run& run);

// The warning, once per card:
//   WARNING: <card> has no effect on <grid kind>
//     <instead>
// `card` is the card as the user wrote it (its keyword, and its value where
// only that value has no effect); `instead` says what acts there instead.
void warn_no_effect_on_grid(model_run& run, const std::string& card, const std::string& instead);

// The grid's cards and the grid listings of the output cards, once the grid
// is read: the depth and cell-type datasets are read from a Cartesian grid
// file only (a telescoping grid and a mesh bring their own), and the
// connectivity and geometry listings are written for a mesh only.
void warn_grid_cards_without_effect(model_run& run);

}  // namespace xur
