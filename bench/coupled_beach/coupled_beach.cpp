// coupled_beach: times a coupled run (the wave model run in the same
// process) on the oblique case of examples/coupled_beach at four times its
// cells: a plane beach of 180 x 20 cells of 2.5 m, 8 m deep at the offshore
// column and rising 0.05 m a column to dry land, the flow cells' centres on
// the wave grid's points. Waves of Hs 1.0 m at 0.10 Hz come in at 30 degrees
// (all energy in direction bin 24), the surface roller is on, rows 1 and 20
// are cross-shore strings and the other sides closed. The waves exchange
// every quarter hour and are ramped up over the first half hour; the step
// is 5 s.
//
// Usage: coupled_beach [hours]   (1 h by default; quarter hours from 0.25
//                                up to 2 h: the spectrum file holds 8)
//
// It writes the case with the fixture tools into a temporary folder, runs
// the card reader, the start state (with the first wave run and the
// interpolation coefficients) and every step of the time loop in this
// process, and prints one line:
//   flow_cells=N wave_points=M steps=S exchanges=E seconds=T wave_seconds=W transfer_seconds=X peak_rss_mib=R
// seconds is the wall time of the whole run from the card reader to the
// last step; wave_seconds the part of it spent in the wave model's runs and
// the roller solves; transfer_seconds the part spent in the transfers
// between the grids (flow to wave, and wave to flow without the roller
// solve inside it); exchanges the exchanges of the time loop (the wave run
// of the start state not counted); peak_rss_mib the peak resident memory of
// the process. The run's console is discarded; its diagnostic file is shown
// when the run stops on an error.
//
// The wave and transfer times are taken by the linker's --wrap of the four
// routines (CMakeLists.txt): each call reaches the timing wrapper below
// first, which calls the real routine.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/flow_driver.h"
#include "driver/model_main.h"
#include "driver/startup.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "../support/bench_support.h"
#include "../support/card_run.h"

namespace {

namespace fs = std::filesystem;
using bench::peak_rss_mib;
using bench::tail;
using bench::temp_folder;
using clock_type = std::chrono::steady_clock;

constexpr int cells_i = 180;
constexpr int cells_j = 20;

// Seconds spent in the wrapped routines; a roller solve runs inside the
// wave-to-flow transfer and is counted as wave time only.
struct coupling_timers {
  double wave = 0.0;
  double roller = 0.0;
  double transfer = 0.0;
};
coupling_timers timers;

// Adds the wall time of `call` to `total`.
template <class F>
void timed(double& total, F call) {
  const auto start = clock_type::now();
  call();
  total += std::chrono::duration<double>(clock_type::now() - start).count();
}

int usage_error() {
  std::cerr << "usage: coupled_beach [hours]   (0.25, 0.5, ... 2, default 1)\n";
  return 2;
}

}  // namespace

// The linker sends every call of these routines from the other libraries
// here (--wrap); __real_ names the routine itself.
extern "C" {
void __real__ZN3xur14wave_model_runERNS_9model_runE(xur::model_run& run);
void __real__ZN3xur19interp_wave_to_flowERNS_9model_runE(xur::model_run& run);
void __real__ZN3xur12flwav_interpERNS_9model_runE(xur::model_run& run);
void __real__ZN3xur12roller_solveERNS_9model_runE(xur::model_run& run);

void __wrap__ZN3xur14wave_model_runERNS_9model_runE(xur::model_run& run) {
  timed(timers.wave, [&] { __real__ZN3xur14wave_model_runERNS_9model_runE(run); });
}
void __wrap__ZN3xur19interp_wave_to_flowERNS_9model_runE(xur::model_run& run) {
  timed(timers.transfer, [&] { __real__ZN3xur19interp_wave_to_flowERNS_9model_runE(run); });
}
void __wrap__ZN3xur12flwav_interpERNS_9model_runE(xur::model_run& run) {
  timed(timers.transfer, [&] { __real__ZN3xur12flwav_interpERNS_9model_runE(run); });
}
void __wrap__ZN3xur12roller_solveERNS_9model_runE(xur::model_run& run) {
  timed(timers.roller, [&] { __real__ZN3xur12roller_solveERNS_9model_runE(run); });
}
}

// Hours of model time: whole quarter hours (the steering interval) from
// one to eight.
static bool parse_hours(const char* text, double& hours) {
  char* end = nullptr;
  const double h = std::strtod(text, &end);
  const double quarters = h * 4.0;
  if (end == text || *end != '\0' || !(quarters >= 1.0 && quarters <= 8.0) || quarters != std::floor(quarters)) {
    return false;
  }
  hours = h;
  return true;
}

int main(int argc, char** argv) {
  double hours = 1.0;
  if (argc > 2) return usage_error();
  if (argc == 2 && !parse_hours(argv[1], hours)) return usage_error();

  try {
    const temp_folder folder;
    // Depth 8 - 0.05 (i - 1) m at the cell centres x = (i - 1/2) 2.5 m, on
    // both grids.
    const std::vector<std::string> grid = {"out=beach_grid.h5", "ni=" + std::to_string(cells_i),
                                           "nj=" + std::to_string(cells_j), "dx=2.5", "dy=2.5",
                                           "depth=plane:8.025,-0.02,0", "cards=beach_grid.cards"};
    if (!bench::run_tool(XUR_GRID_TOOL, folder.path(), grid)) {
      std::cerr << "coupled_beach: the grid tool failed: " << XUR_GRID_TOOL << "\n";
      return 1;
    }
    // 4 sqrt(E dtheta df) = 1 m with dtheta = 5 degrees and df = 0.01 Hz.
    const std::vector<std::string> waves = {
        "depth=beach.dep", "spectrum=beach.spc", "ni=" + std::to_string(cells_i), "nj=" + std::to_string(cells_j),
        "dx=2.5", "depths=plane:8.025,-0.02,0", "freqs=0.09,0.10,0.11", "nd=35", "stamps=1,2,3,4,5,6,7,8,9",
        "freq=0.1", "bin=2,24,71.6197"};
    if (!bench::run_tool(XUR_WAVE_CASE_TOOL, folder.path(), waves)) {
      std::cerr << "coupled_beach: the case tool failed: " << XUR_WAVE_CASE_TOOL << "\n";
      return 1;
    }
    const fs::path card_file = folder.path() / "beach.xrcards";
    {
      std::ifstream grid_cards(folder.path() / "beach_grid.cards");
      std::ostringstream grid_text;
      grid_text << grid_cards.rdbuf();
      std::ofstream cards(card_file);
      cards << grid_text.str() << "HYDRO_TIMESTEP 5 sec\nDURATION_RUN " << hours
            << " hrs\nDURATION_RAMP 0.5 hrs\n"
               "WAVE_SIM_FILE beach.sim\nSTEERING_INTERVAL 0.25 hrs\nROLLER ON\n"
               "CROSS_SHORE_CELLSTRING beach.bid 1\nCROSS_SHORE_CELLSTRING beach.bid 2\nEND_PARAMETERS\n";
      std::ofstream bid(folder.path() / "beach.bid");
      bid << "2\n" << cells_i << "\n";
      for (int i = 1; i <= cells_i; ++i) bid << i << (i < cells_i ? " " : "\n");
      bid << cells_i << "\n";
      for (int i = 1; i <= cells_i; ++i) bid << (cells_j - 1) * cells_i + i << (i < cells_i ? " " : "\n");
      std::ofstream opt(folder.path() / "beach.opt");
      opt << "1 !iprp\n2 !ibreak\n1 !irs\n1 !inolu\n0 !iroll\n";
      std::ofstream sim(folder.path() / "beach.sim");
      sim << "XUR       0.0 0.0 0.0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\nNOLU  beach.h5\n";
      if (!cards || !bid || !opt || !sim) {
        std::cerr << "coupled_beach: cannot write the case files\n";
        return 1;
      }
    }

    bench::quiet_console console;
    auto run = std::make_unique<xur::model_run>();
    console.attach(*run);
    try {
      if (!bench::open_card_run(*run, card_file, "coupled_beach")) return 1;
      const auto start = clock_type::now();
      xur::flow_start(*run);
      while (run->clock.duration > run->clock.time) xur::flow_time_step(*run);
      const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
      xur::flow_end(*run);

      std::printf("flow_cells=%d wave_points=%d steps=%d exchanges=%d seconds=%.3f wave_seconds=%.3f"
                  " transfer_seconds=%.3f peak_rss_mib=%.1f\n",
                  run->geometry.ncells, run->coupling.wave_grid.wave_ni * run->coupling.wave_grid.wave_nj, run->clock.ntime,
                  run->control.steering_cycle - 1, seconds, timers.wave + timers.roller,
                  timers.transfer - timers.roller, peak_rss_mib());
    } catch (const xur::fatal_stop&) {
      std::cerr << "coupled_beach: the run stopped; the end of its diagnostic file:\n"
                << tail(run->diag.diag_file, 40);
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "coupled_beach: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
