/*
 * Gathers the names of the files a run reads into run.files.inputs, each under the card that names
 * it, and then checks output names against that list. The helpers append to one shared list,
 * taking names from the boundary, tidal database and sediment records, while list_run_inputs adds
 * the rest itself. Type traits decide at compile time which file fields a boundary record has, so
 * one generic loop serves the different record types. The checks depend on order:
 * refuse_output_over_input compares with what has been listed so far, so a new input must be added
 * before the first check.
 */
#include "driver/run_inputs.h"

#include <string>
#include <type_traits>
#include <utility>

#include "boundary/forcing/tdb_bnd_init.h"
#include "frame/input_files.h"
#include "frame/text.h"
#include "met/met_init.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The records of the kinds that read a level (or flow) series, and a
// velocity series.
template <class R, class = void>
struct reads_series : std::false_type {};
// Chosen when R has a member data_file; otherwise substitution fails quietly and the false primary
// template stands. Renaming the field in a record therefore gives no compile error here: its files
// just drop out of the list. The traits below work the same way.
template <class R>
struct reads_series<R, std::void_t<decltype(std::declval<R&>().data_file)>> : std::true_type {};
template <class R, class = void>
struct reads_velocity_series : std::false_type {};
template <class R>
struct reads_velocity_series<R, std::void_t<decltype(std::declval<R&>().vel_data_file)>> : std::true_type {};
// The records of the kinds that read a tidal database.
template <class R, class = void>
struct reads_tidal_database : std::false_type {};
template <class R>
struct reads_tidal_database<R, std::void_t<decltype(std::declval<R&>().db_name)>> : std::true_type {};
// The records of the kinds that may echo their forcing to a file of their
// own: a level, and a velocity.
template <class R, class = void>
struct echoes_level : std::false_type {};
template <class R>
struct echoes_level<R, std::void_t<decltype(std::declval<R&>().wse_out_file)>> : std::true_type {};
template <class R, class = void>
struct echoes_velocity : std::false_type {};
template <class R>
struct echoes_velocity<R, std::void_t<decltype(std::declval<R&>().vel_out_file)>> : std::true_type {};

// The call list(1) sits inside decltype and is never executed, so an empty list is fine. Reference
// and const are stripped to leave the plain record type that the traits test.
template <class List>
using record_of = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<List&>()(1))>>;

// Each boundary string's identification file and the files of its series,
// kind by kind.
void boundary_inputs(input_files& in, const bnd_lists& b) {
  // The lambda is generic, so it is compiled anew for each record type, and if constexpr discards
  // the lines that touch fields the type lacks. A plain if would not compile.
  for_each_bnd_kind(b, [&](auto kind, const auto& list, int count) {
    using record = record_of<decltype(list)>;
    // Flux kinds keep their series in the same data_file field as the level kinds, so the card
    // reported for it has to come from the kind's type.
    const char* series_card = decltype(kind)::behaviour == bnd_behaviour::flux ? "FLUX_DATASET" : "WSE_DATASET";
    for (int k = 1; k <= count; ++k) {
      const record& r = list(k);
      add_input_file(in, "CELLSTRING", r.bid_file);
      if constexpr (reads_series<record>::value) add_input_file(in, series_card, r.data_file);
      if constexpr (reads_velocity_series<record>::value) add_input_file(in, "VEL_DATASET", r.vel_data_file);
    }
  });
  for (int k = 1; k <= b.nparent; ++k) {
    const parent_sim_record& p = b.parent_sim(k);
    add_input_file(in, "PARENT_CONTROL_FILE", p.control_file);
    add_input_file(in, "PARENT_GRID_FILE", p.par_grid_file);
    add_input_file(in, "PARENT_WSE_FILE", p.wse_file);
    add_input_file(in, "PARENT_VEL_FILE", p.vel_file);
  }
  add_input_file(in, "PARENT_PARAMETERS_FILE", b.parent_params_file);
  for (const bnd_block_salinity& e : b.block_salinity) {
    // The other salinity kinds are passed over, whatever their sal_file holds.
    if (e.sal_kind == sal_data_curve) add_input_file(in, "SALINITY_CURVE", e.sal_file);
  }
}

// The tidal databases and atlases that the tidal-database boundaries read.
void tidal_databases(input_files& in, const bnd_lists& b) {
  for_each_bnd_kind(b, [&](auto, const auto& list, int count) {
    if constexpr (reads_tidal_database<record_of<decltype(list)>>::value) {
      for (int k = 1; k <= count; ++k) {
        const auto& r = list(k);
        // The list of names is optional, and a null pointer stands for its absence. One boundary
        // can yield several files, each entered under the same card.
        const array1<std::string>* listed = r.listed_names ? r.listed_names.get() : nullptr;
        for (const std::string& file : tidal_database_files(r.db_name, r.db_path, r.nlisted, listed)) {
          add_input_file(in, "TIDAL_DATABASE_NAME", file);
        }
      }
    }
  });
}

// The echo files of the boundaries that write one, named in their blocks,
// against every input.
void boundary_echo_files(diag_state& d, const input_files& in, const bnd_lists& b) {
  for_each_bnd_kind(b, [&](auto, const auto& list, int count) {
    using record = record_of<decltype(list)>;
    for (int k = 1; k <= count; ++k) {
      const record& r = list(k);
      if constexpr (echoes_level<record>::value) {
        // The outer test is on the type, this one on the run's setting: a file name whose echo is
        // switched off is not checked.
        if (r.wse_out_on) refuse_output_over_input(d, in, "WSE_OUTPUT_FILE", r.wse_out_file);
      }
      if constexpr (echoes_velocity<record>::value) {
        if (r.vel_out_on) refuse_output_over_input(d, in, "VEL_OUTPUT_FILE", r.vel_out_file);
      }
    }
  });
}

void sediment_inputs(input_files& in, const sediment_records& s, const std::string& flow_path) {
  const sed_params& p = s.settings;
  // Read as given, else beside the card file.
  add_input_file(in, "ADAPTATION_LENGTH_DATASET", p.adaptation_length_dataset_file);
  const std::string length_file = trimmed(p.adaptation_length_dataset_file);
  // Both places where the file may be found are listed, since which one is read is not settled
  // here. With flow_path "run/" and the name "len.h5", the entries are "len.h5" and "run/len.h5".
  // The test for an empty name keeps the bare directory from being entered as a file.
  if (!length_file.empty()) add_input_file(in, "ADAPTATION_LENGTH_DATASET", trimmed(flow_path) + length_file);
  add_input_file(in, "BED_FRACTIONAL_COMPOSITION_DATASET", p.bed_fractional_composition_dataset_file);
  add_input_file(in, "HARDBOTTOM_DATASET", p.hardbottom_dataset_file);
  for (const sed_layer_record& layer : s.layer_table) {
    add_input_file(in, "LAYER_DATASET", layer.thickness_file);
    for (const pct_slot& slot : layer.pct_slots) add_input_file(in, "D50_DATASET", slot.pct_file);
  }
  for (const sed_cellstring& c : s.inputs.sedflux_strings) add_input_file(in, "SEDIMENT_FLUX_CELLSTRING", c.file);
  for (const sed_cellstring& c : s.inputs.sedsrc_strings) add_input_file(in, "SEDIMENT_SOURCE_CELLSTRING", c.file);
}

}  // namespace

void list_run_inputs(model_run& run) {
  input_files& in = run.files.inputs;
  // Emptied first, so that a second call does not leave entries of the earlier one behind.
  in.clear();
  const run_files& f = run.files;
  add_input_file(in, "the card file", f.card_file);
  add_input_file(in, "GRID_FILE", f.grid_file);
  add_input_file(in, "TELESCOPING_FILE", f.telescoping_file);
  // Start-up builds this name from the project name without looking for the file, so it is listed
  // just when it exists.
  if (file_exists(f.params_file)) add_input_file(in, "PARAMS_FILE", f.params_file);
  add_input_file(in, "CELL_LATITUDES", run.grid.cell_lat_file);
  add_input_file(in, "CELL_LONGITUDES", run.grid.cell_lon_file);
  if (!run.hotstart.cold_start) add_input_file(in, "INITIAL_CONDITION_FILE", run.hotstart.ic_file);
  // A path-only friction card reads the grid file, listed above.
  const friction_state& fr = run.hydro.friction;
  if (!fr.fric_in_grid_file) {
    // The label falls back to a general card name when the friction record carries none.
    add_input_file(in, fr.fric_card.empty() ? "BOTTOM_ROUGHNESS_DATASET" : fr.fric_card, fr.fric_file);
  }
  boundary_inputs(in, run.bnd);
  tidal_databases(in, run.bnd);
  const rubble_mound_data& r = run.structures.rubble;
  add_input_file(in, "RUBBLE_MOUND_DATASET", r.rubble_mound_file);
  add_input_file(in, "ROCK_DIAMETER_DATASET", r.rubble_diam_file);
  add_input_file(in, "STRUCTURE_POROSITY_DATASET", r.rubble_porosity_file);
  add_input_file(in, "STRUCTURE_BASE_DEPTH_DATASET", r.rubble_base_file);
  add_input_file(in, "FORCHHEIMER_COEFF_METHOD_DATASET", r.rubble_method_file);
  sediment_inputs(in, run.sediment, f.flow_path);
  const sal_params& sal = run.sal_params;
  add_input_file(in, "SALINITY_IC_DATASET", sal.ic_file);
  add_input_file(in, "SALINITY_IC_ASCII", sal.scatter_file);
  for (const sal_bnd_record& b : sal.sal_bnd_table) add_input_file(in, "SALINITY_CURVE", b.curve_file);
  met_input_files(run, in);
  if (run.control.wave_flag) add_input_file(in, "the wave model's simulation file", f.wave_sim_file);

  // The hot start output against every input but the initial condition.
  if (run.hotstart.hs_output) {
    // The exemption goes by card label, so the text compared here must stay the same as the one
    // given to add_input_file above. A file that is also listed under another card remains in the
    // copy and is still refused.
    input_files others;
    for (const input_file& i : in) {
      if (i.card != "INITIAL_CONDITION_FILE") others.push_back(i);
    }
    refuse_output_over_input(run.diag, others, "HOT_START_OUTPUT_FILE", run.hotstart.hs_file);
  }

  // The grid's listings, written before the outputs are set up.
  const out_settings& o = run.output.settings;
  // The common start of the listing names: flow_path "run/" and project "bay" give
  // "run/bay_cell2node.txt". The suffixes here must match the names the listings are written
  // under.
  const std::string listing = trimmed(f.flow_path) + trimmed(f.project_name);
  if (o.cell2node_output) refuse_output_over_input(run.diag, in, "CELL_TO_NODE_OUTPUT", listing + "_cell2node.txt");
  if (o.cell2cell_output) refuse_output_over_input(run.diag, in, "CELL_TO_CELL_OUTPUT", listing + "_cell2cell.txt");
  if (o.node2cell_output) refuse_output_over_input(run.diag, in, "NODE_TO_CELL_OUTPUT", listing + "_node2cell.txt");
  if (o.geo_output && run.grid.grid_type == grid_mesh) {
    refuse_output_over_input(run.diag, in, "GEOMETRY_OUTPUT", listing + "_geo.txt");
  }

  // Echo files are held against the full list, so the initial condition file is not exempt for
  // them.
  boundary_echo_files(run.diag, in, run.bnd);
}

}  // namespace xur
