// The hydrodynamic parameters: their defaults and the cards that set them.
//
// Every value is read from the card's own line; a value that is missing or
// cannot be read stops the run with a message naming the card. Option
// words are compared exactly with their names (or by their first three
// characters where a card says so); a word that matches nothing stops the
// run, naming the card's words.

#include "hydro/hydro_cards.h"

#include <array>
#include <cmath>
#include <string_view>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/constants.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "hydro/hydro_card_table.h"
#include "numerics/convection_choice.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The index of `word` in a table of names, or -1.
template <std::size_t N>
int name_index(const std::string& word, const std::array<const char*, N>& names) {
  // Names are matched whole and in their own case, once the word has been trimmed. The position
  // found is what the callers store, so the order of a table fixes the numbers the options get.
  const std::string w = trimmed(word);
  for (std::size_t k = 0; k < N; ++k) {
    if (w == names[k]) return static_cast<int>(k);
  }
  return -1;
}

// Hands the card's word back by value, so that a branch can test or pass on the word in one
// expression.
std::string card_word_value(model_run& run, const card_stream& cards) {
  std::string word;
  card_word(run.diag, cards, word);
  return word;
}

// Stops on an option word that names none of the card's options.
[[noreturn]] void unknown_option(model_run& run, const card_stream& cards, const std::string& keyword,
                                 const std::string& word) {
  // The option list in the message is looked up under the keyword as the user spelled it, so each
  // spelling a branch accepts needs its entry in hydro_card_table.
  card_unknown_option(run.diag, cards, keyword, trimmed(word), card_options(table_of(hydro_card_table), keyword));
}

// The index of the card's option word in a table of names; a word of none
// stops the run.
template <std::size_t N>
int option_index(model_run& run, const card_stream& cards, const std::string& keyword,
                 const std::array<const char*, N>& names) {
  const std::string word = card_word_value(run, cards);
  // A miss gives -1, which must never reach a setting. The test below ends the run first, so
  // callers can use the result without checking it.
  const int k = name_index(word, names);
  if (k < 0) unknown_option(run, cards, keyword, word);
  return k;
}

// The start values that follow from the start date and time; the day of
// the year only when the date itself was given.
void derive_start(run_clock& c, bool day_of_year) {
  // The lines below build on one another: the day number gives the hours, and the hours less those
  // at 1 January give the time within the year. Every date and time field must therefore be set
  // before this call.
  c.start_day_number = calendar_to_day(c.start_year, c.start_month, c.start_day, c.start_hour, c.start_minute,
                                       c.start_second);
  c.start_hours = 24.0f * c.start_day_number;
  c.start_year_hours = 24.0f * static_cast<real>(days_since_1899(c.start_year, 1, 1));
  // Both terms must count from the same origin, so that it cancels and only the time since the
  // start of the year is left.
  c.start_hours_in_year = c.start_hours - c.start_year_hours;
  if (day_of_year) c.start_day_of_year = static_cast<int>(c.start_hours_in_year / 24.0f);
}

// A field of digits, blanks around them ignored; false when it holds no
// digits or anything else.
bool digits_field(const std::string& text, int& value) {
  const std::string t = trimmed(text);
  // Leading blanks are skipped here, so " 45" reads as 45. A field of blanks only has no such
  // position and is refused before substr is reached.
  const std::size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  return parse_integer(t.substr(first), value);
}

// STARTING_JDATE: a token whose first two characters are the year (at most
// 20 is 20xx, else 19xx) and whose next three are the day of the year.
void read_jdate(model_run& run, const card_stream& cards) {
  std::string token;
  card_word(run.diag, cards, token, 12);
  // Brings the token to exactly five characters, so that both substr calls below stay in range.
  // "9732" becomes "9732 " and still reads as year 97, day 32, while anything after the fifth
  // character is dropped.
  token.resize(5, ' ');
  int year = 0, day_of_year = 0;
  if (!digits_field(token.substr(0, 2), year) || !digits_field(token.substr(2, 3), day_of_year)) {
    card_value_error(run.diag, cards.line(), read_bad);
  }
  // For example 97 becomes 1997, 20 becomes 2020 and 21 becomes 1921.
  if (year < 100) year += year <= 20 ? 2000 : 1900;
  run_clock& c = run.clock;
  c.start_year = year;
  c.start_day_of_year = day_of_year;
  // Turns the day of the year into month and day, so 97032 gives 1 February 1997. The day number
  // and the start hours are not derived here: the STARTING_JDATE_HOUR branch does that from the
  // date stored by this function, and so has to be read after it.
  day_of_year_to_date(run.diag, year, day_of_year, c.start_month, c.start_day);
}

// One of four groups that hydro_cards tries in turn. A matching branch reads the value and falls
// through to the true at the end. The last else returns false before anything has been read or
// changed, which lets the next group try the same card.
bool physics_card(model_run& run, const card_stream& cards, const std::string& keyword) {
  hydro_params& hp = run.hydro.settings;
  flow_constants& fc = run.flow_constants;
  diag_state& d = run.diag;
  if (is_one_of(keyword, {"PARAMS_FILE"})) {
    std::string name;
    card_word(d, cards, name);
    // A name without a directory lies beside the card file.
    if (split_path(name).directory.empty()) name = run.files.flow_path + name;
    run.files.params_file = name;
  } else if (is_one_of(keyword, {"2D_MODE"})) {
    // Claimed; the model is always two-dimensional.
  } else if (is_one_of(keyword, {"WATER_DENSITY"})) {
    card_scalar(d, cards, "kg/m^3", "kg/m^3", fc.water_density);
    // The option goes to 0 together with the value. WATER_TEMPERATURE below leaves both alone, so
    // a density from a card stands whichever of the two cards comes first.
    hp.water_density_opt = 0;
  } else if (is_one_of(keyword, {"WATER_TEMPERATURE"})) {
    card_scalar(d, cards, "C", "C", hp.water_temperature);
  } else if (is_one_of(keyword, {"WATER_VISCOSITY_KINEMATIC", "WATER_KINMATIC_VISCOSITY"})) {
    card_real(d, cards, fc.kin_viscosity);
    // As with the density, a viscosity from a card also sets its option to 0, and a temperature
    // card does not undo that.
    hp.viscosity_opt = 0;
  } else if (is_one_of(keyword, {"MIN_DEPTH", "MINIMUM_DEPTH", "MINIMUM_WATER_DEPTH"})) {
    card_scalar(d, cards, "m", "m", fc.min_depth);
    // Keeps the spelling the user wrote, since three keywords lead here.
    hp.min_depth_card = keyword;
  } else if (is_one_of(keyword, {"DRYING_DEPTH"})) {
    card_scalar(d, cards, "m", "m", fc.drying_depth);
  } else if (is_one_of(keyword, {"DRYING_DEPTH_ONE_CELL", "ONE_CELL_DRYING_DEPTH"})) {
    card_scalar(d, cards, "m", "m", hp.drying_depth_1cell);
    // The one-cell and two-cell depths share this field, so it names whichever of their cards was
    // read last.
    hp.channel_depth_card = keyword;
  } else if (is_one_of(keyword, {"DRYING_DEPTH_TWO_CELL", "TWO_CELL_DRYING_DEPTH"})) {
    card_scalar(d, cards, "m", "m", hp.drying_depth_2cell);
    hp.channel_depth_card = keyword;
  } else if (is_one_of(keyword, {"WATER_PONDING"})) {
    card_boolean(d, cards, hp.ponding_on);
  } else if (is_one_of(keyword, {"ONE_CELL_WIDE_CHANNELS", "ONE-CELL-WIDE_CHANNELS", "NARROW_CHANNELS"})) {
    card_boolean(d, cards, hp.narrow_channels_on);
    // Set only through a card, so that a switch the user turned off can be told from one that no
    // card has touched.
    hp.narrow_channels_off_read = !hp.narrow_channels_on;
  } else if (is_one_of(keyword, {"CORIOLIS_APPROXIMATION", "CORIOLIS_PLANE"})) {
    // Told apart by the first letter, in either case.
    const std::string word = card_word_value(run, cards);
    // An empty word gives an empty string here rather than an error from substr, and is then
    // refused as an unknown option.
    const std::string first = lower_case(word).substr(0, 1);
    if (first != "b" && first != "f") unknown_option(run, cards, keyword, word);
    hp.coriolis_opt = first == "b" ? coriolis_opt_beta_plane : coriolis_opt_f_plane;
  } else {
    return false;
  }
  return true;
}

// Claims the cards of the time step, start date, duration and ramp. The start date may come from
// one card or from the pair STARTING_JDATE and STARTING_JDATE_HOUR, and both ways end in
// derive_start.
bool clock_card(model_run& run, const card_stream& cards, const std::string& keyword) {
  run_clock& c = run.clock;
  diag_state& d = run.diag;
  if (is_one_of(keyword, {"HYDRO_TIMESTEP"})) {
    real dt = 0.0f;
    card_scalar(d, cards, "sec", "sec", dt);
    // Written as a negated comparison so that a NaN fails as well as zero, a negative step or one
    // below a microsecond. The clock is set only after the test.
    if (!(dt >= 1e-6f)) diag_error(d, "Invalid time step: ", (ff::list() << dt).str(), "  Card: " + cards.line());
    // All four copies of the step start out equal. A change to this branch must keep them
    // together, or the first step would begin with a previous or base step that differs from its
    // own.
    c.dt = dt;
    c.dt_prev = dt;
    c.dt_base = dt;
    c.dt_dp = dt;
  } else if (is_one_of(keyword, {"VARIABLE_TIMESTEP", "ADAPTATIVE_TIMESTEP"})) {
    card_boolean(d, cards, c.variable_dt_on);
  } else if (is_one_of(keyword, {"STARTING_DATE_TIME"})) {
    const card_date_time t = card_datetime(d, cards);
    c.start_year = t.year;
    c.start_month = t.month;
    c.start_day = t.day;
    c.start_hour = t.hour;
    c.start_minute = t.minute;
    c.start_second = t.second;
    // The calendar date was given, so the day of the year is derived from it too.
    derive_start(c, true);
  } else if (is_one_of(keyword, {"STARTING_JDATE"})) {
    read_jdate(run, cards);
  } else if (is_one_of(keyword, {"STARTING_JDATE_HOUR"})) {
    card_integer(d, cards, c.start_hour);
    // The card gives a whole hour only. Minutes and seconds left from an earlier
    // STARTING_DATE_TIME would otherwise shift the start.
    c.start_minute = 0;
    c.start_second = 0;
    // Passing false keeps the day of the year that STARTING_JDATE stored from the user's own
    // number.
    derive_start(c, false);
  } else if (is_one_of(keyword, {"DURATION_RUN", "SIMULATION_DURATION"})) {
    card_scalar(d, cards, "hrs", "hrs", c.duration_hours);
    c.duration_place = card_line_place(cards);
    // A negative duration would end the run before its first step, and
    // silently: the user surely meant something else.
    if (!(c.duration_hours >= 0.0f)) {
      // The negated test also catches a NaN, while a duration of 0 is accepted.
      diag_error(d, "Invalid run duration: ", (ff::list() << c.duration_hours).str(), "  Card: " + cards.line());
    }
    // The duration is held in hours and in seconds, and both must change together: 2.5 hours gives
    // 9000 s.
    c.duration = 3600.0f * c.duration_hours;
  } else if (is_one_of(keyword, {"DURATION_RAMP", "RAMP_DURATION"})) {
    // A number without a unit word is in days.
    card_scalar(d, cards, "days", "hrs", c.ramp_duration);
    // The ramp lasts at least one time step: a negative one is no ramp.
    if (c.ramp_duration < 0.0f) card_value_replaced(d, cards, "0 or more", "one time step, no ramp");
  } else if (is_one_of(keyword, {"SPIN_UP_ITERATIONS", "SPINUP_ITERATIONS"})) {
    card_integer(d, cards, c.spinup_iterations);
    // Zero and negative counts both mean no spin-up iterations and are taken without a message.
    if (c.spinup_iterations < 1) c.spinup_iterations = 0;
  } else if (is_one_of(keyword, {"PREDICTOR_CORRECTOR_SCHEME", "PREDICTOR_CORRECTOR"})) {
    card_boolean(d, cards, run.hydro.settings.predictor_corrector_on);
  } else {
    return false;
  }
  return true;
}

// Claims the cards for advection, mixing, eddy viscosity and wave mass fluxes. Some cards here
// write a setting that another card also writes, and then the one read last holds.
bool turbulence_card(model_run& run, const card_stream& cards, const std::string& keyword) {
  hydro_params& hp = run.hydro.settings;
  flow_constants& fc = run.flow_constants;
  diag_state& d = run.diag;
  if (is_one_of(keyword, {"USE_ADVECTION_TERMS"})) {
    // Read as every ON/OFF card: a word that is neither is warned of, not
    // taken for ON. ON leaves the terms as they are.
    bool on = true;
    // A return of 0 means the word was read. Both tests are needed, so that only a clear OFF
    // changes the scheme.
    if (card_boolean(d, cards, on) == 0 && !on) {
      // ADVECTION_SCHEME writes the same field, so such a card further down the file turns
      // advection on again.
      run.advection.advection_scheme = advection_none;
      diag_warning(d, "Turning off advection", "  Only recomended for testing or idealized cases");
    }
  } else if (is_one_of(keyword, {"USE_MIXING_TERMS"})) {
    bool on = true;
    if (card_boolean(d, cards, on) == 0 && !on) {
      // Mixing has no switch of its own here: OFF is expressed as the constant model with a
      // constant of zero. A later TURBULENCE_MODEL or EDDY_VISCOSITY_CONSTANT card replaces one
      // half of that pair.
      hp.turb_model = turb_constant;
      hp.eddy_const = 0.0f;
      diag_warning(d, "Turning off diffusion", "  Only recomended for testing or idealized cases");
    }
  } else if (is_one_of(keyword, {"TURBULENCE_MODEL"})) {
    // The table index itself becomes the model number, so turb_model_names must stay in the order
    // of the turb_ constants.
    hp.turb_model = option_index(run, cards, keyword, turb_model_names);
  } else if (is_one_of(keyword, {"EDDY_VISCOSITY_CONSTANT"})) {
    card_real(d, cards, hp.eddy_const);
  } else if (is_one_of(keyword, {"EDDY_VISCOSITY_BOTTOM"})) {
    card_real(d, cards, hp.eddy_bottom);
  } else if (is_one_of(keyword, {"EDDY_VISCOSITY_HORIZONTAL", "EDDY_VISCOSITY_HORIZ"})) {
    card_real(d, cards, hp.eddy_horiz);
  } else if (is_one_of(keyword, {"EDDY_VISCOSITY_WAVE"})) {
    card_real(d, cards, hp.eddy_wave);
  } else if (is_one_of(keyword, {"EDDY_VISCOSITY_BREAKING", "VISCOSITY_COEF_WAVE_BREAKING"})) {
    card_real(d, cards, hp.eddy_breaking);
  } else if (is_one_of(keyword, {"EDDY_VISCOSITY_MAX_LIMIT", "EDDY_VISCOSITY_MAX", "EDDY_VISCOSITY_MAXIMUM"})) {
    card_real(d, cards, hp.eddy_max);
  } else if (is_one_of(keyword, {"EDDY_VISCOSITY_CROSS_DIFFUSION", "CROSS_DIFFUSION"})) {
    card_boolean(d, cards, hp.cross_diffusion_on);
  } else if (is_one_of(keyword, {"WAVE_FLUX", "WAVE_MASS_FLUX", "STOKES_VELOCITY", "STOKES_VELOCITIES",
                                 "WAVE_VOLUME_FLUX", "WAVE_TRANSPORT_VELOCITY"})) {
    card_boolean(d, cards, fc.wave_mass_flux_on);
  } else if (is_one_of(keyword, {"ROLLER_MASS_FLUX", "ROLLER_VOLUME_FLUX", "ROLLER_FLUX_VELOCITY"})) {
    card_boolean(d, cards, run.coupling.roller.roller_mass_flux);
  } else {
    return false;
  }
  return true;
}

// Claims the cards of the solution scheme, the linear solver, the iteration controls and the
// limits. Numbers outside a setting's range are mostly brought back into it quietly, while unknown
// option words stop the run.
bool scheme_card(model_run& run, const card_stream& cards, const std::string& keyword) {
  hydro_params& hn = run.hydro.settings;
  flow_constants& fc = run.flow_constants;
  eq_solver_arrays& eq = run.eq_solver;
  run_clock& c = run.clock;
  diag_state& d = run.diag;
  if (is_one_of(keyword, {"SOLUTION_SCHEME"})) {
    const std::string word = card_word_value(run, cards);
    // Only the first three characters count, in capitals: "IMP" and "IMPLICIT" are the same, but
    // "implicit" is refused. A shorter word is compared as it is.
    const std::string key = word.substr(0, 3);
    if (key == "IMP") {
      c.solution_scheme = scheme_implicit;
    } else if (key == "EXP") {
      c.solution_scheme = scheme_explicit;
    } else if (key == "SEM") {
      c.solution_scheme = scheme_semi_implicit;
    } else {
      unknown_option(run, cards, keyword, word);
    }
  } else if (is_one_of(keyword, {"RIEMANN_SOLVER"})) {
    // Solver numbers start at 1 and table positions at 0, so the first name in the table is stored
    // as 1.
    hn.riemann_solver = option_index(run, cards, keyword, riemann_solver_names) + 1;
  } else if (is_one_of(keyword, {"EXPLICIT_ORDER", "EXPLICIT_SOLUTION_ORDER"})) {
    card_integer(d, cards, hn.explicit_order);
    // Only orders 1 and 2 can be stored: 0 becomes 1 and 3 becomes 2.
    hn.explicit_order = std::min(std::max(hn.explicit_order, 1), 2);
  } else if (is_one_of(keyword, {"HYDRO_MAX_ITERATIONS", "HYDRO_MAX_ITER", "SOLVER_MAX_ITER"})) {
    card_integer(d, cards, hn.hydro_max_iter);
    // The second field keeps the same count, so both have to be set wherever the card's limit is
    // set.
    hn.hydro_max_iter0 = hn.hydro_max_iter;
  } else if (is_one_of(keyword, {"MATRIX_SOLVER", "SOLVER_TYPE"})) {
    eq.solver_type = option_index(run, cards, keyword, solver_name_table);
  } else if (is_one_of(keyword, {"PRESSURE_CORRECTION_FACTOR", "PRES_CORR_FAC", "PRES_COR_FAC"})) {
    card_real(d, cards, hn.pres_cor_fac);
  } else if (is_one_of(keyword, {"PRESSURE_RELAXATION", "PRESSURE_RELAX", "PRES_RELAX"})) {
    card_real(d, cards, hn.pres_relax);
  } else if (is_one_of(keyword, {"VELOCITY_RELAXATION", "VELOCITY_RELAX", "VEL_RELAX"})) {
    card_real(d, cards, eq.eq_relax(eq_u));
    // Both velocity components take the one factor, as no card here sets them apart.
    eq.eq_relax(eq_v) = eq.eq_relax(eq_u);
  } else if (is_one_of(keyword, {"SUCCESSIVE_OVER_RELAXATION_CONSTANT", "SOR_CONSTANT"})) {
    card_real(d, cards, eq.sor_constant);
  } else if (is_one_of(keyword, {"PRESSURE_ITERATIONS", "PRESSURE_ITER", "PRES_ITER", "PRESS_ITER"})) {
    card_integer(d, cards, eq.eq_iter(eq_pressure));
    // The saved count must follow the working one, as hydro_default puts it to 0 and only the
    // cards give it a value here.
    eq.eq_iter_saved(eq_pressure) = eq.eq_iter(eq_pressure);
  } else if (is_one_of(keyword, {"VELOCITY_ITERATIONS", "VELOCITY_ITER", "VEL_ITER"})) {
    card_integer(d, cards, eq.eq_iter(eq_u));
    eq.eq_iter(eq_v) = eq.eq_iter(eq_u);
    eq.eq_iter_saved(eq_u) = eq.eq_iter(eq_u);
    eq.eq_iter_saved(eq_v) = eq.eq_iter(eq_u);
  } else if (is_one_of(keyword, {"PRESSURE_MAX_RESIDUAL", "PRES_MAX_RES"})) {
    card_real(d, cards, hn.pres_max_res);
  } else if (is_one_of(keyword, {"PRESSURE_TARGET_RESIDUAL", "PRES_TARGET_RES"})) {
    card_real(d, cards, hn.pres_target_res);
  } else if (is_one_of(keyword, {"PRESSURE_MIN_RESIDUAL", "PRES_MIN_RES"})) {
    card_real(d, cards, hn.pres_min_res);
  } else if (is_one_of(keyword, {"VELOCITY_MAX_RESIDUAL", "VEL_MAX_RES"})) {
    card_real(d, cards, hn.vel_max_res);
  } else if (is_one_of(keyword, {"VELOCITY_TARGET_RESIDUAL", "VEL_TARGET_RES"})) {
    card_real(d, cards, hn.vel_target_res);
  } else if (is_one_of(keyword, {"VELOCITY_MIN_RESIDUAL", "VEL_MIN_RES"})) {
    card_real(d, cards, hn.vel_min_res);
  } else if (is_one_of(keyword, {"VELOCITY_MAX", "VELOCITY_MAXIMUM"})) {
    card_scalar(d, cards, "m/s", "m/s", hn.velocity_max);
    // The limit is a magnitude, so the sign is dropped and -5 is taken as 5 m/s.
    hn.velocity_max = std::fabs(hn.velocity_max);
    // Shared with the water level limit below, so it names the last limit card read.
    hn.debug_limit_card = keyword;
  } else if (is_one_of(keyword,
                       {"WSE_MAX", "WATER_SURFACE_ELEVATION_MAXIMUM", "WATER_LEVEL_MAX", "WATER_LEVEL_MAXIMUM"})) {
    real level = 0.0f;
    card_scalar(d, cards, "m", "m", level);
    // The limit is kept as a pressure, level times gravity, to be comparable with the flow's p. A
    // level of 2 m is stored as about 19.6 m^2/s^2, and the sign is dropped.
    hn.wse_max = std::fabs(p_of_level(level));
    hn.debug_limit_card = keyword;
  } else if (is_one_of(keyword, {"ADVECTION_SCHEME"})) {
    run.advection.advection_scheme = option_index(run, cards, keyword, advection_scheme_names);
  } else if (is_one_of(keyword, {"TEMPORAL_SCHEME", "IMPLICIT_SCHEME"})) {
    const std::string word = trimmed(card_word_value(run, cards));
    if (word != "THREE-LEVEL" && word != "TWO-LEVEL") unknown_option(run, cards, keyword, word);
    // The scheme words are the two ends of the weight's range. IMPLICIT_WEIGHTING_FACTOR writes
    // the same field, so the later of the two cards decides.
    c.implicit_weight = word == "THREE-LEVEL" ? 1.0f : 0.0f;
  } else if (is_one_of(keyword, {"IMPLICIT_WEIGHTING_FACTOR"})) {
    real w = 0.0f;
    card_real(d, cards, w);
    // Values outside 0 to 1 are moved to the nearer end, so 1.5 becomes 1. No card can therefore
    // store the -1 that hydro_default puts here.
    c.implicit_weight = std::min(std::max(w, 0.0f), 1.0f);
  } else if (is_one_of(keyword, {"NUM_THREADS", "OPENMP_THREADS"})) {
    // Runs are single-threaded: the count is reported only.
    card_integer(d, cards, hn.num_threads);
    if (hn.num_threads > 1) hn.num_threads = 1;
    hn.max_threads = 1;
  } else if (is_one_of(keyword, {"SKEWNESS_CORRECTION"})) {
    card_boolean(d, cards, fc.SKEWNESS_CORRECTION);
    run.hydro.settings.skewness_on_read = fc.SKEWNESS_CORRECTION;
  } else if (is_one_of(keyword, {"VOLUME_CONSERVATION_CORRECTION", "VOLUME_CORRECTION", "WATER_VOLUME_CORRECTION"})) {
    card_boolean(d, cards, run.hydro.settings.volume_correction_on);
  } else if (is_one_of(keyword, {"MAKE_FLOW_1D"})) {
    card_integer(d, cards, hn.make_flow_1d);
  } else if (is_one_of(keyword, {"WATER_BALANCE", "WATER_VOLUME_BALANCE"})) {
    card_boolean(d, cards, run.hydro.settings.water_balance);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Has to run before the first card is read, because it would wipe out whatever the cards had set.
void hydro_default(model_run& run) {
  // Assigning fresh objects brings back every default written in the two structs, including the
  // remembered card keywords. A new parameter there needs only its initial value in the struct,
  // but a new clock field needs its own line below.
  run.hydro.settings = hydro_params{};
  run.flow_constants = flow_constants{};
  run_clock& c = run.clock;
  c.variable_dt_on = true;
  c.duration_hours = 0.0f;
  c.duration = 0.0f;
  c.ramp_duration = 0.0f;
  c.ramp_factor = 0.0f;
  c.ramp_steps = 0;
  c.time_start = 0.0f;
  c.spinup_iterations = 0;
  c.report_interval = 20;
  c.solution_scheme = scheme_implicit;
  // Order 1 is the two-level scheme: continuity_residual then takes the plain depth difference h -
  // h1.
  c.time_order = 1;
  // Lies outside the 0 to 1 that the cards can store, so it marks a weight that no card has set.
  c.implicit_weight = -1.0f;
  // Year, month and day 0 are no calendar date, so they show that no start date has been read.
  c.start_year = c.start_month = c.start_day = 0;
  c.start_hour = c.start_minute = c.start_second = 0;
  c.start_day_of_year = 0;
  c.start_day_number = 0.0f;
  c.start_hours = 0.0f;
  c.start_year_hours = 0.0f;
  c.start_hours_in_year = 0.0f;
  run.advection.advection_scheme = advection_exponential;
  eq_solver_arrays& eq = run.eq_solver;
  eq.eq_iter_saved.fill(0);
  eq.eq_residual.fill(0.0f);
  // The factors start from the solver's own defaults, and a VELOCITY_RELAXATION card then replaces
  // those of u and v.
  eq.eq_relax = eq_solver_arrays::default_relax();
}

bool hydro_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  // The chain stops at the first group that claims the keyword, so a card is read once. A keyword
  // listed in two groups would reach only the earlier one.
  return physics_card(run, cards, keyword) || clock_card(run, cards, keyword) ||
         turbulence_card(run, cards, keyword) || scheme_card(run, cards, keyword);
}

}  // namespace xur
