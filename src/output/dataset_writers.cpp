#include "output/dataset_writers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "datafile/model_side/nl_step_appender.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "grid/cell_maps.h"
#include "numerics/interpolation.h"
#include "output/out_files.h"
#include "run/finite_guard.h"
#include "run/model_run.h"

namespace xur {

namespace {

const char* kind_word(nl_dataset_kind kind) { return kind == nl_dataset_kind::scalar ? "scalar" : "vector"; }

// The first write of this run to a file that an earlier run left: the
// earlier file is removed when it is one of ours, and stops the run when
// it is not. Later writes find it gone from the list.
void replace_earlier_output(model_run& run, const std::string& name) {
  auto& pending = run.output.replace_at_first_write;
  const auto it = pending.find(name);
  if (it == pending.end()) return;
  const std::string card = it->second;
  pending.erase(it);
  remove_old_output(run, name, card);
}

// The flow's messages: "Could not create", "Could not write" or "Could
// not close" the dataset, the file, and the system's reason when known.
class flow_voice : public nl_step_voice {
 public:
  flow_voice(model_run& run, const std::string& name, const std::string& dataset_path, nl_dataset_kind kind)
      : run_(run), name_(name), dataset_path_(dataset_path), kind_(kind) {}
  [[noreturn]] void stop(nl_step_stage stage, const nl_step_dataset* d, const std::string& reason) override {
    // The dataset the append was at (a batch's), where it was at one.
    if (d != nullptr) stop_with(stage, d->path, d->kind, reason);
    stop_with(stage, dataset_path_, kind_, reason);
  }
  void dataset_created(const nl_step_dataset& d) override {
    if (created) created(d);
  }
  std::function<void(const nl_step_dataset&)> created;

 private:
  [[noreturn]] void stop_with(nl_step_stage stage, const std::string& dataset_path, nl_dataset_kind kind,
                              const std::string& reason) {
    const char* what = "Could not write ";
    if (stage == nl_step_stage::not_ours || stage == nl_step_stage::create_file ||
        stage == nl_step_stage::create_dataset) {
      what = "Could not create ";
    } else if (stage == nl_step_stage::close_dataset || stage == nl_step_stage::close_file) {
      what = "Could not close ";
    }
    const std::string line1 = what + std::string(kind_word(kind)) + " dataset: " + dataset_path;
    if (reason.empty()) diag_error(run_.diag, line1, "  File: " + name_);
    diag_error(run_.diag, line1, "  File: " + name_, "  " + reason);
  }

  model_run& run_;
  const std::string& name_;
  const std::string& dataset_path_;
  nl_dataset_kind kind_;
};

nl_step_layout flow_layout(const model_run& run, const std::string& units);

// What the locations of a dataset in the file are.
enum class written_at { file_locations, cells, entries };

// The last line of defence against a run that ends with success and values
// that are no numbers in its files: a step of a dataset about to be written
// that holds one stops the run, naming the dataset and the cell it stands
// for. The cells handed in are searched for it first (a mesh's node value
// is formed from the cells around it); else the location in the file is
// named as it stands. One pass over the values, at output times only. The
// debug datasets are the one exception: they record the state of a step
// whose solve failed, for the modeller to find where it went wrong, values
// that are no numbers included.
// all_cells as the writers take it: other than 1 and 2, dry cells are not
// written, and are passed over in the search.
void check_written(model_run& run, const std::string& file, const std::string& dataset_path, const array1<real>& full,
                   nl_dataset_kind kind, written_at place, int all_cells = 1, const array1<real>* x = nullptr,
                   const array1<real>* y = nullptr) {
  const int at = first_non_finite(full.data(), full.size());
  if (at == 0 || trimmed(file) == trimmed(run.output.settings.debug_file)) return;
  const std::string line1 = "Value not finite in an output dataset: " + dataset_path;
  const std::string line2 = "   File: " + trimmed(file);
  const bool wet_only = all_cells != 1 && all_cells != 2;
  const array1<int>& wet = run.flow.iwet;
  for (const array1<real>* values : {x, y}) {
    if (values == nullptr) continue;
    for (int i = 1; i <= std::min(run.geometry.ncells, values->size()); ++i) {
      if (std::isfinite((*values)(i)) || (wet_only && i <= wet.size() && wet(i) != 1)) continue;
      diag_error(run.diag, line1, line2,
                 "   Cell: " + std::to_string(run.geometry.file_number(i)) + " (as the grid file numbers it)",
                 "   Value: " + number_text((*values)(i)));
    }
  }
  const int location = kind == nl_dataset_kind::vector ? (at + 1) / 2 : at;
  std::string where = "   Value " + std::to_string(at) + " as stored";
  if (place == written_at::cells) {
    where = "   Cell: " + std::to_string(run.geometry.file_number(location)) + " (as the grid file numbers it)";
  } else if (place == written_at::file_locations) {
    where = std::string(grid_is_mesh(run.geometry) ? "   Node: " : "   Cell: ") + std::to_string(location) +
            " (as the grid file numbers it)";
  }
  diag_error(run.diag, line1, line2, where, "   Value: " + number_text(full(at)));
}

// Appends the step of `full` (its locations of one or two values each:
// grid-file cells, mesh nodes or, for the cells' own values, mesh cells)
// to the dataset of the file, created with it when missing. A file that
// exists but is no model data file is never touched; it is checked once
// per run, and again only when another file has taken its name.
void append_step(model_run& run, const std::string& file, const std::string& dataset_path, const std::string& units,
                 real time_hours, nl_dataset_kind kind, const array1<real>& full) {
  const std::string name = trimmed(file);
  replace_earlier_output(run, name);
  continue_earlier_output(run, name);

  const nl_step_layout layout = flow_layout(run, units);
  nl_step_dataset dataset;
  dataset.path = dataset_path;
  dataset.kind = kind;
  dataset.values = nl_span<const nl_real>(full.vec());
  flow_voice voice(run, name, dataset_path, kind);
  const int locations = kind == nl_dataset_kind::scalar ? full.size() : full.size() / 2;
  nl_append_step(name, layout, time_hours, locations, nl_span<const nl_step_dataset>(&dataset, 1), voice,
                 &run.output.checked_files[name]);
}

// How the flow's files and datasets look.
nl_step_layout flow_layout(const model_run& run, const std::string& units) {
  nl_step_layout layout;
  layout.units = units;
  layout.compression = run.output.settings.compression;
  layout.reftime = nl_reftime_stamp::before_location;
  layout.reference_julian = run.output.reference_julian;
  layout.null_value_property = true;
  layout.null_value = cell_null_value;
  layout.local_coordinates = true;
  return layout;
}

// A mesh's cells as they are.
void scalar_of_cells(const model_run& run, const array1<real>& values, array1<real>& cells) {
  const int n = run.geometry.ncells;
  cells.resize(n);
  for (int i = 1; i <= n; ++i) cells(i) = values(i);
}

void vector_of_cells(const model_run& run, const array1<real>& x, const array1<real>& y, array1<real>& cells) {
  const int n = run.geometry.ncells;
  cells.resize(2 * n);
  for (int i = 1; i <= n; ++i) {
    cells(2 * i - 1) = x(i);
    cells(2 * i) = y(i);
  }
}

}  // namespace

void write_scalar_dataset(model_run& run, const std::string& file, const std::string& path, const std::string& name,
                          const array1<real>& values, const std::string& units, real time_hours, int all_cells) {
  array1<real> full;
  cells_to_dataset(run, values, full, all_cells);
  const std::string at = trimmed(path) + trimmed(name);
  check_written(run, file, at, full, nl_dataset_kind::scalar, written_at::file_locations, all_cells, &values);
  append_step(run, file, at, units, time_hours, nl_dataset_kind::scalar, full);
}

void write_vector_dataset(model_run& run, const std::string& file, const std::string& path, const std::string& name,
                          const array1<real>& x, const array1<real>& y, const std::string& units, real time_hours,
                          int all_cells) {
  array1<real> full;
  cells_to_dataset(run, x, y, full, all_cells);
  const std::string at = trimmed(path) + trimmed(name);
  check_written(run, file, at, full, nl_dataset_kind::vector, written_at::file_locations, all_cells, &x, &y);
  append_step(run, file, at, units, time_hours, nl_dataset_kind::vector, full);
}

void write_scalar_cell_dataset(model_run& run, const std::string& file, const std::string& path,
                               const std::string& name, const array1<real>& values, const std::string& units,
                               real time_hours) {
  array1<real> cells;
  scalar_of_cells(run, values, cells);
  const std::string at = trimmed(path) + trimmed(name);
  check_written(run, file, at, cells, nl_dataset_kind::scalar, written_at::cells);
  append_step(run, file, at, units, time_hours, nl_dataset_kind::scalar, cells);
}

void write_vector_cell_dataset(model_run& run, const std::string& file, const std::string& path,
                               const std::string& name, const array1<real>& x, const array1<real>& y,
                               const std::string& units, real time_hours) {
  array1<real> cells;
  vector_of_cells(run, x, y, cells);
  const std::string at = trimmed(path) + trimmed(name);
  check_written(run, file, at, cells, nl_dataset_kind::vector, written_at::cells);
  append_step(run, file, at, units, time_hours, nl_dataset_kind::vector, cells);
}

// --- a batch of datasets appended in one open of the file ---------------------------

// The write pass: the dataset in hand, converted, and the file it goes to,
// open from the first dataset's append to the end of the write.
struct dataset_batch::open_file {
  array1<real> values;
  nl_step_dataset dataset;
  std::string label;
  bool held = false;
  std::string first;  // the first dataset's path, which a failure before it names
  nl_dataset_kind first_kind = nl_dataset_kind::scalar;
  std::function<void(const std::string&)> created;
  std::unique_ptr<flow_voice> voice;
  nl_step_layout layout;
  std::unique_ptr<nl_step_writer> writer;
};

dataset_batch::dataset_batch(model_run& run, const std::string& file, real time_hours)
    : run_(run), file_(trimmed(file)), time_(time_hours) {}

dataset_batch::~dataset_batch() = default;

bool dataset_batch::add(const std::string& path, bool scalar, const std::function<void(array1<real>&)>& convert,
                        const std::string& units, bool drop_empty) {
  if (!open_) return false;
  append_held();
  open_file& o = *open_;
  convert(o.values);
  if (drop_empty && o.values.size() == 0) return false;
  o.dataset.path = path;
  o.dataset.kind = scalar ? nl_dataset_kind::scalar : nl_dataset_kind::vector;
  o.dataset.values = nl_span<const nl_real>(o.values.vec());
  o.dataset.locations = scalar ? o.values.size() : o.values.size() / 2;
  o.dataset.units = units;
  o.label.clear();
  o.held = true;
  return true;
}

void dataset_batch::append_held() {
  if (!open_ || !open_->held) return;
  open_file& o = *open_;
  if (!o.writer) {
    replace_earlier_output(run_, file_);
    o.first = o.dataset.path;
    o.first_kind = o.dataset.kind;
    o.voice = std::make_unique<flow_voice>(run_, file_, o.first, o.first_kind);
    if (o.created) {
      o.voice->created = [&o](const nl_step_dataset&) { o.created(o.label); };
    }
    // A file written whole at one time keeps its indexes small and its
    // closed datasets out of HDF5's memory.
    o.layout = flow_layout(run_, "none");
    o.layout.written_whole = true;
    o.writer = std::make_unique<nl_step_writer>(file_, o.layout, *o.voice);
    o.writer->open(&run_.output.checked_files[file_]);
  }
  o.writer->append(o.dataset, time_, o.dataset.locations);
  o.held = false;
}

void dataset_batch::scalar(const std::string& path, const std::string& name, const array1<real>& values,
                           const std::string& units, int all_cells) {
  const std::string at = trimmed(path) + trimmed(name);
  add(at, true, [&](array1<real>& full) { cells_to_dataset(run_, values, full, all_cells); }, units);
  if (open_) {
    check_written(run_, file_, at, open_->values, nl_dataset_kind::scalar, written_at::file_locations, all_cells,
                  &values);
  }
}

void dataset_batch::vector(const std::string& path, const std::string& name, const array1<real>& x,
                           const array1<real>& y, const std::string& units, int all_cells) {
  const std::string at = trimmed(path) + trimmed(name);
  add(at, false, [&](array1<real>& full) { cells_to_dataset(run_, x, y, full, all_cells); }, units);
  if (open_) {
    check_written(run_, file_, at, open_->values, nl_dataset_kind::vector, written_at::file_locations, all_cells, &x,
                  &y);
  }
}

void dataset_batch::scalar_cells(const std::string& path, const std::string& name, const array1<real>& values,
                                 const std::string& units) {
  const std::string at = trimmed(path) + trimmed(name);
  add(at, true, [&](array1<real>& cells) { scalar_of_cells(run_, values, cells); }, units);
  if (open_) check_written(run_, file_, at, open_->values, nl_dataset_kind::scalar, written_at::cells);
}

void dataset_batch::vector_cells(const std::string& path, const std::string& name, const array1<real>& x,
                                 const array1<real>& y, const std::string& units) {
  const std::string at = trimmed(path) + trimmed(name);
  add(at, false, [&](array1<real>& cells) { vector_of_cells(run_, x, y, cells); }, units);
  if (open_) check_written(run_, file_, at, open_->values, nl_dataset_kind::vector, written_at::cells);
}

bool dataset_batch::values(const std::string& path, const std::string& name,
                           const std::function<void(std::vector<real>&)>& make, const std::string& units) {
  const std::string at = trimmed(path) + trimmed(name);
  const bool held = add(
      at, true,
      [&](array1<real>& stored) {
        stored.vec().clear();
        make(stored.vec());
      },
      units, true);
  if (held) check_written(run_, file_, at, open_->values, nl_dataset_kind::scalar, written_at::entries);
  return held;
}

void dataset_batch::label(const std::string& name) {
  if (open_ && open_->held) open_->label = name;
}

bool dataset_batch::property(const std::string& path, const char* name, std::vector<double> values) {
  append_held();
  if (!open_ || !open_->writer) return false;
  return nl_group_property(open_->writer->file(), path, name, values, true);
}

void dataset_batch::write(const std::function<void(dataset_batch&)>& fill,
                          const std::function<void(const std::string&)>& created) {
  open_ = std::make_unique<open_file>();
  open_->created = created;
  fill(*this);
  append_held();
  if (open_->writer) open_->writer->close();
  open_.reset();
}

}  // namespace xur
