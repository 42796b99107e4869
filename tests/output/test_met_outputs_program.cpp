// The outputs of the meteorological fields with a wind and a pressure given
// by curves, on every grid kind, in whole runs of the program. A curve is
// one value for the whole grid and fills no per-cell array: the Tecplot
// files write the curve's wind stress in every cell and the MET group the
// curve's pressure in every cell with a gradient of 0 (both read per-cell
// arrays that only gridded wind and pressure fill, and the runs ended in a
// segmentation fault at their first output).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "output/h5_check.h"
#include "support/bay_telescoping.h"
#include "support/test_support.h"

namespace xur::test {
namespace {

// The grid kinds, each written into `dir` for the project "case"; returns
// the card lines that name it.
struct grid_kind {
  const char* name;
  std::string (*make)(const scratch_dir& dir);
};

const grid_kind grid_kinds[] = {
    {"Cartesian", [](const scratch_dir& dir) { return make_grid(dir, "case"); }},
    {"telescoping",
     [](const scratch_dir& dir) {
       dir.write("case.tel", bay_telescoping_text());
       return std::string();
     }},
    {"mesh",
     [](const scratch_dir& dir) {
       return make_mesh(dir, "case.2dm", {"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:2", "tri=1:4,1:3"});
     }},
};

// A steady westerly of 10 m/s and a steady pressure of 100325 Pa.
const std::string curves =
    "WIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys\nATM_PRESSURE_INPUT_CURVE pres.xys\n";

run_result run_case(const scratch_dir& dir, const grid_kind& kind, const std::string& cards) {
  dir.write("speed.xys", "XYS 1 2\n0 10\n48 10\n");
  dir.write("dir.xys", "XYS 1 2\n0 270\n48 270\n");
  dir.write("pres.xys", "XYS 1 2\n0 100325\n48 100325\n");
  dir.write("case.xrcards",
            kind.make(dir) + "HYDRO_TIMESTEP 60\nDURATION_RUN 0.05\n" + curves + cards + "END_PARAMETERS\n");
  return run_program({program_path(), "case.xrcards"}, dir.path());
}

// The blocks of a Tecplot snapshot: the numbers after the "i =" line, n to
// a variable.
std::vector<std::vector<double>> tecplot_blocks(const std::string& text, int& n) {
  std::vector<std::vector<double>> blocks;
  const std::size_t at = text.find("i =");
  if (at == std::string::npos) return blocks;
  std::istringstream in(text.substr(at + 3));
  in >> n;
  double v = 0.0;
  std::vector<double> all;
  while (in >> v) all.push_back(v);
  for (std::size_t k = 0; n > 0 && k + static_cast<std::size_t>(n) <= all.size(); k += static_cast<std::size_t>(n)) {
    blocks.emplace_back(all.begin() + static_cast<long>(k), all.begin() + static_cast<long>(k + n));
  }
  return blocks;
}

TEST(MetOutputsProgram, TecplotFilesWithAWindCurveOnEveryGridKind) {
  for (const grid_kind& kind : grid_kinds) {
    SCOPED_TRACE(kind.name);
    scratch_dir dir("tecwind");
    const run_result r = run_case(dir, kind, "GLOBAL_TECPLOT_FILES ON\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has_line(trimmed_lines(r.output), "  END OF SIMULATION")) << r.output;
    const std::string snapshot = read_file(dir.file("case_tecplot.dat"));
    ASSERT_NE(snapshot.find(" ,\"tauwindx\",\"tauwindy\""), std::string::npos) << snapshot;
    // x y u v uv h zs zb taub vis iwet, then the wind stress.
    int n = 0;
    const auto blocks = tecplot_blocks(snapshot, n);
    ASSERT_EQ(blocks.size(), 13u) << snapshot;
    for (int i = 0; i < n; ++i) {
      EXPECT_GT(blocks[11][static_cast<std::size_t>(i)], 0.0) << i;  // eastwards
      EXPECT_EQ(blocks[11][static_cast<std::size_t>(i)], blocks[11][0]) << i;
      EXPECT_NEAR(blocks[12][static_cast<std::size_t>(i)], 0.0, 1e-3 * blocks[11][0]) << i;
    }
    EXPECT_NE(read_file(dir.file("case_tecplot.his")).find("tauwindx"), std::string::npos);
  }
}

TEST(MetOutputsProgram, AtmosphericPressureOutputsOfAPressureCurveOnEveryGridKind) {
  for (const grid_kind& kind : grid_kinds) {
    SCOPED_TRACE(kind.name);
    scratch_dir dir("metpres");
    const run_result r = run_case(dir, kind,
                                  "ATM_PRESS_OUTPUT ON\nATM_PRESS_GRAD_OUTPUT ON\nWIND_OUT_TIMES_LIST 1\n"
                                  "TIME_LIST_1 1 0 1 0.025\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has_line(trimmed_lines(r.output), "  END OF SIMULATION")) << r.output;
    if (!have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed: the file's values were not read";
    // A card file without XUR_VERSION 3.8 writes every group into the
    // solution file.
    EXPECT_EQ(h5_check(dir, dir.file("case_sol.h5"), R"(
found = {}
def visit(name, obj):
    last = name.split('/')[-1]
    if isinstance(obj, h5py.Group) and last in ('Atm_Pressure', 'Atm_Pressure_GradX', 'Atm_Pressure_GradY'):
        found[last] = obj['Values'][()]
f.visititems(visit)
check(sorted(found) == ['Atm_Pressure', 'Atm_Pressure_GradX', 'Atm_Pressure_GradY'], 'datasets ' + str(sorted(found)))
for name, v in found.items():
    check(v.shape[0] >= 2, name + ' steps ' + str(v.shape))
    kept = v[v != -999.0]
    check(kept.size > 0, name + ' values')
    want = 100325.0 if name == 'Atm_Pressure' else 0.0
    check(np.all(np.abs(kept - want) <= 0.1), name + ' ' + str(np.unique(kept)))  # float interpolation
)"),
              "done\n");
  }
}

}  // namespace
}  // namespace xur::test
