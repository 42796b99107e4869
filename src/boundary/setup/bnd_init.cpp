#include "boundary/setup/bnd_init.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "boundary/forcing/curve_readers.h"
#include "boundary/forcing/parent_setup.h"
#include "boundary/forcing/tidal_const_table.h"
#include "boundary/setup/bnd_cellstring.h"
#include "boundary/setup/bnd_lists.h"
#include "boundary/setup/bnd_type_setup.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "grid/grid_kind_effect.h"
#include "run/model_run.h"

namespace xur {

namespace {

// A string record's cells and faces from its Boundary ID file.
template <class R>
void resolve(model_run& run, R& r) {
  read_bnd_cellstring(run, r.bid_file, r.bid_path, r.string_kind, r.bid, r.ncells, r.cells, r.faces);
}

// A multiple water-level string that a velocity string names again (the
// same bid_path, whatever the file) is dropped: the velocity string forces
// its cells. The velocity string keeps the dropped block's entry beside its
// own, so that a salinity sub-block given only in the dropped block still
// reaches the string (and two that differ are told).
void drop_repeated_mwse(bnd_lists& b) {
  for (int v = 1; v <= b.nmwse_vel; ++v) {
    mwse_vel_bnd_record& kept = b.mwse_vel_bnd(v);
    const std::string_view path = rtrim(kept.bid_path);
    auto& list = b.mwse_bnd.vec();
    const auto repeats = [&](const mwse_bnd_record& r) { return rtrim(r.bid_path) == path; };
    for (const mwse_bnd_record& r : list) {
      if (repeats(r) && r.block != 0 && kept.repeated_block == 0) kept.repeated_block = r.block;
    }
    list.erase(std::remove_if(list.begin(), list.end(), repeats), list.end());
    b.nmwse = b.mwse_bnd.size();
  }
}

// The older one-line tidal cell string card and its constituent list come
// in pairs.
void pair_old_tidal_cards(model_run& run) {
  bnd_lists& b = run.bnd;
  if (b.Tread && !b.Tide_read) {
    diag_error(run.diag, "Missing tidal constituents for cell string",
               ff::list() << "Tread= " << b.Tread << "  Tide_read=" << b.Tide_read);
  }
  if (!b.Tread && b.Tide_read) {
    diag_warning(run.diag, "Missing cell string for tidal constituents", "  Tidal constituents will be ignored");
    // Only the records that the lists made without a string go; tidal
    // boundaries of boundary blocks have their Boundary ID file.
    auto& list = b.tidal_bnd.vec();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const tidal_bnd_record& r) { return rtrim(r.bid_file).empty(); }),
               list.end());
    b.ntidal = b.tidal_bnd.size();
  }
  if (b.Tread && b.Tide_read) {
    b.ntidal = std::min(b.ntidal, 1);
    b.tidal_bnd.vec().resize(b.ntidal);
  }
}

// The cards took node factors and arguments for the start year known when
// they were read; the start date card may have come later. Every tidal
// record takes them again, by name, for the final start year.
void tidal_factors_for_start_year(model_run& run) {
  bnd_lists& b = run.bnd;
  const int year = run.clock.start_year;
  tidal_const_year table;
  tidal_const_table(year, table);
  bool named = false;
  for (int n = 1; n <= b.ntidal; ++n) {
    tidal_bnd_record& r = b.tidal_bnd(n);
    if (!r.nodal_on) continue;
    r.nodal_factor = array1<real>(r.ncons, 1.0f);
    r.eq_arg = array1<real>(r.ncons, 0.0f);
    for (int j = 1; j <= std::min(r.ncons, r.con_name.size()); ++j) {
      if (rtrim(r.con_name(j)).empty()) continue;
      named = true;
      const int k = tidal_const_number(r.con_name(j));
      if (k == 0) continue;
      r.nodal_factor(j) = table.factors(k);
      r.eq_arg(j) = table.arguments(k) * deg_to_rad;
    }
  }
  const bool outside = year < tidal_table_first_year || year > tidal_table_last_year;
  if (outside && (named || b.ntdb_wse + b.ntdb_wse_vel > 0)) {
    message_lines lines = {"No tidal node factors for the start year " + std::to_string(year),
                           "  The constituent table holds the years 1850 to 2050",
                           "  Node factors 1.0 and equilibrium arguments 0.0 are used"};
    // Year 0 is no year a modeller wrote: the card file gave no start.
    if (year == 0) {
      lines.push_back("  The run has no start date: the card STARTING_DATE_TIME gives it");
      lines.push_back("  (STARTING_DATE_TIME 2014-07-01 06:00:00)");
    }
    diag_warning_lines(run.diag, lines);
  }
}

// A parent's start is given either as its own day number or as hours from
// this run's start; the other follows from this run's final start day.
void complete_parent_starts(model_run& run) {
  const real start = run.clock.start_day_number;
  for (int n = 1; n <= run.bnd.nparent; ++n) {
    parent_sim_record& p = run.bnd.parent_sim(n);
    const bool day_given = p.par_start_day != -999.0f, offset_given = p.time_offset != -999.0f;
    // A day number in 32 bits resolves some 6 minutes: the offset comes from
    // the date as given, in double.
    if (day_given && !offset_given) {
      p.time_offset = p.par_start_when.year != 0 ? static_cast<real>(hours_from_start(run.clock, p.par_start_when))
                                                 : (p.par_start_day - start) * 24.0f;
    }
    if (!day_given && offset_given) p.par_start_day = start + p.time_offset / 24.0f;
  }
}

// The tidal atlases carry water levels only.
void refuse_atlas_currents(model_run& run, const tdb_wse_vel_bnd_record& r) {
  if (r.db_name.compare(0, 9, "LEPROVOST") == 0 || r.db_name.compare(0, 3, "FES") == 0) {
    diag_error(run.diag, "Invalid Boundary Specified", "  Cannot use the LEPROVOST, FES952 or FES2004 tidal databases",
               "  These databases do not contain velocities.", "  Either change the boundary condition or select",
               "  a the tidal database which contains current velocities", "  such as EC2001 or ENPAC2003");
  }
}

// The parents' start times, then their grids and records.
void set_up_parents(model_run& run) {
  complete_parent_starts(run);
  for (int n = 1; n <= run.bnd.nparent; ++n) parent_sim_setup(run, n);
}

// Each kind's own set-up of record n, once its string is resolved.
void setup_record(model_run& run, const flux_bnd_record&, int n) { flux_bnd_setup(run, n); }
void setup_record(model_run& run, const tidal_bnd_record&, int n) { tidal_bnd_setup(run, n); }
void setup_record(model_run& run, const wse_bnd_record&, int n) { wse_bnd_setup(run, n); }
void setup_record(model_run& run, const mwse_bnd_record&, int n) { mwse_bnd_setup(run, n); }
void setup_record(model_run& run, const mwse_vel_bnd_record&, int n) { mwse_vel_bnd_setup(run, n); }
void setup_record(model_run& run, const xshore_bnd_record&, int n) { xshore_bnd_setup(run, n); }
void setup_record(model_run& run, const nest_wse_bnd_record&, int n) { nest_wse_bnd_setup(run, n); }
void setup_record(model_run& run, const nest_wse_vel_bnd_record&, int n) { nest_wse_vel_bnd_setup(run, n); }
void setup_record(model_run& run, const tdb_wse_bnd_record&, int n) { tdb_wse_bnd_setup(run, n); }
void setup_record(model_run& run, const tdb_wse_vel_bnd_record& r, int n) {
  refuse_atlas_currents(run, r);
  tdb_wse_vel_bnd_setup(run, n);
}

// The cross-shore balance runs along the rows of cells that a Cartesian or
// telescoping grid has and a mesh does not: the first string stops the run,
// named as its card gave it.
[[noreturn]] void refuse_cross_shore(model_run& run, const xshore_bnd_record& r) {
  diag_error(run.diag, "Cross-shore boundary condition not supported",
             "  Card: CROSS-SHORE_CELLSTRING " + trimmed(trimmed(r.bid_file) + " " + trimmed(r.bid_path)),
             "  Grid: an unstructured mesh; cross-shore strings act on Cartesian and telescoping grids only");
}

// The damping enters the balance velocity of an axis-aligned open face;
// every open face of a mesh takes the velocity normal to the face as it
// is, so the damping would only be printed, not used.
void undamped_mesh_faces(model_run& run) {
  if (run.bnd.bnd_vel_damping < 1.0e-6f || !grid_is_mesh(run.geometry)) return;
  warn_no_effect_on_grid(run, "BOUNDARY_VELOCITY_DAMPING",
                         "The open faces of a mesh take the velocity normal to the face, undamped");
  run.bnd.bnd_vel_damping = 0.0f;
}

}  // namespace

void bnd_init(model_run& run) {
  bnd_lists& b = run.bnd;

  drop_repeated_mwse(b);
  pair_old_tidal_cards(run);
  tidal_factors_for_start_year(run);

  // Each kind in table order, each record's string resolved before its own
  // set-up. Cross-shore strings need a grid without polygon cells; the
  // parents are set up before the first kind that they drive.
  bool parents_due = true;
  for_each_bnd_kind(b, [&](auto kind, auto& list, int count) {
    using record = std::remove_reference_t<decltype(list(1))>;
    if constexpr (decltype(kind)::behaviour == bnd_behaviour::cross_shore) {
      if (grid_is_mesh(run.geometry) && count > 0) refuse_cross_shore(run, list(1));
    }
    if constexpr (bnd_takes_parent<record>::value) {
      if (parents_due) set_up_parents(run);
      parents_due = false;
    }
    for (int n = 1; n <= count; ++n) {
      resolve(run, list(n));
      setup_record(run, list(n), n);
    }
  });
  parent_grids_release(run);

  bnd_string_build(b);
  bnd_closed_faces(b, run.geometry);
  undamped_mesh_faces(run);
}

}  // namespace xur
