/*
 * Holds the reference data of the wave steering cards as a constant table, with no reading or
 * checking of input. The rows go from coupling and timing, through what the flow hands to the wave
 * model and the extrapolation distances both ways, to the dataset paths and the smoothing passes.
 * Ranges, defaults and the meaning of option words stand here as text only, so a change in how a
 * card is read has to be carried into its row by hand.
 */
#pragma once
// The steering cards, read by the start-up before the card loop (which
// passes over them), for the card chain's names and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

// Each row gives the card's name, its other spellings in one string parted by single spaces, the
// kind of value, the unit, the default and the description, so a new spelling goes inside the
// second string and not into a row of its own. The default is text even for numbers: the period
// smoothing row holds an integer card with "4", while the water level row describes its default in
// words. Being inline constexpr, the table is one object shared by all sources that include it,
// and its length follows from the rows.
inline constexpr card_ref steering_card_table[] = {
    {"XUR-WAVE_SIM_FILE", "XUR_WAVE_SIM_FILE XURWAVE_SIM_FILE WAVE_SIM_FILE", card_value::file, "", "", "Wave model simulation file; couples the wave model to the flow."},
    {"STEERING_INTERVAL", "", card_value::real, "hrs", "", "Interval between the wave runs; 0 runs the waves in every time step, and a negative one is said to be taken as not given."},
    {"TEMPORAL_WAVE_INTERPOLATION", "", card_value::on_off, "", "ON", "Wave fields interpolated in time between the wave runs."},
    {"WAVE_WATER_LEVEL", "FLOW-TO-WAVE_WATER_LEVEL FLOW_TO_WAVE_WATER_LEVEL FLOW-TO-WAVE_WATER_ELEVATION FLOW_TO_WAVE_WATER_ELEVATION", card_value::word, "", "flow level plus boundary change", "Water level handed to the wave model, by the word's first character: 1 or N none, L the flow level, 3 (or a sixth character _) the flow level plus the boundary change, else the boundary mean."},
    {"WAVE_CURRENT_VELOCITY", "FLOW-TO-WAVE_CURRENT_VELOCITY FLOW_TO_WAVE_CURRENT_VELOCITY", card_value::word, "", "flow current", "Current handed to the wave model: a word starting with 1 or N none, else the flow current."},
    {"WAVE_BED_ELEVATION", "FLOW-TO-WAVE_BED_ELEVATION FLOW_TO_WAVE_BED_ELEVATION WAVE_WATER_DEPTH FLOW-TO-WAVE_WATER_DEPTH FLOW_TO_WAVE_WATER_DEPTH FLOW_TO_WAVE_DEPTH", card_value::word, "", "flow bed", "Bed handed to the wave model, by the word's first character: 1 or N its own, L the flow bed, else its own plus the flow bed's change."},
    {"FLOW_EXTRAPOLATION_DISTANCE", "FLOW_TO_WAVE_EXTRAPOLATION_DISTANCE FLOW-TO-WAVE_EXTRAPOLATION_DISTANCE", card_value::real, "m", "0", "Distance over which flow fields are extrapolated onto the wave grid."},
    {"WAVE_EXTRAPOLATION_DISTANCE", "WAVE_TO_FLOW_EXTRAPOLATION_DISTANCE WAVE-TO-FLOW_EXTRAPOLATION_DISTANCE", card_value::real, "m", "0", "Distance over which wave fields are extrapolated onto the flow grid."},
    {"WAVE_RSTRESS_DATASET", "", card_value::words, "", "", "A file word (not used) and the path of the wave radiation stress dataset in the grid file."},
    {"WAVE_HEIGHT_DATASET", "", card_value::words, "", "", "A file word (not used) and the path of the wave height dataset."},
    {"WAVE_PERIOD_DATASET", "", card_value::words, "", "", "A file word (not used) and the path of the wave period dataset."},
    {"WAVE_DIRECTION_DATASET", "", card_value::words, "", "", "A file word (not used) and the path of the wave direction dataset."},
    {"WAVE_DISS_DATASET", "", card_value::words, "", "", "A file word (not used) and the path of the wave dissipation dataset."},
    {"WAVE_BREAKING_SMOOTHING_ITERATIONS", "WAVE_BREAKING_SMOOTHING_ITER WAVE_BREAKING_SMOOTH_ITER", card_value::integer, "", "3", "Smoothing passes over the wave breaking, 0 to 10."},
    {"WAVE_DISSIPATION_SMOOTHING_ITERATIONS", "WAVE_DISSIPATION_SMOOTHING_ITER WAVE_DISSIPATION_SMOOTH_ITER", card_value::integer, "", "3", "Smoothing passes over the wave dissipation, 0 to 10."},
    {"WAVE_STRESSES_SMOOTHING_ITERATIONS", "WAVE_STRESS_SMOOTHING_ITERATIONS WAVE_STRESSES_SMOOTHING_ITER WAVE_STRESSES_SMOOTH_ITER WAVE_STRESS_SMOOTH_ITER", card_value::integer, "", "1", "Smoothing passes over the wave stresses, 0 to 10."},
    {"WAVE_PERIOD_SMOOTHING_ITERATIONS", "WAVE_PERIOD_SMOOTHING_ITER WAVE_PERIOD_SMOOTH_ITER", card_value::integer, "", "4", "Smoothing passes over the wave period, 0 to 10."},
};

}  // namespace xur
