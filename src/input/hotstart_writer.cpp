// The hot start file: the run's state at one time, in the layout of the
// solution files, so that a later run can start from it.
//
// Datasets under the group path hs_path, one time step each:
//   Water_Pressure (m^2/s^2), Water_Elevation (m), Current_Velocity (m/s);
//   with sediment: Depth (-zb, m), then Concentration (one size class) or
//     Concentration_k for every class and, per bed layer l, Thickness_(l)
//     followed by Fraction_k(l) for every class;
//   with salinity: Salinity (ppt).
// Every active cell carries its value, wet or dry. Wet flags are not saved:
// a run started from the file recomputes them from the levels.
//
// On a mesh those datasets hold node values, means of the cells around each
// node; the cells' own values follow under "Cells/" below the group path,
// the same datasets in the same order. Then, on every grid kind, what a
// continued run carries besides them (carried_state.h: the face fluxes, the
// linear solves' kept factors and, on a mesh, the gradients and face
// values the steps carry), so that a continued run starts from the very
// state the run left.

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "frame/diag.h"
#include "frame/unfinished_file.h"
#include "frame/fortran_format.h"
#include "frame/input_files.h"
#include "frame/text.h"
#include "input/hotstart.h"
#include "numerics/interpolation.h"
#include "output/dataset_writers.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr int all_cells = 1;
// The level and the current at a mesh's nodes: every cell's, but null at a
// node that stands dry (at or under its bed, whatever the mean of its
// cells says: dry_node_flags), as in the solution files.
constexpr int water_at_nodes = node_all_cells_dry_null;

// The next multiple of `interval` after `t` hours.
double next_multiple(double t, double interval) { return interval * (std::floor(t / interval + 1e-6) + 1.0); }

// Whether this step writes the hot start file. A due time counts as reached
// within a third of a step, as the output times do, so that a step that
// never lands exactly on it still writes at the first step past it.
bool hot_start_due(model_run& run) {
  hotstart_settings& h = run.hotstart;
  const run_clock& c = run.clock;
  if (!h.hs_due_set) {
    // From the run's start on: a restarted run does not write again what
    // the run before it wrote.
    const double start = c.time_start / 3600.0;
    h.hs_single_due = h.hs_single && h.hs_time > start;
    if (h.hs_recurring && h.hs_interval > 0.0f) h.hs_next_recurring = next_multiple(start, h.hs_interval);
    h.hs_due_set = true;
  }
  const double t = c.time_hours;
  const double tolerance = c.dt_dp / 10800.0;
  bool due = false;
  if (h.hs_single_due && t >= h.hs_time - tolerance) {
    h.hs_single_due = false;
    due = true;
  }
  if (h.hs_recurring && h.hs_interval > 0.0f && t >= h.hs_next_recurring - tolerance) {
    h.hs_next_recurring = next_multiple(t + tolerance, h.hs_interval);
    due = true;
  }
  return due;
}

std::string blanks_dropped(const std::string& field) {
  const std::size_t first = field.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : field.substr(first);
}

// One value per cell of column k of a (cell, k) array.
void column(const array2<real>& a, int k, int n, array1<real>& out) {
  out.resize(n);
  for (int i = 1; i <= n; ++i) out(i) = a(i, k);
}

// Where the datasets go: at the nodes of a mesh (and the cells of other
// grids) under the group path, or as the mesh's own cells under its
// "Cells/" group; all of them into the one batch of the file, each
// labelled for the write hook with its name below the group path.
struct dataset_sink {
  dataset_batch& batch;
  std::string path;
  bool cells;  // the cells' own values of a mesh

  void scalar(const std::string& name, const array1<real>& v, const std::string& units, int nodes = all_cells) {
    if (cells) {
      batch.scalar_cells(path, name, v, units);
    } else {
      batch.scalar(path, name, v, units, nodes);
    }
    batch.label(cells ? "Cells/" + name : name);
  }
  void vector(const std::string& name, const array1<real>& x, const array1<real>& y, const std::string& units,
              int nodes = all_cells) {
    if (cells) {
      batch.vector_cells(path, name, x, y, units);
    } else {
      batch.vector(path, name, x, y, units, nodes);
    }
    batch.label(cells ? "Cells/" + name : name);
  }
};

void sediment_datasets(model_run& run, dataset_sink& out) {
  const sediment_records& s = run.sediment;
  const grid_geometry& g = run.geometry;
  const int n = g.ncellsD;
  const int nsed = s.settings.nsed;
  array1<real> work(n);
  for (int i = 1; i <= n; ++i) work(i) = -g.zb(i);
  out.scalar("Depth", work, "m");
  if (nsed == 1) {
    column(s.conc.Ctk, 1, n, work);
    out.scalar("Concentration", work, "kg/m^3");
    return;
  }
  for (int k = 1; k <= nsed; ++k) {
    column(s.conc.Ctk, k, n, work);
    out.scalar("Concentration_" + std::to_string(k), work, "kg/m^3");
  }
  for (int l = 1; l <= s.settings.nlayers; ++l) {
    column(s.bed.db, l, n, work);
    out.scalar("Thickness_(" + std::to_string(l) + ")", work, "m");
    for (int k = 1; k <= nsed; ++k) {
      for (int i = 1; i <= n; ++i) work(i) = s.bed.pbk(i, k, l);
      out.scalar("Fraction_" + std::to_string(k) + "(" + std::to_string(l) + ")", work, "none");
    }
  }
}

// The state in the file's order of datasets.
void state_datasets(model_run& run, dataset_sink& out) {
  const flow_state& f = run.flow;
  out.scalar("Water_Pressure", f.p, "m^2/s^2");
  out.scalar("Water_Elevation", f.eta, "m", water_at_nodes);
  out.vector("Current_Velocity", f.u, f.v, "m/s", water_at_nodes);
  if (run.sediment.settings.calc_sed) sediment_datasets(run, out);
  if (run.sal_params.calc_sal) out.scalar("Salinity", run.sal_state.sal, "ppt");
}

// The datasets at the nodes (or cells) as the layout gives them; on a mesh
// then the same again with the cells' own values; then what a continued
// run carries, and the properties of the kept factors and of the time
// step on the datasets written. They are written in one open of the file
// (a file open and closed per dataset grows and slows with every dataset),
// each converted only as it is appended, and passed to the write hook as
// the write makes it.
void write_datasets(model_run& run, const std::string& file) {
  const std::string path = trimmed(run.hotstart.hs_path);
  dataset_batch batch(run, file, run.clock.time_hours);
  batch.write(
      [&](dataset_batch& b) {
        dataset_sink nodes{b, path, false};
        state_datasets(run, nodes);
        if (grid_is_mesh(run.geometry)) {
          dataset_sink cells{b, hotstart_cells_path(path), true};
          state_datasets(run, cells);
        }
        for (carried_property& p : carried_state_write(run, b)) {
          if (!b.property(p.path, p.name, std::move(p.values))) {
            diag_error(run.diag, "Could not write hot start file: " + file,
                       "  Property " + std::string(p.name) + " of " + p.path);
          }
        }
      },
      run.hotstart.write_hook);
}

}  // namespace

std::string hotstart_cells_path(const std::string& group_path) { return trimmed(group_path) + "Cells/"; }

bool holds_hot_start(const std::string& file, const std::string& group_path) {
  nl_file_handle id;
  if (id.open(file, true) < 0) return false;
  for (const char* name : {"Water_Pressure", "Water_Elevation", "Current_Velocity"}) {
    nl_group_handle group;
    if (group.open(id.id(), trimmed(group_path) + name) < 0) return false;
  }
  return true;
}

void hotstart_write_now(model_run& run) {
  const std::string file = trimmed(run.hotstart.hs_file);
  // The new file is made complete under a temporary name and then renamed
  // over the old one: a run stopped in the middle of a write leaves the
  // previous hot start intact. A file of the temporary name is what an
  // interrupted write left behind, however truncated, and is replaced;
  // only when the run reads it is it not ours.
  const std::string temporary = file + ".writing";
  refuse_output_over_input(run.diag, run.files.inputs, "HOT_START_OUTPUT_FILE", temporary);
  std::error_code ec;
  if (path_exists(temporary)) {
    std::filesystem::remove(temporary, ec);
    if (ec) diag_error(run.diag, "Could not write hot start file: " + file, "  " + temporary + ": " + ec.message());
  }
  if (path_exists(file) && !holds_hot_start(file, run.hotstart.hs_path)) {
    diag_error(run.diag, "Could not write hot start file: " + file,
               "  A file of that name exists that is not a hot start file");
  }
  // A write that fails (a full disk) closes what it had open and stops the
  // run; the guard then removes what it left of the temporary, as it does
  // when the run is ended by a stop signal during the write.
  unfinished_file guard(temporary);
  write_datasets(run, temporary);
  guard.completed();
  std::filesystem::rename(temporary, file, ec);
  if (ec) diag_error(run.diag, "Could not write hot start file: " + file, "  " + ec.message());
}

void hotstart_announce_chain(model_run& run) {
  const hotstart_settings& h = run.hotstart;
  if (!h.hs_output || h.cold_start) return;
  const input_files start_file = {{"INITIAL_CONDITION_FILE", trimmed(h.ic_file)}};
  if (find_input_file(start_file, h.hs_file) == nullptr) return;
  // The first time the writer will find due, from the run's start on.
  const double start = run.clock.time_start / 3600.0;
  double first = -1.0;
  if (h.hs_single && h.hs_time > start) first = h.hs_time;
  if (h.hs_recurring && h.hs_interval > 0.0f) {
    const double next = next_multiple(start, h.hs_interval);
    if (first < 0.0 || next < first) first = next;
  }
  if (first < 0.0) return;
  diag_message(run.diag, "",
               "The hot start output replaces the run's own initial condition file: " + trimmed(h.hs_file),
               "  It is named by HOT_START_OUTPUT_FILE and by INITIAL_CONDITION_FILE",
               "  First replaced at " + blanks_dropped(ff::F(first, 10, 3)) +
                   " hours, once the new hot start is complete; the old one stays until then");
}

void hotstart_write(model_run& run) {
  if (!hot_start_due(run)) return;
  diag_message(run.diag, "", ff::list() << "Writing Hotstart File at: " << run.clock.time_hours << " hrs");
  hotstart_write_now(run);
}

}  // namespace xur
