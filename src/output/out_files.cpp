#include "output/out_files.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/input_files.h"
#include "frame/listing_files.h"
#include "frame/series_cut.h"
#include "frame/text.h"
#include "output/ascii_sets.h"
#include "output/dataset_writers.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The output path as the stem of the file names: a path that names an
// existing folder gets the separator it lacks, so that OUTPUT_PATH outdir
// writes into outdir as OUTPUT_PATH outdir/ does; any other path is a
// prefix of the names, joined to the project name as it stands.
std::string output_folder(const std::string& out_path) {
  std::string path = trimmed(out_path);
  if (path.empty() || ends_with(path, "/") || ends_with(path, "\\")) return path;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) path += '/';
  return path;
}

// Group names and the endings of their files, in group order.
constexpr std::array<const char*, out_group_count> group_names = {
    "WSE", "VEL", "EDDY", "SED", "MORPH", "SALT", "WAVE", "MET", "TRANS", "BEDCOMP", "SEDFRAC", "WAVEADV", "FRIC"};
constexpr std::array<const char*, out_group_count> group_endings = {
    "_wse.h5",  "_vel.h5",   "_visc.h5",    "_sed.h5",     "_morph.h5", "_salt.h5", "_wave.h5",
    "_met.h5",  "_trans.h5", "_bedcomp.h5", "_sedfrac.h5", "_wave.h5",  "_fric.h5"};
// The card that asks for each group's file, for messages.
constexpr std::array<const char*, out_group_count> group_cards = {
    "GLOBAL_WATER_LEVEL_OUTPUT", "GLOBAL_VELOCITY_OUTPUT", "GLOBAL_EDDY_VISCOSITY_OUTPUT", "SED_OUT_FILE",
    "GLOBAL_MORPHOLOGY_OUTPUT", "GLOBAL_SALINITY_OUTPUT", "GLOBAL_WAVES_OUTPUT", "GLOBAL_WIND_OUTPUT",
    "GLOBAL_TRANS_RATE_OUTPUT", "BED_OUT_FILE", "SEDMIX_OUT_FILE", "WAVEADV_OUT_FILE", "BED_SHEAR_STRESS_OUT_FILE"};

// The reference time: the start date as a Julian date of our era; without
// a start date (year 0) the conversion fails and the reference is 0.0.
double start_julian(const run_clock& c) {
  double julian = 0.0;
  int status = -1;
  nl_calendar_to_julian(1, c.start_year, c.start_month, c.start_day, c.start_hour, c.start_minute, c.start_second,
                        julian, status);
  return status >= 0 ? julian : 0.0;
}

// One group takes over the whole state and the file of another.
void take_over(out_group& to, const out_group& from) {
  const std::string name = to.name;
  to = from;
  to.name = name;
}

void switch_off_unavailable(model_run& run) {
  out_settings& s = run.output.settings;
  auto& groups = run.output.groups;
  const bool sed_on = run.sediment.settings.calc_sed;
  const bool sal_on = run.sal_params.calc_sal;

  if (!run.hydro.settings.predictor_corrector_on) {
    s.pred_water_depth_output = false;
    s.predicted_water_level_output = false;
    s.pred_cur_vel_output = false;
  }

  if (!sed_on) {
    for (int k : {group_sed, group_morph, group_bedcomp, group_sedfrac}) groups(k).list_number = 0;
  } else if (run.sediment.settings.single_size) {
    groups(group_bedcomp).list_number = 0;
    groups(group_sedfrac).list_number = 0;
  } else if (groups(group_bedcomp).list_number == 0) {
    groups(group_bedcomp).list_number = groups(group_morph).list_number;
    groups(group_bedcomp).file = groups(group_morph).file;
  }

  if (!sal_on) groups(group_salt).list_number = 0;
  if (!sed_on && !sal_on) groups(group_trans).list_number = 0;

  if (!run.control.wave_flag) {
    groups(group_wave).list_number = 0;
    groups(group_waveadv).list_number = 0;
    for (bool out_settings::*sw :
         {&out_settings::output_wave_details, &out_settings::wave_diss_output, &out_settings::wave_rad_output,
          &out_settings::wave_frac_break_output, &out_settings::wave_dissip_coef_output,
          &out_settings::wave_bot_orb_vel_output, &out_settings::wave_length_output,
          &out_settings::wave_velocity_output, &out_settings::wave_velocity_magnitude_output,
          &out_settings::roller_energy_output, &out_settings::roller_stress_output}) {
      s.*sw = false;
    }
  } else {
    if (s.output_wave_details) {
      for (bool out_settings::*sw :
           {&out_settings::wave_diss_output, &out_settings::wave_break_index_output, &out_settings::wave_rad_output,
            &out_settings::wave_frac_break_output, &out_settings::wave_bot_orb_vel_output,
            &out_settings::wave_length_output, &out_settings::roller_energy_output,
            &out_settings::roller_stress_output}) {
        s.*sw = true;
      }
    }
    if (!run.coupling.roller.roller_on) {
      s.roller_energy_output = false;
      s.roller_stress_output = false;
      s.roller_dissipation_output = false;
    }
    if (!run.flow_constants.wave_mass_flux_on) {
      s.wave_velocity_output = false;
      s.wave_velocity_magnitude_output = false;
    }
  }

  const met_params& m = run.met.settings;
  if (!m.met_stations_on && !m.wind_curve_on && !m.wind_field_on) {
    groups(group_met).list_number = 0;
    s.wind_mag_output = false;
    s.wind_stress_output = false;
    s.wind_stress_mag_output = false;
  }
  if (!m.pres_curve_on && !run.met.pressure.pres_field_on) {
    s.atm_press_output = false;
    s.atm_press_grad_output = false;
  }

  const bool residuals = run.clock.solution_scheme == scheme_implicit && run.diagnostics.debug_mode;
  if (residuals) {
    s.pressure_residuals_output = true;
    s.velocity_residuals_output = true;
  } else if (run.clock.solution_scheme != scheme_implicit) {
    s.pressure_residuals_output = false;
    s.velocity_residuals_output = false;
  }

  const bool friction = s.mean_bed_shear_stress_output || s.normalized_bed_roughness_output ||
                        s.normalized_apparent_roughness_output;
  if (friction && groups(group_fric).list_number == 0) {
    groups(group_fric).list_number = groups(group_vel).list_number;
    groups(group_fric).file = groups(group_vel).file;
  }
}

void activate_groups(model_run& run) {
  auto& groups = run.output.groups;
  const real now = run.clock.time_hours;
  const std::string flow_dir = trimmed(run.files.flow_path);
  for (int k = 1; k <= out_group_count; ++k) {
    out_group& g = groups(k);
    g.active = false;
    g.index = 1;
    g.times = array1<double>();
    const int list = g.list_number;
    if (list < 1 || list > time_list_count) continue;
    const time_list& t = run.output.time_lists(list);
    if (t.count() == 0) continue;
    g.times = t.times;
    g.active = true;
    // Times more than 1e-4 h before now are past; the index stops one past
    // the last time, where the group is never due again.
    while (g.index <= g.count() && now > g.times(g.index) + 0.0001f) ++g.index;
    if (split_path(g.file).directory.empty()) g.file = flow_dir + trimmed(g.file);
  }
}

void inherit_groups(model_run& run) {
  auto& groups = run.output.groups;
  const out_settings& s = run.output.settings;
  if (groups(group_trans).list_number > 0) {
    if (run.sediment.settings.calc_sed && groups(group_sed).list_number == 0) {
      take_over(groups(group_sed), groups(group_trans));
    }
    if (run.sal_params.calc_sal && groups(group_salt).list_number == 0) {
      take_over(groups(group_salt), groups(group_trans));
    }
  }
  if (groups(group_wave).list_number > 0 && groups(group_waveadv).list_number == 0 && s.output_wave_details &&
      run.control.wave_flag) {
    take_over(groups(group_waveadv), groups(group_wave));
  }
}

// The file's name and extension without its folder.
std::string name_ext(const std::string& file) {
  const path_parts p = split_path(trimmed(file));
  return p.extension.empty() ? trimmed(p.name) : trimmed(p.name) + "." + p.extension;
}

}  // namespace

// Removes an earlier output file of this run. Only a model data file is
// ever removed: anything else of that name was not written by the model,
// is kept, and stops the run in the words of every output's check; so does
// one of the run's inputs. A file of ours that cannot be removed stops with
// the system's reason.
void remove_old_output(model_run& run, const std::string& file, std::string_view card) {
  const std::string name = trimmed(file);
  if (name.empty() || !path_exists(name)) return;
  refuse_output_over_input(run.diag, run.files.inputs, card, name);
  bool ours = false;
  {
    nl_file_handle fid;
    ours = fid.open(name, true) >= 0;
  }
  if (!ours) {
    message_lines lines{"Could not access output file ", name};
    for (std::string& l : foreign_output_lines(card, "a model data file of XUR")) lines.push_back(std::move(l));
    diag_error_lines(run.diag, lines);
  }
  std::error_code ec;
  if (!std::filesystem::remove(name, ec) || ec) {
    diag_error(run.diag, "Could not access output file ", name,
               "  " + (ec ? ec.message() : std::string("The system gave no reason")));
  }
}

void replace_at_first_write(model_run& run, const std::string& file, std::string_view card) {
  const std::string name = trimmed(file);
  if (!name.empty()) run.output.replace_at_first_write.emplace(name, std::string(card));
}

namespace {

// A record within this of the join is the join's (h): output times are
// snapped to their list within a fraction of a step.
constexpr double join_tolerance = 1.0e-4;

std::string hours_text(double hours) {
  const std::string f = ff::F(hours, 12, 3);
  return f.substr(f.find_first_not_of(' '));
}

}  // namespace

double continued_from(const model_run& run) {
  return static_cast<double>(run.hotstart.hs_start_time) - join_tolerance;
}
double continued_after(const model_run& run) {
  return static_cast<double>(run.hotstart.hs_start_time) + join_tolerance;
}

void continue_at_first_write(model_run& run, const std::string& file, continued_records which) {
  const std::string name = trimmed(file);
  if (!name.empty()) run.output.continue_at_first_write.emplace(name, which);
}

void out_files_continue(model_run& run) {
  if (run.hotstart.cold_start) return;
  const out_settings& s = run.output.settings;
  continue_at_first_write(run, s.sol_file);
  for (int k = 1; k <= out_group_count; ++k) {
    if (run.output.groups(k).active) continue_at_first_write(run, run.output.groups(k).file);
  }
  if (run.stats.flow_on || run.stats.sed_on || run.stats.salt_on) {
    continue_at_first_write(run, run.stats.file, continued_records::whole_after_join);
  }
}

void report_replaced_records(model_run& run, double hours, const std::string& file) {
  diag_message(run.diag, "Records of an earlier run from " + hours_text(hours) + " hours on replaced: " + file);
}

namespace {

void drop_records(model_run& run, const std::string& name, double from, bool whole) {
  if (!path_exists(name)) return;
  nl_file_handle fid;
  // A file that is no model data file is left to the writer's own check,
  // which stops the run.
  if (fid.open(name, false) < 0) return;
  int groups = 0, status = 0;
  double first = 0.0;
  nl_drop_steps_from(fid.id(), from, whole ? 1 : 0, groups, first, status);
  if (fid.close() < 0 && status >= 0) status = -1;
  if (status < 0) {
    diag_error(run.diag, "Could not write output file: " + name,
               "  The records of an earlier run from " + hours_text(run.hotstart.hs_start_time) +
                   " hours on could not be removed");
  }
  if (groups > 0) report_replaced_records(run, first, name);
}

}  // namespace

void continue_earlier_output(model_run& run, const std::string& file) {
  const std::string name = trimmed(file);
  auto& pending = run.output.continue_at_first_write;
  const auto it = pending.find(name);
  if (it == pending.end()) return;
  const continued_records which = it->second;
  pending.erase(it);
  const bool whole = which == continued_records::whole_after_join;
  drop_records(run, name, whole ? continued_after(run) : continued_from(run), whole);
}

void replace_records_from(model_run& run, const std::string& file, double from) {
  drop_records(run, trimmed(file), from, false);
}

bool drop_earlier_dataset(model_run& run, const std::string& file, const std::string& path) {
  const std::string name = trimmed(file);
  if (!path_exists(name)) return false;
  nl_file_handle fid;
  if (fid.open(name, false) < 0) return false;
  bool held = false;
  {
    nl_group_handle gid;
    held = gid.open(fid.id(), path) >= 0;
  }
  const bool dropped = !held || H5Ldelete(fid.id(), path.c_str(), H5P_DEFAULT) >= 0;
  if (fid.close() < 0 || !dropped) {
    diag_error(run.diag, "Could not write output file: " + name, "  The dataset " + path + " could not be replaced");
  }
  return held;
}

void continue_series(model_run& run, const std::string& file) { run.output.series_to_cut.insert(file); }

bool continued_series_cut(model_run& run, const std::string& file, double from,
                          const std::function<bool(const std::string&, double&)>& record_time) {
  const auto it = run.output.series_to_cut.find(file);
  if (it == run.output.series_to_cut.end()) return false;
  run.output.series_to_cut.erase(it);
  const double first = cut_series_from(run.diag, file, from, record_time);
  if (first >= 0.0) report_replaced_records(run, first, file);
  return true;
}

namespace {

// Whether the model data file `file` holds the group `path`.
bool holds_group(const std::string& file, const std::string& path) {
  const std::string name = trimmed(file);
  if (!path_exists(name)) return false;
  nl_file_handle fid;
  if (fid.open(name, true) < 0) return false;
  nl_group_handle gid;
  return gid.open(fid.id(), path) >= 0;
}

}  // namespace

void out_files_init(model_run& run) {
  output_records& out = run.output;
  out_settings& s = out.settings;
  auto& groups = out.groups;

  out.reference_julian = start_julian(run.clock);

  const std::string prefix = output_folder(s.out_path) + trimmed(run.files.project_name);
  s.tecplot_his_file = prefix + "_tecplot.his";
  s.tecplot_file = prefix + "_tecplot.dat";
  s.sol_file = prefix + "_sol.h5";
  s.debug_file = prefix + "_diag.h5";
  const bool one_file = run.version.input_version < 3.8f;
  for (int k = 1; k <= out_group_count; ++k) {
    groups(k).file = one_file ? s.sol_file : prefix + group_endings[k - 1];
    groups(k).name = group_names[k - 1];
    groups(k).active = false;
    groups(k).index = 1;
  }

  switch_off_unavailable(run);
  activate_groups(run);
  inherit_groups(run);

  if (!run.flow_constants.wave_mass_flux_on) {
    s.total_vel_output = false;
    s.total_vel_mag_output = false;
    s.wave_velocity_output = false;
    s.wave_velocity_magnitude_output = false;
  }
  if (!s.total_vel_output) s.total_vel_mag_output = false;

  // No output may remove or replace a file the run reads, whether this run
  // starts afresh or continues.
  const input_files& inputs = run.files.inputs;
  const std::string flow_prefix = trimmed(run.files.flow_path) + trimmed(run.files.project_name);
  refuse_output_over_input(run.diag, inputs, "the solution file", s.sol_file);
  refuse_output_over_input(run.diag, inputs, "DEBUG_MODE", s.debug_file);
  for (int k = 1; k <= out_group_count; ++k) {
    if (groups(k).active) refuse_output_over_input(run.diag, inputs, group_cards[k - 1], groups(k).file);
  }
  // The text outputs replace (or, continued, write on) only a file of
  // their own kind, told by its first line: a user's file of the name stays.
  if (s.tecplot_on) {
    const auto tecplot_title = [](const std::string& line) { return line == " title= \"XUR2D Results\""; };
    for (const std::string& name : {s.tecplot_file, s.tecplot_his_file}) {
      refuse_output_over_input(run.diag, inputs, "GLOBAL_TECPLOT_FILES", name);
      refuse_foreign_listing(run.diag, "GLOBAL_TECPLOT_FILES", "a Tecplot file of XUR", name, tecplot_title);
    }
  }
  if (s.super_files_on) {
    refuse_output_over_input(run.diag, inputs, "GLOBAL_SUPER_FILES", flow_prefix + "_sol.sup");
    refuse_output_over_input(run.diag, inputs, "GLOBAL_SUPER_FILES", flow_prefix + ".xy");
    refuse_foreign_listing(run.diag, "GLOBAL_SUPER_FILES", "a super file of XUR", flow_prefix + "_sol.sup",
                           [](const std::string& line) { return line == "SUPER"; });
    refuse_foreign_listing(run.diag, "GLOBAL_SUPER_FILES", "a scatter point file of XUR", flow_prefix + ".xy",
                           [](const std::string& line) { return line == "SCAT2D"; });
  }

  // A cold start writes its files afresh, and the debug datasets are always
  // new; but an earlier file goes only when this run writes its own, so a
  // run that stops first (or never writes that file) leaves it as it was.
  if (run.hotstart.cold_start) {
    replace_at_first_write(run, s.sol_file, "the solution file");
    for (int k = 1; k <= out_group_count; ++k) {
      if (groups(k).active) replace_at_first_write(run, groups(k).file, group_cards[k - 1]);
    }
  }
  replace_at_first_write(run, s.debug_file, "DEBUG_MODE");

  if (s.super_files_on) {
    write_super_file(run, flow_prefix);
    write_scatter_file(run, flow_prefix, trimmed(run.files.project_name));
  }
  if (s.cell_area_output) {
    if (s.super_files_on) write_ascii_scalar_dataset(run, flow_prefix, "area", "area", run.geometry.areap);
    // The areas are one record of the run's start. A continued run writing
    // on the solution file of the run it continues finds them there; in a
    // fresh folder it writes them, as the straight run's folder holds them.
    const std::string areas = trimmed(s.sim_label) + "/Cell_Area";
    if (run.hotstart.cold_start || !holds_group(s.sol_file, areas)) {
      write_scalar_dataset(run, s.sol_file, trimmed(s.sim_label) + "/", "Cell_Area", run.geometry.areap, "m^2",
                           run.clock.time_hours, 1);
    }
  }
}

void out_print(model_run& run) {
  const output_records& out = run.output;
  const out_settings& s = out.settings;
  const auto& g = out.groups;
  message_lines lines{"", "Global Output"};
  auto add = [&lines](const char* label, const std::string& value) {
    lines.push_back(label + std::string(" ") + trimmed(value));
  };
  if (!trimmed(s.out_path).empty()) add("  Output Path:                 ", s.out_path);
  add("  Simulation Label:            ", s.sim_label);
  add("  Water Level File:            ", name_ext(g(group_wse).file));
  add("  Current Velocity File:       ", name_ext(g(group_vel).file));
  if (g(group_eddy).active) add("  Eddy Viscosity File:         ", name_ext(g(group_eddy).file));
  // The files as the run writes them: the transport of sediment goes to
  // the sediment group's file and salinity to its own; the TRANS group has
  // no writer, so its file never comes.
  if (g(group_sed).active) add("  Transport File:              ", name_ext(g(group_sed).file));
  if (g(group_salt).active) add("  Salinity File:               ", name_ext(g(group_salt).file));
  if (g(group_morph).active) add("  Morphology Change File:      ", name_ext(g(group_morph).file));
  if (g(group_wave).active) add("  Wave File:                   ", name_ext(g(group_wave).file));
  if (g(group_met).active) add("  Meteorological File:         ", name_ext(g(group_met).file));
  if (g(group_bedcomp).active) add("  Bed Composition File:        ", name_ext(g(group_bedcomp).file));
  if (g(group_fric).active) add("  Bed Friction/Roughness File: ", name_ext(g(group_fric).file));
  if (s.tecplot_on) add("  Tecplot Snapshot File:       ", s.tecplot_file);
  if (run.diagnostics.debug_mode) add("  Diagnostic File:             ", s.debug_file);

  if (s.obs_cells_on) {
    lines.push_back("Observation Cells:              ON");
    constexpr std::array<const char*, obs_group_count> obs_labels = {
        "  Time series increment:     ", "  Flow rate increment:       ", "  Transport increment:       ",
        "  Bed increment:             "};
    for (int k = 1; k <= obs_group_count; ++k) {
      const obs_group& o = out.obs_groups(k);
      if (o.on) lines.push_back(obs_labels[k - 1] + std::string(" ") + ff::F_or_ES(o.increment, 8, 2) + " sec");
    }
  }
  if (s.save_points_on) {
    lines.push_back("Save Points:                    ON");
    for (int k = 1; k <= out.savept.group.size(); ++k) {
      const savept_group& sg = out.savept.group(k);
      if (!sg.on) continue;
      lines.push_back("  Group:                        " + trimmed(sg.name));
      // Label and value one blank apart; the group and the variables' texts
      // follow their labels directly.
      lines.push_back("  Number of variables:           " + ff::I(sg.variables.size(), 2));
      for (int v = 1; v <= sg.variables.size(); ++v) {
        lines.push_back("    Variable:                   " + trimmed(sg.variables(v).name));
        lines.push_back("      File:                     " + trimmed(sg.variables(v).file));
        lines.push_back("      Units:                    " + trimmed(sg.variables(v).units));
      }
      lines.push_back("  Number of Points:             " + ff::I(static_cast<long long>(sg.points.size()), 4));
      for (const savept_location& p : sg.points) {
        lines.push_back("  Point ID:                     " + trimmed(p.name));
        lines.push_back("    Cell:                      " + ff::I(p.cell, 7));
        lines.push_back("    Coordinates:               " + ff::F_or_ES(p.x, 12, 3) + ff::F_or_ES(p.y, 12, 3) + " m");
      }
    }
  }
  diag_write_block(run.diag, lines);
}

}  // namespace xur
