// The program killed outright (SIGKILL) while it writes its hot start, at
// moments spread over the writes: whatever the moment, the hot start file
// is the previous one whole or the new one complete, and the next run
// starts from it. Ended by a stop signal instead, it also leaves
// nothing under the temporary name. The files are checked with h5py.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "input/hotstart.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using xur::test::scratch_dir;

namespace {

// Starts the program on `card_file` in `dir`, its output into `log`.
pid_t start_program(const std::string& dir, const std::string& card_file, const std::string& log) {
  const std::string program = xur::test::program_path();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::chdir(dir.c_str()) != 0) _exit(127);
  // SIGQUIT dumps core by default: the test wants the ending, not the dump.
  const struct rlimit no_core {0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) _exit(127);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(out, 2);
  ::execl(program.c_str(), program.c_str(), card_file.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// Waits until the child begins a write: `file` stands there as a new HDF5
// file, not one of inode `old` (the leftover of a killed write, which the
// test holds open so that its inode cannot be taken by the new file). A
// write first tries the room for its step on an empty file of the name and
// removes it before HDF5 makes the file; that empty file, which would pass
// for the write's beginning, is passed over (HDF5 writes its superblock
// as it makes a file). False when the child ends first.
bool wait_for_write(const std::string& file, ino_t old, pid_t child) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < give_up) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && st.st_ino != old && st.st_size > 0) return true;
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  return false;
}

// Each file holds the three hot start datasets of one time, every value
// a number; the times never go back. Prints the last time.
const char* const check_script = R"(
import sys, h5py, numpy as np
last = -1.0
for name in sys.argv[1:]:
    with h5py.File(name, 'r') as f:
        t = None
        for ds, shape in (('Water_Pressure', (1, N)), ('Water_Elevation', (1, N)), ('Current_Velocity', (1, N, 2))):
            g = f['Datasets/' + ds]
            v = g['Values'][()]
            assert v.shape == shape, (name, ds, v.shape)
            assert np.all(np.isfinite(v)), (name, ds)
            times = g['Times'][()]
            assert times.shape == (1,), (name, ds, times.shape)
            assert t is None or times[0] == t, (name, ds)
            t = float(times[0])
        assert t >= last, (name, t, last)
        last = t
print('%.4f' % last)
)";

}  // namespace

TEST(HotStartKill, AKilledWriteLeavesAWholeHotStartThatTheNextRunContinues) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  scratch_dir dir("hskill");
  const int ni = 60, nj = 40;
  const std::string grid =
      xur::test::make_grid(dir, "cold", {"ni=" + std::to_string(ni), "nj=" + std::to_string(nj), "dx=10", "dy=10",
                                         "depth=plane:3,0.001,0"});
  // A hot start at every step of 6 minutes, for longer than any run here
  // lasts before it is killed.
  const std::string every_step = "HYDRO_TIMESTEP 360 sec\nHOT_START_INTERVAL 0.1 hrs\n";
  dir.write("cold.xrcards", grid + every_step + "DURATION_RUN 1000 hrs\n");
  dir.write("hot.xrcards", grid + every_step + "DURATION_RUN 1000 hrs\nINITIAL_CONDITION_FILE Hot_Start.h5\n");
  const std::string hot_start = dir.file("Hot_Start.h5"), temporary = hot_start + ".writing";

  // The inode of the temporary file now, held open so that no new file
  // can take its number (0 when there is none).
  auto pin = [&](int& fd) -> ino_t {
    fd = ::open(temporary.c_str(), O_RDONLY);
    struct stat st {};
    return fd >= 0 && ::fstat(fd, &st) == 0 ? st.st_ino : 0;
  };

  std::vector<std::string> kept;
  for (int k = 0; k < 20; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    const bool had = fs::exists(hot_start);
    const std::string log = dir.file("run" + std::to_string(k) + ".log");
    // A leftover of the last kill stays for the run to replace.
    int leftover = -1, first = -1;
    const ino_t old = pin(leftover);
    const pid_t child = start_program(dir.path(), had ? "hot.xrcards" : "cold.xrcards", log);
    ASSERT_GT(child, 0);
    // Even kills fall in the run's second write, odd ones in its first
    // (which comes after the run has read its hot start); each 0 to 3.6 ms
    // after the write has begun, a write taking some 4 ms here.
    bool writing = wait_for_write(temporary, old, child);
    if (writing && k % 2 == 0) writing = wait_for_write(temporary, pin(first), child);
    if (writing) std::this_thread::sleep_for(std::chrono::microseconds(400 * (k / 2)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {leftover, first}) {
      if (fd >= 0) ::close(fd);
    }
    ASSERT_TRUE(writing) << "the run never wrote a hot start:\n" << xur::test::read_file(log);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << xur::test::read_file(log);
    // Once there is a hot start, there always is one.
    if (had) {
      ASSERT_TRUE(fs::exists(hot_start));
    }
    if (!fs::exists(hot_start)) continue;
    kept.push_back(dir.file("kill" + std::to_string(k) + ".h5"));
    fs::copy_file(hot_start, kept.back());
  }
  ASSERT_FALSE(kept.empty());

  dir.write("check.py", std::string("N = ") + std::to_string(ni * nj) + "\n" + check_script);
  std::vector<std::string> argv = {xur::test::python3, "check.py"};
  argv.insert(argv.end(), kept.begin(), kept.end());
  const auto check = xur::test::run_program(argv, dir.path());
  ASSERT_EQ(check.status, 0) << check.output;
  const double last = std::stod(check.output);

  // The next run goes on from the last hot start, replaces whatever the
  // kill left under the temporary name, and ends two steps later.
  dir.write("next.xrcards", grid + every_step + "DURATION_RUN " + std::to_string(last + 0.2) +
                                " hrs\nINITIAL_CONDITION_FILE Hot_Start.h5\n");
  const auto next = xur::test::run_program({xur::test::program_path(), "next.xrcards"}, dir.path());
  ASSERT_EQ(next.status, 0) << next.output;
  EXPECT_NE(next.output.find("  END OF SIMULATION"), std::string::npos);
  EXPECT_FALSE(fs::exists(temporary));
  dir.write("after.py", std::string("N = ") + std::to_string(ni * nj) + "\n" + check_script);
  const auto after = xur::test::run_program({xur::test::python3, "after.py", hot_start}, dir.path());
  ASSERT_EQ(after.status, 0) << after.output;
  EXPECT_NEAR(std::stod(after.output), last + 0.2, 1e-3);
}

// SIGTERM (a batch system's stop), SIGINT (Ctrl-C), SIGHUP (the terminal
// or session closed) and SIGQUIT (Ctrl-\) in the middle of a hot start
// write: the process ends by the signal, the previous hot start stays byte
// for byte, and the temporary file of the unfinished write is gone.
TEST(HotStartKill, ATerminatedWriteLeavesNoTemporaryFile) {
  scratch_dir dir("hsterm");
  const std::string grid =
      xur::test::make_grid(dir, "cold", {"ni=60", "nj=40", "dx=10", "dy=10", "depth=plane:3,0.001,0"});
  const std::string every_step = "HYDRO_TIMESTEP 360 sec\nHOT_START_INTERVAL 0.1 hrs\n";
  dir.write("first.xrcards", grid + every_step + "DURATION_RUN 0.1 hrs\n");
  dir.write("long.xrcards", grid + every_step + "DURATION_RUN 1000 hrs\n");
  const std::string hot_start = dir.file("Hot_Start.h5"), temporary = hot_start + ".writing";
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    fs::remove(hot_start);
    const auto first = xur::test::run_program({xur::test::program_path(), "first.xrcards"}, dir.path());
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string previous = xur::test::read_file(hot_start);
    const std::string log = dir.file("term.log");
    const pid_t child = start_program(dir.path(), "long.xrcards", log);
    ASSERT_GT(child, 0);
    const bool writing = wait_for_write(temporary, 0, child);
    ::kill(child, signal_number);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(writing) << "the run never wrote a hot start:\n" << xur::test::read_file(log);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << xur::test::read_file(log);
    EXPECT_FALSE(fs::exists(temporary));
    // The write was cut, or it had just been completed and renamed: the
    // hot start is the previous one or the new one, never a piece.
    EXPECT_TRUE(xur::test::read_file(hot_start) == previous || xur::holds_hot_start(hot_start));
  }
}
