#pragma once
// The hydrodynamic parameters' defaults and cards: water properties,
// depths, wetting and drying, the clock (time step, start date, duration,
// ramp), turbulence, mass fluxes, the solution scheme and the controls of
// the outer iteration.

#include <string>

namespace xur {

struct model_run;
class card_stream;

// Stores every default of the hydrodynamic parameters, the clock's card
// fields, the advection scheme and the per-equation counts and relaxation.
void hydro_default(model_run& run);

// Claims the hydrodynamic keywords and reads their values from the card's
// own line; false (nothing changed) for any other keyword.
bool hydro_cards(model_run& run, card_stream& cards, const std::string& keyword);

}  // namespace xur
