// The state a continued run carries (see carried_state.h): the table of
// its pieces, and their writing, reading and taking over.

#include "input/carried_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "datafile/model_side/nl_handles.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "input/dataset_readers.h"
#include "input/hotstart.h"
#include "numerics/krylov_solvers.h"
#include "output/dataset_writers.h"
#include "run/model_run.h"

namespace xur {

namespace {

bool always(const model_run&) { return true; }
bool with_sediment(const model_run& run) { return run.sediment.settings.calc_sed; }
bool on_mesh_or_moving_bed(const model_run& run) { return grid_is_mesh(run.geometry) || with_sediment(run); }
bool with_salinity(const model_run& run) { return run.sal_params.calc_sal; }
// The second previous level exists only in a run that started three-level.
bool three_levels(const model_run& run) { return three_level(run.clock) && !run.flow.u2.empty(); }
bool three_level_salinity(const model_run& run) {
  return run.sal_params.calc_sal && three_level(run.clock) && !run.sal_state.sal2.empty();
}

// --- pieces that are not plain copies ---------------------------------------------

// The depths of the bed at the faces, Face_Depth<k>: the bed at face k of
// every cell, positive down; both sides of a face take it.
void get_face_depth(model_run& run, int k, array1<real>& out) {
  const grid_geometry& g = run.geometry;
  for (int i = 1; i <= g.ncells; ++i) out(i) = -g.zbk(k, i);
}
void put_face_depth(model_run& run, int k, const array1<real>& in) {
  grid_geometry& g = run.geometry;
  for (int i = 1; i <= g.ncells; ++i) {
    if (k > g.ncface(i)) continue;
    g.zbk(k, i) = -in(i);
    const int n = g.cell2cell(k, i);
    if (n >= 1) g.zbk(g.face_back(k, i), n) = -in(i);
  }
}

// The pressure of the ghost cell beyond face k of every cell,
// Ghost_Pressure<k> (0 where none): beyond a level boundary the ghost cell
// holds the level the boundary held at the end of the last step, not the
// inside cell's.
void get_ghost_pressure(model_run& run, int k, array1<real>& out) {
  const grid_geometry& g = run.geometry;
  for (int i = 1; i <= g.ncells; ++i) {
    const int n = k <= g.ncface(i) ? g.cell2cell(k, i) : 0;
    out(i) = n > g.ncells ? run.flow.p(n) : 0.0f;
  }
}
void put_ghost_pressure(model_run& run, int k, const array1<real>& in) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int i = 1; i <= g.ncells; ++i) {
    if (k > g.ncface(i)) continue;
    const int n = g.cell2cell(k, i);
    if (n <= g.ncells) continue;
    f.p(n) = in(i);
    if (f.p1.size() >= n) f.p1(n) = in(i);
  }
}

// The face fluxes, Flux<k>, which the outer iterations converged to and the
// cell currents do not give back; the previous level is the start.
void put_flux(model_run& run, int k, const array1<real>& in) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int i = 1; i <= g.ncells; ++i) {
    f.flux(k, i) = in(i);
    if (f.flux1.size2() >= i) f.flux1(k, i) = in(i);
  }
}

// The wet flags as the last step left them: its wet and dry update ran
// within its iterations, before its last pressure correction, so that a
// cell may stand a little above the drying depth and still be dry. The
// next step starts a cell that became wet (dry at the previous level)
// from its neighbours' currents; formed again from the levels at the
// start, such a cell was wet already and kept its current of 0. (The
// flow's start has the levels and the wet-cells operator follow the flags
// taken over.)
void get_wet_flags(model_run& run, int, array1<real>& out) {
  for (int i = 1; i <= run.geometry.ncells; ++i) out(i) = static_cast<real>(run.flow.iwet(i));
}
void put_wet_flags(model_run& run, int, const array1<real>& in) {
  flow_state& f = run.flow;
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    f.iwet(i) = in(i) > 0.5f ? 1 : 0;
    f.iwet1(i) = f.iwet(i);
  }
}

// The eddy viscosity of the ghost cells, ncells+1..ncellsD: a wet cell at
// a wall takes its value from its neighbours on the opposite side, which
// may be ghost cells not yet formed in that pass; so the value of the
// iteration before enters.
void get_ghost_viscosity(model_run& run, std::vector<real>& out) {
  const grid_geometry& g = run.geometry;
  out.clear();
  if (run.flow.vis.size() < g.ncellsD) return;
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) out.push_back(run.flow.vis(i));
}
void put_ghost_viscosity(model_run& run, const std::vector<real>& in) {
  const grid_geometry& g = run.geometry;
  if (static_cast<int>(in.size()) != g.ncellsD - g.ncells) {
    diag_error(run.diag, "Dataset does not fit the grid", "   File: " + trimmed(run.hotstart.ic_file),
               "   Path: " + hotstart_cells_path(run.hotstart.ic_path) + piece::ghost_eddy_viscosity.c_str(),
               "   It holds " + std::to_string(in.size()) + " values per time step; the run has " +
                   std::to_string(g.ncellsD - g.ncells) + " ghost cells",
               "   A dataset belongs to the grid it was written on");
  }
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) run.flow.vis(i) = in[static_cast<std::size_t>(i - g.ncells - 1)];
}

// The currents of the ghost cells, x of every ghost cell and then y of
// every one: the boundary terms set them at each iteration from the face
// flux and depths of the iteration before the last, which the file does
// not hold; formed at the start from the inside cells instead, the
// record at the join would show other currents beyond the boundaries than
// the uninterrupted run's.
void get_ghost_currents(model_run& run, std::vector<real>& out) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  out.clear();
  if (f.u.size() < g.ncellsD || f.v.size() < g.ncellsD) return;
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) out.push_back(f.u(i));
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) out.push_back(f.v(i));
}
void put_ghost_currents(model_run& run, const std::vector<real>& in) {
  const grid_geometry& g = run.geometry;
  const int ghosts = g.ncellsD - g.ncells;
  if (static_cast<int>(in.size()) != 2 * ghosts) {
    diag_error(run.diag, "Dataset does not fit the grid", "   File: " + trimmed(run.hotstart.ic_file),
               "   Path: " + hotstart_cells_path(run.hotstart.ic_path) + piece::ghost_current_velocity.c_str(),
               "   It holds " + std::to_string(in.size()) + " values per time step; the run has " +
                   std::to_string(ghosts) + " ghost cells, two values each",
               "   A dataset belongs to the grid it was written on");
  }
  flow_state& f = run.flow;
  const std::size_t y = static_cast<std::size_t>(ghosts);
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) {
    const std::size_t at = static_cast<std::size_t>(i - g.ncells - 1);
    f.u(i) = in[at];
    f.v(i) = in[y + at];
  }
}

}  // namespace

// A count a hot start carries: see the header. Cast without a check, a
// damaged number would wrap round or have the run pass over records for
// hours.
int carried_count(model_run& run, const char* name, int number, const char* what, double value,
                  double lowest, double highest) {
  if (std::isfinite(value) && value == std::floor(value) && value >= lowest && value <= highest) {
    return static_cast<int>(value);
  }
  diag_error(run.diag, "Invalid number in hot start file: " + trimmed(run.hotstart.ic_file),
             "   Property: " + std::string(name) + ", number " + std::to_string(number) + " (" + what +
                 "): " + number_text(value),
             "   It takes a whole number from " + number_text(lowest) + " to " + number_text(highest));
}

namespace {

// The step count and the variable time step's state: the three-level
// scheme starts only at a run's second step and after a step of the same
// length, and a halved step doubles back only after quiet steps.
void get_clock(const model_run& run, std::vector<double>& out) {
  const run_clock& c = run.clock;
  out = {static_cast<double>(c.ntime), static_cast<double>(c.dt_halvings),
         static_cast<double>(c.steps_since_dt_change)};
}
void put_clock(model_run& run, const std::vector<double>& in) {
  run_clock& c = run.clock;
  constexpr double most = std::numeric_limits<int>::max() - 1;
  const char* name = piece::time_step_state;
  const int steps = carried_count(run, name, 1, "steps taken", in[0], 0.0, most);
  const int halvings = carried_count(run, name, 2, "halvings of the step", in[1], 0.0, 30.0);
  const int since = carried_count(run, name, 3, "steps since the step changed", in[2], 0.0, most);
  c.ntime = steps;
  c.dt_halvings = halvings;
  c.dt_dp = c.dt_base / std::ldexp(1.0, halvings);
  c.dt = static_cast<real>(c.dt_dp);
  c.dt_prev = c.dt;
  c.steps_since_dt_change = since;
}

// The salinity boundary cells' start salinity (see sal_bnd_start_values):
// the start salinity at every cell of a salinity boundary, -999 at every
// other.
bool with_salinity_boundaries(const model_run& run) {
  return run.sal_params.calc_sal && run.sal_params.sal_bnd_table.size() > 0;
}
void get_sal_bnd_start(model_run& run, int, array1<real>& out) {
  out.fill(-999.0f);
  for (const sal_bnd_record& r : run.sal_params.sal_bnd_table) {
    for (int j = 1; j <= r.nbcell && j <= r.sal_start.size(); ++j) out(r.bcells(j)) = r.sal_start(j);
  }
}
// Where the file holds none for a cell, the cell keeps the salinity read.
void put_sal_bnd_start(model_run& run, int, const array1<real>& in) {
  int from_salinity = 0;
  for (sal_bnd_record& r : run.sal_params.sal_bnd_table) {
    for (int k = 1; k <= r.nbcell && k <= r.sal_start.size(); ++k) {
      const int c = r.bcells(k);
      const bool kept = c <= in.size() && in(c) > -998.0f;
      if (kept) r.sal_start(k) = in(c);
      from_salinity += kept ? 0 : 1;
    }
  }
  if (from_salinity > 0) {
    diag_warning(
        run.diag,
        "The hot start holds no start salinity for " + std::to_string(from_salinity) + " salinity boundary cells",
        "  They start from their salinity read: " + trimmed(run.hotstart.ic_file));
  }
}

// --- the sediment, the gridded pressure and the culverts ---------------------------

// The total-load correction factor: the storage term of the next step
// divides the concentration of the last by it, at its previous level. A
// run that took the constant instead stored three times the load at its
// first step, and its budget counted the difference lost.
void put_load_factor(model_run& run, int k, const array1<real>& in) {
  sed_conc_state& c = run.sediment.conc;
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    c.btk(i, k) = in(i);
    c.btk1(i, k) = in(i);
  }
}
// Its level before, the second previous level of the three-level scheme.
bool three_level_sediment(const model_run& run) { return with_sediment(run) && three_levels(run); }
void put_load_factor_before(model_run& run, int k, const array1<real>& in) {
  sed_conc_state& c = run.sediment.conc;
  const int nsed = run.sediment.settings.nsed;
  if (c.btk2.size1() != c.btk.size1() || c.btk2.size2() != nsed) c.btk2.resize(c.btk.size1(), nsed, 0.0f);
  for (int i = 1; i <= run.geometry.ncells; ++i) c.btk2(i, k) = in(i);
}

// The capacity of each class; the total follows with the last.
void put_capacity(model_run& run, int k, const array1<real>& in) {
  sed_conc_state& c = run.sediment.conc;
  const int nsed = run.sediment.settings.nsed;
  for (int i = 1; i <= run.geometry.ncells; ++i) c.Ctkstar(i, k) = in(i);
  if (k < nsed) return;
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    real sum = 0.0f;
    for (int j = 1; j <= nsed; ++j) sum += c.Ctkstar(i, j);
    c.Ctstar(i) = sum;
  }
}

// The bed change since the run's start is summed in double precision and
// the bed holds it rounded: what the rounding dropped goes with it, so
// that the continued sum rounds as the straight one does.
void get_bed_remainder(model_run& run, int, array1<real>& out) {
  const grid_geometry& g = run.geometry;
  const sed_bed_state& b = run.sediment.bed;
  if (b.dzb_sum.size() < g.ncells) return;
  for (int i = 1; i <= g.ncells; ++i)
    out(i) = static_cast<real>(b.dzb_sum(i) - (static_cast<double>(g.zb(i)) - static_cast<double>(b.zb0(i))));
}
void put_bed_remainder(model_run& run, int, const array1<real>& in) {
  const grid_geometry& g = run.geometry;
  sed_bed_state& b = run.sediment.bed;
  if (b.dzb_sum.size() != g.ncellsD) b.dzb_sum.resize(g.ncellsD, 0.0);
  for (int i = 1; i <= g.ncells; ++i)
    b.dzb_sum(i) = (static_cast<double>(g.zb(i)) - static_cast<double>(b.zb0(i))) + static_cast<double>(in(i));
}

// The budget since the run's start: the cumulative budget counts the bed
// change since then, and so must the rest of it: the suspended volume at
// the start, the efflux since, and whether the start was taken.
bool with_budget(const model_run& run) { return with_sediment(run) && run.sediment.settings.global_sediment_budget; }
void get_budget(const model_run& run, std::vector<double>& out) {
  const sed_params& s = run.sediment.settings;
  out = {static_cast<double>(s.sed_susp_start), static_cast<double>(s.sed_efflux_cum),
         s.sed_susp_start_taken ? 1.0 : 0.0};
}
void put_budget(model_run& run, const std::vector<double>& in) {
  sed_params& s = run.sediment.settings;
  s.sed_susp_start = static_cast<real>(in[0]);
  s.sed_efflux_cum = static_cast<real>(in[1]);
  s.sed_susp_start_taken = in[2] > 0.5;
}

// The culverts: per culvert its relaxed discharge, which every step starts
// from, its derivatives by the levels at its two ends and its velocity,
// which the first outer iteration's momentum and pressure correction read
// before they are formed anew; culvert by culvert for each.
bool with_culverts(const model_run& run) { return run.structures.nculvert > 0; }
int culvert_numbers(const model_run& run) { return 4 * run.structures.nculvert; }
void get_culverts(const model_run& run, std::vector<double>& out) {
  const culvert_data& c = run.structures.culverts;
  out.clear();
  for (const array1<real>* a : {&c.culvert_q, &c.culvert_dq1, &c.culvert_dq2, &c.culvert_vel})
    for (int i = 1; i <= run.structures.nculvert; ++i) out.push_back((*a)(i));
}
void put_culverts(model_run& run, const std::vector<double>& in) {
  culvert_data& c = run.structures.culverts;
  std::size_t at = 0;
  for (array1<real>* a : {&c.culvert_q, &c.culvert_dq1, &c.culvert_dq2, &c.culvert_vel})
    for (int i = 1; i <= run.structures.nculvert; ++i) (*a)(i) = static_cast<real>(in[at++]);
}

// The tide gates and weirs: per structure cell its discharge and the
// derivatives by the levels beside it (a gate's secant as well), which the
// first outer iteration's momentum and pressure correction read before
// they are formed anew. A continued run that took its face fluxes from the
// file forms none at its start: it started them at 0. Per array, cell by
// cell.
bool with_gates(const model_run& run) { return run.structures.ntidegate > 0; }
int gate_numbers(const model_run& run) { return 4 * run.structures.gates.gate_cell_off.total(); }
std::array<array1<real>*, 4> gate_arrays(model_run& run) {
  tide_gate_data& t = run.structures.gates;
  return {&t.gate_q, &t.gate_dq_down, &t.gate_dq_up, &t.gate_cond};
}
void get_gates(const model_run& run, std::vector<double>& out) {
  const tide_gate_data& t = run.structures.gates;
  out.clear();
  for (const array1<real>* a : {&t.gate_q, &t.gate_dq_down, &t.gate_dq_up, &t.gate_cond})
    for (int i = 1; i <= run.structures.gates.gate_cell_off.total(); ++i) out.push_back((*a)(i));
}
void put_gates(model_run& run, const std::vector<double>& in) {
  std::size_t at = 0;
  for (array1<real>* a : gate_arrays(run))
    for (int i = 1; i <= run.structures.gates.gate_cell_off.total(); ++i) (*a)(i) = static_cast<real>(in[at++]);
}
bool with_weirs(const model_run& run) { return run.structures.nweir > 0; }
int weir_numbers(const model_run& run) { return 3 * run.structures.weirs.weir_cell_off.total(); }
std::array<array1<real>*, 3> weir_arrays(model_run& run) {
  weir_data& w = run.structures.weirs;
  return {&w.weir_q, &w.weir_dq_down, &w.weir_dq_up};
}
void get_weirs(const model_run& run, std::vector<double>& out) {
  const weir_data& w = run.structures.weirs;
  out.clear();
  for (const array1<real>* a : {&w.weir_q, &w.weir_dq_down, &w.weir_dq_up})
    for (int i = 1; i <= run.structures.weirs.weir_cell_off.total(); ++i) out.push_back((*a)(i));
}
void put_weirs(model_run& run, const std::vector<double>& in) {
  std::size_t at = 0;
  for (array1<real>* a : weir_arrays(run))
    for (int i = 1; i <= run.structures.weirs.weir_cell_off.total(); ++i) (*a)(i) = static_cast<real>(in[at++]);
}

bool with_pressure_field(const model_run& run) { return run.met.pressure.pres_field_on; }

// Where the bed moves, the flow's last iteration formed the depths at the
// faces and the bed friction before the sediment step moved the bed; the
// next step's first iteration starts from them. Formed again from the bed
// as saved they differ in the last bits, and the currents drift from the
// straight run's after the join. Each is one dataset: the face depths
// (face slot fastest, cells 1..ncellsD), and the drag coefficient,
// Manning's n, roughness length, velocity scale of the bed stress (with
// waves, formed at the start before the waves are), bed stress and shear
// velocity one after the other, each over cells 1..ncellsD.
std::vector<std::vector<real>*> friction_fields(model_run& run) {
  friction_state& fr = run.hydro.friction;
  return {&fr.cfrict.vec(), &fr.cmann.vec(), &fr.z0.vec(), &fr.uelwc.vec(), &fr.taub.vec(), &fr.ustar.vec()};
}
// Constant waves: the sediment step forms their length and orbital
// velocities from the depths it ends with, and the next step's friction
// reads them; the start forms them from its own depths.
bool constant_waves(const model_run& run) { return run.control.run_mode == mode_constant_waves; }
std::vector<std::vector<real>*> constant_wave_fields(model_run& run) {
  wave_on_flow& w = run.coupling.waves;
  return {&w.Wlen.vec(), &w.Worb.vec(), &w.Worbrep.vec()};
}
// The gradients of the cell currents start the next step's corrections
// where faces are not aligned with the axes; on a Cartesian grid only the
// flow statistics' first sample (the flow curvature) reads them.
bool cell_gradients_carried(const model_run& run) {
  return grid_is_mesh(run.geometry) || run.grid.grid_type == grid_telescoping || run.stats.flow_on;
}
// The statistics: a continued run takes its first sample at its start,
// where the run it continues took it after the hot start was written, at
// the end of the same step; the residuals that sample reads are those the
// step's solves left.
bool with_flow_statistics(const model_run& run) { return run.stats.flow_on; }
bool with_sediment_statistics(const model_run& run) { return run.stats.sed_on && with_sediment(run); }
std::vector<std::vector<real>*> flow_residuals(model_run& run) {
  flow_state& f = run.flow;
  return {&f.pres_norm_res.vec(), &f.vx_norm_res.vec(), &f.vy_norm_res.vec()};
}
std::size_t face_values(const model_run& run) {
  return static_cast<std::size_t>(run.geometry.nfacemax) * static_cast<std::size_t>(run.geometry.ncellsD);
}

// --- the coupled waves --------------------------------------------------------------
//
// Between two exchanges the flow takes its wave fields from two wave
// records, the previous and the next exchange's, blended in time; the next
// exchange runs the wave model on the flow as it then stands. A run that
// rebuilt them by running the wave model at the join, and took that one
// field for both records, had wave heights 0.02 m off and surf-zone
// currents off by as much as the currents themselves until the records
// were replaced. One dataset per kind of location keeps the file small
// (each dataset of a model data file costs some 10 kB besides its values):
//
//   Wave_Fields: the fields below one after the other, each over the flow
//     cells 1..ncellsD, ghost cells included (the records reach them):
//       the two records, previous then next, each of the eight fields
//         height, period, direction x and y (the unit vector), stress x
//         and y, dissipation, breaking;
//       the step's fields as the last step left them (the flow's start
//         forms its friction from them, and the first record of the
//         continued run shows them): those eight, then the direction in
//         radians, the length, the orbital velocity and its representative
//         value, and the roller field;
//       the wet history since the last wave run, which the next
//         flow-to-wave transfer reads with sediment on;
//       the flow's mass-flux velocity x and y, which the next exchange
//         takes from the currents it sends;
//   Wave_Grid_Depth: the depth the wave model was last handed, per wave
//     grid point (i fastest; a point dry at an exchange keeps the one
//     before);
//   Wave_Data_Record, in a coupled run with a wave data file: the file's
//     last record, its time (hours) and then its values as written (a
//     continued run writes it where its data file lacks it);
//   Roller_Fields, with the roller on: per wave grid point the roller
//     field (the roller's start at the next exchange), its dissipation
//     (kept at the points a sweep leaves) and its force x and y;
//   Roller_Data_Record, with the roller on: the roller's last record in
//     the wave data file, its time (hours) and then its values as written
//     (a continued run writes it where its data file lacks it);
//   Steering_State: the times of the two records (s), the mean boundary
//     levels at the flow and wave times of the last exchange (m), the
//     steering cycle and the spectra the first run of the chain passed
//     over;
//   Spectrum_State: the time stamp of the spectrum record the last
//     exchange took, by which a continued run finds its place in its
//     spectrum file.
// The wave model itself keeps nothing from one spectrum to the next that
// its fields depend on: the steering sets it up again and passes over the
// spectra already treated.
//
// Waves read from datasets keep two records too, read from the datasets
// as the model time reaches them and smoothed over the cells wet then: a
// continued run takes them over with Wave_Fields and Steering_State (its
// steering cycle the dataset time step of the next record), so that it
// reads on from the time step the uninterrupted run reads next. Read
// again at the join from the first two time steps, the records of a run
// continued at 0.45 h of records every 0.1 h were 0.5 h behind, and one
// step at a time caught up.

bool coupled(const model_run& run) { return run.control.run_mode == mode_coupled; }
bool wave_records(const model_run& run) { return coupled(run) || run.control.run_mode == mode_waves_from_datasets; }
bool coupled_roller(const model_run& run) { return coupled(run) && run.coupling.roller.roller_on; }

std::vector<std::vector<real>*> wave_cell_fields(model_run& run) {
  wave_on_flow& w = run.coupling.waves;
  std::vector<std::vector<real>*> out;
  for (array1<real>* a : {&w.Whgt1, &w.Wper1, &w.wunitx1, &w.wunity1, &w.wavestrx1, &w.wavestry1, &w.wavediss1,
                          &w.wavebrk1, &w.Whgt2, &w.Wper2, &w.wunitx2, &w.wunity2, &w.wavestrx2, &w.wavestry2,
                          &w.wavediss2, &w.wavebrk2, &w.Whgt, &w.Wper, &w.wunitx, &w.wunity, &w.wavestrx,
                          &w.wavestry, &w.wavediss, &w.wavebrk, &w.Wang, &w.Wlen, &w.Worb, &w.Worbrep,
                          &w.wave_roller_fl, &w.wet_steer, &run.flow.us, &run.flow.vs}) {
    out.push_back(&a->vec());
  }
  return out;
}
std::vector<std::vector<real>*> roller_fields(model_run& run) {
  roller_wave_fields& r = run.coupling.roller_fields;
  return {&r.eroll_wg.vec(), &r.droll_wg.vec(), &r.frollx_wg.vec(), &r.frolly_wg.vec()};
}
std::size_t wave_grid_points(const model_run& run) {
  const wave_grid_fields& e = run.coupling.wave_grid;
  return static_cast<std::size_t>(e.wave_ni) * static_cast<std::size_t>(e.wave_nj);
}

// The fields one after the other, each `n` long; none when one is not.
void pack(const std::vector<std::vector<real>*>& fields, std::size_t n, std::vector<real>& out) {
  out.clear();
  for (const std::vector<real>* f : fields) {
    if (f->size() != n || n == 0) return;
  }
  out.reserve(fields.size() * n);
  for (const std::vector<real>* f : fields) out.insert(out.end(), f->begin(), f->end());
}
// Back into the fields; a dataset of another count was written on other
// grids and stops the run.
void unpack(model_run& run, carried_name name, const std::vector<real>& in,
            const std::vector<std::vector<real>*>& fields, std::size_t n, const char* where) {
  if (in.size() != fields.size() * n) {
    diag_error(run.diag, "Dataset does not fit the grid", "   File: " + trimmed(run.hotstart.ic_file),
               "   Path: " + hotstart_cells_path(run.hotstart.ic_path) + name.c_str(),
               "   It holds " + std::to_string(in.size()) + " values per time step; the run has " +
                   std::to_string(fields.size() * n) + " (" + std::to_string(fields.size()) + " fields of " +
                   std::to_string(n) + where + ")",
               "   A dataset belongs to the grid it was written on");
  }
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const auto from = in.begin() + static_cast<std::ptrdiff_t>(k * n);
    fields[k]->assign(from, from + static_cast<std::ptrdiff_t>(n));
  }
}

void get_wave_fields(model_run& run, std::vector<real>& out) {
  pack(wave_cell_fields(run), static_cast<std::size_t>(run.geometry.ncellsD), out);
}
void put_wave_fields(model_run& run, const std::vector<real>& in) {
  unpack(run, piece::wave_fields, in, wave_cell_fields(run), static_cast<std::size_t>(run.geometry.ncellsD), " cells");
}
void get_wave_grid_depth(model_run& run, std::vector<real>& out) {
  pack({&run.wave.flow_fields.flow_depth.vec()}, wave_grid_points(run), out);
}
void put_wave_grid_depth(model_run& run, const std::vector<real>& in) {
  unpack(run, piece::wave_grid_depth, in, {&run.wave.flow_fields.flow_depth.vec()}, wave_grid_points(run),
         " wave grid points");
}
void get_wave_data_record(model_run& run, std::vector<real>& out) { out = run.wave.held_record; }
void put_wave_data_record(model_run& run, const std::vector<real>& in) { run.wave.held_record = in; }
void get_roller_data_record(model_run& run, std::vector<real>& out) { out = run.coupling.roller_fields.held_record; }
void put_roller_data_record(model_run& run, const std::vector<real>& in) { run.coupling.roller_fields.held_record = in; }
void get_roller_fields(model_run& run, std::vector<real>& out) { pack(roller_fields(run), wave_grid_points(run), out); }
void put_roller_fields(model_run& run, const std::vector<real>& in) {
  unpack(run, piece::roller_fields, in, roller_fields(run), wave_grid_points(run), " wave grid points");
}

void get_face_water_depth(model_run& run, std::vector<real>& out) {
  pack({&run.flow.hk.vec()}, face_values(run), out);
}
void put_face_water_depth(model_run& run, const std::vector<real>& in) {
  unpack(run, piece::face_water_depth, in, {&run.flow.hk.vec()}, face_values(run), " face slots of cells");
}
void get_friction(model_run& run, std::vector<real>& out) {
  pack(friction_fields(run), static_cast<std::size_t>(run.geometry.ncellsD), out);
}
void put_friction(model_run& run, const std::vector<real>& in) {
  unpack(run, piece::bed_friction, in, friction_fields(run), static_cast<std::size_t>(run.geometry.ncellsD), " cells");
}

void get_constant_waves(model_run& run, std::vector<real>& out) {
  pack(constant_wave_fields(run), static_cast<std::size_t>(run.geometry.ncellsD), out);
}
void put_constant_waves(model_run& run, const std::vector<real>& in) {
  unpack(run, piece::constant_wave_fields, in, constant_wave_fields(run), static_cast<std::size_t>(run.geometry.ncellsD),
         " cells");
}

void get_flow_residuals(model_run& run, std::vector<real>& out) {
  pack(flow_residuals(run), static_cast<std::size_t>(run.geometry.ncellsD), out);
}
void put_flow_residuals(model_run& run, const std::vector<real>& in) {
  unpack(run, piece::flow_residuals, in, flow_residuals(run), static_cast<std::size_t>(run.geometry.ncellsD), " cells");
}
void get_concentration_residual(model_run& run, std::vector<real>& out) {
  pack({&run.sediment.conc.concres.vec()}, static_cast<std::size_t>(run.geometry.ncellsD), out);
}
void put_concentration_residual(model_run& run, const std::vector<real>& in) {
  unpack(run, piece::concentration_residual, in, {&run.sediment.conc.concres.vec()},
         static_cast<std::size_t>(run.geometry.ncellsD), " cells");
}

void get_steering(const model_run& run, std::vector<double>& out) {
  const steer_state& s = run.coupling.steering;
  const wave_grid_fields& e = run.coupling.wave_grid;
  out.assign(steering_numbers, 0.0);
  out[steer_time_prev] = s.wave_time_prev;
  out[steer_time_next] = s.wave_time_next;
  out[steer_tide_flow] = static_cast<double>(e.tide_flow_time);
  out[steer_tide_wave] = static_cast<double>(e.tide_wave_time);
  out[steer_cycle] = static_cast<double>(run.control.steering_cycle);
  out[steer_skipped] = static_cast<double>(run.wave.hot_start_skipped);
}
void put_steering(model_run& run, const std::vector<double>& in) {
  steer_state& s = run.coupling.steering;
  wave_grid_fields& e = run.coupling.wave_grid;
  s.wave_time_prev = in[steer_time_prev];
  s.wave_time_next = in[steer_time_next];
  e.tide_flow_time = static_cast<real>(in[steer_tide_flow]);
  e.tide_wave_time = static_cast<real>(in[steer_tide_wave]);
  // Each exchange takes one record: no more can have passed than the
  // exchanges the run's time holds, with the one at its start, the one
  // read ahead and one to spare.
  const double interval = run.control.steering_interval > 0.0f ? run.control.steering_interval : 1.0;
  const double exchanges = std::min(std::floor(run.clock.time_start / interval) + 3.0,
                                    static_cast<double>(std::numeric_limits<int>::max() - 1));
  const char* name = piece::steering_state;
  run.control.steering_cycle = carried_count(run, name, steer_cycle + 1, "steering cycle", in[steer_cycle], 0.0,
                                             exchanges);
  run.wave.hot_start_skipped =
      carried_count(run, name, steer_skipped + 1, "spectra passed over", in[steer_skipped], 0.0, exchanges);
}
void get_spectrum_state(const model_run& run, std::vector<double>& out) { out = {run.wave.spectrum.stamp}; }
void put_spectrum_state(model_run& run, const std::vector<double>& in) { run.wave.spectrum.stamp = in[0]; }

// --- the concentration's second level, the salinity residual, the met clock ----------

// The three-level scheme's storage of the concentration reads the level
// two steps back: the level before the one written is that of the
// continued run's first step.
void put_concentration_before(model_run& run, int k, const array1<real>& in) {
  sed_conc_state& c = run.sediment.conc;
  if (c.Ctk2.size1() < run.geometry.ncells || c.Ctk2.size2() < k) return;
  for (int i = 1; i <= run.geometry.ncells; ++i) c.Ctk2(i, k) = in(i);
}

// The salinity statistics' sample at the start reads the residual the
// last step's solve left, as the run it continues read it there.
bool with_salinity_statistics(const model_run& run) { return run.stats.salt_on && with_salinity(run); }
void get_salinity_residual(model_run& run, std::vector<real>& out) {
  pack({&run.sal_state.sal_res.vec()}, static_cast<std::size_t>(run.geometry.ncellsD), out);
}
void put_salinity_residual(model_run& run, const std::vector<real>& in) {
  unpack(run, piece::salinity_residual, in, {&run.sal_state.sal_res.vec()},
         static_cast<std::size_t>(run.geometry.ncellsD), " cells");
}

// The times of the two gridded wind and pressure records held (h). Past
// the end of a file of snapshots each step that passes the later record
// still moves both on by the file's increment, while a run started there
// reads up to the end and stops its clock at the end's time: the records
// are the same, but the time weights that blend them are not.
bool with_met_fields(const model_run& run) { return run.met.settings.wind_field_on || run.met.pressure.pres_field_on; }
void get_met_clock(const model_run& run, std::vector<double>& out) {
  const met_params& m = run.met.settings;
  const met_pres_vars& p = run.met.pressure;
  out = {static_cast<double>(m.wind_time_prev), static_cast<double>(m.wind_time_next),
         static_cast<double>(p.pres_time_prev), static_cast<double>(p.pres_time_next)};
}
void put_met_clock(model_run& run, const std::vector<double>& in) {
  met_params& m = run.met.settings;
  met_pres_vars& p = run.met.pressure;
  m.wind_time_prev = static_cast<real>(in[0]);
  m.wind_time_next = static_cast<real>(in[1]);
  p.pres_time_prev = static_cast<real>(in[2]);
  p.pres_time_next = static_cast<real>(in[3]);
}

// --- the time step, the ramp's start, the cross-shore strings, the balance ----------

// The step the run last took and the card's step it was halved from, and
// what the variable step's halving and doubling read at the next step: the
// pressure residual of the last flow step and the state that step left.
// Numbers of Time_Step_Control, in their order.
enum time_step_number : int { step_base, step_taken, step_pressure_residual, step_solver_state, time_step_numbers };

void get_time_step_control(const model_run& run, std::vector<double>& out) {
  const run_clock& c = run.clock;
  out.assign(time_step_numbers, 0.0);
  out[step_base] = c.dt_base;
  out[step_taken] = c.dt_dp;
  out[step_pressure_residual] = static_cast<double>(run.eq_solver.eq_residual(eq_pressure));
  out[step_solver_state] = static_cast<double>(run.solver.hydro_solver_state);
}

// Taken after Time_Step_State. With the step of the run it continues, the
// next step halves or doubles as it would have. A new step on the card
// starts as the card gives it, not halved, and, as after any change of
// step, two-level: the previous level lies one old step back.
void put_time_step_control(model_run& run, const std::vector<double>& in) {
  run_clock& c = run.clock;
  if (!(in[step_base] > 0.0) || !(in[step_taken] > 0.0) || !std::isfinite(in[step_pressure_residual]) ||
      !(in[step_solver_state] >= solve_failed && in[step_solver_state] <= solve_not_converged)) {
    return;
  }
  const int state = static_cast<int>(in[step_solver_state]);
  run.eq_solver.eq_residual(eq_pressure) = static_cast<real>(in[step_pressure_residual]);
  run.solver.hydro_solver_state = state;
  if (std::fabs(in[step_base] - c.dt_base) <= 1e-9 * c.dt_base) return;
  c.dt_halvings = 0;
  c.dt_dp = c.dt_base;
  c.dt = static_cast<real>(c.dt_base);
  c.dt_prev = static_cast<real>(in[step_taken]);
  c.steps_since_dt_change = 0;
  if (std::fabs(c.dt - c.dt_prev) >= 0.0001f) {
    const auto seconds = [](double v) {
      const std::string f = ff::F(v, 14, 3);
      return f.substr(f.find_first_not_of(' ')) + " s";
    };
    diag_message(run.diag, "Time step changed at the hot start: from " + seconds(in[step_taken]) + " to " +
                               seconds(c.dt_dp) + " (HYDRO_TIMESTEP)");
  }
}

// The boundaries' start values, which the ramp blends the forcing with:
// the set-up's (0 on a cold start, the levels and currents of the start
// file otherwise), not the levels the continued run starts from. Per cell
// of a level boundary its start level (current), -999 at every other cell;
// a cell of two strings started from one level. Where the file holds none
// for a cell, it keeps the continued run's own.
template <bool current, class Lists, class Visit>
void each_start_record(Lists& bnd, Visit&& visit) {
  for_each_bnd_kind(bnd, [&](auto kind, auto& list, int count) {
    constexpr bnd_behaviour behaviour = decltype(kind)::behaviour;
    constexpr bool with_level = behaviour == bnd_behaviour::level || behaviour == bnd_behaviour::level_and_current;
    if constexpr (current ? behaviour == bnd_behaviour::level_and_current : with_level) {
      for (int n = 1; n <= count; ++n) visit(list(n));
    }
  });
}
bool with_level_boundaries(const model_run& run) {
  bool any = false;
  each_start_record<false>(run.bnd, [&](const auto& r) { any = any || r.ncells > 0; });
  return any;
}
bool with_current_boundaries(const model_run& run) {
  bool any = false;
  each_start_record<true>(run.bnd, [&](const auto& r) { any = any || r.ncells > 0; });
  return any;
}
void get_start_level(model_run& run, int, array1<real>& out) {
  out.fill(-999.0f);
  each_start_record<false>(run.bnd, [&](const auto& r) {
    for (int k = 1; k <= r.ncells && k <= r.wse_start.size(); ++k) out((*r.cells)(k)) = r.wse_start(k);
  });
}
void put_start_level(model_run& run, int, const array1<real>& in) {
  each_start_record<false>(run.bnd, [&](auto& r) {
    for (int k = 1; k <= r.ncells && k <= r.wse_start.size(); ++k) {
      const int c = (*r.cells)(k);
      if (c <= in.size() && in(c) > -998.0f) r.wse_start(k) = in(c);
    }
  });
}
void get_start_current(model_run& run, int column, array1<real>& out) {
  out.fill(-999.0f);
  each_start_record<true>(run.bnd, [&](const auto& r) {
    const array1<real>& a = column == 1 ? r.u_start : r.v_start;
    for (int k = 1; k <= r.ncells && k <= a.size(); ++k) out((*r.cells)(k)) = a(k);
  });
}
void put_start_current(model_run& run, int column, const array1<real>& in) {
  each_start_record<true>(run.bnd, [&](auto& r) {
    array1<real>& a = column == 1 ? r.u_start : r.v_start;
    for (int k = 1; k <= r.ncells && k <= a.size(); ++k) {
      const int c = (*r.cells)(k);
      if (c <= in.size() && in(c) > -998.0f) a(k) = in(c);
    }
  });
}

// The cross-shore strings: each sweep relaxes a string's own current from
// the value it holds, and the first sweep's friction reads the currents of
// the ghost cells beyond it before the face terms set them. Per string, per
// cell: its current x and y, then the ghost cell's x and y.
bool with_cross_shore(const model_run& run) { return run.bnd.nxshore > 0; }
// The ghost cell beyond entry k of a string; 0 where the face has none.
int cross_shore_ghost(const model_run& run, const xshore_bnd_record& r, int k) {
  const int gh = run.geometry.cell2cell((*r.faces)(k), (*r.cells)(k));
  return gh > run.geometry.ncells && gh <= run.flow.u.size() && gh <= run.flow.v.size() ? gh : 0;
}
void get_cross_shore(model_run& run, std::vector<real>& out) {
  out.clear();
  const flow_state& f = run.flow;
  for (int n = 1; n <= run.bnd.nxshore; ++n) {
    const xshore_bnd_record& r = run.bnd.xshore_bnd(n);
    if (r.u_now.size() < r.ncells || r.v_now.size() < r.ncells) {
      out.clear();
      return;
    }
    for (int k = 1; k <= r.ncells; ++k) {
      const int gh = cross_shore_ghost(run, r, k);
      out.insert(out.end(), {r.u_now(k), r.v_now(k), gh > 0 ? f.u(gh) : 0.0f, gh > 0 ? f.v(gh) : 0.0f});
    }
  }
}
// Strings other than the run's that wrote the file start at rest, as
// without the piece.
void put_cross_shore(model_run& run, const std::vector<real>& in) {
  std::size_t count = 0;
  for (int n = 1; n <= run.bnd.nxshore; ++n) count += 4 * static_cast<std::size_t>(run.bnd.xshore_bnd(n).ncells);
  if (in.size() != count) {
    diag_warning(run.diag, "The hot start's cross-shore currents do not fit the cross-shore strings",
                 "   File: " + trimmed(run.hotstart.ic_file),
                 "   It holds " + std::to_string(in.size() / 4) + " string cells; the run has " +
                     std::to_string(count / 4),
                 "   The strings' currents start at rest");
    return;
  }
  flow_state& f = run.flow;
  std::size_t at = 0;
  for (int n = 1; n <= run.bnd.nxshore; ++n) {
    xshore_bnd_record& r = run.bnd.xshore_bnd(n);
    for (int k = 1; k <= r.ncells; ++k) {
      const int gh = cross_shore_ghost(run, r, k);
      r.u_now(k) = in[at];
      r.v_now(k) = in[at + 1];
      if (gh > 0) {
        f.u(gh) = in[at + 2];
        f.v(gh) = in[at + 3];
      }
      at += 4;
    }
  }
}

// The water balance's sums since the run's start: storage, boundary and
// face outflow, rain, evaporation and the largest storage, which the
// cumulative error is measured against.
bool with_water_balance(const model_run& run) { return run.hydro.settings.water_balance; }
void get_water_balance(const model_run& run, std::vector<double>& out) {
  const std::array<real, 6>& s = run.hydro.settings.wb_sums;
  out.assign(s.begin(), s.end());
}
void put_water_balance(model_run& run, const std::vector<double>& in) {
  std::array<real, 6>& s = run.hydro.settings.wb_sums;
  for (std::size_t k = 0; k < s.size(); ++k) s[k] = static_cast<real>(in[k]);
}

// --- the table ---------------------------------------------------------------------

carried_piece plain_cells(carried_name name, const char* units, unsigned grids, bool (*written)(const model_run&),
                          const char* what, array1<real>& (*x)(model_run&)) {
  carried_piece p{name, units, carried_form::cell_scalar, grids, written, what};
  p.x = x;
  return p;
}
carried_piece plain_vector(carried_name name, const char* units, unsigned grids, bool (*written)(const model_run&),
                           const char* what, array1<real>& (*x)(model_run&), array1<real>& (*y)(model_run&)) {
  carried_piece p{name, units, carried_form::cell_vector, grids, written, what};
  p.x = x;
  p.y = y;
  return p;
}
carried_piece plain_faces(carried_name name, const char* units, unsigned grids, bool (*written)(const model_run&),
                          const char* what, array2<real>& (*faces)(model_run&)) {
  carried_piece p{name, units, carried_form::face_scalar, grids, written, what};
  p.faces = faces;
  return p;
}

// A piece of values as they stand, given and taken by the run's own
// functions.
carried_piece values_piece(carried_name name, const char* units, bool (*written)(const model_run&), const char* what,
                           void (*get)(model_run&, std::vector<real>&),
                           void (*put)(model_run&, const std::vector<real>&),
                           carried_stage stage = carried_stage::flow) {
  carried_piece p{name, units, carried_form::values, on_every_grid, written, what};
  p.get_values = get;
  p.put_values = put;
  p.stage = stage;
  return p;
}

// A few numbers of the run, a property of the Cells/ group: `count` of
// them, or as many as `counted` says for the run.
carried_piece numbers_piece(carried_name name, bool (*written)(const model_run&), const char* what,
                            void (*get)(const model_run&, std::vector<double>&),
                            void (*put)(model_run&, const std::vector<double>&), int count,
                            int (*counted)(const model_run&) = nullptr) {
  carried_piece p{name, "none", carried_form::numbers, on_every_grid, written, what};
  p.get_numbers = get;
  p.put_numbers = put;
  p.count = count;
  p.counted = counted;
  return p;
}

std::vector<carried_piece> make_table() {
  std::vector<carried_piece> t;
  // Which piece a grid kind needs was measured on a channel with a tide
  // over flats and upwind advection, continued at 1.5 h to 3 h: without
  // any one of those it is written for, the continued run's currents miss
  // the straight run's by 3e-7 to 2e-6 m/s (about 1e-3 of their size);
  // with all of them they are equal in every bit.
  //
  // The bed at the faces follows the wet cells of the run's start on a
  // mesh, and where the bed moves, on every grid, the boundary's ghost
  // cells as they stood before the last step; the ghost cells beyond a
  // level boundary hold its level.
  {
    carried_piece p{piece::face_depth, "m", carried_form::face_scalar, on_every_grid, on_mesh_or_moving_bed,
                    "  Read face depths: "};
    p.get = get_face_depth;
    p.put = put_face_depth;
    t.push_back(p);
  }
  {
    carried_piece p{piece::wet_flags, "none", carried_form::cell_scalar, on_every_grid, always, "  Read wet flags: "};
    p.get = get_wet_flags;
    p.put = put_wet_flags;
    t.push_back(p);
  }
  {
    carried_piece p{piece::ghost_pressure, "m^2/s^2", carried_form::face_scalar,
                    on_every_grid,    always,    "  Read ghost cell pressures: "};
    p.get = get_ghost_pressure;
    p.put = put_ghost_pressure;
    t.push_back(p);
  }
  // The face pressures were formed with the pressure gradient of the
  // iteration before the last, which a continued run has not got; the
  // pressure gradient holds the deferred corrections of the steps before;
  // the gradients of the velocities the face fluxes are interpolated from
  // and of the cell currents start the next step's corrections where faces
  // are not aligned with the axes (a mesh, a telescoping grid's joint
  // cells). (On the estuary example continued from 8 h, each left to start
  // afresh moved the currents at 14 h by about 1e-3 m/s at a wetting
  // corner.)
  t.push_back(plain_faces(piece::face_pressure, "m^2/s^2", on_every_grid, always,
                          "  Read face pressures: ", [](model_run& r) -> array2<real>& { return r.flow.pface; }));
  t.push_back(plain_vector(
      piece::water_pressure_gradient, "m/s^2", on_every_grid, always,
      "  Read pressure gradient: ", [](model_run& r) -> array1<real>& { return r.flow.dpx; },
      [](model_run& r) -> array1<real>& { return r.flow.dpy; }));
  t.push_back(plain_vector(
      piece::u_interpolated_velocity_gradient, "1/s", on_mesh | on_telescoping, always,
      "  Read gradient: ", [](model_run& r) -> array1<real>& { return r.flow.duhx; },
      [](model_run& r) -> array1<real>& { return r.flow.duhy; }));
  t.push_back(plain_vector(
      piece::v_interpolated_velocity_gradient, "1/s", on_mesh | on_telescoping, always,
      "  Read gradient: ", [](model_run& r) -> array1<real>& { return r.flow.dvhx; },
      [](model_run& r) -> array1<real>& { return r.flow.dvhy; }));
  t.push_back(plain_vector(
      piece::u_velocity_gradient, "1/s", on_every_grid, cell_gradients_carried,
      "  Read gradient: ", [](model_run& r) -> array1<real>& { return r.flow.dux; },
      [](model_run& r) -> array1<real>& { return r.flow.duy; }));
  t.push_back(plain_vector(
      piece::v_velocity_gradient, "1/s", on_every_grid, cell_gradients_carried,
      "  Read gradient: ", [](model_run& r) -> array1<real>& { return r.flow.dvx; },
      [](model_run& r) -> array1<real>& { return r.flow.dvy; }));
  // The gradient of the momentum-interpolation coefficient: at the faces
  // of a telescoping grid's joint cells the step's first face fluxes are
  // interpolated with the one of the iteration before.
  t.push_back(plain_vector(
      piece::interpolation_coefficient_gradient, "s/m^2", on_telescoping, always,
      "  Read gradient: ", [](model_run& r) -> array1<real>& { return r.flow.ddcx; },
      [](model_run& r) -> array1<real>& { return r.flow.ddcy; }));
  // The face fluxes on every grid kind.
  {
    carried_piece p =
        plain_faces(piece::flux, "m^3/s", on_every_grid, always,
                    "  Read cell-face fluxes: ", [](model_run& r) -> array2<real>& { return r.flow.flux; });
    p.put = put_flux;
    t.push_back(p);
  }
  // The eddy viscosity of the last iteration: formed again at the start it
  // would follow the wet cells of the end of the step, not those it was
  // formed with.
  t.push_back(plain_cells(piece::eddy_viscosity, "m^2/s", on_every_grid, always,
                          "  Read eddy viscosity: ", [](model_run& r) -> array1<real>& { return r.flow.vis; }));
  t.push_back(values_piece(piece::ghost_eddy_viscosity, "m^2/s", always, "  Read eddy viscosity: ", get_ghost_viscosity,
                           put_ghost_viscosity));
  t.push_back(values_piece(piece::ghost_current_velocity, "m/s", always, "  Read ghost cell currents: ",
                           get_ghost_currents, put_ghost_currents));
  t.back().every_run = true;
  t.push_back(plain_faces(piece::face_eddy_viscosity, "m^2/s", on_every_grid, always,
                          "  Read eddy viscosity: ", [](model_run& r) -> array2<real>& { return r.flow.visk; }));
  // The three-level scheme: the level before the one written is the second
  // previous level of the continued run's first step.
  t.push_back(plain_cells(piece::previous_water_pressure, "m^2/s^2", on_every_grid, three_levels,
                          "  Read previous level: ", [](model_run& r) -> array1<real>& { return r.flow.p1; }));
  t.back().put = [](model_run& r, int, const array1<real>& in) { r.flow.p2 = in; };
  t.push_back(plain_cells(piece::previous_water_depth, "m", on_every_grid, three_levels,
                          "  Read previous level: ", [](model_run& r) -> array1<real>& { return r.flow.h1; }));
  t.back().put = [](model_run& r, int, const array1<real>& in) { r.flow.h2 = in; };
  t.push_back(plain_vector(
      piece::previous_current_velocity, "m/s", on_every_grid, three_levels,
      "  Read previous level: ", [](model_run& r) -> array1<real>& { return r.flow.u1; },
      [](model_run& r) -> array1<real>& { return r.flow.v1; }));
  t.back().put = [](model_run& r, int c, const array1<real>& in) { (c == 1 ? r.flow.u2 : r.flow.v2) = in; };
  t.push_back(numbers_piece(piece::time_step_state, always, "  Read time step state: ", get_clock, put_clock, 3));
  // Salinity: the gradient its higher-order corrections start from, and its
  // second previous level.
  t.push_back(plain_vector(
      piece::salinity_gradient, "ppt/m", on_every_grid, with_salinity,
      "  Read salinity gradient: ", [](model_run& r) -> array1<real>& { return r.sal_state.dsalx; },
      [](model_run& r) -> array1<real>& { return r.sal_state.dsaly; }));
  t.push_back(plain_cells(piece::previous_salinity, "ppt", on_every_grid, three_level_salinity,
                          "  Read previous level: ", [](model_run& r) -> array1<real>& { return r.sal_state.sal1; }));
  t.back().put = [](model_run& r, int, const array1<real>& in) { r.sal_state.sal2 = in; };
  {
    carried_piece p{piece::salinity_boundary_start, "ppt",
                    carried_form::cell_scalar, on_every_grid,
                    with_salinity_boundaries,  "Read the salinity boundary cells' start salinity: "};
    p.get = get_sal_bnd_start;
    p.put = put_sal_bnd_start;
    p.beside = true;
    t.push_back(p);
  }
  // Sediment: besides the correction factor, the gradient of each class's
  // concentration, where its next deferred correction starts; the bed's
  // gradient, where on a mesh the next one starts (the bed at the faces
  // follows from it); the bed's summed change; and what a step forms for
  // the output (capacity, transport, suspended fraction), so that the
  // first record a continued run writes holds the step's fields.
  {
    carried_piece p{piece::total_load_correction_factor, "none", carried_form::class_scalar,
                    on_every_grid,                  with_sediment, "  Read total-load correction factors: "};
    p.classes = [](model_run& r) -> array2<real>& { return r.sediment.conc.btk; };
    p.put = put_load_factor;
    t.push_back(p);
  }
  {
    carried_piece p{piece::previous_total_load_correction_factor, "none", carried_form::class_scalar,
                    on_every_grid,                           three_level_sediment, "  Read previous level: "};
    p.classes = [](model_run& r) -> array2<real>& { return r.sediment.conc.btk1; };
    p.put = put_load_factor_before;
    t.push_back(p);
  }
  {
    carried_piece p{piece::concentration_gradient_x, "kg/m^4", carried_form::class_scalar,
                    on_every_grid,              with_sediment, "  Read concentration gradients: "};
    p.classes = [](model_run& r) -> array2<real>& { return r.sediment.conc.dCtkx; };
    t.push_back(p);
    p.name = piece::concentration_gradient_y;
    p.classes = [](model_run& r) -> array2<real>& { return r.sediment.conc.dCtky; };
    t.push_back(p);
  }
  {
    carried_piece p{piece::capacity, "kg/m^3", carried_form::class_scalar, on_every_grid, with_sediment,
                    "  Read sediment capacities: "};
    p.classes = [](model_run& r) -> array2<real>& { return r.sediment.conc.Ctkstar; };
    p.put = put_capacity;
    t.push_back(p);
  }
  t.push_back(plain_vector(
      piece::total_sediment_transport, "kg/m/s", on_every_grid, with_sediment,
      "  Read sediment transport: ", [](model_run& r) -> array1<real>& { return r.sediment.conc.qtx; },
      [](model_run& r) -> array1<real>& { return r.sediment.conc.qty; }));
  t.push_back(plain_cells(piece::fraction_suspended, "none", on_every_grid, with_sediment, "  Read suspended fractions: ",
                          [](model_run& r) -> array1<real>& { return r.sediment.conc.fsusp; }));
  t.push_back(plain_vector(
      piece::bed_gradient, "none", on_every_grid, with_sediment,
      "  Read bed gradient: ", [](model_run& r) -> array1<real>& { return r.geometry.zbx; },
      [](model_run& r) -> array1<real>& { return r.geometry.zby; }));
  {
    carried_piece p{piece::bed_change_remainder, "m", carried_form::cell_scalar, on_every_grid, with_sediment,
                    "  Read bed change remainder: "};
    p.get = get_bed_remainder;
    p.put = put_bed_remainder;
    t.push_back(p);
  }
  t.push_back(values_piece(piece::face_water_depth, "m", with_sediment, "  Read face water depths: ", get_face_water_depth,
                           put_face_water_depth));
  t.push_back(values_piece(piece::bed_friction, "none", with_sediment, "  Read bed friction: ", get_friction, put_friction));
  t.push_back(values_piece(piece::constant_wave_fields, "none", constant_waves, "  Read constant wave fields: ",
                           get_constant_waves, put_constant_waves));
  t.push_back(values_piece(piece::flow_residuals, "none", with_flow_statistics, "  Read flow residuals: ",
                           get_flow_residuals, put_flow_residuals));
  t.push_back(values_piece(piece::concentration_residual, "none", with_sediment_statistics,
                           "  Read concentration residuals: ", get_concentration_residual,
                           put_concentration_residual));
  // The statistics windows open at the hot start: their accumulators and
  // windows (see stat_carried_pieces).
  for (const carried_piece& p : stat_carried_pieces()) t.push_back(p);
  t.push_back(numbers_piece(piece::sediment_budget, with_budget, "  Read sediment budget: ", get_budget, put_budget, 3));
  // Its load of cells fallen dry since the start, apart: a file written
  // before it was counted still gives the rest of the budget.
  t.push_back(numbers_piece(
      piece::sediment_budget_dried, with_budget, "  Read sediment budget: ",
      [](const model_run& r, std::vector<double>& out) { out = {static_cast<double>(r.sediment.settings.sed_dried_cum)}; },
      [](model_run& r, const std::vector<double>& in) { r.sediment.settings.sed_dried_cum = static_cast<real>(in[0]); },
      1));
  // The gradient of a gridded pressure, which on a mesh starts from the one
  // before.
  t.push_back(plain_vector(
      piece::atm_pressure_gradient, "Pa/m", on_every_grid, with_pressure_field,
      "  Read atmospheric pressure gradient: ", [](model_run& r) -> array1<real>& { return r.met.fields.pressatm_gradx; },
      [](model_run& r) -> array1<real>& { return r.met.fields.pressatm_grady; }));
  t.push_back(numbers_piece(piece::culvert_discharge, with_culverts, "  Read culvert discharges: ", get_culverts,
                            put_culverts, 0, culvert_numbers));
  t.push_back(numbers_piece(piece::tide_gate_discharge, with_gates, "  Read tide gate discharges: ", get_gates, put_gates, 0,
                            gate_numbers));
  t.push_back(numbers_piece(piece::weir_discharge, with_weirs, "  Read weir discharges: ", get_weirs, put_weirs, 0,
                            weir_numbers));
  // The concentration two levels back, the salinity residual and the
  // met records' clock (see above).
  {
    carried_piece p{piece::previous_concentration, "kg/m^3", carried_form::class_scalar,
                    on_every_grid,            three_level_sediment, "  Read previous level: "};
    p.classes = [](model_run& r) -> array2<real>& { return r.sediment.conc.Ctk1; };
    p.put = put_concentration_before;
    t.push_back(p);
  }
  t.push_back(values_piece(piece::salinity_residual, "none", with_salinity_statistics, "  Read salinity residuals: ",
                           get_salinity_residual, put_salinity_residual));
  t.push_back(numbers_piece(piece::met_record_clock, with_met_fields, "  Read met record times: ", get_met_clock,
                            put_met_clock, 4));
  // The coupled waves (see above), taken over by the steering's start.
  const carried_stage steering = carried_stage::steering;
  t.push_back(numbers_piece(piece::steering_state, wave_records, "  Read steering state: ", get_steering, put_steering,
                            steering_numbers));
  t.back().stage = steering;
  t.push_back(numbers_piece(piece::spectrum_state, coupled, "  Read spectrum state: ", get_spectrum_state,
                            put_spectrum_state, 1));
  t.back().stage = steering;
  t.push_back(values_piece(piece::wave_fields, "none", wave_records, "  Read wave fields: ", get_wave_fields,
                           put_wave_fields, steering));
  t.push_back(values_piece(piece::wave_grid_depth, "none", coupled, "  Read wave grid depth: ", get_wave_grid_depth,
                           put_wave_grid_depth, steering));
  t.push_back(values_piece(piece::wave_data_record, "none", coupled, "  Read wave data record: ",
                           get_wave_data_record, put_wave_data_record, steering));
  t.push_back(values_piece(piece::roller_fields, "none", coupled_roller, "  Read roller fields: ", get_roller_fields,
                           put_roller_fields, steering));
  t.push_back(values_piece(piece::roller_data_record, "none", coupled_roller, "  Read roller data record: ",
                           get_roller_data_record, put_roller_data_record, steering));
  // The time step's control, the boundaries' start values, the cross-shore
  // strings' currents and the water balance (see above).
  t.push_back(numbers_piece(piece::time_step_control, always, "  Read time step control: ", get_time_step_control,
                            put_time_step_control, time_step_numbers));
  {
    carried_piece p{piece::boundary_start_level, "m", carried_form::cell_scalar, on_every_grid, with_level_boundaries,
                    "  Read boundary start levels: "};
    p.get = get_start_level;
    p.put = put_start_level;
    t.push_back(p);
    p = {piece::boundary_start_current, "m/s", carried_form::cell_vector, on_every_grid, with_current_boundaries,
         "  Read boundary start currents: "};
    p.get = get_start_current;
    p.put = put_start_current;
    t.push_back(p);
  }
  t.push_back(values_piece(piece::cross_shore_currents, "m/s", with_cross_shore, "  Read cross-shore currents: ",
                           get_cross_shore, put_cross_shore));
  t.push_back(numbers_piece(piece::water_balance, with_water_balance, "  Read water balance: ", get_water_balance,
                            put_water_balance, 6));
  return t;
}

unsigned grid_bit(const model_run& run) {
  if (grid_is_mesh(run.geometry)) return on_mesh;
  return run.grid.grid_type == grid_telescoping ? on_telescoping : on_cartesian;
}

int columns_of(const model_run& run, const carried_piece& p) {
  switch (p.form) {
    case carried_form::cell_scalar:
      return 1;
    case carried_form::cell_vector:
      return 2;
    case carried_form::face_scalar:
      return run.geometry.nfacemax;
    case carried_form::class_scalar:
      return run.sediment.settings.nsed;
    case carried_form::numbers:
    case carried_form::values:
      return 0;
  }
  return 0;
}

std::string dataset_name(const model_run& run, const carried_piece& p, int column) {
  if (p.form == carried_form::face_scalar) return p.name + std::to_string(column);
  if (p.form == carried_form::class_scalar && run.sediment.settings.nsed > 1)
    return p.name + std::string("_") + std::to_string(column);
  return p.name.c_str();
}

int count_of(const model_run& run, const carried_piece& p) { return p.counted ? p.counted(run) : p.count; }

// Whether the run has the piece to write: its arrays hold every cell.
bool has_values(model_run& run, const carried_piece& p) {
  const grid_geometry& g = run.geometry;
  if (p.get != nullptr || p.form == carried_form::numbers || p.form == carried_form::values) return true;
  if (p.faces != nullptr) {
    const array2<real>& a = p.faces(run);
    return a.size1() >= g.nfacemax && a.size2() >= g.ncells;
  }
  if (p.classes != nullptr) {
    const array2<real>& a = p.classes(run);
    return a.size1() >= g.ncells && a.size2() >= run.sediment.settings.nsed;
  }
  return p.x(run).size() >= g.ncells && (p.y == nullptr || p.y(run).size() >= g.ncells);
}

// Column c of a piece, from the run.
void get_column(model_run& run, const carried_piece& p, int c, array1<real>& out) {
  const grid_geometry& g = run.geometry;
  out.fill(0.0f);
  if (p.get != nullptr) {
    p.get(run, c, out);
  } else if (p.faces != nullptr) {
    const array2<real>& a = p.faces(run);
    for (int i = 1; i <= g.ncells; ++i) out(i) = a(c, i);
  } else if (p.classes != nullptr) {
    const array2<real>& a = p.classes(run);
    for (int i = 1; i <= g.ncells; ++i) out(i) = a(i, c);
  } else {
    const array1<real>& a = c == 1 ? p.x(run) : p.y(run);
    for (int i = 1; i <= g.ncells; ++i) out(i) = a(i);
  }
}

// Column c of a piece, as read, into the run.
void put_column(model_run& run, const carried_piece& p, int c, const array1<real>& in) {
  const grid_geometry& g = run.geometry;
  if (p.put != nullptr) {
    p.put(run, c, in);
  } else if (p.faces != nullptr) {
    array2<real>& a = p.faces(run);
    if (a.size1() < g.nfacemax || a.size2() < g.ncells) return;
    for (int i = 1; i <= g.ncells; ++i) a(c, i) = in(i);
  } else if (p.classes != nullptr) {
    array2<real>& a = p.classes(run);
    if (a.size1() < g.ncells || a.size2() < c) return;
    for (int i = 1; i <= g.ncells; ++i) a(i, c) = in(i);
  } else {
    array1<real>& a = c == 1 ? p.x(run) : p.y(run);
    if (a.size() < g.ncells) return;
    for (int i = 1; i <= g.ncells; ++i) a(i) = in(i);
  }
}

// A face piece is one dataset, its face slots one after the other, each
// over the cells 1..ncells (face slot k of cell i is value
// (k - 1) ncells + i): every dataset of a model data file costs some
// kilobytes of records besides its values, and one per slot made the hot
// start several times the size of its values.
void get_faces(model_run& run, const carried_piece& p, array1<real>& column, std::vector<real>& out) {
  const grid_geometry& g = run.geometry;
  out.clear();
  out.reserve(static_cast<std::size_t>(g.nfacemax) * static_cast<std::size_t>(g.ncells));
  for (int k = 1; k <= g.nfacemax; ++k) {
    get_column(run, p, k, column);
    for (int i = 1; i <= g.ncells; ++i) out.push_back(column(i));
  }
}

// The face slots of the dataset at `path`, as columns over the cells
// 1..ncellsD (zero beyond ncells); false when the file holds none. One of
// another count was written on other grids and stops the run.
bool read_faces(model_run& run, const std::string& path, std::vector<array1<real>>& columns) {
  const grid_geometry& g = run.geometry;
  std::vector<real> values;
  int status = -1;
  read_values_last_nolu(run, run.hotstart.ic_file, path, values, status);
  if (status < 0) return false;
  const std::size_t n = static_cast<std::size_t>(g.ncells);
  const std::size_t count = static_cast<std::size_t>(g.nfacemax) * n;
  if (values.size() != count) {
    diag_error(run.diag, "Dataset does not fit the grid", "   File: " + trimmed(run.hotstart.ic_file),
               "   Path: " + path,
               "   It holds " + std::to_string(values.size()) + " values per time step; the run has " +
                   std::to_string(count) + " (" + std::to_string(g.nfacemax) + " face slots of " +
                   std::to_string(n) + " cells)",
               "   A dataset belongs to the grid it was written on");
  }
  columns.assign(static_cast<std::size_t>(g.nfacemax), array1<real>(g.ncellsD, 0.0f));
  for (int k = 1; k <= g.nfacemax; ++k) {
    const std::size_t from = static_cast<std::size_t>(k - 1) * n;
    array1<real>& c = columns[static_cast<std::size_t>(k - 1)];
    for (std::size_t i = 1; i <= n; ++i) c(static_cast<int>(i)) = values[from + i - 1];
  }
  return true;
}

// The linear solves' kept factors (see kept_preconditioner): a step's
// solves start from factors made some steps before, so a continued run
// that made them anew would solve to another rounding at every step until
// they are remade, and a wetting corner grows that (on the estuary example
// continued from 8 h, 1.2e-6 m/s after the first step, 1.7e-3 m/s at
// 14 h). Per equation, the matrix they were made from,
// <name>_Factored_Diagonal and <name>_Factored_Face (the entry of face k
// of each cell, 0 where none, laid out as a face piece; a file of an
// earlier version holds _Face1 to _Face<nfacemax>), and the wet flags they
// were made for, <name>_Factored_Wet; the diagonal's group carries the
// solves made with them, the steps of the first of those and the time step
// as the property Factor_State. An equation that keeps none writes none.
void write_factors(model_run& run, dataset_batch& out, const std::string& cells,
                   std::vector<carried_property>& properties) {
  const grid_geometry& g = run.geometry;
  // Each piece is made from the kept matrix into the batch's own buffer as
  // it is written: a form of the whole would be a second matrix beside
  // the kept one for the length of the write.
  for (const kept_factor_equation& e : kept_factor_equations) {
    if (!kept_factors_held(run, e.code)) continue;
    const std::string name = e.name;
    const int code = e.code;
    out.values(cells, name + "_Factored_Diagonal",
               [&](std::vector<real>& v) { kept_factors_diagonal(run, code, v); }, "none");
    out.label("Cells/" + name + "_Factored_Diagonal");
    out.values(cells, name + "_Factored_Face", [&](std::vector<real>& v) { kept_factors_faces(run, code, v); },
               "none");
    out.label("Cells/" + name + "_Factored_Face");
    const kept_preconditioner& keep = run.solver.kept[static_cast<std::size_t>(code - 1)];
    out.values(cells, name + "_Factored_Wet",
               [&](std::vector<real>& v) {
                 v.resize(static_cast<std::size_t>(g.ncells));
                 for (int i = 1; i <= g.ncells; ++i) v[static_cast<std::size_t>(i - 1)] = static_cast<real>(keep.wet(i));
               },
               "none");
    out.label("Cells/" + name + "_Factored_Wet");
    properties.push_back(
        {cells + name + "_Factored_Diagonal",
         factor_state_property,
         {static_cast<double>(keep.solves), static_cast<double>(keep.fresh_steps), static_cast<double>(keep.dt)}});
  }
}

// The kept factors of each equation, each only where the file holds the
// whole of it.
void read_factors(model_run& run, const std::string& cells) {
  const grid_geometry& g = run.geometry;
  hotstart_settings& hs = run.hotstart;
  array1<real> values(g.ncellsD, 0.0f);
  for (int e = 0; e < kept_factor_equation_count; ++e) {
    kept_factor_form& form = hs.carried.factors[e];
    form = kept_factor_form{};
    const std::string stem = cells + kept_factor_equations[e].name + "_Factored_";
    auto read = [&](const std::string& name) {
      int ntimes = 0, status = -1;
      double reftime = 0.0;
      real time = 0.0f;
      read_scal_cells_last_nolu(run, hs.ic_file, stem + name, ntimes, values, reftime, time, status);
      return status >= 0;
    };
    std::vector<double> state(3, 0.0);
    if (!hotstart_group_property(hs.ic_file, stem + "Diagonal", factor_state_property, state, false)) continue;
    kept_factor_form read_form;
    if (!read("Diagonal")) continue;
    read_form.diagonal = values;
    read_form.face.resize(g.nfacemax, g.ncells, 0.0f);
    bool whole = true;
    std::vector<array1<real>> slots;
    if (read_faces(run, stem + "Face", slots)) {
      for (int k = 1; k <= g.nfacemax; ++k)
        for (int i = 1; i <= g.ncells; ++i) read_form.face(k, i) = slots[static_cast<std::size_t>(k - 1)](i);
    } else {
      for (int k = 1; k <= g.nfacemax && whole; ++k) {
        whole = read("Face" + std::to_string(k));
        for (int i = 1; whole && i <= g.ncells; ++i) read_form.face(k, i) = values(i);
      }
    }
    if (!whole || !read("Wet")) continue;
    read_form.wet.resize(g.ncells, 0);
    for (int i = 1; i <= g.ncells; ++i) read_form.wet(i) = values(i) > 0.5f ? 1 : 0;
    // Whole counts within what a solver keeps; a damaged number stops
    // rather than wrapping round in a cast.
    const std::string piece = std::string("Cells/") + kept_factor_equations[e].name + "_Factored_Diagonal";
    constexpr double most = std::numeric_limits<int>::max() - 1;
    read_form.solves = carried_count(run, piece.c_str(), 1, "solves since the factorisation", state[0], 0.0,
                                     kept_preconditioner::refactor_after_solves);
    read_form.fresh_steps =
        carried_count(run, piece.c_str(), 2, "steps of the solve after the factorisation", state[1], 0.0, most);
    if (!std::isfinite(state[2]) || state[2] <= 0.0 || state[2] > std::numeric_limits<real>::max()) {
      diag_error(run.diag, "Invalid number in hot start file: " + trimmed(hs.ic_file),
                 "   Property: " + piece + ", number 3 (time step of the factors): " + number_text(state[2]),
                 "   It takes a time step above 0 s");
    }
    read_form.dt = static_cast<real>(state[2]);
    form = std::move(read_form);
    diag_message(run.diag, "  Read kept solver factors: " + stem + "Diagonal");
  }
}

// Where the numbers of a piece stand: the Cells/ group, without the
// slash that ends its path.
std::string cells_group(const std::string& cells) { return cells.substr(0, cells.size() - 1); }

}  // namespace

const std::vector<carried_piece>& carried_pieces() {
  static const std::vector<carried_piece> table = make_table();
  return table;
}

namespace {

bool same(carried_name a, carried_name b) { return std::strcmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

bool carried_piece_read(const model_run& run, carried_name name) {
  const std::vector<carried_piece>& t = carried_pieces();
  const carried_state& s = run.hotstart.carried;
  for (std::size_t j = 0; j < t.size(); ++j) {
    if (!same(t[j].name, name)) continue;
    return (j < s.columns.size() && !s.columns[j].empty()) || (j < s.numbers.size() && !s.numbers[j].empty()) ||
           (j < s.values.size() && !s.values[j].empty());
  }
  return false;
}

std::vector<double> carried_numbers(const model_run& run, carried_name name) {
  const std::vector<carried_piece>& t = carried_pieces();
  const carried_state& s = run.hotstart.carried;
  for (std::size_t j = 0; j < t.size() && j < s.numbers.size(); ++j) {
    if (same(t[j].name, name)) return s.numbers[j];
  }
  return {};
}

namespace {

int piece_index(carried_name name) {
  const std::vector<carried_piece>& t = carried_pieces();
  for (std::size_t j = 0; j < t.size(); ++j) {
    if (same(t[j].name, name)) return static_cast<int>(j);
  }
  return -1;
}

}  // namespace

void carried_piece_set(model_run& run, carried_name name, const std::vector<double>& numbers) {
  const int j = piece_index(name);
  carried_state& s = run.hotstart.carried;
  if (j >= 0 && static_cast<std::size_t>(j) < s.numbers.size()) s.numbers[static_cast<std::size_t>(j)] = numbers;
}
void carried_piece_set(model_run& run, carried_name name, const std::vector<real>& values) {
  const int j = piece_index(name);
  carried_state& s = run.hotstart.carried;
  if (j >= 0 && static_cast<std::size_t>(j) < s.values.size()) s.values[static_cast<std::size_t>(j)] = values;
}
void carried_piece_drop(model_run& run, carried_name name) {
  const int j = piece_index(name);
  if (j < 0) return;
  carried_state& s = run.hotstart.carried;
  const std::size_t at = static_cast<std::size_t>(j);
  if (at < s.columns.size()) s.columns[at].clear();
  if (at < s.numbers.size()) s.numbers[at].clear();
  if (at < s.values.size()) s.values[at].clear();
}

std::vector<carried_property> carried_state_write(model_run& run, dataset_batch& out) {
  const grid_geometry& g = run.geometry;
  const std::string path = trimmed(run.hotstart.hs_path);
  const std::string cells = hotstart_cells_path(path);
  const unsigned grid = grid_bit(run);
  std::vector<carried_property> properties;
  bool any = false;
  for (const carried_piece& p : carried_pieces()) {
    if ((p.grids & grid) == 0 || (p.written != nullptr && !p.written(run)) || !has_values(run, p)) continue;
    if (p.form == carried_form::numbers) continue;
    // Columns of the piece in hand, for the batch to convert; made per
    // piece, so that none stands beside the largest datasets (pieces of
    // values), which need none.
    array1<real> x, y;
    if (p.form == carried_form::values) {
      if (!out.values(cells, p.name.c_str(), [&](std::vector<real>& v) { p.get_values(run, v); }, p.units)) continue;
      out.label("Cells/" + std::string(p.name));
      any = true;
      continue;
    }
    x.resize(g.ncellsD, 0.0f);
    if (p.form == carried_form::cell_vector) {
      y.resize(g.ncellsD, 0.0f);
      get_column(run, p, 1, x);
      get_column(run, p, 2, y);
      out.vector_cells(cells, p.name.c_str(), x, y, p.units);
      out.label("Cells/" + std::string(p.name));
      any = true;
      continue;
    }
    if (p.form == carried_form::face_scalar) {
      out.values(cells, p.name.c_str(), [&](std::vector<real>& faces) { get_faces(run, p, x, faces); }, p.units);
      out.label("Cells/" + std::string(p.name));
      any = true;
      continue;
    }
    for (int c = 1; c <= columns_of(run, p); ++c) {
      get_column(run, p, c, x);
      // A piece beside the specified datasets stands in their layout; on a
      // mesh, whose nodes hold means, its cells' own values follow under
      // Cells/.
      if (p.beside) {
        out.scalar(path, dataset_name(run, p, c), x, p.units, 1);
        out.label(dataset_name(run, p, c));
        if (grid != on_mesh) continue;
      }
      out.scalar_cells(cells, dataset_name(run, p, c), x, p.units);
      out.label("Cells/" + dataset_name(run, p, c));
      any = true;
    }
  }
  write_factors(run, out, cells, properties);
  if (!any) return properties;
  for (const carried_piece& p : carried_pieces()) {
    if (p.form != carried_form::numbers || (p.grids & grid) == 0 || (p.written != nullptr && !p.written(run))) continue;
    carried_property n{cells_group(cells), p.name, {}};
    p.get_numbers(run, n.values);
    properties.push_back(std::move(n));
  }
  return properties;
}

namespace {

// A carried number that is not finite would run on into every step.
void check_numbers_finite(model_run& run, const std::string& group, const char* name,
                          const std::vector<double>& numbers) {
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    if (std::isfinite(numbers[k])) continue;
    diag_error(run.diag, "Value not finite in hot start file: " + trimmed(run.hotstart.ic_file),
               "   Property: " + group + " " + name,
               "   Number " + std::to_string(k + 1) + " of " + std::to_string(numbers.size()) + ": " +
                   number_text(numbers[k]));
  }
}

// A file of an earlier version, or one whose run had a module off that
// this run has on, lacks pieces this run would take over: each starts as
// on a cold start, which the run says once, since the continued run may
// then differ from the uninterrupted one. The boundary cells' start
// salinity of a file that holds salinity has no such start: the file's
// salinity is not the salinity those cells started from, and the sea
// would let in water of another salinity without a word.
// Whether the file holds a salinity dataset at its group path.
bool holds_salinity(const model_run& run) {
  nl_file_handle id;
  if (id.open(run.hotstart.ic_file, true) < 0) return false;
  nl_group_handle group;
  return group.open(id.id(), trimmed(run.hotstart.ic_path) + "Salinity") >= 0;
}
void say_what_is_missing(model_run& run) {
  const hotstart_settings& hs = run.hotstart;
  const std::vector<carried_piece>& table = carried_pieces();
  const unsigned grid = grid_bit(run);
  // A file that carries none (an initial condition written by hand or by
  // another tool) is a start of its own, no run continued.
  bool any = false;
  for (const carried_piece& p : table) any = any || carried_piece_read(run, p.name);
  if (!any) return;
  std::string missing;
  for (std::size_t j = 0; j < table.size(); ++j) {
    const carried_piece& p = table[j];
    if ((p.grids & grid) == 0 || (p.written != nullptr && !p.written(run))) continue;
    // A piece of values may have none to write in the run it continues.
    if ((p.form == carried_form::values && !p.every_run) || carried_piece_read(run, p.name)) continue;
    if (same(p.name, piece::salinity_boundary_start) && holds_salinity(run)) {
      diag_error(run.diag, "The hot start holds no Salinity_Boundary_Start: " + trimmed(hs.ic_file),
                 "  The salinity boundary cells' start salinity cannot be taken from the file's salinity",
                 "  Write a complete hot start with this version of the program (HOT_START_OUTPUT_FILE)",
                 "  and continue from it");
    }
    missing += (missing.empty() ? "" : ", ") + std::string(p.name);
  }
  if (missing.empty()) return;
  diag_warning(run.diag, "The hot start holds no " + missing + ": " + trimmed(hs.ic_file),
               "  They start afresh; the continued run may differ from the uninterrupted one");
}

}  // namespace

void carried_state_read(model_run& run) {
  const grid_geometry& g = run.geometry;
  hotstart_settings& hs = run.hotstart;
  const std::string prefix = trimmed(hs.ic_path);
  const std::string cells = hotstart_cells_path(prefix);
  const std::vector<carried_piece>& table = carried_pieces();
  carried_state& s = hs.carried;
  s.columns.assign(table.size(), {});
  s.numbers.assign(table.size(), {});
  s.values.assign(table.size(), {});
  const unsigned grid = grid_bit(run);
  for (std::size_t j = 0; j < table.size(); ++j) {
    const carried_piece& p = table[j];
    if ((p.grids & grid) == 0 || (p.written != nullptr && !p.written(run))) continue;
    if (p.form == carried_form::numbers) {
      std::vector<double> numbers(static_cast<std::size_t>(count_of(run, p)), 0.0);
      if (!hotstart_group_property(hs.ic_file, cells_group(cells), p.name, numbers, false)) continue;
      diag_message(run.diag, p.what + cells_group(cells) + " " + p.name);
      check_numbers_finite(run, cells_group(cells), p.name, numbers);
      s.numbers[j] = std::move(numbers);
      continue;
    }
    if (p.form == carried_form::values) {
      std::vector<real> v;
      int status = -1;
      read_values_last_nolu(run, hs.ic_file, cells + p.name, v, status);
      if (status < 0) continue;
      diag_message(run.diag, p.what + cells + p.name);
      s.values[j] = std::move(v);
      continue;
    }
    std::vector<array1<real>> read;
    int ntimes = 0, status = -1;
    double reftime = 0.0;
    real time = 0.0f;
    if (p.form == carried_form::cell_vector) {
      array1<real> x(g.ncellsD, 0.0f), y(g.ncellsD, 0.0f);
      read_vec_cells_last_nolu(run, hs.ic_file, cells + p.name, ntimes, x, y, reftime, time, status);
      if (status < 0) continue;
      diag_message(run.diag, p.what + cells + p.name);
      read.push_back(std::move(x));
      read.push_back(std::move(y));
      s.columns[j] = std::move(read);
      continue;
    }
    if (p.form == carried_form::face_scalar && read_faces(run, cells + p.name, read)) {
      diag_message(run.diag, p.what + cells + p.name);
      s.columns[j] = std::move(read);
      continue;
    }
    // A file of an earlier version holds a face piece slot by slot.
    for (int c = 1; c <= columns_of(run, p); ++c) {
      array1<real> v(g.ncellsD, 0.0f);
      // A piece beside the specified datasets is read from them on a grid
      // of cells; a mesh's nodes give no cell's value back.
      std::string path = cells + dataset_name(run, p, c);
      if (p.beside && grid != on_mesh) {
        path = prefix + dataset_name(run, p, c);
        v.fill(-999.0f);
        read_scal_dset_last_nolu(run, hs.ic_file, path, ntimes, v, reftime, time, status);
      } else {
        if (p.beside) v.fill(-999.0f);
        read_scal_cells_last_nolu(run, hs.ic_file, path, ntimes, v, reftime, time, status);
      }
      if (status < 0) break;
      diag_message(run.diag, p.what + path);
      read.push_back(std::move(v));
    }
    if (static_cast<int>(read.size()) == columns_of(run, p)) s.columns[j] = std::move(read);
  }
  // The face fluxes read stand for the ones the start would form.
  if (carried_piece_read(run, piece::flux)) hs.flux_read = true;
  stat_read_legacy_state(run);
  read_factors(run, cells);
  say_what_is_missing(run);
}

// The pieces of one stage that the file held, in the order of the table.
void take_pieces(model_run& run, carried_stage stage) {
  const carried_state& s = run.hotstart.carried;
  const std::vector<carried_piece>& table = carried_pieces();
  for (std::size_t j = 0; j < table.size() && j < s.columns.size(); ++j) {
    const carried_piece& p = table[j];
    if (p.stage != stage) continue;
    if (p.form == carried_form::numbers) {
      if (!s.numbers[j].empty()) p.put_numbers(run, s.numbers[j]);
      continue;
    }
    if (p.form == carried_form::values) {
      if (!s.values[j].empty()) p.put_values(run, s.values[j]);
      continue;
    }
    for (std::size_t c = 0; c < s.columns[j].size(); ++c) put_column(run, p, static_cast<int>(c) + 1, s.columns[j][c]);
  }
}

void carried_state_take(model_run& run, carried_stage stage) {
  hotstart_settings& hs = run.hotstart;
  if (stage == carried_stage::steering) {
    if (!hs.cold_start) take_pieces(run, stage);
    return;
  }
  // A run that writes a hot start keeps a copy of the matrix each stored
  // equation's factors were made from; no other run does.
  for (const kept_factor_equation& e : kept_factor_equations) {
    run.solver.kept[static_cast<std::size_t>(e.code - 1)].copy_matrix = hs.hs_output && keeps_factors(run, e.code);
  }
  carried_state& s = hs.carried;
  if (!hs.cold_start) {
    take_pieces(run, stage);
    // The linear solves go on with the factors the run was saved with,
    // where this run's solver keeps factors.
    for (int e = 0; e < kept_factor_equation_count; ++e) {
      const int code = kept_factor_equations[e].code;
      if (keeps_factors(run, code)) restore_kept_factors(run, code, s.factors[e]);
    }
  }
  s = carried_state{};
}

}  // namespace xur
