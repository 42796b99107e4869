// A run and the user's files, the program run as a user runs it: no output
// removes or replaces one of the run's inputs, and a second run in a
// folder that a run holds stops at once, touching nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace fs = std::filesystem;
using xur::test::program_path;
using xur::test::read_file;
using xur::test::run_program;
using xur::test::scratch_dir;

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> snapshot(const scratch_dir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    if (e.is_regular_file()) files[e.path().filename().string()] = read_file(e.path().string());
  }
  return files;
}

// The files of `before` as they are now; a missing one reads as empty and
// so differs from every file that had bytes.
std::map<std::string, std::string> same_files_now(const scratch_dir& dir,
                                                  const std::map<std::string, std::string>& before) {
  std::map<std::string, std::string> now;
  for (const auto& [name, bytes] : before) now[name] = read_file(dir.file(name));
  return now;
}

const std::string run_cards = "DURATION_RUN 0.5 hrs\nHYDRO_TIMESTEP 900 sec\n";

}  // namespace

// An output named like one of the inputs stops the run at start-up with
// both cards; every file in the folder is left as it was, however the old
// start-up would have treated an earlier output of that name.
TEST(UserFiles, NoOutputReplacesAnInput) {
  struct row {
    const char* what;
    const char* grid;    // name of the grid file
    std::string extra;   // cards after the grid's
    const char* input;   // the input an output would replace
    const char* output_card;
    const char* input_card;
  };
  const std::vector<row> rows = {
      {"grid named as the solution file", "case_sol.h5", "", "case_sol.h5", "the solution file", "GRID_FILE"},
      {"initial condition named as the diagnostic datasets", "case_grid.h5",
       "INITIAL_CONDITION_FILE case_diag.h5\n", "case_diag.h5", "DEBUG_MODE", "INITIAL_CONDITION_FILE"},
      {"hot start output over the grid", "case_grid.h5", "HOT_START_OUTPUT_FILE case_grid.h5\nHOT_START_TIME 1\n",
       "case_grid.h5", "HOT_START_OUTPUT_FILE", "GRID_FILE"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    scratch_dir dir("userfiles");
    const std::string grid_cards = std::regex_replace(xur::test::make_grid(dir), std::regex("case_grid\\.h5"), r.grid);
    if (std::string(r.grid) != "case_grid.h5") fs::rename(dir.file("case_grid.h5"), dir.file(r.grid));
    // An initial condition of our own kind: a model data file, which the
    // old start-up removed as an earlier output.
    if (!xur::test::file_exists(dir.file(r.input))) fs::copy_file(dir.file(r.grid), dir.file(r.input));
    dir.write("case.xrcards", grid_cards + run_cards + r.extra);
    const auto before = snapshot(dir);

    const auto result = run_program({program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(xur::test::has_lines(result.output,
                                     {std::string("ERROR: An output of the run would replace one of its inputs: ") +
                                          r.input,
                                      std::string("  It is named as an output by ") + r.output_card +
                                          " and as an input by " + r.input_card}))
        << result.output;
    EXPECT_EQ(same_files_now(dir, before), before);
  }
}

// While another process holds the folder's lock file, a run stops at once
// with the lock file's name, from the folder itself or from elsewhere, and
// leaves the first run's files (its diagnostic file too) alone. Once the
// lock is gone the run goes through.
TEST(UserFiles, ASecondRunInAFolderStopsAtOnce) {
  scratch_dir dir("userlock");
  dir.write("case.xrcards", xur::test::make_grid(dir) + run_cards);
  dir.write("XUR_DIAG.txt", "the first run's diagnostic lines\n");
  dir.write("case_sol.h5", "the first run's solution\n");

  // The first run's hold on the lock, taken as any process takes it.
  const int fd = ::open(dir.file("XUR.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const auto before = snapshot(dir);

  struct row {
    std::string cwd, card_file, lock_file;
  };
  const std::string parent = fs::path(dir.path()).parent_path().string();
  for (const row& r : {row{dir.path(), "case.xrcards", "XUR.lock"},
                       row{parent, dir.file("case.xrcards"), dir.file("XUR.lock")}}) {
    SCOPED_TRACE(r.card_file);
    const auto result = run_program({program_path(), r.card_file}, r.cwd);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(xur::test::has_lines(result.output, {" ERROR: Could not take the lock file: " + r.lock_file,
                                                     "   Another run in this folder holds it"}))
        << result.output;
    EXPECT_EQ(snapshot(dir), before);
  }

  ::close(fd);
  // The first run's stand-ins are not files of the program's kind.
  fs::remove(dir.file("case_sol.h5"));
  fs::remove(dir.file("XUR_DIAG.txt"));
  const auto result = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(result.status, 0) << result.output;
}

// An output named as the run's lock file or its diagnostic file stops the
// run at start-up naming the file and the card: written, the lock would no
// longer keep a second run out, and results and messages would overwrite
// each other. Every file in the folder is left as it was.
TEST(UserFiles, NoOutputReplacesTheRunsLockOrDiagnosticFile) {
  struct row {
    const char* what;
    std::string cards;               // after the grid's, for a flow run
    std::string sim;                 // the wave-only run's simulation file, else empty
    std::vector<std::string> lines;  // the stop
  };
  const std::string hot_start = run_cards + "HOT_START_TIME 0.25\nHOT_START_OUTPUT_FILE ";
  const std::string sim = "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n";
  const std::vector<row> rows = {
      {"hot start output as the lock file",
       hot_start + "XUR.lock\n",
       "",
       {"ERROR: An output of the run would replace the run's lock file: XUR.lock",
        "  It is named as an output by HOT_START_OUTPUT_FILE"}},
      {"hot start output as the diagnostic file",
       hot_start + "XUR_DIAG.txt\n",
       "",
       {"ERROR: An output of the run would replace the run's diagnostic file: XUR_DIAG.txt",
        "  It is named as an output by HOT_START_OUTPUT_FILE"}},
      {"diagnostic file as the lock file",
       "DIAGNOSTIC_FILE XUR.lock\n",
       "",
       {"ERROR: An output of the run would replace the run's lock file: XUR.lock",
        "  It is named as an output by DIAGNOSTIC_FILE"}},
      {"wave field output as the lock file",
       "",
       sim + "WAVE  XUR.lock\n",
       {"!ERROR - The output file \"XUR.lock\" is the run's lock file: it would be overwritten",
        "  It is named as an output by WAVE (simulation file)"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    scratch_dir dir("userown");
    std::vector<std::string> argv = {program_path()};
    if (r.sim.empty()) {
      dir.write("case.xrcards", xur::test::make_grid(dir) + r.cards);
      argv.push_back("case.xrcards");
    } else {
      dir.write("case.sim", r.sim);
      dir.write("case.opt", "1 !iprp\n0 !inolu\n");
      dir.write("case.dep", "4 3 10\n5 5 5 5\n5 5 5 5\n5 5 5 5\n");
      dir.write("case.spc", "1 35\n0.1\n");
      argv.push_back("case.sim");
    }
    const auto inputs = snapshot(dir);

    const auto result = run_program(argv, dir.path());
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(xur::test::has_lines(result.output, r.lines)) << result.output;
    EXPECT_EQ(same_files_now(dir, inputs), inputs);
    // The lock file is as the lock leaves it, and the diagnostic file holds
    // the run's messages to the stop.
    EXPECT_EQ(read_file(dir.file("XUR.lock")), "");
    if (r.sim.empty()) {
      EXPECT_TRUE(xur::test::has_lines(read_file(dir.file("XUR_DIAG.txt")), r.lines));
    }
  }
}

// The weir's flow file, the grid's listings, the Tecplot files, the super
// file package and the observation series replace an earlier file of their
// own kind only: a user's file of that name stops the run, naming
// the file and the card, and is left as it was; without it the run writes
// the file, and a second run replaces it.
TEST(UserFiles, AFlowFileOrGridListingReplacesOnlyItsOwn) {
  struct row {
    const char* file;
    const char* card;  // as the stop names it
    const char* what;
    const char* cards;  // after the grid's
    bool mesh;          // on a mesh, else the two basins
  };
  const char* const weir =
      "WEIR_BEGIN\nNUMBER_WEIRS 1\nNUM_CELL_WEIRS 1\nCELLS 14\nDISTRIBUTION_COEFFICIENT 1\nORIENTATION 2\n"
      "TYPE 1\nFLOW_COEFFICIENT 0.5443 0.5443\nCREST_ELEVATION 0.0\nMETH 1\nWEIR_END\n";
  const std::vector<row> rows = {
      {"fort.108", "WEIR_BEGIN METH 1", "a structure flow file of XUR", weir, false},
      {"case_cell2node.txt", "CELL_TO_NODE_OUTPUT", "a connectivity listing of XUR", "CELL_TO_NODE_OUTPUT ON\n", true},
      {"case_cell2cell.txt", "CELL_TO_CELL_OUTPUT", "a connectivity listing of XUR", "CELL_TO_CELL_OUTPUT ON\n", true},
      {"case_node2cell.txt", "NODE_TO_CELL_OUTPUT", "a connectivity listing of XUR", "NODE_TO_CELL_OUTPUT ON\n", true},
      {"case_geo.txt", "GEOMETRY_OUTPUT", "a mesh geometry listing of XUR", "GEOMETRY_OUTPUT ON\n", true},
      {"case_tecplot.dat", "GLOBAL_TECPLOT_FILES", "a Tecplot file of XUR", "GLOBAL_TECPLOT_FILES ON\n", false},
      {"case_tecplot.his", "GLOBAL_TECPLOT_FILES", "a Tecplot file of XUR", "GLOBAL_TECPLOT_FILES ON\n", false},
      {"case_sol.sup", "GLOBAL_SUPER_FILES", "a super file of XUR", "GLOBAL_SUPER_FILES ON\n", false},
      {"case.xy", "GLOBAL_SUPER_FILES", "a scatter point file of XUR", "GLOBAL_SUPER_FILES ON\n", false},
      {"case_area.dat", "GLOBAL_SUPER_FILES", "a dataset file of XUR", "GLOBAL_SUPER_FILES ON\nCELL_AREA_OUTPUT ON\n",
       false},
      {"case_eta.txt", "ELEV_OBS_CELLS_BEGIN", "an observation series of XUR",
       "ELEV_OBS_CELLS_BEGIN\n2\nELEV_OBS_CELLS_END\n", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.file);
    scratch_dir dir("userlisting");
    // The weir stands in the middle cell of a wall between two basins; the
    // listings are the mesh's.
    const std::string grid =
        !r.mesh
            ? xur::test::make_grid(dir, "case",
                                   {"ni=9", "nj=3", "dx=50", "dy=50", "depth=const:3", "land=5:5,1:1", "land=5:5,3:3"})
            : xur::test::make_mesh(dir, "case.2dm", {"ni=6", "nj=3", "dx=50", "dy=50", "depth=const:3", "tri=1:6,1:3"});
    dir.write("case.xrcards", grid + run_cards + r.cards);
    dir.write(r.file, "the user's own notes\n");
    const auto before = snapshot(dir);

    const auto refused = run_program({program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_TRUE(xur::test::has_lines(
        refused.output,
        {std::string("ERROR: An output of the run would replace a file it did not write: ") + r.file,
         std::string("  It is named as an output by ") + r.card + " and the file there is not " + r.what,
         "  Move or rename that file: the run replaces only an earlier output of its own"}))
        << refused.output;
    EXPECT_EQ(read_file(dir.file(r.file)), before.at(r.file));

    fs::remove(dir.file(r.file));
    for (int run = 1; run <= 2; ++run) {
      const auto written = run_program({program_path(), "case.xrcards"}, dir.path());
      EXPECT_EQ(written.status, 0) << "run " << run << "\n" << written.output;
      EXPECT_FALSE(read_file(dir.file(r.file)).empty()) << "run " << run;
    }
  }
}
