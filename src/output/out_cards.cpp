/*
 * Turns the output cards of the card file into settings, output lists, observation groups and save
 * points in run.output. The defaults replace that whole record, so they have to be set before the
 * first card is read. Each keyword is looked up in a table built once, and its entry says which
 * reader takes the value and which list, group or switch receives it. Block cards read on through
 * the stream to their end card. A keyword that the table does not hold is answered with false
 * before anything is read.
 */
#include "output/out_cards.h"

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "output/card_items.h"
#include "output/out_card_table.h"
#include "output/output_records.h"
#include "output/save_points.h"
#include "output/time_lists.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Widths of the texts the cards fill.
constexpr int label_length = 100;
constexpr int point_name_length = 37;        // SAVE_POINT
constexpr int block_point_name_length = 34;  // NAME in a save-point block
constexpr int group_word_length = 37;
constexpr int groups_text_length = 100;
// A save-point block meets its end card within this many lines (blank
// lines aside) or on the line after them.
constexpr int max_savept_block_lines = 10;

// The block card of each observation group, as the card table's rows name
// the block.
constexpr const char* obs_block_cards[obs_group_count] = {"ELEV_OBS_CELLS_BEGIN", "FLOW_OBS_CELLS_BEGIN",
                                                          "Q_TRANS_OBS_CELLS_BEGIN", "BED_OBS_CELLS_BEGIN"};

// Each kind stands for one branch of the switch in out_cards. That switch has no default, so a
// kind added here without a branch there would be reported as handled while its value stays
// unread.
enum class card_kind {
  label,             // SIMULATION_LABEL
  path,              // OUTPUT_PATH
  series,            // TIME_SERIES_n
  list,              // TIME_LIST_n
  list_number,       // *_OUT_TIMES_LIST of a group
  increment,         // observation-group increment, s
  obs_block,         // observation-cell block card
  compression,       // NOLU_COMPRESSION
  on_off,            // a switch of the settings
  file_name,         // a group's file name (rebuilt by the file set-up)
  no_effect,         // accepted from old card files, no value read
  interval,          // save-point group interval
  savept_label,      // SAVE_POINT_LABEL
  save_point,        // SAVE_POINT on one line
  save_point_block,  // SAVE_POINT_BEGIN ... SAVE_POINT_END
};

// What `which` counts depends on the kind: a list for series and list, an output group for
// list_number and file_name, an observation group for increment and obs_block, a save-point group
// for interval. Other kinds leave it 0. The member pointer is null except for on_off cards, the
// one branch that follows it.
struct card_entry {
  card_kind kind;
  int which = 0;                         // list, group or observation-group number
  bool out_settings::*on_off = nullptr;  // the switch of an on_off card
};

using keywords = std::initializer_list<const char*>;

// One switch of the settings with its accepted spellings; each spelling ends up at the same flag.
struct switch_cards {
  bool out_settings::*on_off;
  keywords names;
};

// One list or group number with the keywords that lead to it.
struct numbered_cards {
  int which;
  keywords names;
};

// Every keyword of the module with what it does. The card loop reads a
// keyword into 37 characters, so a longer name is known by its first 37
// (PREDICTED_WATER_SURFACE_ELEVATION_OUTPUT would otherwise never match).
const std::unordered_map<std::string, card_entry>& keyword_table() {
  // The lambda runs on the first call and its result is kept for the rest of the program, so the
  // references that out_cards takes into the table stay valid.
  static const std::unordered_map<std::string, card_entry> table = [] {
    std::unordered_map<std::string, card_entry> t;
    // The cut must match the one the card loop makes, as the lookup is exact:
    // PREDICTED_WATER_SURFACE_ELEVATION_OUTPUT has 40 characters and is stored as
    // PREDICTED_WATER_SURFACE_ELEVATION_OUT. emplace keeps an entry that is already there, so of
    // two names alike in their first 37 characters the one entered first wins, without a message.
    auto enter = [&t](const char* name, card_entry e) { t.emplace(std::string(name).substr(0, keyword_length), e); };
    auto add = [&enter](card_kind kind, int which, keywords names) {
      for (const char* n : names) enter(n, card_entry{kind, which, nullptr});
    };

    add(card_kind::label, 0, {"SIMULATION_LABEL"});
    add(card_kind::path, 0, {"OUTPUT_PATH"});
    add(card_kind::series, 1, {"TIME_SERIES_1"});
    add(card_kind::series, 2, {"TIME_SERIES_2"});
    add(card_kind::series, 3, {"TIME_SERIES_3"});
    add(card_kind::series, 4, {"TIME_SERIES_4"});
    add(card_kind::list, 1, {"TIME_LIST_1"});
    add(card_kind::list, 2, {"TIME_LIST_2"});
    add(card_kind::list, 3, {"TIME_LIST_3"});
    add(card_kind::list, 4, {"TIME_LIST_4"});

    // The list numbers of SALT and MET belong to the salinity and
    // meteorological cards.
    const numbered_cards list_numbers[] = {
        {group_wse, {"WSE_OUT_TIMES_LIST"}},
        {group_vel, {"VEL_OUT_TIMES_LIST"}},
        {group_eddy, {"EDDY_OUT_TIMES_LIST", "VISC_OUT_TIMES_LIST", "EDDY_VISCOSITY_OUT_TIMES_LIST"}},
        {group_sed, {"SED_OUT_TIMES_LIST"}},
        {group_morph, {"MORPH_OUT_TIMES_LIST"}},
        {group_trans, {"TRANS_OUT_TIMES_LIST"}},
        {group_bedcomp, {"BED_OUT_TIMES_LIST", "BEDCOMP_OUT_TIMES_LIST"}},
        {group_sedfrac, {"SEDMIX_OUT_TIMES_LIST"}},
        {group_wave, {"WAVE_OUT_TIMES_LIST", "WAVES_OUT_TIMES_LIST"}},
        {group_waveadv, {"WAVE_DETAILS_OUT_TIMES_LIST"}},
        {group_fric,
         {"STRESS_OUT_TIMES_LIST", "BED_SHEAR_STRESS_OUT_TIMES_LIST", "ROUGHNESS_OUT_TIMES_LIST",
          "ROUGHNESS_STRESS_OUT_TIMES_LIST", "FRICTION_OUT_TIMES_LIST"}},
    };
    // Synonyms write the same list_number, so WAVE_OUT_TIMES_LIST and WAVES_OUT_TIMES_LIST are two
    // ways to set one value, not two lists for the group.
    for (const auto& c : list_numbers) add(card_kind::list_number, c.which, c.names);

    add(card_kind::increment, obs_time_series, {"TIME_SERIES_INCREMENT"});
    add(card_kind::increment, obs_flow_rate, {"FLOW_RATE_INCREMENT"});
    add(card_kind::increment, obs_transport, {"Q_TRANS_RATE_INCREMENT"});
    add(card_kind::increment, obs_bed_composition, {"BED_COMPOSITION_INCREMENT"});
    // These three spellings fill one group. A second block for the group replaces the cells of the
    // first instead of adding to them, whichever spelling opens it.
    add(card_kind::obs_block, obs_time_series,
        {"ELEV_OBS_CELLS_BEGIN", "HYDRO_OBS_CELLS_BEGIN", "TIME_SERIES_OBS_CELLS_BEGIN"});
    add(card_kind::obs_block, obs_flow_rate, {"FLOW_OBS_CELLS_BEGIN"});
    add(card_kind::obs_block, obs_transport, {"Q_TRANS_OBS_CELLS_BEGIN"});
    add(card_kind::obs_block, obs_bed_composition, {"BED_OBS_CELLS_BEGIN"});

    add(card_kind::compression, 0, {"NOLU_COMPRESSION"});

    using o = out_settings;
    // Pointers to members let a single branch of out_cards set every switch; a new switch needs a
    // row here and no code of its own.
    const switch_cards switches[] = {
        {&o::tecplot_on, {"GLOBAL_TECPLOT_FILES"}},
        {&o::super_files_on, {"GLOBAL_SUPER_FILES", "GLOBAL_SUPER_ASCII"}},
        {&o::ascii_input_on, {"WRITE_ASCII_INPUT_FILES"}},
        {&o::output_wave_details, {"OUTPUT_WAVE_DETAILS", "WAVE_OUTPUT_DETAILS"}},
        {&o::cell_area_output, {"CELL_AREA_OUTPUT", "OUTPUT_CELL_AREA", "OUTPUT_AREA", "AREA_OUTPUT"}},
        {&o::cell2cell_output, {"CELL_TO_CELL_OUTPUT", "OUTPUT_CELL_TO_CELL"}},
        {&o::cell_from_cell_output, {"CELL_FROM_CELL_OUTPUT", "OUTPUT_CELL_FROM_CELL"}},
        {&o::cell2node_output, {"CELL_TO_NODE_OUTPUT", "OUTPUT_CELL_TO_NODE"}},
        {&o::node2cell_output, {"NODE_TO_CELL_OUTPUT", "OUTPUT_NODE_TO_CELL"}},
        {&o::geo_output, {"GEOMETRY_OUTPUT", "OUTPUT_GEOMETRY", "GEO_CELLS_OUTPUT", "OUTPUT_GEO_CELLS"}},
        {&o::vel_mag_output, {"VEL_MAG_OUTPUT", "OUTPUT_VELOCITY_MAGNITUDE", "VELOCITY_MAGNITUDE_OUTPUT"}},
        {&o::total_vel_output,
         {"TOTAL_VEL_OUTPUT", "OUTPUT_TOTAL_VELOCITY", "TOTAL_FLUX_VELOCITY_OUTPUT", "TOTAL_FLUX_VEL_OUTPUT"}},
        {&o::total_vel_mag_output,
         {"TOTAL_VEL_MAG_OUTPUT", "OUTPUT_TOTAL_VELOCITY_MAGNITUDE", "TOTAL_FLUX_VELOCITY_MAG_OUTPUT",
          "TOTAL_FLUX_VEL_MAG_OUTPUT"}},
        {&o::pressure_output,
         {"PRESSURE_OUTPUT", "WATER_PRESSURE_OUTPUT", "OUTPUT_PRESSURE", "PRES_OUTPUT", "OUTPUT_WATER_PRESSURE"}},
        {&o::pressure_gradient_output,
         {"PRESSURE_GRADIENT_OUTPUT", "WATER_PRES_GRAD_OUTPUT", "OUTPUT_PRESSURE_GRADIENT", "PRES_GRAD_OUTPUT"}},
        {&o::total_depth_output,
         {"TOTAL_DEPTH_OUTPUT", "WATER_DEPTH_OUTPUT", "TOTAL_WATER_DEPTH_OUTPUT", "OUTPUT_WATER_DEPTH"}},
        {&o::pred_water_depth_output,
         {"PRED_WATER_DEPTH_OUTPUT", "PREDICTED_TOTAL_WATER_DEPTH_OUTPUT", "PREDICTED_WATER_DEPTH_OUTPUT"}},
        {&o::predicted_water_level_output,
         {"PREDICTED_WATER_LEVEL_OUTPUT", "PREDICTED_WATER_ELEVATION_OUTPUT", "PRED_WATER_LEVEL_OUTPUT",
          "PREDICTED_WATER_SURFACE_ELEVATION_OUTPUT"}},
        {&o::pred_cur_vel_output, {"PRED_CUR_VEL_OUTPUT", "PREDICTED_CURRENT_VELOCITY_OUTPUT"}},
        {&o::velocity_curvature_output, {"VELOCITY_CURVATURE_OUTPUT", "OUTPUT_VELOCITY_CURVATURE"}},
        {&o::velocity_gradient_output, {"VELOCITY_GRADIENT_OUTPUT", "OUTPUT_VELOCITY_GRADIENT"}},
        {&o::streamwise_curvature_output, {"STREAMWISE_CURVATURE_OUTPUT", "OUTPUT_STREAMWISE_CURVATURE"}},
        {&o::water_level_gradient_output, {"WATER_LEVEL_GRADIENT_OUTPUT", "OUTPUT_WATER_LEVEL_GRADIENT"}},
        {&o::pressure_correction_output,
         {"PRESSURE_CORRECTION_OUTPUT", "PRES_COR_OUTPUT", "OUTPUT_PRES_COR", "OUTPUT_PRESSURE_CORRECTION"}},
        {&o::pressure_correction_gradient_output,
         {"PRESSURE_CORRECTION_GRADIENT_OUTPUT", "PRES_COR_GRAD_OUTPUT", "OUTPUT_PRES_COR_GRAD",
          "OUTPUT_PRESSURE_CORRECTION_GRADIENT"}},
        {&o::vol_res_output,
         {"VOL_RES_OUTPUT", "VOLUME_RESIDUAL_OUTPUT", "OUTPUT_VOLUME_RESIDUAL", "VOLUME_BALANCE_OUTPUT",
          "OUTPUT_VOLUME_BALANCE"}},
        {&o::pressure_residuals_output, {"PRESSURE_RESIDUALS_OUTPUT", "OUTPUT_PRESSURE_RESIDUALS"}},
        {&o::velocity_residuals_output, {"VELOCITY_RESIDUALS_OUTPUT", "OUTPUT_VELOCITY_RESIDUALS"}},
        {&o::conc_output, {"CONC_OUTPUT"}},
        {&o::capac_output, {"CAPAC_OUTPUT"}},
        {&o::morph_output, {"MORPH_OUTPUT"}},
        {&o::frac_susp_output, {"FRAC_SUSP_OUTPUT", "SUSP_FRAC_OUTPUT", "FRACTION_SUSPENDED_OUTPUT"}},
        {&o::wave_diss_output,
         {"WAVE_DISS_OUTPUT", "WAVE_DISSIP_OUTPUT", "WAVE_BREAK_DISS_OUTPUT", "WAVE_DISSIPATION_OUTPUT"}},
        {&o::wave_rad_output, {"WAVE_RAD_OUTPUT", "WAVE_STRESS_OUTPUT", "WAVE_RADIATION_STRESS_OUTPUT"}},
        {&o::wave_break_index_output, {"WAVE_BREAK_INDEX_OUTPUT", "WAVE_BREAKING_INDEX_OUTPUT"}},
        {&o::wave_frac_break_output, {"WAVE_FRAC_BREAK_OUTPUT"}},
        {&o::wave_dissip_coef_output, {"WAVE_DISSIP_COEF_OUTPUT", "WAVE_DISSIP_COEFF_OUTPUT"}},
        {&o::wave_bot_orb_vel_output, {"WAVE_BOT_ORB_VEL_OUTPUT", "WAVE_ORB_VEL_OUTPUT"}},
        {&o::wave_length_output, {"WAVE_LENGTH_OUTPUT", "OUTPUT_WAVE_LENGTH"}},
        {&o::wave_velocity_output,
         {"WAVE_VELOCITY_OUTPUT", "OUTPUT_WAVE_VELOCITY", "WAVE_VEL_OUTPUT", "WAVE_FLUX_VELOCITY_OUTPUT"}},
        {&o::wave_velocity_magnitude_output,
         {"WAVE_VELOCITY_MAGNITUDE_OUTPUT", "OUTPUT_WAVE_VELOCITY_MAGNITUDE", "WAVE_VEL_MAG_OUTPUT",
          "WAVE_FLUX_VELOCITY_MAG_OUTPUT", "WAVE_FLUX_VEL_MAG_OUTPUT"}},
        {&o::roller_energy_output, {"ROLLER_ENERGY_OUTPUT", "OUTPUT_ROLLER_ENERGY"}},
        {&o::roller_stress_output, {"ROLLER_STRESS_OUTPUT", "OUTPUT_ROLLER_STRESS"}},
        {&o::roller_dissipation_output, {"ROLLER_DISSIPATION_OUTPUT", "OUTPUT_ROLLER_DISSIPATION"}},
        {&o::output_wind_velocity, {"OUTPUT_WIND_VELOCITY", "WIND_VELOCITY_OUTPUT"}},
        {&o::wind_mag_output,
         {"WIND_MAG_OUTPUT", "OUTPUT_WIND_MAG", "WIND_MAGNITUDE_OUTPUT", "OUTPUT_WIND_MAGNITUDE"}},
        {&o::wind_stress_output, {"WIND_STRESS_OUTPUT", "OUTPUT_WIND_STRESS"}},
        {&o::wind_stress_mag_output, {"WIND_STRESS_MAG_OUTPUT", "OUTPUT_WIND_STRESS_MAG"}},
        {&o::atm_press_output,
         {"ATM_PRESS_OUTPUT", "OUTPUT_ATM_PRESS", "ATM_PRES_OUTPUT", "OUTPUT_ATM_PRES",
          "OUTPUT_ATMOSPHERIC_PRESSURE"}},
        {&o::atm_press_grad_output,
         {"ATM_PRESS_GRAD_OUTPUT", "OUTPUT_ATM_PRESS_GRAD", "ATM_PRES_GRAD_OUTPUT", "OUTPUT_ATM_PRES_GRAD",
          "OUTPUT_ATMOSPHERIC_PRESSURE_GRADIENT"}},
        {&o::mean_bed_shear_stress_output, {"MEAN_BED_SHEAR_STRESS_OUTPUT", "OUTPUT_MEAN_BED_SHEAR_STRESS"}},
        {&o::normalized_bed_roughness_output,
         {"NORMALIZED_BED_ROUGHNESS_OUTPUT", "NORMALIZED_ROUGHNESS_OUTPUT", "NORM_BED_ROUGH_OUTPUT"}},
        {&o::normalized_apparent_roughness_output,
         {"NORMALIZED_APPARENT_ROUGHNESS_OUTPUT", "NORM_BED_APP_ROUGH_OUTPUT"}},
    };
    // Entered directly because `add` leaves the member pointer null, which an on_off entry may not
    // have.
    for (const auto& c : switches) {
      for (const char* n : c.names) enter(n, card_entry{card_kind::on_off, 0, c.on_off});
    }

    // Unlike the list numbers above, the file names of the salinity and meteorological groups are
    // entered here as well.
    const numbered_cards file_names[] = {
        {group_wse, {"GLOBAL_WATER_LEVEL_OUTPUT", "WSE_OUT_FILE", "WSE_SOL_FILE"}},
        {group_vel, {"GLOBAL_VELOCITY_OUTPUT", "VEL_OUT_FILE", "VEL_SOL_FILE"}},
        {group_eddy,
         {"GLOBAL_EDDY_VISCOSITY_OUTPUT", "EDDY_VISCOSITY_OUT_FILE", "EDDY_OUT_FILE", "VISC_OUT_FILE",
          "VISC_SOL_FILE"}},
        {group_sed, {"SED_OUT_FILE", "SED_SOL_FILE", "SEDIMENT_OUTPUT_FILE"}},
        {group_morph, {"GLOBAL_MORPHOLOGY_OUTPUT", "MORPH_OUT_FILE", "MORPHOLOGY_OUTPUT_FILE"}},
        {group_salt, {"GLOBAL_SALINITY_OUTPUT", "SAL_OUT_FILE", "SALT_OUT_FILE", "SALINITY_OUTPUT_FILE"}},
        {group_wave,
         {"GLOBAL_WAVES_OUTPUT", "GLOBAL_WAVE_OUTPUT", "WAVE_OUT_FILE", "WAVES_OUT_FILE", "WAVE_SOL_FILE"}},
        {group_met, {"GLOBAL_WIND_OUTPUT", "WIND_OUT_FILE", "WIND_SOL_FILE", "WIND_OUTPUT_FILE"}},
        {group_trans, {"GLOBAL_TRANS_RATE_OUTPUT", "TRANS_OUT_FILE", "TRANSPORT_OUTPUT_FILE"}},
        {group_bedcomp, {"BED_OUT_FILE", "BED_SOL_FILE", "BEDCOMP_OUT_FILE", "BEDCOMP_SOL_FILE"}},
        {group_sedfrac, {"SEDMIX_OUT_FILE"}},
        {group_waveadv, {"WAVEADV_OUT_FILE", "WAVEADV_OUTPUT_FILE"}},
        {group_fric, {"BED_SHEAR_STRESS_OUT_FILE", "SHEAR_OUT_FILE", "ROUGHNESS_OUT_FILE", "ROUGHNESS_OUTPUT_FILE"}},
    };
    for (const auto& c : file_names) add(card_kind::file_name, c.which, c.names);

    // Being in the table is all these need: out_cards answers true for them, so the keyword counts
    // as known although its value is ignored.
    add(card_kind::no_effect, 0,
        {"GLBL_CONC_CAPAC_OUTPUT", "GLBL_CONCENTRATION_OUTPUT", "U_TIME_SERIES_OUTPUT", "V_TIME_SERIES_OUTPUT",
         "ETA_TIME_SERIES_OUTPUT", "X_FLOW_RATE_OUTPUT", "Y_FLOW_RATE_OUTPUT", "QX_TRANS_RATE_OUTPUT",
         "QY_TRANS_RATE_OUTPUT"});

    // The number indexes out.savept.group, which out_default fills in the order HYDRO, SEDIMENT,
    // SALINITY, WAVES. The constants and that order have to agree, or an interval would land on
    // another group.
    add(card_kind::interval, savept_hydro, {"HYDRO_OUTPUT_INTERVAL", "FLOW_OUTPUT_INTERVAL"});
    add(card_kind::interval, savept_sediment, {"SEDIMENT_OUTPUT_INTERVAL"});
    add(card_kind::interval, savept_salinity, {"SALINITY_OUTPUT_INTERVAL"});
    add(card_kind::interval, savept_waves, {"WAVE_OUTPUT_INTERVAL"});
    add(card_kind::savept_label, 0, {"SAVE_POINT_LABEL"});
    add(card_kind::save_point, 0, {"SAVE_POINT"});
    add(card_kind::save_point_block, 0, {"SAVE_POINT_BEGIN"});
    return t;
  }();
  return table;
}

// The variables an observation-cell block card gives its group.
void name_obs_group(obs_group& g, int k) {
  // Both tables follow the order of obs_group_number, which counts from 1, hence the k - 1 below.
  static const char* const names[] = {"Time_Series", "Flow_Rate", "Transport", "Bed_Composition"};
  // The position of a variable is its file number: write_group writes by these numbers, so in
  // Transport 1 is Csus, 2 qtx, 3 qty and 4 sal. Reordering the names, or putting one in the
  // middle, would send values to the wrong file unless write_group changes too.
  static const keywords variables[] = {
      {"u", "v", "eta", "velpro"}, {"Qx", "Qy"}, {"Csus", "qtx", "qty", "sal", "Csuspro"}, {"bed"}};
  g.name = names[k - 1];
  // The block card alone switches the group on, before its list is read, so a block without cells
  // still leaves the group on.
  g.on = true;
  const keywords& v = variables[k - 1];
  g.variables = array1<std::string>(static_cast<int>(v.size()));
  int j = 0;
  for (const char* name : v) g.variables(++j) = name;
}

// NOLU_COMPRESSION: only the exact value ON or OFF changes the level.
void read_compression(model_run& run, const card_stream& cards) {
  std::string value;
  card_word(run.diag, cards, value, keyword_length);
  // The padding makes the three-character test for ON work: "ON" becomes "ON " and matches, while
  // "ONE" does not. Without it the two characters of "ON" would be compared with three and never
  // be equal.
  value.resize(keyword_length, ' ');
  if (value.compare(0, 3, "ON ") == 0) {
    run.output.settings.compression = 1;
  } else if (value.compare(0, 3, "OFF") == 0) {
    run.output.settings.compression = 0;
  } else {
    // Any other word leaves the level as it was, as it always did, but not
    // without a word: "on" in lower case is easily taken for ON.
    diag_warning(run.diag, "Invalid value for card: ", cards.keyword(), "  Value must be either ON or OFF",
                 card_line_place(cards));
  }
}

// A list number: 0 for none, else one of the four lists.
void read_list_number(model_run& run, const card_stream& cards, int group) {
  int n = 0;
  card_integer(run.diag, cards, n);
  // Checked before it is stored, since the number later picks a list: 0 and 4 pass, -1 and 5 go to
  // card_value_error.
  if (n < 0 || n > 4) card_value_error(run.diag, cards.line(), read_bad);
  run.output.groups(group).list_number = n;
}

// Up to four group words, stopping at the first that is missing. A word
// that names no group stops the run on the card's line: the point would
// quietly not be written in the group meant.
void read_group_words(diag_state& d, const card_stream& cards, free_input& in, savept_entry& p) {
  // A word that begins a comment ends the groups.
  for (std::string& word : p.group_words) {
    // Each word is read into a local first, so a slot of p.group_words is touched only once a real
    // item has been found. Slots past the last word keep what the caller had in them, which
    // matters to a caller that reads groups twice.
    std::string w;
    if (in.item(w, group_word_length) != read_ok || in.slash_ended()) return;
    const std::string name = trimmed(w);
    if (card_comment(name)) return;
    word = w;
    if (!name.empty() && savept_group_of(name) == 0) {
      diag_error(d, "Save point group not recognised: " + name, card_line_place(cards),
                 "  Nearest names: " + nearest_name_list(name, savept_group_words()));
    }
  }
  // There are four groups: a fifth word would be passed over.
  std::string w;
  // Reached only when all four slots were filled, because a missing word or a comment returns from
  // the loop. What follows the fourth word may still be a comment; any other word is an error,
  // even one that names a valid group.
  if (in.item(w, group_word_length) != read_ok || in.slash_ended()) return;
  const std::string name = trimmed(w);
  if (!name.empty() && !card_comment(name)) {
    diag_error(d, "Save point group past the fourth: " + name, card_line_place(cards),
               "  A save point takes at most four group words (HYDRO, SEDIMENT, SALINITY, WAVES)");
  }
}

// SAVE_POINT name cell x y [group words]: name, cell and coordinates are
// required.
void read_save_point(model_run& run, const card_stream& cards) {
  // The items are taken strictly in the order they stand on the line, so the sequence of reads
  // below is the format of the card.
  diag_state& d = run.diag;
  const std::string& line = cards.line();
  free_input in(line);
  in.start_read();
  std::string keyword;
  savept_entry p;
  // cards.line() still begins with the SAVE_POINT keyword; reading it as an item only moves the
  // reader on to the name.
  required_item(d, in, line, keyword, 0);
  required_item(d, in, line, p.name, point_name_length);
  required_item(d, in, line, p.cell);
  required_item(d, in, line, p.x);
  required_item(d, in, line, p.y);
  // The group words come last because their number varies: whatever follows y is taken as a group
  // until the line ends or a comment starts.
  read_group_words(d, cards, in, p);
  p.place = card_line_place(cards);
  savept_point(run, p);
}

// SAVE_POINT_BEGIN: NAME (or LABEL), CELL, COORDINATES and GROUPS lines up
// to the end card, within ten lines. NAME and COORDINATES are required; a
// block without CELL leaves the cell to the coordinates (0). Any other
// word, a block still open after its ten lines and the end of the card file
// inside it stop the run: the card loop would otherwise take the rest of
// the block, or the block the cards after it.
void read_save_point_block(model_run& run, card_stream& cards) {
  diag_state& d = run.diag;
  // Copied now because the walk moves the stream on. The message on a missing NAME or COORDINATES
  // is given after the block, when cards.line() is no longer the begin card.
  const std::string begin_line = cards.line();
  savept_entry p;
  // Taken before the walk for the same reason: the point is placed at its begin card, not at its
  // end card.
  p.place = card_line_place(cards);
  // These record that a line was met, as the entry alone cannot tell a coordinate given as 0 from
  // one left out.
  bool have_name = false;
  bool have_coordinates = false;
  card_block block;
  block.begin = "SAVE_POINT_BEGIN";
  block.ends = {"SAVE_POINT_END", "SAVEPOINT_END"};
  block.limit = max_savept_block_lines;
  block.counting = block_count::non_blank_line;
  block.limit_rule = "  Its lines count, comments included; blank lines do not";
  block.keywords = table_of(out_card_table);
  block.within = "SAVE_POINT_BEGIN";
  // The lambda sees one line of the block at a time and its return value tells the walk what to do
  // with it. The items may come in any order, so what is missing can be judged only after the
  // walk.
  walk_card_block(d, cards, block, [&](const std::string& word) {
    if (word == "NAME" || word == "LABEL") {
      card_word(d, cards, p.name, block_point_name_length);
      have_name = true;
    } else if (word == "CELL") {
      card_integer(d, cards, p.cell);
    } else if (word == "COORDINATES") {
      // A new reader over the whole line, so its first item is the word COORDINATES itself and has
      // to be passed over before x and y.
      free_input in(cards.line());
      in.start_read();
      std::string keyword;
      required_item(d, in, cards.line(), keyword, 0);
      required_item(d, in, cards.line(), p.x);
      required_item(d, in, cards.line(), p.y);
      card_unit_word(d, cards, in, "");
      have_coordinates = true;
    } else if (word == "GROUPS") {
      // One text item: several groups stand together in quotes.
      std::string text;
      // The quoted text is fetched as one item and then split by a second reader. That reader
      // holds only the group names, so there is no keyword to skip here, unlike on the COORDINATES
      // line.
      card_word(d, cards, text, groups_text_length);
      free_input in(text);
      in.start_read();
      // Cleared because read_group_words writes only the slots it finds words for. With "HYDRO
      // WAVES" on one GROUPS line and "SALINITY" on a later one, the point would otherwise keep
      // SALINITY and WAVES; now it keeps SALINITY alone.
      p.group_words = {};
      read_group_words(d, cards, in, p);
    } else {
      return block_line::unknown;
    }
    return block_line::taken;
  });
  // NAME is looked at before COORDINATES, so a block that lacks both is reported for its name.
  for (auto [given, item] : {std::pair{have_name, "NAME"}, std::pair{have_coordinates, "COORDINATES"}}) {
    if (!given) {
      diag_error(d, "Invalid Card Specification: ", begin_line, "  Missing Card Value",
                 std::string("  No ") + item + " in save point block");
    }
  }
  // The point is handed on only here, after both checks, so a block with a required item missing
  // adds no point.
  savept_point(run, p);
}

}  // namespace

// Sets run.output to its state before any card: an empty record, the output path, and the four
// save-point groups with their variables.
void out_default(model_run& run) {
  output_records& out = run.output;
  // Wipes everything that cards may have stored, so a call after the first output card would lose
  // that card's value.
  out = output_records{};
  // The flow path serves as the output path unless it is blank. It must therefore be known before
  // this call; an OUTPUT_PATH card read later overwrites it.
  if (!trimmed(run.files.flow_path).empty()) out.settings.out_path = run.files.flow_path;

  struct variable_default {
    const char* name;
    const char* units;
    int kind;
    savept_quantity quantity;
  };
  struct group_default {
    const char* name;
    std::initializer_list<variable_default> variables;
  };
  // The row order sets the group numbers, 1 for HYDRO to 4 for WAVES, and the order within a row
  // sets the variable numbers. `quantity` says which model field a variable takes, while name and
  // units are only texts.
  const group_default groups[savept_group_count] = {
      {"HYDRO",
       {{"eta", "m", savept_scalar, savept_quantity::water_level},
        {"uv", "m/sec", savept_vector, savept_quantity::velocity},
        {"flux", "m^2/sec", savept_vector, savept_quantity::unit_flow},
        {"totdep", "m", savept_scalar, savept_quantity::total_depth}}},
      {"SEDIMENT",
       {{"susp_conc", "kg/m^3", savept_scalar, savept_quantity::suspended_load},
        {"trans", "kg/m/sec", savept_vector, savept_quantity::transport},
        {"susp_epsv", "m^2/sec", savept_scalar, savept_quantity::suspended_diffusivity},
        {"susp_beta", "-", savept_scalar, savept_quantity::suspended_beta}}},
      {"SALINITY", {{"salt", "ppt", savept_scalar, savept_quantity::salinity}}},
      {"WAVES",
       {{"height", "m", savept_scalar, savept_quantity::wave_height},
        {"period", "sec", savept_scalar, savept_quantity::wave_period},
        {"hgt-vec", "m", savept_vector, savept_quantity::wave_height_vector},
        {"diss", "N/m/s", savept_scalar, savept_quantity::wave_dissipation}}},
  };
  out.savept.group = array1<savept_group>(savept_group_count);
  for (int g = 1; g <= savept_group_count; ++g) {
    savept_group& s = out.savept.group(g);
    // The groups of the record count from 1 and this table from 0.
    const group_default& def = groups[g - 1];
    s.name = def.name;
    // Sized from the row itself, so a variable added to the table needs no count changed here.
    s.variables = array1<savept_variable>(static_cast<int>(def.variables.size()));
    int j = 0;
    for (const variable_default& v : def.variables) {
      // j is raised before it is used, so the first variable goes to element 1.
      savept_variable& var = s.variables(++j);
      var.name = v.name;
      var.units = v.units;
      var.kind = v.kind;
      var.quantity = v.quantity;
    }
  }
}

// True means the keyword belongs here and has been dealt with, even where its value has no effect;
// false leaves the stream as it was, so the caller can try the keyword elsewhere.
bool out_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  const auto& table = keyword_table();
  // An exact match, so the keyword must come in the case and the cut length in which the table
  // holds it.
  const auto it = table.find(keyword);
  if (it == table.end()) return false;
  const card_entry& c = it->second;
  diag_state& d = run.diag;
  output_records& out = run.output;
  switch (c.kind) {
    case card_kind::label: card_word(d, cards, out.settings.sim_label, label_length); break;
    case card_kind::path: card_word(d, cards, out.settings.out_path); break;
    case card_kind::series: time_series_card(run, cards, c.which); break;
    case card_kind::list: time_list_card(run, cards, c.which); break;
    case card_kind::list_number: read_list_number(run, cards, c.which); break;
    // obs_files_init later raises the increment to at least the base time step, so a group whose
    // card is absent, with its increment still 0, records at every base step. For a group without
    // a block card the value is dropped there and replaced by -1.
    case card_kind::increment: card_real(d, cards, out.obs_groups(c.which).increment); break;
    case card_kind::obs_block:
      // The two calls share the work: the first sets the group's name, variables and switch, the
      // second its cells and the origin of the list.
      name_obs_group(out.obs_groups(c.which), c.which);
      obs_cells_block(run, cards, c.which);
      break;
    case card_kind::compression: read_compression(run, cards); break;
    // The entry's member pointer picks the flag inside the settings, so this one line serves all
    // the switch cards.
    case card_kind::on_off: card_boolean(d, cards, out.settings.*c.on_off); break;
    case card_kind::file_name: card_word(d, cards, out.groups(c.which).file); break;
    case card_kind::no_effect: break;
    case card_kind::interval: card_scalar(d, cards, "hrs", "sec", out.savept.group(c.which).interval); break;
    case card_kind::savept_label: card_word(d, cards, out.savept.label, label_length); break;
    case card_kind::save_point: read_save_point(run, cards); break;
    case card_kind::save_point_block: read_save_point_block(run, cards); break;
  }
  return true;
}

// Reads one cell number from each line of the block and stores the list in group k. The numbers
// are gathered in vectors because their count is known only at the end. They are not compared with
// the grid here; map_cells does that at set-up, and needs the line numbers kept alongside for its
// messages.
void obs_cells_block(model_run& run, card_stream& cards, int k) {
  output_records& out = run.output;
  std::vector<int> cells, lines;
  card_block block;
  // The spelling found in the card file is kept for messages, while `within` must be the name that
  // the card table uses for the block. For HYDRO_OBS_CELLS_BEGIN the two differ: `within` is then
  // ELEV_OBS_CELLS_BEGIN.
  block.begin = cards.keyword();
  block.keywords = table_of(out_card_table);
  block.within = obs_block_cards[k - 1];
  // The list's own rows are its end cards; any word ending in
  // _OBS_CELLS_END ends it too.
  for (std::string_view end : block_keywords(block.keywords, block.within)) block.ends.emplace_back(end);
  block.is_end = [](const std::string& key) { return ends_with(key, "_OBS_CELLS_END"); };
  walk_card_block(run.diag, cards, block, [&](const std::string&) {
    // Only the first item of a line is read, so several numbers on one line give one cell, the
    // first.
    free_input in(cards.line());
    in.start_read();
    int id = 0;
    const int status = in.item(id);
    if (status == read_ok && !in.slash_ended()) {
      // Cells count from 1: a 0 or a negative number names no cell.
      if (id < 1) {
        diag_error(run.diag, "Invalid observation cell ID: " + std::to_string(id),
                   "  Observation block: " + block.begin, card_line_place(cards), "  Cell IDs count from 1");
      }
      // Both vectors grow together, so element i of one belongs to element i of the other.
      // Repeated numbers are kept and each gets a column of its own in the output.
      cells.push_back(id);
      lines.push_back(cards.line_number());
      return block_line::taken;
    }
    // A card of the card file ends a list without its end card, and the
    // card loop reads it; without the card tables any word may be one. Any
    // other line, a 0 included, would be passed over by the card loop.
    if (status != read_ok && (!cards.has_references() || cards.is_file_card(cards.keyword()))) {
      // Handing back leaves the line to the card loop. A list followed directly by TIME_LIST_1,
      // with no end card, thus ends there and that card still takes effect.
      return block_line::hand_back;
    }
    // What arrives here is text that is neither a number nor a known card, or a line ended by a
    // slash.
    return block_line::unknown;
  });
  // The group is changed only after the walk is over, and the new arrays replace any list from an
  // earlier block of the same group.
  obs_group& g = out.obs_groups(k);
  g.cells = array1<int>(static_cast<int>(cells.size()));
  g.lines = array1<int>(static_cast<int>(lines.size()));
  for (int i = 1; i <= g.cells.size(); ++i) {
    g.cells(i) = cells[static_cast<std::size_t>(i - 1)];
    g.lines(i) = lines[static_cast<std::size_t>(i - 1)];
  }
  // Kept for map_cells, which names the block, the card file and the line when a number lies
  // outside the grid.
  g.block = block.begin;
  g.card_file = cards.name();

  // Worked out anew over all groups instead of from this block alone: an empty block must not
  // clear the flag while another group has cells, and an empty block that replaces the only list
  // must clear it.
  bool any = false;
  for (const obs_group& o : out.obs_groups) any = any || !o.cells.empty();
  out.settings.obs_cells_on = any;
}

}  // namespace xur
