#pragma once
// The boundary module's data: one growable list of boundary records per
// boundary type, their counters, the list of every boundary string
// (bnd_string) and the closed-face list.
//
// A boundary is a string of cells along the edge of the grid. Its record
// is named by its list and its number from 1, in append order, never by
// address: an append may move every record of its list.
//
// A record holds two kinds of arrays:
// - owned arrays (the per-cell levels and velocities, the constituents and
//   the like) are values of the record: copying a record duplicates them;
// - attached arrays (the string's cells and faces, the forcing curves) are
//   read once by the boundary set-up and shared: copying a record carries
//   the same storage over.
//
// Type codes (bnd_type): 1 flux, 2 tidal or harmonic, 3 single water level,
// 4 multiple water level, 5 multiple water level and velocity,
// 6 cross-shore, 7 nested water level, 8 nested water level and velocity,
// 9 tidal-database water level, 10 tidal-database water level and velocity.
// The parent simulations of nested boundaries have a list without strings.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "boundary/setup/bnd_records.h"
#include "boundary/setup/node_strings.h"
#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct grid_geometry;
struct model_run;

enum bnd_type_code : int {
  bnd_flux = 1,
  bnd_tidal = 2,
  bnd_wse = 3,
  bnd_mwse = 4,
  bnd_mwse_vel = 5,
  bnd_xshore = 6,
  bnd_nest_wse = 7,
  bnd_nest_wse_vel = 8,
  bnd_tdb_wse = 9,
  bnd_tdb_wse_vel = 10,
};
constexpr int bnd_string_type_count = 10;

// One entry of bnd_string: a string of any type with copies of its
// record's cells and faces.
struct bnd_string_record {
  int bnd_type = 0;  // 1 to 10
  int ncells = 0;
  array1<int> cells;
  array1<int> faces;
};

struct bnd_lists {
  // The records of each type, 1..count, and their counters.
  array1<flux_bnd_record> flux_bnd;
  array1<tidal_bnd_record> tidal_bnd;
  array1<wse_bnd_record> wse_bnd;
  array1<mwse_bnd_record> mwse_bnd;
  array1<mwse_vel_bnd_record> mwse_vel_bnd;
  array1<xshore_bnd_record> xshore_bnd;
  array1<parent_sim_record> parent_sim;
  array1<nest_wse_bnd_record> nest_wse_bnd;
  array1<nest_wse_vel_bnd_record> nest_wse_vel_bnd;
  array1<tdb_wse_bnd_record> tdb_wse_bnd;
  array1<tdb_wse_vel_bnd_record> tdb_wse_vel_bnd;
  int nflux = 0, ntidal = 0, nwse = 0, nmwse = 0, nmwse_vel = 0, nxshore = 0;
  int nparent = 0, nnest_wse = 0, nnest_wse_vel = 0, ntdb_wse = 0, ntdb_wse_vel = 0;

  // Every boundary string, types 1 to 10 in turn, list order within a type;
  // built once by the boundary set-up.
  array1<bnd_string_record> bnd_string;
  int nbndstr = 0;

  // The node strings of a mesh file, filled by the mesh reader.
  array1<node_string> bnd_nodestring;
  int nnodestr = 0;

  // The closed faces: every face of an active cell whose neighbour is a
  // ghost cell on no boundary string, as (cell, face slot).
  int nclosed = 0;
  array1<int> closed_cell, closed_face;

  // The parent sub-blocks' default file and directory of their dataset
  // cards, kept from block to block for the whole card file: the last
  // parameters file named, and the directory of the last control file.
  std::string parent_params_file;
  std::string parent_dir;

  real bnd_vel_damping = 0.0f;  // open-boundary velocity damping, 0 to 100
  // Lagrange weights of the forcing update's curves in time (levels and
  // flows, velocities), four each, cleared by every update.
  array1<real> bnd_wts, bnd_wts_vel;
  // Scratch of the nested update: its time weights (3), the gap flags of a
  // string and one echo row.
  array1<real> nest_time_wts;
  array1<int> nest_gaps;
  array1<real> nest_echo_row;
  // Pairing of the older one-line tidal cards with their constituent lists.
  bool Tread = false;
  bool Tide_read = false;
  // The tidal record that the waiting card or list made, which the list or
  // card that completes the pair fills; 0 when none waits.
  int tidal_waiting = 0;

  // The bed-stress factor of one point under waves and currents, which the
  // cross-shore strings take as their friction in runs with waves (the
  // friction module's wavcur_stress_point, same arguments). The flow module
  // sits above the boundaries, so it hands this in at its set-up.
  std::function<real(const model_run& run, real h, real cd, real z0, real u, real v, real us, real vs, real worb,
                     real worbrep, real wper, real wang)>
      wavcur_stress_point;
};

// What a boundary kind imposes on the flow: the total flow through its
// faces, the water level of its ghost cells, the level with the current,
// or (cross-shore) the level and current that the local forcing balance
// gives along the string.
enum class bnd_behaviour { flux, level, level_and_current, cross_shore };

// A boundary kind as a type: its code and its behaviour, so that a routine
// applied over the table chooses its treatment of the kind once, at
// compile time, and never per cell. `balance_inflow` marks the kind whose
// inflow faces take the velocity of the local momentum balance when the
// velocities are damped (the single water level).
template <bnd_type_code Code, bnd_behaviour Behaviour, bool BalanceInflow = false>
struct bnd_kind {
  static constexpr bnd_type_code code = Code;
  static constexpr bnd_behaviour behaviour = Behaviour;
  static constexpr bool balance_inflow = BalanceInflow;
};

// Whether the records of a kind are driven by a parent simulation (they
// name it): the parents are set up and brought up to date before the first
// such kind.
template <class R, class = void>
struct bnd_takes_parent : std::false_type {};
template <class R>
struct bnd_takes_parent<R, std::void_t<decltype(std::declval<R&>().parent)>> : std::true_type {};

// The table of boundary kinds: every kind once, in type-code order (the
// order of bnd_string, of the set-up and of the forcing), with its list and
// counter. Calls visit(kind, list, count) for each kind in turn, its list
// as const when `b` is. A new kind is a row here; the routines applied over
// the table treat it by its behaviour and by its record's own routines.
template <class Lists, class Visit>
void for_each_bnd_kind(Lists& b, Visit&& visit) {
  static_assert(std::is_same_v<std::remove_const_t<Lists>, bnd_lists>);
  using B = bnd_behaviour;
  visit(bnd_kind<bnd_flux, B::flux>{}, b.flux_bnd, b.nflux);
  visit(bnd_kind<bnd_tidal, B::level>{}, b.tidal_bnd, b.ntidal);
  visit(bnd_kind<bnd_wse, B::level, true>{}, b.wse_bnd, b.nwse);
  visit(bnd_kind<bnd_mwse, B::level>{}, b.mwse_bnd, b.nmwse);
  visit(bnd_kind<bnd_mwse_vel, B::level_and_current>{}, b.mwse_vel_bnd, b.nmwse_vel);
  visit(bnd_kind<bnd_xshore, B::cross_shore>{}, b.xshore_bnd, b.nxshore);
  visit(bnd_kind<bnd_nest_wse, B::level>{}, b.nest_wse_bnd, b.nnest_wse);
  visit(bnd_kind<bnd_nest_wse_vel, B::level_and_current>{}, b.nest_wse_vel_bnd, b.nnest_wse_vel);
  visit(bnd_kind<bnd_tdb_wse, B::level>{}, b.tdb_wse_bnd, b.ntdb_wse);
  visit(bnd_kind<bnd_tdb_wse_vel, B::level_and_current>{}, b.tdb_wse_vel_bnd, b.ntdb_wse_vel);
}

// Before any card is read: no records, no strings, no node strings, no
// velocity damping, and neither older tidal card seen.
void bnd_default(model_run& run);

// Each appends one record in its type's initial state at the end of its
// list and raises the list's counter; the new record is the last. The
// records already in the list keep every field, and their attached arrays
// stay the same storage.
void bnd_add_flux(bnd_lists& b);
void bnd_add_tidal(bnd_lists& b);
void bnd_add_wse(bnd_lists& b);
void bnd_add_mwse(bnd_lists& b);
void bnd_add_mwse_vel(bnd_lists& b);
void bnd_add_xshore(bnd_lists& b);
void bnd_add_nest_wse(bnd_lists& b);
void bnd_add_nest_wse_vel(bnd_lists& b);
void bnd_add_tdb_wse(bnd_lists& b);
void bnd_add_tdb_wse_vel(bnd_lists& b);
void bnd_add_parent(bnd_lists& b);

// The parent record of a nested boundary: the first record whose
// par_grid_file names the same grid file (trailing blanks aside), or a new
// one when none does. The record takes the block's names, projection and
// start, and its orders are raised to the boundary's; a type-8 boundary
// (with_vel) also switches the velocities on and sets their file and path.
// Returns the record's number.
int bnd_use_parent(bnd_lists& b, const bnd_parent_values& v, bool with_vel);

// Grows a list by one record in its initial state; returns the new count.
template <class R>
int bnd_append(array1<R>& list) {
  list.vec().push_back(R{});
  return list.size();
}

// The sum of the string counters of every kind: the size bnd_string will
// have.
inline int bnd_string_count(const bnd_lists& b) {
  int n = 0;
  for_each_bnd_kind(b, [&](auto, const auto&, int count) { n += count; });
  return n;
}

// Fills record counter + 1 of bnd_string (already sized to hold it) with
// the type and copies of the first ncells cells and faces, and raises the
// counter. ncells 0 gives a record with empty lists.
void bnd_add_string(bnd_lists& b, int& counter, int type, int ncells, const array1<int>* cells,
                    const array1<int>* faces);

// Makes bnd_string from the records' cells and faces, types 1 to 10 in
// turn and list order within a type.
void bnd_string_build(bnd_lists& b);

// Makes the closed-face list from bnd_string: every face of an active cell
// whose neighbour is a ghost cell that no string opens, in cell order and
// face order within a cell.
void bnd_closed_faces(bnd_lists& b, const grid_geometry& g);

}  // namespace xur
