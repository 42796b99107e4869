// No run ends with success and values that are no numbers, or runs on from
// a state no structure could have been in. A continued run whose hot start
// carries a discharge beyond what a culvert, weir or tide gate can pass at
// the grid's greatest head stops before its first step, naming the file,
// the property, the structure and the value; a carried value that takes a
// field past the largest float stops where the field turns, naming it, its
// cell and what feeds it, before the statistics file gets it. Each case
// changes one number of a hot start the program wrote (with h5py) and
// continues from it: the structures on the Cartesian grid, the sediment on
// the mesh.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/grid_kinds.h"
#include "support/lines_in_order.h"
#include "support/test_support.h"

namespace {

using xur::test::scratch_dir;

// A channel with a tide at its west side, a culvert between cells 27 and
// 34, a weir on cell 30 and a tide gate on cell 42, and the flow
// statistics over a window that the join falls in. Structure blocks start
// on lines the stops name.
const std::string structure_cards =
    "HYDRO_TIMESTEP 60 sec\nSTARTING_DATE_TIME 2014-01-01 00:00:00\n"
    "BOUNDARY_BEGIN\n{S1}\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 0.2 0\nTIDAL_CONSTITUENTS_END\nBOUNDARY_END\n"
    "CULVERT_BEGIN\nNUMBER_CULVERTS 1\nCELLS 27 34\nTYPE BOX\nFLAP_GATE OFF\nWIDTH 1.0\nHEIGHT 1.0\n"
    "LENGTH 700.0\nINVERT_ELEVATIONS -3.0 -3.0\nOUTFLOW_ANGLES 0 180\nCULVERT_END\n"
    "WEIR_BEGIN\nNUMBER_WEIRS 1\nNUM_CELL_WEIRS 1\nCELLS 30\nDISTRIBUTION_COEFFICIENT 1.0\nORIENTATION 2\n"
    "TYPE 1\nFLOW_COEFFICIENT 0.8 0.6\nCREST_ELEVATION -1.0\nMETH 1\nWEIR_END\n"
    "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nNUM_CELL_TIDE_GATE 1\nCELLS 42\nDISTRIBUTION_COEFFICIENT 1.0\n"
    "ORIENTATION 2\nFLOW_COEFFICIENT 0.8 0.6\nOPEN_HEIGHT 2.0\nBOTTOM_ELEVATION -3.0\nMETH 1\nSCHEDULE_BEGIN\n"
    "OPERATION_TYPE REG\nNUM_CONTROL_ELEMENT 3\nREG_START_TIME 0.0\nREG_OPEN_FREQUENCY 12.42\n"
    "REG_OPEN_DURATION 6.0\nSCHEDULE_END\nTIDE_GATE_END\n"
    "HYDRO_STATISTICS 0 0.15 0.05 hrs\n";

// Sets number `index` (from 0; "i,j" for a vector's component) of the
// property or dataset named by argv[1] in hot.h5 to argv[3]: a dataset's
// last record.
const char* const set_py = R"(
import sys, h5py, numpy as np
name, value = sys.argv[1], float(sys.argv[3])
index = tuple(int(k) for k in sys.argv[2].split(','))
with h5py.File('hot.h5', 'r+') as f:
    cells = f['Datasets/Cells']
    if name in cells['PROPERTIES']:
        p = cells['PROPERTIES'][name]; a = p[()]; a[index] = value; p[...] = a
    else:
        v = cells[name]['Values']; a = v[()]; a[(-1,) + index] = value; v[...] = a
)";

struct carried_change {
  const char* name;
  const char* piece;  // the property or dataset changed
  const char* index;  // which number of it (from 0; "i,j": component j of value i)
  const char* value;
  std::vector<std::string> lines;  // the stop's lines, in order; none: the run continues to its end
};

// The Cartesian grid's 72 cells are all active: a cell's grid-file number
// is its place in each statistics field (Current_Residual_X is the fifth
// field: cell 10 at 4 x 72 + 9).
const std::vector<carried_change> structure_changes = {
    {"culvert_1e9",
     "Culvert_Discharge",
     "0",
     "1e9",
     {"ERROR: Impossible discharge in hot start file: hot.h5", "   Property: Datasets/Cells Culvert_Discharge",
      "   Culvert 1 (CULVERT_BEGIN on line", "): 1000000000 m^3/s", "   Its own laws give at most"}},
    {"culvert_backwards",
     "Culvert_Discharge",
     "0",
     "-1e9",
     {"ERROR: Impossible discharge in hot start file: hot.h5", "Culvert 1 (", "): -1000000000 m^3/s"}},
    {"weir_1e9",
     "Weir_Discharge",
     "0",
     "1e9",
     {"ERROR: Impossible discharge in hot start file: hot.h5", "   Property: Datasets/Cells Weir_Discharge",
      "   Weir 1 (WEIR_BEGIN on line", "), cell 30: 1000000000 m^2/s"}},
    {"gate_1e9",
     "Tide_Gate_Discharge",
     "0",
     "1e9",
     {"ERROR: Impossible discharge in hot start file: hot.h5", "   Tide gate 1 (TIDE_GATE_BEGIN on line",
      "), cell 42: 1000000000 m^2/s"}},
    // A discharge the culvert could pass: the continued run goes on from it.
    {"culvert_possible", "Culvert_Discharge", "0", "2", {}},
    {"statistics_sum",
     "Flow_Statistics",
     "297",
     "3e38",
     {"ERROR: Value not finite: Flow statistics Current_Residual_Mag", "   Cell: 10 (as the grid file numbers it)",
      "   Value: Inf",
      "   Fed by: the flow fields sampled, and the fields and sums (Flow_Statistics) carried by the hot start hot.h5"}},
};

// The case on the grid of `kind`: run to 0.1 h, where it saves its hot
// start, then each change made to a copy of it and the run continued from
// it to 0.15 h.
void continue_each_change(const char* name, xur::test::grid_kind kind, const std::string& case_cards,
                          const std::vector<carried_change>& changes) {
  scratch_dir dir(name);
  const xur::test::grid_case g = xur::test::make_grid_of_kind(dir, kind);
  const std::string cards = g.cards + xur::test::with_values(case_cards, g);
  dir.write("half.xrcards", cards + "DURATION_RUN 0.1 hrs\nHOT_START_OUTPUT_FILE saved.h5\nHOT_START_TIME 0.1\n");
  dir.write("case.xrcards", cards + "DURATION_RUN 0.15 hrs\nINITIAL_STARTUP_FILE hot.h5\n");
  const auto half = xur::test::run_program({xur::test::program_path(), "half.xrcards"}, dir.path());
  ASSERT_EQ(half.status, 0) << half.output;
  dir.write("set.py", set_py);

  for (const carried_change& c : changes) {
    SCOPED_TRACE(c.name);
    std::filesystem::copy_file(dir.file("saved.h5"), dir.file("hot.h5"),
                               std::filesystem::copy_options::overwrite_existing);
    const auto set = xur::test::run_program({xur::test::python3, "set.py", c.piece, c.index, c.value}, dir.path());
    ASSERT_EQ(set.status, 0) << set.output;
    const auto run = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
    if (c.lines.empty()) {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_NE(run.output.find("  END OF SIMULATION"), std::string::npos) << run.output;
      continue;
    }
    EXPECT_EQ(run.status, 1) << run.output;
    xur::test::expect_lines_in_order(run.output, c.lines);
  }
}

TEST(NonFiniteStops, ACarriedStateNoStructureCouldBeInStopsTheContinuedRun) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  continue_each_change("nonfinite", xur::test::cartesian, structure_cards, structure_changes);
}

// Sediment on the mesh with its statistics over a window the join falls
// in: a transport the hot start carries that the statistics take past the
// largest float, or a carried sum that a magnitude takes there, stops the
// run naming the field and the cell (the mesh's cells are its elements:
// value i is cell i + 1).
const std::string sediment_cards =
    "HYDRO_TIMESTEP 60 sec\nSTARTING_DATE_TIME 2014-01-01 00:00:00\n"
    "CALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\n"
    "BOUNDARY_BEGIN\n{S1}\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 0.2 0\nTIDAL_CONSTITUENTS_END\nBOUNDARY_END\n"
    "SEDIMENT_STATISTICS 0 0.15 0.05 hrs\n";

const std::string sediment_fed_by =
    "   Fed by: the sediment fields sampled, and the fields and sums (Sediment_Statistics) carried by the hot start "
    "hot.h5";

const std::vector<carried_change> sediment_changes = {
    {"transport",
     "Total_Sediment_Transport",
     "10,0",
     "3e38",
     {"ERROR: Value not finite: Sediment statistics Sed_Transp_Gross_Mag", "   Cell: 11 (as the grid file numbers it)",
      "   Value: Inf", sediment_fed_by}},
    // The third field, the net transport's x, of cell 13.
    {"net_sum",
     "Sediment_Statistics",
     "300",
     "3e38",
     {"ERROR: Value not finite: Sediment statistics Sed_Transp_Net_Mag", "   Cell: 13 (as the grid file numbers it)",
      "   Value: Inf", sediment_fed_by}},
};

TEST(NonFiniteStops, AFieldTurnedInfiniteByACarriedValueStopsTheRunNamingItsCell) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  continue_each_change("nonfinitesed", xur::test::mesh, sediment_cards, sediment_changes);
}

}  // namespace
