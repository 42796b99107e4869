// Every card on every grid kind: each card of the card tables (the chain's
// and the start-up's), with a value of its kind and the small inputs it
// names, added to a short run on each of the three grids of the module
// table (support/grid_kinds.h). A card read inside a block is written in
// its block, with what the block needs around it. Each case runs to its
// end, stops with its refusal (exit status 1 and its message), or runs with
// a warning that it has no effect on that grid kind; none crashes. The
// cards that act on some grid kinds only are checked for their warning.
//
// The cases of a module on a grid kind form one test, so that the table
// costs one grid and one set of inputs per test, and a failure names the
// card, the grid kind and the run's output.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/card_chain.h"
#include "frame/card_reference.h"
#include "support/grid_kinds.h"
#include "support/nolu_fixture_py.h"
#include "support/test_support.h"

// Its own namespace: the test program is built from its files together.
namespace every_card_table {
namespace {

using xur::card_ref;
using xur::card_value;
using xur::test::grid_case;
using xur::test::grid_kind;
using xur::test::kind_names;
using xur::test::run_program;
using xur::test::scratch_dir;
using xur::test::wind_grid_file;
using xur::test::with_values;

// The inputs every case may name, written once beside the grid: curves of
// the XYS kind, a wind and pressure grid, and a model data file with a
// per-cell dataset (over the grid file's cells, a mesh's nodes) and a
// curve, made with h5py where /usr/bin/python3 has it.
const std::vector<std::pair<std::string, std::string>> inputs = {
    {"curve.xys", "XYS 1 2 \"curve\"\n0 0.05\n10 0.05\n"},
    {"wind_s.xys", "XYS 1 2 \"speed\"\n0 8\n10 8\n"},
    {"wind_d.xys", "XYS 2 2 \"direction\"\n0 270\n10 270\n"},
    {"press.xys", "XYS 3 2 \"pressure\"\n0 101300\n10 100500\n"},
    {"scatter.xyz", "3\n250 250 30\n650 250 30\n1050 450 30\n"},
    {"wp.dat", wind_grid_file()},
};

const std::string cells_h5 = R"(
n = int('{NV}')
with nolu_file('cells.h5') as f:
    dataset(f, 'Cells/values', 'SCALAR', np.full((1, n), 0.03), [0.0])
    props(f, 'Curve', Times=[0.0, 1.0], Values=[0.05, 0.05])
    props(f, 'Lat', Lats=np.full(n, 30.0))
)";

// The value written after a card's keyword, by the kind of its value; a
// card whose generic value says little (a file, a list) takes its own from
// `values`, keyed by the block it is read in and its name.
const std::map<std::string, std::string> values = {
    // The run's own length and step stay short.
    {"|HYDRO_TIMESTEP", "60 sec"},
    {"|DURATION_RUN", "0.0333 hrs"},
    {"|DURATION_RAMP", "0.01 hrs"},
    // Settings whose card value is the one that may have no effect.
    {"|ONE_CELL_WIDE_CHANNELS", "OFF"},
    {"|SKEWNESS_CORRECTION", "ON"},
    {"|SPATIAL_DERIVATIVE_METHOD", "CBGGCR"},
    // Files and datasets.
    {"|GRID_FILE", "{GRID}"},
    {"|CELL_LATITUDES", "cells.h5 Lat/Lats"},
    {"|CELL_LONGITUDES", "cells.h5 Cells/values"},
    {"|BATHYMETRY_DATASET", "{GRID} Grid/Depth"},
    {"|GRID_CELL_TYPES", "Grid/CellTypes"},
    {"|PARAMS_FILE", "cells.h5"},
    {"|QDRIVER_CELLSTRING", "{SFILE} 2"},
    {"|TIDAL_CELLSTRING", "{SFILE} 1"},
    {"|HARMONIC_CELLSTRING", "{SFILE} 1"},
    {"|HDRIVER_CELLSTRING", "{SFILE} 1"},
    {"|MULTI_HDRIVER_CELLSTRING", "{SFILE} 1"},
    {"|MULTI_VDRIVER_CELLSTRING", "{SFILE} 1"},
    {"|CROSS-SHORE_CELLSTRING", "{SFILE} 1"},
    {"|SEDIMENT_FLUX_CELLSTRING", "{SFILE} 2"},
    {"|SEDIMENT_SOURCE_CELLSTRING", "{SFILE} 2"},
    {"BOUNDARY_BEGIN|CELLSTRING", "{SFILE} 1"},
    {"BOUNDARY_BEGIN|NODESTRING", "{SFILE} 1"},
    {"BOUNDARY_BEGIN / FLUX_BEGIN|FLUX_CONSTANT", "20 m^3/s"},
    {"BOUNDARY_BEGIN / FLUX_BEGIN|FLUX_CURVE", "curve.xys"},
    {"BOUNDARY_BEGIN / WSE_BEGIN|WSE_CURVE", "curve.xys"},
    {"BOUNDARY_BEGIN / WSE_BEGIN|WSE_GRADIENTS", "0.0001 0"},
    {"BOUNDARY_BEGIN / TIDAL_CONSTITUENTS_BEGIN|CONSTITUENT", "K1 0.1 30"},
    {"BOUNDARY_BEGIN / HARMONIC_CONSTITUENTS_BEGIN|HARMONIC", "15 0.1 30"},
    {"BOUNDARY_BEGIN / SALINITY_BLOCK|SALINITY_CURVE", "curve.xys"},
    {"|MANNINGS_N_DATASET", "cells.h5 Cells/values"},
    {"|BOTTOM_FRICTION_COEF_DATASET", "cells.h5 Cells/values"},
    {"|ROUGHNESS_HEIGHT_DATASET", "cells.h5 Cells/values"},
    {"|ADAPTATION_LENGTH_DATASET", "cells.h5 Cells/values"},
    {"|HARDBOTTOM_DATASET", "cells.h5 Cells/values"},
    {"|SALINITY_IC_DATASET", "cells.h5 Cells/values"},
    {"|SALINITY_IC_ASCII", "scatter.xyz"},
    {"|WIND_INPUT_CURVE", "wind_s.xys wind_d.xys"},
    {"|WIND_SPEED_CURVE", "wind_s.xys"},
    {"|WIND_DIRECTION_CURVE", "wind_d.xys"},
    {"|ATM_PRESSURE_INPUT_CURVE", "press.xys"},
    {"MET_STATION_BEGIN|WIND_INPUT_CURVE", "wind_s.xys wind_d.xys"},
    {"MET_STATION_BEGIN|WIND_SPEED_CURVE", "wind_s.xys"},
    {"MET_STATION_BEGIN|WIND_DIRECTION_CURVE", "wind_d.xys"},
    {"MET_STATION_BEGIN|COORDINATES", "100 250"},
    {"MET_STATION_BEGIN|LATITUDE_LONGITUDE", "30 -80"},
    {"|WIND_PRESSURE_GRID_PARAM", "4 4 1000 -500 500 750"},
    {"WIND_PRESSURE_SINGLE_BEGIN|GRID_PARAM", "4 4 1000 -500 500 750"},
    // Lists and groups.
    {"|TIME_SERIES_1", "1 0.0167"},
    {"|TIME_SERIES_2", "1 0.0167"},
    {"|TIME_SERIES_3", "1 0.0167"},
    {"|TIME_SERIES_4", "1 0.0167"},
    {"|TIME_LIST_1", "1 0 1 0.0167"},
    {"|TIME_LIST_2", "1 0 1 0.0167"},
    {"|TIME_LIST_3", "1 0 1 0.0167"},
    {"|TIME_LIST_4", "1 0 1 0.0167"},
    {"|GLOBAL_STATISTICS", "0 0.0333 0.0167 hrs"},
    {"|HYDRO_STATISTICS", "0 0.0333 0.0167 hrs"},
    {"|SEDIMENT_STATISTICS", "0 0.0333 0.0167 hrs"},
    {"|SALINITY_STATISTICS", "0 0.0333 0.0167 hrs"},
    {"|SAVE_POINT", "P1 {C1} 250 250 HYDRO"},
    {"SAVE_POINT_BEGIN|COORDINATES", "250 250"},
    {"SAVE_POINT_BEGIN|GROUPS", "HYDRO"},
    {"|MULTIPLE_GRAIN_SIZES", "2 0.2 0.5"},
    {"|SEDIMENT_SIZE_CLASS_DIAMETERS", "2 0.2 0.5"},
    {"|SEDIMENT_SIZE_CLASS_LIMITS", "3 0.1 0.3 0.6"},
    {"|SEDIMENT_SIZE_CLASS_FRACTIONS", "2 0.5 0.5"},
    {"|SEDIMENT_FALL_VELOCITIES", "2 0.02 0.05"},
    {"|BED_LAYERS_THICKNESS", "1 0.5"},
    {"|RUBBLE_MOUND", "1 1 {C1} 0.5 0.4 1"},
    {"|SEDIMENT_POROSITY", "0.4"},
    {"|SEDIMENT_DENSITY", "2650"},
    {"|DIAGNOSTIC_FILE", "diag.txt"},
    {"|HOT_START_OUTPUT_FILE", "hot.h5"},
    {"|OUTPUT_WIND_PRESSURE_GRID_FILE", "wind_grid_out.txt"},
    {"WIND_PRESSURE_SINGLE_BEGIN|OUTPUT_GRID_FILE", "wind_grid_out.txt"},
    {"BOUNDARY_BEGIN / WSE_BEGIN|WSE_OUTPUT_FILE", "wse_out.txt"},
    {"BOUNDARY_BEGIN / VEL_BEGIN|VEL_OUTPUT_FILE", "vel_out.txt"},
    {"BOUNDARY_BEGIN / TIDAL_CONSTITUENTS_BEGIN|AMPLITUDE_UNITS", "ft"},
    {"BOUNDARY_BEGIN / TIDAL_CONSTITUENTS_BEGIN|PHASE_UNITS", "rad"},
    {"BOUNDARY_BEGIN / HARMONIC_CONSTITUENTS_BEGIN|AMPLITUDE_UNITS", "ft"},
    {"BOUNDARY_BEGIN / HARMONIC_CONSTITUENTS_BEGIN|PHASE_UNITS", "rad"},
    {"BOUNDARY_BEGIN / HARMONIC_CONSTITUENTS_BEGIN|SPEED_UNITS", "rad"},
    {"CULVERT_BEGIN|CELLS", "{C1} {C2}"},
    {"WEIR_BEGIN|CELLS", "{C1}"},
    {"TIDE_GATE_BEGIN|CELLS", "{C1}"},
};

const std::string tide_gate =
    "NUMBER_TIDE_GATE 1\nNUM_CELL_TIDE_GATE 1\nCELLS {C1}\nDISTRIBUTION_COEFFICIENT 1.0\nORIENTATION 2\n"
    "FLOW_COEFFICIENT 0.8 0.6\nOPEN_HEIGHT 2.0\nBOTTOM_ELEVATION -3.0\nMETH 1\n";
const std::string tide_gate_schedule =
    "OPERATION_TYPE REG\nNUM_CONTROL_ELEMENT 3\nREG_START_TIME 0.0\nREG_OPEN_FREQUENCY 12.42\nREG_OPEN_DURATION 6.0\n";

// What a block holds besides the card under test, by the block's path:
// enough for the block to be complete.
const std::map<std::string, std::string> block_contents = {
    {"BOUNDARY_BEGIN", "{S1}\nWSE_BEGIN\nWSE_CONSTANT 0.05\nWSE_END\n"},
    {"BOUNDARY_BEGIN / WSE_BEGIN", "WSE_CONSTANT 0.05\n"},
    {"BOUNDARY_BEGIN / FLUX_BEGIN", "FLUX_CONSTANT 20 m^3/s\n"},
    {"BOUNDARY_BEGIN / TIDAL_CONSTITUENTS_BEGIN", "CONSTITUENT M2 0.2 0\n"},
    {"BOUNDARY_BEGIN / HARMONIC_CONSTITUENTS_BEGIN", "HARMONIC 30 0.2 0\n"},
    {"BOUNDARY_BEGIN / SALINITY_BLOCK", "SALINITY_CONSTANT 5\n"},
    {"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2 0.2 0\n"},
    {"HARMONIC_BEGIN", "M2 28.984 0.2 0\n"},
    {"CULVERT_BEGIN", "NUMBER_CULVERTS 1\nCELLS {C1} {C2}\nTYPE CIRCULAR\nFLAP_GATE OFF\nWIDTH 1.0\nHEIGHT 1.0\n"
                      "LENGTH 700.0\nINVERT_ELEVATIONS -3.0 -3.0\nOUTFLOW_ANGLES 0 180\n"},
    {"WEIR_BEGIN", "NUMBER_WEIRS 1\nNUM_CELL_WEIRS 1\nCELLS {C1}\nDISTRIBUTION_COEFFICIENT 1.0\nORIENTATION 2\n"
                   "TYPE 1\nFLOW_COEFFICIENT 0.8 0.6\nCREST_ELEVATION -1.0\nMETH 1\n"},
    {"TIDE_GATE_BEGIN", tide_gate + "SCHEDULE_BEGIN\n" + tide_gate_schedule + "SCHEDULE_END\n"},
    {"TIDE_GATE_BEGIN / SCHEDULE_BEGIN", tide_gate_schedule},
    {"RUBBLE_MOUND_BEGIN", "RUBBLE_MOUND_DATASET cells.h5 Cells/values\nROCK_DIAMETER_CONSTANT 0.5\n"
                           "STRUCTURE_POROSITY_CONSTANT 0.4\nSTRUCTURE_BASE_DEPTH_CONSTANT 4.0\n"
                           "FORCHHEIMER_COEFF_METHOD 1\n"},
    {"MET_STATION_BEGIN", "COORDINATES 100 250\nWIND_INPUT_CURVE wind_s.xys wind_d.xys\n"},
    {"WIND_CURVE_BEGIN", "WIND_FILE wind_s.xys\n"},
    {"SAVE_POINT_BEGIN", "NAME P1\nCELL {C1}\nCOORDINATES 250 250\nGROUPS HYDRO\n"},
    {"WIND_PRESSURE_SINGLE_BEGIN", "FILE wp.dat\nGRID_PARAM 4 4 1000 -500 500 750\nTIME_INCREMENT 0.05 hrs\n"},
    {"OCEANWEATHER_BEGIN", ""},
    {"SEDIMENT_SIZE_CLASS_BEGIN", "DIAMETER 0.2\n"},
    {"BED_LAYER_BEGIN", "LAYER 1\nTHICKNESS 0.5\n"},
    {"ELEV_OBS_CELLS_BEGIN", "{C1}\n"},
    {"FLOW_OBS_CELLS_BEGIN", "{C1}\n"},
    {"Q_TRANS_OBS_CELLS_BEGIN", "{C1}\n"},
    {"BED_OBS_CELLS_BEGIN", "{C1}\n"},
};

// What a block holds before a block within it, where that is less than its
// contents (a boundary's string, without the forcing that the inner block
// gives).
const std::map<std::string, std::string> block_preludes = {
    {"BOUNDARY_BEGIN", "{S1}\n"},
    // Blocks that add to a boundary's forcing rather than give it.
    {"BOUNDARY_BEGIN > VEL_BEGIN", "{S1}\nWSE_BEGIN\nWSE_CONSTANT 0.05\nWSE_END\n"},
    {"BOUNDARY_BEGIN > SALINITY_BLOCK", "{S1}\nWSE_BEGIN\nWSE_CONSTANT 0.05\nWSE_END\n"},
    {"TIDE_GATE_BEGIN", tide_gate},
};

// Lines a card needs beside it (by block and name), and those every card of
// a module needs to act at all (by module).
const std::map<std::string, std::string> companions = {
    {"|WIND_PRESSURE_SINGLE_FILE", "WIND_GRID_PARAMETERS 4 4 1000 -500 500 750\nWIND_TIME_INCREMENT 0.05 hrs\n"},
    {"|STRESS_PRESSURE_SINGLE_FILE", "WIND_GRID_PARAMETERS 4 4 1000 -500 500 750\nWIND_TIME_INCREMENT 0.05 hrs\n"},
    {"|WIND_FLEET_FILE", "WIND_GRID_PARAMETERS 4 4 1000 -500 500 750\nWIND_TIME_INCREMENT 0.05 hrs\n"},
    {"|WIND_SPEED_CURVE", "WIND_DIRECTION_CURVE wind_d.xys\n"},
    {"|WIND_DIRECTION_CURVE", "WIND_SPEED_CURVE wind_s.xys\n"},
    {"|TIDAL_CELLSTRING", "TIDAL_CONSTITUENTS_BEGIN\nTIDAL_CONSTITUENT_M2 0.2 0\nTIDAL_CONSTITUENTS_END\n"},
    {"|HARMONIC_CELLSTRING", "HARMONIC_BEGIN\nM2 28.984 0.2 0\nHARMONIC_END\n"},
    {"|TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CELLSTRING {SFILE} 1\n"},
    {"|HARMONIC_BEGIN", "HARMONIC_CELLSTRING {SFILE} 1\n"},
    {"|SAVE_POINT", "SAVE_POINT_LABEL pts\nHYDRO_OUTPUT_INTERVAL 0.0167 hrs\n"},
    {"|SAVE_POINT_BEGIN", "SAVE_POINT_LABEL pts\nHYDRO_OUTPUT_INTERVAL 0.0167 hrs\n"},
    {"|MULTIPLE_GRAIN_SIZES", "SEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\n"},
    {"|SEDIMENT_SIZE_CLASS_DIAMETERS", "SEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\n"},
    {"|SEDIMENT_SIZE_CLASS_LIMITS", "SEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\n"},
    {"|SEDIMENT_SIZE_CLASS_FRACTIONS", "MULTIPLE_GRAIN_SIZES 2 0.2 0.5\n"},
    {"|SEDIMENT_FALL_VELOCITIES", "MULTIPLE_GRAIN_SIZES 2 0.2 0.5\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\n"},
};
const std::string west_tide =
    "BOUNDARY_BEGIN\n{S1}\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 0.2 0\nTIDAL_CONSTITUENTS_END\nBOUNDARY_END\n";
// Salinity needs the salinity of every open boundary.
const std::string west_level_and_salt =
    "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_CONSTANT 0.05\nWSE_END\nSALINITY_BLOCK\nSALINITY_CONSTANT 5\n"
    "SALINITY_END\nBOUNDARY_END\n";
const std::map<std::string, std::string> module_boundaries = {
    {"boundary", ""}, {"card file", ""}, {"salinity", west_level_and_salt}, {"statistics", west_level_and_salt}};
const std::map<std::string, std::string> module_companions = {
    {"sediment", "CALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\n"},
    // A case that gives the sizes and the bed in its own way.
    {"sediment sizes", "CALC_SEDIMENT_TRANSPORT ON\n"},
    {"salinity", "CALC_SALINITY ON\nWATER_SALINITY 30\n"},
    {"statistics", "CALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\nCALC_SALINITY ON\n"},
};

// Cases whose outcome is checked: the run ends (exit status 0) and prints
// the line: the warning of a card that has no effect on the grid kind, or
// the end of a run that once crashed there.
struct run_line {
  std::string_view card;
  grid_kind kind;
  const char* line;
};
const run_line checked_lines[] = {
    // The cell latitudes reach the cells of every grid kind (on a mesh the
    // mean of its nodes').
    {"CELL_LATITUDES", xur::test::cartesian, "  END OF SIMULATION"},
    {"CELL_LATITUDES", xur::test::telescoping, "  END OF SIMULATION"},
    {"CELL_LATITUDES", xur::test::mesh, "  END OF SIMULATION"},
    {"BOUNDARY_VELOCITY_DAMPING", xur::test::mesh, "WARNING: BOUNDARY_VELOCITY_DAMPING has no effect on a mesh"},
    {"SLOPE_LIMITER", xur::test::mesh, "WARNING: SLOPE_LIMITER MINMOD has no effect on a mesh"},
    {"ONE_CELL_WIDE_CHANNELS", xur::test::mesh, "WARNING: ONE_CELL_WIDE_CHANNELS OFF has no effect on a mesh"},
    {"SPATIAL_DERIVATIVE_METHOD", xur::test::cartesian,
     "WARNING: SPATIAL_DERIVATIVE_METHOD CBGGCR has no effect on a Cartesian grid"},
    {"SKEWNESS_CORRECTION", xur::test::cartesian, "WARNING: SKEWNESS_CORRECTION ON has no effect on a Cartesian grid"},
    {"BATHYMETRY_DATASET", xur::test::telescoping, "WARNING: BATHYMETRY_DATASET has no effect on a telescoping grid"},
    {"BATHYMETRY_DATASET", xur::test::mesh, "WARNING: BATHYMETRY_DATASET has no effect on a mesh"},
    {"GRID_CELL_TYPES", xur::test::telescoping, "WARNING: GRID_CELL_TYPES has no effect on a telescoping grid"},
    {"GRID_CELL_TYPES", xur::test::mesh, "WARNING: GRID_CELL_TYPES has no effect on a mesh"},
    {"CELL_TO_CELL_OUTPUT", xur::test::cartesian, "WARNING: CELL_TO_CELL_OUTPUT has no effect on a Cartesian grid"},
    {"CELL_TO_NODE_OUTPUT", xur::test::cartesian, "WARNING: CELL_TO_NODE_OUTPUT has no effect on a Cartesian grid"},
    {"NODE_TO_CELL_OUTPUT", xur::test::cartesian, "WARNING: NODE_TO_CELL_OUTPUT has no effect on a Cartesian grid"},
    {"GEOMETRY_OUTPUT", xur::test::cartesian, "WARNING: GEOMETRY_OUTPUT has no effect on a Cartesian grid"},
    {"CELL_TO_CELL_OUTPUT", xur::test::telescoping,
     "WARNING: CELL_TO_CELL_OUTPUT has no effect on a telescoping grid"},
    {"CELL_TO_NODE_OUTPUT", xur::test::telescoping,
     "WARNING: CELL_TO_NODE_OUTPUT has no effect on a telescoping grid"},
    {"NODE_TO_CELL_OUTPUT", xur::test::telescoping,
     "WARNING: NODE_TO_CELL_OUTPUT has no effect on a telescoping grid"},
    {"GEOMETRY_OUTPUT", xur::test::telescoping, "WARNING: GEOMETRY_OUTPUT has no effect on a telescoping grid"},
};

std::string key_of(const card_ref& row) { return std::string(row.within) + "|" + std::string(row.name); }

// The card as a block path: "BOUNDARY_BEGIN / WSE_BEGIN / WSE_CURVE".
std::string path_of(const card_ref& row) {
  return row.within.empty() ? std::string(row.name) : std::string(row.within) + " / " + std::string(row.name);
}

bool has_options(const card_ref& row) { return !row.options.empty(); }

// The first option word that is not the default (the first one when all
// are).
std::string other_option(const card_ref& row) {
  std::istringstream words{std::string(row.options)};
  std::string w, first;
  while (words >> w) {
    if (first.empty()) first = w;
    if (w != row.default_value) return w;
  }
  return first;
}

std::string generic_value(const card_ref& row) {
  if (has_options(row)) return other_option(row);
  switch (row.value) {
    case card_value::none: return "";
    case card_value::real: return "1";
    case card_value::integer: return "1";
    case card_value::on_off: return row.default_value == "ON" ? "OFF" : "ON";
    case card_value::date_time: return "2014-01-01 00:00:00";
    case card_value::file: return "curve.xys";
    case card_value::dataset: return "cells.h5 Cells/values";
    case card_value::numbers: return "1";
    default: return "1";
  }
}

// The end card of a block: the block's row of no value whose name ends in
// END.
std::string end_of(const std::string& path) {
  for (const auto* group : {&xur::card_chain(), &xur::loop_cards()}) {
    for (const xur::card_module& m : *group) {
      for (const card_ref& row : m.cards) {
        const std::string_view n = row.name;
        if (row.within == path && row.value == card_value::none && n.size() >= 3 && n.substr(n.size() - 3) == "END") {
          return std::string(n);
        }
      }
    }
  }
  // A block read as another module's (a projection within a met block) has
  // the end card of that block.
  const std::size_t slash = path.rfind(" / ");
  if (slash != std::string::npos) return end_of(path.substr(slash + 3));
  const std::size_t begin = path.rfind("BEGIN");
  return begin == std::string::npos ? "" : path.substr(0, begin) + "END";
}

std::string from(const std::map<std::string, std::string>& m, const std::string& key) {
  const auto at = m.find(key);
  return at == m.end() ? "" : at->second;
}

// The prelude of the block `path` around the block `inner`: the one named
// for that pair ("OUTER > INNER"), else the block's own.
std::string prelude_of(const std::string& path, const std::string& inner) {
  for (const std::string& key : {path + " > " + inner, path}) {
    const auto at = block_preludes.find(key);
    if (at != block_preludes.end()) return at->second;
  }
  return from(block_contents, path);
}

// The block's contents with the card in them: in place of the contents'
// own line of that card, else after them.
std::string with_card(const std::string& contents, const std::string& name, const std::string& card) {
  std::istringstream in(contents);
  std::string line, text;
  bool placed = false;
  while (std::getline(in, line)) {
    if (!placed && (line == name || line.rfind(name + " ", 0) == 0)) {
      text += card;
      placed = true;
    } else {
      text += line + "\n";
    }
  }
  return placed ? text : contents + card;
}

// The card's line, or its block when it opens one; `given`, when not
// null, is the value written in place of the table's.
std::string card_text(const card_ref& row, const std::string* given = nullptr) {
  const auto v = values.find(key_of(row));
  const std::string value = given != nullptr ? *given : v != values.end() ? v->second : generic_value(row);
  std::string text = std::string(row.name) + (value.empty() ? "" : " " + value) + "\n";
  if (row.value == card_value::block) {
    const std::string path = path_of(row);
    text += from(block_contents, path) + end_of(path) + "\n";
  }
  return text;
}

// The card in its block (and that block in its own): the card's own block
// with its contents, a block around another with its prelude.
std::string framed(const card_ref& row, const std::string* given = nullptr) {
  std::string path(row.within);
  if (path.empty()) return card_text(row, given);
  const std::string name(row.name);
  const std::string contents =
      row.value == card_value::block ? prelude_of(path, std::string(row.name)) : from(block_contents, path);
  // A card that the block's contents give already keeps their value,
  // unless the table here names one.
  const bool kept = given == nullptr && values.count(key_of(row)) == 0 && contents != with_card(contents, name, "");
  std::string text = kept ? contents : with_card(contents, name, card_text(row, given));
  std::string inner;
  while (!path.empty()) {
    const std::size_t slash = path.rfind(" / ");
    const std::string block = slash == std::string::npos ? path : path.substr(slash + 3);
    if (!inner.empty()) text = prelude_of(path, inner) + text;
    text = block + "\n" + text + end_of(path) + "\n";
    inner = block;
    path = slash == std::string::npos ? "" : path.substr(0, slash);
  }
  return text;
}

// Sediment cards that give the grain sizes or the bed themselves, which a
// constant grain size would contradict.
bool gives_sizes(const std::string& lines) {
  for (const char* word : {"SEDIMENT_SIZE_CLASS_BEGIN", "GRAIN_SIZES", "SIZE_CLASS_DIAMETERS", "SIZE_CLASS_LIMITS",
                           "FALL_VELOCITIES", "D50_DATASET", "PERCENTILE", "CUSTOM_DATASET"}) {
    if (lines.find(word) != std::string::npos) return true;
  }
  return false;
}

bool is_end_card(const card_ref& row) {
  const std::string_view n = row.name;
  return !row.within.empty() && row.value == card_value::none && n.size() >= 3 && n.substr(n.size() - 3) == "END";
}

struct card_case {
  std::string name;   // the card and the block it is read in
  std::string cards;  // its lines, with the placeholders
};

struct module_cases {
  std::string module;
  std::vector<card_case> cases;
};

// The lines of a case of the card `row` of `module`: the card in its
// blocks, the lines it needs beside it and those of its module, and a
// boundary. `given`, when not null, is the card's value.
std::string case_lines(const std::string& module, const card_ref& row, const std::string* given = nullptr) {
  std::string lines = framed(row, given) + from(companions, key_of(row));
  const bool own_sizes = module == "sediment" && gives_sizes(lines);
  lines = with_card(from(module_companions, own_sizes ? "sediment sizes" : module), std::string(row.name), lines);
  const auto boundary = module_boundaries.find(module);
  return lines + (boundary == module_boundaries.end() ? west_tide : boundary->second);
}

std::vector<module_cases> every_card() {
  std::vector<module_cases> all;
  for (const auto* group : {&xur::loop_cards(), &xur::card_chain()}) {
    for (const xur::card_module& m : *group) {
      module_cases mc{std::string(m.module), {}};
      for (const card_ref& row : m.cards) {
        // A block's end card ends every case of its block.
        if (is_end_card(row)) continue;
        mc.cases.push_back({path_of(row), case_lines(mc.module, row)});
      }
      all.push_back(mc);
    }
  }
  return all;
}

const std::vector<module_cases>& card_table_cases() {
  static const std::vector<module_cases> t = every_card();
  return t;
}

struct module_on_kind {
  std::size_t module;
  grid_kind kind;
};

void PrintTo(const module_on_kind& c, std::ostream* os) {
  *os << card_table_cases()[c.module].module << " on the " << kind_names[c.kind] << " grid";
}

const char* line_of(const std::string& name, grid_kind kind) {
  for (const run_line& w : checked_lines) {
    if (w.card == name && w.kind == kind) return w.line;
  }
  return nullptr;
}

// The grid of a kind and the inputs every case may name, in one folder that
// each case copies.
struct case_inputs {
  grid_case grid;
  std::string grid_file;  // the file of the grid card
  std::string head;       // the cards every case begins with
};

case_inputs make_inputs(const scratch_dir& grid_dir, grid_kind kind) {
  case_inputs c{xur::test::make_grid_of_kind(grid_dir, kind), "", ""};
  for (const auto& [name, text] : inputs) grid_dir.write(name, text);
  if (xur::test::have_python_h5py()) {
    grid_dir.write("make.py", std::string(xur::test::nolu_fixture_py) + with_values(cells_h5, c.grid));
    const auto made = run_program({xur::test::python3, "make.py"}, grid_dir.path());
    EXPECT_EQ(made.status, 0) << made.output;
  }
  const std::string& g = c.grid.cards;
  c.grid_file = g.substr(g.find(' ') + 1, g.find('\n') - g.find(' ') - 1);
  c.head = g + "HYDRO_TIMESTEP 60 sec\nDURATION_RUN 0.0333 hrs\nSTARTING_DATE_TIME 2014-01-01 00:00:00\n";
  return c;
}

// Writes the case's card file into `folder`, a copy of the inputs; returns
// the lines after the head.
std::string write_case(const case_inputs& in, const std::string& grid_dir, const std::string& folder,
                       const std::string& cards) {
  std::filesystem::copy(grid_dir, folder, std::filesystem::copy_options::recursive);
  const std::string lines = xur::test::replaced(with_values(cards, in.grid), "{GRID}", in.grid_file);
  std::ofstream(folder + "/case.xrcards") << in.head << lines << "END_PARAMETERS\n";
  return lines;
}

struct EveryCard : ::testing::TestWithParam<module_on_kind> {};

TEST_P(EveryCard, RunsRefusesOrWarnsAndNeverCrashes) {
  const module_cases& mc = card_table_cases()[GetParam().module];
  const grid_kind kind = GetParam().kind;
  scratch_dir dir("cards");
  // The grid and the inputs, once; each case copies them into its folder.
  scratch_dir grid_dir("grid");
  const case_inputs in = make_inputs(grid_dir, kind);
  int ran = 0, refused = 0;
  for (std::size_t n = 0; n < mc.cases.size(); ++n) {
    const card_case& c = mc.cases[n];
    const std::string folder = dir.file("c" + std::to_string(n));
    const std::string lines = write_case(in, grid_dir.path(), folder, c.cards);
    const auto r = run_program({xur::test::program_path(), "case.xrcards"}, folder);
    const auto out = xur::test::split_lines(r.output);
    SCOPED_TRACE(c.name + " on the " + kind_names[kind] + " grid:\n" + lines);
    ASSERT_TRUE(r.status == 0 || r.status == 1) << "exit status " << r.status << "\n" << r.output;
    if (r.status == 0) {
      ++ran;
      EXPECT_TRUE(xur::test::has_line(out, "  END OF SIMULATION")) << r.output;
    } else {
      // A refusal says why, in a line of ERROR (the flow model's "ERROR: ",
      // the wave model's "!ERROR - ").
      ++refused;
      EXPECT_TRUE(std::any_of(out.begin(), out.end(),
                              [](const std::string& l) { return l.find("ERROR") != std::string::npos; }))
          << r.output;
    }
    if (const char* w = line_of(c.name, kind)) {
      EXPECT_EQ(r.status, 0) << r.output;
      EXPECT_TRUE(xur::test::has_line(out, w)) << "expected: " << w << "\n" << r.output;
    }
    std::filesystem::remove_all(folder);
  }
  RecordProperty("ran", ran);
  RecordProperty("refused", refused);
}

std::vector<module_on_kind> every_card_cases() {
  std::vector<module_on_kind> c;
  for (std::size_t m = 0; m < card_table_cases().size(); ++m) {
    for (grid_kind k : {xur::test::cartesian, xur::test::telescoping, xur::test::mesh}) c.push_back({m, k});
  }
  return c;
}

std::string every_card_case_name(const ::testing::TestParamInfo<module_on_kind>& info) {
  std::string name = card_table_cases()[info.param.module].module + "_" + kind_names[info.param.kind];
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Modules, EveryCard, ::testing::ValuesIn(every_card_cases()), every_card_case_name);

// ---- The edge column ---------------------------------------------------------
//
// Card values at their edges, each in the case of its card above (its
// block, companions and module), on the grid kinds it names: each runs to
// its end, runs with a warning, or stops naming the card (its line as
// written, or its line number), as its row says. A run that ends with exit
// status 0 never leaves a NaN or an infinite value in an HDF5 output.

enum class edge_end {
  runs,           // exit 0, to the end
  warns,          // exit 0, to the end, with the row's line
  warns_at_line,  // the same, and the card's line number
  stops           // exit 1, with the row's line and the card's line
};

constexpr unsigned on_cartesian = 1u << xur::test::cartesian;
constexpr unsigned on_telescoping = 1u << xur::test::telescoping;
constexpr unsigned on_mesh = 1u << xur::test::mesh;
constexpr unsigned on_every_kind = on_cartesian | on_telescoping | on_mesh;

struct edge_case {
  const char* card;   // the card as a block path: "BOUNDARY_BEGIN / WSE_BEGIN / TIME_INTERP_ORDER"
  const char* value;  // written after the keyword (may be empty)
  edge_end end;
  const char* line;   // a part of a line of the output ("" for none)
  unsigned kinds = on_every_kind;
};

const edge_case edge_cases[] = {
    // Real numbers: a number outside the card's range stops; a small but
    // meaningful one runs.
    {"MANNINGS_N_CONSTANT", "-1", edge_end::stops, "MANNINGS_N_CONSTANT takes 0 or more; the value read is -1"},
    {"MANNINGS_N_CONSTANT", "0.001", edge_end::runs, ""},
    {"EDDY_VISCOSITY_CONSTANT", "-1", edge_end::stops, "EDDY_VISCOSITY_CONSTANT takes 0 or more"},
    {"ANEMOMETER_HEIGHT", "0", edge_end::stops, "ANEMOMETER_HEIGHT takes more than 0; the value read is 0"},
    {"AMBIENT_ATM_PRESSURE", "0", edge_end::stops, "AMBIENT_ATM_PRESSURE takes more than 0"},
    {"SALINITY_SCHMIDT_NUMBER", "0", edge_end::stops, "SALINITY_SCHMIDT_NUMBER takes more than 0"},
    {"CONSTANT_WAVE_PERIOD", "0", edge_end::stops, "CONSTANT_WAVE_PERIOD takes more than 0"},
    {"WALL_FRICTION_FACTOR", "NaN", edge_end::stops, "Invalid Card Value"},
    {"WALL_FRICTION_FACTOR", "1e39", edge_end::stops, "Invalid Card Value"},
    {"WALL_FRICTION_FACTOR", "ten", edge_end::stops, "Invalid Card Value"},
    {"WALL_FRICTION_FACTOR", "", edge_end::stops, "Missing Card Value"},
    // A unit word of another kind.
    {"ANEMOMETER_HEIGHT", "10 sec", edge_end::stops, "\"From\" Units: sec"},
    // Values that the run keeps within bounds by design: said once.
    {"BOUNDARY_VELOCITY_DAMPING", "1000", edge_end::warns, "BOUNDARY_VELOCITY_DAMPING takes 0 to 100: the run uses 100"},
    {"BOUNDARY_BEGIN / FLUX_BEGIN / CONVEYANCE_COEFFICIENT", "5", edge_end::warns,
     "CONVEYANCE_COEFFICIENT takes 0.5 to 1: the run uses 1"},
    {"BOUNDARY_BEGIN / WSE_BEGIN / TIME_INTERP_ORDER", "-1", edge_end::warns, "TIME_INTERP_ORDER takes 1 to 3: the run uses 1"},
    {"SEDIMENT_MAX_ITERATIONS", "1", edge_end::warns, "SEDIMENT_MAX_ITERATIONS takes 5 or more: the run uses 5"},
    {"DURATION_RAMP", "-1", edge_end::warns, "DURATION_RAMP takes 0 or more: the run uses one time step, no ramp"},
    {"DURATION_RAMP", "0", edge_end::runs, ""},
    // The interval is taken as not given; the coupled run then needs its
    // wave model's file.
    {"STEERING_INTERVAL", "-1", edge_end::stops, "STEERING_INTERVAL takes 0 or more: the run uses"},
    // Integers and counts.
    {"TIDE_GATE", "-1", edge_end::stops, "TIDE_GATE takes a whole count, 0 or more; the value read is -1"},
    {"WEIR", "-1", edge_end::stops, "WEIR takes a whole count, 0 or more"},
    {"CULVERT", "-1", edge_end::stops, "CULVERT takes a whole count, 0 or more"},
    {"RUBBLE_MOUND", "-1", edge_end::stops, "RUBBLE_MOUND takes a whole count, 0 or more"},
    {"EXPLICIT_ORDER", "1.5", edge_end::stops, "Invalid Card Value"},
    // ON/OFF cards take ON and OFF.
    {"USE_ADVECTION_TERMS", "OF", edge_end::warns_at_line, "  Value must be either ON or OFF"},
    {"USE_ADVECTION_TERMS", "0", edge_end::warns_at_line, "  Value must be either ON or OFF"},
    {"USE_MIXING_TERMS", "OF", edge_end::warns_at_line, "  Value must be either ON or OFF"},
    {"WATER_PONDING", "YES", edge_end::warns_at_line, "  Value must be either ON or OFF"},
    {"NOLU_COMPRESSION", "on", edge_end::warns_at_line, "  Value must be either ON or OFF"},
    {"CULVERT_BEGIN / FLAP_GATE", "YES", edge_end::warns_at_line, "  Culvert 1: YES; its flap gate stays OFF"},
    // Words.
    {"TURBULENCE_MODEL", "LAMINAR", edge_end::stops, "Unknown option word for TURBULENCE_MODEL: LAMINAR"},
    // Dates and times: a real date and time of day.
    {"STARTING_DATE_TIME", "2014-13-45 25:61:61", edge_end::stops, "Not a date and time of day"},
    {"STARTING_DATE_TIME", "2014-02-29 00:00:00", edge_end::stops, "Not a date and time of day"},
    {"STARTING_DATE_TIME", "2016-02-29 23:59:59", edge_end::runs, ""},
    {"INITIAL_CONDITION_DATE_TIME", "2014-01-01 24:00:00", edge_end::stops, "Not a date and time of day"},
    // Numbers: too few, too many.
    {"BOUNDARY_BEGIN / WSE_BEGIN / WSE_GRADIENTS", "0.0001", edge_end::stops, ""},
    {"WIND_PRESSURE_GRID_PARAM", "4 4 1000", edge_end::stops, ""},
    // Statistics without a window write no group.
    {"SEDIMENT_STATISTICS", "", edge_end::warns, "  No sediment statistics are written"},
    // Cards that never act say so.
    {"MIN_DEPTH", "0.5", edge_end::warns, "WARNING: MIN_DEPTH has no effect"},
    {"DRYING_DEPTH_ONE_CELL", "0.5", edge_end::warns, "WARNING: DRYING_DEPTH_ONE_CELL has no effect"},
    {"DRYING_DEPTH_TWO_CELL", "0.3", edge_end::warns, "WARNING: DRYING_DEPTH_TWO_CELL has no effect"},
    {"VELOCITY_MAX", "3", edge_end::warns, "WARNING: VELOCITY_MAX has no effect without DEBUG_MODE ON"},
    {"WSE_MAX", "1e30", edge_end::warns, "WARNING: WSE_MAX has no effect without DEBUG_MODE ON"},
    {"CELL_LONGITUDES", "curve.xys", edge_end::warns, "WARNING: CELL_LONGITUDES has no effect"},
    {"BATHYMETRY_DATASET", "cells.h5 Grid/Depth", edge_end::warns, "WARNING: BATHYMETRY_DATASET names", on_cartesian},
    // Places that are not there, and cells that are none.
    {"SAVE_POINT", "P1 -1 250 250 HYDRO", edge_end::stops, "Save point \"P1\": cell -1 is no cell of the grid"},
    {"SAVE_POINT", "P1 0 1e30 250 HYDRO", edge_end::stops, "Save point \"P1\" lies off the grid"},
    {"WEIR_BEGIN / CELLS", "0", edge_end::stops, "  Weir 1 of WEIR_BEGIN, its CELLS on line",
     on_cartesian | on_telescoping},
    {"CULVERT_BEGIN / CELLS", "{C1} 0", edge_end::stops, "  Culvert 1, end 2, of CULVERT_BEGIN, its CELLS on line"},
    // A run too long for its step names its duration card.
    {"DURATION_RUN", "1e30 hrs", edge_end::stops, "ERROR: Run too long for its time step"},
    // Files that are not there or hold no points, and a model data file
    // named without its dataset.
    {"SALINITY_IC_ASCII", "nowhere.xyz", edge_end::stops, "Salinity initial condition scatterset not found"},
    {"SALINITY_IC_ASCII", "curve.xys", edge_end::stops, "Could not read the salinity scatter file"},
    {"SALINITY_IC_DATASET", "cells.h5", edge_end::stops, "The file cells.h5 names no dataset"},
    {"MANNINGS_N_DATASET", "cells.h5", edge_end::stops, "The file cells.h5 names no dataset"},
    // A dataset without its file names the card as written.
    {"MANNINGS_N_DATASET", "Cells/values", edge_end::stops, "Dataset without its file: MANNINGS_N_DATASET Cells/values",
     on_telescoping | on_mesh},
    // A unit word glued to its number; a wave model file that is not there.
    {"CONSTANT_GRAIN_SIZE", "0.2mm", edge_end::stops, "or with a unit word after a blank: 2 mm"},
    {"XUR-WAVE_SIM_FILE", "nowhere.sim", edge_end::stops, "(named by XUR-WAVE_SIM_FILE)"},
};

// The row of the card `path` in the tables, and its module; null (a
// failure) for a path that names no card.
const card_ref* edge_row(const std::string& path, std::string& module) {
  for (const auto* group : {&xur::loop_cards(), &xur::card_chain()}) {
    for (const xur::card_module& m : *group) {
      for (const card_ref& row : m.cards) {
        if (path_of(row) == path) {
          module = std::string(m.module);
          return &row;
        }
      }
    }
  }
  return nullptr;
}

TEST(EdgeColumn, EveryRowNamesACardOfTheTables) {
  for (const edge_case& e : edge_cases) {
    std::string module;
    EXPECT_NE(edge_row(e.card, module), nullptr) << e.card << " is no card of the card tables";
  }
}

// Every float dataset of the HDF5 files under the folder, checked finite:
// prints those that are not, one a line, as "<file>: <dataset>".
const char* non_finite_py = R"(
import glob, sys
import h5py, numpy as np
bad = []
for path in sorted(glob.glob('**/*.h5', recursive=True)):
    with h5py.File(path, 'r') as f:
        def visit(name, obj):
            if isinstance(obj, h5py.Dataset) and obj.dtype.kind == 'f' and not np.all(np.isfinite(obj[()])):
                bad.append(path + ': ' + name)
        f.visititems(visit)
print('\n'.join(bad))
)";

// The line number of the card in the case's card file: the first line
// that is the card with its value.
int card_line_number(const std::string& text, const std::string& card) {
  int n = 0;
  for (const std::string& line : xur::test::split_lines(text)) {
    ++n;
    if (line == card) return n;
  }
  return 0;
}

struct EdgeColumn : ::testing::TestWithParam<grid_kind> {};

TEST_P(EdgeColumn, EachEdgeRunsWarnsOrStopsNamingItsCard) {
  const grid_kind kind = GetParam();
  scratch_dir dir("edges");
  scratch_dir grid_dir("grid");
  const case_inputs in = make_inputs(grid_dir, kind);
  std::vector<std::pair<std::string, const edge_case*>> finished;  // folders of runs that ended with 0
  for (std::size_t n = 0; n < std::size(edge_cases); ++n) {
    const edge_case& e = edge_cases[n];
    if ((e.kinds & (1u << kind)) == 0) continue;
    std::string module;
    const card_ref* row = edge_row(e.card, module);
    if (row == nullptr) continue;  // told by the test of the rows
    const std::string value = e.value;
    const std::string folder = dir.file("e" + std::to_string(n));
    const std::string lines = write_case(in, grid_dir.path(), folder, case_lines(module, *row, &value));
    // As written in the case's file, with its cells in place of their names.
    const std::string card = with_values(std::string(row->name) + (value.empty() ? "" : " " + value), in.grid);
    SCOPED_TRACE(std::string(e.card) + " " + value + " on the " + kind_names[kind] + " grid:\n" + lines);
    const auto r = run_program({xur::test::program_path(), "case.xrcards"}, folder);
    const auto out = xur::test::split_lines(r.output);
    const auto holds = [&](const std::string& part) {
      return std::any_of(out.begin(), out.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    if (*e.line != '\0') {
      EXPECT_TRUE(holds(e.line)) << "expected: " << e.line << "\n" << r.output;
    }
    // The card's line number, as a line of its own or within a sentence.
    const std::string place = "ine " + std::to_string(card_line_number(in.head + lines, card)) + " of case.xrcards";
    const bool at_line = holds("L" + place) || holds(" l" + place);
    if (e.end == edge_end::stops) {
      EXPECT_EQ(r.status, 1) << r.output;
      EXPECT_TRUE(holds(card) || at_line) << "neither the card's line nor L" << place << "\n" << r.output;
    } else {
      if (e.end == edge_end::warns_at_line) {
        EXPECT_TRUE(at_line) << "no L" << place << "\n" << r.output;
      }
      EXPECT_EQ(r.status, 0) << r.output;
      EXPECT_TRUE(xur::test::has_line(out, "  END OF SIMULATION")) << r.output;
      if (r.status == 0) finished.emplace_back(folder, &e);
    }
  }
  // The outputs of the runs that ended, all checked at once.
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "no h5py: outputs not checked for NaN";
  dir.write("non_finite.py", non_finite_py);
  const auto checked = run_program({xur::test::python3, "non_finite.py"}, dir.path());
  ASSERT_EQ(checked.status, 0) << checked.output;
  for (const std::string& bad : xur::test::split_lines(checked.output)) {
    if (bad.empty()) continue;
    const std::string folder = dir.file(bad.substr(0, bad.find('/')));
    const auto at = std::find_if(finished.begin(), finished.end(), [&](const auto& f) { return f.first == folder; });
    // The inputs, and what a stopped run left, are not a run's outputs.
    if (at == finished.end()) continue;
    ADD_FAILURE() << "non-finite values in an output of " << at->second->card << " " << at->second->value << " on the "
                  << kind_names[kind] << " grid: " << bad;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EdgeColumn,
                         ::testing::Values(xur::test::cartesian, xur::test::telescoping, xur::test::mesh),
                         [](const ::testing::TestParamInfo<grid_kind>& info) { return std::string(kind_names[info.param]); });

}  // namespace
}  // namespace every_card_table
