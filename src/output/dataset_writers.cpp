#include "output/dataset_writers.h"

#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "grid/cell_maps.h"
#include "numerics/interpolation.h"
#include "run/model_run.h"

namespace xur {

namespace {

enum class dataset_kind { scalar, vector };

const char* kind_word(dataset_kind kind) { return kind == dataset_kind::scalar ? "scalar" : "vector"; }

// Opens the file (creating it when missing), opens or creates the dataset,
// appends the step of `full` (ncellsfull locations of `components` values)
// and closes everything. Every failure stops the run; a file that exists
// but is no model data file is never touched.
void append_step(model_run& run, const std::string& file, const std::string& dataset_path, const std::string& units,
                 real time_hours, dataset_kind kind, const array1<real>& full) {
  const std::string word = kind_word(kind);
  const std::string name = trimmed(file);
  hid_t fid = -1, status = -1;
  nl_open_or_create_file(name, fid, status);
  if (status < 0) diag_error(run.diag, "Could not create " + word + " dataset: " + dataset_path, "  File: " + name);

  hid_t group = -1, open_status = -1;
  nl_open_group(fid, dataset_path, group, open_status);
  if (open_status < 0) {
    hid_t created = -1;
    const int compression = run.output.settings.compression;
    if (kind == dataset_kind::scalar) {
      nl_create_scalar_dataset(fid, dataset_path, units, "Hours", compression, group, created);
    } else {
      nl_create_vector_dataset(fid, dataset_path, units, "Hours", compression, group, created);
    }
    if (created < 1) {
      int closed = 0;
      nl_close_file(fid, closed);
      diag_error(run.diag, "Could not create " + word + " dataset: " + dataset_path);
    }
    int s = 0;
    nl_write_dataset_reftime(group, run.output.reference_julian, s);
    hid_t props = -1, props_status = -1;
    nl_create_property_group(group, props, props_status);
    if (props_status >= 0) {
      const nl_real null_value[1] = {cell_null_value};
      nl_write_property_float(props, "nullvalue", 1, nl_span<const nl_real>(null_value), -1, s);
    }
    if (kind == dataset_kind::scalar) {
      nl_set_scalar_data_location(group, 0, s);
    } else {
      nl_set_vector_local_coords(group, s);
      nl_set_vector_data_location_ij(group, 0, 0, s);
    }
  }

  const int n = run.geometry.ncellsfull;
  int written = -1;
  if (kind == dataset_kind::scalar) {
    nl_write_scalar_timestep_float(group, time_hours, n, nl_span<const nl_real>(full.vec()), written);
  } else {
    nl_write_vector_timestep_float(group, time_hours, n, 2, nl_span<const nl_real>(full.vec()), written);
  }
  int group_closed = 0, file_closed = 0;
  nl_close_group(group, group_closed);
  nl_close_file(fid, file_closed);
  if (written < 0) {
    diag_error(run.diag, "Could not write " + word + " dataset: " + dataset_path, "  File: " + name);
  }
  if (group_closed < 0 || file_closed < 0) {
    diag_error(run.diag, "Could not close " + word + " dataset: " + dataset_path, "  File: " + name);
  }
}

}  // namespace

void write_scalar_dataset(model_run& run, const std::string& file, const std::string& path, const std::string& name,
                          const array1<real>& values, const std::string& units, real time_hours, int all_cells) {
  array1<real> full;
  if (run.geometry.ncellpoly > 0) {
    full.resize(run.geometry.nnodes);
    cell_to_node_scal(run, values, full, all_cells);
  } else {
    scal_active2full(run.geometry, run.flow.iwet, values, full, all_cells);
  }
  append_step(run, file, trimmed(path) + trimmed(name), units, time_hours, dataset_kind::scalar, full);
}

void write_vector_dataset(model_run& run, const std::string& file, const std::string& path, const std::string& name,
                          const array1<real>& x, const array1<real>& y, const std::string& units, real time_hours,
                          int all_cells) {
  array1<real> full;
  if (run.geometry.ncellpoly > 0) {
    full.resize(2 * run.geometry.nnodes);
    cell_to_node_vec(run, x, y, full, all_cells);
  } else {
    vec_active2full(run.geometry, run.flow.iwet, x, y, full, all_cells);
  }
  append_step(run, file, trimmed(path) + trimmed(name), units, time_hours, dataset_kind::vector, full);
}

}  // namespace xur
