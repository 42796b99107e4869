#pragma once
// The structures module's cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

inline constexpr card_ref struct_card_table[] = {
    {"TIDE_GATE", "", card_value::numbers, "", "", "Tide gates on one line: count, cumulative cell offsets, cells, distribution and gate values.", "", "", "Acts on Cartesian and telescoping grids; on a mesh it stops the run, which names a culvert as what joins two cells there."},
    {"TIDE_GATE_OPERATION_SCHEDULE", "", card_value::numbers, "", "", "Operation types and control values of the tide gates (after TIDE_GATE)."},
    {"TIDE_GATE_BEGIN", "", card_value::block, "", "", "Opens a tide gate block, ended by TIDE_GATE_END.", "", "", "Acts on Cartesian and telescoping grids; on a mesh it stops the run, which names a culvert as what joins two cells there."},
    {"WEIR", "", card_value::numbers, "", "", "Weirs on one line: count, cumulative cell offsets, cells, distribution and weir values.", "", "", "Acts on Cartesian and telescoping grids; on a mesh it stops the run, which names a culvert as what joins two cells there."},
    {"WEIR_BEGIN", "", card_value::block, "", "", "Opens a weir block, ended by WEIR_END.", "", "", "Acts on Cartesian and telescoping grids; on a mesh it stops the run, which names a culvert as what joins two cells there."},
    {"CULVERT", "", card_value::numbers, "", "", "Culverts on one line: count and the culverts' values."},
    {"CULVERT_BEGIN", "", card_value::block, "", "", "Opens a culvert block, ended by CULVERT_END."},
    {"RUBBLE_MOUND", "", card_value::numbers, "", "", "Rubble mounds on one line: count, cells and the mounds' values."},
    {"RUBBLE_MOUND_BEGIN", "", card_value::block, "", "", "Opens the rubble-mound block of cell datasets or constants."},
    // A tide gate block: the counts first, then one value per gate or per cell.
    {"NUMBER_TIDE_GATE", "", card_value::integer, "", "", "Number of tide gates (first).", "", "TIDE_GATE_BEGIN"},
    {"NUM_CELL_TIDE_GATE", "", card_value::numbers, "", "", "Number of cells of each gate.", "", "TIDE_GATE_BEGIN"},
    {"CELLS", "", card_value::numbers, "", "", "The gates' cells, gate after gate.", "", "TIDE_GATE_BEGIN"},
    {"DISTRIBUTION_COEFFICIENT", "", card_value::numbers, "", "", "Distribution coefficient of each cell.", "", "TIDE_GATE_BEGIN"},
    {"ORIENTATION", "", card_value::numbers, "", "", "Orientation of each gate.", "", "TIDE_GATE_BEGIN"},
    {"FLOW_COEFFICIENT", "", card_value::numbers, "", "", "Two flow coefficients of each gate.", "", "TIDE_GATE_BEGIN"},
    {"OPEN_HEIGHT", "", card_value::numbers, "m", "", "Opening height of each gate (m).", "", "TIDE_GATE_BEGIN"},
    {"BOTTOM_ELEVATION", "", card_value::numbers, "m", "", "Bottom elevation of each gate (m).", "", "TIDE_GATE_BEGIN"},
    {"METH", "", card_value::numbers, "", "", "Method of each gate.", "", "TIDE_GATE_BEGIN"},
    {"SCHEDULE_BEGIN", "", card_value::block, "", "", "Opens the gates' operation schedule, ended by SCHEDULE_END.", "", "TIDE_GATE_BEGIN"},
    {"TIDE_GATE_END", "", card_value::none, "", "", "Ends the tide gate block.", "", "TIDE_GATE_BEGIN"},
    {"OPERATION_TYPE", "", card_value::words, "", "", "Operation type of each gate by its first three letters: REG regular, DES designated, EBB ebb, any other always open.", "REG DES EBB", "TIDE_GATE_BEGIN / SCHEDULE_BEGIN"},
    {"NUM_CONTROL_ELEMENT", "", card_value::numbers, "", "", "Number of control elements of each gate.", "", "TIDE_GATE_BEGIN / SCHEDULE_BEGIN"},
    {"REG_START_TIME", "REG_OPEN_FREQUENCY REG_OPEN_DURATION", card_value::real, "hrs", "", "Start, frequency and duration of the openings of a regular gate (h).", "", "TIDE_GATE_BEGIN / SCHEDULE_BEGIN"},
    {"DES_START_TIME", "DES_OPEN_DURATION", card_value::numbers, "hrs", "", "Start times and durations of the openings of a designated gate (h).", "", "TIDE_GATE_BEGIN / SCHEDULE_BEGIN"},
    {"SCHEDULE_END", "", card_value::none, "", "", "Ends the schedule.", "", "TIDE_GATE_BEGIN / SCHEDULE_BEGIN"},
    // A weir block.
    {"NUMBER_WEIRS", "", card_value::integer, "", "", "Number of weirs (first).", "", "WEIR_BEGIN"},
    {"NUM_CELL_WEIRS", "", card_value::numbers, "", "", "Number of cells of each weir.", "", "WEIR_BEGIN"},
    {"CELLS", "", card_value::numbers, "", "", "The weirs' cells, weir after weir.", "", "WEIR_BEGIN"},
    {"DISTRIBUTION_COEFFICIENT", "", card_value::numbers, "", "", "Distribution coefficient of each cell.", "", "WEIR_BEGIN"},
    {"ORIENTATION", "", card_value::numbers, "", "", "Orientation of each weir.", "", "WEIR_BEGIN"},
    {"TYPE", "", card_value::numbers, "", "", "Type of each weir.", "", "WEIR_BEGIN"},
    {"FLOW_COEFFICIENT", "", card_value::numbers, "", "", "Two flow coefficients of each weir.", "", "WEIR_BEGIN"},
    {"CREST_ELEVATION", "", card_value::numbers, "m", "", "Crest elevation of each weir (m).", "", "WEIR_BEGIN"},
    {"METH", "", card_value::numbers, "", "", "Method of each weir.", "", "WEIR_BEGIN"},
    {"WEIR_END", "", card_value::none, "", "", "Ends the weir block.", "", "WEIR_BEGIN"},
    // A culvert block: one value per culvert.
    {"NUMBER_CULVERTS", "", card_value::integer, "", "", "Number of culverts (first).", "", "CULVERT_BEGIN"},
    {"CELLS", "", card_value::numbers, "", "", "The two cells of each culvert.", "", "CULVERT_BEGIN"},
    {"TYPE", "", card_value::words, "", "box", "Shape of each culvert: a word starting with CIR is circular, any other a box.", "", "CULVERT_BEGIN"},
    {"FLAP_GATE", "", card_value::words, "", "OFF", "Flap gate of each culvert: ON or OFF.", "", "CULVERT_BEGIN"},
    {"RADIUS", "", card_value::numbers, "m", "", "Radius of each culvert (m); sets the width too.", "", "CULVERT_BEGIN"},
    {"WIDTH", "", card_value::numbers, "m", "", "Width of each culvert (m); sets the radius too.", "", "CULVERT_BEGIN"},
    {"HEIGHT", "", card_value::numbers, "m", "", "Height of each culvert (m).", "", "CULVERT_BEGIN"},
    {"LENGTH", "", card_value::numbers, "m", "", "Length of each culvert (m).", "", "CULVERT_BEGIN"},
    {"DARCY_FRICTION_FACTOR", "", card_value::numbers, "", "0.04", "Darcy friction factor of each culvert.", "", "CULVERT_BEGIN"},
    {"MANNINGS_COEFFICIENT", "", card_value::numbers, "", "0.02", "Manning's n of each culvert.", "", "CULVERT_BEGIN"},
    {"INVERT_ELEVATIONS", "", card_value::numbers, "m", "", "Invert elevations at both ends of each culvert (m).", "", "CULVERT_BEGIN"},
    {"ENTRY_HEAD_LOSSES", "", card_value::numbers, "", "0.5", "Entry head losses at both ends of each culvert.", "", "CULVERT_BEGIN"},
    {"EXIT_HEAD_LOSSES", "", card_value::numbers, "", "0.5", "Exit head losses at both ends of each culvert.", "", "CULVERT_BEGIN"},
    {"OUTFLOW_ANGLES", "", card_value::numbers, "deg", "", "Outflow angles at both ends of each culvert (deg).", "", "CULVERT_BEGIN"},
    {"CULVERT_END", "", card_value::none, "", "", "Ends the culvert block.", "", "CULVERT_BEGIN"},
    {"RUBBLE_MOUND_DATASET", "", card_value::dataset, "", "", "Dataset marking the rubble-mound cells.", "", "RUBBLE_MOUND_BEGIN"},
    {"ROCK_DIAMETER_DATASET", "", card_value::dataset, "", "", "Dataset of the rock diameter.", "", "RUBBLE_MOUND_BEGIN"},
    {"ROCK_DIAMETER_CONSTANT", "", card_value::real, "m", "", "Rock diameter of every mound cell (m).", "", "RUBBLE_MOUND_BEGIN"},
    {"STRUCTURE_POROSITY_DATASET", "", card_value::dataset, "", "", "Dataset of the structure porosity.", "", "RUBBLE_MOUND_BEGIN"},
    {"STRUCTURE_POROSITY_CONSTANT", "", card_value::real, "", "", "Porosity of every mound cell.", "", "RUBBLE_MOUND_BEGIN"},
    {"STRUCTURE_BASE_DEPTH_DATASET", "", card_value::dataset, "", "", "Dataset of the structure's base depth.", "", "RUBBLE_MOUND_BEGIN"},
    {"STRUCTURE_BASE_DEPTH_CONSTANT", "", card_value::real, "m", "", "Base depth of every mound cell (m).", "", "RUBBLE_MOUND_BEGIN"},
    {"FORCHHEIMER_COEFF_METHOD_DATASET", "", card_value::dataset, "", "", "Dataset of the Forchheimer coefficient method.", "", "RUBBLE_MOUND_BEGIN"},
    {"FORCHHEIMER_COEFF_METHOD", "", card_value::real, "", "", "Forchheimer coefficient method of every mound cell.", "", "RUBBLE_MOUND_BEGIN"},
    {"RUBBLE_MOUND_END", "", card_value::none, "", "", "Ends the rubble-mound block.", "", "RUBBLE_MOUND_BEGIN"},
};

}  // namespace xur
