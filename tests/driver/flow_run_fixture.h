#pragma once
// A flow run in the test's process: its console and diagnostic file are
// captured, its card file lies in a scratch folder.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "frame/diag.h"
#include "run/model_run.h"
#include "support/test_support.h"

namespace xur::test {

struct flow_run_fixture : ::testing::Test {
  scratch_dir dir{"flowrun"};
  std::istringstream in;
  std::ostringstream out;
  std::unique_ptr<model_run> run = std::make_unique<model_run>();

  // Also starts a fresh run in the same folder when a test calls it again.
  void SetUp() override {
    run = std::make_unique<model_run>();
    out.str("");
    run->diag.console.in = &in;
    run->diag.console.out = &out;
    run->diag.diag_file = dir.file("XUR_DIAG.txt");
    ASSERT_TRUE(diag_create(run->diag));
    run->control.flow_flag = true;
    run->control.run_mode = 2;
    run->files.flow_path = dir.path() + "/";
    run->files.project_name = "case";
    run->files.card_file = dir.file("case.xrcards");
    run->files.telescoping_file = dir.file("case.tel");
  }
  // The card file: the lines of a small grid made for the run, then `text`.
  void cards(const std::string& text) { dir.write("case.xrcards", make_grid(dir) + text); }
  // The same on a grid of the fixture tool's shape words.
  void cards(const std::vector<std::string>& shape, const std::string& text) {
    dir.write("case.xrcards", make_grid(dir, "case", shape) + text);
  }

  std::vector<std::string> console() const { return split_lines(out.str()); }
  std::vector<std::string> file() const { return read_lines(run->diag.diag_file); }
  int count(const std::string& line) const {
    int n = 0;
    for (const auto& l : console()) n += l == line;
    return n;
  }
};

}  // namespace xur::test
