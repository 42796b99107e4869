// A coupled run that meets a full disk at its first text output: the wave
// model's field file (in the wave model's own words), the flow-to-wave
// interpolation coefficient file, and the mesh's "Poly2cart.xyz". Each
// stops the run with status 1, naming the file and the system's reason,
// and leaves nothing of the file behind: no empty or partial file that a
// later run or the user would take for a result. The inputs are unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_guard.h"
#include "support/test_support.h"

using namespace xur::test;

namespace {

// The 12 x 6 cells of 100 m under a wave grid of the same points, a
// spectrum of 0.5 m at 10 s from the west, exchanged every 3 minutes.
const std::vector<std::string> raster = {"ni=12", "nj=6", "dx=100", "dy=100", "depth=plane:4,0.001,0"};

struct first_output {
  const char* what;
  bool mesh;                        // the flow grid a triangle mesh, else Cartesian
  const char* options;              // the wave model's options file
  const char* file;                 // the output the run stops at
  std::vector<std::string> lines;   // the stop, in the voice of the writer
};

}  // namespace

TEST(CoupledFullDisk, TheFirstTextOutputThatCannotBeWrittenStopsTheRunAndIsNotLeft) {
  // The wave model writes only its field file, or nothing at all.
  const char* const field_only = "1 !iprp\n0 !inolu\n";
  const char* const nothing = "1 !iprp\n-1 !inolu\n";
  const first_output cases[] = {
      {"the wave field file", false, field_only, "w.out",
       {"!ERROR - Could not write \"w.out\"", "  No space left on device"}},
      {"the interpolation coefficient file", false, nothing, "Intpcoef_flwav.bin",
       {"ERROR: Could not write the interpolation coefficient file: Intpcoef_flwav.bin", "  No space left on device"}},
      {"the mesh's point kinds", true, nothing, "Poly2cart.xyz",
       {"ERROR: Could not write file: Poly2cart.xyz", "  No space left on device"}},
  };
  for (const first_output& c : cases) {
    SCOPED_TRACE(c.what);
    // The case is made elsewhere and copied onto the disk, which is then
    // filled to its last block.
    scratch_dir made("fullcoupled_case");
    const std::string grid = c.mesh ? make_mesh(made, "case.2dm", [] {
      std::vector<std::string> shape = raster;
      shape.push_back("tri=1:12,1:6");
      return shape;
    }())
                                    : make_grid(made, "case", raster);
    const run_result waves =
        run_program({XUR_BINARY_DIR "/tools/make_wave_case/make_wave_case", "depth=w.dep", "spectrum=w.spc", "ni=12",
                     "nj=6", "dx=100", "depths=plane:4,0.001,0", "freqs=0.09,0.10,0.11", "nd=35", "stamps=1,2,3",
                     "hs=0.5", "tp=10", "dir=0"},
                    made.path());
    ASSERT_EQ(waves.status, 0) << waves.output;
    made.write("w.sim", "XUR       0.0 0.0 0.0\nOPTS  w.opt\nDEP   w.dep\nSPEC  w.spc\nWAVE  w.out\n");
    made.write("w.opt", c.options);
    made.write("case.xrcards", grid + "HYDRO_TIMESTEP 60 sec\nDURATION_RUN 0.05 hrs\nWAVE_SIM_FILE w.sim\n"
                                      "STEERING_INTERVAL 0.05 hrs\nEND_PARAMETERS\n");

    small_disk disk(2048, "fullcoupled");
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    std::vector<std::string> inputs;
    for (const auto& e : std::filesystem::directory_iterator(made.path())) {
      const std::string name = e.path().filename().string();
      disk.write(name, read_file(e.path().string()));
      inputs.push_back(disk.file(name));
    }
    const file_guard guard(inputs);
    disk.fill();

    const run_result r = run_program({program_path(), "case.xrcards"}, disk.path());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(has_trimmed_lines(r.output, c.lines)) << r.output;
    EXPECT_FALSE(file_exists(disk.file(c.file)));
    // Nor anything else: the disk holds the inputs, the filling, the run's
    // lock and its diagnostic file.
    for (const auto& e : std::filesystem::directory_iterator(disk.path())) {
      const std::string name = e.path().filename().string();
      const bool known = std::count(inputs.begin(), inputs.end(), disk.file(name)) > 0 || name == "fill" ||
                         name == "XUR.lock" || name == "XUR_DIAG.txt";
      EXPECT_TRUE(known) << name;
    }
    EXPECT_TRUE(guard.unchanged());
  }
}
