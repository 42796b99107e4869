#pragma once
// A flow run of the driver in the test's process: the captured run with
// its card file and a small grid made for it in the run's scratch folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/test_support.h"

namespace xur::test {

struct flow_run_fixture : ::testing::Test, captured_run {
  flow_run_fixture() : captured_run("flowrun") {}

  // Also starts a fresh run in the same folder when a test calls it again.
  void SetUp() override {
    restart();
    run->control.flow_flag = true;
    run->control.run_mode = mode_flow_alone;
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
};

// The grid of examples/closed_basin: a sloping basin with an island.
inline const std::vector<std::string> closed_basin_grid = {"ni=100", "nj=10", "dx=100", "dy=100",
                                                          "depth=plane:8,0.0004,0", "land=48:52,4:7"};

}  // namespace xur::test
