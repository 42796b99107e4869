// closed_basin: times the flow model's time loop on a closed basin of
// 250 x 250 cells of 100 m (or N x N with --cells=N), 10 m deep, started from the first seiche mode
// in both directions (level 0.1 cos(pi x / L) cos(pi y / W) m), with the
// default numerics and a step of 30 s.
//
// Usage: closed_basin [--sediment[=FORMULA] | --two-classes] [--salinity] [--met]
//                     [--cells=N] [--levels=FILE] [steps]      (20 steps by default)
//
// --sediment switches sediment transport on in the same case (one class
// of 0.2 mm, CONSTANT_GRAIN_SIZE 0.2, every other sediment setting at its
// default), so that each step also runs the sediment step; =FORMULA names
// the TRANSPORT_FORMULA word (LUND-ORVA, VAN_RIJN, WATANABE, SOULSBY, WU),
// LUND-ORVA by default. --two-classes does the same with two classes, 0.2
// and 0.5 mm half and half, so that each step also sorts the bed: the
// mixing layer, the bed composition in every outer iteration and the layer
// stack. --salinity switches salinity transport on (35 ppt everywhere,
// every salinity setting at its default), so that each step also runs the
// salinity step.
// --met adds the per-step meteorological sources at once, in the LAGRANGIAN
// frame: three met stations, a single file of wind and pressure on a 1 km
// wind grid covering the basin and its ghosts (a snapshot every 3 minutes,
// so that some fall due while the steps are timed) and a pressure curve. A
// wind curve cannot join them: it names its file in the same setting as the
// gridded file.
// --cells=N sets the cells per side (10 to 2000; the forcing files of --met
// cover the 250-cell basin only). --levels=FILE writes, after the steps,
// the water level of every active cell (m, one a line in cell order, nine
// significant digits) to FILE, so that two builds can be compared.
//
// It makes its grid and card file in a temporary folder with the fixture
// tool, runs the card reader and the start state, then times the given
// number of steps of the time loop and prints one line:
//   cells=62500 steps=20 outer_iterations=N seconds=S cell_steps_per_second=R peak_rss_mib=M
// and with --sediment also transport_formula=F (its code, 1 to 5) and
// sed_outer_iterations=N, with --salinity also salinity=on and with --met
// met=on, before seconds.
// seconds is the wall time of the steps alone; outer_iterations the outer
// iterations the hydrodynamic steps ran, sed_outer_iterations those of the
// sediment steps; peak_rss_mib the peak resident
// memory of the whole process. The run's console is discarded; its
// diagnostic file is shown when the run stops on an error.

#include <algorithm>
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
using bench::parse_count;
using bench::peak_rss_mib;
using bench::tail;
using bench::temp_folder;

constexpr int cell_size = 100;     // m
constexpr int depth = 10;          // m
constexpr int time_step = 30;      // s
constexpr double amplitude = 0.1;  // m
constexpr double pi = 3.14159265358979323846;

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The outer iterations of the step just taken: the step leaves its
// iteration counter at the converged iteration, or one past the limit when
// the iterations ran out.
int outer_iterations(const xur::model_run& run) {
  return std::max(0, std::min(run.clock.iteration, run.hydro.settings.hydro_max_iter));
}

int usage_error() {
  std::cerr << "usage: closed_basin [--sediment[=FORMULA] | --two-classes] [--salinity] [--met] [--cells=N]"
               " [--levels=FILE] [steps]   (steps: a count of at least 1, default 20; N: 10 to 2000)\n";
  return 2;
}

// A two-point curve file holding `value` from 0 h to 1000 h.
void write_curve(const fs::path& file, double value) {
  std::ofstream out(file);
  out << "XYS 1 2\n0 " << value << "\n1000 " << value << "\n";
}

// The meteorological files beside the card file and their cards.
std::string met_cards(const fs::path& folder, int steps) {
  write_curve(folder / "pressure.xys", 100825.0);
  std::ostringstream cards;
  cards << "WIND_REFERENCE_FRAME LAGRANGIAN\nATM_PRESSURE_CURVE " << (folder / "pressure.xys").string() << "\n";
  const double stations[3][3] = {{5000.0, 5000.0, 6.0}, {20000.0, 8000.0, 9.0}, {12000.0, 22000.0, 7.0}};
  for (int s = 0; s < 3; ++s) {
    const std::string n = std::to_string(s + 1);
    write_curve(folder / ("st" + n + "_speed.xys"), stations[s][2]);
    write_curve(folder / ("st" + n + "_dir.xys"), 200.0 + 30.0 * s);
    cards << "MET_STATION_BEGIN\nNAME st" << n << "\nWIND_SPEED_CURVE " << (folder / ("st" + n + "_speed.xys")).string()
          << "\nWIND_DIRECTION_CURVE " << (folder / ("st" + n + "_dir.xys")).string() << "\nCOORDINATES "
          << stations[s][0] << " " << stations[s][1] << "\nMET_STATION_END\n";
  }
  // 28 x 28 nodes from -1 km to 26 km; x value, y value and pressure per
  // node, row by row from the top; one snapshot per 3 min of the run.
  const int nodes = 28, snapshots = std::min(steps * time_step / 180 + 2, 400);
  std::ofstream single(folder / "wind_pressure.dat");
  for (int k = 0; k < snapshots; ++k) {
    for (int row = 0; row < nodes; ++row) {
      for (int col = 0; col < nodes; ++col) {
        const double x = -1000.0 + 1000.0 * col;
        single << 5.0 + 0.01 * k << " " << 2.0 << " " << 101325.0 - 0.02 * x << "\n";
      }
    }
  }
  cards << "WIND_PRESSURE_SINGLE_FILE " << (folder / "wind_pressure.dat").string()
        << "\nWIND_GRID_PARAMETERS 28 28 26000 -1000 1000 1000\nWIND_TIME_INCREMENT 0.05 hrs\n";
  return cards.str();
}

}  // namespace

int main(int argc, char** argv) {
  int steps = 20;
  bool sediment = false, two_classes = false, salinity = false, met = false;
  std::string formula, levels_file;
  int cells_i = 250;
  int arg = 1;
  for (; arg < argc; ++arg) {
    const std::string flag = argv[arg];
    if (flag == "--two-classes") {
      sediment = two_classes = true;
    } else if (flag == "--sediment") {
      sediment = true;
    } else if (flag.rfind("--sediment=", 0) == 0) {
      sediment = true;
      formula = flag.substr(11);
    } else if (flag == "--salinity") {
      salinity = true;
    } else if (flag == "--met") {
      met = true;
    } else if (flag.rfind("--cells=", 0) == 0) {
      if (!parse_count(flag.c_str() + 8, 10, 2000, cells_i)) return usage_error();
    } else if (flag.rfind("--levels=", 0) == 0 && flag.size() > 9) {
      levels_file = flag.substr(9);
    } else if (flag.rfind("--", 0) == 0) {
      return usage_error();
    } else {
      break;
    }
  }
  if (argc - arg > 1) return usage_error();
  if (arg < argc && !parse_count(argv[arg], 1, 1000000, steps)) return usage_error();
  const int cells_j = cells_i;

  try {
    const temp_folder folder;
    const std::vector<std::string> grid = {
        "out=basin_grid.h5", "ni=" + std::to_string(cells_i), "nj=" + std::to_string(cells_j),
        "dx=" + std::to_string(cell_size), "dy=" + std::to_string(cell_size),
        "depth=const:" + std::to_string(depth), "cards=basin_grid.cards"};
    if (!bench::run_tool(XUR_GRID_TOOL, folder.path(), grid)) {
      std::cerr << "closed_basin: the grid tool failed: " << XUR_GRID_TOOL << "\n";
      return 1;
    }
    const fs::path card_file = folder.path() / "basin.xrcards";
    {
      std::ofstream cards(card_file);
      cards << read_file(folder.path() / "basin_grid.cards")
            << "HYDRO_TIMESTEP " << time_step << " sec\n"
            << "DURATION_RUN " << static_cast<long long>(steps) * time_step << " sec\n";
      if (two_classes) {
        cards << "CALC_SEDIMENT_TRANSPORT ON\nMULTIPLE_GRAIN_SIZES 2 0.2 0.5\n"
              << "SEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\n";
      } else if (sediment) {
        cards << "CALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\n";
      }
      if (!formula.empty()) cards << "TRANSPORT_FORMULA " << formula << "\n";
      if (salinity) cards << "CALC_SALINITY ON\n";
      if (met) cards << met_cards(folder.path(), steps);
      cards << "END_PARAMETERS\n";
      if (!cards) {
        std::cerr << "closed_basin: cannot write " << card_file << "\n";
        return 1;
      }
    }

    bench::quiet_console console;
    auto run = std::make_unique<xur::model_run>();
    console.attach(*run);
    try {
      if (!bench::open_card_run(*run, card_file, "closed_basin")) return 1;
      const double length = cells_i * cell_size, width = cells_j * cell_size;  // m
      xur::driver_options options;
      options.start_level = [length, width](double x, double y, double) {
        return amplitude * std::cos(pi * x / length) * std::cos(pi * y / width);
      };
      xur::flow_start(*run, options);

      long long iterations = 0, sed_iterations = 0;
      const auto start = std::chrono::steady_clock::now();
      for (int n = 0; n < steps; ++n) {
        xur::flow_time_step(*run);
        iterations += outer_iterations(*run);
        sed_iterations += run->sediment.settings.outer_iterations;
      }
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!levels_file.empty()) {
        std::ofstream out(levels_file);
        out.precision(9);
        for (int i = 1; i <= run->geometry.ncells; ++i) out << run->flow.p(i) * 0.101936795f << "\n";
        if (!out) {
          std::cerr << "closed_basin: cannot write " << levels_file << "\n";
          return 1;
        }
      }
      xur::flow_end(*run);

      const int cells = run->geometry.ncells;
      const double rate = seconds > 0.0 ? static_cast<double>(cells) * steps / seconds : 0.0;
      std::string sed_part = sediment ? " transport_formula=" +
                                                  std::to_string(run->sediment.settings.transport_formula) +
                                                  " sed_outer_iterations=" + std::to_string(sed_iterations)
                                            : "";
      if (salinity) sed_part += " salinity=on";
      if (met) sed_part += " met=on";
      std::printf("cells=%d steps=%d outer_iterations=%lld%s seconds=%.3f cell_steps_per_second=%.0f"
                  " peak_rss_mib=%.1f\n",
                  cells, steps, iterations, sed_part.c_str(), seconds, rate, peak_rss_mib());
    } catch (const xur::fatal_stop&) {
      std::cerr << "closed_basin: the run stopped; the end of its diagnostic file:\n"
                << tail(run->diag.diag_file, 40);
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "closed_basin: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
