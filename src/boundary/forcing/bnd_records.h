#pragma once
// The boundary module's records: one growable list of boundary records per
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
//
// Each type's record keeps its fields in the order the forcing and the
// set-up expect, with the defaults that the append operations
// (boundary/setup/bnd_lists.h) store. The records stand here, below the
// set-up that fills them, because the forcing reads them every step.

#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "boundary/forcing/node_strings.h"
#include "frame/array.h"
#include "frame/dates.h"
#include "frame/real.h"
#include "grid/projection.h"

namespace xur {

// An array that a record refers to without owning it.
template <class T>
using attached = std::shared_ptr<T>;

// How a boundary identification file names a string (string_kind): the
// numbers of its cells, or the nodes of a mesh whose segments give the
// cells and faces.
enum bnd_string_kind_code : int { string_cellstring = 1, string_nodestring = 2 };

// Where a flux boundary's flow comes from (data_kind).
enum flux_data_kind_code : int { flux_data_constant = 1, flux_data_curve = 2 };

// Where a salinity boundary's series comes from (sal_kind): no salinity
// sub-block, its constant or its curve.
enum sal_data_kind_code : int { sal_data_none = 0, sal_data_constant = 1, sal_data_curve = 2 };

// A boundary block's salinity sub-block (SALINITY_BLOCK ... SALINITY_END):
// the boundary's series, an offset (ppt) added to each boundary cell's
// start salinity.
struct bnd_salinity_series {
  int sal_kind = sal_data_none;  // a sal_data_kind_code
  real sal_const = 0.0f;         // ppt (sal_data_constant)
  std::string sal_file;          // the curve (sal_data_curve): .xys, .tsd or a model data file
  std::string sal_path;          //   and its group in a model data file ("Times" and "Salinity")
  int sal_line = 0;              // the line of its SALINITY_CONSTANT or SALINITY_CURVE
};

// The units a flux boundary's flow is written in (flux_units); the codes
// are the order of the units words' table.
enum flux_unit_code : int {
  flux_m3s_per_cell = 0,
  flux_m3s_boundary = 1,
  flux_ft3s_boundary = 2,
  flux_ft3s_per_cell = 3,
};

// Where a parent simulation's records come from (par_kind).
enum parent_kind_code : int { parent_this_model = 1, parent_adcirc = 2 };

// The fields that every string record starts with: the string's ID in its
// boundary identification file, how the file names it, and the cells with
// their open faces that the boundary set-up reads from it.
struct bnd_string_fields {
  int bid = 0;                  // string ID in the identification file
  int string_kind = 0;          // a bnd_string_kind_code
  std::string bid_file;         // boundary identification file
  std::string bid_path;         // path of the string inside an .h5 file
  int ncells = 0;               // entries of the string: a cell and one open face
  attached<array1<int>> cells;  // active cell of each entry, in string order
  attached<array1<int>> faces;  // open face of each entry, local to its cell
  int block = 0;                // its boundary block's entry of block_salinity; 0 for a one-line card
  int repeated_block = 0;       // the entry of a block whose repeat of this string was dropped (0 none)
};

// Flux boundary (type 1): a constant or a curve in time of the total flow
// through the string. Its arrays are all attached.
struct flux_bnd_record {
  int bid = 0;
  int string_kind = 0;  // set by the card (a bnd_string_kind_code)
  int data_kind = flux_data_curve;  // a flux_data_kind_code
  std::string bid_file;
  std::string bid_path;
  int ncells = 0;
  attached<array1<int>> cells;
  attached<array1<int>> faces;
  int npts = 0;                    // points of the flux curve
  int curve_pos = 1;               // interpolation window of the last evaluation
  real conveyance = 0.667f;        // exponent of the depth sharing out the flow
  real inflow_dir = -999.0f;       // degrees from the grid's x axis; below -900 not set
  real flux_now = 0.0f;            // total flow at the current time (m^3/s), ramped
  real flux_const = 0.0f;          // the constant flow (flux_data_constant)
  attached<array1<real>> times;    // hours from the start of the run
  attached<array1<real>> values;   // flow at the curve points
  int flux_units = flux_m3s_per_cell;  // a flux_unit_code
  int curve_order = 1;             // order of the Lagrange interpolation in time
  int time_smooth_width = 0;       // 0 to 9
  int time_smooth_iter = 0;        // 0 to 3
  std::string data_file;           // file of the flux curve
  std::string data_path;           // path of the curve inside data_file
  int block = 0;                   // as in bnd_string_fields
  int repeated_block = 0;
};

// Tidal (named constituents with nodal factors) or harmonic (free
// components) boundary (type 2). Per-constituent arrays have ncons entries,
// per-cell arrays ncells.
struct tidal_bnd_record {
  int bid = 0;
  int string_kind = 0;
  int ncells = 0;
  std::string bid_file;
  std::string bid_path;
  attached<array1<int>> cells;
  attached<array1<int>> faces;
  bool nodal_on = true;             // tidal (true) or harmonic (false)
  int ncons = 0;
  array1<real> amp;                 // m
  array1<real> speed;               // radians per hour
  array1<real> phase;               // radians
  array1<real> nodal_factor;        // for the start year, tidal only
  array1<real> eq_arg;              // radians, for the start year, tidal only
  array1<std::string> con_name;     // 6 characters, blank padded, tidal only
  real incident_dir = -999.0f;      // radians from the grid's x axis; -900 or less not given
  array2<real> phase_lag;           // (cell, constituent), radians
  real wse_grad_x = 0.0f;           // m/m
  real wse_grad_y = 0.0f;           // m/m
  real wse_offset = 0.0f;           // m
  array1<real> wse_start;
  array1<real> wse_now;
  array1<real> wse_slope;           // the gradients' share of each cell's level
  array1<real> wse_corr;            // wse_now with the wind and wave set-up
  bool wse_corr_on = true;          // impose wse_corr instead of wse_now
  int block = 0;                    // as in bnd_string_fields
  int repeated_block = 0;
};

// Single water level (type 3): a constant or a curve for the whole string,
// tilted by two gradients.
struct wse_bnd_record : bnd_string_fields {
  int npts = 0;  // 0: the level is wse_const
  int curve_pos = 1;
  real wse_const = 0.0f;
  real wse_offset = 0.0f;
  real wse_grad_x = 0.0f;
  real wse_grad_y = 0.0f;
  array1<real> wse_start;
  array1<real> wse_now;
  array1<real> wse_slope;
  array1<real> wse_corr;
  attached<array1<real>> times;   // hours
  attached<array1<real>> values;  // m
  int curve_order = 2;
  int time_smooth_width = 0;
  int time_smooth_iter = 0;
  std::string data_file;  // empty: constant level
  std::string data_path;
  bool wse_corr_on = true;
};

// Multiple water level (type 4): a level series for every string cell.
struct mwse_bnd_record : bnd_string_fields {
  int npts = 0;
  int curve_pos = 1;
  real wse_offset = 0.0f;
  array1<real> wse_now;
  array1<real> wse_start;
  attached<array1<real>> times;
  attached<array2<real>> values;  // (npts, ncells)
  int curve_order = 2;
  int time_smooth_iter = 0;
  int time_smooth_width = 0;
  int space_smooth_iter = 0;
  int space_smooth_width = 0;
  std::string data_file;
  std::string data_path;
};

// Multiple water level and velocity (type 5): level and velocity series
// for every string cell.
struct mwse_vel_bnd_record : bnd_string_fields {
  int npts = 0;
  int curve_pos = 1;
  real wse_offset = 0.0f;
  array1<real> wse_now;
  array1<real> wse_start;
  int vel_npts = 0;
  int vel_curve_pos = 1;
  array1<real> u_now;
  array1<real> u_start;
  array1<real> v_now;
  array1<real> v_start;
  attached<array1<real>> times;
  attached<array2<real>> values;  // (npts, ncells)
  attached<array1<real>> vel_times;
  attached<array2<real>> u_values;  // (vel_npts, ncells)
  attached<array2<real>> v_values;  // (vel_npts, ncells)
  int curve_order = 2;
  int vel_curve_order = 2;
  int time_smooth_width = 0;
  int time_smooth_iter = 0;
  int vel_time_smooth_width = 0;
  int vel_time_smooth_iter = 0;
  int space_smooth_iter = 0;
  int space_smooth_width = 0;
  int vel_space_smooth_iter = 0;
  int vel_space_smooth_width = 0;
  std::string data_file;
  std::string data_path;
  std::string vel_data_file;
  std::string vel_data_path;
};

// Cross-shore boundary (type 6): level and current computed along the
// string from the local forcing balance.
struct xshore_bnd_record : bnd_string_fields {
  array1<real> wse_now;
  array1<real> u_now;
  array1<real> v_now;
};

// Nested water level (type 7), driven by the parent_sim record `parent`.
struct nest_wse_bnd_record : bnd_string_fields {
  array1<real> cell_x;
  array1<real> cell_y;
  int curve_order = 1;   // 1 to 3
  array1<real> times;    // (curve_order + 1) parent records held, oldest first
  real wse_offset = 0.0f;
  array1<real> wse_start;
  array1<real> wse_now;
  array2<real> values;   // (ncells, curve_order + 1); -999 where no parent value
  int interp_npts = 0;   // 4 for a parent of this model, 3 for ADCIRC
  attached<array2<int>> interp_index;    // (interp_npts + 1, ncells)
  attached<array2<real>> interp_weight;  // (interp_npts, ncells)
  bool wse_out_on = false;
  std::string wse_out_file;
  int parent = 0;
};

// Nested water level and velocity (type 8).
struct nest_wse_vel_bnd_record : bnd_string_fields {
  array1<real> cell_x;
  array1<real> cell_y;
  int curve_order = 1;
  int vel_curve_order = 1;
  real wse_offset = 0.0f;
  array1<real> wse_start;
  array1<real> wse_now;
  array2<real> values;    // (ncells, curve_order + 1)
  array1<real> u_start;
  array1<real> u_now;
  array2<real> u_values;  // (ncells, vel_curve_order + 1)
  array1<real> v_start;
  array1<real> v_now;
  array2<real> v_values;  // (ncells, vel_curve_order + 1)
  array1<real> times;     // (curve_order + 1)
  array1<real> vel_times; // (vel_curve_order + 1)
  int interp_npts = 0;
  attached<array2<int>> interp_index;
  attached<array2<real>> interp_weight;
  bool wse_out_on = false;
  bool vel_out_on = false;
  std::string wse_out_file;
  std::string vel_out_file;
  int parent = 0;
};

// Tidal-database water level (type 9): the tide of a tidal database or
// atlas at the string cells. The block gives the database, its projection
// and the constituents asked for; the set-up fills the constituents taken,
// with per-cell amplitudes and phases (cell, constituent) and per
// constituent speed (radians per hour), nodal factor and equilibrium
// argument (radians).
struct tdb_wse_bnd_record : bnd_string_fields {
  array1<real> cell_x;  // string cell centres in the grid's projected frame
  array1<real> cell_y;
  real wse_offset = 0.0f;  // m, added to the constituent sum
  array1<real> wse_now;
  array1<real> wse_corr;   // wse_now with the wind and wave set-up
  array1<real> wse_start;
  int nlisted = 0;                              // constituents asked for; 0 all of the database's
  attached<array1<std::string>> listed_names;   // 6 characters each
  int ncons = 0;                                // constituents taken from the database
  attached<array2<real>> amp;                   // (ncells, ncons), m
  attached<array2<real>> phase;                 // (ncells, ncons), radians
  attached<array1<real>> nodal_factor;          // 1.0 for a name the table lacks
  attached<array1<real>> eq_arg;                // radians; 0.0 for a name the table lacks
  attached<array1<real>> speed;                 // radians per hour
  attached<array1<std::string>> con_name;
  std::string db_name;  // EC2001, ENPAC2003, LEPROVOST, FES95 or FES2004
  std::string db_path;  // directory of the database files, ending in a separator
  proj_record db_proj;  // still LOCAL at set-up: geographic NAD83 degrees is assumed
  bool wse_out_on = false;     // reported only
  int space_smooth_iter = 0;   // -999 when the block gave none: no smoothing
  int space_smooth_width = 0;
  bool wse_corr_on = true;
};

// Tidal-database water level and velocity (type 10): as type 9 with the
// velocities, whose amplitudes and phases are in the database's axes and
// are turned into the grid's by grid_angle_rad.
struct tdb_wse_vel_bnd_record : bnd_string_fields {
  array1<real> cell_x;
  array1<real> cell_y;
  real wse_offset = 0.0f;
  array1<real> wse_start;
  array1<real> wse_corr;
  array1<real> wse_now;
  array1<real> u_start;
  array1<real> u_now;  // m/s in the grid's axes
  array1<real> v_start;
  array1<real> v_now;
  int nlisted = 0;
  attached<array1<std::string>> listed_names;
  int ncons = 0;
  attached<array2<real>> amp;
  attached<array2<real>> u_amp;
  attached<array2<real>> v_amp;
  attached<array2<real>> phase;
  attached<array2<real>> u_phase;
  attached<array2<real>> v_phase;
  attached<array1<real>> nodal_factor;
  attached<array1<real>> eq_arg;
  attached<array1<real>> speed;
  attached<array1<std::string>> con_name;
  std::string db_name;  // EC2001 or ENPAC2003: the atlases carry no currents
  std::string db_path;
  proj_record db_proj;
  bool wse_out_on = false;  // reported only
  bool vel_out_on = false;  // reported only
  int space_smooth_iter = 0;
  int space_smooth_width = 0;
  real grid_angle_rad = 0.0f;  // set at set-up
  bool wse_corr_on = false;    // the block stores its water-level switch
};

// A parent simulation that nested boundaries take their forcing from; the
// nested records refer to it by its number in parent_sim. Parent points
// are the parent's cells, or the nodes of an ADCIRC mesh.
struct parent_sim_record {
  int par_kind = 0;            // a parent_kind_code
  bool vel_on = false;         // the parent's velocities are read too
  int curve_order = 1;         // largest water-level order of its boundaries
  int vel_curve_order = 1;     // largest velocity order of its type-8 boundaries
  int nrec = 0;                // parent water-level records read so far
  int vel_nrec = 0;
  real time_scale = 0.0f;      // parent time unit to hours
  real par_start_day = -999.0f;  // day number of the parent's start; -999 not given
  calendar_time par_start_when;  // that start as given in the PARENT block (year 0: not given)
  real time_offset = -999.0f;    // hours from this run's start; -999 not given
  array1<real> times;          // (curve_order + 1)
  array1<real> vel_times;      // (vel_curve_order + 1)
  array2<real> values;         // (npar, curve_order + 1)
  array2<real> u_values;       // (npar, vel_curve_order + 1)
  array2<real> v_values;       // (npar, vel_curve_order + 1)
  int npar = 0;
  attached<array1<int>> par_active;
  std::string control_file;
  std::string par_grid_file;   // the record's identity
  std::string wse_file;
  std::string wse_path;
  std::string vel_file;
  std::string vel_path;
  std::string cell_types_path;
  bool par_telescoping = false;
  proj_record par_proj;
  int par_nactive = 0;
  int par_nbr_width = 0;       // 4 Cartesian, 8 telescoping, 3 ADCIRC
  real par_origin_x = 0.0f;
  real par_origin_y = 0.0f;
  real par_grid_angle = 0.0f;  // degrees
  attached<array2<int>> par_nbr;       // (par_nbr_width, npar): 8 slots telescoping, 4 Cartesian
  attached<array2<int>> par_nbr_side;  // (par_nbr_width, npar): side code 1 to 4 of each slot
  attached<array1<int>> par_nnbr;
  int par_nelem = 0;
  attached<array2<int>> par_elem;      // (3, par_nelem)
  attached<array1<real>> par_dx;
  attached<array1<real>> par_dy;
  attached<array1<real>> par_x;
  attached<array1<real>> par_y;
  attached<array1<real>> par_z;
  // An ADCIRC parent's fort.63 and fort.64, open from the first record on
  // and positioned after the newest record held; each parent has its own.
  attached<std::istream> wse_stream;
  attached<std::istream> vel_stream;
};

// The values of one PARENT sub-block of a nested boundary block.
struct bnd_parent_values {
  std::string ctl_file;
  std::string grid_file;
  proj_record proj;
  real start_day = -999.0f;    // day number, -999 not given
  calendar_time start_when;    // the date and time behind start_day (year 0: not given)
  real start_hours = -999.0f;  // hours from this run's start, -999 not given
  std::string wse_file;
  std::string wse_path;
  std::string vel_file;
  std::string vel_path;
  int wse_order = 1;
  int vel_order = 1;
};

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

// What a boundary block gives beside its forcing, for the boundary it
// made: where the block stands in the card file and its salinity
// sub-block (SALINITY_BLOCK ... SALINITY_END). The boundary's record names
// its entry (`block`), so that the entry stays with the record when the
// set-up drops or merges strings. The salinity set-up takes a boundary's
// series from here when the block had the sub-block, else from the
// string's group of its identification file.
struct bnd_block_salinity : bnd_salinity_series {
  int bnd_type = 0;          // the boundary's list (a bnd_type_code)
  std::string name;          // NAME of the block; blank without one
  std::string card_file;     // the card file and the line of the block's
  int line = 0;              //   BOUNDARY_BEGIN
};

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

  // One entry per boundary made by a boundary block, in the order of the
  // blocks.
  array1<bnd_block_salinity> block_salinity;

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

// What a kind takes part in beside its behaviour: flags of its row.
enum bnd_property : unsigned {
  // Its inflow faces take the velocity of the local momentum balance when
  // the velocities are damped (the single water level).
  bnd_balances_inflow = 1u,
  // Its strings may carry a sediment inflow series ("Sed_Times" in the
  // string's group of its identification file).
  bnd_carries_sediment = 2u,
  // The atmospheric pressure curve raises its forced level (inverse
  // barometer).
  bnd_takes_barometric_level = 4u,
};

// A boundary kind as a type: its code, its behaviour and its properties, so
// that a routine applied over the table chooses its treatment of the kind
// once, at compile time, and never per cell.
template <bnd_type_code Code, bnd_behaviour Behaviour, unsigned Properties = 0u>
struct bnd_kind {
  static constexpr bnd_type_code code = Code;
  static constexpr bnd_behaviour behaviour = Behaviour;
  static constexpr bool balance_inflow = (Properties & bnd_balances_inflow) != 0u;
  static constexpr bool sediment_inflow = (Properties & bnd_carries_sediment) != 0u;
  static constexpr bool barometric_level = (Properties & bnd_takes_barometric_level) != 0u;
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
// the table treat it by its behaviour, its properties and its record's own
// routines.
template <class Lists, class Visit>
void for_each_bnd_kind(Lists& b, Visit&& visit) {
  static_assert(std::is_same_v<std::remove_const_t<Lists>, bnd_lists>);
  using B = bnd_behaviour;
  constexpr unsigned sediment = bnd_carries_sediment, barometric = bnd_takes_barometric_level;
  visit(bnd_kind<bnd_flux, B::flux, sediment>{}, b.flux_bnd, b.nflux);
  visit(bnd_kind<bnd_tidal, B::level, sediment | barometric>{}, b.tidal_bnd, b.ntidal);
  visit(bnd_kind<bnd_wse, B::level, bnd_balances_inflow | sediment | barometric>{}, b.wse_bnd, b.nwse);
  visit(bnd_kind<bnd_mwse, B::level, sediment>{}, b.mwse_bnd, b.nmwse);
  visit(bnd_kind<bnd_mwse_vel, B::level_and_current>{}, b.mwse_vel_bnd, b.nmwse_vel);
  visit(bnd_kind<bnd_xshore, B::cross_shore>{}, b.xshore_bnd, b.nxshore);
  visit(bnd_kind<bnd_nest_wse, B::level>{}, b.nest_wse_bnd, b.nnest_wse);
  visit(bnd_kind<bnd_nest_wse_vel, B::level_and_current>{}, b.nest_wse_vel_bnd, b.nnest_wse_vel);
  visit(bnd_kind<bnd_tdb_wse, B::level>{}, b.tdb_wse_bnd, b.ntdb_wse);
  visit(bnd_kind<bnd_tdb_wse_vel, B::level_and_current>{}, b.tdb_wse_vel_bnd, b.ntdb_wse_vel);
}

// The sum of the string counters of every kind: the size bnd_string will
// have.
inline int bnd_string_count(const bnd_lists& b) {
  int n = 0;
  for_each_bnd_kind(b, [&](auto, const auto&, int count) { n += count; });
  return n;
}

}  // namespace xur
