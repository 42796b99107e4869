#include "sediment/transport/sed_bnd_read.h"

#include <string>
#include <utility>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

namespace {

// What differs between flux and source strings.
struct record_kind {
  const char* what;     // how the messages name the group's kind
  const char* invalid;  // the stop for rates that cannot be read
  int base;             // form of a total series; + 1 per class
};

constexpr record_kind flux_kind = {"sediment boundary flux", "Invalid input format for sediment boundary condition",
                                   form_flux_total};
constexpr record_kind source_kind = {"sediment source", "Invalid input format for sediment source",
                                     form_source_total};

// An open model data file and group, closed on every way out.
struct open_group {
  nl_file_handle file;
  nl_group_handle handle;
  hid_t group = -1;
  // False when the file is no model data file; the group is then not tried.
  bool open_file(const std::string& name) { return file.open(name, true) >= 0; }
  bool open(const std::string& path) {
    handle.open(file.id(), path);
    group = handle.id();
    return handle.is_open();
  }
};

// Length of a property, or -1 when the group has none.
int property_count(hid_t group, const std::string& name) {
  int n = -1, status = -1;
  nl_get_property_count(group, name, n, status);
  return status < 0 ? -1 : n;
}

[[noreturn]] void group_stop(model_run& run, const sed_bnd_record& r, const std::string& line1,
                             const std::string& extra = "") {
  if (extra.empty()) diag_error(run.diag, line1, "  File: " + r.file, "  Group: " + r.path);
  diag_error(run.diag, line1, "  File: " + r.file, "  Group: " + r.path, extra);
}

// Reads "Sed_Times" (n values) and the rates into r. A total series is
// taken when "Sediment" can be read with n values; otherwise every class
// needs its own.
void read_series(model_run& run, const record_kind& kind, hid_t group, int n, sed_bnd_record& r) {
  const int nsed = run.sediment.settings.nsed;
  if (n < 1) group_stop(run, r, "Sed_Times of a " + std::string(kind.what) + " group is empty");
  r.ntimes = n;
  r.itime = 0;
  r.times.resize(n, 0.0f);
  int status = -1;
  nl_read_property_float(group, "Sed_Times", n, nl_span<nl_real>(r.times.vec()), status);
  if (status < 0) group_stop(run, r, "Could not read Sed_Times of a " + std::string(kind.what) + " group");
  for (int m = 2; m <= n; ++m) {
    if (!(r.times(m) > r.times(m - 1))) {
      group_stop(run, r, "Sed_Times of a " + std::string(kind.what) + " group must increase",
                 "  Time " + std::to_string(m));
    }
  }
  r.values.resize(n, nsed > 0 ? nsed : 1, 0.0f);
  std::vector<real> column(static_cast<std::size_t>(n));
  nl_read_property_float(group, "Sediment", n, nl_span<nl_real>(column), status);
  if (status >= 0) {
    r.form = kind.base;
    for (int m = 1; m <= n; ++m) r.values(m, 1) = column[static_cast<std::size_t>(m - 1)];
    return;
  }
  r.form = kind.base + 1;
  for (int k = 1; k <= nsed; ++k) {
    const std::string name = "Sediment_" + std::to_string(k);
    nl_read_property_float(group, name, n, nl_span<nl_real>(column), status);
    if (status < 0) group_stop(run, r, kind.invalid, "  Property: " + name);
    for (int m = 1; m <= n; ++m) r.values(m, k) = column[static_cast<std::size_t>(m - 1)];
  }
}

// The outward face of cell `cell` on the first boundary string holding it;
// 0 when no string does.
int outward_face(const bnd_lists& b, int cell) {
  for (int m = 1; m <= b.nbndstr; ++m) {
    const bnd_string_record& s = b.bnd_string(m);
    for (int e = 1; e <= s.ncells; ++e) {
      if (s.cells(e) == cell) return s.faces(e);
    }
  }
  return 0;
}

// The file of a card: the model-parameter file when blank, a bare name
// beside the card file.
std::string card_file(const model_run& run, const std::string& file) {
  std::string name = trimmed(file);
  if (name.empty()) name = trimmed(run.files.params_file);
  if (split_path(name).directory.empty()) name = trimmed(run.files.flow_path) + name;
  return name;
}

// One record per card of `strings`, appended to the list.
void read_cards(model_run& run, const record_kind& kind, const std::vector<sed_cellstring>& strings) {
  sed_bnd_inputs& in = run.sediment.inputs;
  for (const sed_cellstring& card : strings) {
    sed_bnd_record r;
    r.file = card_file(run, card.file);
    r.path = card.path;
    if (!file_exists(r.file)) diag_error(run.diag, "Could not find " + std::string(kind.what) + " file: " + r.file);
    open_group g;
    if (!g.open_file(r.file)) {
      diag_error(run.diag, "Could not open " + std::string(kind.what) + " file: " + r.file,
                 "  It is not a model data file");
    }
    if (!g.open(r.path)) group_stop(run, r, "Could not find the " + std::string(kind.what) + " group");
    const int n = property_count(g.group, "Sed_Times");
    if (n < 0) group_stop(run, r, "The " + std::string(kind.what) + " group has no Sed_Times");
    read_series(run, kind, g.group, n, r);

    const int m = property_count(g.group, "Cells");
    if (m < 0) group_stop(run, r, "The " + std::string(kind.what) + " group has no Cells");
    if (m == 0) group_stop(run, r, "The " + std::string(kind.what) + " group lists no cells");
    r.nbcell = m;
    r.bcells.resize(m, 0);
    r.bfaces.resize(m, 0);
    int status = -1;
    nl_read_property_int(g.group, "Cells", m, nl_span<int>(r.bcells.vec()), status);
    if (status < 0) group_stop(run, r, "Could not read Cells of a " + std::string(kind.what) + " group");
    for (int e = 1; e <= m; ++e) {
      const int cell = r.bcells(e);
      const std::string which = "  Cell: " + std::to_string(cell);
      if (cell < 1 || cell > run.geometry.ncells) {
        group_stop(run, r, "Sediment cell outside the grid's cells 1 to " + std::to_string(run.geometry.ncells),
                   which);
      }
      // A flux cell needs the face its ghost lies across; a source cell
      // may lie anywhere.
      r.bfaces(e) = outward_face(run.bnd, cell);
      if (r.bfaces(e) == 0 && kind.base == form_flux_total) {
        group_stop(run, r, "Sediment cell on no boundary string", which);
      }
    }
    in.sed_bnd_records.vec().push_back(std::move(r));
  }
}

// A record for a boundary whose identification group holds "Sed_Times".
// Files that are no model data files and missing groups carry no inputs.
template <class R>
void read_boundaries(model_run& run, const array1<R>& list, int count) {
  for (int j = 1; j <= count; ++j) {
    const R& bnd = list(j);
    open_group g;
    if (!g.open_file(bnd.bid_file) || !g.open(bnd.bid_path)) continue;
    const int n = property_count(g.group, "Sed_Times");
    if (n < 0) continue;
    sed_bnd_record r;
    r.file = bnd.bid_file;
    r.path = bnd.bid_path;
    read_series(run, flux_kind, g.group, n, r);
    r.nbcell = bnd.ncells;
    r.bcells.resize(bnd.ncells, 0);
    r.bfaces.resize(bnd.ncells, 0);
    for (int e = 1; e <= bnd.ncells && bnd.cells && bnd.faces; ++e) {
      r.bcells(e) = (*bnd.cells)(e);
      r.bfaces(e) = (*bnd.faces)(e);
    }
    run.sediment.inputs.sed_bnd_records.vec().push_back(std::move(r));
  }
}

}  // namespace

void sed_bnd_read(model_run& run) {
  sed_bnd_inputs& in = run.sediment.inputs;
  const bnd_lists& b = run.bnd;
  in.sed_bnd_records.vec().clear();

  read_cards(run, flux_kind, in.sedflux_strings);
  for_each_bnd_kind(b, [&](auto kind, const auto& list, int count) {
    if constexpr (decltype(kind)::sediment_inflow) read_boundaries(run, list, count);
  });
  in.nsedflux = in.sed_bnd_records.size();

  read_cards(run, source_kind, in.sedsrc_strings);
  in.nsedsrc = in.sed_bnd_records.size() - in.nsedflux;
  in.nsedbnd = in.nsedflux + in.nsedsrc;
  in.qsedbnd.resize(in.nsedbnd, run.sediment.settings.nsed, 0.0f);
  in.record_ghost.resize(run.geometry.ncellsD, 0);

  // Nothing in the transport takes sources in; say so rather than let the
  // modeller believe they act.
  if (in.nsedsrc > 0) {
    message_lines lines{"Sediment sources are read but not applied"};
    for (int r = in.nsedflux + 1; r <= in.nsedbnd; ++r) {
      const sed_bnd_record& s = in.sed_bnd_records(r);
      lines.push_back("  File: " + s.file + "  Group: " + s.path);
    }
    diag_warning_lines(run.diag, lines);
  }
}

}  // namespace xur
