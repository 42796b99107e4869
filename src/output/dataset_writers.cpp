#include "output/dataset_writers.h"

#include "datafile/model_side/nl_step_appender.h"
#include "frame/diag.h"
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

// The flow's messages: "Could not create", "Could not write" or "Could
// not close" the dataset, the file, and the system's reason when known.
class flow_voice : public nl_step_voice {
 public:
  flow_voice(model_run& run, const std::string& name, const std::string& dataset_path, dataset_kind kind)
      : run_(run), name_(name), dataset_path_(dataset_path), kind_(kind) {}
  [[noreturn]] void stop(nl_step_stage stage, const nl_step_dataset*, const std::string& reason) override {
    const char* what = "Could not write ";
    if (stage == nl_step_stage::not_ours || stage == nl_step_stage::create_file ||
        stage == nl_step_stage::create_dataset) {
      what = "Could not create ";
    } else if (stage == nl_step_stage::close_dataset || stage == nl_step_stage::close_file) {
      what = "Could not close ";
    }
    const std::string line1 = what + std::string(kind_word(kind_)) + " dataset: " + dataset_path_;
    if (reason.empty()) diag_error(run_.diag, line1, "  File: " + name_);
    diag_error(run_.diag, line1, "  File: " + name_, "  " + reason);
  }

 private:
  model_run& run_;
  const std::string& name_;
  const std::string& dataset_path_;
  dataset_kind kind_;
};

// Appends the step of `full` (its locations of one or two values each:
// grid-file cells, mesh nodes or, for the cells' own values, mesh cells)
// to the dataset of the file, created with it when missing. A file that
// exists but is no model data file is never touched; it is checked once
// per run, and again only when another file has taken its name.
void append_step(model_run& run, const std::string& file, const std::string& dataset_path, const std::string& units,
                 real time_hours, dataset_kind kind, const std::vector<real>& full) {
  const std::string name = trimmed(file);
  replace_earlier_output(run, name);

  nl_step_layout layout;
  layout.units = units;
  layout.compression = run.output.settings.compression;
  layout.reftime = nl_reftime_stamp::before_location;
  layout.reference_julian = run.output.reference_julian;
  layout.null_value_property = true;
  layout.null_value = cell_null_value;
  layout.local_coordinates = true;
  nl_step_dataset dataset;
  dataset.path = dataset_path;
  dataset.kind = kind == dataset_kind::scalar ? nl_dataset_kind::scalar : nl_dataset_kind::vector;
  dataset.values = nl_span<const nl_real>(full);
  flow_voice voice(run, name, dataset_path, kind);
  const int size = static_cast<int>(full.size());
  const int locations = kind == dataset_kind::scalar ? size : size / 2;
  nl_append_step(name, layout, time_hours, locations, nl_span<const nl_step_dataset>(&dataset, 1), voice,
                 &run.output.checked_files[name]);
}

// Dry nodes are a mesh's: a grid of cells writes every cell for both kinds
// of every cell.
int cells_of_grid(int all_cells) { return all_cells == node_all_cells_dry_null ? node_all_cells : all_cells; }

}  // namespace

void write_scalar_dataset(model_run& run, const std::string& file, const std::string& path, const std::string& name,
                          const array1<real>& values, const std::string& units, real time_hours, int all_cells) {
  array1<real> full;
  if (run.geometry.ncellpoly > 0) {
    full.resize(run.geometry.nnodes);
    cell_to_node_scal(run, values, full, all_cells);
  } else {
    scal_active2full(run.geometry, run.flow.iwet, values, full, cells_of_grid(all_cells));
  }
  append_step(run, file, trimmed(path) + trimmed(name), units, time_hours, dataset_kind::scalar, full.vec());
}

void write_vector_dataset(model_run& run, const std::string& file, const std::string& path, const std::string& name,
                          const array1<real>& x, const array1<real>& y, const std::string& units, real time_hours,
                          int all_cells) {
  array1<real> full;
  if (run.geometry.ncellpoly > 0) {
    full.resize(2 * run.geometry.nnodes);
    cell_to_node_vec(run, x, y, full, all_cells);
  } else {
    vec_active2full(run.geometry, run.flow.iwet, x, y, full, cells_of_grid(all_cells));
  }
  append_step(run, file, trimmed(path) + trimmed(name), units, time_hours, dataset_kind::vector, full.vec());
}

void write_scalar_cell_dataset(model_run& run, const std::string& file, const std::string& path,
                               const std::string& name, const array1<real>& values, const std::string& units,
                               real time_hours) {
  const int n = run.geometry.ncells;
  array1<real> cells(n);
  for (int i = 1; i <= n; ++i) cells(i) = values(i);
  append_step(run, file, trimmed(path) + trimmed(name), units, time_hours, dataset_kind::scalar, cells.vec());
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
  append_step(run, file, trimmed(path) + trimmed(name), units, time_hours, dataset_kind::vector, cells.vec());
}

void write_values_step(model_run& run, const std::string& file, const std::string& path, const std::string& name,
                       const std::vector<real>& values, real time_hours) {
  append_step(run, file, trimmed(path) + trimmed(name), "none", time_hours, dataset_kind::scalar, values);
}

}  // namespace xur
