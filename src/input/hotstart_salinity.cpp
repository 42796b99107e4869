// The start salinity of the salinity boundary cells across a hot start.
//
// Water that enters through a salinity boundary cell carries the cell's
// start salinity plus its boundary's series. A run continued from a hot
// start must keep the start salinity of the run it continues, not take the
// cell's salinity at the hot start time: the hot start adds it as the
// dataset Salinity_Boundary_Start (ppt), one value per cell, the start
// salinity at every cell of a salinity boundary and -999 at every other,
// beside the other datasets and in their layout (at the nodes of a
// mesh, with the cells' own values under "Cells/", which alone a mesh's run
// reads back). A file without it reads as before: the boundary cells start
// from the salinity read.

#include <string>

#include "frame/diag.h"
#include "frame/text.h"
#include "input/dataset_readers.h"
#include "input/hotstart.h"
#include "output/dataset_writers.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr const char* start_name = "Salinity_Boundary_Start";
constexpr real no_value = -999.0f;

}  // namespace

void sal_start_write_hotstart(model_run& run, const std::string& file) {
  const sal_params& s = run.sal_params;
  if (!s.calc_sal || s.sal_bnd_table.size() == 0) return;
  const grid_geometry& g = run.geometry;
  array1<real> start(g.ncellsD, no_value);
  for (const sal_bnd_record& r : s.sal_bnd_table) {
    for (int j = 1; j <= r.nbcell && j <= r.sal_start.size(); ++j) start(r.bcells(j)) = r.sal_start(j);
  }
  const std::string path = trimmed(run.hotstart.hs_path);
  const real t = run.clock.time_hours;
  write_scalar_dataset(run, file, path, start_name, start, "ppt", t, 1);
  if (run.hotstart.write_hook) run.hotstart.write_hook(start_name);
  if (g.ncellpoly > 0) {
    write_scalar_cell_dataset(run, file, hotstart_cells_path(path), start_name, start, "ppt", t);
    if (run.hotstart.write_hook) run.hotstart.write_hook(std::string("Cells/") + start_name);
  }
}

void sal_start_read_hotstart(model_run& run) {
  hotstart_settings& hs = run.hotstart;
  hs.sal_bnd_start = array1<real>();
  if (!run.sal_params.calc_sal) return;
  const grid_geometry& g = run.geometry;
  const std::string prefix = trimmed(hs.ic_path);
  array1<real> start(g.ncellsD, no_value);
  int ntimes = 0, status = -1;
  double reftime = 0.0;
  real time = 0.0f;
  // On a mesh only the cells' own values: a node mean over boundary cells
  // and cells without a value gives no cell's start salinity back.
  std::string path;
  if (g.ncellpoly > 0) {
    path = hotstart_cells_path(prefix) + start_name;
    read_scal_cells_last_nolu(run, hs.ic_file, path, ntimes, start, reftime, time, status);
  } else {
    path = prefix + start_name;
    read_scal_dset_last_nolu(run, hs.ic_file, path, ntimes, start, reftime, time, status);
  }
  if (status < 0) return;
  diag_message(run.diag, "Read the salinity boundary cells' start salinity: " + path);
  hs.sal_bnd_start = std::move(start);
}

}  // namespace xur
