#include "output/dataset_writers.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/file_room.h"
#include "frame/text.h"
#include "grid/cell_maps.h"
#include "numerics/interpolation.h"
#include "output/out_files.h"
#include "run/model_run.h"

namespace xur {

namespace {

enum class dataset_kind { scalar, vector };

const char* kind_word(dataset_kind kind) { return kind == dataset_kind::scalar ? "scalar" : "vector"; }

// The first write of this run to a file that an earlier run left: the
// earlier file is removed when it is one of ours, and stops the run when
// it is not. Later writes find it gone from the list.
void replace_earlier_output(model_run& run, const std::string& name) {
  auto& pending = run.output.replace_at_first_write;
  const auto it = pending.find(name);
  if (it == pending.end()) return;
  pending.erase(it);
  remove_old_output(run, name);
}

// Opens the file (creating it when missing), opens or creates the dataset,
// appends the step of `full` (ncellsfull locations of `components` values)
// and closes everything. Every failure closes what is open of the file and
// stops the run naming the file and the dataset; a file that exists but is
// no model data file is never touched, and a file this call created is
// removed again.
void append_step(model_run& run, const std::string& file, const std::string& dataset_path, const std::string& units,
                 real time_hours, dataset_kind kind, const array1<real>& full) {
  const std::string word = kind_word(kind);
  const std::string name = trimmed(file);
  replace_earlier_output(run, name);

  bool created = false;
  hid_t fid = -1, group = -1;
  auto stop = [&](const std::string& what, const std::string& why) {
    int closed = 0;
    if (group >= 0) nl_close_group(group, closed);
    if (fid >= 0) nl_close_file(fid, closed);
    if (created) {
      std::error_code ec;
      std::filesystem::remove(name, ec);
    }
    if (why.empty()) diag_error(run.diag, what + word + " dataset: " + dataset_path, "  File: " + name);
    diag_error(run.diag, what + word + " dataset: " + dataset_path, "  File: " + name, "  " + why);
  };

  // Only a name that leads to nothing is created (exclusively, so that a
  // file that appears meanwhile is not truncated); the new file is closed
  // at once so that its room can be taken like any other's.
  std::error_code ec;
  if (std::filesystem::symlink_status(name, ec).type() == std::filesystem::file_type::not_found) {
    hid_t status = -1;
    nl_create_file(name, 0, fid, status);
    if (status < 0) stop("Could not create ", "");
    created = true;
    int closed = 0;
    nl_close_file(fid, closed);
    fid = -1;
    if (closed < 0) stop("Could not create ", "");
  }
  hid_t status = -1;
  if (!created) {
    // Room is taken only in a file of ours.
    nl_open_file(name, 1, fid, status);
    if (status < 0) {
      fid = -1;
      stop("Could not create ", "");
    }
    int closed = 0;
    nl_close_file(fid, closed);
    fid = -1;
    if (closed < 0) stop("Could not write ", "");
  }
  const off_t values_bytes = static_cast<off_t>(full.size()) * static_cast<off_t>(sizeof(real));
  const std::string no_room = take_file_room(name, 2 * static_cast<long long>(values_bytes) + file_room_for_records);
  if (!no_room.empty()) stop("Could not write ", no_room);
  nl_open_file(name, 0, fid, status);
  if (status < 0) {
    fid = -1;
    stop("Could not write ", "");
  }

  hid_t open_status = -1;
  nl_open_group(fid, dataset_path, group, open_status);
  if (open_status < 0) {
    group = -1;
    hid_t made = -1;
    const int compression = run.output.settings.compression;
    if (kind == dataset_kind::scalar) {
      nl_create_scalar_dataset(fid, dataset_path, units, "Hours", compression, group, made);
    } else {
      nl_create_vector_dataset(fid, dataset_path, units, "Hours", compression, group, made);
    }
    if (made < 1) {
      group = -1;
      stop("Could not create ", "");
    }
    int s = 0;
    nl_write_dataset_reftime(group, run.output.reference_julian, s);
    if (s < 0) stop("Could not write ", "");
    hid_t props = -1, props_status = -1;
    nl_create_property_group(group, props, props_status);
    if (props_status < 0) stop("Could not write ", "");
    const nl_real null_value[1] = {cell_null_value};
    nl_write_property_float(props, "nullvalue", 1, nl_span<const nl_real>(null_value), -1, s);
    int props_closed = 0;
    nl_close_group(props, props_closed);
    if (s < 0 || props_closed < 0) stop("Could not write ", "");
    if (kind == dataset_kind::scalar) {
      nl_set_scalar_data_location(group, 0, s);
    } else {
      nl_set_vector_local_coords(group, s);
      if (s >= 0) nl_set_vector_data_location_ij(group, 0, 0, s);
    }
    if (s < 0) stop("Could not write ", "");
  }

  const int n = kind == dataset_kind::scalar ? full.size() : full.size() / 2;  // locations
  int written = -1;
  if (kind == dataset_kind::scalar) {
    nl_write_scalar_timestep_float(group, time_hours, n, nl_span<const nl_real>(full.vec()), written);
  } else {
    nl_write_vector_timestep_float(group, time_hours, n, 2, nl_span<const nl_real>(full.vec()), written);
  }
  if (written < 0) stop("Could not write ", "");
  int group_closed = 0;
  nl_close_group(group, group_closed);
  group = -1;
  if (group_closed < 0) stop("Could not close ", "");
  int file_closed = 0;
  nl_close_file(fid, file_closed);
  fid = -1;
  if (file_closed < 0) stop("Could not close ", "");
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

void write_scalar_cell_dataset(model_run& run, const std::string& file, const std::string& path,
                               const std::string& name, const array1<real>& values, const std::string& units,
                               real time_hours) {
  const int n = run.geometry.ncells;
  array1<real> cells(n);
  for (int i = 1; i <= n; ++i) cells(i) = values(i);
  append_step(run, file, trimmed(path) + trimmed(name), units, time_hours, dataset_kind::scalar, cells);
}

void write_vector_cell_dataset(model_run& run, const std::string& file, const std::string& path,
                               const std::string& name, const array1<real>& x, const array1<real>& y,
                               const std::string& units, real time_hours) {
  const int n = run.geometry.ncells;
  array1<real> cells(2 * n);
  for (int i = 1; i <= n; ++i) {
    cells(2 * i - 1) = x(i);
    cells(2 * i) = y(i);
  }
  append_step(run, file, trimmed(path) + trimmed(name), units, time_hours, dataset_kind::vector, cells);
}

}  // namespace xur
