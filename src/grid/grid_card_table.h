/*
 * Describes each grid card as constant data: its keyword, other spellings, kind of value, unit,
 * default and explanation, and where they apply the accepted words, the block it belongs to and a
 * limit on its effect. The rows carry no behaviour: grid_cards reads the cards and hands a
 * projection block to a block reader. grid_cards compares keywords with its own literals and does
 * not consult this table, so a keyword, spelling or default changed on one side has to be changed
 * by hand on the other. Rows that belong inside a projection block name its begin card.
 */
#pragma once
// The grid module's cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

// The columns go by position: keyword, other spellings separated by blanks, value kind, unit,
// default, text, accepted words, enclosing block, note. A row may stop early, but a skipped column
// needs an empty string to hold its place, as in BATHYMETRY_DATASET, where two of them put the
// note ninth. DATUM stands twice, as a spelling of COORDINATE_DATUM in the horizontal block and as
// the keyword of the vertical datum, and UNITS likewise, so a search by name needs the block
// column as well. The array takes its length from its rows, and inline lets several sources
// include it with one shared definition.
inline constexpr card_ref grid_card_table[] = {
    {"GRID_FILE", "", card_value::file, "", "", "The grid file; a name without a folder lies beside the card file; a .2dm file is an unstructured mesh, any other a Cartesian grid in a model data file (HDF5)."},
    {"TELESCOPING", "TELESCOPING_FILE", card_value::file, "", "", "The telescoping grid file; a named file must exist."},
    {"BATHYMETRY_DATASET", "", card_value::words, "", "", "A file word, which is not read (the depths come from the grid file; a word naming another file warns), and the depth dataset path.", "", "", "Acts on Cartesian grids; on a telescoping grid or a mesh, whose files give their own depths, it warns."},
    {"GRID_CELL_TYPES", "", card_value::word, "", "", "Path of the cell types dataset.", "", "", "Acts on Cartesian grids; on a telescoping grid or a mesh, whose files give their own cells, it warns."},
    {"GRID_ANGLE", "", card_value::real, "deg", "0", "Orientation of a Cartesian grid (kept and printed as 360 minus the value)."},
    {"GRID_ORIGIN_X", "", card_value::real, "m", "0", "x coordinate of a Cartesian grid's origin.", "", "", "On a mesh, whose nodes are given in the coordinates of its projection, it moves only the coordinates of the ASCII output and the points of SALINITY_IC_ASCII."},
    {"GRID_ORIGIN_Y", "", card_value::real, "m", "0", "y coordinate of a Cartesian grid's origin.", "", "", "On a mesh, whose nodes are given in the coordinates of its projection, it moves only the coordinates of the ASCII output and the points of SALINITY_IC_ASCII."},
    {"GRID_MODIFICATION_NUMBER", "", card_value::integer, "", "0", "Number of the grid's modification, kept with the grid."},
    {"CELL_LATITUDES", "", card_value::dataset, "", "", "Dataset of the cells' latitudes (default file: the parameters file)."},
    {"CELL_LONGITUDES", "", card_value::dataset, "", "", "Dataset of the cells' longitudes (default file: the parameters file); no effect, and the run says so: the Coriolis parameter takes latitudes only."},
    {"AVERAGE_LATITUDE", "LATITUDE_AVERAGE", card_value::real, "deg", "0", "Latitude for the Coriolis parameter."},
    {"AVERAGE_LONGITUDE", "", card_value::none, "", "", "Accepted from older card files; no effect."},
    {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN", card_value::block, "", "", "Opens the horizontal projection block of the grid, ended by HORIZONTAL_PROJECTION_END (or HORIZ_PROJ_END) after at most 10 lines (comments count). Another keyword, a word its table does not hold, or a block without its end line stops the run, naming the line and the nearest name. The same block is read in the parent, tidal database and meteorological blocks."},
    {"VERTICAL_PROJECTION_BEGIN", "VERT_PROJ_BEGIN", card_value::block, "", "", "Opens the vertical projection block of the grid, ended by VERTICAL_PROJECTION_END (or VERT_PROJ_END) after at most 10 lines (comments count); the same stops as the horizontal block."},
    {"COORDINATE_DATUM", "HORIZONTAL_DATUM DATUM", card_value::word, "", "", "Horizontal datum; five characters count.", "NAD27 NAD83 LOCAL", "HORIZONTAL_PROJECTION_BEGIN"},
    {"COORDINATE_SYSTEM", "COORD_SYSTEM SYSTEM HORIZONTAL_COORDINATE_SYSTEM", card_value::word, "", "LOCAL", "Horizontal coordinate system, its name written whole.",
     "GEOGRAPHIC UTM STATE_PLANE ALBERS_CONICAL_EQUAL-AREA LAMBERT_CONFORMAL_CONIC MERCATOR POLAR_STEREOGRAPHIC POLYCONIC EQUIDISTANT_CONIC TRANSVERSE_MERCATOR STEREOGRAPHIC LAMBERT_AZIMUTHAL_EQUAL-AREA AZIMUTHAL_EQUIDISTANT GNOMONIC ORTHOGRAPHIC GENERAL_VERTICAL_NEAR-SIDE_PERSPECTIVE SINUSOIDAL EQUIRECTANGULAR MILLER_CYLINDRICAL VAN_DER_GRINTEN_I OBLIQUE_MERCATOR SPACE_OBLIQUE_MERCATOR LOCAL", "HORIZONTAL_PROJECTION_BEGIN"},
    {"COORDINATE_ZONE", "ZONE", card_value::integer, "", "", "Zone of a UTM or state-plane system.", "", "HORIZONTAL_PROJECTION_BEGIN"},
    {"COORDINATE_UNITS", "HORIZONTAL_UNITS UNITS", card_value::word, "", "", "Horizontal units (US and international feet are feet).", "METERS FEET US_FEET INTL_FEET DEGREES SECONDS RADIANS", "HORIZONTAL_PROJECTION_BEGIN"},
    {"HORIZONTAL_PROJECTION_END", "HORIZ_PROJ_END", card_value::none, "", "", "Ends the horizontal projection block.", "", "HORIZONTAL_PROJECTION_BEGIN"},
    {"DATUM", "VERTICAL_DATUM", card_value::word, "", "", "Vertical datum (six characters count).", "SWL MSL MTL MLLW MLW MHHW MHW NAVD88 NGVD29 LOCAL", "VERTICAL_PROJECTION_BEGIN"},
    {"UNITS", "VERTICAL_UNITS", card_value::word, "", "", "Vertical units (six characters count).", "FEET METERS US_FEET INTL_FEET", "VERTICAL_PROJECTION_BEGIN"},
    {"OFFSET", "VERTICAL_OFFSET", card_value::real, "", "0", "Vertical offset of the datum.", "", "VERTICAL_PROJECTION_BEGIN"},
    {"VERTICAL_PROJECTION_END", "VERT_PROJ_END", card_value::none, "", "", "Ends the vertical projection block.", "", "VERTICAL_PROJECTION_BEGIN"},
};

}  // namespace xur
