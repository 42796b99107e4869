/*
 * Describes the hot start cards as constant data, while hotstart_cards does the parsing; a card or
 * spelling added here is not read until that function tests for it too.
 */
#pragma once
// The hot start cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

// The second string holds alternate spellings separated by spaces, such as the two for
// AUTO_HOT_START_INTERVAL.
inline constexpr card_ref hotstart_card_table[] = {
    {"INITIAL_STARTUP_FILE", "INITIAL_CONDITION_FILE", card_value::file, "", "NONE", "Hot start file to start from; DEFAULT or NONE is a cold start.", "DEFAULT NONE"},
    {"INITIAL_CONDITION_TIME", "", card_value::real, "hrs", "", "Time of the initial condition in the hot start file."},
    {"INITIAL_CONDITION_DATE_TIME", "", card_value::date_time, "", "", "Date and time of the initial condition in the hot start file."},
    {"HOT_START_OUTPUT_FILE", "HOT_START_FILE", card_value::file, "", "Hot_Start.h5", "Hot start file to write."},
    {"HOT_START_TIME", "", card_value::real, "hrs", "", "Model time of a single hot start output."},
    {"AUTO_HOT_START_INTERVAL", "HOT_START_INTERVAL HOT_START_OUTPUT_INTERVAL", card_value::real, "hrs", "", "Interval of recurring hot start output (above 0)."},
};

}  // namespace xur
