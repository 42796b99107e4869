/*
 * Holds constant descriptions of the boundary keywords and no parsing code: bnd_card compares
 * keywords with its own string literals, while bnd_block_cards passes this table to the block walk
 * as its keyword list.
 */
#pragma once
// The boundary module's cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

// A row gives the keyword, its synonyms in one space-separated string, the kind of value, and
// further text such as the default and a description. A new or renamed keyword or synonym must
// also go into the comparisons in bnd_card, since a row here does not make that function accept
// it; HARMONICS_BEGIN, for example, is spelled out in both places. Ranges in the descriptions are
// text only: the 0 to 100 of the damping is applied by card_clamped in bnd_card, so both must
// change together.
inline constexpr card_ref bnd_card_table[] = {
    {"BOUNDARY_VELOCITY_DAMPING", "VELOCITY_DAMPING", card_value::real, "", "0", "Damping of the boundary velocities, 0 to 100."},
    {"BOUNDARY_BEGIN", "", card_value::block, "", "", "Opens a boundary block (cell string and its forcing), ended by BOUNDARY_END."},
    {"QDRIVER_CELLSTRING", "", card_value::dataset, "", "", "Flow-rate boundary: the string's file (h5, 2dm or bid) and its path or identifier; the forcing from the same place."},
    {"TIDAL_CELLSTRING", "", card_value::dataset, "", "", "Tidal boundary with nodal corrections: the string's file and its path or identifier."},
    {"TIDAL_CONSTITUENTS_BEGIN", "", card_value::block, "", "", "Opens the list of tidal constituents (name, amplitude, phase) of a tidal boundary."},
    {"TIDAL_CONSTITUENTS_END", "", card_value::none, "", "", "Ends a list of tidal constituents that ended at its line limit."},
    {"HARMONIC_CELLSTRING", "", card_value::dataset, "", "", "Harmonic boundary (no nodal corrections): the string's file and its path or identifier."},
    {"HARMONIC_BEGIN", "HARMONICS_BEGIN HARMONIC_COMPONENTS_BEGIN", card_value::block, "", "", "Opens the list of harmonic components (period, amplitude, phase)."},
    {"HARMONIC_END", "HARMONICS_END HARMONIC_COMPONENTS_END", card_value::none, "", "", "Ends a list of harmonic components.", "", "HARMONIC_BEGIN"},
    {"TIDAL_CORRECTIONS", "", card_value::on_off, "", "ON", "Nodal corrections of the last tidal boundary."},
    {"HDRIVER_CELLSTRING", "", card_value::dataset, "", "", "Water-level boundary: the string's file and its path or identifier; the forcing from the same place."},
    {"MULTI_HDRIVER_CELLSTRING", "", card_value::dataset, "", "", "Water-level boundary varying along the string (file and path)."},
    {"MULTI_VDRIVER_CELLSTRING", "MULTI_HVDRIVER_CELLSTRING", card_value::dataset, "", "", "Water-level and velocity boundary varying along the string (file and path)."},
    {"CROSS-SHORE_CELLSTRING", "CROSS_SHORE_CELLSTRING", card_value::dataset, "", "", "Cross-shore boundary string (file and path or identifier)."},
};

}  // namespace xur
