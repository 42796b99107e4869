// The sediment settings cards. Each keyword (and its synonyms) maps to one
// handler that reads the values from the card line and applies the side
// effects on other settings at the moment the card is read, so the order of
// the cards matters where a rule says so.

#include "sediment/sed_cards.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "sediment/sed_blocks.h"
#include "sediment/sed_card_table.h"
#include "sediment/sed_card_forms.h"
#include "sediment/sed_names.h"

namespace xur {

namespace {

// Limits of the morphologic acceleration factor: between them a factor
// would slow the bed down, which no run means.
constexpr real morph_factor_off = 1e-6f;
// Sits just below 1 so that a factor of 1 passes despite single-precision rounding. Between the
// two limits, 0.5 for example, a value is rejected; 0 and 1 both pass.
constexpr real morph_factor_one = 0.999999f;

// What a handler gets for one card line. The base holds the card stream and the diagnostics and
// reads the values; the members here are references into the run, so a handler's assignment
// changes the run's settings at once and nothing has to be copied back.
struct sed_card : sed_card_line {
  model_run& run;
  sed_params& s;
  // Refers to the same run as `run` and `s`; the inflow and cellstring handlers write here, the
  // others to the settings.
  sed_bnd_inputs& in;
};

using handler = void (*)(sed_card&);

// Stops on an option word that names none of the card's options; `lines`,
// when given, are the card's own words for it.
[[noreturn]] void unknown_option(sed_card& c, const std::string& word, std::vector<std::string> lines = {}) {
  // The keyword comes from the card being read, so synonyms share this function and the message
  // still shows what the user typed. The options are looked up under that same keyword.
  const std::string key = c.cards.keyword();
  const std::vector<std::string_view> options = card_options(table_of(sed_card_table), key);
  // Neither call may return: handlers go straight on after an unknown word and would otherwise use
  // a match index of -1.
  if (lines.empty()) card_unknown_option(c.d, c.cards, key, word, options);
  card_unknown_option(c.d, c.cards, std::move(lines), word, options);
}

// A value in a free-format message line.
std::string value_line(const char* label, real v) { return ff::list() << label << v; }

// Model, formula and sediment properties.

void transport_model(sed_card& c) {
  const std::string w = c.word();
  // The index of the match is used directly as a transport_model value, so the order of
  // transport_model_names has to follow that enumeration.
  const int m = match_start(w, transport_model_names, 3);
  if (m < 0) unknown_option(c, w);
  // This name picks a formula as well as a model. A TRANSPORT_FORMULA card read later replaces the
  // formula again, and one read earlier is lost.
  if (m == transport_model_watanabe) c.s.transport_formula = formula_watanabe;
  if (m == transport_model_lund_orva) c.s.transport_formula = formula_van_rijn;
  // Names listed after the Exner entry are not formulations of their own: the minimum stores them
  // as the Exner one.
  c.s.sed_tran_formulation = std::min(m, static_cast<int>(transport_model_exner));
  if (m == transport_model_a_d) diag_error(c.d, "A-D model is currently not supported in the inline model");
}

void transport_formula(sed_card& c) {
  const std::string w = c.word();
  const int f = match_start(w, transport_formula_names, 2);
  if (f < 0) unknown_option(c, w);
  // The table index is stored as it is, and sed_init compares it with the formula_ constants, so a
  // name inserted in the table must get the matching constant.
  c.s.transport_formula = f;
}

void porosity(sed_card& c) {
  // The range test below is written as a negated "inside the range", so that a NaN fails it too;
  // the reversed comparisons would let one through.
  const real n = c.number();
  // 1 - n divides every bed change: a porosity of 1 or more would flip or
  // blow up the bed, a negative one is no porosity.
  if (!(n >= 0.0f && n < 1.0f)) {
    sed_bad_card(c.d, c.cards, "  The sediment porosity must be at least 0 and below 1");
  }
  // Stored before the plausibility checks, which only warn: 0.25 draws a warning but is still
  // used. Values from 0.3 to 0.46 pass without a message. sed_init later derives
  // one_minus_porosity from it.
  c.s.sediment_porosity = n;
  if (n < 0.3f) {
    diag_warning(c.d, "Extremely low sediment porosity specified", value_line("  Porosity: ", n),
                 "  Consider using a larger value", "  Note: The sediment porosity is not a calibration parameter");
  } else if (n > 0.46f) {
    diag_warning(c.d, "Extremely high sediment porosity specified", value_line("  Porosity: ", n),
                 "  Note: The sediment porosity is not a calibration parameter");
  }
}

void corey_shape_factor(sed_card& c) {
  const real v = c.number();
  if (v < 0.3f) {
    diag_warning(c.d, "Relatively small Corey shape factor specified", value_line("  Corey Shape Factor: ", v));
  }
  if (v > 1.0f) diag_warning(c.d, "Corey shape factor cannot be greater than 1.0", "  Setting to 1.0");
  // The result lies between 0.1 and 1: 1.2 becomes 1 and 0.05 becomes 0.1. It is the value for
  // size classes that give no shape factor of their own; class_properties lets a class's own
  // factor win.
  c.s.sediment_corey_shape_factor = std::max(std::min(v, 1.0f), 0.1f);
}

// Reads a constant total-load correction factor, limits it to 0.01 to 1, and makes the constant
// profile the active one.
void total_load_factor(sed_card& c) {
  real v = c.number();
  if (v > 1.0f) {
    diag_warning(c.d, "Total-load correction factor set larger than 1.0", "  Limiting to 1.0");
    v = 1.0f;
  } else if (v < 0.01f) {
    diag_warning(c.d, "Total-load correction factor set to unrealistically ", "  small value lower than 0.01",
                 "  Limiting to 0.01");
    v = 0.01f;
  }
  c.s.total_load_corr_factor_constant = v;
  // Giving the constant also selects it. A CONCENTRATION_PROFILE card sets this same field, so the
  // later of the two cards decides. With the constant profile sed_init builds no lookup tables.
  c.s.conc_profile = conc_profile_constant;
}

void concentration_profile(sed_card& c) {
  const std::string w = c.word();
  const int i = match_start(w, conc_profile_names, 3);
  if (i < 0) unknown_option(c, w);
  // Kept next to the coarser conc_profile because two names share each profile. The numbers tested
  // below are positions in conc_profile_names, so reordering that table changes which profile a
  // name selects.
  c.s.profile_index = i;
  // EXPONENTIAL and LUND-ORVA use the exponential profile, ROUSE and
  // VAN_RIJN the Rouse profile.
  c.s.conc_profile = (c.s.profile_index == 1 || c.s.profile_index == 3) ? conc_profile_exponential : conc_profile_rouse;
}

// Scaling and timing.

void morph_accel_factor(sed_card& c) {
  const real v = c.number();
  // Zero is accepted as well as values from 1 up. A fraction such as 0.5 falls between the limits
  // and is an error, as is a negative value.
  if (v < 0.0f || (v > morph_factor_off && v < morph_factor_one)) {
    diag_error(c.d, "Invalid value for morphologic acceleration factor", "  Must be larger than 1.0 or equal to 0.0");
  }
  // The upper limit is advice only: a factor of 40 is reported and then used unchanged.
  if (v > 30.0f) {
    diag_warning(c.d, "Morphologic acceleration factor set above", "   the recommended upper limit of 30");
  }
  // sed_init raises this factor to the power 0.8 when it has to estimate the iteration count,
  // which would give NaN for a negative base. With a factor of 0 the estimate falls back to its
  // constant part, 18.
  c.s.morph_accel_factor = std::max(v, 0.0f);
}

void morph_during_ramp(sed_card& c) {
  // When the answer is on, the start time stays as earlier cards left it. When it is off, the ramp
  // duration is copied now, so a ramp card read afterwards does not move the start, while a later
  // MORPH_START_TIME card replaces it.
  c.on_off(c.s.calc_morph_during_ramp);
  // Without bed change during the ramp the bed starts to move when the ramp
  // ends, as the ramp is known at this card.
  if (!c.s.calc_morph_during_ramp) c.s.morph_start_time = c.run.clock.ramp_duration;
}

// Avalanching and bed slope.

void repose_angle(sed_card& c) {
  const real angle = c.scalar("deg", "deg");
  // In degrees at this stage. state_arrays later overwrites the same field with the tangent of the
  // angle, so code that runs after sed_init must not treat it as an angle.
  c.s.repose_angle = angle;
  if (angle + 1e-5f >= 90.0f) {
    // A critical angle of 90 degrees can never be exceeded, so avalanching is switched off. The
    // small margin in the test absorbs the rounding of the unit conversion.
    c.s.use_avalanching = false;
  } else if (angle <= 15.0f) {
    diag_warning(c.d, "Extremely small input avalanching bed-slope angle:", value_line("Repose angle: ", angle));
  } else {
    // An ordinary angle also switches avalanching on, overriding an earlier USE_AVALANCHING card.
    // To give an angle and keep avalanching off, the switch has to come after it.
    c.s.use_avalanching = true;
  }
}

void bedslope_diffusion(sed_card& c) {
  c.s.bedslope_diffusion_coefficient = c.number();
  // Zero, negative and very small coefficients all count as no slope diffusion, so the term is
  // dropped rather than computed with a negligible value.
  if (c.s.bedslope_diffusion_coefficient < 1e-4f) c.s.slope_diffusion_on = false;
}

void bedslope_formulation(sed_card& c) {
  // The word is compared by its opening letters, three for DEY and two for the others, so longer
  // spellings pass too. If no card sets a formulation, state_arrays raises the value to at least
  // bedslope_none.
  const std::string w = c.word();
  if (same_start(w, "DEY", 3)) {
    c.s.bedslope_transport_formulation = bedslope_dey;
  } else if (same_start(w, "BA", 2)) {
    c.s.bedslope_transport_formulation = bedslope_bailard;
  } else if (same_start(w, "WU", 2)) {
    c.s.bedslope_transport_formulation = bedslope_wu;
  } else if (same_start(w, "NO", 2)) {
    c.s.bedslope_transport_formulation = bedslope_none;
  } else {
    unknown_option(c, w);
  }
}

// Hiding and exposure.

void hiding_formula(sed_card& c) {
  // Without this card the formula can still be negative when sed_init runs, which then takes
  // Parker for a single size with a variable D50 and Wu otherwise. Choosing NONE here is therefore
  // different from leaving the card out.
  const std::string w = c.word();
  if (same_start(w, "EG", 2)) {
    c.s.hiding_exposure_formula = hiding_formula_egiazaroff;
  } else if (same_start(w, "PA", 2)) {
    c.s.hiding_exposure_formula = hiding_formula_parker;
  } else if (same_start(w, "WU", 2)) {
    c.s.hiding_exposure_formula = hiding_formula_wu;
  } else if (same_start(w, "NO", 2)) {
    c.s.hiding_exposure_formula = hiding_formula_none;
  } else {
    // This card brings its own message lines, so unknown_option takes its second path and prints
    // them in place of the standard wording.
    unknown_option(c, w, std::vector<std::string>{"Invalid Sediment Hiding and Exposure Formula: ", w});
  }
}

// Adaptation.

void adaptation_length_total(sed_card& c) {
  // One number carries either a length or a code for a method: -1 takes the larger of the bed and
  // suspended lengths, -2 their weighted average, and other values are a constant length in
  // metres.
  const real v = c.scalar("m", "m");
  // The codes are compared with a tolerance because the value is a real that has been through a
  // unit conversion: anything between -1.1 and -0.9 counts as -1.
  if (std::fabs(v + 1.0f) < 0.1f) {
    c.s.adaptation_method_total = adapt_total_max_bed_susp_length;
    c.s.adaptation_length_total = v;
  } else if (v < -1.9f) {
    c.s.adaptation_method_total = adapt_total_wght_avg_bed_susp_length;
    c.s.adaptation_length_total = v;
  } else {
    c.s.adaptation_method_total = adapt_total_constant_length;
    // The floor keeps a zero or slightly negative length from reaching a division. A card of 0
    // gives 0.1 m and a card of 25 stays 25 m.
    c.s.adaptation_length_total = std::max(v, 0.1f);
  }
}

void adaptation_length_bed(sed_card& c) {
  const real v = c.scalar("m", "m");
  // A negative length asks for a length proportional to the depth.
  if (v < 0.0f || c.s.adaptation_method_bed == adapt_bed_depth_dependant) {
    // Also reached with a positive value when an earlier card already chose the depth-dependent
    // method; the number is then a factor, not a length. For -5 both fields become 5; for -0.05
    // the length is 0.05 but the factor is raised to 0.1.
    c.s.adaptation_length_bed = std::fabs(v);
    c.s.adaptation_method_bed = adapt_bed_depth_dependant;
    c.s.adaptation_depth_factor_bed = std::max(std::fabs(v), 0.1f);
  } else {
    // Reached with zero or a positive length while another method is active; it replaces whatever
    // ADAPTATION_METHOD_BED chose before.
    c.s.adaptation_method_bed = adapt_bed_constant_length;
    c.s.adaptation_length_bed = v;
  }
}

// Shared by the total, suspended and bed method cards, which differ in their name table and target
// field. The index found becomes the method, so each table must follow the order of its constants.
void adaptation_method(sed_card& c, const name_table& names, int& method) {
  const std::string w = c.word();
  const int m = match_whole(w, names);
  if (m < 0) unknown_option(c, w);
  // Assigned only after the word has matched, so a failed match never leaves -1 in the settings.
  method = m;
}

// Hard bottom, inflow and sediment inputs.

void hardbottom(sed_card& c) {
  card_dataset(c.d, c.cards, c.run.files.grid_file, c.run.files.flow_path, c.s.hardbottom_dataset_file,
               c.s.hardbottom_dataset_path);
  // A path that starts with NONE switches the hard bottom off, and sed_init then skips reading the
  // dataset. Comparing from position 0 is valid for a path shorter than four characters, even an
  // empty one.
  c.s.hardbottom_on = c.s.hardbottom_dataset_path.compare(0, 4, "NONE") != 0;
}

void inflow_bc(sed_card& c) {
  const std::string w = c.word();
  if (w == "CLEAR_WATER") {
    // Clear water has no type of its own: it is a capacity inflow with a loading factor of 0. A
    // SEDIMENT_INFLOW_LOADING_FACTOR card read later replaces that 0 and brings sediment in again.
    c.in.sediment_inflow_bc = inflow_capacity;
    c.in.sediment_inflow_loading_factor = 0.0f;
  } else if (w == "INFLOW_RATE") {
    c.in.sediment_inflow_bc = inflow_rate;
  } else if (w == "CAPACITY") {
    // The loading factor is left as the cards so far have set it. The words of this card are
    // compared whole, not by their first letters.
    c.in.sediment_inflow_bc = inflow_capacity;
  } else {
    unknown_option(c, w);
  }
}

// Appends one cellstring per card, so repeating the card adds another instead of replacing the
// last. The flux and the source cards share it with their own list and counter.
void cellstring(sed_card& c, std::vector<sed_cellstring>& list, int& count) {
  sed_cellstring s;
  sed_file_and_path(c.d, c.cards, s.file, s.path);
  list.push_back(s);
  // The counter is kept apart from the list, so code that adds or removes entries has to change
  // both.
  count += 1;
}

struct entry {
  // The list only views an array that lives as long as the entry, which is enough here because the
  // keywords are copied into the map's strings before `entries` goes away.
  std::initializer_list<const char*> keywords;
  // A plain function pointer: a lambda in the table must capture nothing and reach everything
  // through the sed_card.
  handler apply;
};

// Every sediment settings keyword with its handler.
const std::unordered_map<std::string, handler>& handler_table() {
  // Built once, at the first call, and only read afterwards; later cards cost a single hash
  // lookup.
  static const std::unordered_map<std::string, handler> table = [] {
    const entry entries[] = {
        // Model, formula and sediment properties.
        {{"CALC_SEDIMENT_TRANSPORT"}, [](sed_card& c) { c.on_off(c.s.calc_sed); }},
        {{"SED_TRAN_FORMULATION", "SED_TRANS_FORMULATION"}, transport_model},
        {{"SED_TRAN_CALC_INTERVAL", "MORPH_UPDATE_INTERVAL"}, [](sed_card&) {}},
        {{"TRANSPORT_FORMULA", "NET_TRANSPORT_CAPACITY"}, transport_formula},
        {{"CONCENTRATION_CAPACITY_MAX", "CONCENTRATION_CAPACITY_MAX_TOTAL", "CAPACITY_MAX_TOTAL"},
         [](sed_card& c) { c.s.concentration_capacity_max = c.number(); }},
        {{"SEDIMENT_DENSITY"}, [](sed_card& c) { c.s.sediment_density = c.scalar("kg/m^3", "kg/m^3"); }},
        {{"SEDIMENT_POROSITY"}, porosity},
        {{"SEDIMENT_COREY_SHAPE_FACTOR"}, corey_shape_factor},
        {{"TOTAL_LOAD_CORR_FACTOR_CONSTANT", "TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT"}, total_load_factor},
        {{"CONCENTRATION_PROFILE"}, concentration_profile},
        {{"A_COEFFICIENT_WATANABE"}, [](sed_card& c) { c.s.a_coefficient_watanabe = c.number(); }},
        {{"SCHMIDT_NUMBER"},
         [](sed_card& c) {
           c.s.schmidt_number = c.number();
           // This card and SEDIMENT_CONSTANT_MIX_COEFF exclude each other, and the later one wins.
           // sed_init then neutralises the loser: it zeroes the constant coefficient, or sets a
           // Schmidt number so large that the eddy-viscosity part vanishes.
           c.s.constant_mix_on = false;
         }},
        {{"SEDIMENT_CONSTANT_MIX_COEFF"},
         [](sed_card& c) {
           c.s.sediment_constant_mix_coeff = c.number();
           c.s.constant_mix_on = true;
         }},
        // Scaling and timing.
        {{"BED_LOAD_SCALE_FACTOR"}, [](sed_card& c) { c.s.bed_load_scale_factor = c.number(); }},
        {{"SUSP_LOAD_SCALE_FACTOR"}, [](sed_card& c) { c.s.susp_load_scale_factor = c.number(); }},
        {{"MORPH_ACCEL_FACTOR"}, morph_accel_factor},
        {{"CALC_MORPH_DURING_RAMP", "MORPH_DURING_RAMP_CALC"}, morph_during_ramp},
        {{"MORPH_START_TIME", "BED_CHANGE_START_TIME"},
         [](sed_card& c) { c.s.morph_start_time = std::max(c.scalar("days", "hours"), 0.0f); }},
        {{"CALC_BED_COMPOSITION", "BED_COMPOSITION_CALC"}, [](sed_card& c) { c.on_off(c.s.calc_bed_composition); }},
        {{"BED_COMPOSITION_START_TIME", "BED_COMP_START_TIME"},
         [](sed_card& c) { c.s.bed_composition_start_time = std::max(c.scalar("days", "hours"), 0.0f); }},
        {{"GLOBAL_SEDIMENT_BUDGET", "GLOBAL_SEDIMENT_BALANCE"},
         [](sed_card& c) { c.on_off(c.s.global_sediment_budget); }},
        // Avalanching and bed slope.
        {{"USE_AVALANCHING"}, [](sed_card& c) { c.on_off(c.s.use_avalanching); }},
        {{"REPOSE_ANGLE", "AVALANCHE_CRITICAL_BEDSLOPE"}, repose_angle},
        {{"AVALANCHE_MAXIMUM_ITERATIONS", "AVALANCHE_MAX_ITERATIONS"},
         [](sed_card& c) { c.s.avalanche_maximum_iterations = c.integer(); }},
        {{"AVALANCHE_RELAX", "AVALANCHE_RELAX_COEF", "AVALANCHE_RELAX_COEFFICIENT", "AVALANCHE_RELAXATION_COEFFICIENT"},
         [](sed_card& c) { c.s.avalanche_relax = c.number(); }},
        {{"BEDSLOPE_DIFFUSION_COEFFICIENT", "SLOPE_COEFFICIENT", "BEDSLOPE_COEFFICIENT", "BEDSLOPE_DIFFUSION_COEF"},
         bedslope_diffusion},
        {{"BEDSLOPE_TRANSPORT_FORMULATION", "BEDSLOPE_CAPACITY_FORMULATION"}, bedslope_formulation},
        {{"BEDSLOPE_BEDLOAD_COEFFICIENT"},
         [](sed_card& c) { c.s.bedslope_bedload_coefficient = card_clamped(c.d, c.cards, c.number(), 0.0f, 4.0f); }},
        {{"BEDSLOPE_SUSPENDED_COEFFICIENT"},
         [](sed_card& c) { c.s.bedslope_suspended_coefficient = card_clamped(c.d, c.cards, c.number(), 0.0f, 0.06f); }},
        // Hiding and exposure.
        {{"HIDING_EXPOSURE_FORMULA", "HIDING_EXPOSURE_FORMULATION"}, hiding_formula},
        {{"HIDING_EXPOSURE_COEFFICIENT", "HIDING_EXPOSURE_COEFF", "HIDING_EXPOSURE_COEF"},
         [](sed_card& c) { c.s.hiding_exposure_coefficient = card_clamped(c.d, c.cards, c.number(), 0.0f, 10.0f); }},
        {{"HIDING_EXPOSURE_MINIMUM", "HIDING_EXPOSURE_CORRECTION_MINIMUM", "HID_EXP_COR_MIN"},
         [](sed_card& c) { c.s.hiding_exposure_minimum = c.number(); }},
        {{"HIDING_EXPOSURE_MAXIMUM", "HIDING_EXPOSURE_CORRECTION_MAXIMUM", "HID_EXP_COR_MAX"},
         [](sed_card& c) { c.s.hiding_exposure_maximum = c.number(); }},
        // Adaptation.
        {{"ADAPTATION_METHOD_TOTAL"},
         [](sed_card& c) { adaptation_method(c, adapt_total_names, c.s.adaptation_method_total); }},
        {{"ADAPTATION_LENGTH_TOTAL"}, adaptation_length_total},
        {{"ADAPTATION_TIME_TOTAL"},
         [](sed_card& c) {
           c.s.adaptation_time_total = c.scalar("s", "s");
           // A time makes sense only with the constant-time method, so the card selects it. The
           // erosion and deposition length cards below just store their value and leave the method
           // to its own card.
           c.s.adaptation_method_total = adapt_total_constant_time;
         }},
        {{"ADAPTATION_EROS_LENGTH_TOTAL"}, [](sed_card& c) { c.s.adaptation_eros_length_total = c.scalar("m", "m"); }},
        {{"ADAPTATION_DEPO_LENGTH_TOTAL", "ADAPTATION_DEPOS_LENGTH_TOTAL"},
         [](sed_card& c) { c.s.adaptation_depo_length_total = c.scalar("m", "m"); }},
        {{"ADAPTATION_LENGTH_DATASET"},
         [](sed_card& c) {
           // Only the names are kept here. The file is read in sed_init, and only if the
           // spatial-length method is chosen; an empty name then stops the run.
           sed_file_and_path(c.d, c.cards, c.s.adaptation_length_dataset_file, c.s.adaptation_length_dataset_path);
         }},
        {{"ADAPTATION_METHOD_SUSPENDED"},
         [](sed_card& c) { adaptation_method(c, adapt_suspended_names, c.s.adaptation_method_suspended); }},
        {{"ADAPTATION_COEFF_SUSPENDED", "ADAPTATION_COEFF_METHOD_SUSP"},
         [](sed_card& c) {
           const int k = c.integer();
           // The number is an older-style code for the method: 1 for Lin, 2 for Armanini and Di
           // Silvio. Any other number leaves the method unchanged.
           if (k == 2) c.s.adaptation_method_suspended = adapt_susp_armanini_disilvio;
           if (k == 1) c.s.adaptation_method_suspended = adapt_susp_lin;
         }},
        {{"ADAPTATION_LENGTH_SUSPENDED"}, [](sed_card& c) { c.s.adaptation_length_suspended = c.scalar("m", "m"); }},
        {{"ADAPTATION_TIME_SUSPENDED"}, [](sed_card& c) { c.s.adaptation_time_suspended = c.scalar("s", "s"); }},
        {{"ADAPTATION_COEFFICIENT_SUSPENDED"},
         [](sed_card& c) { c.s.adaptation_coefficient_suspended = std::max(c.number(), 0.0f); }},
        {{"ADAPTATION_EROS_LENGTH_SUSPENDED"},
         [](sed_card& c) { c.s.adaptation_eros_length_suspended = c.scalar("m", "m"); }},
        {{"ADAPTATION_DEPO_LENGTH_SUSPENDED", "ADAPTATION_DEPOS_LENGTH_SUSPENDED"},
         [](sed_card& c) { c.s.adaptation_depo_length_suspended = c.scalar("m", "m"); }},
        {{"ADAPTATION_METHOD_BED"},
         [](sed_card& c) { adaptation_method(c, adapt_bed_names, c.s.adaptation_method_bed); }},
        {{"ADAPTATION_LENGTH_BED"}, adaptation_length_bed},
        {{"ADAPTATION_TIME_BED"}, [](sed_card& c) { c.s.adaptation_time_bed = c.scalar("s", "s"); }},
        {{"ADAPTATION_DEPTH_FACTOR_BED"},
         [](sed_card& c) {
           c.s.adaptation_depth_factor_bed = std::max(std::fabs(c.number()), 0.1f);
           // Besides choosing the method, this changes how a following ADAPTATION_LENGTH_BED card
           // is read: its value is then taken as a depth factor even when positive.
           c.s.adaptation_method_bed = adapt_bed_depth_dependant;
         }},
        {{"ADAPTATION_EROS_LENGTH_BED"}, [](sed_card& c) { c.s.adaptation_eros_length_bed = c.scalar("m", "m"); }},
        {{"ADAPTATION_DEPO_LENGTH_BED"}, [](sed_card& c) { c.s.adaptation_depo_length_bed = c.scalar("m", "m"); }},
        // Waves.
        {{"WAVE_INDUCED_SED_TRANS", "WAVE-INDUCED_SED_TRANS"},
         [](sed_card& c) { c.on_off(c.s.wave_induced_sed_trans); }},
        {{"ONSHORE_SED_TRANS_SCALE_FACTOR"}, [](sed_card& c) { c.s.onshore_sed_trans_scale_factor = c.number(); }},
        {{"OFFSHORE_SED_TRANS_SCALE_FACTOR"}, [](sed_card& c) { c.s.offshore_sed_trans_scale_factor = c.number(); }},
        {{"ROLLER_SED_TRANS_SCALE_FACTOR"}, [](sed_card& c) { c.s.roller_sed_trans_scale_factor = c.number(); }},
        {{"UNDERTOW_SED_TRANS_SCALE_FACTOR"}, [](sed_card& c) { c.s.undertow_sed_trans_scale_factor = c.number(); }},
        {{"WAVE_ASYM_SED_TRANS_SCALE_FACTOR"}, [](sed_card& c) { c.s.wave_asym_sed_trans_scale_factor = c.number(); }},
        {{"CONSTANT_WAVE_HEIGHT"},
         [](sed_card& c) {
           c.s.constant_wave_height = c.number();
           // Any one of the height, period and direction cards is enough to turn constant waves
           // on, and sed_init then switches the run mode to them. Values not given keep their
           // defaults.
           c.s.constant_waves = true;
         }},
        {{"CONSTANT_WAVE_PERIOD"},
         [](sed_card& c) {
           c.s.constant_wave_period = c.number();
           c.s.constant_waves = true;
         }},
        {{"CONSTANT_WAVE_DIRECTION"},
         [](sed_card& c) {
           c.s.constant_wave_direction = c.number();
           c.s.constant_waves = true;
         }},
        // Iterations and coupling.
        {{"SEDIMENT_MAX_ITERATIONS", "SEDIMENT_MAX_ITER"},
         [](sed_card& c) {
           const int given = c.integer();
           // A given count is at least 5, so 3 becomes 5 and is reported below. As the result is
           // never negative, it also keeps sed_init from making its own estimate from the number
           // of cells and classes.
           c.s.sediment_max_iterations = std::max(given, 5);
           if (given < 5) card_value_replaced(c.d, c.cards, "5 or more", "5");
         }},
        {{"SEDIMENT_CONCENTRATION_ITERATIONS", "SEDIMENT_TRANSPORT_ITERATIONS"},
         [](sed_card& c) {
           // The count handed to the solver and the user's choice that the
           // hydrodynamic initialisation keeps instead of its own default.
           const int n = std::max(c.integer(), 5);
           // The minimum of 5 applies here without a message, unlike the SEDIMENT_MAX_ITERATIONS
           // card.
           c.run.eq_solver.eq_iter(eq_sediment) = n;
           c.run.eq_solver.eq_iter_saved(eq_sediment) = n;
         }},
        {{"SEDIMENT_COUPLING"}, [](sed_card& c) { c.on_off(c.s.sediment_coupling); }},
        // Mixing layer and layer limits.
        {{"MIXING_LAYER_FORMULATION"},
         [](sed_card& c) {
           const std::string w = c.word();
           if (!same_start(w, "CO", 2) && !same_start(w, "AU", 2)) unknown_option(c, w);
           // The check above has left two possibilities, so a word that is not the constant option
           // must be the automatic one.
           c.s.mixing_layer_constant = same_start(w, "CO", 2);
         }},
        {{"MIXING_LAYER_CONSTANT_THICKNESS", "MIXING_LAYER_THICKNESS", "MIXING_LAYER_THICKNESS_CONSTANT"},
         [](sed_card& c) {
           c.s.mixing_layer_constant_thickness = c.scalar("m", "m");
           // Giving a thickness implies the constant formulation. A later MIXING_LAYER_FORMULATION
           // card can still switch back to automatic, and the thickness stays stored.
           c.s.mixing_layer_constant = true;
         }},
        {{"BED_LAYERS_MIN_THICKNESS", "BED_LAYER_MIN_THICKNESS"},
         [](sed_card& c) { c.s.bed_layers_min_thickness = c.scalar("m", "m"); }},
        {{"BED_LAYERS_MAX_THICKNESS", "BED_LAYER_MAX_THICKNESS"},
         [](sed_card& c) { c.s.bed_layers_max_thickness = c.scalar("m", "m"); }},
        // Hard bottom, inflow and sediment inputs.
        {{"HARDBOTTOM_DATASET"}, hardbottom},
        {{"SEDIMENT_INFLOW_BC"}, inflow_bc},
        {{"SEDIMENT_INFLOW_TRANSPORT_RATE"}, [](sed_card& c) { c.in.sediment_inflow_transport_rate = c.number(); }},
        {{"SEDIMENT_INFLOW_LOADING_FACTOR"}, [](sed_card& c) { c.in.sediment_inflow_loading_factor = c.number(); }},
        {{"SEDIMENT_FLUX_CELLSTRING"}, [](sed_card& c) { cellstring(c, c.in.sedflux_strings, c.in.nsedflux); }},
        {{"SEDIMENT_SOURCE_CELLSTRING"}, [](sed_card& c) { cellstring(c, c.in.sedsrc_strings, c.in.nsedsrc); }},
    };
    std::unordered_map<std::string, handler> t;
    for (const entry& e : entries) {
      // emplace keeps the first handler if a keyword is listed twice and drops the second without
      // a word, so a new synonym must not already appear in the table.
      for (const char* k : e.keywords) t.emplace(k, e.apply);
    }
    return t;
  }();
  return table;
}

}  // namespace

void sed_default(model_run& run) {
  // Whole-object assignment, so a field added to these types is reset to its own default
  // initialiser without a change here.
  run.sediment.settings = sed_params{};
  run.sediment.inputs = sed_bnd_inputs{};
  run.sediment.class_table.clear();
  run.sediment.layer_table.clear();
  sed_params& s = run.sediment.settings;
  s.pct_output.fill(false);
  s.percentile_slot.fill(0);
  // Maps a percentile to its 1-based place in percentile_list, with 0 left for percentiles not
  // listed. Users subtract 1 to index a layer's pct_slots: if 50 were fifth in the list, its slot
  // would be 5 and its index 4.
  for (int k = 1; k <= percentile_count; ++k) s.percentile_slot(percentile_list[static_cast<std::size_t>(k - 1)]) = k;
}

bool sed_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  const auto& table = handler_table();
  const auto it = table.find(keyword);
  // A keyword not in the table may still belong to a size class or bed layer, so that reader has
  // the last say on whether the card is claimed.
  if (it == table.end()) return sed_class_layer_cards(run, cards, keyword);
  sed_card c{{cards, run.diag}, run, run.sediment.settings, run.sediment.inputs};
  // The handler takes its values from the current card line, so the stream must still be on the
  // line of this keyword.
  it->second(c);
  return true;
}

}  // namespace xur
