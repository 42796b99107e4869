// wave_plane_beach: times the wave model on a plane beach of 200 x 200
// cells of 10 m, 20 m deep at the offshore column and rising 0.1 m a column
// to 0.1 m at the last, under N JONSWAP records (Hs 1.5 m, Tp 8 s, mean
// direction 20 degrees, frequencies 0.06 to 0.20 Hz by 0.02, 35 bins),
// with radiation stresses and the force (irs 1), breaking output (ibk 2)
// and the ASCII wave field file (inolu 0).
//
// Usage: wave_plane_beach [records [isolv]]   (3 records and isolv 0 by default)
//
// It writes the case with make_wave_case into a temporary folder, runs the
// wave model there in this process and prints one line:
//   cells=40000 directions=35 frequencies=F spectra=N seconds=S cells_per_second=R peak_rss_mib=M
// F is the count of frequencies propagated after the regrouping, seconds
// the wall time of the whole wave run (set-up, march, forcing and output),
// R = cells x spectra / S and peak_rss_mib the peak resident memory of the
// process. The run's console is discarded; its diagnostic file is shown
// when the run stops on an error.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "run/model_run.h"
#include "wave/driver/wave_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int cells_i = 200;
constexpr int cells_j = 200;

class null_buffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

class temp_folder {
 public:
  temp_folder() {
    std::string pattern = (fs::temp_directory_path() / "xur_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~temp_folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

bool run_tool(const fs::path& folder, const std::vector<std::string>& words) {
  std::vector<std::string> copy = words;
  std::string tool = XUR_WAVE_CASE_TOOL;
  std::vector<char*> argv{tool.data()};
  for (std::string& w : copy) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (chdir(folder.c_str()) == 0) execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string tail(const fs::path& path, std::size_t count) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string text;
  for (std::size_t k = lines.size() > count ? lines.size() - count : 0; k < lines.size(); ++k) {
    text += lines[k] + "\n";
  }
  return text;
}

double peak_rss_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int usage_error() {
  std::cerr << "usage: wave_plane_beach [records [isolv]]   (records 1 to 100, default 3; isolv 0, 1 or 2)\n";
  return 2;
}

bool parse(const char* text, long lo, long hi, int& value) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < lo || n > hi) return false;
  value = static_cast<int>(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int records = 3, isolv = 0;
  if (argc > 3) return usage_error();
  if (argc >= 2 && !parse(argv[1], 1, 100, records)) return usage_error();
  if (argc == 3 && !parse(argv[2], 0, 2, isolv)) return usage_error();

  try {
    const temp_folder folder;
    std::string stamps = "stamps=";
    for (int n = 1; n <= records; ++n) stamps += (n > 1 ? "," : "") + std::to_string(n);
    // Depth 20 - 0.1 (i - 1) m at the cell centres x = (i - 1/2) 10 m.
    const std::vector<std::string> words = {
        "depth=beach.dep", "spectrum=beach.spc", "ni=" + std::to_string(cells_i), "nj=" + std::to_string(cells_j),
        "dx=10", "depths=plane:20.05,-0.01,0", "freq_range=0.06,0.02,8", "nd=35", stamps, "hs=1.5", "tp=8",
        "dir=20"};
    if (!run_tool(folder.path(), words)) {
      std::cerr << "wave_plane_beach: the case tool failed: " << XUR_WAVE_CASE_TOOL << "\n";
      return 1;
    }
    {
      // iprp icur ibk irs kout ibnd iwet ibf iark iarkr akap bf ark arkr iwvbk
      // nonln igrav irunup imud iwnd isolv inolu iproc iview iroll
      std::ofstream opt(folder.path() / "beach.opt");
      opt << "1 0 2 1 0 0 0 0 0 0 0.0 0.0 0.0 0.0 2 0 0 0 0 0 " << isolv << " 0 0 0 0\n0\n";
      std::ofstream sim(folder.path() / "beach.sim");
      sim << "XUR       0.0 0.0 0.0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\n";
      if (!opt || !sim) {
        std::cerr << "wave_plane_beach: cannot write the case files\n";
        return 1;
      }
    }

    null_buffer discard;
    std::ostream quiet(&discard);
    std::istringstream no_input;
    auto run = std::make_unique<xur::model_run>();
    run->diag.console.out = &quiet;
    run->diag.console.in = &no_input;
    const fs::path old_cwd = fs::current_path();
    fs::current_path(folder.path());
    run->diag.diag_file = (folder.path() / "XUR_DIAG.txt").string();
    if (!xur::diag_create(run->diag)) {
      std::cerr << "wave_plane_beach: cannot create " << run->diag.diag_file << "\n";
      return 1;
    }
    run->control.run_mode = 1;
    run->control.wave_flag = true;
    run->files.wave_path = folder.path().string() + "/";
    run->files.wave_sim_file = "beach.sim";
    double seconds = 0.0;
    try {
      const auto start = std::chrono::steady_clock::now();
      xur::wave_model_run(*run);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } catch (const xur::fatal_stop&) {
      fs::current_path(old_cwd);
      std::cerr << "wave_plane_beach: the run stopped; the end of its diagnostic file:\n"
                << tail(run->diag.diag_file, 40);
      return 1;
    }
    fs::current_path(old_cwd);
    const int cells = cells_i * cells_j;
    const double rate = seconds > 0.0 ? static_cast<double>(cells) * records / seconds : 0.0;
    std::printf("cells=%d directions=35 frequencies=%d spectra=%d seconds=%.3f cells_per_second=%.0f"
                " peak_rss_mib=%.1f\n",
                cells, run->wave.pass.nf, records, seconds, rate, peak_rss_mib());
  } catch (const std::exception& e) {
    std::cerr << "wave_plane_beach: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
