#pragma once
// Flow runs with salinity on grids of the fixture tool, and the model data
// files they read: boundary strings with their salinity series, and scalar
// datasets of one value per grid-file cell.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "frame/diag.h"
#include "run/model_run.h"

namespace xur::test {

// One boundary string of an identification file: group Strings/<name> with
// its cells and its salinity series (no series when times is empty).
struct sal_string {
  std::string name;
  std::vector<int> cells;
  std::vector<real> times, values;
};

inline void write_strings(const std::string& file, const std::vector<sal_string>& strings) {
  hid_t f = -1, st = -1, top = -1;
  int s = 0;
  nl_create_file(file, 1, f, st);
  ASSERT_GE(st, 0);
  nl_create_generic_group(f, "Strings", top, st);
  ASSERT_GE(st, 0);
  for (const sal_string& str : strings) {
    hid_t group = -1;
    nl_create_generic_group(top, str.name, group, st);
    ASSERT_GE(st, 0);
    nl_prop_write_int(group, "Cells", static_cast<int>(str.cells.size()), nl_span<const int>(str.cells), -1, s);
    ASSERT_GE(s, 0);
    if (!str.times.empty()) {
      const int n = static_cast<int>(str.times.size());
      nl_write_property_float(group, "Sal_Times", n, nl_span<const real>(str.times), -1, s);
      nl_write_property_float(group, "Salinity", n, nl_span<const real>(str.values), -1, s);
      ASSERT_GE(s, 0);
    }
    nl_close_group(group, s);
  }
  nl_close_group(top, s);
  nl_close_file(f, s);
}

// A model data file with one scalar dataset at `path`, one time step.
inline void write_dataset(const std::string& file, const std::string& path, const std::vector<real>& values) {
  hid_t f = -1, st = -1, dset = -1;
  int s = -1;
  nl_create_file(file, 1, f, st);
  ASSERT_GE(st, 0);
  nl_create_scalar_dataset(f, path, "ppt", "Hours", -1, dset, st);
  ASSERT_GE(st, 0);
  nl_write_scalar_timestep_float(dset, 0.0, static_cast<int>(values.size()), nl_span<const real>(values), s);
  ASSERT_GE(s, 0);
  nl_close_group(dset, s);
  nl_close_file(f, s);
}

// A triangle mesh of the fixture tool's mesh words (mesh=, ni=, ...), or a
// telescoping grid of its tel= words, in `dir`, replacing one made before;
// returns its card line.
inline std::string make_mesh(const scratch_dir& dir, const std::vector<std::string>& words) {
  std::string name, card = "GRID_FILE ";
  for (const std::string& w : words) {
    if (w.rfind("mesh=", 0) == 0) name = w.substr(5);
    if (w.rfind("tel=", 0) == 0) name = w.substr(4), card = "TELESCOPING_FILE ";
  }
  std::remove(dir.file(name).c_str());
  std::vector<std::string> argv = {XUR_MAKE_CARTESIAN_GRID};
  argv.insert(argv.end(), words.begin(), words.end());
  const run_result r = run_program(argv, dir.path());
  if (r.status != 0) throw std::runtime_error("make_cartesian_grid failed: " + r.output);
  return card + name + "\n";
}

struct sal_run_fixture : flow_run_fixture {
  grid_geometry& g() { return run->geometry; }
  flow_state& f() { return run->flow; }
  sal_state& sal() { return run->sal_state; }
  sal_params& settings() { return run->sal_params; }

  // Reads the cards of a grid of `shape` (a step of 10 s unless the text
  // gives one) and starts at rest from level 0 (or `level`). A shape that
  // begins with mesh= is a triangle mesh of the fixture tool, one that
  // begins with tel= a telescoping grid.
  // A stop fails the test with the run's console.
  void start(const std::vector<std::string>& shape, const std::string& text,
             const std::function<double(double, double, double)>& level = nullptr) {
    try {
      begin(shape, text, level);
    } catch (const fatal_stop&) {
      FAIL() << "the run stopped:\n" << console.out.str();
    }
  }
  // Whether the run stops (by diag_error or a start-up failure).
  bool stops(const std::vector<std::string>& shape, const std::string& text) {
    try {
      begin(shape, text, nullptr);
    } catch (const fatal_stop&) {
      return true;
    }
    return false;
  }
  void begin(const std::vector<std::string>& shape, const std::string& text,
             const std::function<double(double, double, double)>& level) {
    const bool mesh =
        !shape.empty() && (shape.front().rfind("mesh=", 0) == 0 || shape.front().rfind("tel=", 0) == 0);
    if (mesh) {
      dir.write("case.xrcards", make_mesh(dir, shape) + "HYDRO_TIMESTEP 10\n" + text + "END_PARAMETERS\n");
    } else {
      cards(shape, "HYDRO_TIMESTEP 10\n" + text + "END_PARAMETERS\n");
    }
    options.start_level = level ? level : [](double, double, double) { return 0.0; };
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
  }
  int count_prefix(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  // Salt content sum(h S area) over the wet cells, in double.
  double salt() {
    double m = 0.0;
    for (int i = 1; i <= g().ncells; ++i) {
      if (f().iwet(i) == 1) m += static_cast<double>(f().h(i)) * sal().sal(i) * g().areap(i);
    }
    return m;
  }
};

}  // namespace xur::test
