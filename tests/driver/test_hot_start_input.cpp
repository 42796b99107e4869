// A hot start is input like any other: a file damaged or made by hand,
// with a value that is not finite, an integer dataset where reals stand, a
// record time that is no time of the run, or counts of the run that are
// no whole numbers in their range, stops the continued run before its
// first step, naming the file, the dataset or property and the value; it
// never runs on to outputs of NaN. A file of an earlier layout says what
// it lacks, or stops where nothing sound can stand in for it. Each case changes one thing in a hot start the program
// wrote (with h5py) and runs the continuation on it, on a Cartesian grid
// and a triangle mesh.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/grid_kinds.h"
#include "support/lines_in_order.h"
#include "support/test_support.h"

namespace {

using xur::test::grid_kind;
using xur::test::scratch_dir;

// A channel with a tide at its west side, salinity and sediment.
const std::string case_cards =
    "HYDRO_TIMESTEP 60 sec\nSTARTING_DATE_TIME 2014-01-01 00:00:00\n"
    "CALC_SALINITY ON\nWATER_SALINITY 30\nCALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\n"
    "BOUNDARY_BEGIN\n{S1}\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 0.2 0\nTIDAL_CONSTITUENTS_END\n"
    "SALINITY_BLOCK\nSALINITY_CONSTANT 25\nSALINITY_END\nBOUNDARY_END\n";

// Changes hot.h5 as argv[1] says; a mesh's cells' own values stand under
// Cells/, read before the nodes' datasets.
const char* const change_py = R"(
import sys, h5py, numpy as np
kind = sys.argv[1]
with h5py.File('hot.h5', 'r+') as f:
    salt = 'Datasets/Cells/Salinity' if 'Datasets/Cells/Salinity' in f else 'Datasets/Salinity'
    if kind == 'nan_salinity':
        v = f[salt + '/Values']; a = v[()]; a[-1, 5] = np.nan; v[...] = a
    elif kind == 'inf_level':
        level = 'Datasets/Cells/Water_Elevation' if 'Datasets/Cells/Water_Elevation' in f else 'Datasets/Water_Elevation'
        v = f[level + '/Values']; a = v[()]; a[-1, 2] = np.inf; v[...] = a
    elif kind in ('nan_time', 'negative_time'):
        for name in ('Datasets/Water_Elevation', 'Datasets/Cells/Water_Elevation'):
            if name in f:
                t = f[name + '/Times']; a = t[()]; a[-1] = np.nan if kind == 'nan_time' else -5.0; t[...] = a
    elif kind == 'integer_salinity':
        g = f[salt]; a = g['Values'][()]; del g['Values']
        g.create_dataset('Values', data=a.astype(np.int32), maxshape=(None, a.shape[1]))
    elif kind in ('nan_step_state', 'huge_step_count', 'half_a_halving'):
        p = f['Datasets/Cells/PROPERTIES/Time_Step_State']; a = p[()]
        if kind == 'nan_step_state': a[0] = np.nan
        elif kind == 'huge_step_count': a[0] = 2.5e9
        else: a[1] = 1.5
        p[...] = a
    elif kind == 'huge_factor_count':
        p = f['Datasets/Cells/Pressure_Correction_Factored_Diagonal/PROPERTIES/Factor_State']
        a = p[()]; a[0] = 2.2e307; p[...] = a
    elif kind in ('no_salinity_boundary_start', 'no_load_factor'):
        name = 'Salinity_Boundary_Start' if kind == 'no_salinity_boundary_start' else 'Total_Load_Correction_Factor'
        for at in ('Datasets/', 'Datasets/Cells/'):
            if at + name in f: del f[at + name]
    elif kind == 'no_ghost_currents':
        del f['Datasets/Cells/Ghost_Current_Velocity']
    elif kind == 'half_the_ghost_currents':
        g = f['Datasets/Cells/Ghost_Current_Velocity']; a = g['Values'][()]; del g['Values']
        g.create_dataset('Values', data=a[:, :a.shape[1] // 2], maxshape=(None, None))
)";

struct variant {
  const char* name;
  std::vector<std::string> lines;  // the stop's (or the warning's) lines, in order
  int status = 1;
};

const std::vector<variant> variants = {
    {"nan_salinity", {"ERROR: Value not finite in dataset", "   File: hot.h5", "Salinity", ": NaN, in time step 1"}},
    {"inf_level", {"ERROR: Value not finite in dataset", "   File: hot.h5", "Water_Elevation", ": Inf, in time step 1"}},
    {"nan_time", {"ERROR: Invalid record time in hot start file: hot.h5", "  Time: NaN hours"}},
    {"negative_time", {"ERROR: Invalid record time in hot start file: hot.h5", "  Time: -5 hours"}},
    {"integer_salinity", {"Salinity", "   Reason: its values are integers, not real numbers"}},
    {"nan_step_state",
     {"ERROR: Value not finite in hot start file: hot.h5", "   Property: Datasets/Cells Time_Step_State",
      "   Number 1 of 3: NaN"}},
    {"huge_step_count",
     {"ERROR: Invalid number in hot start file: hot.h5",
      "   Property: Time_Step_State, number 1 (steps taken): 2500000000",
      "   It takes a whole number from 0 to 2147483646"}},
    // The kept solver factors' count of solves: cast as it stood, it was
    // undefined and wrapped round.
    {"huge_factor_count",
     {"ERROR: Invalid number in hot start file: hot.h5",
      "   Property: Cells/Pressure_Correction_Factored_Diagonal, number 1 (solves since the factorisation): "
      "2.2e+307",
      "   It takes a whole number from 0 to 32"}},
    {"half_a_halving",
     {"ERROR: Invalid number in hot start file: hot.h5",
      "   Property: Time_Step_State, number 2 (halvings of the step): 1.5", "   It takes a whole number from 0 to 30"}},
    // The sea would let in water of the file's salinity instead of the
    // salinity its cells started from.
    {"no_salinity_boundary_start", {"ERROR: The hot start holds no Salinity_Boundary_Start: hot.h5"}},
    // A file of an earlier layout: the factor starts afresh, and the run
    // says so.
    {"no_load_factor",
     {"The hot start holds no Total_Load_Correction_Factor: hot.h5",
      "  They start afresh; the continued run may differ from the uninterrupted one", "  END OF SIMULATION"},
     0},
    {"no_ghost_currents",
     {"The hot start holds no Ghost_Current_Velocity: hot.h5",
      "  They start afresh; the continued run may differ from the uninterrupted one", "  END OF SIMULATION"},
     0},
    // The currents of one component only, or of another grid's ghost cells.
    {"half_the_ghost_currents",
     {"ERROR: Dataset does not fit the grid", "   File: hot.h5", "   Path: Datasets/Cells/Ghost_Current_Velocity",
      "ghost cells, two values each"}},
};

// The case on the grid of `kind` in the folder: run to 0.1 h, where it
// saves its hot start as saved.h5, and case.xrcards continuing from hot.h5
// to `end` hours. False when the first run failed.
bool saved_hot_start(const scratch_dir& dir, grid_kind kind, const std::string& end) {
  const xur::test::grid_case g = xur::test::make_grid_of_kind(dir, kind);
  const std::string cards = g.cards + xur::test::with_values(case_cards, g);
  dir.write("half.xrcards", cards + "DURATION_RUN 0.1 hrs\nHOT_START_OUTPUT_FILE saved.h5\nHOT_START_TIME 0.1\n");
  dir.write("case.xrcards", cards + "DURATION_RUN " + end + " hrs\nINITIAL_STARTUP_FILE hot.h5\n");
  const auto half = xur::test::run_program({xur::test::program_path(), "half.xrcards"}, dir.path());
  EXPECT_EQ(half.status, 0) << half.output;
  return half.status == 0;
}

class HotStartInput : public ::testing::TestWithParam<grid_kind> {};

TEST_P(HotStartInput, ADamagedHotStartStopsNamingWhatIsWrong) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  scratch_dir dir("hsinput");
  ASSERT_TRUE(saved_hot_start(dir, GetParam(), "0.15"));
  dir.write("change.py", change_py);

  // The file as written continues, lacking nothing.
  std::filesystem::copy_file(dir.file("saved.h5"), dir.file("hot.h5"));
  const auto whole = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  ASSERT_EQ(whole.status, 0) << whole.output;
  EXPECT_EQ(whole.output.find("The hot start holds no"), std::string::npos) << whole.output;

  for (const variant& v : variants) {
    SCOPED_TRACE(v.name);
    std::filesystem::copy_file(dir.file("saved.h5"), dir.file("hot.h5"),
                               std::filesystem::copy_options::overwrite_existing);
    const auto changed = xur::test::run_program({xur::test::python3, "change.py", v.name}, dir.path());
    ASSERT_EQ(changed.status, 0) << changed.output;
    const auto run = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(run.status, v.status) << run.output;
    xur::test::expect_lines_in_order(run.output, v.lines);
  }
}

// Lists the pieces a continued run carries beside the specified datasets
// (the datasets and properties under Datasets/Cells that are no mesh
// cell's own value of a specified dataset), or removes the one named.
const char* const pieces_py = R"(
import sys, h5py
specified = {'Water_Elevation', 'Current_Velocity', 'Salinity', 'Depth', 'Concentration', 'Wet', 'Current_Magnitude'}
with h5py.File('hot.h5', 'r+' if len(sys.argv) > 1 else 'r') as f:
    cells = f['Datasets/Cells']
    names = [n for n in cells if n != 'PROPERTIES' and n not in specified]
    props = list(cells['PROPERTIES'].keys()) if 'PROPERTIES' in cells else []
    if len(sys.argv) == 1:
        print(' '.join(names + props))
    elif sys.argv[1] in names:
        del cells[sys.argv[1]]
        if sys.argv[1] in f['Datasets']:
            del f['Datasets'][sys.argv[1]]
    else:
        del cells['PROPERTIES'][sys.argv[1]]
)";

// Each carried piece taken out of a complete hot start in turn (as a file
// of an earlier layout lacks it): the run continues to its end, saying
// which pieces start afresh where it forms them itself, or stops naming
// the piece; it never crashes or hangs.
TEST_P(HotStartInput, EachCarriedPieceMissingContinuesOrSaysSo) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  scratch_dir dir("hspieces");
  ASSERT_TRUE(saved_hot_start(dir, GetParam(), "0.12"));
  dir.write("pieces.py", pieces_py);
  std::filesystem::copy_file(dir.file("saved.h5"), dir.file("hot.h5"));
  const auto listed = xur::test::run_program({xur::test::python3, "pieces.py"}, dir.path());
  ASSERT_EQ(listed.status, 0) << listed.output;
  std::istringstream words(listed.output);
  std::vector<std::string> names;
  for (std::string w; words >> w;) names.push_back(w);
  ASSERT_GT(names.size(), 15u) << listed.output;
  int said = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::filesystem::copy_file(dir.file("saved.h5"), dir.file("hot.h5"),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(xur::test::run_program({xur::test::python3, "pieces.py", name}, dir.path()).status, 0);
    const auto run = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
    ASSERT_TRUE(run.status == 0 || run.status == 1) << run.output;
    if (run.status == 1) {
      EXPECT_NE(run.output.find("ERROR: The hot start holds no " + name), std::string::npos) << run.output;
      continue;
    }
    EXPECT_NE(run.output.find("  END OF SIMULATION"), std::string::npos) << run.output;
    const std::size_t line = run.output.find("The hot start holds no ");
    if (line == std::string::npos) continue;
    EXPECT_NE(run.output.substr(line, run.output.find('\n', line) - line).find(name), std::string::npos)
        << run.output;
    ++said;
  }
  // Every piece of cells or numbers that the run forms afresh is named.
  EXPECT_GT(said, 5) << "of " << names.size();
}

// Damages hot.h5 as argv[1] says: four bytes flipped in the header of an
// object (a dataset's group, a dataset) or in an attribute's message (its
// version, flags and name size: the message starts 8 bytes before the
// name), or the file cut in half.
const char* const damage_py = R"(
import sys, re, h5py
kind = sys.argv[1]
with h5py.File('hot.h5', 'r') as f:
    group = h5py.h5o.get_info(f['Datasets/Water_Elevation'].id).addr
    values = h5py.h5o.get_info(f['Datasets/Water_Elevation/Values'].id).addr
data = bytearray(open('hot.h5', 'rb').read())
def flip(at):
    for k in range(4): data[at + k] ^= 0xFF
def attribute(name, nth):
    return [m.start() for m in re.finditer(re.escape(name.encode() + b'\0'), bytes(data))][nth] - 8
if kind == 'group_header_size': flip(group + 8)
elif kind == 'dataset_first_message': flip(values + 16)
elif kind == 'units_attribute': flip(attribute('TimeUnits', 0))
elif kind == 'properties_attribute': flip(attribute('Grouptype', 3))
elif kind == 'cut_in_half': data = data[:len(data) // 2]
open('hot.h5', 'wb').write(data)
)";

// A hot start whose objects do not open (a header or an attribute damaged,
// the file cut short) stops before a value of it is read, naming the file
// and the object; it never crashes nor runs on without what it lost.
TEST(HotStartDamaged, AFileWhoseObjectsDoNotOpenStopsNamingIt) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  scratch_dir dir("hsdamaged");
  ASSERT_TRUE(saved_hot_start(dir, xur::test::cartesian, "0.15"));
  dir.write("damage.py", damage_py);
  const std::string unreadable = "ERROR: Could not read hot start file: hot.h5";
  const std::vector<variant> damaged = {
      {"group_header_size",
       {unreadable, "  Object: Datasets/Water_Elevation\n",
        "  Reason: the HDF5 library cannot open it; the file is damaged"}},
      {"dataset_first_message", {unreadable, "  Object: Datasets/Water_Elevation/Values"}},
      {"units_attribute", {unreadable, "  Object: Datasets/"}},
      {"properties_attribute", {unreadable, "  Object: Datasets/", "/PROPERTIES"}},
      {"cut_in_half", {"ERROR: Could not open file:", " hot.h5", "truncated file"}},
  };
  for (const variant& v : damaged) {
    SCOPED_TRACE(v.name);
    std::filesystem::copy_file(dir.file("saved.h5"), dir.file("hot.h5"),
                               std::filesystem::copy_options::overwrite_existing);
    const auto changed = xur::test::run_program({xur::test::python3, "damage.py", v.name}, dir.path());
    ASSERT_EQ(changed.status, 0) << changed.output;
    const auto run = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(run.status, 1) << run.output;
    xur::test::expect_lines_in_order(run.output, v.lines);
    EXPECT_EQ(run.output.find("Read water level"), std::string::npos) << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HotStartInput,
                         ::testing::Values(xur::test::cartesian, xur::test::telescoping, xur::test::mesh),
                         [](const ::testing::TestParamInfo<grid_kind>& info) {
                           return std::string(xur::test::kind_names[info.param]);
                         });

}  // namespace
