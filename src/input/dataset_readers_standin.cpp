// The first-step scalar reader, as the sediment initialisation needs it,
// until the input module's dataset readers land.

#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "grid/cell_maps.h"
#include "input/dataset_readers.h"
#include "run/model_run.h"

namespace xur {

void read_scal_dset_nolu(model_run& run, const std::string& file, const std::string& path, array1<real>& values,
                         int& status) {
  diag_state& d = run.diag;
  const grid_geometry& g = run.geometry;
  const std::string name = trimmed(file), where = trimmed(path);
  const std::string file_line = "   File: " + name, path_line = "   Path: " + where;

  hid_t fid = -1, st = -1;
  nl_open_file(name, 1, fid, st);
  if (st < 0) diag_error(d, "Could not open file: ", " " + name);
  hid_t dataset = -1;
  nl_open_group(fid, where, dataset, st);
  int closed = 0;
  if (st < 0) {
    nl_close_file(fid, closed);
    diag_error(d, "Could not open dataset from", file_line, path_line);
  }
  array1<real> full(g.ncellsfull);
  int read = -1;
  nl_read_scalar_timestep_float(dataset, 1, g.ncellsfull, nl_span<real>(full.vec()), read);
  nl_close_group(dataset, closed);
  nl_close_file(fid, closed);
  if (read < 0) diag_error(d, "Could not read scalar dataset from", file_line, path_line);

  if (g.ncellpoly > 0) {
    // Values at mesh nodes: each cell takes the mean of its corner nodes.
    for (int i = 1; i <= g.ncells; ++i) {
      real sum = 0.0f;
      for (int k = 1; k <= g.ncface(i); ++k) sum += full(g.cell2node(k, i));
      values(i) = sum / static_cast<real>(g.ncface(i));
    }
  } else {
    scal_full2active(g, full, values);
  }
  status = closed;
}

}  // namespace xur
