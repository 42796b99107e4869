/*
 * Keeps the 1-based boundary lists of a run: records are appended while boundaries are declared,
 * and nested boundaries that name the same grid file share one parent record. Once the records
 * hold their cells and faces, these are copied into one list of strings, and the closed faces are
 * found as what the strings leave over. The string list must therefore be built before the closed
 * faces.
 */
#include "boundary/setup/bnd_lists.h"

#include <algorithm>
#include <string_view>

#include "grid/grid_record.h"
#include "grid/projection.h"
#include "run/model_run.h"

namespace xur {

void bnd_default(model_run& run) { run.bnd = bnd_lists{}; }

// A list grows by exactly one record; the records before it are moved
// whole, so their owned arrays keep their contents and their attached
// arrays stay shared with whoever else holds them.
void bnd_add_flux(bnd_lists& b) { b.nflux = bnd_append(b.flux_bnd); }
void bnd_add_tidal(bnd_lists& b) { b.ntidal = bnd_append(b.tidal_bnd); }
void bnd_add_wse(bnd_lists& b) { b.nwse = bnd_append(b.wse_bnd); }
void bnd_add_mwse(bnd_lists& b) { b.nmwse = bnd_append(b.mwse_bnd); }
void bnd_add_mwse_vel(bnd_lists& b) { b.nmwse_vel = bnd_append(b.mwse_vel_bnd); }
void bnd_add_xshore(bnd_lists& b) { b.nxshore = bnd_append(b.xshore_bnd); }
void bnd_add_nest_wse(bnd_lists& b) { b.nnest_wse = bnd_append(b.nest_wse_bnd); }
void bnd_add_nest_wse_vel(bnd_lists& b) { b.nnest_wse_vel = bnd_append(b.nest_wse_vel_bnd); }
void bnd_add_tdb_wse(bnd_lists& b) {
  b.ntdb_wse = bnd_append(b.tdb_wse_bnd);
  // The append sets the counter first, as it is the index of the new record.
  init_projection(b.tdb_wse_bnd(b.ntdb_wse).db_proj);
}
void bnd_add_tdb_wse_vel(bnd_lists& b) {
  b.ntdb_wse_vel = bnd_append(b.tdb_wse_vel_bnd);
  init_projection(b.tdb_wse_vel_bnd(b.ntdb_wse_vel).db_proj);
}
void bnd_add_parent(bnd_lists& b) {
  b.nparent = bnd_append(b.parent_sim);
  init_projection(b.parent_sim(b.nparent).par_proj);
}

namespace {

// A file name as the cards give it: trailing blanks carry no meaning.
std::string_view without_trailing_blanks(std::string_view s) {
  // An empty or all-blank name gives an empty view, so two blank names compare equal.
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

}  // namespace

int bnd_use_parent(bnd_lists& b, const bnd_parent_values& v, bool with_vel) {
  const std::string_view grid = without_trailing_blanks(v.grid_file);
  int n = 0;
  for (int k = 1; k <= b.nparent; ++k) {
    if (without_trailing_blanks(b.parent_sim(k).par_grid_file) == grid) {
      n = k;
      break;
    }
  }
  if (n == 0) {
    bnd_add_parent(b);
    n = b.nparent;
  }
  // Taken only after the append, which may move the records and would leave an earlier reference
  // dangling.
  parent_sim_record& p = b.parent_sim(n);
  p.control_file = v.ctl_file;
  p.par_grid_file = v.grid_file;
  p.par_proj = v.proj;
  p.par_start_day = v.start_day;
  p.par_start_when = v.start_when;
  p.time_offset = v.start_hours;
  p.wse_file = v.wse_file;
  p.wse_path = v.wse_path;
  // The fields above take the latest block's values, but the order only rises: blocks with orders
  // 1, 3 and 2 leave 3.
  p.curve_order = std::max(p.curve_order, v.wse_order);
  if (with_vel) {
    p.vel_on = true;
    p.vel_curve_order = std::max(p.vel_curve_order, v.vel_order);
    p.vel_file = v.vel_file;
    p.vel_path = v.vel_path;
  }
  return n;
}

void bnd_add_string(bnd_lists& b, int& counter, int type, int ncells, const array1<int>* cells,
                    const array1<int>* faces) {
  // With ncells 0 neither pointer is dereferenced, so both may then be null.
  bnd_string_record& s = b.bnd_string(++counter);
  s.bnd_type = type;
  s.ncells = ncells;
  s.cells = array1<int>(ncells, 0);
  s.faces = array1<int>(ncells, 0);
  for (int e = 1; e <= ncells; ++e) {
    s.cells(e) = (*cells)(e);
    s.faces(e) = (*faces)(e);
  }
}

void bnd_string_build(bnd_lists& b) {
  b.nbndstr = bnd_string_count(b);
  b.bnd_string.resize(b.nbndstr);
  // Runs on across the kinds, so each string follows the last one of the kind before.
  int k = 0;
  for_each_bnd_kind(b, [&](auto kind, const auto& list, int count) {
    for (int n = 1; n <= count; ++n) {
      const auto& r = list(n);
      bnd_add_string(b, k, kind.code, r.ncells, r.cells.get(), r.faces.get());
    }
  });
}

void bnd_closed_faces(bnd_lists& b, const grid_geometry& g) {
  // Ghost cells behind the open faces of the strings.
  array1<char> on_string(g.ncellsD, 0);
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bnd_string_record& str = b.bnd_string(s);
    for (int e = 1; e <= str.ncells; ++e) {
      const int c = str.cells(e), k = str.faces(e);
      // The cell is checked before ncface(c) is read with it.
      if (c < 1 || c > g.ncells || k < 1 || k > g.ncface(c)) continue;
      const int ghost = g.cell2cell(k, c);
      if (ghost >= 1) on_string(ghost) = 1;
    }
  }
  int n = 0;
  // The first pass only counts, the second stores into arrays of that size; both must apply the
  // same test.
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 2) {
      b.nclosed = n;
      b.closed_cell.resize(n, 0);
      b.closed_face.resize(n, 0);
      n = 0;
    }
    for (int i = 1; i <= g.ncells; ++i) {
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int j = g.cell2cell(k, i);
        // Neighbours up to ncells are passed over before on_string is read. With ncells 100,
        // neighbour 57 is skipped, and ghost 103 gives a closed face only if unmarked.
        if (j <= g.ncells || on_string(j)) continue;
        ++n;
        if (pass == 2) {
          b.closed_cell(n) = i;
          b.closed_face(n) = k;
        }
      }
    }
  }
}

}  // namespace xur
