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
// the same datasets in the same order, with what the flow carries from
// step to step on a mesh after Current_Velocity (the pressure gradient, the
// face fluxes, the bed at the faces, the ghost cells' pressures, the other
// gradients, the face pressures and the linear solves' kept factors), so
// that a continued run starts from the very state the run left. Elsewhere face fluxes are not saved: a
// run started from the file recomputes them.
//
// A coupled run adds its wave state under "Cells/" on every grid kind
// (hotstart_waves.cpp).

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/input_files.h"
#include "frame/text.h"
#include "input/hotstart.h"
#include "numerics/interpolation.h"
#include "numerics/krylov_solvers.h"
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
// "Cells/" group. Each dataset written is passed to the write hook.
struct dataset_sink {
  model_run& run;
  const std::string& file;
  std::string path;
  bool cells;  // the cells' own values of a mesh
  real t;

  void scalar(const std::string& name, const array1<real>& v, const std::string& units, int nodes = all_cells) {
    if (cells) {
      write_scalar_cell_dataset(run, file, path, name, v, units, t);
    } else {
      write_scalar_dataset(run, file, path, name, v, units, t, nodes);
    }
    done(name);
  }
  void vector(const std::string& name, const array1<real>& x, const array1<real>& y, const std::string& units,
              int nodes = all_cells) {
    if (cells) {
      write_vector_cell_dataset(run, file, path, name, x, y, units, t);
    } else {
      write_vector_dataset(run, file, path, name, x, y, units, t, nodes);
    }
    done(name);
  }
  void done(const std::string& name) {
    if (run.hotstart.write_hook) run.hotstart.write_hook(cells ? "Cells/" + name : name);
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

// The gradients of the velocities the face fluxes are interpolated from
// (U_ and V_Interpolated_Velocity_Gradient): on a mesh each is the start of
// the deferred correction that forms the next, and the first face fluxes
// of the next step are interpolated with them. A run that started them
// afresh differed by some 4e-6 m/s after its first step on a beach with a
// moving shoreline, against 6e-7 with them (the linear solves' own spread);
// the other gradients made no difference there.
//
// The same holds for the gradients of the cell currents (U_ and
// V_Velocity_Gradient), with which the next step's first momentum
// equations are formed; and the face pressures, Face_Pressure1 to
// Face_Pressure<nfacemax>, were formed with the pressure gradient of the
// iteration before the last, which a continued run has not got. On the
// estuary example continued from 8 h, either left to start afresh moved
// the currents at 14 h by about 1e-3 m/s at a wetting corner.
void gradient_datasets(model_run& run, dataset_sink& out) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  out.vector("U_Interpolated_Velocity_Gradient", f.duhx, f.duhy, "1/s");
  out.vector("V_Interpolated_Velocity_Gradient", f.dvhx, f.dvhy, "1/s");
  out.vector("U_Velocity_Gradient", f.dux, f.duy, "1/s");
  out.vector("V_Velocity_Gradient", f.dvx, f.dvy, "1/s");
  array1<real> work(g.ncellsD);
  for (int k = 1; k <= g.nfacemax; ++k) {
    for (int i = 1; i <= g.ncellsD; ++i) work(i) = f.pface(k, i);
    out.scalar("Face_Pressure" + std::to_string(k), work, "m^2/s^2");
  }
}

// The linear solves' kept factors (see kept_preconditioner): a step's
// solves start from factors made some steps before, so a continued run
// that made them anew would solve to another rounding at every step until
// they are remade, and a wetting corner grows that (on the estuary example
// continued from 8 h, 1.2e-6 m/s after the first step, 1.7e-3 m/s at
// 14 h). Per equation, the matrix they were made from,
// <name>_Factored_Diagonal and <name>_Factored_Face1 to _Face<nfacemax>
// (the entry of face k of each cell, 0 where none), and the wet flags they
// were made for, <name>_Factored_Wet; the diagonal's group carries the
// solves made with them, the steps of the first of those and the time step
// as the property Factor_State. An equation that keeps none writes none.
void factor_datasets(model_run& run, dataset_sink& out) {
  const grid_geometry& g = run.geometry;
  kept_factor_form form;
  array1<real> work(g.ncellsD, 0.0f);
  for (const kept_factor_equation& e : kept_factor_equations) {
    if (!kept_factors_form(run, e.code, form)) continue;
    const std::string name = e.name;
    out.scalar(name + "_Factored_Diagonal", form.diagonal, "none");
    for (int k = 1; k <= g.nfacemax; ++k) {
      for (int i = 1; i <= g.ncells; ++i) work(i) = form.face(k, i);
      out.scalar(name + "_Factored_Face" + std::to_string(k), work, "none");
    }
    for (int i = 1; i <= g.ncells; ++i) work(i) = static_cast<real>(form.wet(i));
    out.scalar(name + "_Factored_Wet", work, "none");
    std::vector<double> state = {static_cast<double>(form.solves), static_cast<double>(form.fresh_steps),
                                 static_cast<double>(form.dt)};
    if (!hotstart_group_property(out.file, out.path + name + "_Factored_Diagonal", factor_state_property, state,
                                 true)) {
      diag_error(run.diag, "Could not write hot start file: " + out.file,
                 "  Property " + std::string(factor_state_property) + " of " + out.path + name +
                     "_Factored_Diagonal");
    }
  }
}

// What a mesh's run carries from step to step besides its cell values:
// the pressure gradient, which holds the deferred corrections of the steps
// before; the fluxes of face k of every cell, Flux1 to Flux<nfacemax>,
// which the outer iterations converged to and the cell currents do not
// give back; and the depths of the bed at the faces, Face_Depth1 to
// Face_Depth<nfacemax>, which follow the wet cells of the run's start. A
// run that rebuilt them would not continue the run it continues.
void carried_datasets(model_run& run, dataset_sink& out) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  out.vector("Water_Pressure_Gradient", f.dpx, f.dpy, "m/s^2");
  array1<real> work(g.ncellsD);
  for (int k = 1; k <= g.nfacemax; ++k) {
    for (int i = 1; i <= g.ncellsD; ++i) work(i) = f.flux(k, i);
    out.scalar("Flux" + std::to_string(k), work, "m^3/s");
  }
  for (int k = 1; k <= g.nfacemax; ++k) {
    for (int i = 1; i <= g.ncellsD; ++i) work(i) = -g.zbk(k, i);
    out.scalar("Face_Depth" + std::to_string(k), work, "m");
  }
  for (int k = 1; k <= g.nfacemax; ++k) {
    for (int i = 1; i <= g.ncellsD; ++i) {
      const int n = k <= g.ncface(i) && i <= g.ncells ? g.cell2cell(k, i) : 0;
      work(i) = n > g.ncells ? f.p(n) : 0.0f;
    }
    out.scalar("Ghost_Pressure" + std::to_string(k), work, "m^2/s^2");
  }
  gradient_datasets(run, out);
  factor_datasets(run, out);
}

// The state in the file's order of datasets.
void state_datasets(model_run& run, dataset_sink& out) {
  const flow_state& f = run.flow;
  out.scalar("Water_Pressure", f.p, "m^2/s^2");
  out.scalar("Water_Elevation", f.eta, "m", water_at_nodes);
  out.vector("Current_Velocity", f.u, f.v, "m/s", water_at_nodes);
  if (out.cells) carried_datasets(run, out);
  if (run.sediment.settings.calc_sed) sediment_datasets(run, out);
  if (run.sal_params.calc_sal) out.scalar("Salinity", run.sal_state.sal, "ppt");
}

// The datasets at the nodes (or cells) as the layout gives them; on a mesh
// then the same again with the cells' own values.
void write_datasets(model_run& run, const std::string& file) {
  const std::string path = trimmed(run.hotstart.hs_path);
  const real t = run.clock.time_hours;
  dataset_sink nodes{run, file, path, false, t};
  state_datasets(run, nodes);
  if (run.geometry.ncellpoly > 0) {
    dataset_sink cells{run, file, hotstart_cells_path(path), true, t};
    state_datasets(run, cells);
  }
  sal_start_write_hotstart(run, file);
  waves_write_hotstart(run, file);
  stat_write_hotstart(run, file);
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
  // run; what it left of the temporary goes at the next run's first write.
  write_datasets(run, temporary);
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
