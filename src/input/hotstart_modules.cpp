// What the sediment, the gridded pressure and the culverts carry from one
// step to the next, across a hot start, so that a continued run goes on
// from the state its run left.
//
// Sediment, as datasets of the cells' own values under "Cells/" below the
// group path on every grid kind (one per size class k, named with "_k",
// when there are several):
//   Total_Load_Correction_Factor and ..._Previous: btk and btk1. The
//     storage term of the next step divides the concentration of the last
//     by it; a run that took the constant instead stored three times the
//     load at its first step, and its budget counted the difference lost.
//   Concentration_Gradient: the limited gradient of Ctk, where the next
//     step's first deferred advection correction starts.
//   Bed_Change_Remainder: what the bed dropped in rounding of the bed
//     change since the run's start, which is summed in double precision.
//   Bed_Gradient: the gradient of the moving bed. On a mesh each gradient
//     is the start of the deferred correction that forms the next, and the
//     bed at the faces follows from it: the start state keeps the one read.
//   Face_Depth1 to Face_Depth<nfacemax> (a mesh's hot start holds them
//     already): the bed at the faces, which the step before formed with
//     the boundary's ghost cells as they were before it.
//   Capacity (Ctkstar), Total_Sediment_Transport and Fraction_Suspended:
//     what a step forms for the output, so that the first record a
//     continued run writes at its start time holds the step's fields.
// With GLOBAL_SEDIMENT_BUDGET, the suspended volume at the run's start and
// the efflux since then, as the property Sediment_Budget of the group of
// Water_Pressure: the cumulative budget counts the bed change since the
// run's start, and so must the rest of it.
//
// Gridded pressure: its gradient, Atm_Pressure_Gradient under "Cells/";
// on a mesh each gradient starts from the one before.
//
// Culverts: the relaxed discharge of each, which every step starts from,
// with its derivatives by the levels at the two ends and its velocity,
// which the first outer iteration's momentum and pressure correction read
// before they are formed anew: the four per culvert, culvert by culvert,
// as the property Culvert_Discharge of the group of Water_Pressure.
//
// A file without them reads as before: the factor starts at its constant,
// the gradient and the output fields at zero, the culverts at rest.

#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/text.h"
#include "input/dataset_readers.h"
#include "input/hotstart.h"
#include "output/dataset_writers.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr const char* budget_property = "Sediment_Budget";
constexpr const char* culvert_property = "Culvert_Discharge";

std::string class_name(const std::string& stem, int k, int nsed) {
  return nsed == 1 ? stem : stem + "_" + std::to_string(k);
}

// The cells' group: datasets of the cells' own values go there on every
// grid kind.
struct cells_writer {
  model_run& run;
  const std::string& file;
  std::string path;
  std::string property_path;  // the group of Water_Pressure, which every hot start has
  real t;
  array1<real> x, y;

  void scalar(const std::string& name, const std::string& units) {
    write_scalar_cell_dataset(run, file, path, name, x, units, t);
    done(name);
  }
  void vector(const std::string& name, const std::string& units) {
    write_vector_cell_dataset(run, file, path, name, x, y, units, t);
    done(name);
  }
  // Column k of a (cell, class) array into x (and of `b` into y).
  void columns(const array2<real>& a, int k, const array2<real>* b = nullptr) {
    for (int i = 1; i <= run.geometry.ncells; ++i) {
      x(i) = a(i, k);
      if (b) y(i) = (*b)(i, k);
    }
  }
  void property(const char* name, std::vector<double> values) {
    if (!hotstart_group_property(file, property_path, name, values, true)) {
      diag_error(run.diag, "Could not write hot start file: " + file,
                 "  Property " + std::string(name) + " of " + property_path);
    }
    if (run.hotstart.write_hook) run.hotstart.write_hook(name);
  }
  void done(const std::string& name) {
    if (run.hotstart.write_hook) run.hotstart.write_hook("Cells/" + name);
  }
};

void write_sediment(model_run& run, cells_writer& out) {
  const sed_params& s = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  const int nsed = s.nsed;
  for (int k = 1; k <= nsed; ++k) {
    out.columns(c.btk, k);
    out.scalar(class_name("Total_Load_Correction_Factor", k, nsed), "none");
    out.columns(c.btk1, k);
    out.scalar(class_name("Total_Load_Correction_Factor_Previous", k, nsed), "none");
    out.columns(c.dCtkx, k, &c.dCtky);
    out.vector(class_name("Concentration_Gradient", k, nsed), "kg/m^4");
    out.columns(c.Ctkstar, k);
    out.scalar(class_name("Capacity", k, nsed), "kg/m^3");
  }
  // The bed change since the run's start is summed in double precision;
  // the bed holds it rounded. What the rounding dropped goes with it, so
  // that the continued sum rounds as the straight one does.
  const sed_bed_state& b = run.sediment.bed;
  if (b.dzb_sum.size() >= run.geometry.ncells) {
    const grid_geometry& g = run.geometry;
    for (int i = 1; i <= g.ncells; ++i) {
      out.x(i) = static_cast<real>(b.dzb_sum(i) - (static_cast<double>(g.zb(i)) - static_cast<double>(b.zb0(i))));
    }
    out.scalar("Bed_Change_Remainder", "m");
  }
  out.x = run.geometry.zbx;
  out.y = run.geometry.zby;
  out.vector("Bed_Gradient", "none");
  // A mesh's hot start holds the bed at the faces already.
  if (run.geometry.ncellpoly == 0) {
    const grid_geometry& g = run.geometry;
    for (int k = 1; k <= g.nfacemax; ++k) {
      for (int i = 1; i <= g.ncells; ++i) out.x(i) = k <= g.ncface(i) ? -g.zbk(k, i) : 0.0f;
      out.scalar("Face_Depth" + std::to_string(k), "m");
    }
  }
  out.x = c.qtx;
  out.y = c.qty;
  out.vector("Total_Sediment_Transport", "kg/m/s");
  out.x = c.fsusp;
  out.scalar("Fraction_Suspended", "none");
  if (s.global_sediment_budget && s.sed_susp_start_taken) {
    out.property(budget_property, {static_cast<double>(s.sed_susp_start), static_cast<double>(s.sed_efflux_cum)});
  }
}

// The last step of a dataset of the cells' own values; false, and nothing
// changed, where the file has none.
struct cells_reader {
  model_run& run;
  std::string path;
  std::string property_path;
  array1<real> x, y;

  bool scalar(const std::string& name) { return read(name, false); }
  bool vector(const std::string& name) { return read(name, true); }
  bool read(const std::string& name, bool vec) {
    int ntimes = 0, status = -1;
    double reftime = 0.0;
    real time = 0.0f;
    const std::string& file = run.hotstart.ic_file;
    if (vec) {
      read_vec_cells_last_nolu(run, file, path + name, ntimes, x, y, reftime, time, status);
    } else {
      read_scal_cells_last_nolu(run, file, path + name, ntimes, x, reftime, time, status);
    }
    return status >= 0;
  }
  void to_columns(array2<real>& a, int k, array2<real>* b = nullptr) const {
    for (int i = 1; i <= run.geometry.ncells; ++i) {
      a(i, k) = x(i);
      if (b) (*b)(i, k) = y(i);
    }
  }
  void to_cells(array1<real>& a, const array1<real>& from) const {
    for (int i = 1; i <= run.geometry.ncells; ++i) a(i) = from(i);
  }
};

// The bed at face k of every cell (both sides of a face take the value),
// only where the file holds every face's.
void read_face_depths(model_run& run, cells_reader& in) {
  grid_geometry& g = run.geometry;
  array2<real> depth(g.nfacemax, g.ncells, 0.0f);
  for (int k = 1; k <= g.nfacemax; ++k) {
    if (!in.scalar("Face_Depth" + std::to_string(k))) return;
    for (int i = 1; i <= g.ncells; ++i) depth(k, i) = in.x(i);
  }
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      g.zbk(k, i) = -depth(k, i);
      const int n = g.cell2cell(k, i);
      if (n >= 1) g.zbk(g.face_back(k, i), n) = -depth(k, i);
    }
  }
  run.hotstart.face_bed_read = true;
  diag_message(run.diag, "  Read face depths: " + in.path + "Face_Depth" + std::to_string(g.nfacemax));
}

void read_sediment(model_run& run, cells_reader& in) {
  sed_params& s = run.sediment.settings;
  sed_conc_state& c = run.sediment.conc;
  const int nsed = s.nsed;
  bool factor = false, gradient = false, fields = false;
  for (int k = 1; k <= nsed; ++k) {
    if (in.scalar(class_name("Total_Load_Correction_Factor", k, nsed))) {
      in.to_columns(c.btk, k);
      factor = true;
    }
    if (in.scalar(class_name("Total_Load_Correction_Factor_Previous", k, nsed))) in.to_columns(c.btk1, k);
    if (in.vector(class_name("Concentration_Gradient", k, nsed))) {
      in.to_columns(c.dCtkx, k, &c.dCtky);
      gradient = true;
    }
    if (in.scalar(class_name("Capacity", k, nsed))) {
      in.to_columns(c.Ctkstar, k);
      fields = true;
    }
  }
  if (in.vector("Total_Sediment_Transport")) {
    in.to_cells(c.qtx, in.x);
    in.to_cells(c.qty, in.y);
  }
  if (in.scalar("Fraction_Suspended")) in.to_cells(c.fsusp, in.x);
  if (in.vector("Bed_Gradient")) {
    in.to_cells(run.geometry.zbx, in.x);
    in.to_cells(run.geometry.zby, in.y);
    run.hotstart.bed_gradient_read = true;
  }
  if (run.geometry.ncellpoly == 0) read_face_depths(run, in);
  if (in.scalar("Bed_Change_Remainder")) {
    const grid_geometry& g = run.geometry;
    sed_bed_state& b = run.sediment.bed;
    if (b.dzb_sum.size() != g.ncellsD) b.dzb_sum.resize(g.ncellsD, 0.0);
    for (int i = 1; i <= g.ncells; ++i) {
      b.dzb_sum(i) = (static_cast<double>(g.zb(i)) - static_cast<double>(b.zb0(i))) + static_cast<double>(in.x(i));
    }
  }
  if (factor) diag_message(run.diag, "Read total-load correction factors: " + in.path + "Total_Load_Correction_Factor");
  if (gradient) diag_message(run.diag, "Read concentration gradients: " + in.path + "Concentration_Gradient");
  if (fields) diag_message(run.diag, "Read sediment capacities and transport: " + in.path + "Capacity");
  if (!s.global_sediment_budget) return;
  std::vector<double> budget(2, 0.0);
  if (!hotstart_group_property(run.hotstart.ic_file, in.property_path, budget_property, budget, false)) return;
  s.sed_susp_start = static_cast<real>(budget[0]);
  s.sed_efflux_cum = static_cast<real>(budget[1]);
  s.sed_susp_start_taken = true;
  diag_message(run.diag, "Read the sediment budget since the run's start: " + in.property_path);
}

}  // namespace

void module_state_write_hotstart(model_run& run, const std::string& file) {
  const int n = run.geometry.ncellsD;
  const std::string path = trimmed(run.hotstart.hs_path);
  cells_writer out{run, file, hotstart_cells_path(path), path + "Water_Pressure", run.clock.time_hours,
                   array1<real>(n, 0.0f), array1<real>(n, 0.0f)};
  if (run.sediment.settings.calc_sed) write_sediment(run, out);
  if (run.met.pressure.pres_field_on) {
    out.x = run.met.fields.pressatm_gradx;
    out.y = run.met.fields.pressatm_grady;
    out.vector("Atm_Pressure_Gradient", "Pa/m");
  }
  const culvert_data& c = run.structures.culverts;
  const int nculvert = run.structures.nculvert;
  if (nculvert > 0) {
    std::vector<double> q;
    for (const array1<real>* a : {&c.culvert_q, &c.culvert_dq1, &c.culvert_dq2, &c.culvert_vel})
      for (int i = 1; i <= nculvert; ++i) q.push_back((*a)(i));
    out.property(culvert_property, q);
  }
}

void module_state_read_hotstart(model_run& run) {
  const int n = run.geometry.ncellsD;
  const std::string path = trimmed(run.hotstart.ic_path);
  cells_reader in{run, hotstart_cells_path(path), path + "Water_Pressure", array1<real>(n, 0.0f),
                  array1<real>(n, 0.0f)};
  if (run.sediment.settings.calc_sed) read_sediment(run, in);
  if (run.met.pressure.pres_field_on && in.vector("Atm_Pressure_Gradient")) {
    met_field_state& s = run.met.gridded;
    s.pres_grad_read_x = in.x;
    s.pres_grad_read_y = in.y;
    diag_message(run.diag, "Read the atmospheric pressure gradient: " + in.path + "Atm_Pressure_Gradient");
  }
  const int nculvert = run.structures.nculvert;
  if (nculvert > 0) {
    culvert_data& c = run.structures.culverts;
    std::vector<double> q(static_cast<std::size_t>(4 * nculvert), 0.0);
    if (hotstart_group_property(run.hotstart.ic_file, in.property_path, culvert_property, q, false)) {
      std::size_t at = 0;
      for (array1<real>* a : {&c.culvert_q, &c.culvert_dq1, &c.culvert_dq2, &c.culvert_vel})
        for (int i = 1; i <= nculvert; ++i) (*a)(i) = static_cast<real>(q[at++]);
      diag_message(run.diag, "Read culvert discharges: " + in.property_path);
    }
  }
}

}  // namespace xur
