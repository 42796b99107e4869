// The text outputs of whole flow runs: the super-file package of a seiche
// read back by the ASCII dataset reader and compared with the solution file
// (h5py), the Tecplot snapshot and history files (and ParaView's reader of
// them), and the debug datasets that a diverging step leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "../output/h5_check.h"
#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "flow_run_fixture.h"
#include "frame/diag.h"
#include "hydro/hydro_step.h"
#include "input/ascii_dataset_reader.h"
#include "output/diag_output.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::h5_check;
using xur::test::read_lines;

namespace {

using lines_t = std::vector<std::string>;

// The seiche of the flow cases: 100 x 5 cells of 100 m, 10 m deep, a
// cosine level along x, no friction and no advection.
const std::vector<std::string> seiche_shape = {"ni=100", "nj=5", "dx=100", "dy=100", "depth=const:10"};
// No duration is given here, so each test adds its own along with the outputs it wants. The
// starting date comes back in the ASCII dataset as the Julian day 2456783.5.
const std::string seiche_cards =
    "XUR_VERSION 3.8\nSTARTING_DATE_TIME 2014-05-06 00:00:00\nHYDRO_TIMESTEP 60\nADVECTION_SCHEME NONE\n"
    "BOTTOM_FRICTION_COEF_CONSTANT 0\n";

// Sets up a flow case in the scratch folder and hands its text files back as lines. A test adds
// cards to a common shape, runs the driver, and compares the lines with the expected layout or the
// numbers with another output of the same run.
struct TextOutput : xur::test::flow_run_fixture {
  // A run of project "bay" in the scratch folder.
  void bay(const std::vector<std::string>& shape, const std::string& text) {
    SetUp();
    run->files.project_name = "bay";
    run->files.card_file = dir.file("bay.xrcards");
    dir.write("bay.xrcards", xur::test::make_grid(dir, "bay", shape) + text + "END_PARAMETERS\n");
    // Set after SetUp for each case run through this helper. A test that needs another level
    // assigns its own after the call.
    options.start_level = [](double x, double, double) { return 0.1 * std::cos(3.14159265358979 * x / 10000.0); };
  }
  lines_t read(const std::string& name) const { return read_lines(dir.file(name)); }
  static int count_prefix(const lines_t& lines, const std::string& prefix) {
    // A search backwards from position 0 can match at the very start of the line and nowhere else,
    // so a prefix further along in the line is not counted.
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
};

// A value in full, so that the checker sees the float that was written.
std::string exact(real v) {
  std::ostringstream out;
  // Nine significant digits are enough to get a single precision number back unchanged from its
  // text.
  out.precision(9);
  out << v;
  return out.str();
}

// The values of a free-form block file after its header lines, as numbers.
std::vector<double> numbers(const lines_t& lines, std::size_t from, std::size_t to) {
  // Reading a line ends at the first word that is no number, and the next line is then taken up as
  // usual. Text among the values thus shortens the result, which the caller notices by its size.
  std::vector<double> out;
  for (std::size_t k = from; k < to && k < lines.size(); ++k) {
    std::istringstream in(lines[k]);
    double v;
    while (in >> v) out.push_back(v);
  }
  return out;
}

}  // namespace

TEST_F(TextOutput, SeicheSuperFilePackage) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  // The output list gives three steps, at 0, 1 and 2 h, and asks for the water level alone.
  bay(seiche_shape, seiche_cards + "DURATION_RUN 2 hrs\nGLOBAL_SUPER_FILES ON\nTIME_LIST_1 1 0 2 1\n"
                                   "WSE_OUT_TIMES_LIST 1\n");
  flow_main(*run, options);
  const std::string prefix = dir.file("bay");
  EXPECT_EQ(read("bay_sol.sup"),
            (lines_t{"SUPER", "SCAT2D\t\"" + prefix + ".xy\"", "DATA    \"" + prefix + "_eta.dat\""}));
  const lines_t xy = read("bay.xy");
  // Six header lines, 500 points and the closing ENDSET. The size is asserted because fixed
  // positions are read below.
  ASSERT_EQ(xy.size(), 507u);
  EXPECT_EQ(lines_t(xy.begin(), xy.begin() + 6),
            (lines_t{"SCAT2D", "BEGSET", "NAME  \"bay\"", "ID 17255", "DELEV 0.0", "IXY    500"}));
  // The points are listed backwards, from 500 in the first point line to 1 in the last.
  EXPECT_EQ(xy[6].substr(0, 8), "     500");
  EXPECT_EQ(xy[505].substr(0, 8), "       1");
  EXPECT_EQ(xy.back(), "ENDSET");

  const lines_t eta = read("bay_eta.dat");
  // Nine header lines, three steps of one TS line and 500 values each, and the closing ENDDS make
  // 1513 lines. The TS lines therefore stand at 9, 510 and 1011.
  ASSERT_EQ(eta.size(), 9u + 3 * 501 + 1);
  EXPECT_EQ(lines_t(eta.begin(), eta.begin() + 9),
            (lines_t{"DATASET", "OBJTYPE \"scat2d\"", "BEGSCL", "OBJID 17255", "ND    500", "NC    500",
                     "NAME \"Water_Elevation\"", "RT_JULIAN     2456783.500", "TIMEUNITS hours"}));
  EXPECT_EQ(eta[9], "TS 0       0.0000");
  EXPECT_EQ(eta[9 + 501], "TS 0       1.0000");
  EXPECT_EQ(eta[9 + 1002], "TS 0       2.0000");
  EXPECT_EQ(count_prefix(eta, "ENDDS"), 1);
  EXPECT_EQ(eta.back(), "ENDDS");
  // Only the water level was asked for, so no other dataset may appear beside it.
  EXPECT_FALSE(xur::test::file_exists(dir.file("bay_p.dat")));

  // The reader of initial conditions takes the file back: its values are the
  // solution file's at the same cells.
  const ascii_datasets back = read_dataset_ascii(run->diag, dir.file("bay_eta.dat"));
  ASSERT_EQ(back.nscal(), 1);
  const ascii_scal_dataset& d = back.scal[0];
  EXPECT_EQ(d.name, "Water_Elevation");
  ASSERT_EQ(d.ntimes, 3);
  ASSERT_EQ(d.nd, 500);
  // The ASCII file numbers the active cells and the solution file the full grid. Each row
  // therefore starts with the full grid number, counted from 1, which the script lowers by one to
  // use as an index.
  std::string table;
  for (int i = 1; i <= d.nd; ++i) {
    table += std::to_string(run->geometry.active2full(i));
    for (int t = 1; t <= 3; ++t) table += " " + exact(d.values(i, t));
    table += "\n";
  }
  dir.write("ascii.txt", table);
  // The tolerance allows for the digits lost in the text file. The last check makes sure that the
  // water has moved, since two files of constant values would agree without proving much.
  EXPECT_EQ(h5_check(dir, dir.file("bay_wse.h5"), "a = np.loadtxt('" + dir.file("ascii.txt") + "')\n" + R"(
v = f['Simulation/Water_Elevation/Values'][()]
check(v.shape[0] == 3, 'steps')
full = a[:, 0].astype(int) - 1
for t in range(3):
    check(np.allclose(a[:, 1 + t], v[t, full], rtol=1e-5, atol=1e-7), 'step %d' % t)
check(np.ptp(v[2]) > 0.01, 'the water moves')
)"), "done\n");
}

// Super files change no result: the solution file of the same run without
// them holds the same numbers, bit for bit.
TEST_F(TextOutput, SuperFilesChangeNoResult) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  // Both runs take these cards, and the super file card is the one difference between them.
  const std::string cards = seiche_cards + "DURATION_RUN 1 hrs\nTIME_LIST_1 1 0 1 0.5\nWSE_OUT_TIMES_LIST 1\n";
  bay(seiche_shape, cards + "GLOBAL_SUPER_FILES ON\n");
  flow_main(*run, options);
  // The second run has the same project name and writes bay_wse.h5 again, so the first result must
  // be moved out of the way before it starts.
  ASSERT_EQ(std::rename(dir.file("bay_wse.h5").c_str(), dir.file("with_super.h5").c_str()), 0);
  bay(seiche_shape, cards);
  flow_main(*run, options);
  // The raw bytes are compared and not the values, which would let a zero of the other sign pass.
  EXPECT_EQ(h5_check(dir, dir.file("bay_wse.h5"), "g = h5py.File('" + dir.file("with_super.h5") + "', 'r')\n" + R"(
a = f['Simulation/Water_Elevation/Values'][()]
b = g['Simulation/Water_Elevation/Values'][()]
check(a.shape == b.shape and a.shape[0] == 3, 'shape')
check(a.tobytes() == b.tobytes(), 'bit for bit')
)"), "done\n");
}

namespace {

// Reads the snapshot twice, once as plain text and once through ParaView, and compares the two.
// The text holds 11 blocks, x and y and then the nine named arrays, wrapped over lines, so it is
// read as one stream and cut by the point count of the last zone. The last block of the history is
// held against the same snapshot values. The result is one line for each file, ending in same or
// in what differs.
const char* const paraview_script = R"(import sys
import numpy as np
from paraview import servermanager
from paraview.simple import TecplotReader
from vtkmodules.util.numpy_support import vtk_to_numpy

names = ['u', 'v', 'uv', 'h', 'zs', 'zb', 'taub', 'vis', 'iwet']

def written(path):
    # The blocks of the file's last zone, read as a stream of numbers.
    lines = open(path).read().splitlines()
    start = max(k for k, l in enumerate(lines) if l.startswith(' i ='))
    n = int(lines[start].split('=')[1])
    values = np.array([float(v) for l in lines[start + 1:] for v in l.split()])
    return n, values.reshape(-1, n)

def blocks(path):
    r = TecplotReader(FileNames=[path])
    r.UpdatePipeline()
    data = servermanager.Fetch(r)
    out = []
    it = data.NewIterator()
    it.InitTraversal()
    while not it.IsDoneWithTraversal():
        out.append(it.GetCurrentDataObject())
        it.GoToNextItem()
    return out

def same(block, n, values):
    if block.GetClassName() != 'vtkStructuredGrid' or block.GetNumberOfPoints() != n:
        return 'kind %s points %d' % (block.GetClassName(), block.GetNumberOfPoints())
    pts = vtk_to_numpy(block.GetPoints().GetData())
    if not (np.allclose(pts[:, 0], values[0]) and np.allclose(pts[:, 1], values[1])):
        return 'coordinates'
    pd = block.GetPointData()
    found = [pd.GetArrayName(k) for k in range(pd.GetNumberOfArrays())]
    if found != names:
        return 'arrays ' + ' '.join(found)
    for k, name in enumerate(names):
        if not np.allclose(vtk_to_numpy(pd.GetArray(name)), values[2 + k], rtol=1e-6, atol=1e-30):
            return 'values of ' + name
    return 'same'

n, snap = written(sys.argv[1])
b = blocks(sys.argv[1])
print('snapshot blocks %d: %s' % (len(b), same(b[0], n, snap) if b else '-'))
h = blocks(sys.argv[2])
print('history blocks %d: %s' % (len(h), same(h[-1], n, snap) if h else '-'))
)";

// Tries the import in the same interpreter that later runs the script, so a ParaView known to some
// other Python does not count.
bool have_paraview() {
  const auto r = xur::test::run_program({xur::test::python3, "-c", "import paraview.simple"}, ".");
  return r.status == 0;
}

}  // namespace

// 24 steps: the snapshot holds step 24, the history steps 0, 12 and 24.
TEST_F(TextOutput, TecplotFilesOfAFlowRun) {
  // 1440 s in steps of 60 s are the 24 steps.
  bay(seiche_shape, seiche_cards + "DURATION_RUN 1440 sec\nGLOBAL_TECPLOT_FILES ON\n");
  // The driver is taken through its stages one by one, so that the snapshot can be compared with
  // the state in memory before flow_end is called.
  flow_start(*run, options);
  while (run->clock.duration > run->clock.time) flow_time_step(*run);
  EXPECT_EQ(run->clock.ntime, 24);
  const int n = run->geometry.ncellsD;
  // A block starts on a new line and holds five values per line, so its line count is rounded up:
  // 500 values take 100 lines and 501 would take 101.
  const int per_block = (n + 4) / 5;
  const lines_t dat = read("bay_tecplot.dat");
  const lines_t head = {" title= \"XUR2D Results\"", " variables = \"x\",\"y\",\"u\",\"v\",",
                        " \"uv\",\"h\",\"zs\",\"zb\",\"taub\",\"vis\",\"iwet\""};
  ASSERT_EQ(static_cast<int>(dat.size()), 5 + 11 * per_block);
  EXPECT_EQ(lines_t(dat.begin(), dat.begin() + 3), head);
  EXPECT_EQ(dat[3], " zone f=block,");
  EXPECT_EQ(dat[4], " i =" + std::string(12 - std::to_string(n).size(), ' ') + std::to_string(n));
  const std::vector<double> v = numbers(dat, 5, dat.size());
  ASSERT_EQ(static_cast<int>(v.size()), 11 * n);
  const flow_state& f = run->flow;
  int differ = 0;
  for (int i = 1; i <= n; ++i) {
    // The blocks follow one another, each with n values. Counted from zero, block 2 is u, block 6
    // is zs and block 10 is iwet; the cells count from 1, hence the shift.
    const auto at = [&](int block) { return v[static_cast<std::size_t>(block * n + i - 1)]; };
    differ += static_cast<real>(at(2)) != f.u(i);
    // The file holds p times this factor. The product is formed in single precision here as well,
    // because the comparison is exact.
    differ += static_cast<real>(at(6)) != f.p(i) * 0.101936795f;
    differ += static_cast<int>(at(10)) != f.iwet(i);
  }
  EXPECT_EQ(differ, 0) << "the snapshot is the last step's state";
  flow_end(*run);

  const lines_t his = read("bay_tecplot.his");
  EXPECT_EQ(lines_t(his.begin(), his.begin() + 3), head);
  EXPECT_EQ(count_prefix(his, " title="), 1);
  std::vector<double> times;
  for (const auto& l : his) {
    if (l.rfind(" zone t=\"", 0) != 0) continue;
    EXPECT_NE(l.find("\",    f=block,"), std::string::npos) << l;
    // The time starts behind the nine characters of the zone prefix, and stod stops at the closing
    // quote. The values are in hours: step 12 is at 720 s or 0.2 h, step 24 at 0.4 h.
    times.push_back(std::stod(l.substr(9)));
  }
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 0.0, 1e-7);
  EXPECT_NEAR(times[1], 0.2, 1e-6);
  EXPECT_NEAR(times[2], 0.4, 1e-6);
  // The title and variable lines appear once, and each zone then has two header lines and its 11
  // blocks.
  ASSERT_EQ(static_cast<int>(his.size()), 3 + 3 * (2 + 11 * per_block));
  EXPECT_EQ(lines_t(his.end() - 11 * per_block, his.end()), lines_t(dat.begin() + 5, dat.end()))
      << "the last zone is the snapshot";
}

// ParaView's Tecplot reader, headless: the snapshot as one structured block
// and the history as three, the last equal to the snapshot.
TEST_F(TextOutput, ParaViewReadsTheTecplotFiles) {
  if (!have_paraview()) GTEST_SKIP() << "ParaView is not installed (scripts/install-deps.sh --paraview)";
  bay(seiche_shape, seiche_cards + "DURATION_RUN 1440 sec\nGLOBAL_TECPLOT_FILES ON\n");
  flow_main(*run, options);
  dir.write("pv.py", paraview_script);
  // The snapshot has to be the first argument and the history the second, as the script takes its
  // reference values from the first.
  const auto r = xur::test::run_program(
      {xur::test::python3, dir.file("pv.py"), dir.file("bay_tecplot.dat"), dir.file("bay_tecplot.his")}, dir.path());
  // The line is searched for with its end, so a message that names a difference cannot match.
  EXPECT_NE(r.output.find("snapshot blocks 1: same\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("history blocks 3: same\n"), std::string::npos) << r.output;
}

// A diverging step (a NaN in one cell's pressure variable): every call of
// diag_output leaves a step of the 20 hydrodynamic datasets, in their order.
TEST_F(TextOutput, DivergenceLeavesDebugDatasets) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  // The helper has set the seiche as start level, so the flat level below must be assigned after
  // this call.
  bay({"ni=10", "nj=5", "dx=100", "dy=100", "depth=const:5"}, "HYDRO_TIMESTEP 60\nDURATION_RUN 1 hrs\n");
  options.start_level = [](double, double, double) { return 0.0; };
  flow_startup(*run, options);
  run->clock.time_start = run->clock.time;
  // The value is put into both arrays, so the step meets the NaN whichever of the two it reads
  // first.
  run->flow.p(23) = run->flow.p1(23) = std::numeric_limits<real>::quiet_NaN();
  EXPECT_THROW(flow_time_step(*run), fatal_stop);
  // The stop came after the smallest step failed: one call so far. A
  // further call adds a step to every dataset.
  diag_output(*run);
  // h5py lists names alphabetically, so the datasets are sorted by their address in the file to
  // recover the order in which they were created. Two steps are expected, one from the stop and
  // one from the call above, and the first must already hold the NaN.
  EXPECT_EQ(h5_check(dir, dir.file("bay_diag.h5"), R"(
g = f['Simulation_diag']
names = sorted(g.keys(), key=lambda k: h5py.h5o.get_info(g[k].id).addr)
check(names == ['Depth_Debug', 'Wet_Debug', 'Total_Depth_Debug', 'Water_Elevation_Debug', 'Current_Velocity_Debug',
                'dux_Debug', 'duy_Debug', 'dvx_Debug', 'dvy_Debug', 'Current_Magnitude_Debug',
                'Eddy_Viscosity_Debug', 'Pressure_Debug', 'dpx_Debug', 'dpy_Debug', 'Pressure_Correction_Debug',
                'dppx_Debug', 'dppy_Debug', 'Vx_Norm_Res', 'Vy_Norm_Res', 'Pres_Norm_Res'], names)
steps = {len(g[k]['Times'][()]) for k in names}
check(len(steps) == 1 and min(steps) >= 1, 'steps ' + str(steps))
print('steps', steps)
check(np.isnan(g['Pressure_Debug/Values'][()][0]).sum() >= 1, 'the NaN is written')
)"), "steps {2}\ndone\n");
}

// On an unstructured mesh the main fields also go to ASCII files, which
// super files off leave unregistered.
TEST_F(TextOutput, MeshDebugOutputHasAsciiTwin) {
  // The set-up is done here because the helper would make a rectangular grid, while this case
  // needs a mesh file.
  SetUp();
  run->files.project_name = "square";
  run->files.card_file = dir.file("square.xrcards");
  // A unit square with four nodes at 5, split into two triangles along the diagonal from node 1 to
  // node 3.
  dir.write("square.2dm", "MESH2D\nND 1 0 0 5\nND 2 1 0 5\nND 3 1 1 5\nND 4 0 1 5\nE3T 1 1 2 3\nE3T 2 1 3 4\n");
  dir.write("square.xrcards", "GRID_FILE square.2dm\nHYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  flow_startup(*run, options);
  // Called once and without a time step, so each ASCII file must hold a single TS line.
  diag_output(*run);
  for (const char* s : {"p", "dpx", "dpy", "pp", "dep", "h", "vis", "vel", "rsu", "rsv", "rsp"}) {
    const lines_t l = read(std::string("square_") + s + ".dat");
    // The test has to stop here on an empty file, because taking the last line of an empty list is
    // undefined.
    ASSERT_FALSE(l.empty()) << s;
    EXPECT_EQ(l.back(), "ENDDS") << s;
    EXPECT_EQ(count_prefix(l, "TS 0"), 1) << s;
  }
  EXPECT_EQ(read("square_vel.dat")[6], "NAME \"Current_Velocity_Debug\"");
  EXPECT_FALSE(xur::test::file_exists(dir.file("square_depth.dat")));
  // The ASCII files are written although no card asks for super files, but no package file may
  // list them.
  EXPECT_FALSE(xur::test::file_exists(dir.file("square_sol.sup")));
  EXPECT_TRUE(xur::test::file_exists(dir.file("square_diag.h5")));
}
