/*
 * Prepares the tide of a boundary string: harmonic constants are read for its cells, completed,
 * matched to the constituent table and stored in the boundary record. Both public initialisers run
 * one template, which passes a tdb_values from step to step: cell centres converted, constants
 * extracted, gaps filled, speeds, node factors and arguments settled, units changed, columns
 * smoothed, arrays handed to the record. The order matters, because gap filling and the speed
 * check work in degrees while smoothing gets radians. The file listing uses the same name tests as
 * the extraction, so both choose the same kind of database.
 */
#include "boundary/forcing/tdb_bnd_init.h"

#include <cmath>
#include <memory>
#include <type_traits>

#include "boundary/forcing/adcirc_tidal_database.h"
#include "boundary/forcing/tidal_atlas.h"
#include "boundary/forcing/tidal_const_table.h"
#include "frame/constants.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "numerics/series.h"
#include "run/model_run.h"

namespace xur {

// Matches by prefix, so a name with more text after EC2001 or ENPAC2003 still counts, and a
// shorter one compares unequal.
bool adcirc_database(const std::string& name) {
  return name.compare(0, 6, "EC2001") == 0 || name.compare(0, 9, "ENPAC2003") == 0;
}

namespace {

bool atlas(const std::string& name) { return name.compare(0, 9, "LEPROVOST") == 0 || name.compare(0, 3, "FES") == 0; }

// The lines that name a constituent and its database speed.
std::string name_line(const std::string& name) { return ff::list() << "  Name: " << name; }
std::string speed_line(real speed) { return ff::list() << "  Speed: " << speed; }

// Fills the gaps of one (amplitude, phase in degrees) column from the
// positions with values below (b) and above (a): (1 - w) z_b + w z_a with
// w = (i - b) / (a - b), z = A e^{iP}.
void fill_column(int n, const array2<int>& found, int k, array2<real>& amp, array2<real>& phase) {
  // Works in place, yet a filled value never feeds another: neighbours are sought through found,
  // which stays unchanged until all columns are done. At least one position must be found, or b
  // and a would both end outside 1..n.
  for (int i = 1; i <= n; ++i) {
    if (found(i, k)) continue;
    int b = i - 1, a = i + 1;
    while (b >= 1 && !found(b, k)) --b;
    while (a <= n && !found(a, k)) ++a;
    // At an end of the string one side has no value, so both indices point to the one neighbour
    // and its constants are taken over. Between two, with values at 2 and 6, position 3 gets w =
    // (3 - 2) / (6 - 2) = 0.25.
    real w = 0.0f;
    if (b < 1) {
      b = a;
    } else if (a > n) {
      a = b;
    } else {
      w = static_cast<real>(i - b) / static_cast<real>(a - b);
    }
    // Averaging the angles themselves would fail across 0/360: halfway between 350 and 10 degrees
    // they give 180, whereas two vectors of equal amplitude A give phase 0 and amplitude A cos 10,
    // about 0.985 A.
    const real pb = phase(b, k) * deg_to_rad, pa = phase(a, k) * deg_to_rad;
    const real c = (1.0f - w) * amp(b, k) * std::cos(pb) + w * amp(a, k) * std::cos(pa);
    const real s = (1.0f - w) * amp(b, k) * std::sin(pb) + w * amp(a, k) * std::sin(pa);
    amp(i, k) = std::sqrt(c * c + s * s);
    real deg = std::atan2(s, c) * rad_to_deg_tidal;
    // atan2 returns negative angles for the lower half plane; adding 360 restores the range of the
    // database phases, so -30 becomes 330.
    if (deg < 0.0f) deg += 360.0f;
    phase(i, k) = amp(i, k) > 0.0f ? deg : 0.0f;
  }
}

// Each constituent is smoothed along the string as amplitude and phase together, through work
// columns. The width goes by reference, so any change smooth_magdir makes to it carries over to
// the next constituent and to the caller.
void smooth_columns(int iter, int& width, int n, int ncons, array2<real>& amp, array2<real>& phase) {
  array1<real> a(n), p(n);
  for (int k = 1; k <= ncons; ++k) {
    for (int j = 1; j <= n; ++j) {
      a(j) = amp(j, k);
      p(j) = phase(j, k);
    }
    smooth_magdir(iter, width, n, a, p);
    for (int j = 1; j <= n; ++j) {
      amp(j, k) = a(j);
      phase(j, k) = p(j);
    }
  }
}

// currents must be true for the record with velocities, since the block at the end reads the
// current arrays of v.
template <class R>
void tdb_init(model_run& run, R& r, bool currents) {
  diag_state& d = run.diag;
  const int n = r.ncells;

  tidal_const_year table;
  tidal_const_table(run.clock.start_year, table);

  array1<real> x, y;
  tdb_database_points(run, r.db_proj, n, r.cell_x, r.cell_y, x, y);

  tdb_values v;
  if (adcirc_database(r.db_name)) {
    tdb_adcirc_extract(d, r.db_name, r.db_path, n, x, y, currents, v);
  } else if (atlas(r.db_name)) {
    const array1<std::string> none(1);
    const atlas_side_files side{trimmed(run.files.flow_path), &run.files.inputs};
    tdb_fes_leprovost(d, r.db_name, r.db_path, n, x, y, r.nlisted, r.listed_names ? *r.listed_names : none, v,
                      side);
  } else {
    // Includes TPXO, for which no reader exists: a boundary without tide
    // would pass unnoticed.
    diag_error(d, "Invalid Tidal Database Name " + r.db_name);
  }
  // Has to precede the change to radians below, because the filling takes and returns phases in
  // degrees.
  tdb_fill_gaps(d, r.db_name, n, v);

  const int nc = v.ncons;
  const std::string factor_line = ff::list() << "  Setting nodal factor to 1.0";
  const std::string arg_line = ff::list() << "  Setting equilibrium argument to 0.0";
  // Factor 1 and argument 0 leave a constituent unmodified; STEADY and names missing from the
  // table keep them.
  auto nodal = std::make_shared<array1<real>>(nc, 1.0f);
  auto arg = std::make_shared<array1<real>>(nc, 0.0f);
  for (int k = 1; k <= nc; ++k) {
    const std::string& name = v.con_name(k);
    const int m = tidal_const_number(name);
    if (m == 0) {
      if (rtrim(name) == "STEADY") continue;
      // A negative speed marks a constituent whose file gave none. With no table entry either,
      // there is no frequency to force with, so this is an error, while a known speed needs just
      // the warning.
      if (v.speed(k) < 0.0f) {
        // An atlas gives no speed: the constituent cannot be forced.
        diag_error(d, "Tidal constituent not found", name_line(name), speed_line(v.speed(k)), factor_line, arg_line);
      }
      diag_warning(d, "Tidal constituent not found", name_line(name), speed_line(v.speed(k)), factor_line, arg_line);
      continue;
    }
    (*nodal)(k) = table.factors(m);
    (*arg)(k) = table.arguments(m);
    // The table supplies a missing speed; a speed from the file must agree with it to 1e-4 degrees
    // per hour. 15.041 against 15.04107 differs by 0.00007 and passes, 15.04 differs by 0.00107
    // and is an error.
    if (v.speed(k) < 0.0f) {
      v.speed(k) = table.speeds(m);
    } else if (std::fabs(v.speed(k) - table.speeds(m)) > 1e-4f) {
      diag_error(d, "Invalid tidal constituent ", "  speed found in tidal database", name_line(name),
                 speed_line(v.speed(k)), factor_line, arg_line);
    }
  }

  for (int k = 1; k <= nc; ++k) {
    (*arg)(k) *= deg_to_rad;
    v.speed(k) *= deg_to_rad;
    for (int j = 1; j <= n; ++j) v.phase(j, k) *= deg_to_rad;
  }
  // Without at least one pass and a width of 3 the constants go into the record unsmoothed.
  const bool smooth = r.space_smooth_iter > 0 && r.space_smooth_width >= 3;
  if (smooth) smooth_columns(r.space_smooth_iter, r.space_smooth_width, n, nc, v.amp, v.phase);

  r.ncons = nc;
  r.con_name = std::make_shared<array1<std::string>>(v.con_name);
  r.speed = std::make_shared<array1<real>>(v.speed);
  r.nodal_factor = nodal;
  r.eq_arg = arg;
  // Moved rather than copied, so v.amp and v.phase must not be read after this point.
  r.amp = std::make_shared<array2<real>>(std::move(v.amp));
  r.phase = std::make_shared<array2<real>>(std::move(v.phase));

  // Resolved at compile time, so the level-only record need not have the velocity fields named
  // here.
  if constexpr (std::is_same_v<R, tdb_wse_vel_bnd_record>) {
    r.grid_angle_rad = run.grid.grid_angle * deg_to_rad;
    for (int k = 1; k <= nc; ++k) {
      for (int j = 1; j <= n; ++j) {
        v.u_phase(j, k) *= deg_to_rad;
        v.v_phase(j, k) *= deg_to_rad;
      }
    }
    if (smooth) {
      smooth_columns(r.space_smooth_iter, r.space_smooth_width, n, nc, v.u_amp, v.u_phase);
      smooth_columns(r.space_smooth_iter, r.space_smooth_width, n, nc, v.v_amp, v.v_phase);
    }
    r.u_amp = std::make_shared<array2<real>>(std::move(v.u_amp));
    r.u_phase = std::make_shared<array2<real>>(std::move(v.u_phase));
    r.v_amp = std::make_shared<array2<real>>(std::move(v.v_amp));
    r.v_phase = std::make_shared<array2<real>>(std::move(v.v_phase));
  }
}

}  // namespace

std::vector<std::string> tidal_database_files(const std::string& db_name, const std::string& db_path, int nlisted,
                                              const array1<std::string>* listed) {
  // The mesh file comes first and the constants second.
  if (adcirc_database(db_name)) {
    const adcirc_database_files f = adcirc_files(db_name, db_path);
    return {f.grid_file, f.tdb_file};
  }
  std::vector<std::string> files;
  if (!atlas(db_name)) return files;
  const array1<std::string> none(1);
  for (const std::string& con : atlas_constituents(db_name, nlisted, listed ? *listed : none)) {
    files.push_back(atlas_file(db_path, db_name, con));
  }
  return files;
}

void tdb_database_points(model_run& run, proj_record& db_proj, int n, const array1<real>& cell_x,
                         const array1<real>& cell_y, array1<real>& x, array1<real>& y) {
  // db_proj belongs to the caller, so the assumed projection stays in the boundary record and is
  // seen by later users.
  if (db_proj.hdatum == proj_code::local_datum) {
    diag_warning(run.diag, "Tidal Database Horizontal Projection not specified",
                 " Assuming Projection: Geographic, NAD83, degrees");
    db_proj.hdatum = proj_code::nad83;
    db_proj.hsystem = proj_code::geographic;
    db_proj.hunits = proj_code::degrees;
    db_proj.vdatum = 9;
    db_proj.vunits = 2;
    db_proj.voffset = 0.0f;
  }
  x = array1<real>(n);
  y = array1<real>(n);
  // The conversion overwrites its coordinates, so it gets copies and the cell centres keep the
  // grid's projection.
  for (int j = 1; j <= n; ++j) {
    x(j) = cell_x(j);
    y(j) = cell_y(j);
  }
  convert_projection(run, run.grid.grid_proj, db_proj, n, x.data(), y.data());
}

void tdb_fill_gaps(diag_state& diag, const std::string& db_name, int n, tdb_values& v) {
  if (n < 1) return;
  std::string gaps;
  int ngaps = 0;
  for (int j = 1; j <= n; ++j) {
    bool gap = false;
    // One missing constituent is enough to list a position, and each position is listed once
    // however many are missing.
    for (int k = 1; k <= v.ncons; ++k) gap = gap || !v.found(j, k);
    if (!gap) continue;
    ++ngaps;
    if (ngaps <= 20) gaps += " " + std::to_string(j);
  }
  if (ngaps == 0) return;
  if (ngaps > 20) gaps += " ...";
  // Checked before any filling, because fill_column relies on finding at least one position with
  // values.
  for (int k = 1; k <= v.ncons; ++k) {
    bool any = false;
    for (int j = 1; j <= n; ++j) any = any || v.found(j, k);
    if (!any) {
      diag_error(diag, "No tidal constituents at the boundary from tidal database " + trimmed(db_name),
                 "  Constituent: " + trimmed(v.con_name(k)), "  No boundary cell lies where the database has values");
    }
  }
  diag_warning(diag, "Boundary cells without values in tidal database " + trimmed(db_name),
               "  Positions along the string:" + gaps,
               "  They take the values of the nearest positions with values");
  for (int k = 1; k <= v.ncons; ++k) {
    fill_column(n, v.found, k, v.amp, v.phase);
    if (v.currents) {
      fill_column(n, v.found, k, v.u_amp, v.u_phase);
      fill_column(n, v.found, k, v.v_amp, v.v_phase);
    }
  }
  // Set after all columns are filled; marking positions earlier would let interpolated values
  // serve as neighbours, and the current columns, which share these flags, would be skipped.
  for (int j = 1; j <= n; ++j) {
    for (int k = 1; k <= v.ncons; ++k) v.found(j, k) = 1;
  }
}

void tdb_bnd_init(model_run& run, tdb_wse_bnd_record& r) { tdb_init(run, r, false); }
void tdb_bnd_init(model_run& run, tdb_wse_vel_bnd_record& r) { tdb_init(run, r, true); }

}  // namespace xur
