// The model data file readers of spatial input. Every reader opens the file
// read-only, opens the dataset, reads what it needs, closes the dataset and
// the file, and only then maps the values onto the active cells.

#include "input/dataset_readers.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "datafile/nolu_state.h"
#include "datafile/nolu_status.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "grid/cell_maps.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real null_time = -999.0f;

enum class step_kind { first, chosen, last };

// The detail lines of the readers' messages; written as list output, each
// begins with one further blank.
std::string file_line(const std::string& file) { return "   File: " + file; }
std::string path_line(const std::string& path) { return "   Path: " + path; }
std::string step_line(int step) { return "   Time step: " + std::to_string(step); }

// One read of one step of a dataset: the values of every grid-file
// location (interleaved pairs for a vector) and what the kind of reader
// returns besides. The status is the reader's status.
struct step_read {
  step_read(model_run& r, const std::string& f, const std::string& p, bool vec, step_kind k, int s,
            bool own_cells = false)
      : run(r), file(trimmed(f)), path(trimmed(p)), vector(vec), cells(own_cells), kind(k), step(s) {}

  model_run& run;
  std::string file, path;
  bool vector = false;
  bool cells = false;  // a dataset of a mesh's cells: one value per active cell, taken as it stands
  bool as_stored = false;  // with cells: every value the dataset holds per step, as it stands
  step_kind kind = step_kind::first;
  int step = 1;

  array1<real> full;
  int ntimes = 0;
  real time = null_time;
  double reftime = -999.0;
  int stored_steps = 0;  // rows of the dataset's values
  bool mapped = false;  // values were read and are to be put onto the cells
  int status = 0;

  const char* noun() const { return vector ? "vector" : "scalar"; }

  // Closes what the read opened; the file's close is the read's status.
  void close(nl_group_handle& dataset, nl_file_handle& fid) {
    dataset.close();
    status = fid.close();
  }

  void run_read() {
    diag_state& d = run.diag;
    int n = cells ? run.geometry.ncells : run.geometry.ncellsfull;
    const int ncomp = vector ? 2 : 1;

    nl_file_handle fid;
    if (const hid_t opened = fid.open(file, true); opened < 0) {
      diag_error(d, "Could not open file: ", " " + file, "  " + nl_open_failure_reason(file, opened));
    }

    nl_group_handle opened;
    if (opened.open(fid.id(), path) < 0) {
      close(opened, fid);
      if (kind != step_kind::last) diag_error(d, "Could not open dataset from", file_line(file), path_line(path));
      if (vector && !cells) diag_warning(d, "Could not open dataset from", file_line(file), path_line(path));
      status = -2;
      return;
    }
    const hid_t dataset = opened.id();
    check_shape(dataset, n, opened, fid);

    // The step count: the last step, and the length of the times to read.
    int count_status = -1;
    if (kind != step_kind::first) nl_get_dataset_num_times(dataset, ntimes, count_status);
    if (kind == step_kind::last) {
      if (count_status < 0) {
        close(opened, fid);
        if (!vector)
          diag_error(d, "Could not read scalar number of times from", file_line(file), path_line(path));
        diag_warning(d, "Could not read time stamp from ", file_line(file), path_line(path));
        status = count_status;
        return;
      }
      step = ntimes;
    }

    full.resize(ncomp * n);
    int read = -1;
    int before = 0;
    nlpGetErrorCount(before);
    if (vector) {
      nl_read_vector_timestep_float(dataset, step, n, 2, nl_span<real>(full.vec()), read);
    } else {
      nl_read_scalar_timestep_float(dataset, step, n, nl_span<real>(full.vec()), read);
    }
    if (read < 0) {
      close(opened, fid);
      switch (kind) {
        case step_kind::first:
          diag_error(d, std::string("Could not read ") + noun() + " dataset from", file_line(file), path_line(path),
                     reason_line(read, before));
        case step_kind::last:
          // The vector reader stops as well: a caller would otherwise take
          // velocities as read that were never read.
          diag_error(d, std::string("Could not read last time step ") + noun() + " values from", file_line(file),
                     path_line(path), step_line(step), reason_line(read, before));
        case step_kind::chosen:
          status = -3;
          return;
      }
    }

    // A start (a hot start, an initial condition) read with a NaN or an
    // infinity would run on to outputs of NaN: it stops here, naming
    // where the value stands.
    if (kind == step_kind::last) check_finite(opened, fid);
    if (kind != step_kind::first) read_time(dataset, count_status);
    if (kind == step_kind::last) {
      int ref_status = -1;
      nl_read_dataset_reftime(dataset, reftime, ref_status);
      if (ref_status < 0) {
        reftime = -999.0;
        diag_warning(d, "Could not read reference time from", file_line(file), path_line(path));
      }
    }
    close(opened, fid);
    mapped = true;
  }

  // Before a value is read, the dataset must be of the grid: one value (or
  // pair) per location that the reader takes, a grid-file cell, a mesh
  // node or a mesh cell. A dataset of another count was made on another
  // grid, and its first values would be taken for this grid's: it stops
  // the run, whatever the reader. A sparse dataset names its locations and
  // is not counted. For the readers that stop on an unreadable dataset, a
  // dataset of the other kind (scalar for vector) stops here with that
  // reason.
  void check_shape(hid_t dataset, int& n, nl_group_handle& opened, nl_file_handle& fid) {
    bool is_vector = false;
    int locations = 0, steps = 0, status = -1;
    nl_dset_get_shape(dataset, is_vector, locations, steps, status);
    if (status < 0) {
      if (kind == step_kind::chosen) return;
      close(opened, fid);
      cannot_read("   Reason: the group is no scalar or vector dataset, or its values are missing");
    }
    if (as_stored && locations > 0) n = locations;
    if (locations > 0 && locations != n) {
      close(opened, fid);
      const grid_geometry& g = run.geometry;
      const char* where = (grid_is_mesh(g) && !cells) ? " nodes" : " cells";
      diag_error(run.diag, "Dataset does not fit the grid", file_line(file), path_line(path),
                 "   It holds " + std::to_string(locations) + " values per time step; the grid has " +
                     std::to_string(n) + where,
                 "   A dataset belongs to the grid it was written on");
    }
    if (is_vector != vector && kind != step_kind::chosen) {
      close(opened, fid);
      cannot_read(std::string("   Reason: it is a ") + (is_vector ? "vector" : "scalar") + " dataset, not a " +
                  noun() + " one");
    }
    stored_steps = steps;
    // A start's values are reals: an integer dataset would read as reals
    // without a word, its fractions lost when it was stored.
    if (kind == step_kind::last) {
      bool floating = true;
      int type_status = -1;
      nl_dset_values_are_real(dataset, floating, type_status);
      if (type_status >= 0 && !floating) {
        close(opened, fid);
        cannot_read("   Reason: its values are integers, not real numbers");
      }
    }
  }

  // Every value read is a finite number; the first that is not stops the
  // read with its location (a grid-file cell or mesh node, or the mesh
  // cell or entry of a dataset of cells).
  void check_finite(nl_group_handle& opened, nl_file_handle& fid) {
    const std::size_t ncomp = vector ? 2 : 1;
    for (std::size_t k = 0; k < full.vec().size(); ++k) {
      if (std::isfinite(full.vec()[k])) continue;
      close(opened, fid);
      const grid_geometry& g = run.geometry;
      const int location = static_cast<int>(k / ncomp) + 1;
      std::string where;
      if (as_stored) {
        where = "value " + std::to_string(k + 1);
      } else if (cells) {
        where = "cell " + std::to_string(g.file_number(location));
      } else {
        where = (grid_is_mesh(g) ? "node " : "cell ") + std::to_string(location);
      }
      if (ncomp == 2) where += k % 2 == 0 ? " (x)" : " (y)";
      diag_error(run.diag, "Value not finite in dataset", file_line(file), path_line(path),
                 "   At " + where + ": " + (std::isnan(full.vec()[k]) ? std::string("NaN") : std::string("Inf")) +
                     ", in time step " + std::to_string(step));
    }
  }

  // The stop of a reader that stops on a dataset it cannot read, with the
  // reason.
  [[noreturn]] void cannot_read(const std::string& reason) {
    diag_state& d = run.diag;
    if (kind == step_kind::first)
      diag_error(d, std::string("Could not read ") + noun() + " dataset from", file_line(file), path_line(path),
                 reason);
    diag_error(d, std::string("Could not read last time step ") + noun() + " values from", file_line(file),
               path_line(path), reason);
  }

  // Why a read of the values failed: the library's code, and HDF5's own
  // words (the innermost failure pushed since `before` messages) or the
  // system's when it named them.
  std::string reason_line(int read, int before) const {
    std::string why;
    switch (read) {
      case nl_err_range:
        if (step < 1) {
          why = "the dataset holds no time step";
        } else if (step > stored_steps) {
          why = "time step " + std::to_string(step) + " lies beyond the " + std::to_string(stored_steps) + " stored";
        } else {
          why = "the values asked for lie outside the stored ones";
        }
        break;
      case nl_err_type_class:
        why = "its values are not numbers";
        break;
      case nl_err_dataset:
      case nl_err_dataspace:
        why = "its values are missing or of another shape";
        break;
      default:
        why = "the HDF5 library could not read its values";
        break;
    }
    int count = 0;
    nlpGetErrorCount(count);
    std::vector<std::string> messages;
    if (count > before + 2 && nlpGetErrorMessages(count, messages) > 0) {
      // Each failure pushes three lines per entry, innermost first; the
      // third is the minor message.
      std::string minor = messages[static_cast<std::size_t>(before + 2)];
      const std::size_t colon = minor.find("): ");
      if (colon != std::string::npos) minor = minor.substr(colon + 3);
      while (!minor.empty() && (minor.back() == '\n' || minor.back() == ' ')) minor.pop_back();
      if (!minor.empty()) why += " (" + minor + ")";
    }
    if (const int e = nlp_system_error(); e != 0) why += ": " + std::string(std::strerror(e));
    return "   Reason: " + why;
  }

  // The time of the step read; -999.0 and a warning when the times cannot
  // be read.
  void read_time(hid_t dataset, int count_status) {
    int times_status = -1;
    std::vector<double> times(static_cast<std::size_t>(ntimes > 0 ? ntimes : 0));
    if (count_status >= 0 && ntimes >= step) {
      nl_read_dataset_times(dataset, ntimes, nl_span<double>(times), times_status);
    }
    if (times_status >= 0) {
      time = static_cast<real>(times[static_cast<std::size_t>(step - 1)]);
      return;
    }
    time = null_time;
    diag_state& d = run.diag;
    if (kind == step_kind::chosen && !vector) {
      diag_warning(d, "Could not read time stamp from", file_line(file), path_line(path));
    } else if (vector && kind == step_kind::last) {
      diag_warning(d, "Could not read time stamp from ", file_line(file), path_line(path), step_line(step));
    } else {
      diag_warning(d, "Could not read time stamp from", file_line(file), path_line(path), step_line(step));
    }
  }

  void put_scalar(array1<real>& values) const {
    const grid_geometry& g = run.geometry;
    if (cells) {
      for (int i = 1; i <= g.ncells; ++i) values(i) = full(i);
    } else {
      dataset_to_cells(g, full, values);
    }
  }
  void put_vector(array1<real>& x, array1<real>& y) const {
    const grid_geometry& g = run.geometry;
    if (cells) {
      for (int i = 1; i <= g.ncells; ++i) {
        x(i) = full(2 * i - 1);
        y(i) = full(2 * i);
      }
    } else {
      dataset_to_cells(g, full, x, y);
    }
  }
};

step_read make_read(model_run& run, const std::string& file, const std::string& path, bool vector,
                    step_kind kind, int step = 1, bool cells = false) {
  step_read r(run, file, path, vector, kind, step, cells);
  r.run_read();
  return r;
}

// What a read of the last step gives besides its values: the count of
// steps, the reference time and the step's time when the dataset was found
// and mapped, and the status either way.
void take_last(const step_read& r, int& ntimes, double& reftime, real& time, int& status) {
  if (r.mapped) {
    ntimes = r.ntimes;
    time = r.time;
    reftime = r.reftime;
  }
  status = r.status;
}

}  // namespace

void read_nolu_prop_array(model_run& run, const std::string& file, const std::string& group_path,
                          const std::string& name, int& count, array1<real>& values) {
  const std::string f = trimmed(file), p = trimmed(group_path), prop = trimmed(name);
  nl_file_handle fid;
  int read = fid.open(f, true) < 0 ? -1 : 0;
  nl_group_handle opened;
  int n = 0;
  std::vector<real> tmp;
  if (read >= 0 && opened.open(fid.id(), p) < 0) read = -1;
  const hid_t group = opened.id();
  if (read >= 0) nl_get_property_count(group, prop, n, read);
  if (read >= 0 && n >= 0) {
    tmp.resize(static_cast<std::size_t>(n));
    nl_read_property_float(group, prop, n, nl_span<real>(tmp), read);
  }
  opened.close();
  fid.close();
  // A curve without its values cannot be used: stop rather than hand back
  // an empty or partial array.
  if (read < 0 || n < 0) {
    diag_error(run.diag, "Could not read property from", file_line(f), path_line(p), "   Property: " + prop);
  }
  count = n;
  values.resize(n);
  for (int k = 1; k <= n; ++k) values(k) = tmp[static_cast<std::size_t>(k - 1)];
}

void read_scal_dset_nolu(model_run& run, const std::string& file, const std::string& path, array1<real>& values,
                         int& status) {
  const step_read r = make_read(run, file, path, false, step_kind::first);
  if (r.mapped) r.put_scalar(values);
  status = r.status;
}

void read_scal_dset_step_nolu(model_run& run, const std::string& file, const std::string& path, int step,
                              real& time, array1<real>& values, int& status) {
  const step_read r = make_read(run, file, path, false, step_kind::chosen, step);
  if (r.mapped) {
    time = r.time;
    r.put_scalar(values);
  }
  status = r.status;
}

void read_scal_dset_last_nolu(model_run& run, const std::string& file, const std::string& path, int& ntimes,
                              array1<real>& values, double& reftime, real& time, int& status) {
  const step_read r = make_read(run, file, path, false, step_kind::last);
  if (r.mapped) r.put_scalar(values);
  take_last(r, ntimes, reftime, time, status);
}

void read_vec_dset_nolu(model_run& run, const std::string& file, const std::string& path, array1<real>& x,
                        array1<real>& y, int& status) {
  const step_read r = make_read(run, file, path, true, step_kind::first);
  if (r.mapped) r.put_vector(x, y);
  status = r.status;
}

void read_vec_dset_step_nolu(model_run& run, const std::string& file, const std::string& path, int step,
                             real& time, array1<real>& x, array1<real>& y, int& status) {
  const step_read r = make_read(run, file, path, true, step_kind::chosen, step);
  if (r.mapped) {
    time = r.time;
    r.put_vector(x, y);
  }
  status = r.status;
}

void read_vec_dset_last_nolu(model_run& run, const std::string& file, const std::string& path, int& ntimes,
                             array1<real>& x, array1<real>& y, double& reftime, real& time, int& status) {
  const step_read r = make_read(run, file, path, true, step_kind::last);
  if (r.mapped) r.put_vector(x, y);
  take_last(r, ntimes, reftime, time, status);
}

void read_scal_cells_last_nolu(model_run& run, const std::string& file, const std::string& path, int& ntimes,
                               array1<real>& values, double& reftime, real& time, int& status) {
  const step_read r = make_read(run, file, path, false, step_kind::last, 1, true);
  if (r.mapped) r.put_scalar(values);
  take_last(r, ntimes, reftime, time, status);
}

void read_vec_cells_last_nolu(model_run& run, const std::string& file, const std::string& path, int& ntimes,
                              array1<real>& x, array1<real>& y, double& reftime, real& time, int& status) {
  const step_read r = make_read(run, file, path, true, step_kind::last, 1, true);
  if (r.mapped) r.put_vector(x, y);
  take_last(r, ntimes, reftime, time, status);
}

void read_values_last_nolu(model_run& run, const std::string& file, const std::string& path,
                           std::vector<real>& values, int& status) {
  step_read r(run, file, path, false, step_kind::last, 1, true);
  r.as_stored = true;
  r.run_read();
  if (r.mapped) values = r.full.vec();
  status = r.status;
}

}  // namespace xur
