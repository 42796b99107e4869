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

#include <string>
#include <vector>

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
