/*
 * Holds the names, value kinds, default texts and descriptions of the roller cards as compile-time
 * data; roller_settings.cpp takes the option list of ROLLER_SCHEME from it.
 */
#pragma once
// The surface roller cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

// Names and defaults repeat those in roller_cards and roller_params, such as 0.001 for
// roller_tolerance, so a change belongs in both places.
inline constexpr card_ref roller_card_table[] = {
    {"CALC_ROLLER", "SURFACE_ROLLER ROLLER", card_value::on_off, "", "OFF", "Surface roller computed after each wave run."},
    {"ROLLER_DISSIPATION_COEFFICIENT", "ROLLER_DISSIPATION_COEF", card_value::real, "", "0.1", "Roller dissipation coefficient."},
    {"ROLLER_EFFICIENCY_COEFFICIENT", "ROLLER_EFFICIENCY_COEF", card_value::real, "", "1", "Share of the wave dissipation that feeds the roller."},
    {"ROLLER_NORM_TOLERANCE", "", card_value::real, "", "0.001", "Convergence tolerance of the roller iteration."},
    {"ROLLER_SCHEME", "ROLLER_TRANSPORT_SCHEME ROLLER_ADVECTION_SCHEME", card_value::word, "", "UPWIND1", "Transport scheme of the roller energy (LAX..., UPWIND2 or SOU..., UPWIND1); another word stops.", "UPWIND1 UPWIND2 SOU LAX"},
};

}  // namespace xur
