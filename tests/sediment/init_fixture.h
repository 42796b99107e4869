#pragma once
// A captured sediment run on a row of hand-made cells, initialised from
// card text, with scalar datasets written beside the cards.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "sediment/sed_fixture.h"
#include "sediment/sed_init.h"

namespace xur::test {

inline ::testing::AssertionResult near_rel(double got, double want, double rel) {
  if (std::fabs(got - want) <= rel * std::fabs(want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " is not " << want << " within " << rel << " relative";
}

// A row of n active cells (grid-file cell i is active cell i) with two
// ghost cells, the bed at -2 m, 2 m of water, flow only.
struct init_run : test::sed_run {
  explicit init_run(int ncells = 4) {
    grid_geometry& g = run->geometry;
    g.ncells = ncells;
    g.ncellsD = ncells + 2;
    g.ncellsfull = ncells;
    g.full2active.resize(ncells);
    for (int i = 1; i <= ncells; ++i) g.full2active(i) = i;
    g.zb.resize(g.ncellsD, -2.0f);
    run->flow_constants.water_density = 1025.0f;
    run->flow_constants.kin_viscosity = 1.1812e-6f;
    run->flow.h.resize(g.ncellsD, 2.0f);
    run->control.run_mode = mode_flow_alone;
    run->clock.time_order = 1;
  }
  void init(const std::string& cards) {
    read("CALC_SEDIMENT_TRANSPORT ON\n" + cards);
    sed_init(*run);
  }
  bool init_stops(const std::string& cards) {
    try {
      init(cards);
    } catch (const fatal_stop&) {
      return true;
    }
    return false;
  }
  sed_class_props& props() { return run->sediment.classes; }
  sed_conc_state& conc() { return run->sediment.conc; }
  sed_bed_state& bed() { return run->sediment.bed; }

  // A model data file beside the cards with scalar datasets of one value
  // per grid-file cell.
  void write_datasets(const std::vector<std::pair<std::string, std::vector<real>>>& sets) {
    hid_t file = -1, st = -1, dset = -1;
    int s = -1;
    nl_create_file(run->files.grid_file, 1, file, st);
    ASSERT_GE(st, 0);
    for (const auto& [path, values] : sets) {
      nl_create_scalar_dataset(file, path, "m", "Hours", -1, dset, st);
      ASSERT_GE(st, 0);
      nl_write_scalar_timestep_float(dset, 0.0, static_cast<int>(values.size()), nl_span<const real>(values), s);
      ASSERT_GE(s, 0);
      nl_close_group(dset, s);
    }
    nl_close_file(file, s);
  }
};

}  // namespace xur::test
