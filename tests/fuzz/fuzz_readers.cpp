// libFuzzer entry over one reader of hostile input, chosen when built by
// XUR_FUZZ_TARGET: 1 the card reader (the whole card loop and the grid it
// names), 2 the telescoping grid reader, 3 the 2dm mesh reader, 4 the
// Cartesian grid reader on a model data file. Each input is written to a
// file in a scratch folder of its own and read as the program reads it,
// geometry included. A fatal stop is an accepted outcome; anything else
// that escapes (another exception, a crash, a sanitizer report) is a
// finding.

#include <hdf5.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "driver/card_reader.h"
#include "driver/startup.h"
#include "frame/diag.h"
#include "grid/geometry_cartesian.h"
#include "grid/geometry_unstructured.h"
#include "grid/grid_cards.h"
#include "grid/grid_reader.h"
#include "grid/mesh_reader.h"
#include "grid/telescoping_reader.h"
#include "run/model_run.h"
#include "fuzz/fuzz_support.h"

#ifndef XUR_FUZZ_TARGET
#error "XUR_FUZZ_TARGET selects the reader"
#endif

namespace {

// The scratch folder, made once under TMPDIR: the inputs are written there,
// and names in them without a folder are taken from there (the card file's
// folder), as the program takes them from the card file's.
const std::string& scratch() {
  static const std::string dir = xur::fuzz::make_scratch_folder("xur_fuzz");
  return dir;
}

using xur::fuzz::write_input;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = scratch();
  std::istringstream in;  // empty: every wait ends at once
  std::ostringstream out;
  auto run = xur::fuzz::quiet_run(dir, in, out);
  run->files.flow_path = dir;
  run->files.project_name = "case";
  try {
#if XUR_FUZZ_TARGET == 1
    write_input(dir + "case.xrcards", data, size);
    xur::run_control_defaults(*run);
    run->files.flow_path = dir;
    run->files.card_file = dir + "case.xrcards";
    run->files.grid_file = dir + "case_grid.h5";
    run->files.params_file = dir + "case_mp.h5";
    run->files.telescoping_file = dir + "case.tel";
    xur::flow_startup(*run);
#elif XUR_FUZZ_TARGET == 2
    write_input(dir + "case.tel", data, size);
    xur::grid_default(*run);
    run->grid.grid_type = 1;
    run->files.telescoping_file = dir + "case.tel";
    xur::read_telescoping(*run);
    xur::geometry_cartesian(*run);
#elif XUR_FUZZ_TARGET == 3
    write_input(dir + "case.2dm", data, size);
    xur::grid_default(*run);
    run->grid.grid_type = 2;
    run->files.grid_file = dir + "case.2dm";
    xur::read_2dm(*run);
    xur::geometry_unstructured(*run);
#elif XUR_FUZZ_TARGET == 4
    write_input(dir + "case_grid.h5", data, size);
    xur::grid_default(*run);
    run->files.grid_file = dir + "case_grid.h5";
    run->grid.cell_types_path = "Grid/CellTypes";
    run->grid.depth_dataset_path = "Grid/Depth";
    xur::read_grid_nolu(*run);
    xur::geometry_cartesian(*run);
#else
#error "XUR_FUZZ_TARGET must be 1 to 4"
#endif
  } catch (const xur::fatal_stop&) {
    // The reader refused the input in the system's own words.
  }
  xur::fuzz::require_hdf5_closed();
  return 0;
}
