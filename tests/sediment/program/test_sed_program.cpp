// Sediment cards in whole runs of the program: the card loop claims every
// sediment keyword, and the fatal stops end the run with status 1 also
// without a console.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "support/test_support.h"

namespace {

using xur::test::make_grid;
using xur::test::program_path;
using xur::test::run_program;
using xur::test::scratch_dir;
using xur::test::split_lines;

// Every sediment keyword, synonyms included, in an order that stops nowhere.
const char* const all_sediment_cards = R"(CALC_SEDIMENT_TRANSPORT ON
SED_TRAN_FORMULATION EXNER
SED_TRANS_FORMULATION NET
SED_TRAN_CALC_INTERVAL 10
MORPH_UPDATE_INTERVAL 10
TRANSPORT_FORMULA LUND-ORVA
NET_TRANSPORT_CAPACITY VAN_RIJN
CONCENTRATION_CAPACITY_MAX 200
CONCENTRATION_CAPACITY_MAX_TOTAL 200
CAPACITY_MAX_TOTAL 200
SEDIMENT_DENSITY 2650 kg/m^3
SEDIMENT_POROSITY 0.4
SEDIMENT_COREY_SHAPE_FACTOR 0.7
TOTAL_LOAD_CORR_FACTOR_CONSTANT 0.3
TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 0.3
CONCENTRATION_PROFILE EXPONENTIAL
A_COEFFICIENT_WATANABE 0.5
SCHMIDT_NUMBER 1.0
SEDIMENT_CONSTANT_MIX_COEFF 0.001
BED_LOAD_SCALE_FACTOR 1
SUSP_LOAD_SCALE_FACTOR 1
MORPH_ACCEL_FACTOR 1
CALC_MORPH_DURING_RAMP ON
MORPH_DURING_RAMP_CALC ON
MORPH_START_TIME 0
BED_CHANGE_START_TIME 0
CALC_BED_COMPOSITION ON
BED_COMPOSITION_CALC ON
BED_COMPOSITION_START_TIME 0
BED_COMP_START_TIME 0
GLOBAL_SEDIMENT_BUDGET OFF
GLOBAL_SEDIMENT_BALANCE OFF
USE_AVALANCHING ON
REPOSE_ANGLE 32
AVALANCHE_CRITICAL_BEDSLOPE 32 deg
AVALANCHE_MAXIMUM_ITERATIONS 200
AVALANCHE_MAX_ITERATIONS 200
AVALANCHE_RELAX 0.1
AVALANCHE_RELAX_COEF 0.1
AVALANCHE_RELAX_COEFFICIENT 0.1
AVALANCHE_RELAXATION_COEFFICIENT 0.1
BEDSLOPE_DIFFUSION_COEFFICIENT 0.1
SLOPE_COEFFICIENT 0.1
BEDSLOPE_COEFFICIENT 0.1
BEDSLOPE_DIFFUSION_COEF 0.1
BEDSLOPE_TRANSPORT_FORMULATION DEY
BEDSLOPE_CAPACITY_FORMULATION BAILARD
BEDSLOPE_BEDLOAD_COEFFICIENT 1.6
BEDSLOPE_SUSPENDED_COEFFICIENT 0.02
HIDING_EXPOSURE_FORMULA WU
HIDING_EXPOSURE_FORMULATION PARKER
HIDING_EXPOSURE_COEFFICIENT 0.6
HIDING_EXPOSURE_COEFF 0.6
HIDING_EXPOSURE_COEF 0.6
HIDING_EXPOSURE_MINIMUM 0.01
HIDING_EXPOSURE_CORRECTION_MINIMUM 0.01
HID_EXP_COR_MIN 0.01
HIDING_EXPOSURE_MAXIMUM 100
HIDING_EXPOSURE_CORRECTION_MAXIMUM 100
HID_EXP_COR_MAX 100
ADAPTATION_METHOD_TOTAL CONSTANT_LENGTH
ADAPTATION_LENGTH_TOTAL 10
ADAPTATION_TIME_TOTAL 2
ADAPTATION_EROS_LENGTH_TOTAL 10
ADAPTATION_DEPO_LENGTH_TOTAL 5
ADAPTATION_DEPOS_LENGTH_TOTAL 5
ADAPTATION_LENGTH_DATASET case_grid.h5 Datasets/Length
ADAPTATION_METHOD_SUSPENDED CONSTANT_LENGTH
ADAPTATION_COEFF_SUSPENDED 0
ADAPTATION_COEFF_METHOD_SUSP 0
ADAPTATION_LENGTH_SUSPENDED 10
ADAPTATION_TIME_SUSPENDED 2
ADAPTATION_COEFFICIENT_SUSPENDED 2
ADAPTATION_EROS_LENGTH_SUSPENDED 10
ADAPTATION_DEPO_LENGTH_SUSPENDED 5
ADAPTATION_DEPOS_LENGTH_SUSPENDED 5
ADAPTATION_METHOD_BED CONSTANT_LENGTH
ADAPTATION_LENGTH_BED 10
ADAPTATION_TIME_BED 2
ADAPTATION_DEPTH_FACTOR_BED 10
ADAPTATION_EROS_LENGTH_BED 10
ADAPTATION_DEPO_LENGTH_BED 5
WAVE_INDUCED_SED_TRANS OFF
WAVE-INDUCED_SED_TRANS OFF
ONSHORE_SED_TRANS_SCALE_FACTOR 1
OFFSHORE_SED_TRANS_SCALE_FACTOR 1
ROLLER_SED_TRANS_SCALE_FACTOR 1
UNDERTOW_SED_TRANS_SCALE_FACTOR 1
WAVE_ASYM_SED_TRANS_SCALE_FACTOR 1
CONSTANT_WAVE_HEIGHT 0.5
CONSTANT_WAVE_PERIOD 8
CONSTANT_WAVE_DIRECTION 0
SEDIMENT_MAX_ITERATIONS 10
SEDIMENT_MAX_ITER 10
SEDIMENT_CONCENTRATION_ITERATIONS 10
SEDIMENT_TRANSPORT_ITERATIONS 10
SEDIMENT_COUPLING ON
MIXING_LAYER_FORMULATION AUTOMATIC
MIXING_LAYER_CONSTANT_THICKNESS 0.01
MIXING_LAYER_THICKNESS 0.01
MIXING_LAYER_THICKNESS_CONSTANT 0.01
BED_LAYERS_MIN_THICKNESS 0.01
BED_LAYER_MIN_THICKNESS 0.01
BED_LAYERS_MAX_THICKNESS 0.5
BED_LAYER_MAX_THICKNESS 0.5
HARDBOTTOM_DATASET Datasets/HardBottom
SEDIMENT_INFLOW_BC CAPACITY
SEDIMENT_INFLOW_TRANSPORT_RATE 0
SEDIMENT_INFLOW_LOADING_FACTOR 1
SEDIMENT_FLUX_CELLSTRING case_mp.h5 Flux/1
SEDIMENT_SOURCE_CELLSTRING case_mp.h5 Source/1
SEDIMENT_GRAIN_SIZE 0.2
TRANSPORT_GRAIN_SIZE 0.2
CONSTANT_GRAIN_SIZE 0.2
SEDIMENT_FALL_VELOCITY 0.02
SEDIMENT_FALL_VELOCITIES 1 0.02
SEDIMENT_SIZE_CLASS_NUMBER 3
MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.3
SEDIMENT_SIZE_CLASS_DIAMETERS 3 0.1 0.2 0.3
SEDIMENT_SIZE_CLASS_LIMITS 4 0.0625 0.125 0.25 0.5
SEDIMENT_FALL_VELOCITY_FORMULA SOULSBY
SEDIMENT_FALL_VEL_FORM WU
FALL_VELOCITY_FORMULA SOULSBY
SEDIMENT_SIZE_CLASS_BEGIN
  NAME sand
  DIAMETER 0.4
  CHARACTERISTIC_DIAMETER 0.4 mm
  DIAMETER_LIMITS 0.35 0.45
  DIAMETER_BOUNDS 0.35 0.45
  COREY_SHAPE_FACTOR 0.7
  SHAPE_FACTOR 0.7
  SHAPE 0.7
  FALL_VELOCITY SOULSBY
  FALL_VELOCITY_FORMULA WU
  SHIELDS_PARAMETER 0.05
  SHIELDS 0.05
  CRITICAL_SHIELDS 0.05
  CRITICAL_SHIELDS_PARAMETER 0.05
  CRITICAL_SHEAR_FORMULA SOULSBY
  CRITICAL_STRESS_FORMULA WU
  CRITICAL_SHEAR_STRESS 0.2
  CRITICAL_STRESS 0.2 Pa
  CRITICAL_SHEAR SOULSBY
SEDIMENT_SIZE_CLASS_END
SEDIMENT_SIZE_CLASS_FRACTIONS 4 0.25 0.25 0.25 0.25
BED_LAYERS_MAX_NUMBER 2
BED_LAYER_MAX_NUMBER 3
BED_LAYERS_NUMBER 0
BED_LAYER_THICKNESS_INPUT CONSTANT
BED_LAYERS_CONSTANT_THICKNESS 0.1
BED_LAYER_CONSTANT_THICKNESS 0.1
BED_LAYERS_THICKNESS_CONSTANT 0.1
BED_LAYER_THICKNESS_CONSTANT 0.1
BED_LAYERS_THICKNESS 1 0.1
BED_LAYER_THICKNESSES 1 0.1
BED_LAYER_THICKNESS 1 0.1
BED_LAYER_THICKNESS_LIST 3 0.1 0.1 0.1
BED_COMPOSITION_INPUT D50_SIGMA
BED_FRACTIONAL_COMPOSITION_DATASET case_grid.h5 Datasets/Fractions
SEDIMENT_STANDARD_DEVIATION 1.5
BED_LAYER_THICKNESS_DATASET case_grid.h5 Datasets/Thickness
BED_LAYER_BEGIN
  BED_LAYER_NUMBER 4
  LAYER_NUMBER 4
  BED_LAYER_ID 4
  LAYER 4
  LAYER_ID 4
  INITIAL_THICKNESS_VALUE 0.2
  INITIAL_THICKNESS 0.2
  THICKNESS_VALUE 0.2
  THICKNESS 0.2
  THICKNESS_CONSTANT 0.2 m
  INITIAL_THICKNESS_DATASET case_grid.h5 Datasets/T4
  THICKNESS_DATASET case_grid.h5 Datasets/T4
  BED_COMPOSITION_INPUT D16_D50_D84
  COMPOSITION_INPUT D35_D50_D90
  COMPOSITION PERCENTILES
  SEDIMENT_STANDARD_DEVIATION 1.5
  GEOMETRIC_STANDARD_DEVIATION 1.5
  GEO_STD_DEV 1.5
  STANDARD_DEVIATION 1.5
  SIGMA 1.5
  SEDIMENT_SIZE_CLASS_FRACTIONS 4 1 1 1 1
  SIZE_CLASS_FRACTIONS 4 1 1 1 1
  FRACTIONS 4 1 1 1 1
  D50_DATASET Datasets/Layer4D50
BED_LAYER_END
CUSTOM_DATASET Datasets/Percentile84
D05_DATASET Datasets/D05
D10_DATASET Datasets/D10
D16_DATASET Datasets/D16
D20_DATASET Datasets/D20
D30_DATASET Datasets/D30
D35_DATASET Datasets/D35
D40_DATASET Datasets/D40
D50_DATASET Datasets/D50
D65_DATASET Datasets/D65
D75_DATASET Datasets/D75
D84_DATASET Datasets/D84
D90_DATASET Datasets/D90
D95_DATASET Datasets/D95
)";

// Scalar datasets of one value per grid-file cell, added to the case's grid
// file.
void write_maps(const scratch_dir& dir, const std::vector<std::pair<std::string, std::vector<float>>>& maps) {
  // The ids and statuses start at -1, a value that the checks below reject, so a call that leaves
  // its status untouched cannot pass as a success. ASSERT_GE needs a function returning void; on
  // failure it leaves this helper alone, and the calling test is marked as failed but goes on.
  hid_t file = -1, st = -1, dset = -1;
  int s = -1;
  // The file is opened, not created, so make_grid has to run first: it leaves case_grid.h5 in the
  // directory, and the maps join the grid already stored there.
  xur::nl_open_file(dir.file("case_grid.h5"), 0, file, st);
  ASSERT_GE(st, 0);
  for (const auto& [path, values] : maps) {
    xur::nl_create_scalar_dataset(file, path, "m", "Hours", -1, dset, st);
    ASSERT_GE(st, 0);
    // The count comes from the vector, so its length has to match the grid. The callers pass 12
    // values for the default grid, whose west column 1, 5, 9 shows rows of four cells, three of
    // them.
    xur::nl_write_scalar_timestep_float(dset, 0.0, static_cast<int>(values.size()),
                                        xur::nl_span<const float>(values), s);
    xur::nl_close_group(dset, s);
  }
  // Closing has to come before run_program: the program is a separate process that opens the same
  // file, and HDF5 may hold back written data until the file is closed.
  xur::nl_close_file(file, s);
}

// The groups Flux/1 (west column, 1 kg/s) and Source/1 (one inner cell) of
// the sediment cards, in case_mp.h5.
void write_sediment_strings(const scratch_dir& dir) {
  // Same pattern as write_maps, but on a new file that holds groups of properties instead of
  // datasets. The cards SEDIMENT_FLUX_CELLSTRING and SEDIMENT_SOURCE_CELLSTRING refer to it by the
  // name case_mp.h5 and by the two group paths, so these must stay in step with the card text.
  hid_t file = -1, st = -1, group = -1;
  int s = -1;
  xur::nl_create_file(dir.file("case_mp.h5"), 0, file, st);
  ASSERT_GE(st, 0);
  // Two equal rates make a constant series: at a time between 0 and 100, linear interpolation
  // gives 1 again. Both vectors must keep the length 2 that is written out in the calls below.
  const std::vector<float> times = {0.0f, 100.0f}, rates = {1.0f, 1.0f};
  // The pair type is spelled out because nested braces alone give the loop no type to deduce. With
  // four cells to a row, 1, 5 and 9 are the first cells of the three rows, and 6 is the second
  // cell of the second row, off the grid's edge.
  for (const auto& [path, cells] : {std::pair<std::string, std::vector<int>>{"Flux/1", {1, 5, 9}},
                                    std::pair<std::string, std::vector<int>>{"Source/1", {6}}}) {
    xur::nl_create_generic_group(file, path, group, st);
    ASSERT_GE(st, 0);
    xur::nl_write_property_float(group, "Sed_Times", 2, xur::nl_span<const float>(times), -1, s);
    xur::nl_write_property_float(group, "Sediment", 2, xur::nl_span<const float>(rates), -1, s);
    // The cell count varies by group, 3 for Flux/1 and 1 for Source/1, so it is taken from the
    // vector, unlike the fixed 2 of the series.
    xur::nl_prop_write_int(group, "Cells", static_cast<int>(cells.size()), xur::nl_span<const int>(cells), -1, s);
    ASSERT_GE(s, 0);
    xur::nl_close_group(group, s);
  }
  xur::nl_close_file(file, s);
}

// One run reads the whole card list, and its text output is then searched for complaints. Because
// sediment transport is switched on in that list, the initialisation runs as well, so the datasets
// and strings it reads have to exist before the program starts; otherwise a set-up stop would hide
// the result for the keywords.
TEST(SedimentProgram, EveryKeywordIsClaimed) {
  scratch_dir dir("sedcards");
  // A friction card keeps the friction module's warning out of the output.
  const std::string grid = make_grid(dir);
  // The maps that the bed set-up of these cards reads: D50 of the layers,
  // their thicknesses, and no hard bottom anywhere.
  write_maps(dir, {{"Datasets/D50", std::vector<float>(12, 0.2f)},
                   {"Datasets/Thickness", std::vector<float>(12, 0.1f)},
                   {"Datasets/T4", std::vector<float>(12, 0.2f)},
                   {"Datasets/HardBottom", std::vector<float>(12, -999.0f)}});
  // The flux and source strings that the cards name, the flux one on the
  // west side, which a flux boundary opens.
  write_sediment_strings(dir);
  // The lines give the number of strings, the number of cells in the string, and the cells. They
  // are the cells of Flux/1, so the sediment flux enters where the water boundary is open; change
  // the two together.
  dir.write("west.bid", "1\n3\n1 5 9\n");
  // The grid text comes first and, being a std::string, also makes the chain of + work on the
  // literals after it. MANNINGS_N_CONSTANT is the friction card mentioned above. A duration of 0
  // keeps the test to reading and set-up, and END_PARAMETERS must stay behind the boundary block.
  dir.write("case.xrcards", grid + "HYDRO_TIMESTEP 60\nDURATION_RUN 0\nMANNINGS_N_CONSTANT 0.025\n" + all_sediment_cards +
                                "BOUNDARY_BEGIN\nCELLSTRING west.bid 1\nFLUX_BEGIN\nFLUX_CONSTANT 0.1 m^3/s\n"
                                "FLUX_END\nBOUNDARY_END\nEND_PARAMETERS\n");
  // The second argument is the working directory, so the relative names in the cards (case_mp.h5,
  // west.bid) are found in the scratch directory.
  const auto r = run_program({program_path(), "case.xrcards"}, dir.path());
  // Status 0 is asserted before the text is searched: a run that stopped early would not have
  // reached the later cards, and the absence of a complaint would then prove nothing about them.
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find(" not found"), std::string::npos) << r.output;
  // The one warning these cards call for: sources are not applied.
  std::string output = r.output;
  const std::string sources = "WARNING: Sediment sources are read but not applied";
  const std::size_t at = output.find(sources);
  EXPECT_NE(at, std::string::npos) << r.output;
  // The expected warning is cut from a copy, so r.output stays whole for the failure messages. One
  // occurrence is removed; a repeat of it would still trip the next check. The guard is needed
  // because EXPECT_NE does not end the test, and erase at npos throws std::out_of_range.
  if (at != std::string::npos) output.erase(at, sources.size());
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("END OF SIMULATION"), std::string::npos) << r.output;
}

// A fatal stop in the sediment cards: its lines, the wait, which ends at the
// end of input, and exit status 1.
TEST(SedimentProgram, FatalStopsEndTheRunWithStatusOne) {
  // The expected lines must appear one after the other in the output. Leading and inner blanks
  // count, trailing ones do not.
  struct stop_case {
    const char* cards;
    std::vector<std::string> lines;
  };
  // No case names a grid, so the stop has to come from the cards themselves. The inputs break one
  // rule apiece: 0.5 is neither 0 nor at least 1, limits are given without a diameter, one fall
  // velocity is given for two sizes, and two diameters are listed for three declared classes.
  const stop_case cases[] = {
      {"MORPH_ACCEL_FACTOR 0.5\n",
       {"ERROR: Invalid value for morphologic acceleration factor", "  Must be larger than 1.0 or equal to 0.0"}},
      {"SED_TRAN_FORMULATION A-D\n", {"ERROR: A-D model is currently not supported in the inline model"}},
      {"SEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER_LIMITS 0.1 0.2\nSEDIMENT_SIZE_CLASS_END\n",
       {"ERROR: No characteristic grain size specified for sediment size class"}},
      {"MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nSEDIMENT_FALL_VELOCITY 0.01\n",
       {"ERROR: Use SEDIMENT_FALL_VELOCITIES for multiple sediment sizes"}},
      {"SEDIMENT_SIZE_CLASS_NUMBER 3\nSEDIMENT_SIZE_CLASS_DIAMETERS 2 0.1 0.2\n",
       {"ERROR: Number of sediment classes is defined incorrectly", "  Check card: SEDIMENT_SIZE_CLASS_DIAMETER"}},
      {"BED_COMPOSITION_INPUT D16_D50_D84\nBED_LAYER_BEGIN\n  THICKNESS 0.1\nBED_LAYER_END\n",
       {"ERROR: Problem specify sediment bed layers", " Bed layer            1  already specified"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    scratch_dir dir("sedstop");
    dir.write("case.xrcards", std::string(c.cards) + "END_PARAMETERS\n");
    const auto r = run_program({program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(r.status, 1) << r.output;
    auto lines = split_lines(r.output);
    // Trailing blanks go, so the expected text need not copy the padding. For "ab  " the last
    // non-blank is at 1 and the erase starts at 2; for a blank or empty line npos + 1 wraps to 0
    // and the whole line is emptied.
    for (auto& l : lines) l.erase(l.find_last_not_of(' ') + 1);
    auto it = std::search(lines.begin(), lines.end(), c.lines.begin(), c.lines.end());
    // Fatal, because the next check advances the iterator by the number of expected lines, which
    // is not allowed from the end.
    ASSERT_NE(it, lines.end()) << r.output;
    // The message ends the output: a file as input is no terminal, so no wait.
    EXPECT_EQ(it + static_cast<long>(c.lines.size()), lines.end()) << r.output;
    EXPECT_EQ(r.output.find("Press"), std::string::npos) << r.output;
  }
}

// A run with sediment transport on reaches its end: the initialisation
// sets up grain, state and (with constant waves) the wave fields.
TEST(SedimentProgram, RunsWithSedimentTransportOn) {
  // Of the two passes, the second adds constant waves, which takes the run through the wave part
  // of the set-up too.
  for (const char* extra : {"", "CONSTANT_WAVE_HEIGHT 0.5\nCONSTANT_WAVE_PERIOD 6\n"}) {
    SCOPED_TRACE(extra);
    scratch_dir dir("sedrun");
    // The duration is in hours and the step in seconds: 0.1 h is 360 s, or six steps of 60 s, so
    // the time loop is exercised beyond the initialisation.
    dir.write("case.xrcards", make_grid(dir) + "HYDRO_TIMESTEP 60\nDURATION_RUN 0.1\nCALC_SEDIMENT_TRANSPORT ON\n"
                                  "CONSTANT_GRAIN_SIZE 0.2\n" + extra + "END_PARAMETERS\n");
    const auto r = run_program({program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("  END OF SIMULATION"), std::string::npos) << r.output;
    // Checked apart from the status, since a message could be printed by a run that still ends
    // with 0.
    EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;
  }
}

// Start-up stops of the sediment initialisation end the run with status 1,
// also with the console's input closed, and reach the diagnostic file.
TEST(SedimentProgram, InitialisationStopsEndTheRunWithStatusOne) {
  struct stop_case {
    const char* cards;
    std::vector<std::string> lines;
  };
  // Unlike the card stops above, these values are readable as cards and fail when compared with
  // other data: the density with that of water, the lengths with their lower bound. The second
  // message repeats the file and path as the card gives them and names the offending cell.
  const stop_case cases[] = {
      {"SEDIMENT_DENSITY 1000\n", {"ERROR: Sediment density must be larger than the water density"}},
      {"ADAPTATION_METHOD_TOTAL SPATIAL_LENGTH\nADAPTATION_LENGTH_DATASET case_grid.h5 Datasets/Length\n",
       {"ERROR: Adaptation length must be larger than 0", "  File: case_grid.h5", "  Path: Datasets/Length",
        "   Cell:            7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    scratch_dir dir("sedinitstop");
    const std::string grid = make_grid(dir);
    // Adaptation lengths of 100 m but 0 in grid-file cell 7.
    std::vector<float> lengths(12, 100.0f);
    // Cells count from 1 and the vector from 0, so index 6 is cell 7, the number expected in the
    // message. One bad value among eleven good ones shows that the check looks at single cells.
    lengths[6] = 0.0f;
    hid_t file = -1, st = -1, dset = -1;
    int s = -1;
    xur::nl_open_file(dir.file("case_grid.h5"), 0, file, st);
    ASSERT_GE(st, 0);
    xur::nl_create_scalar_dataset(file, "Datasets/Length", "m", "Hours", -1, dset, st);
    ASSERT_GE(st, 0);
    xur::nl_write_scalar_timestep_float(dset, 0.0, 12, xur::nl_span<const float>(lengths), s);
    xur::nl_close_group(dset, s);
    // The dataset is written for both cases, though the density case has no card that refers to
    // it. As in write_maps, the file is closed before the program opens it.
    xur::nl_close_file(file, s);

    dir.write("case.xrcards", grid + "HYDRO_TIMESTEP 60\nDURATION_RUN 0.1\nCALC_SEDIMENT_TRANSPORT ON\n"
                                     "CONSTANT_GRAIN_SIZE 0.2\n" + c.cards + "END_PARAMETERS\n");
    const auto r = run_program({program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(r.status, 1) << r.output;
    auto lines = split_lines(r.output);
    for (auto& l : lines) l.erase(l.find_last_not_of(' ') + 1);
    // The message may stand anywhere in the output here; nothing is required of the lines after
    // it.
    EXPECT_NE(std::search(lines.begin(), lines.end(), c.lines.begin(), c.lines.end()), lines.end()) << r.output;
    // The diagnostic file is looked up in the scratch directory because that was the program's
    // working directory. The first line of the message is enough to show that the stop was
    // recorded.
    const std::string diag = xur::test::read_file(dir.file("XUR_DIAG.txt"));
    EXPECT_NE(diag.find(c.lines.front()), std::string::npos) << diag;
  }
}

// The stops of the bed set-up in whole runs, with the console's input
// closed: percentile maps that cover too little of the mixture end the run
// at once (no wait), a map that the method needs and was not given ends it
// after the wait; both with status 1 and their lines in the diagnostic file.
TEST(SedimentProgram, BedStopsEndTheRunWithStatusOne) {
  // The field last is the line that must end the output, or nullptr where the end is left open.
  struct stop_case {
    const char* cards;
    std::vector<std::string> lines;
    const char* last;
  };
  // The first case gives half of the mixture a size above 1.0, while the largest class diameter is
  // 0.5, so the class fractions add up to less than 0.8. The second asks for D16, D50 and D84 but
  // has a card for D50 alone; D16 being stored in the grid file does not help, as no card points
  // to it. File and path are therefore expected empty.
  const stop_case cases[] = {
      {"BED_LAYER_BEGIN\nD05_DATASET Datasets/D05\nD16_DATASET Datasets/D16\nD50_DATASET Datasets/D50\n"
       "BED_LAYER_END\n",
       {"WARNING: Sum of fractions is less than 0.8"}, nullptr},
      {"BED_COMPOSITION_INPUT D16_D50_D84\nD50_DATASET Datasets/D50\n",
       {"ERROR: Could not find percentile dataset", "       File:", "       Path:", "Check input files and restart"},
       "Check input files and restart"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    scratch_dir dir("sedbedstop");
    const std::string grid = make_grid(dir);
    write_maps(dir, {{"Datasets/D05", std::vector<float>(12, 0.06f)},
                     {"Datasets/D16", std::vector<float>(12, 0.08f)},
                     {"Datasets/D50", std::vector<float>(12, 1.0f)}});
    dir.write("case.xrcards", grid + "HYDRO_TIMESTEP 60\nDURATION_RUN 0.1\nCALC_SEDIMENT_TRANSPORT ON\n"
                                     "MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.5\n" + c.cards + "END_PARAMETERS\n");
    const auto r = run_program({program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(r.status, 1) << r.output;
    auto lines = split_lines(r.output);
    // Needed for the "File:" and "Path:" lines in particular, which are expected to end at the
    // colon.
    for (auto& l : lines) l.erase(l.find_last_not_of(' ') + 1);
    EXPECT_NE(std::search(lines.begin(), lines.end(), c.lines.begin(), c.lines.end()), lines.end()) << r.output;
    // Guards lines.back() below, which is undefined on an empty vector.
    ASSERT_FALSE(lines.empty());
    // No prompt and no wait: the input is a file, no terminal.
    EXPECT_EQ(r.output.find("Press"), std::string::npos) << r.output;
    if (c.last) {
      EXPECT_EQ(lines.back(), c.last) << r.output;
    }
    const std::string diag = xur::test::read_file(dir.file("XUR_DIAG.txt"));
    // Here the whole message is looked for in the diagnostic file, line by line and without regard
    // to order, since find accepts a match at any position.
    for (const auto& l : c.lines) EXPECT_NE(diag.find(l), std::string::npos) << l << "\n" << diag;
  }
}

}  // namespace
