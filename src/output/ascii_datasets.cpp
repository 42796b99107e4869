// The super file, the scatter set of the cell centres and the ASCII dataset
// files of the super-file package.
//
// A dataset file is complete after every write: its steps end with one
// "ENDDS" line, which the next write steps back over (the file is cut
// before it) so that the new step takes its place.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/input_files.h"
#include "frame/listing_files.h"
#include "frame/series_cut.h"
#include "frame/text.h"
#include "frame/text_output.h"
#include "output/ascii_sets.h"
#include "output/out_files.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr int object_id = 17255;  // ties every dataset file to the scatter set

int point_count(const model_run& run) {
  return run.diagnostics.debug_mode ? run.geometry.ncellsD : run.geometry.ncells;
}

// The grid angle in radians, taken in single precision as the grid does.
struct world_turn {
  double c, s;
  explicit world_turn(const model_run& run) {
    const real a = run.grid.grid_angle * deg_to_rad;
    c = std::cos(static_cast<double>(a));
    s = std::sin(static_cast<double>(a));
  }
};

// A value in 1PE12.5; a value that is not a number as -999 in F12.0.
std::string value_field(real v) { return std::isnan(v) ? ff::F(-999.0, 12, 0) : ff::ES(v, 12, 5); }

// Cuts an existing dataset file before its closing "ENDDS" line.
void step_back_over_end(const std::string& name) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(name, ec);
  if (ec) return;
  std::ifstream in(name, std::ios::binary);
  const std::uintmax_t tail_size = size < 16 ? size : 16;
  in.seekg(static_cast<std::streamoff>(size - tail_size));
  std::string tail(static_cast<std::size_t>(tail_size), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail_size));
  in.close();
  std::size_t end = tail.size();
  while (end > 0 && (tail[end - 1] == '\n' || tail[end - 1] == '\r' || tail[end - 1] == ' ')) --end;
  if (end < 5 || tail.compare(end - 5, 5, "ENDDS") != 0) return;
  std::size_t start = end - 5;
  if (start > 0 && tail[start - 1] != '\n') return;  // "ENDDS" must stand alone on its line
  std::filesystem::resize_file(name, size - (tail.size() - start), ec);
}

// Lists a dataset file in the super file, when the run keeps one.
void register_dataset(model_run& run, const std::string& prefix, const std::string& name) {
  if (!run.output.settings.super_files_on) return;
  const std::string super_name = prefix + "_sol.sup";
  text_file super(run.diag, super_name, text_mode::append);
  super << "DATA    \"" << name << "\"\n";
  super.end_record();
  super.close();
}

// Opens the dataset file for its next step: the first write in this run
// starts it (or continues it on a hot start) and lists it in the super
// file; later writes continue it.
text_file open_dataset(model_run& run, const std::string& prefix, const std::string& name,
                           const std::string& display_name, bool vector) {
  output_records& out = run.output;
  const bool first = out.ascii_files_started.insert(name).second;
  if (first) {
    refuse_output_over_input(run.diag, run.files.inputs, "GLOBAL_SUPER_FILES", name);
    refuse_foreign_listing(run.diag, "GLOBAL_SUPER_FILES", "a dataset file of XUR", name,
                           [](const std::string& line) { return line == "DATASET"; });
  }
  const bool continued = !first || (!run.hotstart.cold_start && std::filesystem::exists(name));
  if (continued) {
    step_back_over_end(name);
    // An earlier run's steps from the join on go: this run writes them.
    if (first && !run.hotstart.cold_start) {
      continue_series(run, name);
      continued_series_cut(run, name, continued_from(run), [](const std::string& line, double& hours) {
        return line.rfind("TS ", 0) == 0 && leading_time(line.substr(4), hours);
      });
    }
    text_file file(run.diag, name, text_mode::append);
    if (first) register_dataset(run, prefix, name);
    return file;
  }
  const int n = point_count(run);
  text_file file(run.diag, name, text_mode::replace);
  file << "DATASET\n"
       << "OBJTYPE \"scat2d\"\n"
       << (vector ? "BEGVEC\n" : "BEGSCL\n")
       << "OBJID " << ff::I(object_id, 5) << "\n"
       << "ND " << ff::I(n, 6) << "\n"
       << "NC " << ff::I(n, 6) << "\n"
       << "NAME \"" << trimmed(display_name) << "\"\n"
       << "RT_JULIAN " << ff::F(out.reference_julian, 15, 3) << "\n"
       << "TIMEUNITS hours\n";
  file.end_record();
  register_dataset(run, prefix, name);
  return file;
}

std::string dataset_name(const std::string& prefix, const std::string& short_name) {
  return prefix + "_" + trimmed(short_name) + ".dat";
}

std::string step_line(const model_run& run) { return "TS " + ff::I(0, 1) + " " + ff::F(run.clock.time_hours, 12, 4); }

}  // namespace

void write_super_file(model_run& run, const std::string& prefix) {
  const std::string name = prefix + "_sol.sup";
  text_file out(run.diag, name, text_mode::replace);
  out << "SUPER\n"
      << "SCAT2D\t\"" << prefix << ".xy\"\n";
  out.end_record();
  out.close();
}

void write_scatter_file(model_run& run, const std::string& prefix, const std::string& set_name) {
  const std::string name = prefix + ".xy";
  const grid_geometry& g = run.geometry;
  const world_turn t(run);
  const double x0 = run.grid.x_origin, y0 = run.grid.y_origin;
  const int n = point_count(run);
  text_file out(run.diag, name, text_mode::replace);
  out << "SCAT2D\n"
      << "BEGSET\n"
      << "NAME  \"" << trimmed(set_name) << "\"\n"
      << "ID " << ff::I(object_id, 5) << "\n"
      << "DELEV 0.0\n"
      << "IXY " << ff::I(n, 6) << "\n";
  out.end_record();
  // Coordinates in sixteen columns: twelve would lose every northing of a
  // million metres or more to asterisks.
  for (int i = n; i >= 1; --i) {
    const double x = g.x(i), y = g.y(i);
    out << ff::I(i, 8) << " " << ff::F(x0 + x * t.c - y * t.s, 16, 5) << " " << ff::F(y0 + x * t.s + y * t.c, 16, 5)
        << "\n";
  }
  out << "ENDSET\n";
  out.end_record();
  out.close();
}

void write_ascii_scalar_dataset(model_run& run, const std::string& prefix, const std::string& display_name,
                                const std::string& short_name, const array1<real>& values) {
  const std::string name = dataset_name(prefix, short_name);
  text_file out = open_dataset(run, prefix, name, display_name, false);
  out << step_line(run) << "\n";
  const int n = point_count(run);
  for (int i = 1; i <= n; ++i) out << value_field(values(i)) << "\n";
  out << "ENDDS\n";
  out.end_record();
  out.close();
}

void write_ascii_vector_dataset(model_run& run, const std::string& prefix, const std::string& display_name,
                                const std::string& short_name, const array1<real>& x, const array1<real>& y) {
  const std::string name = dataset_name(prefix, short_name);
  text_file out = open_dataset(run, prefix, name, display_name, true);
  out << step_line(run) << "\n";
  const world_turn t(run);
  const int n = point_count(run);
  for (int i = 1; i <= n; ++i) {
    if (std::isnan(x(i))) {
      out << value_field(x(i)) << value_field(x(i)) << "\n";
      continue;
    }
    const real xw = static_cast<real>(x(i) * t.c - y(i) * t.s);
    const real yw = static_cast<real>(x(i) * t.s + y(i) * t.c);
    out << value_field(xw) << " " << value_field(yw) << "\n";
  }
  out << "ENDDS\n";
  out.end_record();
  out.close();
}

}  // namespace xur
