/*
 * Describes the three spatial derivative cards as constant data: names, alternative spellings,
 * value kinds, defaults, accepted words and help text.
 */
#pragma once
// The spatial derivative cards, for the card chain and docs/cards.md.

#include "frame/card_reference.h"

namespace xur {

// The card reader looks up the accepted words here by card name when it reports an unknown option,
// but recognises words from its own lists. A new method or limiter word therefore has to be added
// in both places, or the reported choices and the accepted ones drift apart.
inline constexpr card_ref gradient_card_table[] = {
    {"SPATIAL_DERIVATIVE_METHOD", "SPATIAL_DERIVATIVE_SCHEME SPATIAL_DERIVATIVE SPATIAL_DERIVATIVES", card_value::word, "", "CBGGCR", "Gradient method; CBGGFR, CBGGLR, NBGG and CBWLSNS fall back to CBGG with a warning, an unknown word stops.", "CBGG CELL-BASED_GREEN-GAUSS CELL_BASED_GREEN_GAUSS CBGGCR CELL-BASED_GREEN-GAUSS_CELL-RECON CBGGFR CELL-BASED_GREEN-GAUSS_FACE-RECON CBGGLR CELL-BASED_GREEN-GAUSS_LINEAR NBGG NODE-BASED_GREEN-GAUSS CBWLSFS CELL-BASED_WEIGHTED-LEAST-SQUARES CBWLSNS EXTENDED_CELL-BASED_LEAST-SQUARES CBFD CELL-BASED_FINITE-DIFFERENCE", "", "CBGGCR acts on telescoping grids and meshes (with SKEWNESS_CORRECTION ON); on a Cartesian grid CBGG acts and CBGGCR warns. CBFD acts on Cartesian grids only and stops on the others."},
    {"INVERSE_DISTANCE_POWER", "", card_value::integer, "", "2", "Power p of the least-squares weight 1/d^p, 0 to 2."},
    {"SLOPE_LIMITER", "", card_value::word, "", "NONE", "Slope limiter of the gradients; an unknown word stops.", "NONE MINMOD VAN_LEER VAN_ALBADA MUSCL BJ BJV LCD LCDV", "", "MINMOD, VAN_LEER, VAN_ALBADA and MUSCL act on Cartesian and telescoping grids only; on a mesh they warn and the run goes on without a limiter (BJ, BJV, LCD and LCDV act on every grid kind)."},
};

}  // namespace xur
