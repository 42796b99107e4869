// tidal_inlet: the outer iterations a tidal run needs, against the same run
// forced to iterate to the cap, on an unstructured triangle mesh.
//
// The mesh: 64 x 48 squares of 250 m, each split into two triangles, with a
// barrier two squares thick at 6 km from the open west side that leaves a
// 500 m inlet in its middle: 5,960 triangles. The bed falls from 12 m deep
// at the west side to 1.5 m above still water at the east side, so that the
// flats of the bay behind the barrier flood and dry. A harmonic tide of 1 m
// (28.984 degrees an hour) drives the west side after a ramp of 6 h; the
// run lasts 2 days at a step of 300 s, every other setting at its default.
//
// Usage: tidal_inlet [--hours=H] [--cap=N]
//   --hours  the length of the run (1 to 48, default 48)
//   --cap    the outer-iteration cap (the card HYDRO_MAX_ITERATIONS);
//            without it the cap derived from the cell count (20)
//
// Both runs step side by side, each in its own folder; the levels of the
// cells wet in both are compared after every step. One line:
//   cells=5960 steps=576 cap=20 outer_iterations=N to_cap_outer_iterations=M
//   mean_iterations=A to_cap_mean_iterations=B max_level_difference_mm=D
//   wet_state_differences=W seconds=S to_cap_seconds=T peak_rss_mib=R
// where seconds is the wall time of the steps of each run alone.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/flow_driver.h"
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

constexpr int time_step = 300;  // s

int usage_error() {
  std::cerr << "usage: tidal_inlet [--hours=H] [--cap=N]   (H: 1 to 48, default 48; N: 1 to 1000)\n";
  return 2;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes the mesh and the card file in `folder`; the card file's path, or
// an empty path when the grid tool failed.
fs::path make_case(const fs::path& folder, int hours, int cap) {
  const std::vector<std::string> mesh = {"mesh=inlet.2dm",    "ni=64",          "nj=48",
                                         "dx=250",            "dy=250",         "depth=plane:12,-0.00084375,0",
                                         "tri=1:64,1:48",     "land=24:25,1:23", "land=24:25,26:48",
                                         "nodestring=west",   "cards=inlet.cards"};
  if (!bench::run_tool(XUR_GRID_TOOL, folder, mesh)) return {};
  const fs::path card_file = folder / "inlet.xrcards";
  std::ofstream cards(card_file);
  cards << read_file(folder / "inlet.cards") << "HYDRO_TIMESTEP " << time_step << " sec\nDURATION_RUN " << hours
        << " hrs\nDURATION_RAMP 6 hrs\n";
  if (cap > 0) cards << "HYDRO_MAX_ITERATIONS " << cap << "\n";
  cards << "BOUNDARY_BEGIN\nNODESTRING inlet.2dm 1\nHARMONIC_BEGIN\nHARMONIC 28.984 1.0 0.0\nHARMONIC_END\n"
           "BOUNDARY_END\nEND_PARAMETERS\n";
  return cards ? card_file : fs::path{};
}

// One of the two runs: its folder, console, run and figures.
struct inlet_run {
  temp_folder folder;
  bench::quiet_console console;
  std::unique_ptr<xur::model_run> run = std::make_unique<xur::model_run>();
  long long iterations = 0;
  double seconds = 0.0;

  bool start(int hours, int cap, bool to_cap) {
    const fs::path card_file = make_case(folder.path(), hours, cap);
    if (card_file.empty()) {
      std::cerr << "tidal_inlet: the grid tool failed: " << XUR_GRID_TOOL << "\n";
      return false;
    }
    console.attach(*run);
    if (!bench::open_card_run(*run, card_file, "tidal_inlet")) return false;
    xur::driver_options options;
    options.start_level = [](double, double, double) { return 0.0; };
    xur::flow_start(*run, options);
    run->hydro.settings.outer_to_cap = to_cap;
    return true;
  }

  void step() {
    const auto start = std::chrono::steady_clock::now();
    xur::flow_time_step(*run);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    iterations += std::max(0, std::min(run->clock.iteration, run->hydro.settings.hydro_max_iter));
  }
};

}  // namespace

int main(int argc, char** argv) {
  int hours = 48, cap = 0;
  for (int arg = 1; arg < argc; ++arg) {
    const std::string flag = argv[arg];
    if (flag.rfind("--hours=", 0) == 0) {
      if (!parse_count(flag.c_str() + 8, 1, 48, hours)) return usage_error();
    } else if (flag.rfind("--cap=", 0) == 0) {
      if (!parse_count(flag.c_str() + 6, 1, 1000, cap)) return usage_error();
    } else {
      return usage_error();
    }
  }

  try {
    inlet_run adaptive, to_cap;
    const xur::model_run* current = nullptr;
    try {
      current = adaptive.run.get();
      if (!adaptive.start(hours, cap, false)) return 1;
      current = to_cap.run.get();
      if (!to_cap.start(hours, cap, true)) return 1;

      const int steps = hours * 3600 / time_step;
      const xur::model_run& a = *adaptive.run;
      const xur::model_run& b = *to_cap.run;
      double worst = 0.0;
      long long wet_differences = 0;
      for (int n = 0; n < steps; ++n) {
        current = adaptive.run.get();
        adaptive.step();
        current = to_cap.run.get();
        to_cap.step();
        for (int i = 1; i <= a.geometry.ncells; ++i) {
          if (a.flow.iwet(i) != b.flow.iwet(i)) {
            ++wet_differences;
          } else if (a.flow.iwet(i) != 0) {
            worst = std::max(worst, std::fabs(static_cast<double>(a.flow.p(i)) - b.flow.p(i)) * 0.101936795);
          }
        }
      }
      current = nullptr;
      xur::flow_end(*adaptive.run);
      xur::flow_end(*to_cap.run);

      std::printf(
          "cells=%d steps=%d cap=%d outer_iterations=%lld to_cap_outer_iterations=%lld mean_iterations=%.2f"
          " to_cap_mean_iterations=%.2f max_level_difference_mm=%.3f wet_state_differences=%lld seconds=%.3f"
          " to_cap_seconds=%.3f peak_rss_mib=%.1f\n",
          a.geometry.ncells, steps, a.hydro.settings.hydro_max_iter, adaptive.iterations, to_cap.iterations,
          static_cast<double>(adaptive.iterations) / steps, static_cast<double>(to_cap.iterations) / steps,
          worst * 1000.0, wet_differences, adaptive.seconds, to_cap.seconds, peak_rss_mib());
    } catch (const xur::fatal_stop&) {
      std::cerr << "tidal_inlet: a run stopped";
      if (current != nullptr) std::cerr << "; the end of its diagnostic file:\n" << tail(current->diag.diag_file, 40);
      std::cerr << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "tidal_inlet: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
