// A file that cannot grow (a full disk, here a file size limit in a child
// process): the step whose values HDF5 cannot write reports the failure
// itself, and the process still ends normally after its file could not be
// closed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "datafile/model_side/nl_step_appender.h"
#include "datafile/nolu_datasets.h"
#include "datafile/nolu_files.h"
#include "support/test_support.h"

using namespace xur;

namespace {

constexpr int values_per_step = 5000;  // a row of 20 kB: its chunk is new space at the file's end

// Appends step `k` of "Level" to the file; the append's status.
int append(hid_t file, int k) {
  const std::vector<float> row(values_per_step, static_cast<float>(k));
  hid_t group = -1;
  int status = k == 1 ? static_cast<int>(nlCreateScalarDataset(file, "Level", "m", "Hours", -1, group))
                      : static_cast<int>(group = H5Gopen2(file, "Level", H5P_DEFAULT));
  if (status < 0) return status;
  status = nlWriteScalarTimestepFloat(group, k, values_per_step, nl_span<const float>(row.data(), row.size()));
  H5Gclose(group);
  return status;
}

// Child exit codes.
enum outcome { append_failed = 10, only_close_failed = 20, nothing_failed = 30, set_up_failed = 40 };

// In the child: two steps as usual, then a third with the file held at the
// size it has; the library is never shut down by hand, so the process's
// exit runs whatever HDF5 runs at the end.
int child(const std::string& name) {
  hid_t file = -1;
  if (nlCreateFile(name, file, true) < 0) return set_up_failed;
  for (int k = 1; k <= 2; ++k) {
    if (append(file, k) < 0) return set_up_failed;
  }
  if (nlCloseFile(file) < 0) return set_up_failed;
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return set_up_failed;
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{static_cast<rlim_t>(st.st_size), static_cast<rlim_t>(st.st_size)};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return set_up_failed;
  if (nlOpenFile(name, file, false) < 0) return set_up_failed;
  const int appended = append(file, 3);
  const int closed = nlCloseFile(file);
  if (appended < 0) return append_failed;
  return closed < 0 ? only_close_failed : nothing_failed;
}

}  // namespace

TEST(FullDisk, AStepThatCannotBeWrittenFailsAndTheProcessStillEndsNormally) {
  xur::test::scratch_dir dir("fulldisk");
  const std::string name = dir.file("steps.h5");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) std::exit(child(name));
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), append_failed);
}

// --- the appender on a really full disk -----------------------------------------------

namespace {

// Ends the child with the stage the appender stopped at, and writes the
// reason into a file of its own.
class stage_voice : public nl_step_voice {
 public:
  explicit stage_voice(std::string reason_file) : reason_file_(std::move(reason_file)) {}
  [[noreturn]] void stop(nl_step_stage stage, const nl_step_dataset*, const std::string& reason) override {
    FILE* f = std::fopen(reason_file_.c_str(), "w");
    if (f) {
      std::fputs(reason.c_str(), f);
      std::fclose(f);
    }
    std::exit(100 + static_cast<int>(stage));
  }

 private:
  std::string reason_file_;
};

constexpr int appended = 0;

int append_steps(const std::string& name, int first, int last, long long room, const std::string& reason_file) {
  const std::vector<float> row(values_per_step, 1.0f);
  nl_step_dataset level;
  level.path = "Level";
  level.values = nl_span<const nl_real>(row.data(), row.size());
  nl_step_layout layout;
  layout.group = "Dataset";
  stage_voice voice(reason_file);
  for (int k = first; k <= last; ++k)
    nl_append_step(name, layout, k, values_per_step, nl_span<const nl_step_dataset>(&level, 1), voice, nullptr, room);
  return appended;
}

}  // namespace

// With no room set aside (as when the room's estimate falls short), HDF5
// itself meets the full disk: on creating the file, or on writing or
// closing the step in a file that holds steps. Each failure is the
// appender's stop, with the system's reason; a file it created is gone;
// and the process ends without a word from HDF5's shutdown.
TEST(FullDisk, AWriteOrCloseThatFailsAfterTheRoomIsTheAppendersStop) {
  xur::test::small_disk disk(1024, "appender");
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  const std::string name = disk.file("steps.h5");
  xur::test::scratch_dir side("appender");
  const std::string reason = side.file("reason.txt"), stderr_file = side.file("stderr.txt");
  // Each child's reason is its own: none is left from the child before.
  const auto in_child = [&](const std::function<int()>& body) {
    std::remove(reason.c_str());
    return xur::test::in_child(stderr_file, body);
  };

  // A new file on a full disk.
  disk.fill();
  int status = in_child([&] { return append_steps(name, 1, 1, 0, reason); });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 100 + static_cast<int>(nl_step_stage::create_file));
  EXPECT_EQ(xur::test::read_file(reason), std::strerror(ENOSPC));
  EXPECT_FALSE(xur::test::file_exists(name));
  EXPECT_EQ(xur::test::read_file(stderr_file), "");

  // A file of two steps on a full disk: what was set aside for them is
  // soon used up.
  std::remove(disk.file("fill").c_str());
  status = in_child([&] { return append_steps(name, 1, 2, -1, reason); });
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), appended);
  disk.fill();
  status = in_child([&] { return append_steps(name, 3, 200, 0, reason); });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  const int stage = WEXITSTATUS(status) - 100;
  EXPECT_TRUE(stage == static_cast<int>(nl_step_stage::write) || stage == static_cast<int>(nl_step_stage::close_dataset) ||
              stage == static_cast<int>(nl_step_stage::close_file))
      << WEXITSTATUS(status);
  EXPECT_EQ(xur::test::read_file(reason), std::strerror(ENOSPC));
  EXPECT_TRUE(xur::test::file_exists(name));
  EXPECT_EQ(xur::test::read_file(stderr_file), "");
}
