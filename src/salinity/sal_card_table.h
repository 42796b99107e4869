/*
 * Describes each salinity card as constant data, while the reading itself is done by string
 * comparisons in sal_cards and boundary_block. A new or renamed card therefore has to change both
 * here and there; boundary_block also hands this table to the block walk as its keywords.
 */
#pragma once
// The salinity cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

// The second field is an alias, which sal_cards or the block's end list must also accept. Defaults
// are text: sal_default takes the values from sal_params itself, so editing "35" here leaves them
// unchanged. Rows ending in SALINITY_BOUNDARY_BEGIN belong inside that block, the name
// boundary_block passes as block.within. WATER_SALINITY and SALINITY_IC_CONSTANT set the same
// value, so the later card wins.
inline constexpr card_ref sal_card_table[] = {
    {"CALC_SALINITY", "", card_value::on_off, "", "OFF", "Salinity transport."},
    {"WATER_SALINITY", "", card_value::real, "ppt", "35", "Salinity of the water (also the constant initial salinity)."},
    {"SALINITY_SCHMIDT_NUMBER", "", card_value::real, "", "1", "Schmidt number: the diffusivity is the eddy viscosity over it.", {}, {}, {}, card_range::positive},
    {"SALT_OUT_TIMES_LIST", "", card_value::integer, "", "0", "Time list (1 to 4, 0 none) of the salinity output."},
    {"SALINITY_MAX_ITERATIONS", "SALINITY_MAX_ITER", card_value::integer, "", "30", "Iterations of the salinity solve."},
    {"SALINITY_IC_CONSTANT", "SALINITY_IC", card_value::real, "ppt", "35", "Constant initial salinity."},
    {"SALINITY_IC_DATASET", "", card_value::dataset, "", "", "Dataset of the initial salinity (default file: the grid file)."},
    {"SALINITY_IC_ASCII", "SALINITY_IC_SCATTERSET", card_value::file, "", "", "Scatter set file of the initial salinity."},
    {"SALINITY_CELLSTRING", "", card_value::words, "", "", "A word and a name, not used; kept for older card files."},
    {"SALINITY_BOUNDARY_BEGIN", "", card_value::block, "", "", "An older top-level block, ended by SALINITY_BOUNDARY_END, read and not used (a run with salinity warns): a boundary's salinity is given by the SALINITY_BLOCK sub-block of its BOUNDARY_BEGIN block. A keyword that is not one of the block's cards stops the run, naming the line and the nearest card."},
    {"SALINITY_CURVE", "", card_value::dataset, "", "", "Read and not used (default file: the parameters file).", "", "SALINITY_BOUNDARY_BEGIN"},
    {"SALINITY_CONSTANT", "", card_value::real, "ppt", "", "Read and not used (ppt).", "", "SALINITY_BOUNDARY_BEGIN"},
    {"SALINITY_BOUNDARY_END", "SALT_BOUNDARY_END", card_value::none, "", "", "Ends the salinity block.", "", "SALINITY_BOUNDARY_BEGIN"},
};

}  // namespace xur
