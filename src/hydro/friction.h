#pragma once
// Bottom and wall friction: the settings (defaults, cards, summary) and
// the per-cell roughness and bed stress.
//
// fric_init makes the per-cell arrays once the grid is known and fills the
// roughness the cards give (a constant, or time step 1 of a dataset). Each
// fric_update then derives, for every active cell, the two other
// descriptions of the roughness (drag coefficient, Manning's n, roughness
// length) and the mean bed stress of the current, or of the current and
// the waves by the chosen wave-current model. The records are in
// friction_state.h, the formulas in bed_friction.h and
// wave_current_stress.h.
//
// Behind this header: friction_settings.cpp, friction_update.cpp.

#include <string>

#include "frame/real.h"

namespace xur {

struct model_run;
class card_stream;

void fric_default(model_run& run);
// Claims the friction cards; false for any other keyword.
bool fric_cards(model_run& run, card_stream& cards, const std::string& keyword);
// Console and diagnostic file.
void fric_print(model_run& run);

void fric_init(model_run& run);
void fric_update(model_run& run);

// The bed-stress factor cfrict x uelwc of one point (a boundary point of the
// momentum terms) under the run's wave-current model: h depth (m), cd drag
// coefficient, z0 roughness length (m), (u, v) current, (us, vs) wave
// mass-flux velocity, worb and worbrep the near-bed orbital velocity and its
// representative value, wper period (s), wang wave direction (rad).
real wavcur_stress_point(const model_run& run, real h, real cd, real z0, real u, real v, real us, real vs,
                         real worb, real worbrep, real wper, real wang);

}  // namespace xur
