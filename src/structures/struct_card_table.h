/*
 * Holds the reference text of the structure cards as constant data; nothing here reads or checks a
 * card. The cards that open a structure come first, then the keywords inside each block, down to
 * the block's end card. The one-line cards and the rubble-mound block match their keywords in
 * struct_cards.cpp without consulting this table, so a keyword, unit or order of values changed
 * there has to be changed here by hand as well. Being an inline constant, the table can be
 * included in several source files and remains a single object.
 */
#pragma once
// The structures module's cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

// An entry gives the keyword, further keywords that share its text, the kind of value, the unit,
// the default, the description, the accepted words, the enclosing block and a note on grids;
// trailing fields may be left off. A keyword alone does not identify an entry: CELLS stands in the
// gate, weir and culvert blocks, and TYPE takes numbers for weirs but words for culverts, so a
// search must compare the block too. Nested blocks are written as a path, as in "TIDE_GATE_BEGIN /
// SCHEDULE_BEGIN". An empty block means that the card stands on its own in the card file.
inline constexpr card_ref struct_card_table[] = {
    {"TIDE_GATE", "", card_value::numbers, "", "", "Tide gates on one line: count (0 or more), cumulative cell offsets, cells, distribution and gate values.", "", "", "Acts on Cartesian and telescoping grids; on a mesh it stops the run, which names a culvert as what joins two cells there."},
    {"TIDE_GATE_OPERATION_SCHEDULE", "", card_value::numbers, "", "", "Operation types and control values of the tide gates (after TIDE_GATE)."},
    {"TIDE_GATE_BEGIN", "", card_value::block, "", "", "Opens a tide gate block, ended by TIDE_GATE_END.", "", "", "Acts on Cartesian and telescoping grids; on a mesh it stops the run, which names a culvert as what joins two cells there."},
    {"WEIR", "", card_value::numbers, "", "", "Weirs on one line: count (0 or more), cumulative cell offsets, cells, distribution and weir values.", "", "", "Acts on Cartesian and telescoping grids; on a mesh it stops the run, which names a culvert as what joins two cells there."},
    {"WEIR_BEGIN", "", card_value::block, "", "", "Opens a weir block, ended by WEIR_END.", "", "", "Acts on Cartesian and telescoping grids; on a mesh it stops the run, which names a culvert as what joins two cells there."},
    {"CULVERT", "", card_value::numbers, "", "", "Culverts on one line: count (0 or more) and the culverts' values."},
    {"CULVERT_BEGIN", "", card_value::block, "", "", "Opens a culvert block, ended by CULVERT_END. A culvert joins any two cells of any grid kind; its flow is printed every step on the console and in the diagnostic file (\"   Culvert    1 Flow     0.12345 m^3/s\", positive from its first cell to its second), and no flow file is written for it."},
    {"RUBBLE_MOUND", "", card_value::numbers, "", "", "Rubble mounds on one line: count (0 or more), cells and the mounds' values."},
    {"RUBBLE_MOUND_BEGIN", "", card_value::block, "", "", "Opens the rubble-mound block of cell datasets or constants."},
    // A tide gate block: the counts first, then one value per gate or per cell.
    {"NUMBER_TIDE_GATE", "", card_value::integer, "", "", "Number of tide gates (first).", "", "TIDE_GATE_BEGIN"},
    {"NUM_CELL_TIDE_GATE", "", card_value::numbers, "", "", "Number of cells of each gate.", "", "TIDE_GATE_BEGIN"},
    {"CELLS", "", card_value::numbers, "", "", "The gates' cells, gate after gate.", "", "TIDE_GATE_BEGIN"},
    {"DISTRIBUTION_COEFFICIENT", "", card_value::numbers, "", "", "Distribution coefficient of each cell: the factor of the cell's share of its gate's discharge (1: the cell passes the gate's flow across its whole face).", "", "TIDE_GATE_BEGIN"},
    {"ORIENTATION", "", card_value::numbers, "", "", "Orientation of each gate: the side of its cells towards which its positive flow goes, 1 north, 2 east, 3 south, 4 west (the faces of a Cartesian or telescoping grid); the water comes from the opposite side.", "", "TIDE_GATE_BEGIN"},
    {"FLOW_COEFFICIENT", "", card_value::numbers, "", "", "Two flow coefficients of each gate: the first for flow towards its orientation, the second for flow against it.", "", "TIDE_GATE_BEGIN"},
    {"OPEN_HEIGHT", "", card_value::numbers, "m", "", "Opening height of each gate (m).", "", "TIDE_GATE_BEGIN"},
    {"BOTTOM_ELEVATION", "", card_value::numbers, "m", "", "Bottom elevation of each gate (m).", "", "TIDE_GATE_BEGIN"},
    {"METH", "", card_value::numbers, "", "", "Method of each gate: 1, the gate's discharge law sets the flow through its open cells (reported in fort.107); 2, the flow crosses its open cells freely against a Manning friction of n = distribution x flow coefficient (reported in fort.207). Comes after ORIENTATION.", "", "TIDE_GATE_BEGIN"},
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
    {"DISTRIBUTION_COEFFICIENT", "", card_value::numbers, "", "", "Distribution coefficient of each cell: the factor of the cell's share of its weir's discharge (1: the cell passes the weir's flow across its whole face).", "", "WEIR_BEGIN"},
    {"ORIENTATION", "", card_value::numbers, "", "", "Orientation of each weir: the side of its cells towards which its positive flow goes, 1 north, 2 east, 3 south, 4 west (the faces of a Cartesian or telescoping grid); the water comes from the opposite side.", "", "WEIR_BEGIN"},
    {"TYPE", "", card_value::numbers, "", "", "Type code of each weir: read and kept, it changes nothing in the run (the crest, the coefficients and METH make the weir).", "", "WEIR_BEGIN"},
    {"FLOW_COEFFICIENT", "", card_value::numbers, "", "", "Two flow coefficients of each weir: the first for flow towards its orientation, the second for flow against it.", "", "WEIR_BEGIN"},
    {"CREST_ELEVATION", "", card_value::numbers, "m", "", "Crest elevation of each weir (m): the bed of its cells is raised to it.", "", "WEIR_BEGIN"},
    {"METH", "", card_value::numbers, "", "", "Method of each weir: 1, the weir law q = C sqrt(g) H^1.5 (1 - exp(-8.5 dh/H)) per metre of face sets the flow through its cells (C the flow coefficient times the cell's distribution coefficient, H the head over the crest, dh the fall across the weir; reported in fort.108); 2, the flow crosses its cells freely against a Manning friction of n = distribution x flow coefficient (reported in fort.208). Comes after ORIENTATION.", "", "WEIR_BEGIN"},
    {"WEIR_END", "", card_value::none, "", "", "Ends the weir block.", "", "WEIR_BEGIN"},
    // A culvert block: one value per culvert.
    {"NUMBER_CULVERTS", "", card_value::integer, "", "", "Number of culverts (first).", "", "CULVERT_BEGIN"},
    {"CELLS", "", card_value::numbers, "", "", "The two cells of each culvert, culvert after culvert: end 1, then end 2 (its flow is positive from end 1 to end 2).", "", "CULVERT_BEGIN"},
    {"TYPE", "", card_value::words, "", "box", "Shape of each culvert: a word starting with CIR is circular, any other a box.", "", "CULVERT_BEGIN"},
    {"FLAP_GATE", "", card_value::words, "", "OFF", "Flap gate of each culvert: ON lets water pass from end 1 to end 2 only, OFF either way; another word is warned of and leaves the culvert's gate as it was.", "ON OFF", "CULVERT_BEGIN"},
    {"RADIUS", "", card_value::numbers, "m", "", "Radius of each culvert (m); sets the width too.", "", "CULVERT_BEGIN"},
    {"WIDTH", "", card_value::numbers, "m", "", "Width of each culvert (m); sets the radius too.", "", "CULVERT_BEGIN"},
    {"HEIGHT", "", card_value::numbers, "m", "", "Height of each culvert (m).", "", "CULVERT_BEGIN"},
    {"LENGTH", "", card_value::numbers, "m", "", "Length of each culvert (m).", "", "CULVERT_BEGIN"},
    {"DARCY_FRICTION_FACTOR", "", card_value::numbers, "", "0.04", "Darcy friction factor of each culvert.", "", "CULVERT_BEGIN"},
    {"MANNINGS_COEFFICIENT", "", card_value::numbers, "", "0.02", "Manning's n of each culvert.", "", "CULVERT_BEGIN"},
    {"INVERT_ELEVATIONS", "", card_value::numbers, "m", "", "Invert elevations at both ends of each culvert (m).", "", "CULVERT_BEGIN"},
    {"ENTRY_HEAD_LOSSES", "", card_value::numbers, "", "0.5", "Entry head losses at both ends of each culvert.", "", "CULVERT_BEGIN"},
    {"EXIT_HEAD_LOSSES", "", card_value::numbers, "", "0.5", "Exit head losses at both ends of each culvert.", "", "CULVERT_BEGIN"},
    {"OUTFLOW_ANGLES", "", card_value::numbers, "deg", "", "Outflow angles at end 1 and end 2 of each culvert (deg): the direction of the jet leaving the culvert into that end's cell, counter-clockwise from the grid's x axis (0 along x, 90 along y); its momentum is added to that cell. An angle outside 0 to 360 gives the jet no momentum.", "", "CULVERT_BEGIN"},
    {"CULVERT_END", "", card_value::none, "", "", "Ends the culvert block.", "", "CULVERT_BEGIN"},
    {"RUBBLE_MOUND_DATASET", "", card_value::dataset, "", "", "Dataset marking the rubble-mound cells: positive in a mound cell. On a mesh, as every dataset there, a value per node: an element whose nodes' mean is positive is a mound (the other datasets likewise give each element the mean of its nodes).", "", "RUBBLE_MOUND_BEGIN"},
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
