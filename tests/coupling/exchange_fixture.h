#pragma once
// A coupled run's exchange in the test's process: a flow grid read from its
// card file (made by the fixture tool in the run's folder), and a wave grid
// filled as the first wave model run leaves it (counts, spacings, origin,
// azimuth and depth), ready for steer_setup and the coefficient routines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coupling/exchange_setup.h"
#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"
#include "support/test_support.h"

namespace xur::test {

struct wave_grid_spec {
  int ni = 10, nj = 8;
  real d = 12.0f;  // m, every column and row
  real x0 = 0.0f, y0 = 0.0f, azimuth = 0.0f;
  real depth = 4.0f;  // m, at every point
};

// The wave grid of the linear case: 10 x 8 points of 12 m turned by 10
// degrees, its origin at (20, -25) of the flow grid's frame, so that it
// reaches beyond the west column (the cell string) and beyond the south
// side, and leaves most flow cells outside.
inline const wave_grid_spec rotated_wave{10, 8, 12.0f, 1004.8f, 1968.4f, 10.0f, 4.0f};

// A west-column cell string of an ni x nj Cartesian grid: its file and the
// boundary block that reads it (a tidal boundary, so the cells form a
// boundary string).
inline std::string west_string_block(const scratch_dir& dir, int ni, int nj) {
  std::string cells;
  for (int r = 0; r < nj; ++r) cells += (r ? " " : "") + std::to_string(r * ni + 1);
  dir.write("west.bid", "1\n" + std::to_string(nj) + "\n" + cells + "\n");
  return "BOUNDARY_BEGIN\nCELLSTRING west.bid 1\nHARMONIC_BEGIN\nHARMONIC 30.0 0.1 0.0\nHARMONIC_END\n"
         "BOUNDARY_END\n";
}

struct exchange_fixture : flow_run_fixture {
  // Reads a Cartesian grid of the fixture tool's shape words with `extra`
  // cards.
  void flow_grid(const std::vector<std::string>& shape, const std::string& extra = "") {
    cards(shape, "HYDRO_TIMESTEP 60\n" + extra + "END_PARAMETERS\n");
    flow_startup(*run);
  }
  // Reads a mesh made by the fixture tool's mesh form.
  void flow_mesh(const std::vector<std::string>& shape) {
    std::vector<std::string> argv = {XUR_BINARY_DIR "/tools/make_cartesian_grid/make_cartesian_grid", "mesh=case.2dm",
                                     "cards=mesh.cards"};
    argv.insert(argv.end(), shape.begin(), shape.end());
    const run_result made = run_program(argv, dir.path());
    ASSERT_EQ(made.status, 0) << made.output;
    dir.write("case.xrcards", read_file(dir.file("mesh.cards")) + "HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
    flow_startup(*run);
  }
  // The wave grid as the first wave run leaves it.
  void place_wave_grid(const wave_grid_spec& w) {
    xur::wave_grid& g = run->wave.grid;
    g.ni = w.ni, g.nj = w.nj;
    g.x0 = w.x0, g.y0 = w.y0, g.azimuth = w.azimuth;
    g.dx = w.d;
    g.width_x.resize(w.ni, w.d);
    g.width_y.resize(w.nj, w.d);
    run->wave.flow_fields.flow_depth.resize(w.ni, w.nj, w.depth);
  }
  // Both, then the exchange set-up.
  void set_up(const wave_grid_spec& w) {
    place_wave_grid(w);
    steer_setup(*run);
  }
  wave_grid_fields& ex() { return run->coupling.wave_grid; }
  grid_geometry& g() { return run->geometry; }
};

}  // namespace xur::test
