// Every module and output on every grid kind: a table of cases, each the
// card lines of one module or option, run a few steps by the program on a
// small Cartesian grid, a telescoping grid and a triangle mesh, all three
// made by the fixture tool. Each case either runs to its end or stops with
// the refusal written for it; none may crash. A case that runs to its end
// is also continued: stopped half-way with a hot start and continued from
// it, it must end as the straight run in every output (the continued
// column). Each row and grid kind is a test of its own in each column, so
// that a failure names the module and the grid.
//
// A new module's case is one more row of `module_rows`: its name, its card
// lines, what it does on each grid kind, whether its continued run differs
// as yet and what its folder needs (the wave model's files, a parent run's
// grid, a bed of its own). The cards may name the placeholders of the
// grids (support/grid_kinds.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/continued_runs.h"
#include "support/grid_kinds.h"
#include "support/nolu_fixture_py.h"
#include "support/test_support.h"

namespace {

using xur::test::run_program;
using xur::test::scratch_dir;

using xur::test::grid_case;
using xur::test::grid_kind;
using xur::test::kind_names;
using xur::test::make_grid_of_kind;
using xur::test::wind_grid_file;
using xur::test::with_values;
using xur::test::cartesian;
using xur::test::mesh;
using xur::test::telescoping;

// What a case does on a grid kind: "" runs to its end; a "WARNING: " line
// runs to its end and prints that line (a card with no effect on the grid
// kind); another text is the start of a line of its refusal (which ends the
// run with status 1); `none` is no case of this table.
const char* const none = nullptr;

// What a case needs in its folder besides its card lines and files.
struct case_needs {
  // The coupled wave model's files: w.sim, its options, and a depth file
  // and a spectrum of 0.5 m at 10 s from the west over the flow grid's bed.
  bool wave_case = false;
  // A parent run's mesh, in the folder p/.
  bool parent_run = false;
  // The bed of the 12 x 6 cells, as the fixture tools' depth words.
  const char* depth = xur::test::default_bed;
  // Blocks of the 12 x 6 cells that are land ("I1:I2,J1:J2").
  std::vector<std::string> land = {};
};
const case_needs wave_case = {true};
const case_needs parent_run = {false, true};

struct module_row {
  const char* name;
  std::string cards;
  const char* outcome[3];
  // What the case continued from a hot start half-way does on each grid
  // kind: "" continues as the straight run; a text names what differs as
  // yet, texts that the comparison's differences hold (the output and what
  // differs), separated by "|": those differences are known, every other
  // output must still agree, and a case so marked that continues equal
  // fails, so that the mark goes when its mend lands.
  std::string continued[3] = {"", "", ""};
  case_needs needs = {};
  // Files the case reads, by name, with the placeholders above.
  std::vector<std::pair<std::string, std::string>> files = {};
  // A script appended to the model data file helpers of /usr/bin/python3,
  // run in the case's folder when the case needs one (skipped without
  // h5py).
  std::string python = "";
  // The cards of a second run in the same folder after the first has run
  // to its end (a continued run); the outcome is the second run's.
  std::string then = "";
  // Files the run must have written, beside the card file.
  std::vector<std::string> writes = {};
};

const std::string west_level =
    "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_CONSTANT 0.05\nWSE_END\nBOUNDARY_END\n";
const std::string west_tide =
    "BOUNDARY_BEGIN\n{S1}\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 0.2 0\nTIDAL_CONSTITUENTS_END\nBOUNDARY_END\n";
const std::string east_flux =
    "BOUNDARY_BEGIN\n{S2}\nFLUX_BEGIN\nFLUX_CONSTANT 20 m^3/s\nFLUX_END\nBOUNDARY_END\n";
const std::string sediment = "CALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\n" + west_tide;
const std::string every_list =
    "TIME_LIST_1 1 0 1 0.0167\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nEDDY_OUT_TIMES_LIST 1\n"
    "SED_OUT_TIMES_LIST 1\nMORPH_OUT_TIMES_LIST 1\nTRANS_OUT_TIMES_LIST 1\nSALT_OUT_TIMES_LIST 1\n"
    "WAVE_OUT_TIMES_LIST 1\nWIND_OUT_TIMES_LIST 1\nSTRESS_OUT_TIMES_LIST 1\n";
const std::pair<std::string, std::string> wind_speed = {"wind_s.xys", "XYS 1 2 \"speed\"\n0 8\n10 8\n"};
const std::pair<std::string, std::string> wind_dir = {"wind_d.xys", "XYS 2 2 \"direction\"\n0 270\n10 270\n"};
const std::pair<std::string, std::string> pressure = {"press.xys", "XYS 3 2 \"pressure\"\n0 101300\n10 100500\n"};
const std::string wind_curves = "WIND_SPEED_CURVE wind_s.xys\nWIND_DIRECTION_CURVE wind_d.xys\n";
const std::string wind_grid = "WIND_PRESSURE_SINGLE_FILE wp.dat\nWIND_GRID_PARAMETERS 4 4 1000 -500 500 750\n"
                              "WIND_TIME_INCREMENT 0.05 hrs\n";
// Three snapshots 0.02 h apart: the file ends at 0.04 h, before the join,
// and the steps of 0.0167 h pass the later record's time step by step.
const std::string wind_grid_ended = "WIND_PRESSURE_SINGLE_FILE wp.dat\nWIND_GRID_PARAMETERS 4 4 1000 -500 500 750\n"
                                    "WIND_TIME_INCREMENT 0.02 hrs\n";
// A per-cell level of the west string from a model data file: a series for
// every cell of the grid file, of which the string's are read.
const std::string multi_level_h5 = R"(
n = int('{N}')
t = np.array([0.0, 1.0, 2.0])
with nolu_file('multi.h5') as f:
    g = f.require_group('Bnd')
    text_attr(g, 'Grouptype', 'PROPERTIES')
    g.create_dataset('Times', data=np.asarray(t, dtype='f4'))
    w = f.require_group('Bnd/WSE')
    text_attr(w, 'Grouptype', 'PROPERTIES')
    for c in range(1, n + 1):
        w.create_dataset('WaterLevel_%d' % c, data=np.asarray([0.0, 0.05, 0.1], dtype='f4'))
)";
// A rubble mound on cell {C1} given by a flag dataset over the grid (on a
// mesh over its nodes: the elements around node {C1}, whose nodes' mean
// flag is positive).
const std::string mound_h5 = R"(
n = int('{NV}')
flag = np.zeros((1, n))
flag[0, int('{C1}') - 1] = 1.0
with nolu_file('mound.h5') as f:
    dataset(f, 'Mound/flag', 'SCALAR', flag, [0.0])
)";
const std::string mound_block =
    "RUBBLE_MOUND_BEGIN\nRUBBLE_MOUND_DATASET mound.h5 Mound/flag\nROCK_DIAMETER_CONSTANT 0.5\n"
    "STRUCTURE_POROSITY_CONSTANT 0.4\nSTRUCTURE_BASE_DEPTH_CONSTANT 4.0\nFORCHHEIMER_COEFF_METHOD 1\n"
    "RUBBLE_MOUND_END\n";
const std::string culvert =
    "CULVERT_BEGIN\nNUMBER_CULVERTS 1\nCELLS {C1} {C2}\nTYPE CIRCULAR\nFLAP_GATE OFF\nWIDTH 1.0\nHEIGHT 1.0\n"
    "LENGTH 700.0\nINVERT_ELEVATIONS -3.0 -3.0\nOUTFLOW_ANGLES 0 180\nCULVERT_END\n";
const std::string weir =
    "WEIR_BEGIN\nNUMBER_WEIRS 1\nNUM_CELL_WEIRS 1\nCELLS {C1}\nDISTRIBUTION_COEFFICIENT 1.0\nORIENTATION 2\n"
    "TYPE 1\nFLOW_COEFFICIENT 0.8 0.6\nCREST_ELEVATION -1.0\nMETH 1\nWEIR_END\n";
const std::string tide_gate =
    "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nNUM_CELL_TIDE_GATE 1\nCELLS {C1}\nDISTRIBUTION_COEFFICIENT 1.0\n"
    "ORIENTATION 2\nFLOW_COEFFICIENT 0.8 0.6\nOPEN_HEIGHT 2.0\nBOTTOM_ELEVATION -3.0\nMETH 1\nSCHEDULE_BEGIN\n"
    "OPERATION_TYPE REG\nNUM_CONTROL_ELEMENT 3\nREG_START_TIME 0.0\nREG_OPEN_FREQUENCY 12.42\n"
    "REG_OPEN_DURATION 6.0\nSCHEDULE_END\nTIDE_GATE_END\n";
const std::string rubble_line = "RUBBLE_MOUND 1 1 {C1} 0.5 0.4 1\n";
// The coupled wave model on its own 12 x 6 grid of 100 m over the flow
// grid, a spectrum of 0.5 m at 10 s from the west.
const std::string waves = "WAVE_SIM_FILE w.sim\nSTEERING_INTERVAL 0.05 hrs\n";

const std::string level_per_cell_h5 =
    "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_DATA multi.h5 Bnd\nWSE_END\nBOUNDARY_END\n";
const std::string met_station =
    "MET_STATION_BEGIN\nCOORDINATES 100 250\nWIND_INPUT_CURVE wind_s.xys wind_d.xys\nMET_STATION_END\n";
// Salinity in a closed basin. A boundary's salinity comes from its own
// sub-block or from the group of its string in a model data file; a text
// string (.bid, .2dm) has no group, so without a sub-block it stops.
const std::string salinity =
    "CALC_SALINITY ON\nWATER_SALINITY 30\nTIME_LIST_1 1 0 1 0.0167\nSALT_OUT_TIMES_LIST 1\n";
const std::string west_level_and_salt =
    "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_CONSTANT 0.05\nWSE_END\nSALINITY_BLOCK\nSALINITY_CONSTANT 5\n"
    "SALINITY_END\nBOUNDARY_END\n";
const std::string east_flux_and_salt =
    "BOUNDARY_BEGIN\n{S2}\nFLUX_BEGIN\nFLUX_CONSTANT 20 m^3/s\nFLUX_END\nSALT_BLOCK\nSALINITY_CURVE sal.xys\n"
    "SAL_END\nBOUNDARY_END\n";
const std::pair<std::string, std::string> salt_curve = {"sal.xys", "XYS 4 2 \"salt\"\n0 0\n10 -30\n"};
const char* const salinity_of_string = "ERROR: Salinity must be specified at multi-wse boundary conditions";
const std::string save_points =
    "SAVE_POINT_LABEL pts\nHYDRO_OUTPUT_INTERVAL 1 min\nSAVE_POINT P1 {C1} 250 250 HYDRO\n" + west_tide;
const std::string observation_cells =
    "TIME_SERIES_INCREMENT 60\nELEV_OBS_CELLS_BEGIN\n{C1}\n{C2}\nELEV_OBS_CELLS_END\n"
    "FLOW_RATE_INCREMENT 60\nFLOW_OBS_CELLS_BEGIN\n{C1}\nFLOW_OBS_CELLS_END\n" + west_tide;
// A beach of breaking waves: the bed rises 0.2 m a cell from 1.9 m at the
// west side to the still-water line between cells 10 and 11 and dry land
// beyond, so that the coupled waves break over the last three wet cells;
// every side is closed.
const case_needs breaking_beach = {true, false, "plane:2,-0.002,0"};
// A beach with a groyne of land (cells 7 and 8 of rows 1 and 2) across
// its shoreline, over the bed of the drying flats, and a level at the west
// side that rises 0.25 m and falls again every 0.1 h, so that the cells
// along the groyne's walls wet and dry; the Tecplot history holds the
// ghost cells behind the walls, at the join too.
const case_needs groyne_beach = {false, false, "plane:1.5,-0.002,0", {"7:8,1:2"}};
const std::pair<std::string, std::string> swash = {
    "level.xys", "XYS 4 5 \"level\"\n0 0\n0.05 0.25\n0.1 0\n0.15 0.25\n0.2 0\n"};
// Salinity over drying flats: the bed rises from 1.4 m at the west side to
// the still-water line at cell 8 and 0.8 m above it at the east; the west
// level rises 0.2 m in 6 min with water of 5 ppt, so that the shoreline
// moves up the flats.
const case_needs drying_flats = {false, false, "plane:1.5,-0.002,0"};
const std::string rising_level_and_salt =
    "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_CURVE level.xys\nWSE_END\nSALINITY_BLOCK\nSALINITY_CONSTANT 5\n"
    "SALINITY_END\nBOUNDARY_END\n";
// A start salinity from 5 to 30 ppt along the values of the dataset (the
// grid file's cells, a mesh's nodes), so that the salt has gradients
// everywhere, the flats' edge among them.
const std::string salinity_ramp_h5 = R"(
n = int('{NV}')
with nolu_file('salt.h5') as f:
    dataset(f, 'Salt/start', 'SCALAR', [5.0 + 25.0 * np.arange(n) / (n - 1)], [0.0])
)";
// The three-level time scheme, whose steps read the levels two steps back.
const std::string three_levels = "TEMPORAL_SCHEME THREE-LEVEL\n";
const std::pair<std::string, std::string> rising_level = {"level.xys", "XYS 4 2 \"level\"\n0 0\n0.1 0.2\n"};
// The south and north rows of the raster as two cell strings of xs.bid, from
// the west (the grid file's first and last twelve cells on the Cartesian
// and the telescoping grid, whose refinement leaves both rows whole).
const std::string south_and_north_rows = R"(
n = int('{N}')
row = lambda first: ' '.join(str(c) for c in range(first, first + 12))
with open('xs.bid', 'w') as f:
    f.write('2\n12\n%s\n12\n%s\n' % (row(1), row(n - 11)))
)";

// Why a continued run differs from the straight run as yet: the marks of
// the continued column, each until its mend lands.
// The cumulative water balance counts from the join.
const std::string balance_from_the_join = "Vol_Per_Err";
// The join's record of the velocity gradients on grids of cells holds
// gradients formed anew at the continued run's start.
const std::string gradients_at_the_join = "Simulation/du|Simulation/dv";

// The reason line of the refusal of tide gates and weirs on a mesh.
const char* const cartesian_faces = "  Tide gates and weirs need the face directions of a Cartesian grid";
const char* const parent_mesh = "ERROR: Could not read parent grid file: ";

// clang-format off
const std::vector<module_row> module_rows = {
    // The flow model and its options.
    {"flow", "", {"", "", ""}},
    {"explicit", "SOLUTION_SCHEME EXPLICIT\n", {"", "", ""}},
    {"no_advection_no_mixing", "USE_ADVECTION_TERMS OFF\nUSE_MIXING_TERMS OFF\n" + west_tide, {"", "", ""}},
    {"advection_hlpa", "ADVECTION_SCHEME HLPA\n" + west_tide, {"", "", ""}},
    {"turbulence_falconer", "TURBULENCE_MODEL FALCONER\n" + west_tide, {"", "", ""}},
    {"turbulence_mixing_length", "TURBULENCE_MODEL MIXING-LENGTH\n" + west_tide, {"", "", ""}},
    {"solver_bicgstab", "MATRIX_SOLVER BICGSTAB\n" + west_tide, {"", "", ""}},
    {"solver_sor", "MATRIX_SOLVER GAUSS-SEIDEL-SOR\n" + west_tide, {"", "", ""}},
    {"predictor_corrector", "PREDICTOR_CORRECTOR_SCHEME ON\n" + west_tide, {"", "", ""}},
    {"manning_coriolis_balance", "MANNINGS_N_CONSTANT 0.025\nAVERAGE_LATITUDE 30\nWATER_BALANCE ON\n" + west_tide,
     {"", "", ""}},
    {"linear_friction_ponding", "LINEAR_BOTTOM_FRICTION_COEF_CONSTANT 0.001\nWATER_PONDING ON\n" + west_tide,
     {"", "", ""}},
    {"gradients_limiter", "SPATIAL_DERIVATIVE_METHOD CBGG\nSLOPE_LIMITER MINMOD\n" + west_tide,
     {"", "", "WARNING: SLOPE_LIMITER MINMOD has no effect on a mesh"}},
    // Boundaries.
    {"level_and_flux", west_level + east_flux, {"", "", ""}},
    {"harmonic_block",
     "BOUNDARY_BEGIN\n{S1}\nHARMONIC_CONSTITUENTS_BEGIN\nHARMONIC 30 0.2 0\nHARMONIC_CONSTITUENTS_END\nBOUNDARY_END\n",
     {"", "", ""}},
    {"tidal_one_line", "TIDAL_CELLSTRING {SFILE} 1\nTIDAL_CONSTITUENTS_BEGIN\nTIDAL_CONSTITUENT_M2 0.2 0\n"
                       "TIDAL_CONSTITUENTS_END\n", {"", "", ""}},
    {"harmonic_one_line", "HARMONIC_CELLSTRING {SFILE} 1\nHARMONIC_BEGIN\nM2 28.984 0.2 0\nHARMONIC_END\n",
     {"", "", ""}},
    {"level_curve", "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_CURVE level.xys\nWSE_END\nBOUNDARY_END\n", {"", "", ""}, {"", "", ""}, {},
     {{"level.xys", "XYS 4 2 \"level\"\n0 0\n1 0.1\n"}}},
    {"level_per_cell_tsd", "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_DATA multi.tsd\nWSE_END\nBOUNDARY_END\n",
     {"", "", ""}, {"", "", ""}, {},
     {{"multi.tsd", "TIME_SERIES\n\"west\" \"m\" 7 3 \"01/01/2014 00:00:00\"\n0 0 0 0 0 0 0\n"
                    "3600 0.05 0.05 0.05 0.05 0.05 0.05\n7200 0.1 0.1 0.1 0.1 0.1 0.1\n"}}},
    {"level_per_cell_h5", level_per_cell_h5, {"", "", ""}, {"", "", ""}, {}, {}, multi_level_h5},
    {"cross_shore", "CROSS_SHORE_CELLSTRING {SFILE} 1\n" + east_flux,
     {"", "", "ERROR: Cross-shore boundary condition not supported"}},
    {"nested_in_a_mesh_parent",
     "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_NEST\nWSE_END\nPARENT_BEGIN\nCONTROL_FILE p/parent.xrcards\n"
     "GRID_FILE p/chan.2dm\n"
     "WSE_SOLUTION p/parent_wse.h5 Simulation/Water_Elevation\nPARENT_END\nBOUNDARY_END\n",
     {parent_mesh, parent_mesh, parent_mesh}, {}, parent_run,
     {{"p/parent.xrcards", "GRID_FILE chan.2dm\nHYDRO_TIMESTEP 60\nDURATION_RUN 1\nEND_PARAMETERS\n"},
      {"p/parent_wse.h5", ""}}},
    // Meteorology.
    {"wind_curves", wind_curves + "WIND_REFERENCE_FRAME LAGRANGIAN\n", {"", "", ""}, {"", "", ""}, {}, {wind_speed, wind_dir}},
    {"wind_and_pressure_curves", wind_curves + "ATM_PRESSURE_INPUT_CURVE press.xys\n", {"", "", ""}, {"", "", ""}, {},
     {wind_speed, wind_dir, pressure}},
    {"wind_output", wind_curves + "TIME_LIST_1 1 0 1 0.0167\nWIND_OUT_TIMES_LIST 1\nWIND_MAG_OUTPUT ON\n"
                                  "WIND_STRESS_OUTPUT ON\nWIND_STRESS_MAG_OUTPUT ON\n",
     {"", "", ""}, {"", "", ""}, {}, {wind_speed, wind_dir}},
    {"met_station", met_station, {"", "", ""}, {"", "", ""}, {}, {wind_speed, wind_dir}},
    {"rain_evaporation", "RAIN_VALUE 0.001\nEVAPORATION_VALUE 0.0005\n", {"", "", ""}},
    {"wind_grid_and_output", wind_grid + "TIME_LIST_1 1 0 1 0.0167\nWIND_OUT_TIMES_LIST 1\nWIND_MAG_OUTPUT ON\n"
                                         "ATM_PRESS_OUTPUT ON\nATM_PRESS_GRAD_OUTPUT ON\n",
     {"", "", ""}, {"", "", ""}, {}, {{"wp.dat", wind_grid_file(5)}}},
    // Salinity.
    {"salinity", salinity, {"", "", ""}},
    {"salinity_open_text_string", salinity + west_level,
     {salinity_of_string, salinity_of_string, salinity_of_string}},
    {"salinity_sub_blocks", salinity + west_level_and_salt + east_flux_and_salt, {"", "", ""}, {"", "", ""}, {}, {salt_curve}},
    // Sediment in its forms.
    {"sediment_lund_orva", sediment + "GLOBAL_SEDIMENT_BUDGET ON\n", {"", "", ""}},
    {"sediment_van_rijn", sediment + "TRANSPORT_FORMULA VAN_RIJN\n", {"", "", ""}},
    {"sediment_soulsby", sediment + "TRANSPORT_FORMULA SOULSBY\n", {"", "", ""}},
    {"sediment_watanabe", sediment + "TRANSPORT_FORMULA WATANABE\n", {"", "", ""}},
    {"sediment_wu_avalanching", sediment + "TRANSPORT_FORMULA WU\nUSE_AVALANCHING ON\n", {"", "", ""}},
    {"sediment_exner", sediment + "SED_TRAN_FORMULATION EXNER\n", {"", "", ""}},
    {"sediment_two_classes",
     "CALC_SEDIMENT_TRANSPORT ON\nMULTIPLE_GRAIN_SIZES 2 0.2 0.5\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\n" +
         west_tide, {"", "", ""}},
    {"sediment_constant_waves",
     sediment + "CONSTANT_WAVE_HEIGHT 0.5\nCONSTANT_WAVE_PERIOD 6\nCONSTANT_WAVE_DIRECTION 0\n", {"", "", ""}},
    // Waves and roller.
    {"waves_coupled", waves + "TIME_LIST_1 1 0 1 0.0167\nWAVE_OUT_TIMES_LIST 1\n", {"", "", ""},
     {"", "", ""}, wave_case},
    {"roller_lax", waves + "CALC_ROLLER ON\nROLLER_SCHEME LAX\nROLLER_MASS_FLUX ON\n", {"", "", ""},
     {"", "", ""}, wave_case},
    {"roller_upwind2_sediment", waves + "CALC_ROLLER ON\nROLLER_SCHEME UPWIND2\nWAVE_FLUX ON\n" + sediment,
     {"", "", ""}, {"", "", ""}, wave_case},
    // Met fields written where the wind and pressure come from curves.
    {"tecplot_wind_curves", wind_curves + "GLOBAL_TECPLOT_FILES ON\nTIME_LIST_1 1 0 1 0.0167\nWSE_OUT_TIMES_LIST 1\n",
     {"", "", ""}, {"", "", ""}, {}, {wind_speed, wind_dir}},
    {"pressure_output_curves", wind_curves + "ATM_PRESSURE_INPUT_CURVE press.xys\nTIME_LIST_1 1 0 1 0.0167\n"
                               "WIND_OUT_TIMES_LIST 1\nATM_PRESS_OUTPUT ON\nATM_PRESS_GRAD_OUTPUT ON\n",
     {"", "", ""}, {"", "", ""}, {}, {wind_speed, wind_dir, pressure}},
    // Structures.
    {"culvert", culvert + west_tide, {"", "", ""}},
    {"weir", weir + west_tide, {"", "", cartesian_faces}},
    {"tide_gate", tide_gate + west_tide, {"", "", cartesian_faces}},
    {"rubble_mound", rubble_line + west_tide, {"", "", ""}},
    {"rubble_mound_dataset", mound_block + west_tide, {"", "", ""}, {}, {}, {}, mound_h5},
    // Outputs.
    {"global_outputs", every_list + "PRESSURE_OUTPUT ON\nTOTAL_DEPTH_OUTPUT ON\nVELOCITY_GRADIENT_OUTPUT ON\n"
                       "WATER_LEVEL_GRADIENT_OUTPUT ON\nVOL_RES_OUTPUT ON\nCELL_AREA_OUTPUT ON\n" + west_tide,
     {"", "", ""},
     {balance_from_the_join + "|" + gradients_at_the_join, balance_from_the_join + "|" + gradients_at_the_join,
      balance_from_the_join}},
    {"tecplot", "GLOBAL_TECPLOT_FILES ON\nTIME_LIST_1 1 0 1 0.0167\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n" +
                    west_tide, {"", "", ""}},
    {"ascii", "GLOBAL_SUPER_FILES ON\nTIME_LIST_1 1 0 1 0.0167\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n" +
                  west_tide, {"", "", ""}},
    // A path that names a folder is that folder.
    {"output_path_folder", "OUTPUT_PATH out\nTIME_LIST_1 1 0 1 0.0167\nWSE_OUT_TIMES_LIST 1\n", {"", "", ""}, {}, {},
     {{"out/.keep", ""}}, "", "", {"out/case_sol.h5"}},
    {"statistics", "HYDRO_STATISTICS 0 0.2 0.0167 hrs\nSEDIMENT_STATISTICS 0 0.2 0.0167 hrs\n" + sediment,
     {"", "", ""}},
    {"save_points", save_points, {"", "", ""}},
    {"observation_cells", observation_cells, {"", "", ""}},
    {"hot_start_and_continue", "HOT_START_OUTPUT_FILE hot.h5\nHOT_START_TIME 0.0333\n" + west_tide, {"", "", ""},
     {}, {}, {}, "", "INITIAL_STARTUP_FILE hot.h5\n" + west_tide},
    // State that a continued run carries.
    {"breaking_waves_beach", waves + "WAVE_BREAK_INDEX_OUTPUT ON\nWAVE_RAD_OUTPUT ON\n", {"", "", ""},
     {"", "", ""}, breaking_beach},
    {"groyne_swash", "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_CURVE level.xys\nWSE_END\nBOUNDARY_END\n"
                     "GLOBAL_TECPLOT_FILES ON\nTIME_LIST_1 1 0 1 0.05\nWSE_OUT_TIMES_LIST 1\n",
     {"", "", ""}, {}, groyne_beach, {swash}},
    {"salinity_drying_flats", salinity + "SALINITY_IC_DATASET salt.h5 Salt/start\n" + rising_level_and_salt,
     {"", "", ""}, {}, drying_flats, {rising_level}, salinity_ramp_h5},
    {"three_level_sediment", three_levels + sediment + "GLOBAL_SEDIMENT_BUDGET ON\n", {"", "", ""}},
    {"three_level_salinity_flats",
     three_levels + salinity + "SALINITY_IC_DATASET salt.h5 Salt/start\n" + rising_level_and_salt, {"", "", ""}, {},
     drying_flats, {rising_level}, salinity_ramp_h5},
    {"salinity_statistics", salinity + "SALINITY_STATISTICS 0 0.2 0.0167 hrs\n" + west_level_and_salt, {"", "", ""}},
    {"wind_grid_ended", wind_grid_ended + "TIME_LIST_1 1 0 1 0.0167\nWIND_OUT_TIMES_LIST 1\nATM_PRESS_OUTPUT ON\n",
     {"", "", ""}, {"", "", ""}, {}, {{"wp.dat", wind_grid_file(3)}}},
    // Cross-shore strings along the south and north sides of the beach of
    // breaking waves, with a tide at the west side and sediment: the
    // strings' own currents and those of the ghost cells beyond them.
    {"cross_shore_waves_beach",
     waves + "CROSS_SHORE_CELLSTRING xs.bid 1\nCROSS_SHORE_CELLSTRING xs.bid 2\n" + sediment, {"", "", none},
     {"", "", ""}, breaking_beach, {}, south_and_north_rows},
    {"modules_together",
     waves + "CALC_ROLLER ON\nCALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\n" + salinity + wind_grid + culvert +
         west_level_and_salt, {"", "", ""}, {"", "", ""}, wave_case,
     {{"wp.dat", wind_grid_file(5)}}},
};

// The cases that crash on a mesh, or with met curves on any grid, or stop
// on a mesh for a wrong cause, until one numbering of cells serves every
// grid kind: the outcomes they will have then. Disabled below; the
// integrator enables them when that mend is merged.
// clang-format on

struct module_case {
  const module_row* row;
  grid_kind kind;
};

// The case as the test lists name it.
void PrintTo(const module_case& c, std::ostream* os) { *os << c.row->name << " on the " << kind_names[c.kind] << " grid"; }

// Sets up the case of `row` on a grid of `kind` in the folder `sub` of
// `dir`: the grid, the files the row reads and what it needs. Returns the
// grid's card lines and placeholder values.
grid_case set_up_case(const scratch_dir& dir, const std::string& sub, const module_row& row, grid_kind kind) {
  const std::string at = sub + "/";
  const grid_case g = make_grid_of_kind(dir, kind, sub, row.needs.depth, row.needs.land);
  for (const auto& [name, text] : row.files) dir.write(at + name, with_values(text, g));
  if (row.needs.parent_run) make_grid_of_kind(dir, mesh, at + "p");
  if (row.needs.wave_case) {
    dir.write(at + "w.sim", "XUR       0.0 0.0 0.0\nOPTS  w.opt\nDEP   w.dep\nSPEC  w.spc\nNOLU  w.h5\n");
    dir.write(at + "w.opt", "1 !iprp\n2 !ibreak\n1 !irs\n1 !inolu\n0 !iroll\n");
    const auto made = run_program({XUR_MAKE_WAVE_CASE, "depth=w.dep", "spectrum=w.spc", "ni=12", "nj=6", "dx=100",
                                   std::string("depths=") + row.needs.depth, "freqs=0.09,0.10,0.11", "nd=35",
                                   "stamps=1,2,3", "hs=0.5", "tp=10", "dir=0"},
                                  dir.file(sub));
    if (made.status != 0) throw std::runtime_error("make_wave_case failed: " + made.output);
  }
  if (!row.python.empty()) {
    dir.write(at + "make.py", std::string(xur::test::nolu_fixture_py) + with_values(row.python, g));
    const auto made = run_program({xur::test::python3, "make.py"}, dir.file(sub));
    if (made.status != 0) throw std::runtime_error("the row's script failed: " + made.output);
  }
  return g;
}

// An outcome that runs to its end: none, or a warning that the run prints.
bool runs_to_its_end(const std::string& outcome) { return outcome.empty() || outcome.rfind("WARNING: ", 0) == 0; }

const std::string start_cards = "HYDRO_TIMESTEP 60 sec\nSTARTING_DATE_TIME 2014-01-01 00:00:00\n";

struct ModulesOnGridKinds : ::testing::TestWithParam<module_case> {};

TEST_P(ModulesOnGridKinds, RunsToItsEndOrRefuses) {
  const module_row& row = *GetParam().row;
  const grid_kind kind = GetParam().kind;
  const std::string expected = row.outcome[kind];
  if (!row.python.empty() && !xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  scratch_dir dir("modules");
  const grid_case g = set_up_case(dir, "case", row, kind);
  const std::string folder = dir.file("case");
  const std::string head = g.cards + start_cards + "DURATION_RUN 0.05 hrs\n";
  dir.write("case/case.xrcards", head + with_values(row.cards, g) + "END_PARAMETERS\n");
  auto r = run_program({xur::test::program_path(), "case.xrcards"}, folder);
  if (!row.then.empty()) {
    ASSERT_EQ(r.status, 0) << "the first run\n" << r.output;
    dir.write("case/next.xrcards", head + with_values(row.then, g) + "END_PARAMETERS\n");
    r = run_program({xur::test::program_path(), "next.xrcards"}, folder);
  }
  const auto lines = xur::test::split_lines(r.output);
  if (runs_to_its_end(expected)) {
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(xur::test::has_line(lines, "  END OF SIMULATION")) << r.output;
    if (!expected.empty()) {
      EXPECT_TRUE(xur::test::has_line(lines, expected)) << r.output;
    }
    for (const std::string& f : row.writes) EXPECT_TRUE(xur::test::file_exists(dir.file("case/" + f))) << f;
  } else {
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(expected, 0) == 0; }))
        << "expected a line starting: " << expected << "\n" << r.output;
  }
}

// The continued column: each case that runs to its end is run straight for
// `continued_end` hours, and again stopped at `continued_join` with a hot
// start and continued from it to the same end, each in a folder of its own
// with the same inputs (support/continued_runs.h). Every output of the row,
// and every field the program writes (all on a time list at the start, the
// join, between and the end, before the row's own lists, which take over
// where the row names one), must agree at every record from the join on:
// every field of every model data file and every text output within 1e-6
// of the field's largest magnitude in that record, no record missing,
// doubled or extra. Twelve steps: the join falls on a wave exchange and a
// gridded wind record, and six steps after it show a state that restarts
// wrong.
constexpr const char* continued_end = "0.2";
constexpr const char* continued_join = "0.1";
const std::string every_output_from_the_join =
    std::string("TIME_LIST_4 1 0 ") + continued_end + " 0.05" +
    "\nWSE_OUT_TIMES_LIST 4\nVEL_OUT_TIMES_LIST 4\nEDDY_OUT_TIMES_LIST 4\nSED_OUT_TIMES_LIST 4\n"
    "MORPH_OUT_TIMES_LIST 4\nTRANS_OUT_TIMES_LIST 4\nBED_OUT_TIMES_LIST 4\nSEDMIX_OUT_TIMES_LIST 4\n"
    "SALT_OUT_TIMES_LIST 4\nWAVE_OUT_TIMES_LIST 4\nWIND_OUT_TIMES_LIST 4\nSTRESS_OUT_TIMES_LIST 4\n";

struct ModulesContinued : ::testing::TestWithParam<module_case> {};

TEST_P(ModulesContinued, EqualsTheStraightRun) {
  const module_row& row = *GetParam().row;
  const grid_kind kind = GetParam().kind;
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  scratch_dir dir("continued");
  xur::test::continued_case c;
  c.set_up = [&](const std::string& sub) {
    const grid_case g = set_up_case(dir, sub, row, kind);
    return g.cards + start_cards + every_output_from_the_join + with_values(row.cards, g);
  };
  c.end = continued_end;
  c.legs = {{continued_join}, {continued_end}};
  const auto runs = xur::test::run_straight_and_continued(dir, c);
  ASSERT_TRUE(runs.ran()) << runs.failure();
  xur::test::compare_options o;
  for (std::size_t at = 0, bar = 0; bar != std::string::npos && !row.continued[kind].empty(); at = bar + 1) {
    bar = row.continued[kind].find('|', at);
    o.known.push_back(row.continued[kind].substr(at, bar == std::string::npos ? std::string::npos : bar - at));
  }
  const auto compared = xur::test::compare_continued(dir, c, runs, o);
  ASSERT_LE(compared.status, 1) << compared.output;
  EXPECT_GT(compared.records, 0) << compared.output;
  EXPECT_EQ(compared.status, 0) << compared.output;
  if (!o.known.empty()) {
    EXPECT_GT(compared.known, 0) << "marked as differing (" << row.continued[kind]
                                 << ") but continues as the straight run: remove the mark\n"
                                 << compared.output;
  }
}

std::vector<module_case> cases_of(const std::vector<module_row>& rows) {
  std::vector<module_case> cases;
  for (const module_row& row : rows) {
    for (grid_kind k : {cartesian, telescoping, mesh}) {
      if (row.outcome[k] != none) cases.push_back({&row, k});
    }
  }
  return cases;
}

// The cases that run to their end as one run.
std::vector<module_case> continued_cases_of(const std::vector<module_row>& rows) {
  std::vector<module_case> cases;
  for (const module_case& c : cases_of(rows)) {
    if (runs_to_its_end(c.row->outcome[c.kind]) && c.row->then.empty()) cases.push_back(c);
  }
  return cases;
}

std::string case_name(const ::testing::TestParamInfo<module_case>& info) {
  return std::string(info.param.row->name) + "_" + kind_names[info.param.kind];
}

INSTANTIATE_TEST_SUITE_P(Rows, ModulesOnGridKinds, ::testing::ValuesIn(cases_of(module_rows)), case_name);
INSTANTIATE_TEST_SUITE_P(Rows, ModulesContinued, ::testing::ValuesIn(continued_cases_of(module_rows)), case_name);

}  // namespace
