// The sediment defaults and settings cards on card streams held in memory.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sed_fixture.h"
#include "sediment/sed_names.h"

namespace {

using xur::real;
using xur::test::has_tokens;
using xur::test::sed_run;

// The two cards given belong to other parts of the program, so no sediment setting may move. A
// default changed on purpose has to be changed here as well, and the cases in the other tests that
// rely on a value left alone should be looked at with it.
TEST(SedDefault, EveryDefaultWithoutSedimentCards) {
  sed_run r;
  r.read("GRID_FILE x_grid.h5\nHYDRO_TIMESTEP 60\n");
  // Both keywords must come back unclaimed and in the order of the file; this also proves that the
  // cards were really read before the defaults are compared.
  EXPECT_EQ(r.unclaimed, (std::vector<std::string>{"GRID_FILE", "HYDRO_TIMESTEP"}));
  const xur::sed_params& s = r.s();
  EXPECT_FALSE(s.calc_sed);
  EXPECT_EQ(s.sed_tran_formulation, 1);
  EXPECT_EQ(s.transport_formula, 1);
  // Values that share a default are compared as one list. The position in the list is the sole
  // hint at which field differs, so new fields are best added at the end.
  EXPECT_EQ(std::vector<real>({s.bed_load_scale_factor, s.susp_load_scale_factor, s.morph_accel_factor}),
            std::vector<real>(3, 1.0f));
  EXPECT_FALSE(s.use_avalanching);
  EXPECT_EQ(s.avalanche_maximum_iterations, 200);
  EXPECT_EQ(s.repose_angle, 32.0f);
  EXPECT_EQ(s.avalanche_relax, 0.1f);
  // No class and no layer exist at the start, although single_size is true below. The records are
  // made by the cards that need them.
  EXPECT_EQ(s.nsed, 0);
  EXPECT_EQ(s.nlayers, 0);
  EXPECT_EQ(s.bed_layers_number, 0);
  EXPECT_EQ(s.mix_fall_method, 1);
  EXPECT_EQ(s.sediment_corey_shape_factor, 0.7f);
  EXPECT_EQ(s.sediment_density, 2650.0f);
  EXPECT_EQ(s.sediment_porosity, 0.4f);
  // The default is -1, not 0: code 0 is the choice NONE, as the name table at the end of this test
  // shows. That keeps "nothing chosen" apart from "none wanted"; bedslope_transport_formulation
  // below does the same.
  EXPECT_EQ(s.hiding_exposure_formula, -1);
  EXPECT_EQ(s.hiding_exposure_coefficient, -1.0f);
  EXPECT_EQ(s.hiding_exposure_minimum, 0.01f);
  EXPECT_EQ(s.hiding_exposure_maximum, 100.0f);
  EXPECT_EQ(s.a_coefficient_watanabe, 0.5f);
  EXPECT_FALSE(s.constant_mix_on);
  EXPECT_EQ(s.schmidt_number, 1.0f);
  EXPECT_EQ(s.sediment_constant_mix_coeff, 0.0f);
  EXPECT_EQ(s.profile_index, 1);
  EXPECT_EQ(s.concentration_capacity_max, 200.0f);
  EXPECT_EQ(s.conc_profile, 1);
  EXPECT_EQ(s.total_load_corr_factor_constant, 0.3f);
  EXPECT_EQ(std::vector<int>({s.adaptation_method_total, s.adaptation_method_suspended, s.adaptation_method_bed}),
            std::vector<int>(3, 1));
  // The expected numbers pair with the fields by position: length 10, erosion 10, deposition 5 and
  // time 2 for the total load, the same four for the bed load followed by its depth factor 10,
  // then the same four for the suspended load followed by its coefficient 2. Moving a field means
  // moving its number.
  EXPECT_EQ(std::vector<real>({s.adaptation_length_total, s.adaptation_eros_length_total,
                               s.adaptation_depo_length_total, s.adaptation_time_total, s.adaptation_length_bed,
                               s.adaptation_eros_length_bed, s.adaptation_depo_length_bed, s.adaptation_time_bed,
                               s.adaptation_depth_factor_bed, s.adaptation_length_suspended,
                               s.adaptation_eros_length_suspended, s.adaptation_depo_length_suspended,
                               s.adaptation_time_suspended, s.adaptation_coefficient_suspended}),
            std::vector<real>({10, 10, 5, 2, 10, 10, 5, 2, 10, 10, 10, 5, 2, 2}));
  EXPECT_TRUE(s.adaptation_length_dataset_file.empty());
  EXPECT_TRUE(s.adaptation_length_dataset_path.empty());
  EXPECT_FALSE(s.calc_morph_during_ramp);
  EXPECT_EQ(s.morph_start_time, 0.0f);
  EXPECT_TRUE(s.single_size);
  EXPECT_TRUE(s.calc_bed_composition);
  EXPECT_EQ(s.bed_composition_start_time, 0.0f);
  EXPECT_FALSE(s.mixing_layer_constant);
  EXPECT_EQ(s.mixing_layer_constant_thickness, 0.01f);
  EXPECT_EQ(s.bed_layers_min_thickness, 0.01f);
  EXPECT_EQ(s.bed_layers_max_thickness, 0.5f);
  EXPECT_EQ(s.layer_split_thickness, 0.025f);
  EXPECT_EQ(s.bedslope_transport_formulation, -1);
  EXPECT_EQ(s.bedslope_bedload_coefficient, 1.6f);
  EXPECT_EQ(s.bedslope_suspended_coefficient, 0.02f);
  EXPECT_TRUE(s.slope_diffusion_on);
  EXPECT_EQ(s.bedslope_diffusion_coefficient, 0.1f);
  EXPECT_FALSE(s.hardbottom_on);
  EXPECT_EQ(s.hardbottom_count, 0);
  EXPECT_FALSE(s.constant_waves);
  EXPECT_EQ(s.constant_wave_height, 0.08f);
  EXPECT_EQ(s.constant_wave_period, 1.5f);
  EXPECT_EQ(s.constant_wave_direction, 0.0f);
  EXPECT_FALSE(s.variable_d50 || s.transport_gs_given || s.gs_from_d50 || s.constant_gs_given);
  for (bool flag : s.pct_output) EXPECT_FALSE(flag);
  EXPECT_FALSE(s.global_sediment_budget);
  EXPECT_FALSE(s.wave_induced_sed_trans);
  EXPECT_EQ(std::vector<real>({s.onshore_sed_trans_scale_factor, s.offshore_sed_trans_scale_factor,
                               s.wave_asym_sed_trans_scale_factor, s.roller_sed_trans_scale_factor,
                               s.undertow_sed_trans_scale_factor}),
            std::vector<real>(5, 1.0f));
  EXPECT_TRUE(s.sediment_coupling);
  EXPECT_EQ(s.sediment_max_iterations, -1);
  EXPECT_EQ(s.max_bed_iterations, 10);
  EXPECT_EQ(s.ctk_res_tol, 1e-8f);
  EXPECT_EQ(s.errpbk_tol, 1e-8f);
  const xur::sed_bnd_inputs& in = r.inputs();
  EXPECT_EQ(in.sediment_inflow_bc, 1);
  EXPECT_EQ(in.sediment_inflow_transport_rate, 0.0f);
  EXPECT_EQ(in.sediment_inflow_loading_factor, 1.0f);
  // These are counts, so a sum of zero means that all three are zero.
  EXPECT_EQ(in.nsedflux + in.nsedsrc + in.nsedbnd, 0);
  EXPECT_TRUE(r.classes().empty());
  EXPECT_TRUE(r.layers().empty());
  // The percentile map: each listed percentile to its slot, others none.
  EXPECT_EQ(s.percentile_slot(50), 8);
  // Slots count from 1, leaving 0 free for "no slot". The layer records index the same slots from
  // 0, so a caller has to subtract one after testing for 0.
  EXPECT_EQ(s.percentile_slot(51), 0);
  int mapped = 0;
  // Walking all percentiles from 1 to 100 catches an extra entry as well as a lost one; together
  // with slot 1 for the 5th and 13 for the 95th this fixes the size and both ends of the map.
  for (int p = 1; p <= 100; ++p) mapped += s.percentile_slot(p) != 0;
  EXPECT_EQ(mapped, 13);
  EXPECT_EQ(s.percentile_slot(5), 1);
  EXPECT_EQ(s.percentile_slot(95), 13);
  // The name tables print blank-padded, a code outside a table blank.
  EXPECT_EQ(xur::code_name(xur::transport_formula_names, 5), "WU        ");
  // Each table has its own width: NONE is followed by 26 blanks to make 30. A code the table lacks
  // gives the full width in blanks, here 32 for code 6, so printed columns stay aligned.
  EXPECT_EQ(xur::code_name(xur::hiding_formula_names, 0), "NONE" + std::string(26, ' '));
  EXPECT_EQ(xur::code_name(xur::adapt_bed_names, 6), std::string(32, ' '));
}

// The rules of the settings cards, each case on a fresh run.
TEST(SedCards, RulesOfTheSettingsCards) {
  // One row: the cards and the checks to make after reading them. Where a card must override an
  // earlier one, both are in the row in that order.
  struct card_case {
    std::string cards;
    std::function<void(sed_run&)> check;
  };
  using R = sed_run&;
  // Several rows make sense just against the defaults tested above: a check for a value that
  // equals its default says that the card left this field alone.
  const std::vector<card_case> cases = {
      // Transport model: three characters, case as typed; WATANABE and
      // LUND_ORVA pick their formula and leave the EXNER model.
      {"SED_TRAN_FORMULATION WATANABE",
       [](R r) {
         // One card sets two fields: the model goes from its default 1 to 3, the EXNER code, and
         // the formula to 3. A formula card before it is overridden, and one after it wins, as the
         // SOULSBY rows show.
         EXPECT_EQ(r.s().sed_tran_formulation, 3);
         EXPECT_EQ(r.s().transport_formula, 3);
       }},
      {"SED_TRANS_FORMULATION LUND_ORVA",
       [](R r) {
         EXPECT_EQ(r.s().sed_tran_formulation, 3);
         EXPECT_EQ(r.s().transport_formula, 2);
       }},
      {"SED_TRAN_FORMULATION EXNER_B", [](R r) { EXPECT_EQ(r.s().sed_tran_formulation, 3); }},
      {"SED_TRAN_FORMULATION EXN", [](R r) { EXPECT_EQ(r.s().sed_tran_formulation, 3); }},
      {"TRANSPORT_FORMULA SOULSBY\nSED_TRAN_FORMULATION WATANABE",
       [](R r) { EXPECT_EQ(r.s().transport_formula, 3); }},
      {"SED_TRAN_FORMULATION WATANABE\nNET_TRANSPORT_CAPACITY SOULSBY",
       [](R r) { EXPECT_EQ(r.s().transport_formula, 4); }},
      // Transport formula: two characters, blank-padded.
      {"TRANSPORT_FORMULA VA", [](R r) { EXPECT_EQ(r.s().transport_formula, 2); }},
      {"TRANSPORT_FORMULA WUX", [](R r) { EXPECT_EQ(r.s().transport_formula, 5); }},
      {"SED_TRAN_CALC_INTERVAL 10 min\nMORPH_UPDATE_INTERVAL", [](R r) { EXPECT_EQ(r.s().sed_tran_formulation, 1); }},
      // Profiles.
      {"CONCENTRATION_PROFILE LUND-ORVA",
       [](R r) {
         // This word changes profile_index from 1 to 3 and keeps conc_profile at 1, while VAN
         // changes conc_profile to 2. The two fields must not be taken for one setting.
         EXPECT_EQ(r.s().conc_profile, 1);
         EXPECT_EQ(r.s().profile_index, 3);
       }},
      {"CONCENTRATION_PROFILE VAN", [](R r) { EXPECT_EQ(r.s().conc_profile, 2); }},
      {"TOTAL_LOAD_CORR_FACTOR_CONSTANT 0.5",
       [](R r) {
         // Giving the factor also switches conc_profile from 1 to 0, so the constant is used as a
         // choice of its own. The next rows show its range: 2 is cut to 1, and 0.001 raised to
         // 0.01.
         EXPECT_EQ(r.s().conc_profile, 0);
         EXPECT_EQ(r.s().total_load_corr_factor_constant, 0.5f);
       }},
      {"TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 2", [](R r) { EXPECT_EQ(r.s().total_load_corr_factor_constant, 1.0f); }},
      {"TOTAL_LOAD_CORR_FACTOR_CONSTANT 0.001", [](R r) { EXPECT_EQ(r.s().total_load_corr_factor_constant, 0.01f); }},
      // Morphologic acceleration: the single-precision limits hold the
      // stored value.
      {"MORPH_ACCEL_FACTOR 0", [](R r) { EXPECT_EQ(r.s().morph_accel_factor, 0.0f); }},
      {"MORPH_ACCEL_FACTOR 0.999999", [](R r) { EXPECT_EQ(r.s().morph_accel_factor, 0.999999f); }},
      {"MORPH_ACCEL_FACTOR 1e-6", [](R r) { EXPECT_EQ(r.s().morph_accel_factor, 1e-6f); }},
      {"MORPH_ACCEL_FACTOR 1", [](R r) { EXPECT_EQ(r.s().morph_accel_factor, 1.0f); }},
      {"MORPH_ACCEL_FACTOR 50",
       [](R r) {
         // Above 30 the factor draws a warning but is kept as typed. The empty first string stands
         // for the blank line printed before the message.
         EXPECT_EQ(r.s().morph_accel_factor, 50.0f);
         EXPECT_TRUE(r.console_has({"", "WARNING: Morphologic acceleration factor set above",
                                    "   the recommended upper limit of 30"}));
       }},
      // Corey shape factor.
      {"SEDIMENT_COREY_SHAPE_FACTOR 0.05",
       [](R r) {
         // The value is raised to 0.1, yet the message shows the number the user typed, 0.05 in
         // single precision. The text must therefore be made before the limit is applied.
         EXPECT_EQ(r.s().sediment_corey_shape_factor, 0.1f);
         EXPECT_TRUE(has_tokens(r.lines(),
                                {"WARNING: Relatively small Corey shape factor specified", "Corey Shape Factor: 5.00000007E-02"}));
       }},
      {"SEDIMENT_COREY_SHAPE_FACTOR 1.5",
       [](R r) {
         // At the upper end the stored value is cut to 1, with a warning that says so.
         EXPECT_EQ(r.s().sediment_corey_shape_factor, 1.0f);
         EXPECT_TRUE(r.console_has({"WARNING: Corey shape factor cannot be greater than 1.0", "  Setting to 1.0"}));
       }},
      // Avalanching.
      {"USE_AVALANCHING ON\nREPOSE_ANGLE 90",
       [](R r) {
         // An angle of 90 switches avalanching off even after an explicit ON, but the angle itself
         // is still stored.
         EXPECT_FALSE(r.s().use_avalanching);
         EXPECT_EQ(r.s().repose_angle, 90.0f);
       }},
      {"USE_AVALANCHING ON\nREPOSE_ANGLE 10",
       [](R r) {
         // An angle of 10 is unusual, not unusable: avalanching stays on and a warning names the
         // angle.
         EXPECT_TRUE(r.s().use_avalanching);
         EXPECT_TRUE(has_tokens(r.lines(),
                                {"WARNING: Extremely small input avalanching bed-slope angle:", "Repose angle: 10.0000000"}));
       }},
      {"REPOSE_ANGLE 10", [](R r) { EXPECT_FALSE(r.s().use_avalanching); }},
      {"AVALANCHE_CRITICAL_BEDSLOPE 30",
       [](R r) {
         // This keyword switches avalanching on by itself, whereas REPOSE_ANGLE alone, in the row
         // before, stores its angle and leaves the switch off.
         EXPECT_TRUE(r.s().use_avalanching);
         EXPECT_EQ(r.s().repose_angle, 30.0f);
       }},
      {"AVALANCHE_MAX_ITERATIONS 7\nAVALANCHE_RELAXATION_COEFFICIENT 0.3",
       [](R r) {
         EXPECT_EQ(r.s().avalanche_maximum_iterations, 7);
         EXPECT_EQ(r.s().avalanche_relax, 0.3f);
       }},
      // Start times: days by default, stored in hours, never negative.
      {"MORPH_START_TIME 2", [](R r) { EXPECT_EQ(r.s().morph_start_time, 48.0f); }},
      {"MORPH_START_TIME 6 hours", [](R r) { EXPECT_EQ(r.s().morph_start_time, 6.0f); }},
      {"BED_CHANGE_START_TIME -3", [](R r) { EXPECT_EQ(r.s().morph_start_time, 0.0f); }},
      {"BED_COMP_START_TIME 0.5", [](R r) { EXPECT_EQ(r.s().bed_composition_start_time, 12.0f); }},
      // Bed change during the ramp off: the ramp as known at the card.
      {"CALC_MORPH_DURING_RAMP OFF",
       [](R r) {
         // With OFF the start time becomes the ramp duration, the 2.5 that the loop below puts
         // into the clock before reading. With ON it stays 0.
         EXPECT_FALSE(r.s().calc_morph_during_ramp);
         EXPECT_EQ(r.s().morph_start_time, 2.5f);
       }},
      {"MORPH_DURING_RAMP_CALC ON", [](R r) { EXPECT_EQ(r.s().morph_start_time, 0.0f); }},
      // Adaptation lengths.
      {"ADAPTATION_LENGTH_TOTAL -1",
       [](R r) {
         // Two negative lengths act as codes and not as lengths: -1 selects method 5 and -2 method
         // 6. For -1 the code itself stays in the length field, so that field is a distance only
         // for the methods that use one.
         EXPECT_EQ(r.s().adaptation_method_total, 5);
         EXPECT_EQ(r.s().adaptation_length_total, -1.0f);
       }},
      {"ADAPTATION_LENGTH_TOTAL -2", [](R r) { EXPECT_EQ(r.s().adaptation_method_total, 6); }},
      {"ADAPTATION_LENGTH_TOTAL -1.5",
       [](R r) {
         // -1.5 matches neither code, so it is treated as an ordinary length: method 1, raised to
         // the minimum of 0.1.
         EXPECT_EQ(r.s().adaptation_method_total, 1);
         EXPECT_EQ(r.s().adaptation_length_total, 0.1f);
       }},
      {"ADAPTATION_TIME_TOTAL 3\nADAPTATION_LENGTH_TOTAL 0.05",
       [](R r) {
         // The time card selects method 2 and the length card after it goes back to 1. The length
         // 0.05 is below the minimum and is raised to 0.1.
         EXPECT_EQ(r.s().adaptation_method_total, 1);
         EXPECT_EQ(r.s().adaptation_length_total, 0.1f);
       }},
      {"ADAPTATION_LENGTH_TOTAL 2 km", [](R r) { EXPECT_EQ(r.s().adaptation_length_total, 2000.0f); }},
      {"ADAPTATION_LENGTH_BED -0.05",
       [](R r) {
         // For the bed load a negative number means a multiple of the depth: method 5 is chosen,
         // the length keeps the size without the sign, 0.05, and the depth factor is raised to its
         // minimum of 0.1.
         EXPECT_EQ(r.s().adaptation_method_bed, 5);
         EXPECT_EQ(r.s().adaptation_length_bed, 0.05f);
         EXPECT_EQ(r.s().adaptation_depth_factor_bed, 0.1f);
       }},
      {"ADAPTATION_METHOD_BED DEPTH_DEPENDANT\nADAPTATION_LENGTH_BED 20",
       [](R r) {
         // Once the depth method is chosen, a positive number on the length card is the depth
         // factor, so 20 lands there and method 5 stays. The method card must come first for this
         // reading.
         EXPECT_EQ(r.s().adaptation_method_bed, 5);
         EXPECT_EQ(r.s().adaptation_depth_factor_bed, 20.0f);
       }},
      {"ADAPTATION_METHOD_BED CONSTANT_TIME\nADAPTATION_LENGTH_BED 20",
       [](R r) {
         // With any of the length card's other starting points shown here, 20 is a length and
         // selects method 1, even though a time method was asked for before.
         EXPECT_EQ(r.s().adaptation_method_bed, 1);
         EXPECT_EQ(r.s().adaptation_length_bed, 20.0f);
       }},
      {"ADAPTATION_METHOD_TOTAL CONSTANT_TIME", [](R r) { EXPECT_EQ(r.s().adaptation_method_total, 2); }},
      {"ADAPTATION_TIME_TOTAL 1 min",
       [](R r) {
         // Times are stored in seconds, so 1 min becomes 60, and giving a time is enough to select
         // method 2 without a method card.
         EXPECT_EQ(r.s().adaptation_method_total, 2);
         EXPECT_EQ(r.s().adaptation_time_total, 60.0f);
       }},
      {"ADAPTATION_METHOD_SUSPENDED XBEACH", [](R r) { EXPECT_EQ(r.s().adaptation_method_suspended, 8); }},
      {"ADAPTATION_COEFF_SUSPENDED 2", [](R r) { EXPECT_EQ(r.s().adaptation_method_suspended, 5); }},
      {"ADAPTATION_COEFF_METHOD_SUSP 1", [](R r) { EXPECT_EQ(r.s().adaptation_method_suspended, 6); }},
      {"ADAPTATION_COEFF_SUSPENDED 3", [](R r) { EXPECT_EQ(r.s().adaptation_method_suspended, 1); }},
      {"ADAPTATION_COEFFICIENT_SUSPENDED -4", [](R r) { EXPECT_EQ(r.s().adaptation_coefficient_suspended, 0.0f); }},
      {"ADAPTATION_DEPTH_FACTOR_BED -0.05",
       [](R r) {
         // A factor below the minimum is raised to 0.1 and still selects method 5.
         EXPECT_EQ(r.s().adaptation_depth_factor_bed, 0.1f);
         EXPECT_EQ(r.s().adaptation_method_bed, 5);
       }},
      {"ADAPTATION_LENGTH_DATASET other.h5 Datasets/Length",
       [](R r) {
         EXPECT_EQ(r.s().adaptation_length_dataset_file, "other.h5");
         EXPECT_EQ(r.s().adaptation_length_dataset_path, "Datasets/Length");
       }},
      // Bed slope.
      {"BEDSLOPE_DIFFUSION_COEFFICIENT 0\nSLOPE_COEFFICIENT 0.2",
       [](R r) {
         // A coefficient of 0 switches the slope diffusion off. The second card, under its other
         // keyword, stores 0.2 and leaves the switch as the first card set it.
         EXPECT_FALSE(r.s().slope_diffusion_on);
         EXPECT_EQ(r.s().bedslope_diffusion_coefficient, 0.2f);
       }},
      {"BEDSLOPE_TRANSPORT_FORMULATION DEY", [](R r) { EXPECT_EQ(r.s().bedslope_transport_formulation, 1); }},
      {"BEDSLOPE_CAPACITY_FORMULATION BAILARD", [](R r) { EXPECT_EQ(r.s().bedslope_transport_formulation, 2); }},
      {"BEDSLOPE_BEDLOAD_COEFFICIENT 9\nBEDSLOPE_SUSPENDED_COEFFICIENT -1",
       [](R r) {
         // Both coefficients are held in their ranges without stopping the run: 9 is cut to 4, and
         // -1 raised to 0.
         EXPECT_EQ(r.s().bedslope_bedload_coefficient, 4.0f);
         EXPECT_EQ(r.s().bedslope_suspended_coefficient, 0.0f);
       }},
      // Hiding and exposure.
      {"HIDING_EXPOSURE_FORMULA PARKER", [](R r) { EXPECT_EQ(r.s().hiding_exposure_formula, 2); }},
      {"HIDING_EXPOSURE_FORMULATION WU", [](R r) { EXPECT_EQ(r.s().hiding_exposure_formula, 3); }},
      {"HIDING_EXPOSURE_COEF 12", [](R r) { EXPECT_EQ(r.s().hiding_exposure_coefficient, 10.0f); }},
      {"HID_EXP_COR_MIN 0.2\nHID_EXP_COR_MAX 50",
       [](R r) {
         EXPECT_EQ(r.s().hiding_exposure_minimum, 0.2f);
         EXPECT_EQ(r.s().hiding_exposure_maximum, 50.0f);
       }},
      // Mixing and iterations.
      {"SEDIMENT_CONSTANT_MIX_COEFF 0.01",
       [](R r) {
         // The constant coefficient turns constant mixing on, and the Schmidt number in the next
         // row turns it off again, so whichever of the two cards comes last decides.
         EXPECT_TRUE(r.s().constant_mix_on);
         EXPECT_EQ(r.s().sediment_constant_mix_coeff, 0.01f);
       }},
      {"SEDIMENT_CONSTANT_MIX_COEFF 0.01\nSCHMIDT_NUMBER 0.7",
       [](R r) {
         EXPECT_FALSE(r.s().constant_mix_on);
         EXPECT_EQ(r.s().schmidt_number, 0.7f);
       }},
      {"SEDIMENT_MAX_ITERATIONS 3", [](R r) { EXPECT_EQ(r.s().sediment_max_iterations, 5); }},
      {"SEDIMENT_MAX_ITER 12", [](R r) { EXPECT_EQ(r.s().sediment_max_iterations, 12); }},
      {"SEDIMENT_CONCENTRATION_ITERATIONS 3",
       [](R r) {
         // The count goes to entry 4 of the equation solver, and the current and the saved number
         // must agree. Fewer than 5 iterations are raised to 5, as in the SEDIMENT_MAX_ITERATIONS
         // row.
         EXPECT_EQ(r.run->eq_solver.eq_iter(4), 5);
         EXPECT_EQ(r.run->eq_solver.eq_iter_saved(4), 5);
       }},
      {"SEDIMENT_TRANSPORT_ITERATIONS 20", [](R r) { EXPECT_EQ(r.run->eq_solver.eq_iter(4), 20); }},
      {"MIXING_LAYER_FORMULATION CONSTANT", [](R r) { EXPECT_TRUE(r.s().mixing_layer_constant); }},
      {"MIXING_LAYER_FORMULATION CONSTANT\nBEDSLOPE_TRANSPORT_FORMULATION DEY\nBEDSLOPE_TRANSPORT_FORMULATION NONE",
       [](R r) {
         // NONE after DEY gives 0, not the -1 of a run without the card. The bed slope cards must
         // leave the mixing layer setting before them alone.
         EXPECT_TRUE(r.s().mixing_layer_constant);
         EXPECT_EQ(r.s().bedslope_transport_formulation, 0);
       }},
      {"MIXING_LAYER_THICKNESS 5 cm\nMIXING_LAYER_FORMULATION AUTO",
       [](R r) {
         // AUTO after the thickness turns the constant mixing layer off, but the thickness of 5 cm
         // remains stored as 0.05. The tolerance is for the conversion to metres.
         EXPECT_FALSE(r.s().mixing_layer_constant);
         EXPECT_NEAR(r.s().mixing_layer_constant_thickness, 0.05f, 1e-7);
       }},
      // Waves.
      {"CONSTANT_WAVE_PERIOD 8",
       [](R r) {
         // Any of the wave values has to work without a separate switch, so the period card alone
         // turns constant waves on.
         EXPECT_TRUE(r.s().constant_waves);
         EXPECT_EQ(r.s().constant_wave_period, 8.0f);
       }},
      {"WAVE-INDUCED_SED_TRANS ON\nUNDERTOW_SED_TRANS_SCALE_FACTOR 0.5",
       [](R r) {
         EXPECT_TRUE(r.s().wave_induced_sed_trans);
         EXPECT_EQ(r.s().undertow_sed_trans_scale_factor, 0.5f);
       }},
      // Inflow and sediment inputs.
      {"SEDIMENT_INFLOW_BC CLEAR_WATER\nSEDIMENT_INFLOW_BC CAPACITY",
       [](R r) {
         // The condition ends at 1, its default, but the two cards together leave a loading factor
         // of 0 where a fresh run has 1. The next row shows that INFLOW_RATE does not touch the
         // factor.
         EXPECT_EQ(r.inputs().sediment_inflow_bc, 1);
         EXPECT_EQ(r.inputs().sediment_inflow_loading_factor, 0.0f);
       }},
      {"SEDIMENT_INFLOW_BC INFLOW_RATE\nSEDIMENT_INFLOW_TRANSPORT_RATE 3.5",
       [](R r) {
         EXPECT_EQ(r.inputs().sediment_inflow_bc, 2);
         EXPECT_EQ(r.inputs().sediment_inflow_transport_rate, 3.5f);
         EXPECT_EQ(r.inputs().sediment_inflow_loading_factor, 1.0f);
       }},
      // Hard bottom: a path alone is a dataset in the grid file.
      {"HARDBOTTOM_DATASET Datasets/HardBottom",
       [](R r) {
         // With one word on the card the file is filled in from the run's grid file, and the hard
         // bottom is switched on.
         EXPECT_TRUE(r.s().hardbottom_on);
         EXPECT_EQ(r.s().hardbottom_dataset_file, r.run->files.grid_file);
         EXPECT_EQ(r.s().hardbottom_dataset_path, "Datasets/HardBottom");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    sed_run r;
    // The ramp must be set before the cards are read, because the ramp card copies the duration at
    // that moment and does not look at it later.
    r.run->clock.ramp_duration = 2.5f;
    r.read(c.cards + "\n");
    EXPECT_TRUE(r.unclaimed.empty());
    c.check(r);
  }
}

// An option word that names none of the card's options stops, naming the
// card, the word, the line and the card's words: the default it used to
// leave would run another model. The first characters of the words that
// count by them (above) keep working.
TEST(SedCards, AnOptionWordOfNoOptionStops) {
  struct stop_case {
    std::string line;
    std::vector<std::string> lines;
  };
  // The rows sit just outside what the test above accepts: exner fails by its case, a single W
  // because it is compared as W and a blank, DE because three characters are needed.
  // HIDING_EXPOSURE_FORMULA has a message of its own, with the word on the next line.
  const std::vector<stop_case> cases = {
      {"SED_TRAN_FORMULATION exner", {"ERROR: Unknown option word for SED_TRAN_FORMULATION: exner"}},
      {"TRANSPORT_FORMULA W", {"ERROR: Unknown option word for TRANSPORT_FORMULA: W"}},
      {"CONCENTRATION_PROFILE PARABOLIC", {"ERROR: Unknown option word for CONCENTRATION_PROFILE: PARABOLIC"}},
      {"ADAPTATION_METHOD_TOTAL CONSTANT", {"ERROR: Unknown option word for ADAPTATION_METHOD_TOTAL: CONSTANT"}},
      {"BEDSLOPE_TRANSPORT_FORMULATION DE", {"ERROR: Unknown option word for BEDSLOPE_TRANSPORT_FORMULATION: DE"}},
      {"SEDIMENT_INFLOW_BC clear_water",
       {"ERROR: Unknown option word for SEDIMENT_INFLOW_BC: clear_water", "  Line 1 of case.xrcards",
        "  The card's words, nearest first: CLEAR_WATER, CAPACITY, INFLOW_RATE"}},
      {"MIXING_LAYER_FORMULATION VARIABLE", {"ERROR: Unknown option word for MIXING_LAYER_FORMULATION: VARIABLE"}},
      {"HIDING_EXPOSURE_FORMULA HAYASHI",
       {"ERROR: Invalid Sediment Hiding and Exposure Formula:", "HAYASHI", "  Line 1 of case.xrcards",
        "  The card's words, nearest first: PARKER, NONE, WU, EGIAZAROFF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    sed_run r;
    EXPECT_TRUE(r.read_stops(c.line + "\n"));
    EXPECT_TRUE(r.console_has(c.lines)) << r.console.out.str();
  }
}

TEST(SedCards, HardBottomPathNoneInAnExistingFile) {
  sed_run r;
  // The file is created empty, so its contents cannot matter to the card. It has to exist under
  // the run's directory, and its name is expected back with that directory in front. The path NONE
  // then keeps the hard bottom off while both strings are still stored.
  r.dir.write("hb.h5", "");
  r.read("HARDBOTTOM_DATASET hb.h5 NONE\n");
  EXPECT_FALSE(r.s().hardbottom_on);
  EXPECT_EQ(r.s().hardbottom_dataset_file, r.dir.file("hb.h5"));
  EXPECT_EQ(r.s().hardbottom_dataset_path, "NONE");
}

// Every flux and source card keeps its own file and its whole group path.
TEST(SedCards, CellStringsKeepTheirOwnFileAndPath) {
  sed_run r;
  // The path is 166 characters long, 11 + 150 + 5, which no short fixed-length field could hold
  // without cutting it.
  const std::string long_path = "Boundaries/" + std::string(150, 'q') + "/Flux";
  r.read("SEDIMENT_FLUX_CELLSTRING a/up.h5 " + long_path + "\nSEDIMENT_FLUX_CELLSTRING \"b c.h5\" Flux/2\n" +
         "SEDIMENT_SOURCE_CELLSTRING s.h5 Src/1\n");
  const xur::sed_bnd_inputs& in = r.inputs();
  EXPECT_EQ(in.nsedflux, 2);
  EXPECT_EQ(in.nsedsrc, 1);
  // The sizes are asserted before the elements are used, since indexing past the end of a vector
  // is undefined.
  ASSERT_EQ(in.sedflux_strings.size(), 2u);
  EXPECT_EQ(in.sedflux_strings[0].file, "a/up.h5");
  EXPECT_EQ(in.sedflux_strings[0].path, long_path);
  // The quotes make a file name with a blank one word and are not part of the stored name. The
  // second card must append an entry and not replace the first.
  EXPECT_EQ(in.sedflux_strings[1].file, "b c.h5");
  EXPECT_EQ(in.sedflux_strings[1].path, "Flux/2");
  ASSERT_EQ(in.sedsrc_strings.size(), 1u);
  EXPECT_EQ(in.sedsrc_strings[0].path, "Src/1");
}

TEST(SedCards, PorosityWarningsAndRange) {
  {
    // Each value gets its own run, so a warning from one cannot satisfy or spoil the check of
    // another. The low value is stored as given: the messages advise and do not correct.
    sed_run r;
    r.read("SEDIMENT_POROSITY 0.2\n");
    EXPECT_EQ(r.s().sediment_porosity, 0.2f);
    EXPECT_TRUE(has_tokens(r.lines(), {"WARNING: Extremely low sediment porosity specified", "Porosity: 0.200000003",
                                         "Consider using a larger value",
                                         "Note: The sediment porosity is not a calibration parameter"}));
  }
  {
    sed_run r;
    r.read("SEDIMENT_POROSITY 0.5\n");
    // The high side warns at 0.5 without the advice to use a larger value, and 0.35 between the
    // two prints nothing. The printed digits are those of the single-precision number, hence
    // 0.200000003 above.
    EXPECT_TRUE(has_tokens(r.lines(), {"WARNING: Extremely high sediment porosity specified", "Porosity: 0.500000000",
                                         "Note: The sediment porosity is not a calibration parameter"}));
  }
  {
    sed_run r;
    r.read("SEDIMENT_POROSITY 0.35\n");
    EXPECT_TRUE(r.lines().empty());
  }
  // A porosity of 1 or more, or below 0, would flip or blow up every bed
  // change: the run stops naming the card.
  for (const char* card : {"SEDIMENT_POROSITY 1", "SEDIMENT_POROSITY 1.2", "SEDIMENT_POROSITY -0.1"}) {
    // The range is closed at 0 and open at 1, so 1 itself is tried along with a value beyond it
    // and one below 0. The message repeats the card as typed, which is why card is among the
    // expected lines.
    SCOPED_TRACE(card);
    sed_run r;
    EXPECT_TRUE(r.read_stops(std::string(card) + "\n"));
    EXPECT_TRUE(r.console_has({"", "ERROR: Invalid Card Specification:", card,
                               "  The sediment porosity must be at least 0 and below 1"}));
  }
}

// Fatal stops and the value readers' stops (a value is read from its own
// line only).
TEST(SedCards, FatalStopsNameTheCard) {
  struct stop_case {
    std::string cards;
    std::vector<std::string> lines;
  };
  // In two rows a good card follows the faulty one. SEDIMENT_DENSITY has no number, and reading on
  // into the next line for one would swallow the porosity card; the flux card has a file but no
  // path, and must not take its path from the source card.
  const std::vector<stop_case> cases = {
      {"MORPH_ACCEL_FACTOR 0.5",
       {"ERROR: Invalid value for morphologic acceleration factor", "  Must be larger than 1.0 or equal to 0.0"}},
      {"MORPH_ACCEL_FACTOR -1",
       {"ERROR: Invalid value for morphologic acceleration factor", "  Must be larger than 1.0 or equal to 0.0"}},
      {"SED_TRAN_FORMULATION A-D", {"ERROR: A-D model is currently not supported in the inline model"}},
      {"SEDIMENT_DENSITY\nSEDIMENT_POROSITY 0.4",
       {"ERROR: Invalid Card Specification:", "SEDIMENT_DENSITY", "  Missing Card Value"}},
      {"SEDIMENT_MAX_ITERATIONS abc",
       {"ERROR: Invalid Card Specification:", "SEDIMENT_MAX_ITERATIONS abc", "  Invalid Card Value"}},
      {"SEDIMENT_FLUX_CELLSTRING only.h5\nSEDIMENT_SOURCE_CELLSTRING s.h5 Src/1",
       {"ERROR: Invalid Card Specification:", "SEDIMENT_FLUX_CELLSTRING only.h5", "  Missing Card Value"}},
      {"TRANSPORT_FORMULA", {"ERROR: Invalid Card Specification:", "TRANSPORT_FORMULA", "  Missing Card Value"}},
      {"MORPH_START_TIME 2 fortnights", {"ERROR: Unit conversion error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    sed_run r;
    // Ends the test on failure, because the code below takes the last console line.
    ASSERT_TRUE(r.read_stops(c.cards + "\n"));
    std::vector<std::string> expect = c.lines;
    // Every stop message begins with a blank line, added here once so the rows need not repeat it.
    expect.insert(expect.begin(), "");
    EXPECT_TRUE(r.console_has(expect)) << testing::PrintToString(r.lines());
    EXPECT_NE(r.lines().back().find("Press Enter to continue."), std::string::npos);
    // The card after a card without its value was never taken.
    EXPECT_EQ(r.s().sediment_porosity, 0.4f);
    // In the cell string row a count of 1 would mean that reading went on after the stop.
    EXPECT_EQ(r.inputs().nsedsrc, 0);
  }
}

}  // namespace

namespace {

// The start times convert days to hours as Python's time arithmetic does.
TEST(SedCards, StartTimeUnitsAgreeWithPython) {
  // Dividing each span by one hour lets Python print the times in hours, 48.0, 6.0 and 12.0, in
  // the order they are compared below. The expected values thus come from outside the code under
  // test.
  const auto py = xur::test::run_shell(
      std::string(xur::test::python3) +
      " -c \"from datetime import timedelta as t; h = t(hours=1); print(t(days=2) / h, t(hours=6) / h, t(days=0.5) / h)\"");
  // A machine without Python skips the test and does not fail it; nothing below runs in that case.
  if (py.status != 0) GTEST_SKIP() << "no python3: " << py.output;
  const auto expected = xur::test::tokens(py.output);
  // Guards the three uses of expected by index below.
  ASSERT_EQ(expected.size(), 3u);
  sed_run r;
  r.read("MORPH_START_TIME 2\nBED_COMPOSITION_START_TIME 6 hours\n");
  // Exact equality is sound here, because 48, 6 and 12 have exact single-precision values.
  EXPECT_EQ(r.s().morph_start_time, std::stof(expected[0]));
  EXPECT_EQ(r.s().bed_composition_start_time, std::stof(expected[1]));
  // A second read on the same run replaces the 6 hours set before. It also covers the shorter
  // keyword and days written out as the unit, where the first card relied on days as the default.
  r.read("BED_COMP_START_TIME 0.5 days\n");
  EXPECT_EQ(r.s().bed_composition_start_time, std::stof(expected[2]));
}

}  // namespace
