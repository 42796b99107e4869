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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "run/model_run.h"
#include "wave/driver/wave_run.h"
#include "../support/bench_support.h"

namespace {

namespace fs = std::filesystem;
using bench::null_buffer;
using bench::parse_count;
using bench::peak_rss_mib;
using bench::tail;
using bench::temp_folder;

constexpr int cells_i = 200;
constexpr int cells_j = 200;

int usage_error() {
  std::cerr << "usage: wave_plane_beach [records [isolv]]   (records 1 to 100, default 3; isolv 0, 1 or 2)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int records = 3, isolv = 0;
  if (argc > 3) return usage_error();
  if (argc >= 2 && !parse_count(argv[1], 1, 100, records)) return usage_error();
  if (argc == 3 && !parse_count(argv[2], 0, 2, isolv)) return usage_error();

  try {
    const temp_folder folder;
    std::string stamps = "stamps=";
    for (int n = 1; n <= records; ++n) stamps += (n > 1 ? "," : "") + std::to_string(n);
    // Depth 20 - 0.1 (i - 1) m at the cell centres x = (i - 1/2) 10 m.
    const std::vector<std::string> words = {
        "depth=beach.dep", "spectrum=beach.spc", "ni=" + std::to_string(cells_i), "nj=" + std::to_string(cells_j),
        "dx=10", "depths=plane:20.05,-0.01,0", "freq_range=0.06,0.02,8", "nd=35", stamps, "hs=1.5", "tp=8",
        "dir=20"};
    if (!bench::run_tool(XUR_WAVE_CASE_TOOL, folder.path(), words)) {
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
    run->control.run_mode = xur::mode_wave_alone;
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
