// libFuzzer entry over one reader of the flow model's forcing and initial
// condition files, chosen when built by XUR_FUZZ_FLOW_TARGET:
//   1 TSD time series          2 XYS curve
//   3 ASCII dataset            4 Boundary ID file (.bid)
//   5 tidal database (.tdb)    6 tidal atlas constituent file
//   7 Oceanweather wind file   8 fleet wind file
//   9 single wind and pressure file
// Each input is written to a file in a scratch folder of its own and read
// as the run reads it. The gridded wind files go through the whole set-up
// of the wind field on a small flow grid and a few of its updates, so that
// the grid a file declares is read as well. A fatal stop is an accepted
// outcome; anything else that escapes (another exception, a crash, a
// sanitizer report) is a finding.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/forcing/adcirc_tidal_database.h"
#include "boundary/forcing/tidal_atlas.h"
#include "boundary/setup/bnd_cellstring.h"
#include "frame/diag.h"
#include "input/ascii_dataset_reader.h"
#include "input/tsd_reader.h"
#include "input/xys_reader.h"
#include "met/met_cards.h"
#include "met/met_field.h"
#include "met/met_forcing.h"
#include "numerics/gradient_operators.h"
#include "numerics/interpolation.h"
#include "run/model_run.h"
#include "support/grid_builder.h"
#include "fuzz/fuzz_support.h"

#ifndef XUR_FUZZ_FLOW_TARGET
#error "XUR_FUZZ_FLOW_TARGET selects the reader"
#endif

namespace {

// The scratch folder, made once under TMPDIR; the fuzzer's working folder
// is moved there too, so that files a reader writes beside the run stay in
// it.
const std::string& scratch() {
  static const std::string dir = [] {
    std::string d = xur::fuzz::make_scratch_folder("xur_fuzz_flow");
    if (chdir(d.c_str()) != 0) std::abort();
    return d;
  }();
  return dir;
}

using xur::fuzz::write_input;

#if XUR_FUZZ_FLOW_TARGET >= 7
// A flow grid of 3 x 2 cells of 1 unit at 0..3 x 0..2, with what the wind
// field's set-up and update use.
void small_flow_grid(xur::model_run& run) {
  using namespace xur;
  met_default(run);
  test::build_rect_grid(run, test::cartesian_rects({0.0f, 1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 2.0f}));
  const int nd = run.geometry.ncellsD;
  run.flow.iwet.resize(nd, 1);
  run.flow.iwet1.resize(nd, 1);
  run.der_settings.der_method = gradient_method::cell_based_green_gauss;
  interp_cell2node_init(run);
  der_init(run);
  run.clock.start_year = 2005, run.clock.start_month = 8, run.clock.start_day = 29;
  run.clock.time_hours = 0.0f;
  run.clock.ramp_factor = 1.0f;
}

// The gridded wind file `name` of kind `kind` set up and brought to a few
// later times.
void wind_field(xur::model_run& run, xur::wind_field_kind kind, const std::string& name) {
  using namespace xur;
  small_flow_grid(run);
  // The coefficients are searched afresh for every input.
  std::remove((run.files.flow_path + "Intpcoef_wndfl.bin").c_str());
  met_params& m = run.met.settings;
  m.wind_field_type = kind;
  m.wind_field_on = true;
  m.wind_file = name;
  m.met_time_increment = 1.0f;
  if (kind == field_oceanweather) {
    // Its nodes are longitudes and latitudes: the flow grid's are taken as
    // the same, so that nothing is converted.
    proj_record& g = run.grid.grid_proj;
    g.hdatum = proj_code::nad83, g.hsystem = proj_code::geographic, g.hzone = 0, g.hunits = proj_code::degrees;
  } else {
    // A grid of 3 x 3 nodes over the flow grid and its ghost cells.
    run.met.pressure.pres_field_on = true;
    m.wind_grid_ny = 3, m.wind_grid_nx = 3;
    m.wind_grid_xleft = -1.0f, m.wind_grid_ytop = 3.0f;
    m.wind_grid_dx = 2.5f, m.wind_grid_dy = 2.0f;
  }
  met_field_init(run);
  for (const real hours : {0.5f, 3.0f, 30.0f}) {
    run.clock.time_hours = hours;
    met_field_update(run);
  }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = scratch();
  std::istringstream in;  // empty: every wait ends at once
  std::ostringstream out;
  auto run = xur::fuzz::quiet_run(dir, in, out);
  run->files.flow_path = dir;
  run->files.project_name = "case";
  try {
#if XUR_FUZZ_FLOW_TARGET == 1
    write_input(dir + "curve.tsd", data, size);
    const xur::tsd_series s = xur::read_tsd(run->diag, dir + "curve.tsd");
    (void)s;
#elif XUR_FUZZ_FLOW_TARGET == 2
    write_input(dir + "curve.xys", data, size);
    int n = 0;
    xur::array1<xur::real> x, y;
    xur::read_xys(run->diag, dir + "curve.xys", n, x, y);
#elif XUR_FUZZ_FLOW_TARGET == 3
    write_input(dir + "start.dat", data, size);
    const xur::ascii_datasets sets = xur::read_dataset_ascii(run->diag, dir + "start.dat");
    (void)sets;
#elif XUR_FUZZ_FLOW_TARGET == 4
    write_input(dir + "strings.bid", data, size);
    int n = 0;
    xur::array1<int> entries;
    for (int id = 1; id <= 2; ++id) xur::read_bid_file(run->diag, dir + "strings.bid", id, {1000, 100000}, n, entries);
#elif XUR_FUZZ_FLOW_TARGET == 5
    write_input(dir + "tides.tdb", data, size);
    xur::array1<int> wanted(3);
    wanted(1) = 1, wanted(2) = 2, wanted(3) = 5;
    xur::tdb_values nodes;
    xur::read_adcirc_tdb(run->diag, dir + "tides.tdb", 3, wanted, true, nodes);
#elif XUR_FUZZ_FLOW_TARGET == 6
    write_input(dir + "M2.legi", data, size);
    xur::array1<xur::real> x(2), y(2);
    x(1) = 262.3f, y(1) = 27.1f, x(2) = -97.5f, y(2) = 27.4f;
    xur::array1<std::string> listed(1);
    listed(1) = "M2";
    xur::tdb_values points;
    // The side files go into the scratch folder, beside the atlas.
    xur::tdb_fes_leprovost(run->diag, "LEPROVOST", dir, 2, x, y, 1, listed, points,
                           xur::atlas_side_files{dir, &run->files.inputs});
#elif XUR_FUZZ_FLOW_TARGET == 7
    write_input(dir + "wind.win", data, size);
    wind_field(*run, xur::field_oceanweather, "wind.win");
#elif XUR_FUZZ_FLOW_TARGET == 8
    write_input(dir + "wind.flt", data, size);
    wind_field(*run, xur::field_fleet, "wind.flt");
#elif XUR_FUZZ_FLOW_TARGET == 9
    write_input(dir + "wind.txt", data, size);
    wind_field(*run, xur::field_single, "wind.txt");
#else
#error "XUR_FUZZ_FLOW_TARGET must be 1 to 9"
#endif
  } catch (const xur::fatal_stop&) {
    // The reader refused the input in the system's own words.
  }
  return 0;
}
