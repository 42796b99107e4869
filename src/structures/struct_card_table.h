#pragma once
// The structures module's cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

inline constexpr card_ref struct_card_table[] = {
    {"TIDE_GATE", "", card_value::numbers, "", "", "Tide gates on one line: count, cumulative cell offsets, cells, distribution and gate values."},
    {"TIDE_GATE_OPERATION_SCHEDULE", "", card_value::numbers, "", "", "Operation types and control values of the tide gates (after TIDE_GATE)."},
    {"TIDE_GATE_BEGIN", "", card_value::block, "", "", "Opens a tide gate block, ended by TIDE_GATE_END."},
    {"WEIR", "", card_value::numbers, "", "", "Weirs on one line: count, cumulative cell offsets, cells, distribution and weir values."},
    {"WEIR_BEGIN", "", card_value::block, "", "", "Opens a weir block, ended by WEIR_END."},
    {"CULVERT", "", card_value::numbers, "", "", "Culverts on one line: count and the culverts' values."},
    {"CULVERT_BEGIN", "", card_value::block, "", "", "Opens a culvert block, ended by CULVERT_END."},
    {"RUBBLE_MOUND", "", card_value::numbers, "", "", "Rubble mounds on one line: count, cells and the mounds' values."},
    {"RUBBLE_MOUND_BEGIN", "", card_value::block, "", "", "Opens the rubble-mound block of cell datasets or constants."},
    {"RUBBLE_MOUND_DATASET", "", card_value::dataset, "", "", "Dataset marking the rubble-mound cells.", "", "RUBBLE_MOUND_BEGIN"},
    {"ROCK_DIAMETER_DATASET", "", card_value::dataset, "", "", "Dataset of the rock diameter.", "", "RUBBLE_MOUND_BEGIN"},
    {"ROCK_DIAMETER_CONSTANT", "", card_value::real, "", "", "Rock diameter of every mound cell (m).", "", "RUBBLE_MOUND_BEGIN"},
    {"STRUCTURE_POROSITY_DATASET", "", card_value::dataset, "", "", "Dataset of the structure porosity.", "", "RUBBLE_MOUND_BEGIN"},
    {"STRUCTURE_POROSITY_CONSTANT", "", card_value::real, "", "", "Porosity of every mound cell.", "", "RUBBLE_MOUND_BEGIN"},
    {"STRUCTURE_BASE_DEPTH_DATASET", "", card_value::dataset, "", "", "Dataset of the structure's base depth.", "", "RUBBLE_MOUND_BEGIN"},
    {"STRUCTURE_BASE_DEPTH_CONSTANT", "", card_value::real, "", "", "Base depth of every mound cell (m).", "", "RUBBLE_MOUND_BEGIN"},
    {"FORCHHEIMER_COEFF_METHOD_DATASET", "", card_value::dataset, "", "", "Dataset of the Forchheimer coefficient method.", "", "RUBBLE_MOUND_BEGIN"},
    {"FORCHHEIMER_COEFF_METHOD", "", card_value::real, "", "", "Forchheimer coefficient method of every mound cell.", "", "RUBBLE_MOUND_BEGIN"},
    {"RUBBLE_MOUND_END", "", card_value::none, "", "", "Ends the rubble-mound block.", "", "RUBBLE_MOUND_BEGIN"},
};

}  // namespace xur
