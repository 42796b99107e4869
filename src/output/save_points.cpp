// Save points: named places at which the run writes time series of the
// variables of a group into one ".sp" file per variable, listed in the
// run's ".spx" file. Each file opens with a header of keys padded to 20
// characters (names and coordinates of the group's points), then one
// record per output time:
//       1.0000  1.2345E-01 -6.7890E-03       (time in hours, one value per point)
// A vector variable gives x and y per point, turned from the grid's frame
// into the global frame by the grid angle a:
//   (x_global, y_global) = (cos a x - sin a y, sin a x + cos a y).

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <system_error>
#include <vector>

#include "frame/constants.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/input_files.h"
#include "frame/listing_files.h"
#include "frame/series_cut.h"
#include "frame/text.h"
#include "frame/text_output.h"
#include "output/interval_samples.h"
#include "output/out_files.h"
#include "output/point_outputs.h"
#include "output/save_points.h"
#include "output/text_outputs.h"
#include "run/finite_guard.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real no_value = -999.0f;
const std::string header_start = "SAVE_POINT_OUTPUT";
const std::string list_start = "XUR_FLOW_SAVE_PTS_FILENAMES";

// The first lines of the run's own files, told apart from a user's file of
// the name.
bool is_list_line(const std::string& line) { return line.rfind(list_start, 0) == 0; }
bool is_series_line(const std::string& line) { return line.rfind(header_start, 0) == 0; }
bool opens_as_series(std::istream& in) {
  std::string line;
  std::getline(in, line);
  return is_series_line(line);
}

// The records of a series file: the lines after its header that open with
// their time.
std::function<bool(const std::string&, double&)> savept_record_time() {
  return [records = false](const std::string& line, double& hours) mutable {
    if (!records) {
      records = line.rfind("SCALAR_TS_BEGIN", 0) == 0 || line.rfind("VECTOR_TS_BEGIN", 0) == 0;
      return false;
    }
    return leading_time(line, hours);
  };
}

// Group words and the group each names.
struct group_word {
  const char* word;
  int group;
};
constexpr group_word group_words[] = {{"HYDRO", savept_hydro},       {"FLOW", savept_hydro},
                                      {"SEDIMENT", savept_sediment}, {"SED", savept_sediment},
                                      {"SALINITY", savept_salinity}, {"SAL", savept_salinity},
                                      {"SALT", savept_salinity},     {"WAVE", savept_waves},
                                      {"WAVES", savept_waves}};

// A text filled with blanks on the right to w characters (a longer text is
// kept whole).
std::string padded(const std::string& text, std::size_t w) {
  return text.size() >= w ? text : text + std::string(w - text.size(), ' ');
}

std::string key(const std::string& k) { return padded(k, 20); }

std::string date_text(int year, int month, int day, int hour, int minute) {
  return ff::I(year, 4) + "-" + ff::I(month, 2, 2) + "-" + ff::I(day, 2, 2) + " " + ff::I(hour, 2, 2) + ":" +
         ff::I(minute, 2, 2);
}

std::string quoted_label(const model_run& run) { return "\"" + trimmed(run.output.savept.label) + "\""; }

void write_header(const model_run& run, text_file& out, int g, int j) {
  const savept_group& grp = run.output.savept.group(g);
  const savept_variable& var = grp.variables(j);
  const run_clock& c = run.clock;
  const date_time_record now = current_date_time();
  const version_record& v = run.version;
  const auto& proj = run.geometry.grid_proj_text;
  out << key("SAVE_POINT_OUTPUT") << trimmed(var.name) << "\n";
  out << key("REFERENCE_TIME") << date_text(c.start_year, c.start_month, c.start_day, c.start_hour, c.start_minute)
      << ":00 UTC\n";
  out << key("SAVE_POINT_LABEL") << quoted_label(run) << "\n";
  out << key("CREATION_DATE") << date_text(now.year, now.month, now.day, now.hour, now.minute) << "\n";
  out << key("XUR_VERSION") << ff::F(v.version_number, 0, 2) << "." << ff::I(v.revision_number, 2, 2) << "\n";
  out << key("HORIZ_PROJECTION") << trimmed(proj[0]) << "\n";
  out << key("VERT_DATUM") << trimmed(proj[1]) << "\n";
  out << key("TIME_UNITS") << "hrs\n";
  out << key("OUTPUT_UNITS") << padded(var.units, 10) << "\n";
  out << key("NUMBER_POINTS") << grp.points.size() << "\n";
  out << " \nNAME_BEGIN\n";
  for (const savept_location& p : grp.points) out << "  " << trimmed(p.name) << "\n";
  out << "NAME_END\n \nXY_BEGIN\n";
  for (const savept_location& p : grp.points) out << "  " << ff::F(p.x, 12, 4) << " " << ff::F(p.y, 12, 4) << "\n";
  out << "XY_END\n \n";
  out << (var.kind == savept_vector ? "VECTOR_TS_BEGIN    !Global space" : "SCALAR_TS_BEGIN") << "\n";
}

void create_file(model_run& run, int g, int j) {
  const std::string& file = run.output.savept.group(g).variables(j).file;
  text_file out(run.diag, file, text_mode::replace);
  write_header(run, out, g, j);
  out.end_record();
  out.close();
}

void write_list_file(model_run& run) {
  const savept_groups& sp = run.output.savept;
  text_file out(run.diag, sp.list_file, text_mode::replace);
  out << list_start << "\n" << key("SAVE_POINT_LABEL") << quoted_label(run) << "\n";
  for (const savept_group& grp : sp.group) {
    if (!grp.on) continue;
    // In 200 characters, but a longer name is written whole.
    for (const savept_variable& var : grp.variables) out << padded(var.file, 200) << "\n";
  }
  out.end_record();
  out.close();
}

// The active cell whose centre is nearest to (x, y); the first in cell
// order among equal distances.
int nearest_cell(const model_run& run, real x, real y) {
  const grid_geometry& g = run.geometry;
  const array1<real>& cx = g.x_global;
  const array1<real>& cy = g.y_global;
  const int n = std::min({g.ncells, cx.size(), cy.size()});
  int best = 0;
  double best_distance = 1e10;
  for (int i = 1; i <= n; ++i) {
    const double dx = static_cast<double>(cx(i)) - x, dy = static_cast<double>(cy(i)) - y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

void locate_points(model_run& run) {
  const int ncells = run.geometry.ncells;
  const int last = run.geometry.file_cell_count();
  for (savept_group& grp : run.output.savept.group) {
    if (!grp.on) continue;
    for (savept_location& p : grp.points) {
      // The coordinates decide where a point samples; its cell (0: none
      // given) only checks them. A cell that is none of the grid's, or a
      // point that no cell centre lies near, would write nothing but -999.
      if (p.cell < 0 || p.cell > last) {
        diag_error(run.diag, "Save point " + p.name + ": cell " + std::to_string(p.cell) + " is no cell of the grid",
                   p.place, "  Cell IDs lie between 1 and " + std::to_string(last) + "; 0 leaves the point to its coordinates");
      }
      const int found = nearest_cell(run, p.x, p.y);
      if (found == 0) {
        diag_error(run.diag, "Save point " + p.name + " lies off the grid", p.place,
                   "  Coordinates: " + trimmed(ff::ES(p.x, 12, 4)) + " " + trimmed(ff::ES(p.y, 12, 4)) +
                       " m: no cell centre lies within 1e10 m of them");
      }
      if (p.cell >= 1 && p.cell <= ncells && p.cell != found) {
        const console_io& con = run.diag.console;
        con.line((ff::list() << "WARNING: Specifie cell ID for Save Point may be incorrect").str());
        con.line((ff::list() << " Specified Cell ID: " << p.cell).str());
        con.line((ff::list() << " Calculated Cell ID: " << found).str());
      }
      p.cell = found;
    }
  }
}

// The value of an array at a cell; an array that the run did not set up
// for this cell has none.
real at(const array1<real>& a, int i) { return i >= 1 && i <= a.size() ? a(i) : 0.0f; }
real at(const array2<real>& a, int i, int k) { return i >= 1 && i <= a.size1() && k <= a.size2() ? a(i, k) : 0.0f; }

// The values of variable j of group g at the points of the group.
void group_values(const model_run& run, int g, int j, real c, real s, std::vector<real>& values) {
  const savept_group& grp = run.output.savept.group(g);
  const flow_state& f = run.flow;
  const sed_conc_state& sc = run.sediment.conc;
  const wave_on_flow& w = run.coupling.waves;
  values.clear();
  auto vector_value = [&](real x, real y) {
    values.push_back(c * x - s * y);
    values.push_back(s * x + c * y);
  };
  for (const savept_location& p : grp.points) {
    const int i = p.cell;
    if (i < 1) {
      values.insert(values.end(), grp.variables(j).kind == savept_vector ? 2 : 1, no_value);
      continue;
    }
    const real wet = f.iwet.size() >= i ? static_cast<real>(f.iwet(i)) : 1.0f;
    const real ux = f.u(i) - at(f.us, i), vy = f.v(i) - at(f.vs, i);
    using q = savept_quantity;
    switch (grp.variables(j).quantity) {
      case q::water_level: values.push_back(f.eta(i)); break;
      case q::velocity: vector_value(ux, vy); break;
      case q::unit_flow: vector_value(ux * f.h(i), vy * f.h(i)); break;
      case q::total_depth: values.push_back(f.h(i)); break;
      case q::suspended_load: values.push_back(at(sc.Ct, i) * at(sc.fsusp, i) * wet); break;
      case q::transport: vector_value(at(sc.qtx, i), at(sc.qty, i)); break;
      case q::suspended_diffusivity:
      case q::suspended_beta: {
        // Fraction-weighted over the classes of the top bed layer.
        const array2<real>& per_class =
            grp.variables(j).quantity == q::suspended_diffusivity ? sc.epsk : sc.Beta_s;
        const sed_bed_state& b = run.sediment.bed;
        real sum = 0.0f;
        if (wet > 0.0f) {
          for (int k = 1; k <= run.sediment.settings.nsed; ++k) sum += b.pbk(i, k, 1) * at(per_class, i, k);
        }
        values.push_back(sum);
        break;
      }
      case q::salinity: values.push_back(run.sal_state.sal(i)); break;
      case q::wave_height: values.push_back(w.Whgt(i)); break;
      case q::wave_period: values.push_back(w.Wper(i)); break;
      case q::wave_height_vector: vector_value(w.Whgt(i) * w.wunitx(i), w.Whgt(i) * w.wunity(i)); break;
      case q::wave_dissipation: values.push_back(w.wavediss(i)); break;
    }
  }
}

bool group_written(const model_run& run, int g) {
  switch (g) {
    case savept_sediment: return run.sediment.settings.calc_sed;
    case savept_salinity: return run.sal_params.calc_sal;
    case savept_waves: return run.control.wave_flag;
    default: return true;
  }
}

}  // namespace

void savept_group_add(model_run& run, int g, const std::string& name, int cell, real x, real y,
                      const std::string& place) {
  savept_group& grp = run.output.savept.group(g);
  grp.points.push_back(savept_location{"\"" + trimmed(name) + "\"", cell, x, y, place});
  grp.on = true;
}

int savept_group_of(std::string_view word) {
  const auto it = std::find_if(std::begin(group_words), std::end(group_words),
                               [&](const group_word& gw) { return word == gw.word; });
  return it == std::end(group_words) ? 0 : it->group;
}

std::vector<std::string_view> savept_group_words() {
  std::vector<std::string_view> words;
  for (const group_word& gw : group_words) words.emplace_back(gw.word);
  return words;
}

void savept_point(model_run& run, const savept_entry& point) {
  bool entered = false;
  for (const std::string& word : point.group_words) {
    if (word.empty() || word[0] == ' ') continue;
    const int g = savept_group_of(trimmed(word));
    if (g == 0) continue;
    savept_group_add(run, g, point.name, point.cell, point.x, point.y, point.place);
    run.output.settings.save_points_on = true;
    entered = true;
  }
  if (!entered) {
    diag_warning(run.diag, "Save point names no group: " + trimmed(point.name), "  The point is not written");
  }
}

void savept_init(model_run& run) {
  savept_groups& sp = run.output.savept;
  const std::string prefix = trimmed(run.files.flow_path) + trimmed(run.files.project_name);
  sp.list_file = prefix + ".spx";
  for (int g = 1; g <= sp.group.size(); ++g) {
    savept_group& grp = sp.group(g);
    grp.interval = std::max(grp.interval, run.clock.dt);
    for (int j = 1; j <= grp.variables.size(); ++j) {
      savept_variable& var = grp.variables(j);
      var.unit = 50 + g * j;
      var.file = prefix + "_" + trimmed(var.name) + ".sp";
    }
    if (grp.on && !group_written(run, g)) grp.on = false;
    if (!grp.on) grp.interval = -1.0f;
  }
  constexpr const char* interval_cards[savept_group_count] = {"HYDRO_OUTPUT_INTERVAL", "SEDIMENT_OUTPUT_INTERVAL",
                                            "SALINITY_OUTPUT_INTERVAL", "WAVE_OUTPUT_INTERVAL"};
  for (int g = 1; g <= sp.group.size() && g <= savept_group_count; ++g) {
    if (!sp.group(g).on) continue;
    const message_lines note = interval_sampling_note(
        run.clock, std::string("Save points (") + interval_cards[g - 1] + ")", sp.group(g).interval, 0.0, -1.0);
    if (!note.empty()) diag_message_lines(run.diag, note);
  }
  // Neither the list nor a series may replace or remove one of the inputs.
  refuse_output_over_input(run.diag, run.files.inputs, "SAVE_POINT", sp.list_file);
  for (const savept_group& grp : sp.group) {
    for (const savept_variable& var : grp.variables) {
      refuse_output_over_input(run.diag, run.files.inputs, "SAVE_POINT", var.file);
    }
  }

  if (run.hotstart.cold_start) {
    // Only the run's own files are replaced: all are checked before the
    // first is touched. A file of a group that writes nothing in this run
    // is removed when it is ours (an earlier run's series would mislead)
    // and kept otherwise.
    refuse_foreign_listing(run.diag, "SAVE_POINT", "a save point list of XUR", sp.list_file, is_list_line);
    for (const savept_group& grp : sp.group) {
      for (const savept_variable& var : grp.variables) {
        if (grp.on) {
          refuse_foreign_listing(run.diag, "SAVE_POINT", "a save point series of XUR", var.file, is_series_line);
        } else if (const output_file_kind kind = existing_output_file(var.file, opens_as_series);
                   kind == output_file_kind::ours || kind == output_file_kind::empty) {
          std::error_code ec;
          std::filesystem::remove(var.file, ec);
        }
      }
    }
    write_list_file(run);
    for (int g = 1; g <= sp.group.size(); ++g) {
      if (!sp.group(g).on) continue;
      for (int j = 1; j <= sp.group(g).variables.size(); ++j) create_file(run, g, j);
    }
  } else {
    // A continued run appends to the files it finds (from its first record
    // on, an earlier run's records after the join go), and writes those it
    // does not find, the list among them, as a run that starts afresh does:
    // continued in a fresh folder, it leaves what a straight run's folder
    // holds from the join on.
    if (!path_exists(sp.list_file)) write_list_file(run);
    for (int g = 1; g <= sp.group.size(); ++g) {
      if (!sp.group(g).on) continue;
      for (int j = 1; j <= sp.group(g).variables.size(); ++j) {
        const std::string& file = sp.group(g).variables(j).file;
        if (path_exists(file)) {
          continue_series(run, file);
        } else {
          create_file(run, g, j);
        }
      }
    }
  }
  locate_points(run);
}

namespace {

// A series line is never written with a value that is no number: the run
// stops naming the point, its cell and the file.
void check_point_values(model_run& run, const savept_group& grp, int j, const std::string& file,
                        const std::vector<real>& values) {
  const int at = first_non_finite(values.data(), static_cast<int>(values.size()));
  if (at == 0) return;
  const std::size_t per_point = grp.variables(j).kind == savept_vector ? 2 : 1;
  const savept_location& p = grp.points[static_cast<std::size_t>(at - 1) / per_point];
  diag_error(run.diag, "Value not finite in a save point series: " + file, "   Point: " + p.name,
             "   Cell: " + std::to_string(run.geometry.file_number(p.cell)) + " (as the grid file numbers it)",
             "   Value: " + number_text(values[static_cast<std::size_t>(at - 1)]));
}

}  // namespace

void out_save_points(model_run& run) {
  const run_clock& clk = run.clock;
  // The first time of a continued run was written by the run before it,
  // in the files it left; a file this run began holds it too.
  const bool join = !run.hotstart.cold_start && clk.time / 3600.0f == run.hotstart.hs_start_time;
  const real a = run.grid.grid_angle * deg_to_rad;
  const real c = std::cos(a), s = std::sin(a);
  std::vector<real> values;
  const savept_groups& sp = run.output.savept;
  for (int g = 1; g <= sp.group.size(); ++g) {
    const savept_group& grp = sp.group(g);
    if (!grp.on || !(grp.interval > 0.0f)) continue;
    if (!interval_sample_due(clk, grp.interval)) continue;
    for (int j = 1; j <= grp.variables.size(); ++j) {
      const std::string& file = grp.variables(j).file;
      if (join && run.output.series_to_cut.count(file) > 0) continue;
      continued_series_cut(run, file, continued_after(run), savept_record_time());
      group_values(run, g, j, c, s, values);
      check_point_values(run, grp, j, file, values);
      // x and y per point for a vector.
      append_series_record(run.diag, file, clk.time_hours, values);
    }
  }
}

}  // namespace xur
