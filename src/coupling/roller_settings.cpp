/*
 * Fills, reads and reports the roller settings held in run.coupling.roller. roller_default must
 * run before the cards, since it overwrites the whole struct; roller_cards then changes one field
 * per recognised keyword, and roller_print writes the result to the diagnostics. The scheme word
 * passes through scheme_of, whose 0 marks an unknown word.
 */
#include "coupling/roller_settings.h"

#include "coupling/roller_card_table.h"
#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The scheme of a word, told apart by its first three characters (seven
// for the upwind schemes); 0 for a word of none.
int scheme_of(const std::string& word) {
  // Only the beginning is compared, so LAXWENDROFF selects LAX, while a bare UPWIND, an empty word
  // or lower case matches nothing.
  if (word.compare(0, 3, "LAX") == 0) return roller_lax;
  if (word.compare(0, 7, "UPWIND2") == 0 || word.compare(0, 3, "SOU") == 0) return roller_upwind2;
  if (word.compare(0, 7, "UPWIND1") == 0) return roller_upwind1;
  return 0;
}

}  // namespace

// This also clears roller_mass_flux, which other cards set, so a later call would lose their
// choice.
void roller_default(model_run& run) { run.coupling.roller = roller_params{}; }

bool roller_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  diag_state& d = run.diag;
  roller_params& r = run.coupling.roller;
  if (keyword == "CALC_ROLLER" || keyword == "SURFACE_ROLLER" || keyword == "ROLLER") {
    card_boolean(d, cards, r.roller_on);
  } else if (keyword == "ROLLER_DISSIPATION_COEFFICIENT" || keyword == "ROLLER_DISSIPATION_COEF") {
    card_real(d, cards, r.roller_diss_coef);
  } else if (keyword == "ROLLER_EFFICIENCY_COEFFICIENT" || keyword == "ROLLER_EFFICIENCY_COEF") {
    card_real(d, cards, r.roller_efficiency);
  } else if (keyword == "ROLLER_NORM_TOLERANCE") {
    card_real(d, cards, r.roller_tolerance);
  } else if (keyword == "ROLLER_SCHEME" || keyword == "ROLLER_TRANSPORT_SCHEME" ||
             keyword == "ROLLER_ADVECTION_SCHEME") {
    std::string word;
    card_word(d, cards, word, keyword_length);
    // The field already holds 0 when an unknown word is reported; the options offered come from
    // the table entry found under the main keyword, whichever alias was read.
    r.roller_scheme = scheme_of(word);
    if (r.roller_scheme == 0) {
      card_unknown_option(d, cards, keyword, word, card_options(table_of(roller_card_table), "ROLLER_SCHEME"));
    }
  } else {
    // Nothing has been taken from the card stream at this point, so the caller can still offer the
    // keyword elsewhere.
    return false;
  }
  return true;
}

void roller_print(model_run& run) {
  const roller_params& r = run.coupling.roller;
  message_lines block{""};
  if (!r.roller_on) {
    block.push_back("Roller Model:                   OFF");
  } else {
    block.push_back("Roller Model:                   ON");
    block.push_back(std::string("  Mass Flux:                    ") + (r.roller_mass_flux ? "ON" : "OFF"));
    block.push_back("  Dissipation Coefficient:     " + ff::F(r.roller_diss_coef, 6, 2));
    block.push_back("  Wave Breaking Efficiency:    " + ff::F(r.roller_efficiency, 6, 2));
    // Any value but the first two prints as UPWIND2, in line with the solver, whose default branch
    // sweeps that scheme.
    const char* scheme = r.roller_scheme == roller_upwind1 ? "UPWIND1" : r.roller_scheme == roller_lax ? "LAX"
                                                                                                      : "UPWIND2";
    block.push_back(std::string("  Transport Scheme:             ") + scheme);
  }
  diag_write_block(run.diag, block);
}

}  // namespace xur
