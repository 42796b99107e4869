#pragma once
// A run of project "bay" on the hand grid (grid-file cells 1 to 6, cell 3
// land) in a scratch folder, for the observation cells and save points:
// output cards are read from a text, and the flow fields hold values that
// tell the cells apart (u = cell / 10, v = -cell / 100, eta = cell,
// h = 2 x cell).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/card_values.h"
#include "output/out_cards.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/hand_grid.h"
#include "support/test_support.h"

namespace xur::test {

struct point_run : ::testing::Test, captured_run {
  point_run() : captured_run("points") { set_up(); }
  // A fresh run in the same folder.
  void fresh() {
    restart();
    set_up();
  }
  void set_up() {
    fill_hand_grid(run->grid, run->geometry);
    run->files.flow_path = dir.path() + "/";
    run->files.project_name = "bay";
    run->clock.dt = 10.0f;
    run->clock.dt_base = 10.0;
    flow_state& f = run->flow;
    const int n = run->geometry.ncellsD;
    for (auto* a : {&f.u, &f.v, &f.eta, &f.h, &f.us, &f.vs}) *a = array1<real>(n, 0.0f);
    f.iwet = array1<int>(n, 1);
    for (int i = 1; i <= n; ++i) {
      f.u(i) = i / 10.0f;
      f.v(i) = -i / 100.0f;
      f.eta(i) = static_cast<real>(i);
      f.h(i) = 2.0f * i;
    }
    out_default(*run);
  }
  // Offers each line of `text` to the output cards.
  void cards(const std::string& text) {
    card_stream c;
    c.open_text(text, "bay.xrcards");
    while (c.next_line()) {
      const std::string keyword = c.keyword();
      if (!keyword.empty()) out_cards(*run, c, keyword);
    }
  }
  // Sets the model time (s), as the time loop keeps it.
  void at(real seconds) {
    run->clock.time_dp = seconds;
    run->clock.time = seconds;
    run->clock.time_hours = seconds / 3600.0f;
  }
  std::vector<std::string> read(const std::string& name) const { return read_lines(dir.file(name)); }
};

}  // namespace xur::test
