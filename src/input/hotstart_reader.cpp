// Starting from a file: the initial condition reader (an ASCII dataset
// file, or a model data file handed to the hot start reader), the hot start
// reader with its sediment and bed section, and the start time of the run.
// What follows from what was read is done by the modules that own it: the
// flow's wet and dry state (flow_hotstart), the boundaries' and salinity's
// start values, and the bed's composition from percentiles, its percentile
// diameters and the spread of a total concentration (sed_hotstart_bed).
//
// On a mesh the reader takes the cells' own values that a hot start keeps
// under "Cells/" wherever the file has them, and the node values averaged
// to the cells only where it has not.
//
// The hot start reader reads the initial condition file itself, read-only:
// no working copy is made, so no file beside it is ever replaced or
// removed.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "grid/cell_maps.h"
#include "input/ascii_dataset_reader.h"
#include "input/dataset_readers.h"
#include "input/hotstart.h"
#include "output/out_files.h"
#include "run/model_run.h"

namespace xur {

namespace {

// One scalar dataset's last step onto the active cells of `values`, from
// the path prefix + name; a mesh's cells' own values read mark the start
// as read from them.
hotstart_record read_last(model_run& run, const std::string& path, array1<real>& values) {
  const std::string prefix = trimmed(run.hotstart.ic_path);
  const hotstart_record r =
      read_hotstart_record(run, prefix, path.substr(std::min(prefix.size(), path.size())), values);
  if (r.from_cells) run.hotstart.cells_read = true;
  return r;
}

// The time of the record a start is read from, in hours of the run it
// continues. -999 is a time the reader could not read (it has warned; the
// start time then comes from elsewhere); any other value that is not a
// finite time from 0 on would start the run at a time of its own making.
void take_record_time(model_run& run, const std::string& path, real time) {
  if (time != -999.0f && (!std::isfinite(time) || time < 0.0f)) {
    diag_error(run.diag, "Invalid record time in hot start file: " + run.hotstart.ic_file, "  Dataset: " + path,
               "  Time: " + number_text(time) + " hours",
               "  A record's time is a finite number of hours, 0 or more");
  }
  run.hotstart.ic_time = time;
}

// Whether the file holds a dataset of one of the names under the path.
bool holds_any(const model_run& run, const std::string& prefix, std::initializer_list<const char*> names) {
  nl_file_handle id;
  if (id.open(run.hotstart.ic_file, true) < 0) return false;
  for (const char* name : names) {
    nl_group_handle group;
    if (group.open(id.id(), prefix + name) >= 0) return true;
  }
  return false;
}

// Class k (or layer l) of a per-cell table as a column: read into `scratch`,
// which starts from the column so that cells the dataset does not cover
// keep their values.
template <class Get>
bool read_column(model_run& run, const std::string& path, array1<real>& scratch, int n, Get get) {
  for (int i = 1; i <= n; ++i) scratch(i) = get(i);
  return read_last(run, path, scratch).found;
}

std::string numbered(const std::string& stem, int k) { return stem + std::to_string(k); }

void ensure(array1<real>& a, int n) {
  if (a.size() != n) a.resize(n, 0.0f);
}

// Bed: the file holds depths, positive downwards.
void read_bed_depths(model_run& run, const std::string& prefix, array1<real>& scratch) {
  grid_geometry& g = run.geometry;
  scratch = g.zb;
  for (int i = 1; i <= g.ncells; ++i) scratch(i) = -g.zb(i);
  if (read_last(run, prefix + "Depth", scratch).found) {
    diag_message(run.diag, "Read initial water depths: " + prefix + "Depth");
    for (int i = 1; i <= g.ncells; ++i) g.zb(i) = -scratch(i);
  } else {
    diag_warning(run.diag, "Unable to find depths ", "   Using grid depths as depths");
  }
}

void equilibrium_concentrations_instead(model_run& run) {
  diag_warning(run.diag, "Unable to find initial sediment concentrations",
               "   Setting initial sediment concentrations to equilibrium concentration");
  run.hotstart.eq_conc_flag = true;
}

// One grain size: the concentration alone.
void read_single_size_concentration(model_run& run, const std::string& prefix, array1<real>& scratch) {
  sed_conc_state& conc = run.sediment.conc;
  if (read_column(run, prefix + "Concentration", scratch, run.geometry.ncellsD,
                  [&](int i) { return conc.Ctk(i, 1); })) {
    for (int i = 1; i <= run.geometry.ncells; ++i) conc.Ctk(i, 1) = scratch(i);
    diag_message(run.diag, "Read sediment concentrations: " + prefix + "Concentration");
  } else {
    equilibrium_concentrations_instead(run);
  }
}

// Layer thicknesses, under any of three spellings. A layer the file lacks
// sets every layer to the maximum thickness below a mixing layer of its
// constant thickness.
void read_layer_thicknesses(model_run& run, const std::string& prefix, array1<real>& scratch) {
  const sed_params& s = run.sediment.settings;
  sed_bed_state& bed = run.sediment.bed;
  const int n = run.geometry.ncellsD;
  for (int l = 1; l <= s.nlayers; ++l) {
    bool found = false;
    for (const char* stem : {"Thickness", "Thickness ", "Thickness_"}) {
      const std::string path = prefix + stem + "(" + std::to_string(l) + ")";
      if (read_column(run, path, scratch, n, [&](int i) { return bed.db(i, l); })) {
        for (int i = 1; i <= run.geometry.ncells; ++i) bed.db(i, l) = scratch(i);
        diag_message(run.diag, "Read bed layer thickness: " + path);
        found = true;
        break;
      }
    }
    if (!found) {
      diag_warning(run.diag, "Unable to find initial bed layer thickness",
                   "  Setting thickness of layers to maximum thickness except for mixing layer thickness");
      const real mix = s.mixing_layer_constant_thickness;
      bed.db.fill(s.bed_layers_max_thickness);
      if (s.nlayers >= 2)
        for (int i = 1; i <= n; ++i) bed.db(i, 2) = bed.db(i, 1) - mix;
      for (int i = 1; i <= n; ++i) bed.db(i, 1) = mix;
      return;
    }
  }
}

// The fraction of every class in every layer; false at the first one the
// file lacks.
bool read_composition(model_run& run, const std::string& prefix, array1<real>& scratch) {
  const sed_params& s = run.sediment.settings;
  sed_bed_state& bed = run.sediment.bed;
  for (int l = 1; l <= s.nlayers; ++l) {
    for (int k = 1; k <= s.nsed; ++k) {
      const std::string path = prefix + "Fraction_" + std::to_string(k) + "(" + std::to_string(l) + ")";
      if (read_column(run, path, scratch, run.geometry.ncellsD, [&](int i) { return bed.pbk(i, k, l); })) {
        for (int i = 1; i <= run.geometry.ncells; ++i) bed.pbk(i, k, l) = scratch(i);
        diag_message(run.diag, "Read bed layer thickness: " + path);
      } else {
        diag_warning(run.diag, "Problem reading bed composition",
                     "  Setting the bed composition to the default values");
        return false;
      }
    }
  }
  return true;
}

// The D50 dataset, for a log-normal composition about it of the first
// layer's standard deviation.
void read_d50_form(model_run& run, const std::string& prefix) {
  if (!read_last(run, prefix + "D50", run.sediment.bed.d50).found) {
    diag_warning(run.diag, "Unable to find initial D50 dataset");
    return;
  }
  diag_message(run.diag, "Read D50 dataset ",
               "   Calculating bed composition based on D50 dataset and standard deviation");
  run.hotstart.bed_read.form = hotstart_bed_form::d50_sigma;
}

// The D90 and D50 datasets beside D35, for a log-normal composition through
// the three. Without all three no fit is made: the composition stays as the
// fractions left it.
void read_d35_d90_form(model_run& run, const std::string& prefix) {
  sed_bed_state& bed = run.sediment.bed;
  const bool have_d90 = read_last(run, prefix + "D90", bed.d90).found;
  if (have_d90) {
    diag_message(run.diag, "Read D90 dataset: " + prefix + "D90");
  } else {
    diag_warning(run.diag, "Unable to find initial D90 dataset",
                 "  The bed composition is not calculated from D35, D50 and D90");
  }
  const bool have_d50 = read_last(run, prefix + "D50", bed.d50).found;
  if (!have_d50 && have_d90) {
    diag_warning(run.diag, "Unable to find initial D50 dataset",
                 "  The bed composition is not calculated from D35, D50 and D90");
  }
  if (!have_d90 || !have_d50) return;
  diag_message(run.diag, "  Read initial D35, D50 and D90 datasets ",
               "    Calculating bed composition based on D35, D50, and D90 datasets");
  run.hotstart.bed_read.form = hotstart_bed_form::d35_d50_d90;
}

// The percentile diameters (millimetres in the file) when the fractions
// could not be read: D35 with D50 and D90, else D50 alone.
void read_percentile_forms(model_run& run, const std::string& prefix) {
  const int n = run.geometry.ncellsD;
  ensure(run.sediment.bed.d50, n);
  ensure(run.sediment.bed.d90, n);
  hotstart_bed_read& read = run.hotstart.bed_read;
  read.d35 = array1<real>(n, 0.0f);
  if (read_last(run, prefix + "D35", read.d35).found) {
    read_d35_d90_form(run, prefix);
  } else {
    diag_warning(run.diag, "Unable to find initial D35 dataset");
    read_d50_form(run, prefix);
  }
}

// Concentrations: a total, which the sediment module spreads over the top
// layer's fractions, or one dataset per class.
void read_class_concentrations(model_run& run, const std::string& prefix, array1<real>& scratch) {
  sediment_records& sed = run.sediment;
  sed_conc_state& conc = sed.conc;
  const int n = run.geometry.ncellsD;
  const int nsed = sed.settings.nsed;
  if (read_column(run, prefix + "Concentration", scratch, n, [&](int i) { return conc.Ctk(i, 1); })) {
    diag_message(run.diag, (ff::list() << "Read sediment concentration: " << prefix + "Concentration").str());
    run.hotstart.bed_read.total_conc_read = true;
    run.hotstart.bed_read.total_conc = scratch;
    return;
  }
  for (int k = 1; k <= nsed; ++k) {
    if (!read_column(run, numbered(prefix + "Concentration_", k), scratch, n,
                     [&](int i) { return conc.Ctk(i, k); })) {
      equilibrium_concentrations_instead(run);
      return;
    }
    for (int i = 1; i <= run.geometry.ncells; ++i) conc.Ctk(i, k) = scratch(i);
  }
}

// The sediment and bed datasets. A file without any (`held` false) leaves
// the bed layers as the cards set them up.
void read_hotstart_sediment(model_run& run, const std::string& prefix, bool held) {
  const sed_params& s = run.sediment.settings;
  sed_bed_state& bed = run.sediment.bed;
  sed_conc_state& conc = run.sediment.conc;
  const int n = run.geometry.ncellsD;
  const int nsed = s.nsed;
  array1<real> scratch(n, 0.0f);
  run.hotstart.bed_read = hotstart_bed_read{};

  read_bed_depths(run, prefix, scratch);
  if (conc.Ctk.size1() != n || conc.Ctk.size2() != nsed) conc.Ctk.resize(n, std::max(nsed, 1), 0.0f);
  if (nsed == 1) {
    read_single_size_concentration(run, prefix, scratch);
    return;
  }

  if (bed.db.size1() != n || bed.db.size2() != s.nlayers) bed.db.resize(n, s.nlayers, 0.0f);
  if (bed.pbk.size1() != n || bed.pbk.size2() != nsed || bed.pbk.size3() != s.nlayers)
    bed.pbk.resize(n, nsed, s.nlayers, 0.0f);
  if (held) {
    read_layer_thicknesses(run, prefix, scratch);
    if (!read_composition(run, prefix, scratch)) read_percentile_forms(run, prefix);
  } else {
    diag_message(run.diag, "No sediment bed in the hot start file: the bed layers start from the cards");
  }
  read_class_concentrations(run, prefix, scratch);
  run.hotstart.bed_read.read = true;
}

// The last output time of the run being continued: the last time of its
// WSE solution file's water level (or current) dataset; -1 without one.
void read_last_output_time(model_run& run) {
  hotstart_settings& hs = run.hotstart;
  hs.last_output_time = -1.0f;
  const std::string& file = run.output.groups(group_wse).file;
  nl_file_handle fid;
  if (file.empty() || !path_exists(file) || fid.open(file, true) < 0) {
    diag_message(run.diag, " Solution file is missing", "  Will create new solution file");
    return;
  }
  const std::string label = trimmed(run.output.settings.sim_label);
  nl_group_handle opened;
  hid_t st = opened.open(fid.id(), label + "/Water_Elevation");
  if (st < 0) st = opened.open(fid.id(), label + "/Current_Velocity");
  const hid_t dset = opened.id();
  int status = 0;
  if (st >= 0) {
    int count = 0;
    nl_get_dataset_num_times(dset, count, status);
    if (status >= 0 && count > 0) {
      std::vector<double> times(static_cast<std::size_t>(count));
      nl_read_dataset_times(dset, count, times, status);
      if (status >= 0) hs.last_output_time = static_cast<real>(times.back());
    }
  }
}

const std::vector<std::string> ascii_level_names = {"Water_Elevation", "Water_Surface_Elevation", "Water_Level",
                                                    "wse", "WSE"};
const std::vector<std::string> ascii_velocity_names = {"Current_Velocity", "Water_Velocity",
                                                       "Depth-Averaged_Current_Velocity", "Depth-Averaged_Velocity"};

bool named(const std::string& name, const std::vector<std::string>& names) {
  const std::string t = trimmed(name);
  return std::find(names.begin(), names.end(), t) != names.end();
}

void check_ascii_dataset(model_run& run, const ascii_dataset_header& d, const char* size_line) {
  const grid_geometry& g = run.geometry;
  if (d.nd != g.ncellsfull) {
    diag_error(run.diag, "Invalid initial conditions size", size_line, "  File: " + run.hotstart.ic_file,
               "  Dataset: " + trimmed(d.name),
               "  It holds " + std::to_string(d.nd) + " values per time step; the grid has " +
                   std::to_string(g.ncellsfull) + (grid_is_mesh(g) ? " nodes" : " cells"));
  }
  if (d.ntimes < 1)
    diag_error(run.diag, "Initial condition dataset holds no time step: " + trimmed(d.name),
               "  File: " + run.hotstart.ic_file);
}

void flags_to_iwet(model_run& run, const ascii_dataset_header& d) {
  const grid_geometry& g = run.geometry;
  const int nd = d.nd;
  array1<real> full(nd), cells(g.ncellsD, 0.0f);
  for (int j = 1; j <= nd; ++j) full(j) = static_cast<real>(d.status(j, d.ntimes));
  dataset_to_cells(g, full, cells);
  for (int i = 1; i <= g.ncells; ++i) run.flow.iwet(i) = cells(i) > 0.5f ? 1 : 0;
}

void read_initial_cond_ascii(model_run& run) {
  hotstart_settings& hs = run.hotstart;
  flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  const ascii_datasets sets = read_dataset_ascii(run.diag, hs.ic_file);

  const ascii_scal_dataset* level = nullptr;
  for (const auto& d : sets.scal) {
    if (named(d.name, ascii_level_names)) {
      level = &d;
      break;
    }
  }
  const ascii_vec_dataset* velocity = nullptr;
  for (const auto& d : sets.vec) {
    if (named(d.name, ascii_velocity_names)) {
      velocity = &d;
      break;
    }
  }
  if (!level && !velocity)
    diag_error(run.diag, "No initial conditions found in: " + hs.ic_file,
               "  The file holds no water level and no velocity dataset");

  if (level) {
    check_ascii_dataset(run, *level, "  Size of dataset does not match grid.");
    const int nd = level->nd;
    array1<real> full(nd);
    for (int j = 1; j <= nd; ++j) full(j) = level->values(j, level->ntimes);
    dataset_to_cells(g, full, f.eta);
    if (level->istat == 1) flags_to_iwet(run, *level);
    for (int i = 1; i <= f.p.size(); ++i) f.p(i) = p_of_level(f.eta(i));
  } else {
    diag_warning(run.diag, "No water level in initial condition file: " + hs.ic_file,
                 "  Water levels keep their start values");
  }

  if (velocity) {
    check_ascii_dataset(run, *velocity, "  Size of dataset does not match grid");
    const int nd = velocity->nd;
    array1<real> full(nd);
    for (int j = 1; j <= nd; ++j) full(j) = velocity->values(j, 1, velocity->ntimes);
    dataset_to_cells(g, full, f.u);
    for (int j = 1; j <= nd; ++j) full(j) = velocity->values(j, 2, velocity->ntimes);
    dataset_to_cells(g, full, f.v);
    if (velocity->istat == 1) flags_to_iwet(run, *velocity);
    const int n = std::min({f.u.size(), f.v.size(), f.iwet.size()});
    for (int i = 1; i <= n; ++i) {
      f.u(i) *= static_cast<real>(f.iwet(i));
      f.v(i) *= static_cast<real>(f.iwet(i));
    }
  }
}

// A damaged file stops here, naming it, before any of its datasets is
// taken apart: every object of the group path (the datasets, their
// records and properties, the cells' own values) and of the statistics
// an earlier layout keeps apart is opened once under the HDF5 library's
// own checks. Asked attribute by attribute whether it exists and then
// opened, a damaged header has had the library read memory it had freed.
void check_objects_open(model_run& run) {
  const std::string& file = run.hotstart.ic_file;
  nl_file_handle fid;
  if (const hid_t opened = fid.open(file, true); opened < 0)
    diag_error(run.diag, "Could not open file: ", " " + file, "  " + nl_open_failure_reason(file, opened));
  for (const std::string& group : {trimmed(run.hotstart.ic_path), std::string("Statistics")}) {
    int exists = 0, status = 0;
    std::string failed;
    nl_check_object_tree(fid.id(), group, exists, failed, status);
    if (status < 0) {
      diag_error(run.diag, "Could not read hot start file: " + file, "  Object: " + failed,
                 "  Reason: the HDF5 library cannot open it; the file is damaged");
    }
  }
}

// The water level, under any of its names.
void read_level(model_run& run) {
  hotstart_settings& hs = run.hotstart;
  flow_state& f = run.flow;
  const std::string prefix = trimmed(hs.ic_path);
  for (const char* name : {"Water_Elevation", "Water_Surface_Elevation", "Water_Level", "eta", "wse"}) {
    const hotstart_record level = read_last(run, prefix + name, f.eta);
    if (!level.found) continue;
    hs.wse_read = true;
    diag_message(run.diag, "Read water level: ", prefix + name);
    for (int i = 1; i <= f.p.size(); ++i) f.p(i) = p_of_level(f.eta(i));
    take_record_time(run, prefix + name, level.time);
    if (level.ntimes > 1)
      diag_message(run.diag, "Found multiple time steps in: " + hs.ic_file, "  Using last time step");
    return;
  }
}

// A pressure read stands over the level read; the level of every cell
// follows from the pressure when the flow's start decides which cells are
// wet (flow_hotstart).
void read_pressure(model_run& run) {
  hotstart_settings& hs = run.hotstart;
  const std::string path = trimmed(hs.ic_path) + "Water_Pressure";
  const hotstart_record pressure = read_last(run, path, run.flow.p);
  if (!pressure.found) return;
  hs.pressure_read = true;
  diag_message(run.diag, "Read water pressure: " + path, "   Water level calculated from water pressure");
  take_record_time(run, path, pressure.time);
}

// The current: one vector dataset, or its two components; none at all
// starts the water at rest.
void read_current(model_run& run) {
  hotstart_settings& hs = run.hotstart;
  flow_state& f = run.flow;
  const std::string prefix = trimmed(hs.ic_path);
  std::string path = prefix + "Current_Velocity";
  hotstart_record current = read_hotstart_record(run, prefix, "Current_Velocity", f.u, &f.v);
  if (current.from_cells) hs.cells_read = true;
  if (!current.found && read_last(run, prefix + "u", f.u).found) {
    path = prefix + "v";
    current = read_last(run, path, f.v);
  }
  hs.vel_read = current.found;
  if (current.found) {
    diag_message(run.diag, "Read current velocity: " + path);
    take_record_time(run, path, current.time);
    return;
  }
  diag_warning(run.diag, "Unable to find current velocities ", "    Use one of the following paths and names: ",
               "      \"Datasets\\Current_Velocity\" ", "      \"Datasets\\u\" ", "      \"Datasets\\v\" ",
               "   Setting current velocities to zero");
  f.u.fill(0.0f);
  f.v.fill(0.0f);
}

// The wet flags, where a file gives them at its group path.
void read_wet_flags(model_run& run, array1<real>& scratch) {
  hotstart_settings& hs = run.hotstart;
  const std::string path = trimmed(hs.ic_path) + "Wet";
  if (!read_last(run, path, scratch).found) return;
  hs.wet_read = true;
  diag_message(run.diag, (ff::list() << "  Read wet/dry states: " << path).str());
  for (int i = 1; i <= run.geometry.ncells; ++i) run.flow.iwet(i) = scratch(i) > 0.5f ? 1 : 0;
}

// The face fluxes at the group path itself, where a file gives them; the
// ones a hot start carries stand under Cells/ (carried_state_read).
void read_group_fluxes(model_run& run, array1<real>& scratch) {
  hotstart_settings& hs = run.hotstart;
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int k = 1; k <= g.nfacemax; ++k) {
    const std::string path = numbered(trimmed(hs.ic_path) + "Flux", k);
    for (int i = 1; i <= g.ncells; ++i) scratch(i) = f.flux(k, i);
    int ntimes = 0, status = -1;
    double reftime = 0.0;
    real time = 0.0f;
    read_scal_dset_last_nolu(run, hs.ic_file, path, ntimes, scratch, reftime, time, status);
    if (status < 0) {
      hs.flux_read = false;
      return;
    }
    hs.flux_read = true;
    diag_message(run.diag, (ff::list() << "  Read cell-face fluxes: " << path).str());
    for (int i = 1; i <= g.ncells; ++i) f.flux(k, i) = scratch(i);
  }
}

// A module that the run it continues did not have starts as a cold start
// would, from the cards; one that the cards turn off leaves its datasets
// unread.
void read_sediment(model_run& run) {
  const std::string prefix = trimmed(run.hotstart.ic_path);
  const bool held = holds_any(run, prefix, {"Depth", "Concentration", "Concentration_1", "Thickness_(1)",
                                            "Thickness (1)", "Thickness(1)", "Fraction_1(1)", "D50", "D35", "D90"});
  if (run.sediment.settings.calc_sed) {
    read_hotstart_sediment(run, prefix, held);
  } else if (held) {
    diag_warning(run.diag, "The sediment of the hot start file is not read",
                 "   CALC_SEDIMENT_TRANSPORT is OFF: the bed is the grid's");
  }
}

void read_salinity(model_run& run) {
  const std::string prefix = trimmed(run.hotstart.ic_path);
  if (!run.sal_params.calc_sal) {
    if (holds_any(run, prefix, {"Salinity"}))
      diag_warning(run.diag, "The salinity of the hot start file is not read", "   CALC_SALINITY is OFF");
    return;
  }
  ensure(run.sal_state.sal, run.geometry.ncellsD);
  if (read_last(run, prefix + "Salinity", run.sal_state.sal).found) {
    diag_message(run.diag, (ff::list() << "Read salinity concentrations: " << prefix + "Salinity").str());
  } else {
    diag_message(run.diag, "No salinity in the hot start file: the salinity starts from the cards");
  }
}

}  // namespace

hotstart_record read_hotstart_record(model_run& run, const std::string& group, const std::string& name,
                                     array1<real>& x, array1<real>* y) {
  hotstart_record r;
  double reftime = 0.0;
  int status = -1;
  const std::string& file = run.hotstart.ic_file;
  if (grid_is_mesh(run.geometry)) {
    const std::string path = hotstart_cells_path(group) + name;
    if (y != nullptr) {
      read_vec_cells_last_nolu(run, file, path, r.ntimes, x, *y, reftime, r.time, status);
    } else {
      read_scal_cells_last_nolu(run, file, path, r.ntimes, x, reftime, r.time, status);
    }
    r.from_cells = status >= 0;
  }
  if (status < 0) {
    const std::string path = trimmed(group) + name;
    if (y != nullptr) {
      read_vec_dset_last_nolu(run, file, path, r.ntimes, x, *y, reftime, r.time, status);
    } else {
      read_scal_dset_last_nolu(run, file, path, r.ntimes, x, reftime, r.time, status);
    }
  }
  r.found = status >= 0;
  return r;
}

void read_hotstart(model_run& run) {
  diag_message(run.diag, " ", "*** Reading Hot Start File ***");
  check_objects_open(run);
  read_level(run);
  read_pressure(run);
  read_current(run);
  array1<real> scratch(run.geometry.ncellsD, 0.0f);
  read_wet_flags(run, scratch);
  read_group_fluxes(run, scratch);
  carried_state_read(run);
  read_sediment(run);
  read_salinity(run);
  const hotstart_settings& hs = run.hotstart;
  if (hs.cells_read) diag_message(run.diag, "  Read the mesh cells' own values: " + hotstart_cells_path(hs.ic_path));
  read_last_output_time(run);
}

void read_initial_cond(model_run& run) {
  hotstart_settings& hs = run.hotstart;
  if (!path_exists(hs.ic_file)) diag_error(run.diag, "Unable to find Initial Condition File: ", hs.ic_file);
  const std::string extension = lower_case(split_path(hs.ic_file).extension);
  if (extension.compare(0, 2, "h5") == 0) {
    read_hotstart(run);
    if (!hs.wse_read && !hs.pressure_read) {
      if (!hs.vel_read)
        diag_error(run.diag, "No initial conditions found in: " + hs.ic_file,
                   "  The file holds no water level, water pressure or current velocity dataset");
      diag_warning(run.diag, "No water level in initial condition file: " + hs.ic_file,
                   "  Water levels keep their start values");
    }
    return;
  }
  read_initial_cond_ascii(run);
}

namespace {

// The start time: the initial condition time, else the last output time of
// the run being continued, else zero.
void set_hot_start_time(model_run& run) {
  hotstart_settings& hs = run.hotstart;
  run_clock& c = run.clock;
  real t = 0.0f;
  if (hs.ic_time > -1.0e-20f) {
    t = hs.ic_time;
  } else if (hs.last_output_time > -1.0e-20f) {
    t = hs.last_output_time;
  }
  c.time_hours = t;
  c.time_start = 3600.0f * t;
  c.time = c.time_start;
  c.time_dp = static_cast<double>(c.time_start);
  hs.hs_start_time = t;
  diag_message(run.diag, " " + std::string("  Hot Start Time:   ") + ff::F(t, 10, 3) + " hours",
               " " + std::string("  Last Output Time: ") + ff::F(hs.last_output_time, 10, 3) + " hours");
}

}  // namespace

void hotstart_init(model_run& run) {
  set_hot_start_time(run);
  out_files_continue(run);
  stat_read_hotstart(run);
  diag_message(run.diag, (ff::list() << "*** Hot Start Initialization Complete ***").str());
  hotstart_announce_chain(run);
}

}  // namespace xur
