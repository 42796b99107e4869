#pragma once
// A wave run in the test's process: the captured run, its scratch folder
// also the working folder (the wave model looks for std.dat, struct.dat and
// its counter files there).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "frame/diag.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/test_support.h"
#include "wave/driver/wave_run.h"

namespace xur::test {

// The named options file of the reference case.
inline const char* reference_options =
    "1 !iprp\n2 !ibreak\n1 !irs\n2 !kout\n3 4 5 6\n1 !iarkr\n1 !iark\n0.8 !ark\n0.25 !arkr\n"
    "6.0 !akap\n2.0 !bf\n1 !ibf\n3 !iwvbk\n1 !imud\n0 !iproc\n9 !free\n";

// A depth file of nx x ny cells of `dx` metres, every depth `depth`.
inline std::string flat_depth_file(int nx, int ny, double dx, double depth) {
  std::ostringstream s;
  s << nx << " " << ny << " " << dx << "\n";
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) s << depth << (i + 1 < nx ? " " : "\n");
  }
  return s.str();
}

// sha256sum's lines for the named files of `folder`: the user's files are
// compared by a tool of their own before and after a run.
inline std::string file_hashes(const std::string& folder, const std::vector<std::string>& names) {
  std::string command = "sha256sum";
  for (const std::string& n : names) command += " '" + n + "'";
  const run_result r = run_shell(command, folder);
  EXPECT_EQ(r.status, 0) << r.output;
  return r.output;
}

struct wave_run_fixture : ::testing::Test, captured_run {
  std::filesystem::path old_cwd;

  wave_run_fixture() : captured_run("waverun") {}
  void SetUp() override {
    old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    fresh_run(1);
  }
  void TearDown() override { std::filesystem::current_path(old_cwd); }

  // A new run object of the given run mode, naming <folder>/case.sim.
  void fresh_run(int mode) {
    restart();
    run->control.run_mode = mode;
    run->control.wave_flag = true;
    run->files.wave_path = dir.path() + "/";
    run->files.wave_sim_file = "case.sim";
  }

  // Treats the case's first spectrum as the first call of a coupled run,
  // which returns with the state of its pass.
  int treat_first_spectrum() {
    fresh_run(3);
    run->control.steering_cycle = 1;
    diag_hold(run->diag);
    const int status = run_wave();
    diag_release(run->diag);
    return status;
  }
  // The value of the first console line that begins with `head`, read after it.
  double value_after(const std::string& head) const {
    for (const std::string& l : lines()) {
      if (l.rfind(head, 0) == 0) return std::stod(l.substr(head.size()));
    }
    ADD_FAILURE() << "no line " << head << "\n" << console.out.str();
    return NAN;
  }

  // The reference case: an 8 x 8 grid 5 m deep, a spectrum file with only
  // its header, and the given options file; `sim_lines` add keyword lines
  // to the simulation file.
  void write_case(const std::string& options = reference_options, const std::string& sim_lines = "") {
    dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n" + sim_lines +
                              "NOLU  case.h5\n");
    dir.write("case.dep", flat_depth_file(8, 8, 10.0, 5.0));
    dir.write("case.spc", "3 35\n0.05 0.10 0.15\n");
    dir.write("case.opt", options);
  }

  // Runs the fixture tool in the case folder; its words as on a command line.
  void make_wave_case(const std::vector<std::string>& words) {
    std::vector<std::string> argv = {std::string(XUR_BINARY_DIR) + "/tools/make_wave_case/make_wave_case"};
    argv.insert(argv.end(), words.begin(), words.end());
    const run_result r = run_program(argv, dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
  }

  // Runs the wave model; 1 when it stopped the run.
  int run_wave() {
    try {
      wave_model_run(*run);
    } catch (const fatal_stop&) {
      return 1;
    }
    return 0;
  }

  // Runs /usr/bin/python3 on a script in the case folder; its output.
  std::string python(const std::string& script) {
    dir.write("check.py", script);
    const run_result r = run_shell(std::string(python3) + " check.py", dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
  }
  // Writes an array2 for numpy's loadtxt: one line per i, so that a(i, j) is [i - 1, j - 1].
  void dump(const std::string& name, const array2<real>& a) {
    std::ostringstream s;
    s.precision(9);
    for (int i = 1; i <= a.size1(); ++i) {
      for (int j = 1; j <= a.size2(); ++j) s << a(i, j) << (j < a.size2() ? " " : "\n");
    }
    dir.write(name, s.str());
  }
  using captured_run::console_has;
  // True when `line` stands anywhere in the console output.
  bool console_has(const std::string& line) const {
    const auto c = lines();
    return std::find(c.begin(), c.end(), line) != c.end();
  }
};

// The parameter table of the reference case, as gfortran writes it.
inline const std::vector<std::string> reference_table = {
    " iprp    icur    ibk     irs    kout     ibnd     iwet    ibf     iark    iarkr",
    "  1       0       2       1       2       0       0       1       1       1",
    "",
    " akap    bf      ark     arkr   iwvbk    nonln    igrav   irunup  imud    iwnd",
    " 4.0000  1.0000  0.8000  0.2500   2       0       0       0       1       0",
    "",
    " isolv   inolu   iproc   iview   iroll",
    "  0       0       1       0       0",
    ""};

// Four frequencies (Hz) that the spectrum files of the tests share.
inline const std::vector<double> four_freqs = {0.05, 0.10, 0.15, 0.20};

}  // namespace xur::test
