#pragma once
// The roller's settings through the usual module routines: defaults before
// the card loop, its cards during it, its block of the settings summary
// after every module has started.
//
// Cards (the keyword compared whole and case-sensitively):
//   CALC_ROLLER, SURFACE_ROLLER, ROLLER           ON or OFF    roller_on
//   ROLLER_DISSIPATION_COEFFICIENT, _COEF         real         roller_diss_coef
//   ROLLER_EFFICIENCY_COEFFICIENT, _COEF          real         roller_efficiency
//   ROLLER_NORM_TOLERANCE                         real         roller_tolerance
//   ROLLER_SCHEME, ROLLER_TRANSPORT_SCHEME,
//   ROLLER_ADVECTION_SCHEME                       word         roller_scheme
// The scheme word selects LAX when it begins with "LAX", UPWIND2 when it
// begins with "UPWIND2" or "SOU", and UPWIND1 otherwise (upper case only).
// The mass-flux cards belong to the hydrodynamic cards.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void roller_default(model_run& run);
// True when the keyword is one of the roller's cards (and it was read).
bool roller_cards(model_run& run, card_stream& cards, const std::string& keyword);
void roller_print(model_run& run);

}  // namespace xur
