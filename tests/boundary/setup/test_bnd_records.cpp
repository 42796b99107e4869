// The boundary records: the defaults each append operation stores, the
// records' fields surviving the growth of their lists (owned arrays by
// value, attached arrays as the same storage), and the sharing of parent
// simulation records between nested boundaries.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "boundary/setup/bnd_lists.h"

using namespace xur;

namespace {

// ---------------------------------------------------------------- defaults

void expect_local_projection(const proj_record& p) {
  // Exact values of a projection in local coordinates. Shared by the parent defaults row and the
  // growth test, where it shows that a newly appended parent is back at these values although the
  // first one was filled with others.
  EXPECT_EQ(p.hdatum, 2);  // LOCAL
  EXPECT_EQ(p.hsystem, 22);  // LOCAL
  EXPECT_EQ(p.hunits, 2);  // METERS
  EXPECT_EQ(p.vdatum, 9);  // LOCAL
  EXPECT_EQ(p.vunits, 2);  // METERS
  EXPECT_EQ(p.voffset, 0.0f);
}

// One append operation under test. The callbacks hide the record type, so a single loop can drive
// lists whose records have nothing in common. check_last finds its record through the list's own
// counter, so it can be called again after each append.
struct default_row {
  const char* name;
  std::function<void(bnd_lists&)> append;
  std::function<int(const bnd_lists&)> count;
  std::function<void(const bnd_lists&)> check_last;
};

// Appends twice to each list and checks the newest record both times. The second pass shows that
// the defaults belong to the append itself and not just to the first slot of an empty list.
TEST(BndRecords, AppendStoresTheDefaults) {
  const std::vector<default_row> rows = {
      {"flux", bnd_add_flux, [](const bnd_lists& b) { return b.nflux; },
       [](const bnd_lists& b) {
         // Lists are indexed from 1, so the counter doubles as the index of the last record. The
         // same lookup opens each check in this table.
         const flux_bnd_record& r = b.flux_bnd(b.nflux);
         EXPECT_EQ(r.bid, 0);
         EXPECT_EQ(r.data_kind, 2);
         EXPECT_EQ(r.curve_pos, 1);
         EXPECT_EQ(r.curve_order, 1);
         // An exact comparison with a float literal. 0.667 has no exact binary form, so a field
         // holding it at double precision would not compare equal.
         EXPECT_EQ(r.conveyance, 0.667f);
         EXPECT_EQ(r.inflow_dir, -999.0f);
         EXPECT_EQ(r.flux_units, 0);
         EXPECT_EQ(r.ncells, 0);
         EXPECT_EQ(r.npts, 0);
         EXPECT_EQ(r.flux_now, 0.0f);
         EXPECT_EQ(r.flux_const, 0.0f);
         EXPECT_EQ(r.time_smooth_width, 0);
         EXPECT_EQ(r.time_smooth_iter, 0);
         // The joined string is empty exactly when all four names are empty, so one check covers
         // them.
         EXPECT_EQ(r.bid_file + r.bid_path + r.data_file + r.data_path, "");
       }},
      {"tidal", bnd_add_tidal, [](const bnd_lists& b) { return b.ntidal; },
       [](const bnd_lists& b) {
         const tidal_bnd_record& r = b.tidal_bnd(b.ntidal);
         EXPECT_EQ(r.ncons, 0);
         EXPECT_TRUE(r.nodal_on);
         EXPECT_TRUE(r.wse_corr_on);
         EXPECT_EQ(r.incident_dir, -999.0f);
         EXPECT_EQ(r.wse_grad_x, 0.0f);
         EXPECT_EQ(r.wse_grad_y, 0.0f);
         EXPECT_EQ(r.wse_offset, 0.0f);
         EXPECT_EQ(r.ncells, 0);
         EXPECT_TRUE(r.amp.empty() && r.con_name.empty() && r.wse_start.empty());
       }},
      {"wse", bnd_add_wse, [](const bnd_lists& b) { return b.nwse; },
       [](const bnd_lists& b) {
         const wse_bnd_record& r = b.wse_bnd(b.nwse);
         EXPECT_EQ(r.curve_order, 2);
         EXPECT_EQ(r.curve_pos, 1);
         EXPECT_TRUE(r.wse_corr_on);
         EXPECT_EQ(r.ncells, 0);
         EXPECT_EQ(r.npts, 0);
         EXPECT_EQ(r.wse_const, 0.0f);
         EXPECT_EQ(r.wse_offset, 0.0f);
         EXPECT_EQ(r.wse_grad_x, 0.0f);
         EXPECT_EQ(r.wse_grad_y, 0.0f);
         EXPECT_EQ(r.time_smooth_width, 0);
         EXPECT_EQ(r.time_smooth_iter, 0);
         EXPECT_EQ(r.bid_file + r.bid_path + r.data_file + r.data_path, "");
       }},
      {"mwse", bnd_add_mwse, [](const bnd_lists& b) { return b.nmwse; },
       [](const bnd_lists& b) {
         const mwse_bnd_record& r = b.mwse_bnd(b.nmwse);
         EXPECT_EQ(r.curve_order, 2);
         EXPECT_EQ(r.curve_pos, 1);
         EXPECT_EQ(r.ncells, 0);
         EXPECT_EQ(r.npts, 0);
         EXPECT_EQ(r.wse_offset, 0.0f);
         EXPECT_EQ(r.time_smooth_iter + r.time_smooth_width + r.space_smooth_iter + r.space_smooth_width, 0);
         EXPECT_EQ(r.bid_file + r.bid_path + r.data_file + r.data_path, "");
         // An attached array is held through a pointer. False means that no storage is attached
         // yet, which differs from an attached array of size zero.
         EXPECT_FALSE(r.values);
       }},
      {"mwse_vel", bnd_add_mwse_vel, [](const bnd_lists& b) { return b.nmwse_vel; },
       [](const bnd_lists& b) {
         const mwse_vel_bnd_record& r = b.mwse_vel_bnd(b.nmwse_vel);
         EXPECT_EQ(r.curve_order, 2);
         EXPECT_EQ(r.vel_curve_order, 2);
         EXPECT_EQ(r.curve_pos, 1);
         EXPECT_EQ(r.vel_curve_pos, 1);
         EXPECT_EQ(r.ncells, 0);
         EXPECT_EQ(r.npts, 0);
         EXPECT_EQ(r.vel_npts, 0);
         EXPECT_EQ(r.wse_offset, 0.0f);
         // The braces copy the eight smoothing settings into a temporary list, so each gets its
         // own check.
         for (int s : {r.time_smooth_width, r.time_smooth_iter, r.vel_time_smooth_width, r.vel_time_smooth_iter,
                       r.space_smooth_iter, r.space_smooth_width, r.vel_space_smooth_iter, r.vel_space_smooth_width})
           EXPECT_EQ(s, 0);
         EXPECT_EQ(r.bid_file + r.bid_path + r.data_file + r.data_path + r.vel_data_file + r.vel_data_path, "");
       }},
      {"xshore", bnd_add_xshore, [](const bnd_lists& b) { return b.nxshore; },
       [](const bnd_lists& b) {
         const xshore_bnd_record& r = b.xshore_bnd(b.nxshore);
         EXPECT_EQ(r.bid + r.string_kind + r.ncells, 0);
         EXPECT_EQ(r.bid_file + r.bid_path, "");
         EXPECT_FALSE(r.cells);
         EXPECT_FALSE(r.faces);
         EXPECT_TRUE(r.wse_now.empty() && r.u_now.empty() && r.v_now.empty());
       }},
      {"nest_wse", bnd_add_nest_wse, [](const bnd_lists& b) { return b.nnest_wse; },
       [](const bnd_lists& b) {
         const nest_wse_bnd_record& r = b.nest_wse_bnd(b.nnest_wse);
         EXPECT_EQ(r.ncells, 0);
         EXPECT_EQ(r.curve_order, 1);
         EXPECT_EQ(r.wse_offset, 0.0f);
         EXPECT_FALSE(r.wse_out_on);
         EXPECT_EQ(r.wse_out_file, "");
       }},
      {"nest_wse_vel", bnd_add_nest_wse_vel, [](const bnd_lists& b) { return b.nnest_wse_vel; },
       [](const bnd_lists& b) {
         const nest_wse_vel_bnd_record& r = b.nest_wse_vel_bnd(b.nnest_wse_vel);
         EXPECT_EQ(r.ncells, 0);
         EXPECT_EQ(r.curve_order, 1);
         EXPECT_EQ(r.vel_curve_order, 1);
         EXPECT_EQ(r.wse_offset, 0.0f);
         EXPECT_FALSE(r.wse_out_on);
         EXPECT_FALSE(r.vel_out_on);
         EXPECT_EQ(r.wse_out_file + r.vel_out_file, "");
       }},
      {"parent", bnd_add_parent, [](const bnd_lists& b) { return b.nparent; },
       [](const bnd_lists& b) {
         const parent_sim_record& r = b.parent_sim(b.nparent);
         // The start day and the time offset both start at -999, so a parent whose times were
         // never given can be told from one starting at zero.
         EXPECT_EQ(r.par_start_day, -999.0f);
         EXPECT_EQ(r.time_offset, -999.0f);
         EXPECT_EQ(r.control_file + r.par_grid_file + r.wse_file + r.wse_path + r.vel_file + r.vel_path, "");
         EXPECT_EQ(r.curve_order, 1);
         EXPECT_EQ(r.vel_curve_order, 1);
         EXPECT_EQ(r.nrec, 0);
         EXPECT_EQ(r.vel_nrec, 0);
         EXPECT_FALSE(r.vel_on);
         EXPECT_EQ(r.par_kind, 0);
         expect_local_projection(r.par_proj);
       }},
  };
  for (const default_row& row : rows) {
    SCOPED_TRACE(row.name);
    // Fresh lists for each row, so the counts of 1 and 2 below do not depend on earlier rows.
    bnd_lists b;
    row.append(b);
    EXPECT_EQ(row.count(b), 1);
    row.check_last(b);
    row.append(b);
    EXPECT_EQ(row.count(b), 2);
    row.check_last(b);
  }
}

// ----------------------------------------------------------------- copying

// Every field of each record, in order, for filling and comparing.
auto fields(flux_bnd_record& r) {
  // std::tie returns a tuple of references. Writing through it changes the record itself, and
  // reading through it later shows the record's current values. The record must therefore outlive
  // the tuple and stay where it is: a tuple taken from a list element must not be used after that
  // list has grown.
  return std::tie(r.bid, r.string_kind, r.data_kind, r.bid_file, r.bid_path, r.ncells, r.cells, r.faces, r.npts,
                  r.curve_pos, r.conveyance, r.inflow_dir, r.flux_now, r.flux_const, r.times, r.values, r.flux_units,
                  r.curve_order, r.time_smooth_width, r.time_smooth_iter, r.data_file, r.data_path);
}
auto fields(tidal_bnd_record& r) {
  return std::tie(r.bid, r.string_kind, r.ncells, r.bid_file, r.bid_path, r.cells, r.faces, r.nodal_on, r.ncons,
                  r.amp, r.speed, r.phase, r.nodal_factor, r.eq_arg, r.con_name, r.incident_dir, r.phase_lag,
                  r.wse_grad_x, r.wse_grad_y, r.wse_offset, r.wse_start, r.wse_now, r.wse_slope, r.wse_corr,
                  r.wse_corr_on);
}
// The seven leading fields shared by the overloads below. It expands to text that expects a
// parameter named r, and it is undefined again after its last use. Failures are reported by
// position in the tie, so in the wse overload field 5 is ncells and field 8 is npts.
#define XUR_COMMON r.bid, r.string_kind, r.bid_file, r.bid_path, r.ncells, r.cells, r.faces
auto fields(wse_bnd_record& r) {
  return std::tie(XUR_COMMON, r.npts, r.curve_pos, r.wse_const, r.wse_offset, r.wse_grad_x, r.wse_grad_y,
                  r.wse_start, r.wse_now, r.wse_slope, r.wse_corr, r.times, r.values, r.curve_order,
                  r.time_smooth_width, r.time_smooth_iter, r.data_file, r.data_path, r.wse_corr_on);
}
auto fields(mwse_bnd_record& r) {
  return std::tie(XUR_COMMON, r.npts, r.curve_pos, r.wse_offset, r.wse_now, r.wse_start, r.times, r.values,
                  r.curve_order, r.time_smooth_iter, r.time_smooth_width, r.space_smooth_iter, r.space_smooth_width,
                  r.data_file, r.data_path);
}
auto fields(mwse_vel_bnd_record& r) {
  return std::tie(XUR_COMMON, r.npts, r.curve_pos, r.wse_offset, r.wse_now, r.wse_start, r.vel_npts,
                  r.vel_curve_pos, r.u_now, r.u_start, r.v_now, r.v_start, r.times, r.values, r.vel_times,
                  r.u_values, r.v_values, r.curve_order, r.vel_curve_order, r.time_smooth_width, r.time_smooth_iter,
                  r.vel_time_smooth_width, r.vel_time_smooth_iter, r.space_smooth_iter, r.space_smooth_width,
                  r.vel_space_smooth_iter, r.vel_space_smooth_width, r.data_file, r.data_path, r.vel_data_file,
                  r.vel_data_path);
}
auto fields(xshore_bnd_record& r) { return std::tie(XUR_COMMON, r.wse_now, r.u_now, r.v_now); }
auto fields(nest_wse_bnd_record& r) {
  return std::tie(XUR_COMMON, r.cell_x, r.cell_y, r.curve_order, r.times, r.wse_offset, r.wse_start, r.wse_now,
                  r.values, r.interp_npts, r.interp_index, r.interp_weight, r.wse_out_on, r.wse_out_file, r.parent);
}
auto fields(nest_wse_vel_bnd_record& r) {
  return std::tie(XUR_COMMON, r.cell_x, r.cell_y, r.curve_order, r.vel_curve_order, r.wse_offset, r.wse_start,
                  r.wse_now, r.values, r.u_start, r.u_now, r.u_values, r.v_start, r.v_now, r.v_values, r.times,
                  r.vel_times, r.interp_npts, r.interp_index, r.interp_weight, r.wse_out_on, r.vel_out_on,
                  r.wse_out_file, r.vel_out_file, r.parent);
}
#undef XUR_COMMON
// The projection is listed member by member because filler has no overload for a whole
// proj_record. Listing it this way also lets a failure point at the single projection member that
// was lost.
auto fields(parent_sim_record& r) {
  return std::tie(r.par_kind, r.vel_on, r.curve_order, r.vel_curve_order, r.nrec, r.vel_nrec, r.time_scale,
                  r.par_start_day, r.time_offset, r.times, r.vel_times, r.values, r.u_values, r.v_values, r.npar,
                  r.par_active, r.control_file, r.par_grid_file, r.wse_file, r.wse_path, r.vel_file, r.vel_path,
                  r.cell_types_path, r.par_telescoping, r.par_proj.hdatum, r.par_proj.hsystem, r.par_proj.hzone,
                  r.par_proj.hunits, r.par_proj.vdatum, r.par_proj.vunits, r.par_proj.voffset, r.par_nactive,
                  r.par_nbr_width, r.par_origin_x, r.par_origin_y, r.par_grid_angle, r.par_nbr, r.par_nbr_side,
                  r.par_nnbr, r.par_nelem, r.par_elem, r.par_dx, r.par_dy, r.par_x, r.par_y, r.par_z);
}

// Gives every field a distinct value that no default has; arrays get
// contents, attached arrays new storage.
struct filler {
  // One counter serves ints, reals and strings alike, and it is raised before use, so the first
  // value is 101. That is well above the integer defaults checked in this file, the largest of
  // which is 22.
  int k = 100;
  void operator()(int& v) { v = ++k; }
  // A quarter of a whole number is exact in binary floating point, for example 101 gives 25.25, so
  // the later comparison by equality involves no rounding.
  void operator()(real& v) { v = 0.25f * static_cast<real>(++k); }
  // A bool has no third value to take, so it is flipped. It differs from the default only if the
  // record still holds its defaults, which is why filling comes straight after the append.
  void operator()(bool& v) { v = !v; }
  void operator()(std::string& v) { v = "name_" + std::to_string(++k) + ".h5"; }
  // Arrays are filled by calling back into the overload for the element type, so their elements
  // draw on the same counter: with k at 106 an int array becomes 107, 108.
  template <class T>
  void operator()(array1<T>& a) {
    a.resize(2);
    (*this)(a(1));
    (*this)(a(2));
  }
  template <class T>
  void operator()(array2<T>& a) {
    // Unequal extents make a mix-up of rows and columns visible: 2 by 3 and 3 by 2 hold the same
    // six elements and differ in their sizes alone.
    a.resize(2, 3);
    for (T& v : a.vec()) (*this)(v);
  }
  template <class T>
  void operator()(std::shared_ptr<T>& p) {
    // New storage is made before filling, so this works on the empty pointer of a default record,
    // and the array gets an address no other record has.
    p = std::make_shared<T>();
    (*this)(*p);
  }
};

// Fallback for plain values. The overloads below are more specialised, so the compiler prefers
// them for arrays and shared pointers.
template <class T>
bool same(const T& a, const T& b) { return a == b; }
// Owned arrays are compared by contents, since copying a record gives the copy its own elements at
// another address.
template <class T>
bool same(const array1<T>& a, const array1<T>& b) { return a.vec() == b.vec(); }
template <class T>
bool same(const array2<T>& a, const array2<T>& b) {
  // Both extents are compared as well as the elements, because the flat vector alone does not
  // reveal the shape.
  return a.size1() == b.size1() && a.size2() == b.size2() && a.vec() == b.vec();
}
// Attached arrays must be the very same storage.
template <class T>
bool same(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) { return a.get() == b.get(); }

// Compares two tuples of the same type position by position. The same overloads must be declared
// above this template: argument-dependent lookup on the field types would not reach this unnamed
// namespace.
template <class Tuple, std::size_t... I>
void expect_same_fields(const Tuple& a, const Tuple& b, std::index_sequence<I...>) {
  const bool equal[] = {same(std::get<I>(a), std::get<I>(b))...};
  // The index is printed from 1, so the number matches the field's place in the std::tie call of
  // its fields overload.
  for (std::size_t i = 0; i < sizeof...(I); ++i) EXPECT_TRUE(equal[i]) << "field " << i + 1;
}

// Fills the first record of a list, grows the list twice and checks that the record came through
// unchanged. The list must be empty on entry and append must add one record to that same list,
// since record 1 is taken as the filled one and a final size of 3 is required.
template <class R>
void check_copying(array1<R>& list, const std::function<void()>& append, const std::function<void()>& check_new) {
  append();
  // This reference is used just for the filling. The appends further down may move the records, so
  // record 1 is looked up again afterwards.
  R& first = list(1);
  // One filler serves the whole record, so its counter runs on from field to field. The comma fold
  // calls it from left to right, which gives the fields rising numbers in tie order.
  std::apply([](auto&... f) {
    filler fill;
    (fill(f), ...);
  }, fields(first));
  R before = list(1);  // owned arrays duplicated, attached ones shared
  // These references point into the local copy, which growth of the list cannot touch, so they
  // still hold the expected values after the appends.
  auto storage_before = fields(before);
  // Two appends take the list from 1 to 2 and then to 3 records, so the first record has to
  // survive growth more than once.
  append();
  append();
  // A fatal check, because the code below reads records 1 and 3. It leaves this function only, and
  // the caller goes on with the next record type.
  ASSERT_EQ(list.size(), 3);
  auto now = fields(list(1));
  expect_same_fields(storage_before, now, std::make_index_sequence<std::tuple_size<decltype(now)>::value>{});
  check_new();
}

TEST(BndRecords, GrowingAListKeepsEveryFieldAndSharesAttachedArrays) {
  // One set of lists serves all the blocks. Each block works on a different list, so each still
  // finds its own list empty.
  bnd_lists b;
  // The new records must hold their defaults, not the first record's values.
  {
    SCOPED_TRACE("flux");
    check_copying(b.flux_bnd, [&] { bnd_add_flux(b); }, [&] {
      // Filled reals are 25.25 or more, so reading 0.667 here shows that the third record was not
      // made from the first.
      EXPECT_EQ(b.flux_bnd(3).conveyance, 0.667f);
      EXPECT_FALSE(b.flux_bnd(3).cells);
    });
  }
  {
    SCOPED_TRACE("tidal");
    check_copying(b.tidal_bnd, [&] { bnd_add_tidal(b); }, [&] {
      // The filler turned this flag off in record 1, so true can only be the default.
      EXPECT_TRUE(b.tidal_bnd(3).nodal_on);
      EXPECT_TRUE(b.tidal_bnd(3).amp.empty());
    });
  }
  {
    SCOPED_TRACE("wse");
    check_copying(b.wse_bnd, [&] { bnd_add_wse(b); }, [&] { EXPECT_EQ(b.wse_bnd(3).curve_order, 2); });
  }
  {
    SCOPED_TRACE("mwse");
    check_copying(b.mwse_bnd, [&] { bnd_add_mwse(b); }, [&] { EXPECT_FALSE(b.mwse_bnd(3).values); });
  }
  {
    SCOPED_TRACE("mwse_vel");
    // The filled value is above 100, so 1 marks a record with fresh defaults.
    check_copying(b.mwse_vel_bnd, [&] { bnd_add_mwse_vel(b); }, [&] { EXPECT_EQ(b.mwse_vel_bnd(3).vel_curve_pos, 1); });
  }
  {
    SCOPED_TRACE("xshore");
    check_copying(b.xshore_bnd, [&] { bnd_add_xshore(b); }, [&] { EXPECT_TRUE(b.xshore_bnd(3).wse_now.empty()); });
  }
  {
    SCOPED_TRACE("nest_wse");
    check_copying(b.nest_wse_bnd, [&] { bnd_add_nest_wse(b); }, [&] { EXPECT_EQ(b.nest_wse_bnd(3).curve_order, 1); });
  }
  {
    SCOPED_TRACE("nest_wse_vel");
    check_copying(b.nest_wse_vel_bnd, [&] { bnd_add_nest_wse_vel(b); },
                  [&] { EXPECT_EQ(b.nest_wse_vel_bnd(3).vel_curve_order, 1); });
  }
  {
    SCOPED_TRACE("parent");
    check_copying(b.parent_sim, [&] { bnd_add_parent(b); }, [&] {
      EXPECT_EQ(b.parent_sim(3).time_offset, -999.0f);
      expect_local_projection(b.parent_sim(3).par_proj);
    });
  }
}

// ---------------------------------------------------------- parent identity

bnd_parent_values parent_block(const std::string& grid, int wse_order, int vel_order, const std::string& tag) {
  // Builds the values of one nested block. The grid name is a separate argument because it decides
  // which parent is used, while the tag runs through the other names: "a" gives "a.xrcards" and
  // "a_wse.h5", so a check can tell which block a stored name came from.
  bnd_parent_values v;
  v.ctl_file = tag + ".xrcards";
  v.grid_file = grid;
  v.proj.hsystem = 1;
  v.proj.hzone = 17;
  // Both times are exact in single precision, so they can be compared by equality once they are
  // stored as par_start_day and time_offset.
  v.start_day = 45000.5f;
  v.start_hours = -24.0f;
  v.wse_file = tag + "_wse.h5";
  v.wse_path = tag + "/WSE";
  // Velocity names are given even for blocks that will not be type 8, so a test can show that they
  // are then left out of the parent.
  v.vel_file = tag + "_vel.h5";
  v.vel_path = tag + "/Current";
  v.wse_order = wse_order;
  v.vel_order = vel_order;
  return v;
}

// One scenario: blocks used in the given order on fresh lists, the parent number expected from
// each, and a check of the parents that result.
struct use_row {
  const char* name;
  std::vector<std::pair<bnd_parent_values, bool>> blocks;  // values, type 8
  // Numbers count from 1 and index parent_sim, so {1, 2, 1} means that the third block came back
  // to the first parent.
  std::vector<int> numbers;                                // returned
  std::function<void(const bnd_lists&)> check;
};

// The rows together pin down how a repeated grid name updates its parent: curve orders keep the
// highest value asked for, file names follow the latest block, and the velocity part changes only
// through type 8 blocks.
TEST(BndRecords, NestedBoundariesShareTheirParentByGridFile) {
  // Both names are 235 characters long and first differ at character 232. Cutting or comparing
  // them at any shorter length would merge two different parents.
  const std::string long_a = std::string(230, 'a') + "_x.h5";
  const std::string long_b = std::string(230, 'a') + "_y.h5";
  const std::vector<use_row> rows = {
      {"same grid, orders 1 and 3",
       {{parent_block("parent.h5", 1, 1, "a"), false}, {parent_block("parent.h5", 3, 1, "b"), false}},
       {1, 1},
       [](const bnd_lists& b) {
         EXPECT_EQ(b.nparent, 1);
         EXPECT_EQ(b.parent_sim(1).curve_order, 3);
         EXPECT_FALSE(b.parent_sim(1).vel_on);
       }},
      {"another grid appends and leaves the first",
       {{parent_block("parent.h5", 3, 1, "a"), false}, {parent_block("other.h5", 2, 1, "c"), false}},
       {1, 2},
       [](const bnd_lists& b) {
         EXPECT_EQ(b.nparent, 2);
         EXPECT_EQ(b.parent_sim(1).par_grid_file, "parent.h5");
         // The second block is tagged "c", so finding the name from "a" here shows that appending
         // a parent did not overwrite the first one.
         EXPECT_EQ(b.parent_sim(1).control_file, "a.xrcards");
         EXPECT_EQ(b.parent_sim(1).curve_order, 3);
         EXPECT_EQ(b.parent_sim(2).par_grid_file, "other.h5");
         EXPECT_EQ(b.parent_sim(2).curve_order, 2);
       }},
      {"types 7 and 8 share a parent",
       {{parent_block("parent.h5", 2, 1, "a"), false}, {parent_block("parent.h5", 1, 3, "b"), true}},
       {1, 1},
       [](const bnd_lists& b) {
         const parent_sim_record& p = b.parent_sim(1);
         // One type 8 block is enough to turn velocity on, even when the parent was first created
         // by a block without it.
         EXPECT_TRUE(p.vel_on);
         EXPECT_EQ(p.vel_curve_order, 3);
         // The later block asks for order 1, and the parent keeps the higher 2 from the first
         // block.
         EXPECT_EQ(p.curve_order, 2);
       }},
      {"last block's names; velocity files from type 8 only",
       {{parent_block("parent.h5", 1, 2, "a"), true}, {parent_block("parent.h5", 1, 1, "b"), false}},
       {1, 1},
       [](const bnd_lists& b) {
         const parent_sim_record& p = b.parent_sim(1);
         EXPECT_EQ(p.control_file, "b.xrcards");
         EXPECT_EQ(p.wse_file, "b_wse.h5");
         EXPECT_EQ(p.wse_path, "b/WSE");
         // The second block carries "b_vel.h5" but is not type 8, so the names from the first
         // block stay.
         EXPECT_EQ(p.vel_file, "a_vel.h5");
         EXPECT_EQ(p.vel_path, "a/Current");
         EXPECT_EQ(p.par_proj.hsystem, 1);
         EXPECT_EQ(p.par_proj.hzone, 17);
         EXPECT_EQ(p.par_start_day, 45000.5f);
         EXPECT_EQ(p.time_offset, -24.0f);
         // A later block without velocity does not switch it off again, nor does its velocity
         // order replace the stored 2.
         EXPECT_TRUE(p.vel_on);
         EXPECT_EQ(p.vel_curve_order, 2);
       }},
      {"case matters, trailing blanks do not",
       {{parent_block("Parent_grid.h5", 1, 1, "a"), false},
        {parent_block("parent_grid.h5", 1, 1, "b"), false},
        {parent_block("Parent_grid.h5   ", 2, 1, "c"), false}},
       {1, 2, 1},
       [](const bnd_lists& b) {
         EXPECT_EQ(b.nparent, 2);
         // The order rises from 1 to 2 only if the third block, whose name ends in three blanks,
         // really reached the first parent.
         EXPECT_EQ(b.parent_sim(1).curve_order, 2);
       }},
      {"long names kept and compared whole",
       {{parent_block(long_a, 1, 1, "a"), false}, {parent_block(long_b, 1, 1, "b"), false},
        {parent_block(long_a, 1, 1, "c"), false}},
       {1, 2, 1},
       [&](const bnd_lists& b) {
         EXPECT_EQ(b.nparent, 2);
         EXPECT_EQ(b.parent_sim(1).par_grid_file, long_a);
         EXPECT_EQ(b.parent_sim(2).par_grid_file, long_b);
       }},
  };
  for (const use_row& row : rows) {
    SCOPED_TRACE(row.name);
    // Empty lists for each scenario, so parent numbering starts again at 1.
    bnd_lists b;
    std::vector<int> got;
    // The order of the calls matters: each block either finds a parent left by an earlier one or
    // appends the next number.
    for (const auto& [values, type8] : row.blocks) got.push_back(bnd_use_parent(b, values, type8));
    EXPECT_EQ(got, row.numbers);
    row.check(b);
  }
}

}  // namespace
