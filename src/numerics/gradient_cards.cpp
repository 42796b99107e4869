/*
 * Turns the spatial derivative cards into the der_settings of a run. der_default resets the
 * settings and has to come before the cards, which der_cards then handles one keyword at a time,
 * returning true once a card is dealt with. Words are matched against the name lists here, while
 * the choices reported for an unknown word come from the card table.
 */
#include "numerics/gradient_cards.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "numerics/gradient_card_table.h"
#include "run/model_run.h"

namespace xur {

// The order must follow the gradient_method enumeration, because the fallback warning picks its
// name by casting the method to an index.
const std::array<std::string, 9> der_method_names = {"HYBRID ", "CBGG   ", "CBGGCR ", "CBGGFR ", "CBGGLR ",
                                                      "NBGG   ", "CBWLSFS", "CBWLSNS", "CBFD   "};

// The position is the code stored in slope_limiter and the card reader searches this list, so
// reordering it changes what a card selects.
const std::array<std::string, 9> limiter_names = {"NONE      ", "MINMOD    ", "VAN_LEER  ",
                                                  "VAN_ALBADA", "MUSCL     ", "BJ        ",
                                                  "BJV       ", "LCD       ", "LCDV      "};

namespace {

using method = gradient_method;

// The card values of every method a card can choose.
const std::vector<std::pair<method, std::vector<std::string>>> method_values = {
    {method::cell_based_green_gauss, {"CBGG", "CELL-BASED_GREEN-GAUSS", "CELL_BASED_GREEN_GAUSS"}},
    {method::cell_based_green_gauss_cell_reconstruction, {"CBGGCR", "CELL-BASED_GREEN-GAUSS_CELL-RECON"}},
    {method::cell_based_green_gauss_face_reconstruction, {"CBGGFR", "CELL-BASED_GREEN-GAUSS_FACE-RECON"}},
    {method::cell_based_green_gauss_linear, {"CBGGLR", "CELL-BASED_GREEN-GAUSS_LINEAR"}},
    {method::node_based_green_gauss, {"NBGG", "NODE-BASED_GREEN-GAUSS"}},
    {method::cell_based_weighted_least_squares, {"CBWLSFS", "CELL-BASED_WEIGHTED-LEAST-SQUARES"}},
    {method::extended_cell_based_least_squares, {"CBWLSNS", "EXTENDED_CELL-BASED_LEAST-SQUARES"}},
    {method::cell_based_finite_difference, {"CBFD", "CELL-BASED_FINITE-DIFFERENCE"}},
};

// Methods with a coefficient scheme of their own.
bool has_scheme(method m) {
  // A method that gains a coefficient scheme must be added here, or its card keeps being replaced
  // by CBGG.
  return m == method::cell_based_green_gauss || m == method::cell_based_green_gauss_cell_reconstruction ||
         m == method::cell_based_weighted_least_squares || m == method::cell_based_finite_difference;
}

}  // namespace

// Assigning a fresh object discards any card values read earlier.
void der_default(model_run& run) { run.der_settings = der_settings{}; }

bool der_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  der_settings& s = run.der_settings;
  // All four spellings share this branch, and an unknown word is looked up in the card table under
  // the first one.
  if (keyword == "SPATIAL_DERIVATIVE_METHOD" || keyword == "SPATIAL_DERIVATIVE_SCHEME" ||
      keyword == "SPATIAL_DERIVATIVE" || keyword == "SPATIAL_DERIVATIVES") {
    std::string word;
    card_word(run.diag, cards, word, keyword_length);
    for (const auto& [m, values] : method_values) {
      if (std::find(values.begin(), values.end(), word) == values.end()) continue;
      if (!has_scheme(m)) {
        // No coefficient scheme exists for these: every gradient would be 0.
        diag_warning(run.diag,
                     "Spatial derivative method " +
                         std::string(rtrim(der_method_names[static_cast<std::size_t>(m)])) + " is not available",
                     "  CBGG is used instead");
        // method_read is left as it was on this path; it is set only when the requested method
        // itself is taken.
        s.der_method = method::cell_based_green_gauss;
        return true;
      }
      s.der_method = m;
      s.method_read = true;
      return true;
    }
    // A fatal stop like any other: the diagnostic file keeps it too.
    card_unknown_option(run.diag, cards,
                        std::vector<std::string>{"Invalid spatial derivative method or scheme: " + word,
                                                 "  Card: " + cards.line()},
                        word,
                        card_options(table_of(gradient_card_table), "SPATIAL_DERIVATIVE_METHOD"));
  }
  if (keyword == "INVERSE_DISTANCE_POWER") {
    int p = 0;
    card_integer(run.diag, cards, p);
    // Out-of-range powers are clamped rather than refused: 5 becomes 2 and -1 becomes 0, and the
    // difference from p triggers the warning.
    s.inv_dist_power = std::max(0, std::min(p, 2));
    if (s.inv_dist_power != p) {
      diag_warning(run.diag, "INVERSE_DISTANCE_POWER " + std::to_string(p) + " is outside 0 to 2",
                   "  " + std::to_string(s.inv_dist_power) + " is used");
    }
    return true;
  }
  if (keyword == "SLOPE_LIMITER") {
    std::string word;
    card_word(run.diag, cards, word, keyword_length);
    // The bound is the last index of limiter_names and must grow with it. Names are trimmed
    // because they are blank-filled; MUSCL matches at 4.
    for (int code = 0; code <= 8; ++code) {
      if (word == rtrim(limiter_names[static_cast<std::size_t>(code)])) {
        s.slope_limiter = code;
        return true;
      }
    }
    // A limiter word of no limiter stops as any unknown option word does.
    card_unknown_option(run.diag, cards, keyword, word, card_options(table_of(gradient_card_table), keyword));
  }
  // Tells the caller that the keyword is not one of these cards.
  return false;
}

}  // namespace xur
