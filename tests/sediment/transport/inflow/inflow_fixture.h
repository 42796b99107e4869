#pragma once
// A flow run with sediment on a grid of the fixture tool, whose boundary
// identification and sediment input groups lie in model data files written
// by h5py: `h5(body)` runs the body after nolu_file(name), which opens a
// model data file, and grp(f, path, **props), which puts each keyword as a
// property into the group (integers as int32, the rest as float32).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"
#include "support/nolu_fixture_py.h"
#include "support/test_support.h"

namespace xur::test {

struct inflow_fixture : flow_run_fixture {
  grid_geometry& g() { return run->geometry; }
  sed_bnd_inputs& in() { return run->sediment.inputs; }

  // False (and the test skipped) without python3 and h5py.
  bool h5(const std::string& body) {
    if (!have_python_h5py()) return false;
    const std::string script = std::string(nolu_fixture_py) +
                               "def grp(f, path, **props):\n"
                               "    g = f.require_group(path)\n"
                               "    for k, v in props.items():\n"
                               "        a = np.asarray(v)\n"
                               "        g.create_dataset(k, data=a.astype('i4' if a.dtype.kind in 'iu' else 'f4'))\n" +
                               body;
    const auto r = run_program({python3, "-c", script}, dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    return r.status == 0;
  }
  // Reads the cards (steps of 60 s, sediment on, sea water) and initialises.
  void start(const std::vector<std::string>& shape, const std::string& text) {
    run->files.params_file = dir.file("case_mp.h5");
    cards(shape, "HYDRO_TIMESTEP 60\nWATER_DENSITY 1025\nWATER_VISCOSITY_KINEMATIC 1.1812e-6\n"
                 "CALC_SEDIMENT_TRANSPORT ON\n" + text + "END_PARAMETERS\n");
    options.start_level = [](double, double, double) { return 0.0; };
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
  }
};

}  // namespace xur::test
