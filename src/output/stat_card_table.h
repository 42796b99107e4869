/*
 * Holds constant data only, one row per statistics card with its name, second name if it has one,
 * value kind, unit, default and description; no card is read here.
 */
#pragma once
// The statistics cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

// Entries are matched by position: the two empty strings in the HYDRO_STATISTICS row keep its mesh
// note in the right member, and shorter rows leave the trailing members at their defaults.
inline constexpr card_ref stat_card_table[] = {
    {"GLOBAL_STATISTICS", "", card_value::numbers, "hrs", "OFF", "Statistics of every group: optional start, end and interval with a time unit."},
    {"HYDRO_STATISTICS", "FLOW_STATISTICS", card_value::numbers, "hrs", "OFF", "Flow statistics: optional start, end and interval with a time unit.", "", "", "On a mesh the Courant, Froude and grid-quality datasets are not written (they need the cell sizes of a Cartesian grid)."},
    {"SEDIMENT_STATISTICS", "SED_STATISTICS", card_value::numbers, "hrs", "OFF", "Sediment statistics: optional start, end and interval with a time unit."},
    {"SALINITY_STATISTICS", "SALT_STATISTICS", card_value::numbers, "hrs", "OFF", "Salinity statistics: optional start, end and interval with a time unit."},
    {"WAVE_STATISTICS", "", card_value::numbers, "hrs", "OFF", "Accepted; wave statistics are not computed: a warning says so, and neither the statistics file nor the summary holds their group."},
};

}  // namespace xur
