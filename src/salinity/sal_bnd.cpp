// The salinity boundaries. Every boundary string of the flow is one. Its
// series comes from the salinity sub-block of its boundary block
// (SALINITY_CONSTANT or SALINITY_CURVE) when the block has one, else from
// the properties "Sal_Times" (h) and "Salinity" (ppt) of the string's
// group in its identification file. The series is an offset: water
// entering through a boundary cell carries the cell's start salinity plus
// the series value now, so a series of zeros (or none) keeps the inflow at
// the start salinity.

#include <string>
#include <vector>

#include "boundary/forcing/curve_readers.h"
#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "numerics/lagrange_interpolation.h"
#include "run/model_run.h"
#include "salinity/sal_bnd.h"
#include "structures/structures.h"

namespace xur {

namespace {

// The identification file, path, ID and string kind of the n-th record of
// a kind's list, and the entries of the boundary blocks that made it (its
// own and that of a repeat dropped in its favour; 0 none).
struct string_names {
  std::string file, path;
  int bid = 0, kind = 0;
  int block = 0, repeated_block = 0;
};

string_names bid_names(const bnd_lists& b, int type, int n) {
  string_names s;
  for_each_bnd_kind(b, [&](auto kind, const auto& list, int) {
    if (decltype(kind)::code != type) return;
    s.file = list(n).bid_file;
    s.path = list(n).bid_path;
    s.bid = list(n).bid;
    s.kind = list(n).string_kind;
    s.block = list(n).block;
    s.repeated_block = list(n).repeated_block;
  });
  return s;
}

const bnd_block_salinity* entry(const bnd_lists& b, int k) {
  return k >= 1 && k <= b.block_salinity.size() ? &b.block_salinity(k) : nullptr;
}

bool has_sub_block(const bnd_block_salinity* e) { return e != nullptr && e->sal_kind != sal_data_none; }

bool same_series(const bnd_block_salinity& a, const bnd_block_salinity& b) {
  if (a.sal_kind != b.sal_kind) return false;
  if (a.sal_kind == sal_data_constant) return a.sal_const == b.sal_const;
  return a.sal_file == b.sal_file && trimmed(a.sal_path) == trimmed(b.sal_path);
}

// The block of a boundary and its line, as a message names it.
std::string block_where(const bnd_block_salinity& e) {
  std::string where = "line " + std::to_string(e.line) + " of " + e.card_file;
  if (!e.name.empty()) where += " (NAME " + e.name + ")";
  return where;
}

// A boundary's string as its card gives it.
std::string string_text(const string_names& s) {
  const std::string file = trimmed(s.file);
  if (s.kind == string_nodestring) return "NODESTRING " + file + " " + std::to_string(s.bid);
  if (trimmed(s.path).empty()) return "CELLSTRING " + file + " " + std::to_string(s.bid);
  return "CELLSTRING " + file + " " + trimmed(s.path);
}

// The line that names a boundary's string.
std::string string_line(const string_names& s) { return "  Its string: " + string_text(s); }

// The lines that name a boundary whose series is missing, and the two ways
// to give it.
message_lines boundary_lines(const string_names& s, const bnd_block_salinity* block) {
  message_lines lines = {string_line(s)};
  if (block != nullptr) lines.push_back("  Its boundary block begins on " + block_where(*block));
  lines.push_back("  Give the boundary block a salinity sub-block:");
  lines.push_back("    SALINITY_BLOCK / SALINITY_CONSTANT <ppt> (or SALINITY_CURVE <file> [<path>]) / SALINITY_END");
  lines.push_back("  or give the string's group in an HDF5 identification file the properties");
  lines.push_back("    \"Sal_Times\" (h) and \"Salinity\" (ppt)");
  return lines;
}

// The open file and group of one boundary string, closed on every path.
struct open_group {
  nl_file_handle file;
  nl_group_handle handle;
  hid_t group = -1;
  open_group(const std::string& name, const std::string& path) {
    if (file.open(trimmed(name), true) >= 0) handle.open(file.id(), trimmed(path));
    group = handle.id();
  }
};

[[noreturn]] void stop(model_run& run, const std::string& file, const std::string& path, const std::string& why,
                       const message_lines& boundary) {
  message_lines lines = {"Salinity must be specified at multi-wse boundary conditions", "  File:  " + trimmed(file),
                         "  Group: " + trimmed(path)};
  if (!why.empty()) lines.push_back("  " + why);
  lines.insert(lines.end(), boundary.begin(), boundary.end());
  diag_error_lines(run.diag, lines);
}

// n values of a real property; false when it cannot be read.
bool read_values(hid_t group, const char* name, int n, array1<real>& values) {
  values.resize(n, 0.0f);
  if (n == 0) return true;
  int st = 0;
  nl_read_property_float(group, name, n, nl_span<real>(values.vec()), st);
  return st >= 0;
}

void copy_string(sal_bnd_record& r, int ncells, const array1<int>& cells, const array1<int>& faces) {
  r.nbcell = ncells;
  r.bcells.resize(ncells, 0);
  r.bfaces.resize(ncells, 0);
  for (int j = 1; j <= ncells; ++j) {
    r.bcells(j) = cells(j);
    r.bfaces(j) = faces(j);
  }
}

// Record counter + 1 from a boundary block's salinity sub-block: a constant
// is a series of one point, a curve is read as the other boundary curves.
void sal_bnd_from_block(model_run& run, const bnd_block_salinity& e, int ncells, const array1<int>& cells,
                        const array1<int>& faces, int& counter) {
  sal_bnd_record& r = run.sal_params.sal_bnd_table(++counter);
  if (e.sal_kind == sal_data_constant) {
    r.ntimes = 1;
    r.times = array1<real>(1, 0.0f);
    r.values = array1<real>(1, e.sal_const);
    r.sal_value = e.sal_const;
  } else {
    r.curve_file = e.sal_file;
    r.curve_path = e.sal_path;
    read_salinity_curve(run, e.sal_file, e.sal_path, r.ntimes, r.times, r.values);
  }
  copy_string(r, ncells, cells, faces);
}

}  // namespace

void sal_bnd_read_body(model_run& run, const std::string& file, const std::string& path, int ncells,
                       const array1<int>& cells, const array1<int>& faces, int& counter,
                       const message_lines& boundary) {
  open_group h(file, path);
  int n = -1, st = -1;
  if (h.group >= 0) nl_get_property_count(h.group, "Sal_Times", n, st);
  if (h.group < 0 || st < 0 || n < 0) stop(run, file, path, "", boundary);

  sal_bnd_record& r = run.sal_params.sal_bnd_table(++counter);
  r.ntimes = n;
  if (!read_values(h.group, "Sal_Times", n, r.times)) stop(run, file, path, "\"Sal_Times\" cannot be read", boundary);
  if (n > 0) {
    // A series read short would leave values undefined.
    int nv = -1;
    nl_get_property_count(h.group, "Salinity", nv, st);
    if (st < 0 || nv != n) {
      stop(run, file, path,
           "\"Salinity\" holds " + std::to_string(st < 0 ? 0 : nv) + " values, \"Sal_Times\" " + std::to_string(n),
           boundary);
    }
    if (!read_values(h.group, "Salinity", n, r.values)) stop(run, file, path, "\"Salinity\" cannot be read", boundary);
    const int bad = first_nonincreasing(n, r.times);
    if (bad > 0) stop(run, file, path, "\"Sal_Times\" do not increase at value " + std::to_string(bad), boundary);
  }
  copy_string(r, ncells, cells, faces);
}

void sal_bnd_init(model_run& run) {
  sal_params& s = run.sal_params;
  const bnd_lists& b = run.bnd;
  // What the salinity cards put in the table is not kept: the boundary
  // strings make it anew.
  s.nsalbnd = bnd_string_count(b);
  s.sal_bnd_table = array1<sal_bnd_record>(s.nsalbnd);
  // The boundary strings stand in type order, list order within a type.
  std::vector<int> seen(bnd_string_type_count + 1, 0);
  int counter = 0;
  for (int m = 1; m <= b.nbndstr && counter < s.nsalbnd; ++m) {
    const bnd_string_record& str = b.bnd_string(m);
    const int n = ++seen[static_cast<std::size_t>(str.bnd_type)];
    const string_names names = bid_names(b, str.bnd_type, n);
    const bnd_block_salinity* block = entry(b, names.block);
    const bnd_block_salinity* repeat = entry(b, names.repeated_block);
    if (has_sub_block(block) && has_sub_block(repeat) && !same_series(*block, *repeat)) {
      diag_error(run.diag, "Two boundary blocks of one string give different salinity", string_line(names),
                 "  A boundary block on " + block_where(*repeat),
                 "    gives it on line " + std::to_string(repeat->sal_line),
                 "  A boundary block on " + block_where(*block),
                 "    gives it on line " + std::to_string(block->sal_line), "  Give the salinity in one of them");
    }
    // The dropped repeat's sub-block serves when the string's own block has none.
    if (!has_sub_block(block) && has_sub_block(repeat)) block = repeat;
    if (has_sub_block(block)) {
      sal_bnd_from_block(run, *block, str.ncells, str.cells, str.faces, counter);
      sal_bnd_record& r = s.sal_bnd_table(counter);
      r.boundary = "boundary block on " + block_where(*block);
      r.name = !block->name.empty() ? block->name : string_text(names);
      r.source = (block->sal_kind == sal_data_constant ? "SALINITY_CONSTANT on line " : "SALINITY_CURVE on line ") +
                 std::to_string(block->sal_line) + " of " + block->card_file;
      continue;
    }
    message_lines lines = boundary_lines(names, block);
    if (repeat != nullptr) {
      lines.insert(lines.begin() + (block != nullptr ? 2 : 1),
                   "  The string's earlier boundary block begins on " + block_where(*repeat));
    }
    // A node string, or a string of a text file, has no group to hold a
    // series.
    if (names.kind == string_nodestring || lower_case(path_extension(trimmed(names.file))).compare(0, 2, "h5") != 0) {
      message_lines all = {"Salinity must be specified at multi-wse boundary conditions"};
      all.insert(all.end(), lines.begin(), lines.end());
      diag_error_lines(run.diag, all);
    }
    sal_bnd_read_body(run, names.file, names.path, str.ncells, str.cells, str.faces, counter, lines);
    sal_bnd_record& r = s.sal_bnd_table(counter);
    r.boundary = block != nullptr ? "boundary block on " + block_where(*block) : "string: " + string_text(names);
    r.name = block != nullptr && !block->name.empty() ? block->name : string_text(names);
    r.source = "\"Sal_Times\" and \"Salinity\" of " + trimmed(names.file) + " " + trimmed(names.path);
  }
  if (counter != s.nsalbnd) diag_error(run.diag, "Problem determining the salinity boundary conditions");
}

void sal_bnd_start_values(model_run& run) {
  if (!run.sal_params.calc_sal) return;
  // The cell's salinity at the start time; a hot start that carries the
  // start salinity of the run it continues puts it in its place when the
  // flow's start takes the carried state over.
  for (sal_bnd_record& r : run.sal_params.sal_bnd_table) {
    for (int k = 1; k <= r.nbcell && k <= r.sal_start.size(); ++k) r.sal_start(k) = run.sal_state.sal(r.bcells(k));
  }
}

// Linear in time within the series, extrapolated before its first point,
// held at its last value after the last time (and constant for a series of
// one point).
void sal_bnd_update(model_run& run) {
  const real t = run.clock.time_hours;
  for (sal_bnd_record& r : run.sal_params.sal_bnd_table) {
    const int n = r.ntimes;
    if (n <= 0) continue;
    if (n == 1) {
      r.sal_value = r.values(1);
      continue;
    }
    while (r.itime + 1 < n && t + 1e-20f >= r.times(r.itime + 1)) ++r.itime;
    if (t + 1e-20f >= r.times(n)) {
      r.sal_value = r.values(n);
      continue;
    }
    const int k = r.itime;
    const real w = (t - r.times(k)) / (r.times(k + 1) - r.times(k));
    r.sal_value = (1.0f - w) * r.values(k) + w * r.values(k + 1);
  }
}

namespace {

// Stage 1. Wet cells keep no coupling to dry neighbours. A dry cell takes
// the mean of its wet neighbours, or, with none, the dsxy-weighted mean of
// its dry ones, and no source.
void mask_dry_cells(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  array1<real>& sal_su = run.sal_state.sal_src;
  for (int i = 1; i <= g.ncells; ++i) {
    const int n = g.ncface(i);
    if (f.iwet(i) == 1) {
      for (int k = 1; k <= n; ++k) f.acoef(k, i) *= static_cast<real>(f.iwet(g.cell2cell(k, i)));
    } else if (f.iwet(i) == 0) {
      bool any_wet = false;
      for (int k = 1; k <= n; ++k) {
        const int nb = g.cell2cell(k, i);
        any_wet = any_wet || (nb <= g.ncells && f.iwet(nb) == 1);
      }
      sal_su(i) = 0.0f;
      for (int k = 1; k <= n; ++k) {
        const int nb = g.cell2cell(k, i);
        const bool active = nb <= g.ncells;
        if (any_wet) {
          f.acoef(k, i) = active && f.iwet(nb) == 1 ? 1.0f : 0.0f;
        } else {
          f.acoef(k, i) = active ? g.dsxy(k, i) : 0.0f;
        }
      }
      f.sp(i) = 0.0f;
    }
  }
}

// Stage 2. Boundary faces: inflow brings the boundary's salinity through
// the face's coefficient (left as stage 1 made it), outflow has zero
// gradient; the face no longer couples either way.
//   inflow (flux < 0):  S_ghost = S_series + S_start(j),
//                       sal_su += S_ghost a_k,  sp -= a_k
//   outflow:            S_ghost = S(i)
void apply_boundary_faces(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  sal_state& st = run.sal_state;
  array1<real>& sal_su = st.sal_src;
  for (const sal_bnd_record& r : run.sal_params.sal_bnd_table) {
    for (int j = 1; j <= r.nbcell; ++j) {
      const int i = r.bcells(j), k = r.bfaces(j);
      const int ghost = g.cell2cell(k, i);
      if (f.flux(k, i) < 0.0f) {
        const real s = r.sal_value + r.sal_start(j);
        st.sal(ghost) = s;
        sal_su(i) += s * f.acoef(k, i);
        f.sp(i) -= f.acoef(k, i);
      } else {
        st.sal(ghost) = st.sal(i);
      }
      f.acoef(k, i) = 0.0f;
    }
  }
}

}  // namespace

void sal_wetdry_mask(model_run& run) {
  mask_dry_cells(run);
  apply_boundary_faces(run);
  // Stage 3: the exchange through the hydraulic structures.
  struct_salinity_terms(run);
}

}  // namespace xur
