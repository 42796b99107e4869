#pragma once
// A run object holding one pass of the wave model, filled by hand the way
// the wave driver fills it before the march: a pass grid of ni x nj cells
// of one depth, its frequencies and direction bins, and the column state
// fitted to it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "run/model_run.h"
#include "support/diag_capture.h"
#include "support/test_support.h"
#include "wave/physics/column_state.h"
#include "wave/physics/radstress_work.h"

namespace xur::test {

inline const double pi = std::acos(-1.0);

struct pass_fixture {
  std::unique_ptr<model_run> run = std::make_unique<model_run>();

  pass_fixture(int ni, int nj, real depth) {
    wave_model& w = run->wave;
    w.grid.ni = ni;
    w.grid.nj = nj;
    w.grid.dx = 10.0f;
    w.pass.depth_oriented.resize(ni, nj, depth);
    w.pass.dx_oriented.resize(ni, 10.0f);
    w.pass.dy_oriented.resize(nj, 10.0f);
    w.pass.cell_type.resize(ni, nj, cell_water);
    w.pass.row_energy.resize(nj, 1.0f);
    w.pass.row_dir_shift.resize(nj, 0.0f);
    w.results.brk_flag.resize(ni, nj);
    w.results.brk_diss.resize(ni, nj);
    start_radstress_pass(*run);
    set_freqs({0.1f});
    set_bins(1, {0.0});
  }

  wave_pass& pass() { return run->wave.pass; }
  wave_column_state& col() { return run->wave_column; }
  int nj() const { return run->wave.grid.nj; }

  // Frequencies in Hz.
  void set_freqs(const std::vector<real>& f) {
    pass().nf = static_cast<int>(f.size());
    for (int l = 1; l <= pass().nf; ++l) pass().freq(l) = f[static_cast<std::size_t>(l - 1)];
    fit();
  }
  // Bins d1, d1 + 1, ... pointing at the given angles (degrees).
  void set_bins(int d1, const std::vector<double>& degrees) {
    pass().dir_first = d1;
    pass().dir_last = d1 + static_cast<int>(degrees.size()) - 1;
    for (int d = d1; d <= pass().dir_last; ++d) {
      const double t = degrees[static_cast<std::size_t>(d - d1)] * pi / 180.0;
      pass().dir_cos(d) = static_cast<real>(std::cos(t));
      pass().dir_sin(d) = static_cast<real>(std::sin(t));
    }
    fit();
  }
  void fit() { fit_column_state(col(), nj(), pass().nf, pass().dir_last); }
};

// The lines of numbers that the reference script prints for `mode`, each
// split into words. Empty when Debian's python3 with numpy is missing (the
// caller then skips); a script that fails is a test failure.
inline std::vector<std::vector<std::string>> reference_lines(const std::string& mode) {
  std::vector<std::vector<std::string>> out;
  if (!have_python_h5py()) return out;
  const run_result r = run_program(
      {python3, std::string(XUR_SOURCE_DIR) + "/tests/wave/physics/wave_reference.py", mode}, ".");
  if (r.status != 0) {
    ADD_FAILURE() << "wave_reference.py " << mode << ":\n" << r.output;
    return out;
  }
  for (const std::string& line : split_lines(r.output)) {
    if (auto words = tokens(line); !words.empty()) out.push_back(words);
  }
  return out;
}

}  // namespace xur::test
