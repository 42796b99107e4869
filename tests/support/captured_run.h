#pragma once
// A run in the test's own process, the one captured-run fixture the tests
// share: its console is captured, its diagnostic file and any files of the
// case lie in a fresh scratch folder. Tests hold one or derive their own
// fixture from it.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/driver_options.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "support/diag_capture.h"
#include "support/test_support.h"

namespace xur::test {

struct captured_run {
  scratch_dir dir;
  captured_console console;
  std::unique_ptr<model_run> run;
  driver_options options;  // what the test hands the driver beside the cards (a start level)

  explicit captured_run(const std::string& tag = "run") : dir(tag) { restart(); }

  // A fresh run object in the same folder: empty console, new diagnostic
  // file, no driver options.
  void restart() {
    run = std::make_unique<model_run>();
    options = {};
    console.out.str("");
    capture(*run);
  }
  // Points a run's console and diagnostic file here; the file starts afresh.
  void capture(model_run& r) {
    r.diag.console = console.io();
    r.diag.diag_file = dir.file("XUR_DIAG.txt");
    if (!diag_create(r.diag)) throw std::runtime_error("cannot create " + r.diag.diag_file);
  }

  std::vector<std::string> lines() const { return console.lines(); }
  std::vector<std::string> file() const { return read_lines(run->diag.diag_file); }
  // True when `expected` stands in the console output as consecutive lines.
  bool console_has(const std::vector<std::string>& expected) const { return console.has(expected); }
  // How often `line` stands in the console output.
  int count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines()) n += l == line;
    return n;
  }
};

}  // namespace xur::test
