// Bottom and wall friction settings: defaults, cards and the summary.
//
// Every value is read from the card's own line; a value that is missing or
// cannot be read stops the run naming the card. Option words are compared
// exactly (case-sensitive) with their names; a word that matches none
// leaves the setting as it was. A later card of the same kind overrides an
// earlier one, and a dataset card after a constant card (or the reverse)
// replaces the kind of input as well as its value.

#include <initializer_list>
#include <string_view>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "hydro/friction.h"
#include "hydro/friction_card_table.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The code of the first non-empty name equal to `word`, or -1.
template <class Table>
int code_of(const std::string& word, const Table& names) {
  const std::string w = trimmed(word);
  for (std::size_t k = 1; k < names.size(); ++k) {
    if (w == names[k]) return static_cast<int>(k);
  }
  return -1;
}

// Stops on an option word that names none of the card's options.
[[noreturn]] void unknown_option(diag_state& d, const card_stream& cards, const std::string& keyword,
                                 const std::string& word) {
  card_unknown_option(d, cards, keyword, trimmed(word), card_options(table_of(friction_card_table), keyword));
}

void dataset_card(model_run& run, const card_stream& cards, int input) {
  friction_state& fr = run.hydro.friction;
  // A path alone names a dataset of the grid file, whichever card names
  // that file: the set-up takes the grid file then.
  card_dataset(run.diag, cards, "", run.files.flow_path, fr.fric_file, fr.fric_path);
  fr.fric_in_grid_file = fr.fric_file.empty();
  if (fr.fric_in_grid_file) fr.fric_file = run.files.grid_file;
  fr.fric_card = cards.keyword();
  fr.fric_place = card_line_place(cards);
  fr.fric_input = input;
  fr.fric_constant = false;
}

void constant_card(model_run& run, const card_stream& cards, int input) {
  friction_state& fr = run.hydro.friction;
  if (input == fric_input_roughness) {
    card_scalar(run.diag, cards, "m", "m", fr.fric_value);
  } else {
    card_real(run.diag, cards, fr.fric_value);
  }
  fr.fric_input = input;
  fr.fric_constant = true;
}

// A dataset file is shown by its name and extension only.
std::string file_name_only(const std::string& file) {
  const path_parts parts = split_path(trimmed(file));
  return parts.extension.empty() ? parts.name : parts.name + "." + parts.extension;
}

std::string f63(real value) { return ff::F_or_ES(value, 6, 3); }

}  // namespace

void fric_default(model_run& run) {
  friction_state& fr = run.hydro.friction;
  fr.fric_input = fric_input_none;
  fr.fric_constant = false;
  fr.fric_value = 0.0f;
  fr.fric_file.clear();
  fr.fric_card.clear();
  fr.fric_place.clear();
  fr.fric_in_grid_file = false;
  fr.fric_path.clear();
  fr.wall_fric_on = true;
  fr.wall_fric_factor = 1.0f;
  fr.bed_slope_fric_on = false;
  fr.wavcur_model = wavcur_quad;
  fr.wavcur_coef = 0.65f;
  fr.bbl_streaming = false;
}

bool fric_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  friction_state& fr = run.hydro.friction;
  diag_state& d = run.diag;
  if (is_one_of(keyword, {"USE_WALL_FRICTION_TERMS", "USE_WALL_FRICTION"})) {
    card_boolean(d, cards, fr.wall_fric_on);
  } else if (is_one_of(keyword, {"WALL_FRICTION_FACTOR"})) {
    card_real(d, cards, fr.wall_fric_factor);
  } else if (is_one_of(keyword, {"MANNINGS_N_DATASET", "MANNING_N_DATASET", "MANNINGS_DATASET", "MANNNING_DATASET"})) {
    dataset_card(run, cards, fric_input_manning);
  } else if (is_one_of(keyword, {"MANNINGS_N_CONSTANT", "MANNINGS_N_VALUE"})) {
    constant_card(run, cards, fric_input_manning);
  } else if (is_one_of(keyword, {"BOTTOM_FRICTION_COEF_DATASET", "BOTTOM_FRICTION_DATASET",
                          "FRICTION_COEFFICIENT_DATASET"})) {
    dataset_card(run, cards, fric_input_drag);
  } else if (is_one_of(keyword,
                       {"BOTTOM_FRICTION_COEF_CONSTANT", "BOTTOM_FRICTION_CONSTANT", "FRICTION_COEFFICIENT_CONSTANT",
                        "BOTTOM_FRICTION_COEF_VALUE", "BOTTOM_FRICTION_VALUE", "FRICTION_COEFFICIENT_VALUE"})) {
    constant_card(run, cards, fric_input_drag);
  } else if (is_one_of(keyword, {"LINEAR_BOTTOM_FRICTION_COEF_CONSTANT", "LINEAR_FRICTION_COEF_CONSTANT"})) {
    constant_card(run, cards, fric_input_linear);
  } else if (is_one_of(keyword, {"ROUGHNESS_HEIGHT_DATASET", "ROUGHNESS_DATASET"})) {
    dataset_card(run, cards, fric_input_roughness);
  } else if (is_one_of(keyword, {"ROUGHNESS_HEIGHT_CONSTANT", "ROUGHNESS_CONSTANT", "ROUGHNESS_HEIGHT_VALUE",
                                 "ROUGHNESS_VALUE"})) {
    constant_card(run, cards, fric_input_roughness);
  } else if (is_one_of(keyword, {"BED_FRICTION_COEF"})) {
    int input = 0;
    card_integer(d, cards, input);
    // Any other code would leave the bed without friction.
    if (input < fric_input_drag || input > fric_input_linear) {
      diag_error(d, "Invalid Card Specification: ", cards.line(), "  BED_FRICTION_COEF must be 1, 2, 3 or 4");
    }
    fr.fric_input = input;
  } else if (is_one_of(keyword, {"BOTTOM_FRICTION_INPUT"})) {
    std::string word;
    card_word(d, cards, word);
    const int code = code_of(word, fric_input_names);
    if (code < 0) unknown_option(d, cards, keyword, word);
    fr.fric_input = code;
  } else if (is_one_of(keyword, {"FLOW_BBL_STREAMING"})) {
    card_boolean(d, cards, fr.bbl_streaming);
  } else if (is_one_of(keyword, {"WAVE_BOTTOM_FRICTION_COEFFICIENT", "WAVE_BOTTOM_FRICTION_COEF"})) {
    card_real(d, cards, fr.wavcur_coef);
  } else if (is_one_of(keyword, {"WAVE-CURRENT_MEAN_STRESS", "WAVE_CURRENT_MEAN_STRESS"})) {
    std::string word;
    card_word(d, cards, word);
    const int code = code_of(word, wavcur_model_names);
    if (code < 0) unknown_option(d, cards, keyword, word);
    fr.wavcur_model = code;
  } else if (is_one_of(keyword, {"BED_SLOPE_FRICTION_FACTOR", "BEDSLOPE_FRICTION_FACTOR"})) {
    card_boolean(d, cards, fr.bed_slope_fric_on);
  } else {
    return false;
  }
  return true;
}

void fric_print(model_run& run) {
  const friction_state& fr = run.hydro.friction;
  message_lines out;
  out.push_back("  Bottom and Wall Friction");
  const std::string file = " " + file_name_only(fr.fric_file), path = " " + trimmed(fr.fric_path);
  switch (fr.fric_input) {
    case fric_input_drag:
      if (fr.fric_constant) {
        out.push_back("    Constant Friction Coeff    " + f63(fr.fric_value) + " ");
      } else {
        out.push_back("    Friction Coeff File:       " + file);
        out.push_back("    Friction Coeff Path:       " + path);
      }
      break;
    case fric_input_manning:
      if (fr.fric_constant) {
        out.push_back("    Constant Mannings N:       " + f63(fr.fric_value) + " ");
      } else {
        out.push_back("    Mannings N File:           " + file);
        out.push_back("    Mannings N Path:           " + path);
      }
      break;
    case fric_input_roughness:
      if (fr.fric_constant) {
        out.push_back("    Constant Roughness Height: " + f63(1000.0f * fr.fric_value) + " mm");
      } else {
        out.push_back("    Roughness Height File:     " + file);
        out.push_back("    Roughness Height Path:     " + path);
      }
      break;
    case fric_input_linear:
      // Told through the one fatal path, so that it reaches the diagnostic
      // file and the run ends with a failure status.
      if (!fr.fric_constant) diag_error(run.diag, "Linear bottom friction must be spatially constant");
      out.push_back("    Constant Linear Friction Coeff: " + f63(fr.fric_value) + " ");
      break;
    default:
      break;
  }
  if (fr.wall_fric_on) {
    out.push_back("    Wall Friction:              ON");
    out.push_back("    Wall Friction Factor:       " + f63(fr.wall_fric_factor));
  } else {
    out.push_back("    Wall Friction:              OFF");
  }
  out.push_back(fr.bed_slope_fric_on ? "    Bed-slope Friction Factor:  ON" : "    Bed-slope Friction Factor:  OFF");
  if (waves_on_flow_grid(run.control.run_mode)) {
    const int m = fr.wavcur_model;
    // The full table entry: the name, blank-padded to 32 characters.
    std::string name = m >= 1 && m <= 7 ? wavcur_model_names[static_cast<std::size_t>(m)] : "";
    name.resize(32, ' ');
    out.push_back("    Wave-Current Mean Bottom Shear Stress Model: " + name);
    if (m == wavcur_quad) out.push_back("      Wave Bottom Friction Coefficient:        " + f63(fr.wavcur_coef));
  }
  if (fr.bbl_streaming) out.push_back("    Bottom boundary layer streaming: ON");
  diag_write_block(run.diag, out);
}

}  // namespace xur
