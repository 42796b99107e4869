/*
 * Describes the friction cards as constant data: names, kinds of value, defaults and option words.
 * Reading a card does not go through these rows: fric_cards compares the keyword with its own
 * lists of names and stores the value in friction_state. The rows come in when an option word
 * matches nothing, as unknown_option then takes the card's options from here for the message that
 * stops the run.
 */
#pragma once
// The friction cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

// Each row gives the main name, then its other spellings separated by blanks. A name added here
// must also go into fric_cards, or the card is not claimed. The defaults shown repeat what
// fric_default sets, such as 0.65 and QUAD, so the two change together. Option words stand in the
// order of their codes: DATA13 is third here and has index 3 in wavcur_model_names, which becomes
// wavcur_model.
inline constexpr card_ref friction_card_table[] = {
    {"USE_WALL_FRICTION_TERMS", "USE_WALL_FRICTION", card_value::on_off, "", "ON", "Friction at the walls (faces to dry or inactive cells)."},
    {"WALL_FRICTION_FACTOR", "", card_value::real, "", "1", "Factor on the wall friction."},
    {"MANNINGS_N_DATASET", "MANNING_N_DATASET MANNINGS_DATASET MANNNING_DATASET", card_value::dataset, "", "", "Manning's n per cell (default file: the grid file)."},
    {"MANNINGS_N_CONSTANT", "MANNINGS_N_VALUE", card_value::real, "", "", "One Manning's n for every cell (s/m^(1/3)).", {}, {}, {}, card_range::at_least_zero},
    {"BOTTOM_FRICTION_COEF_DATASET", "BOTTOM_FRICTION_DATASET FRICTION_COEFFICIENT_DATASET", card_value::dataset, "", "", "Bottom drag coefficient per cell (default file: the grid file)."},
    {"BOTTOM_FRICTION_COEF_CONSTANT", "BOTTOM_FRICTION_CONSTANT FRICTION_COEFFICIENT_CONSTANT BOTTOM_FRICTION_COEF_VALUE BOTTOM_FRICTION_VALUE FRICTION_COEFFICIENT_VALUE", card_value::real, "", "", "One bottom drag coefficient for every cell.", {}, {}, {}, card_range::at_least_zero},
    {"LINEAR_BOTTOM_FRICTION_COEF_CONSTANT", "LINEAR_FRICTION_COEF_CONSTANT", card_value::real, "", "", "One linear bottom friction coefficient for every cell."},
    {"ROUGHNESS_HEIGHT_DATASET", "ROUGHNESS_DATASET", card_value::dataset, "", "", "Bed roughness height per cell (default file: the grid file)."},
    {"ROUGHNESS_HEIGHT_CONSTANT", "ROUGHNESS_CONSTANT ROUGHNESS_HEIGHT_VALUE ROUGHNESS_VALUE", card_value::real, "m", "", "One bed roughness height for every cell.", {}, {}, {}, card_range::positive},
    {"BED_FRICTION_COEF", "", card_value::integer, "", "", "Kind of the friction input: 1 drag coefficient, 2 Manning's n, 3 roughness height, 4 linear."},
    {"BOTTOM_FRICTION_INPUT", "", card_value::word, "", "", "Kind of the friction input.", "DRAG_COEF MANNING_COEF ROUGHNESS_HEIGHT"},
    {"FLOW_BBL_STREAMING", "", card_value::on_off, "", "OFF", "Bottom boundary layer streaming."},
    {"WAVE_BOTTOM_FRICTION_COEFFICIENT", "WAVE_BOTTOM_FRICTION_COEF", card_value::real, "", "0.65", "Wave bottom friction coefficient of the QUAD model."},
    {"WAVE-CURRENT_MEAN_STRESS", "WAVE_CURRENT_MEAN_STRESS", card_value::word, "", "QUAD", "Model of the mean bed stress under waves and current.", "QUAD DATA2 DATA13 HT91 F84 DSK88 GM79"},
    {"BED_SLOPE_FRICTION_FACTOR", "BEDSLOPE_FRICTION_FACTOR", card_value::on_off, "", "OFF", "Bed-slope factor on the bottom friction."},
};

}  // namespace xur
