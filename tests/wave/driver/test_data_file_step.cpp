// The step writer of the wave model's data file (which the roller shares) on
// a file that stops growing: a full disk, here a file size limit in a child
// process. The run must stop naming the file and the dataset, with every
// step stored before still readable (h5py), and the process must end
// normally instead of in the library's end.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "support/test_support.h"
#include "wave/driver/output/data_file_step.h"

using namespace xur;
using namespace xur::test;

namespace {

// Keeps the stop's text in a small file beside the data file and ends the
// step with the program's fatal stop.
class recording_voice : public data_file_voice {
 public:
  explicit recording_voice(std::string path) : path_(std::move(path)) {}
  void line(const std::string&) override {}
  [[noreturn]] void stop(const std::string& text, const std::string&, const char*) override {
    std::ofstream(path_) << text << "\n";
    throw fatal_stop();
  }

 private:
  std::string path_;
};

TEST(DataFileStep, AFileThatCannotGrowStopsAndKeepsItsSteps) {
  if (!have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  scratch_dir dir("datafilestep");
  const std::string file = dir.file("case_out.h5"), said = dir.file("stop.txt");
  const int status = in_child_with_file_limit(256 * 1024, [&] {
    recording_voice voice(said);
    std::vector<real> height(1000), direction(2000);
    try {
      for (int k = 1; k <= 400; ++k) {
        for (real& v : height) v = static_cast<real>(k);
        for (real& v : direction) v = static_cast<real>(-k);
        data_file_step step{file, static_cast<double>(k), 1000};
        append_data_step(step,
                         {{"Height", nl_dataset_kind::scalar, height}, {"Direction", nl_dataset_kind::vector, direction, 3, 4}},
                         voice);
      }
    } catch (const fatal_stop&) {
      return 1;
    }
    return 0;
  });
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(said);
  std::string text;
  std::getline(in, text);
  EXPECT_NE(text.find(file), std::string::npos) << text;
  const run_result r = run_program({python3, "-c", R"(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as f:
    h = f['Dataset/Height']
    d = f['Dataset/Direction']
    t = h['Times'][()].tolist()
    n = len(t)
    assert n >= 10, n
    assert t == list(range(1, n + 1)), t
    v = h['Values'][()]
    assert all((v[k] == k + 1).all() for k in range(n))
    w = d['Values'][()]
    m = len(d['Times'][()])
    assert m in (n - 1, n), (m, n)
    assert all((w[k] == -(k + 1)).all() for k in range(m))
print('ok', n)
)",
                                    file},
                                   dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.substr(0, 3), "ok ") << r.output;
}

// The voice's lines and its stop, kept in a file beside the disk.
class line_voice : public data_file_voice {
 public:
  explicit line_voice(std::string path) : path_(std::move(path)) {}
  void line(const std::string& text) override { std::ofstream(path_, std::ios::app) << text << "\n"; }
  [[noreturn]] void stop(const std::string& text, const std::string& reason, const char*) override {
    std::ofstream(path_, std::ios::app) << text << "\n" << reason << "\n";
    throw fatal_stop();
  }

 private:
  std::string path_;
};

// The first step of a data file on a disk without room for it: the step
// stops naming the file and the system's reason before HDF5 makes the
// file, leaves nothing behind and nothing of HDF5's shutdown; with room
// again, the same step makes the file.
TEST(DataFileStep, AFirstStepWithoutRoomLeavesNoFile) {
  small_disk disk(1024, "datafilestep");
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  scratch_dir side("datafilestep");
  const std::string file = disk.file("case_out.h5"), said = side.file("said.txt"), err = side.file("stderr.txt");
  auto first_step = [&] {
    return in_child(err, [&] {
      line_voice voice(said);
      // Two datasets of 80 and 160 kB.
      const std::vector<real> height(20000, 1.0f), direction(40000, 2.0f);
      try {
        data_file_step step{file, 1.0, 20000};
        append_data_step(step, {{"Height", nl_dataset_kind::scalar, height}, {"Direction", nl_dataset_kind::vector, direction}},
                         voice);
      } catch (const fatal_stop&) {
        return 1;
      }
      return 0;
    });
  };
  disk.fill(150 * 1024);
  int status = first_step();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_lines(said),
            (std::vector<std::string>{"COULD NOT WRITE TO NOLU FILE " + file + ": No space left on device", ""}));
  EXPECT_FALSE(file_exists(file));
  EXPECT_EQ(read_file(err), "");

  std::remove(disk.file("fill").c_str());
  std::remove(said.c_str());
  status = first_step();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << read_file(said);
  EXPECT_TRUE(has_line(read_lines(said), "BINARY FILE CREATED: " + file)) << read_file(said);
  EXPECT_EQ(read_file(err), "");
}

}  // namespace
