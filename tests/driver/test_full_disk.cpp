// The program on a disk that fills up: each run here gets a file size
// limit (as `ulimit -f` sets it, SIGXFSZ ignored, so that a write past it fails with
// "File too large" as on a full disk). The run stops with status 1 and a
// message naming the file and the dataset, every step it stored reads back
// as written (against the same run without a limit), the previous hot
// start stays as it was, and the user's files are unchanged. Checked with
// h5py.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../output/h5_check.h"
#include "support/file_guard.h"
#include "support/test_support.h"

using xur::test::h5_check;
using xur::test::run_result;
using xur::test::scratch_dir;

namespace {

// A basin of 30 x 20 cells with output at every step of 6 minutes and a
// hot start every 3 steps.
const char* const output_cards =
    "XUR_VERSION 3.8\nHYDRO_TIMESTEP 360 sec\nDURATION_RUN 4 hrs\nTIME_LIST_1 1 0 4 0.1\n"
    "WSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nHOT_START_INTERVAL 0.3 hrs\nEND_PARAMETERS\n";
// The same basin writing nothing but its hot starts.
const char* const hot_start_cards =
    "XUR_VERSION 3.8\nHYDRO_TIMESTEP 360 sec\nDURATION_RUN 1 hrs\nHOT_START_INTERVAL 0.3 hrs\nEND_PARAMETERS\n";

struct FullDisk : ::testing::Test {
  scratch_dir dir{"fulldisk"};

  void SetUp() override {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < 1024 * 1024))
      GTEST_SKIP() << "the file size limit cannot be set here";
    if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  }
  // The case in `d`: its grid and its card file.
  static void write_case(const scratch_dir& d, const std::string& cards) {
    const std::string grid =
        xur::test::make_grid(d, "case", {"ni=30", "nj=20", "dx=10", "dy=10", "depth=plane:3,0.001,0"});
    d.write("case.xrcards", grid + cards);
  }
  static xur::test::file_guard inputs(const scratch_dir& d) {
    return xur::test::file_guard({d.file("case.xrcards"), d.file("case_grid.h5")});
  }
  static run_result run(const scratch_dir& d) {
    return xur::test::run_program({xur::test::program_path(), "case.xrcards"}, d.path());
  }
  // The program with every file it writes limited to `kib` KiB.
  static run_result run_limited(const scratch_dir& d, int kib) {
    scratch_dir io("fulldisk_io");
    const std::string out = io.file("output");
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlim_t size = static_cast<rlim_t>(kib) * 1024;
      const rlimit limit{size, size};
      const int in = ::open("/dev/null", O_RDONLY);
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || in < 0) _exit(127);
      xur::test::exec_child({xur::test::program_path(), "case.xrcards"}, d.path(), in, out);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run_result r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = xur::test::read_file(out);
    return r;
  }
  // The fatal message: its three lines from "ERROR: ".
  static std::vector<std::string> error_lines(const run_result& r) {
    const std::vector<std::string> lines = xur::test::trimmed_lines(r.output);
    for (std::size_t k = 0; k + 2 < lines.size(); ++k) {
      if (lines[k].rfind("ERROR: ", 0) == 0) return {lines[k], lines[k + 1], lines[k + 2]};
    }
    return {};
  }
};

}  // namespace

// The solution files fill up: the steps stored before are those of the
// run without a limit, and so is the last hot start. The limit of 240 KiB
// lets the hot start be written whole (105 KiB with what a continued run
// carries; each dataset's write first sets aside its values and 8 KiB past
// what the file has claimed), and the current file (331 kB at 4 h) meets
// it.
TEST_F(FullDisk, SolutionOutputStopsTheRunAndKeepsEveryStoredStep) {
  scratch_dir ref("fulldisk_ref");
  write_case(ref, output_cards);
  ASSERT_EQ(run(ref).status, 0);
  write_case(dir, output_cards);
  const auto guard = inputs(dir);

  const run_result r = run_limited(dir, 240);
  EXPECT_EQ(r.status, 1) << r.output;
  const std::vector<std::string> error = error_lines(r);
  ASSERT_EQ(error.size(), 3u) << r.output;
  EXPECT_EQ(error[0].rfind("ERROR: Could not write ", 0), 0u) << error[0];
  EXPECT_NE(error[0].find(" dataset: Simulation/"), std::string::npos) << error[0];
  EXPECT_TRUE(error[1] == "  File: case_vel.h5" || error[1] == "  File: case_wse.h5") << error[1];
  EXPECT_EQ(error[2], "  File too large");
  EXPECT_TRUE(guard.unchanged());

  const std::string same_as_ref = "r = h5py.File('" + ref.file("") + "' + sys.argv[1].split('/')[-1], 'r')\n" + R"(
stored = 0
def compare(name, g):
    global stored
    if not isinstance(g, h5py.Group) or 'Times' not in g:
        return
    t = g['Times'][()]
    n = len(t)
    stored += n
    check(n >= 3, name + ': %d steps' % n)
    check(np.array_equal(t, r[name]['Times'][:n]), name + ' times')
    check(np.array_equal(g['Values'][()], r[name]['Values'][:n]), name + ' values')
    check(np.array_equal(g['Mins'][()], r[name]['Mins'][:n]), name + ' minima')
f.visititems(compare)
check(stored > 0, 'no steps')
)";
  EXPECT_EQ(h5_check(dir, dir.file("case_wse.h5"), same_as_ref), "done\n");
  EXPECT_EQ(h5_check(dir, dir.file("case_vel.h5"), same_as_ref), "done\n");
  // The hot start holds the state of its time: the levels the run without
  // a limit wrote at that time.
  EXPECT_EQ(h5_check(dir, dir.file("Hot_Start.h5"), "w = h5py.File('" + ref.file("case_wse.h5") + "', 'r')\n" + R"(
t = f['Datasets/Water_Elevation/Times'][()]
check(len(t) == 1 and t[0] > 0.25, 'one time: %s' % t)
for name in ('Water_Pressure', 'Current_Velocity'):
    check(f['Datasets/' + name + '/Times'][()].tolist() == t.tolist(), name + ' time')
times = w['Simulation/Water_Elevation/Times'][()]
k = int(np.argmin(abs(times - t[0])))
check(abs(times[k] - t[0]) < 1e-6, 'a stored time')
check(np.array_equal(f['Datasets/Water_Elevation/Values'][0], w['Simulation/Water_Elevation/Values'][k]), 'levels')
)"),
            "done\n");
}

// A hot start write fails (at its first dataset with 40 KiB, part-way with
// 80 KiB): the previous hot start stays byte for byte, nothing of the
// failed write is left under the temporary name, and the next run writes
// its hot start.
TEST_F(FullDisk, AHotStartWriteStopsTheRunAndKeepsThePreviousHotStart) {
  write_case(dir, hot_start_cards);
  const auto guard = inputs(dir);
  ASSERT_EQ(run(dir).status, 0);
  const std::string hot_start = dir.file("Hot_Start.h5");
  const xur::test::file_guard previous({hot_start});
  for (const int kib : {40, 80}) {
    SCOPED_TRACE(std::to_string(kib) + " KiB");
    const run_result r = run_limited(dir, kib);
    EXPECT_EQ(r.status, 1) << r.output;
    const std::vector<std::string> error = error_lines(r);
    ASSERT_EQ(error.size(), 3u) << r.output;
    EXPECT_EQ(error[0].rfind("ERROR: Could not write ", 0), 0u) << error[0];
    EXPECT_NE(error[0].find(" dataset: Datasets/"), std::string::npos) << error[0];
    EXPECT_EQ(error[1], "  File: Hot_Start.h5.writing");
    EXPECT_EQ(error[2], "  File too large");
    EXPECT_FALSE(xur::test::file_exists(hot_start + ".writing"));
    EXPECT_TRUE(previous.unchanged());
    EXPECT_TRUE(guard.unchanged());
  }
  const run_result r = run(dir);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(xur::test::file_exists(hot_start + ".writing"));
  EXPECT_EQ(h5_check(dir, hot_start, R"(
for name in ('Water_Pressure', 'Water_Elevation', 'Current_Velocity'):
    g = f['Datasets/' + name]
    t = g['Times'][()]
    check(len(t) == 1 and abs(t[0] - 0.9) < 1e-6, name + ' time %s' % t)
    check(np.all(np.isfinite(g['Values'][()])), name + ' values')
)"),
            "done\n");
}

// A solution file that cannot even take its first step: the run stops
// cleanly and leaves no half-made file. With 8 KiB the room for the step
// cannot be had on the empty name, so nothing is made; with 69 KiB it can
// (the step's room is 68.7 KiB), the file is made, and the same room past
// the records HDF5 writes at its creation meets the limit: the file made
// must be taken away again.
TEST_F(FullDisk, ASolutionFileCreatedOnAFullDiskIsNotLeftBehind) {
  write_case(dir, output_cards);
  const auto guard = inputs(dir);
  for (const int kib : {8, 69}) {
    SCOPED_TRACE(std::to_string(kib) + " KiB");
    const run_result r = run_limited(dir, kib);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(error_lines(r),
              (std::vector<std::string>{"ERROR: Could not write scalar dataset: Simulation/Water_Elevation",
                                        "  File: case_wse.h5", "  File too large"}))
        << r.output;
    EXPECT_EQ(r.output.find("HDF5"), std::string::npos) << r.output;
    EXPECT_FALSE(xur::test::file_exists(dir.file("case_wse.h5")));
    EXPECT_TRUE(guard.unchanged());
  }
}

namespace {

// The wave-only case of the file size tests: 20 x 10 cells of 10 m on a
// plane beach, nine spectra, and its simulation file (the options file is
// the test's own). Its wave field file, wave.out, is what meets a limit.
::testing::AssertionResult made_wave_case(const scratch_dir& dir) {
  const run_result made = xur::test::run_program(
      {std::string(XUR_BINARY_DIR) + "/tools/make_wave_case/make_wave_case", "depth=case.dep", "spectrum=case.spc",
       "ni=20", "nj=10", "dx=10", "depths=plane:8,-0.3,0", "freqs=0.09,0.10,0.11", "stamps=1,2,3,4,5,6,7,8,9",
       "freq=0.1", "bin=2,18,35.81"},
      dir.path());
  if (made.status != 0) return ::testing::AssertionFailure() << made.output;
  dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nWAVE  wave.out\n");
  return ::testing::AssertionSuccess();
}

}  // namespace

// Under a file size limit as a batch system sets it (SIGXFSZ at its
// default), a file that meets the limit takes the path of a full disk
// instead of killing the process without a word: the diagnostic file of a
// flow run (4 x 3 cells, no outputs) says so once and the run goes on with
// the console to its end; a wave field file of a wave-only run stops the
// run, naming the file and "File too large".
TEST(FileSizeLimit, AFileMeetingTheLimitTakesThePathOfAFullDisk) {
  struct limited {
    const char* what;
    long long bytes;
    int status;
    std::vector<std::string> lines;  // consecutive lines of the output
  };
  const limited cases[] = {
      {"diagnostic file of a flow run",
       2048,
       0,
       {"WARNING: Could not write to the diagnostic file: XUR_DIAG.txt", "  File too large",
        "  Messages go to the console only from here on."}},
      {"wave field file of a wave-only run", 16 * 1024, 1, {"!ERROR - Could not write \"wave.out\"", "  File too large"}},
  };
  for (const limited& c : cases) {
    SCOPED_TRACE(c.what);
    scratch_dir dir("filelimit");
    std::vector<std::string> argv{xur::test::program_path()};
    std::vector<std::string> inputs;
    if (c.status == 0) {
      dir.write("case.xrcards", xur::test::make_grid(dir) + "DURATION_RUN 0.5 hrs\nHYDRO_TIMESTEP 900 sec\n");
      argv.push_back("case.xrcards");
      inputs = {dir.file("case.xrcards"), dir.file("case_grid.h5")};
    } else {
      ASSERT_TRUE(made_wave_case(dir));
      dir.write("case.opt", "1 !iprp\n0 !inolu\n");
      argv.push_back("case.sim");
      inputs = {dir.file("case.sim"), dir.file("case.opt"), dir.file("case.dep"), dir.file("case.spc")};
    }
    const xur::test::file_guard guard(inputs);
    const run_result r = xur::test::run_with_file_limit(argv, dir.path(), c.bytes);
    EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_TRUE(xur::test::has_lines(r.output, c.lines)) << r.output;
    EXPECT_TRUE(guard.unchanged());
  }
}

// A wave-only run whose wave field meets the limit (2 KiB) before its first
// observation record: the heights file opened at start-up for the records
// that never came is not left behind empty, and the spectra file keeps the
// header it had taken.
TEST(FileSizeLimit, AStoppedWaveRunLeavesNoEmptyOutput) {
  scratch_dir dir("filelimitobs");
  ASSERT_TRUE(made_wave_case(dir));
  dir.write("case.opt", "1 !iprp\n0 !inolu\n1 !kout\n2 3\n");
  const run_result r = xur::test::run_with_file_limit({xur::test::program_path(), "case.sim"}, dir.path(), 2048);
  EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(xur::test::has_lines(r.output, {"!ERROR - Could not write \"wave.out\"", "  File too large"}))
      << r.output;
  EXPECT_FALSE(std::filesystem::exists(dir.file("selhts.out")));
  ASSERT_TRUE(std::filesystem::exists(dir.file("spec.out")));
  EXPECT_GT(std::filesystem::file_size(dir.file("spec.out")), 0u);
}

namespace {

// A file system of its own that is full to the last block: what a run
// meets when the disk filled up before it started.
struct FullSmallDisk : ::testing::Test {
  xur::test::small_disk disk{2048, "fullsmall"};

  void SetUp() override {
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  }
  // The basin's grid, made elsewhere and copied onto the disk, and cards.
  void write_case(const std::string& cards) const {
    scratch_dir made("fullsmall_grid");
    const std::string grid =
        xur::test::make_grid(made, "case", {"ni=30", "nj=20", "dx=10", "dy=10", "depth=plane:3,0.001,0"});
    disk.write("case_grid.h5", xur::test::read_file(made.file("case_grid.h5")));
    disk.write("case.xrcards", grid + cards);
  }
  run_result run() const { return xur::test::run_program({xur::test::program_path(), "case.xrcards"}, disk.path()); }
};

}  // namespace

// The first data file of a run cannot be made on a full disk: the run stops
// naming the file and the system's reason, without a word from HDF5's
// shutdown, and leaves nothing of the file; the next run, with room again,
// starts without the user deleting anything. (The solution file's room is
// tried before the file is made, so here it is never made; a solution file
// made and then failing is the 69 KiB case of the file size limit above.)
TEST_F(FullSmallDisk, AFileThatCannotBeCreatedIsNotLeftBehind) {
  struct first_file {
    const char* cards;
    const char* file;        // the file the run stops at
    const char* completed;   // what the next run leaves
  };
  const first_file cases[] = {
      {"XUR_VERSION 3.8\nHYDRO_TIMESTEP 360 sec\nDURATION_RUN 0.5 hrs\nTIME_LIST_1 1 0 1 0.1\n"
       "WSE_OUT_TIMES_LIST 1\nEND_PARAMETERS\n",
       "case_wse.h5", "case_wse.h5"},
      {"XUR_VERSION 3.8\nHYDRO_TIMESTEP 360 sec\nDURATION_RUN 0.5 hrs\nFLOW_STATISTICS 0 0.3 0.1\nEND_PARAMETERS\n",
       "case_stat.h5", "case_stat.h5"},
      {"XUR_VERSION 3.8\nHYDRO_TIMESTEP 360 sec\nDURATION_RUN 0.5 hrs\nHOT_START_INTERVAL 0.3 hrs\nEND_PARAMETERS\n",
       "Hot_Start.h5.writing", "Hot_Start.h5"},
  };
  for (const first_file& c : cases) {
    SCOPED_TRACE(c.file);
    for (const char* f : {"case_wse.h5", "case_stat.h5", "Hot_Start.h5", "fill"}) std::remove(disk.file(f).c_str());
    write_case(c.cards);
    const xur::test::file_guard guard({disk.file("case.xrcards"), disk.file("case_grid.h5")});
    disk.fill();
    const run_result r = run();
    EXPECT_EQ(r.status, 1) << r.output;
    const std::vector<std::string> error = FullDisk::error_lines(r);
    ASSERT_EQ(error.size(), 3u) << r.output;
    EXPECT_EQ(error[0].rfind("ERROR: Could not ", 0), 0u) << error[0];
    EXPECT_EQ(error[1], std::string("  File: ") + c.file);
    EXPECT_EQ(error[2], "  No space left on device");
    EXPECT_EQ(r.output.find("HDF5"), std::string::npos) << r.output;
    EXPECT_FALSE(xur::test::file_exists(disk.file(c.file)));
    EXPECT_TRUE(guard.unchanged());

    std::remove(disk.file("fill").c_str());
    const run_result next = run();
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_TRUE(xur::test::file_exists(disk.file(c.completed)));
    EXPECT_TRUE(guard.unchanged());
  }
}

// A hot start on a disk with just the room it takes: the write sets aside
// room for each dataset as it comes (its values and its records), so that
// a hot start that fits with little to spare is written whole, where room
// for all of its values twice over (182 KiB for a file of 104 KiB) was
// refused; the room it did not take is given back, as it otherwise stays
// the file's on the disk. With less room than it takes, the run stops naming the file and
// the system's reason and leaves nothing of the write. The room the run
// takes is measured on the disk itself: the hot start and the run's own
// notes.
TEST_F(FullSmallDisk, AHotStartIsWrittenWhenItFitsAndStopsWhenItDoesNot) {
  write_case(
      "XUR_VERSION 3.8\nHYDRO_TIMESTEP 360 sec\nDURATION_RUN 0.3 hrs\nHOT_START_TIME 0.3\nEND_PARAMETERS\n");
  const xur::test::file_guard guard({disk.file("case.xrcards"), disk.file("case_grid.h5")});
  const std::string hot_start = disk.file("Hot_Start.h5");
  const long free_before = disk.free_bytes();
  ASSERT_EQ(run().status, 0);
  const long taken = free_before - disk.free_bytes();
  const auto hot_start_size = static_cast<long>(std::filesystem::file_size(hot_start));
  ASSERT_GT(taken, hot_start_size);
  // The room set aside and not taken is given back: the file holds no more
  // of the disk than its own blocks.
  struct stat st {};
  ASSERT_EQ(::stat(hot_start.c_str(), &st), 0);
  EXPECT_LE(static_cast<long>(st.st_blocks) * 512, (hot_start_size + 4095) / 4096 * 4096);
  struct room_case {
    long spare;  // bytes beyond what the run takes
    bool written;
  };
  for (const room_case c : {room_case{8 * 1024, true}, room_case{-16 * 1024, false}}) {
    SCOPED_TRACE("spare " + std::to_string(c.spare));
    for (const char* f : {"Hot_Start.h5", "XUR_DIAG.txt", "fill"}) std::remove(disk.file(f).c_str());
    disk.fill(taken + c.spare);
    const run_result r = run();
    if (c.written) {
      EXPECT_EQ(r.status, 0) << r.output;
      ASSERT_TRUE(xur::test::file_exists(hot_start));
      EXPECT_EQ(static_cast<long>(std::filesystem::file_size(hot_start)), hot_start_size);
    } else {
      EXPECT_EQ(r.status, 1) << r.output;
      const std::vector<std::string> error = FullDisk::error_lines(r);
      ASSERT_EQ(error.size(), 3u) << r.output;
      EXPECT_EQ(error[0].rfind("ERROR: Could not ", 0), 0u) << error[0];
      EXPECT_NE(error[0].find(" dataset: Datasets/"), std::string::npos) << error[0];
      EXPECT_EQ(error[1], "  File: Hot_Start.h5.writing");
      EXPECT_EQ(error[2], "  No space left on device");
      EXPECT_FALSE(xur::test::file_exists(hot_start));
    }
    EXPECT_FALSE(xur::test::file_exists(hot_start + ".writing"));
    EXPECT_TRUE(guard.unchanged());
  }
}

// A text output whose first record meets the full disk: the flow file of a
// weir (written from the first step on) and the first series file of a
// mesh run's observation cells (its header, at start-up). The run stops
// naming the file and the system's reason and leaves no empty file behind.
TEST_F(FullSmallDisk, ATextOutputThatCannotTakeItsFirstRecordIsNotLeftBehind) {
  struct first_record {
    const char* what;
    const char* file;  // the file the run stops at
  };
  const first_record cases[] = {{"weir flow file", "fort.108"}, {"mesh observation series", "case_u.txt"}};
  const std::string run_cards = "XUR_VERSION 3.8\nHYDRO_TIMESTEP 60 sec\nDURATION_RUN 0.1 hrs\n";
  for (const first_record& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* f : {"case_grid.h5", "case.2dm", "case.xrcards", "fort.108", "case_u.txt", "fill"}) {
      std::remove(disk.file(f).c_str());
    }
    scratch_dir made("fullsmall_text");
    std::string cards;
    std::vector<std::string> inputs = {disk.file("case.xrcards")};
    if (std::string(c.file) == "fort.108") {
      // Two basins with a weir in the middle cell of the wall between them.
      cards = xur::test::make_grid(made, "case",
                                   {"ni=9", "nj=3", "dx=50", "dy=50", "depth=const:3", "land=5:5,1:1", "land=5:5,3:3"}) +
              run_cards +
              "WEIR_BEGIN\nNUMBER_WEIRS 1\nNUM_CELL_WEIRS 1\nCELLS 14\nDISTRIBUTION_COEFFICIENT 1\nORIENTATION 2\n"
              "TYPE 1\nFLOW_COEFFICIENT 0.5443 0.5443\nCREST_ELEVATION 0.0\nMETH 1\nWEIR_END\n";
      disk.write("case_grid.h5", xur::test::read_file(made.file("case_grid.h5")));
      inputs.push_back(disk.file("case_grid.h5"));
    } else {
      cards = xur::test::make_mesh(made, "case.2dm", {"ni=6", "nj=3", "dx=50", "dy=50", "depth=const:3", "tri=1:6,1:3"}) +
              run_cards + "TIME_SERIES_INCREMENT 60\nELEV_OBS_CELLS_BEGIN\n3\n7\nELEV_OBS_CELLS_END\n";
      disk.write("case.2dm", xur::test::read_file(made.file("case.2dm")));
      inputs.push_back(disk.file("case.2dm"));
    }
    disk.write("case.xrcards", cards + "END_PARAMETERS\n");
    const xur::test::file_guard guard(inputs);
    disk.fill();
    const run_result r = run();
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(xur::test::has_lines(
        r.output, {std::string("ERROR: Could not write file: ") + c.file, "  No space left on device"}))
        << r.output;
    EXPECT_FALSE(xur::test::file_exists(disk.file(c.file)));
    EXPECT_TRUE(guard.unchanged());
  }
}
