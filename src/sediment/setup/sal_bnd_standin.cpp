// Until the salinity boundaries land in full: the boundary records read
// from the strings' identification groups, their series in time, and the
// plain masking of dry cells and open boundary faces.

#include <string>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "sediment/setup/sal_bnd.h"
#include "structures/structures.h"

namespace xur {

namespace {

// The identification file and group of the n-th record of a type's list.
template <class R>
void bid_of(const array1<R>& list, int n, std::string& file, std::string& path) {
  file = list(n).bid_file;
  path = list(n).bid_path;
}

// n is the 1-based position within the list of that type, not the string's number in the whole
// table. A type without its own case falls through to tdb_wse_vel_bnd.
void bid_names(const bnd_lists& b, int type, int n, std::string& file, std::string& path) {
  switch (type) {
    case bnd_flux: bid_of(b.flux_bnd, n, file, path); break;
    case bnd_tidal: bid_of(b.tidal_bnd, n, file, path); break;
    case bnd_wse: bid_of(b.wse_bnd, n, file, path); break;
    case bnd_mwse: bid_of(b.mwse_bnd, n, file, path); break;
    case bnd_mwse_vel: bid_of(b.mwse_vel_bnd, n, file, path); break;
    case bnd_xshore: bid_of(b.xshore_bnd, n, file, path); break;
    case bnd_nest_wse: bid_of(b.nest_wse_bnd, n, file, path); break;
    case bnd_nest_wse_vel: bid_of(b.nest_wse_vel_bnd, n, file, path); break;
    case bnd_tdb_wse: bid_of(b.tdb_wse_bnd, n, file, path); break;
    default: bid_of(b.tdb_wse_vel_bnd, n, file, path); break;
  }
}

// One real property of an open group; false when it cannot be read.
bool read_property(hid_t group, const std::string& name, array1<real>& values) {
  // The count is read first to size the buffer. On failure values keeps its old contents; a count
  // of 0 succeeds unless the read reports an error, and leaves it empty.
  int n = 0, st = 0;
  nl_get_property_count(group, name, n, st);
  if (st < 0 || n < 0) return false;
  std::vector<real> tmp(static_cast<std::size_t>(n));
  nl_read_property_float(group, name, n, nl_span<real>(tmp), st);
  if (st < 0) return false;
  values.resize(n);
  for (int k = 1; k <= n; ++k) values(k) = tmp[static_cast<std::size_t>(k - 1)];
  return true;
}

// Times and values must have equal length because sal_bnd_update indexes them together. Two empty
// series pass and give ntimes 0, which the update skips.
void read_series(model_run& run, const std::string& file, const std::string& path, sal_bnd_record& r) {
  hid_t fid = -1, st = -1, group = -1;
  nl_open_file(trimmed(file), 1, fid, st);
  bool ok = st >= 0;
  if (ok) {
    nl_open_group(fid, trimmed(path), group, st);
    ok = st >= 0;
  }
  ok = ok && read_property(group, "Sal_Times", r.times) && read_property(group, "Salinity", r.values);
  int closed = 0;
  // The handles start at -1, so a file or group that was never opened is not closed, while an
  // opened one is closed even when a later read failed.
  if (group >= 0) nl_close_group(group, closed);
  if (fid >= 0) nl_close_file(fid, closed);
  if (!ok || r.times.size() != r.values.size()) {
    diag_error(run.diag, "Salinity must be specified at multi-wse boundary conditions");
  }
  r.ntimes = r.times.size();
}

}  // namespace

void sal_bnd_init(model_run& run) {
  sal_params& s = run.salinity_settings;
  const bnd_lists& b = run.bnd;
  s.sal_bnd_table = array1<sal_bnd_record>();
  // Counts the strings met so far of each type. The increment before use gives the first one index
  // 1, so each type's list must follow the order of bnd_string.
  std::vector<int> seen(bnd_string_type_count + 1, 0);
  for (int m = 1; m <= b.nbndstr; ++m) {
    const bnd_string_record& str = b.bnd_string(m);
    sal_bnd_record r;
    r.nbcell = str.ncells;
    r.bcells = str.cells;
    r.bfaces = str.faces;
    std::string file, path;
    bid_names(b, str.bnd_type, ++seen[static_cast<std::size_t>(str.bnd_type)], file, path);
    read_series(run, file, path, r);
    s.sal_bnd_table.vec().push_back(std::move(r));
  }
  s.nsalbnd = s.sal_bnd_table.size();
  if (s.nsalbnd != b.nbndstr) diag_error(run.diag, "Problem determining the salinity boundary conditions");
}

// itime persists between calls and only moves forward, so the search resumes at the last interval;
// a clock set back would not return it to an earlier one.
void sal_bnd_update(model_run& run) {
  const real t = run.clock.time_hours;
  for (sal_bnd_record& r : run.salinity_settings.sal_bnd_table) {
    if (r.ntimes <= 0) continue;
    if (r.ntimes == 1) {
      r.sal_value = r.values(1);
      continue;
    }
    while (r.itime + 1 < r.ntimes && r.times(r.itime + 1) <= t + 1e-20f) ++r.itime;
    const int a = r.itime;
    const real span = r.times(a + 1) - r.times(a);
    // With times 0, 6, 12 and values 30, 34, 33, t = 9 gives a = 2, w = 0.5 and 33.5. w is not
    // clamped: t = 15 gives 1.5 and 32.5. Two equal times take the later value instead of dividing
    // by zero.
    const real w = span > 0.0f ? (t - r.times(a)) / span : 1.0f;
    r.sal_value = r.values(a) + w * (r.values(a + 1) - r.values(a));
  }
}

void sal_wetdry_mask(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  sal_state& st = run.salinity;
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) != 1) continue;
    // This includes ghost neighbours: an open boundary face keeps its coefficient for the inflow
    // terms below only if its ghost cell is marked wet.
    for (int k = 1; k <= g.ncface(i); ++k) f.acoef(k, i) *= static_cast<real>(f.iwet(g.cell2cell(k, i)));
  }
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) == 1) continue;
    st.sal_src(i) = 0.0f;
    f.sp(i) = 0.0f;
    bool any_wet = false;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      const bool wet = nb <= g.ncells && f.iwet(nb) == 1;
      // Equal weights with no source yield the plain mean: wet neighbours of 30 and 34 give 32.
      // The wet cells have already dropped their link back, so this value does not affect them.
      f.acoef(k, i) = wet ? 1.0f : 0.0f;
      any_wet = any_wet || wet;
    }
    if (!any_wet) {
      // Without a wet neighbour all coefficients would be 0 and the cell's equation empty, so it
      // is tied to its interior neighbours with dsxy as weights.
      for (int k = 1; k <= g.ncface(i); ++k) f.acoef(k, i) = g.cell2cell(k, i) <= g.ncells ? g.dsxy(k, i) : 0.0f;
    }
  }
  for (const sal_bnd_record& r : run.salinity_settings.sal_bnd_table) {
    for (int k = 1; k <= r.nbcell; ++k) {
      const int c = r.bcells(k), face = r.bfaces(k);
      const int ghost = g.cell2cell(face, c);
      if (f.flux(face, c) < 0.0f) {
        st.sal(ghost) = r.sal_value + r.sal_start(k);
        // The known ghost value moves into the source and sp: a coefficient of 2 and a ghost value
        // of 35 add 70 and subtract 2, pulling the cell towards 35.
        st.sal_src(c) += st.sal(ghost) * f.acoef(face, c);
        f.sp(c) -= f.acoef(face, c);
      } else {
        st.sal(ghost) = st.sal(c);
      }
      // Cleared only after the inflow terms have used it; otherwise the face would count twice,
      // once here and once as a neighbour in the solve.
      f.acoef(face, c) = 0.0f;
    }
  }
  struct_salinity_terms(run);
}

}  // namespace xur
