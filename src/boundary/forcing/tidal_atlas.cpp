/*
 * Interpolates tidal amplitudes and phases from gridded atlas files to a set of longitude-latitude
 * points. tdb_fes_leprovost settles the constituent names, sizes the name and speed arrays and
 * hands over to read_fes_leprovost, which takes one constituent at a time: it builds the file
 * name, loads the whole grid, writes the side files and then interpolates at every point. Only one
 * grid is held at a time. The code after a failed check relies on that check having stopped the
 * run, since nothing returns an error to the caller.
 */
#include "boundary/forcing/tidal_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "frame/constants.h"
#include "frame/fortran_format.h"
#include "frame/input_files.h"
#include "frame/free_format.h"
#include "frame/listing_files.h"
#include "frame/text.h"
#include "frame/text_input.h"

namespace xur {

namespace {

// The order here becomes the order of the constituents in the results, and each name also forms
// the start of a file name.
const char* const leprovost_list[] = {"M2", "S2", "N2", "K1", "O1", "NU2", "MU2", "2N2", "Q1", "T2", "P1", "L2", "K2"};
const char* const fes95_list[] = {"M2", "S2", "N2", "K1", "O1", "2N2", "Q1", "K2"};
const char* const fes2004_list[] = {"M2", "S2", "N2", "K1", "M4", "O1", "2N2", "S1", "MM", "MF", "Q1", "P1", "K2"};

// The three tests compare a prefix, case included, so trailing blanks or a longer ending still
// match, while a name shorter than the prefix does not.
bool is_fes95(const std::string& name) { return name.compare(0, 5, "FES95") == 0; }
bool is_fes2004(const std::string& name) { return name.compare(0, 7, "FES2004") == 0; }
bool is_leprovost(const std::string& name) { return name.compare(0, 9, "LEPROVOST") == 0; }

// The first three characters of a constituent name, trailing blanks removed.
std::string short_name(const std::string& con) { return trimmed(con.substr(0, 3)); }

// One constituent's grid: amplitude (cm) and phase (degrees) per column
// and row, column nlon a copy of column 1.
struct atlas_grid {
  real lon_w = 0.0f, lon_e = 0.0f, lat_s = 0.0f, lat_n = 0.0f, dlon = 0.0f, dlat = 0.0f;
  int nlon = 0, nlat = 0;
  real undef_amp = 0.0f, undef_pha = 0.0f;
  array2<real> amp, pha;  // (column, row)
};

// Fills the grid from one file, strictly in file order: five header records, then the rows. Each
// header value is checked before the sizes are used to allocate or to loop.
void read_atlas_file(diag_state& diag, const std::string& file, bool fes2004, atlas_grid& a) {
  std::ifstream stream = open_text_input(file);
  free_input in(stream);
  auto fail = [&](const std::string& what) {
    diag_error(diag, "Problem reading tidal database file: " + file, "  " + what,
               "  Line: " + std::to_string(in.line_number()));
  };
  if (in.read(a.lon_w, a.lon_e) != read_ok) fail("Bad longitude bounds");
  if (in.read(a.lat_s, a.lat_n) != read_ok) fail("Bad latitude bounds");
  // Written as a negated comparison so that a NaN spacing is refused along with zero and negative
  // ones; both spacings are divisors later.
  if (in.read(a.dlon, a.dlat) != read_ok || !(a.dlon > 0.0f) || !(a.dlat > 0.0f)) fail("Bad grid spacing");
  // Two columns are the least that leave one real column beside the repeated one, and two rows the
  // least that give the interpolation a row above the point.
  if (in.read(a.nlon, a.nlat) != read_ok || a.nlon < 2 || a.nlat < 2) fail("Bad number of columns or rows");
  // Each row holds nlon - 1 amplitudes and as many phases: a grid the file
  // cannot hold is refused before it is sized.
  const std::int64_t bytes = file_size_bytes(file);
  // The cast comes before the product so that it is formed in 64 bits: 100000 columns by 100000
  // rows make 19,999,800,000 values, more than a 32-bit int can hold.
  if (list_min_bytes(2 * static_cast<std::int64_t>(a.nlon - 1) * a.nlat) > bytes) {
    fail(std::to_string(a.nlon) + " columns by " + std::to_string(a.nlat) + " rows cannot fit in its " +
         std::to_string(bytes) + " bytes");
  }
  if (in.read(a.undef_amp, a.undef_pha) != read_ok) fail("Bad undefined values");
  if (std::fabs(a.undef_amp - a.undef_pha) > 1e-5f) {
    diag.console.line(" FATAL ERROR: UNDEFa <> UNDEFp ");
    fatal_wait(diag.console, "");
  }
  // A grid from 0 to 360 becomes -360 to 0. The interpolation takes longitudes modulo 360 and is
  // not changed by this, but the side files select and print nodes in these lowered longitudes.
  if (fes2004) {
    a.lon_w -= 360.0f;
    a.lon_e -= 360.0f;
  }
  a.amp = array2<real>(a.nlon, a.nlat, 0.0f);
  a.pha = array2<real>(a.nlon, a.nlat, 0.0f);
  const int ncol = a.nlon - 1;  // column nlon repeats column 1
  // Reads one record into columns first to first + count - 1 of a row. start_read has to come
  // before the items of each record.
  auto record = [&](array2<real>& g, int row, int first, int count) {
    if (!in.start_read()) fail("The file ends before row " + std::to_string(row));
    for (int i = first; i < first + count; ++i) {
      float v = 0.0f;
      if (in.item(v) != read_ok) fail("Bad or missing value in row " + std::to_string(row));
      g(i, row) = v;
    }
  };
  for (int j = 1; j <= a.nlat; ++j) {
    // The last block takes what is left: with nlon = 62 there are 61 columns to read, in blocks of
    // 30, 30 and 1.
    for (int first = 1; first <= ncol; first += 30) {
      const int count = std::min(30, ncol - first + 1);
      record(a.amp, j, first, count);
      record(a.pha, j, first, count);
    }
    if (fes2004) {
      // Starting a record without taking an item from it passes over it, which keeps the next
      // row's first amplitude record in step.
      for (int skip = 0; skip < 2; ++skip) {
        if (!in.start_read()) fail("The file ends before row " + std::to_string(j) + " is complete");
      }
    }
    // The copy lets a point between columns nlon - 1 and nlon be interpolated like one in any
    // other cell.
    a.amp(a.nlon, j) = a.amp(1, j);
    a.pha(a.nlon, j) = a.pha(1, j);
  }
}

// One line of a side file: longitude, latitude and value, 3F9.3.
std::string side_line(real lon, real lat, real value) { return ff::F(lon, 9, 3) + ff::F(lat, 9, 3) + ff::F(value, 9, 3); }

// A line as side_line writes it: three fields of nine characters, each a
// number that written again as F9.3 gives the field itself.
bool is_side_line(const std::string& line) {
  if (line.size() != 27) return false;
  for (std::size_t at = 0; at < 27; at += 9) {
    const std::string field = line.substr(at, 9);
    double v = 0.0;
    // The round trip is stricter than parsing: a field holding 1.5 is refused, because it would be
    // written as 1.500.
    if (!parse_real(field, v) || ff::F(v, 9, 3) != field) return false;
  }
  return true;
}

// A grid index from a position's offset in grid steps, truncated as the
// int conversion truncates; offsets beyond what an int holds (a point far
// outside the grid, a spacing near zero) and NaN become -1e9 or 1e9, far
// outside every grid, before they are converted.
int grid_index(real steps) {
  constexpr double far = 1e9;
  // The negated test is also what catches NaN, for which every comparison is false, so it must
  // stay in this form.
  if (!(static_cast<double>(steps) > -far)) return -static_cast<int>(far);
  if (static_cast<double>(steps) > far) return static_cast<int>(far);
  return static_cast<int>(steps);
}

// The defined nodes around the points, as longitude, latitude and value.
void write_side_files(diag_state& diag, const atlas_side_files& side, const std::string& db, const std::string& con,
                      const atlas_grid& a, real xmin, real xmax, real ymin, real ymax) {
  const std::string stem = side.folder + trimmed(db) + "_" + short_name(con);
  const std::string amp_name = stem + "_Amp.xyz", pha_name = stem + "_Pha.xyz";
  // Both kinds of refusal must come before the files are opened, because opening in replace mode
  // gives up the earlier content.
  if (side.inputs != nullptr) {
    refuse_output_over_input(diag, *side.inputs, "TIDAL_DATABASE_NAME", amp_name);
    refuse_output_over_input(diag, *side.inputs, "TIDAL_DATABASE_NAME", pha_name);
  }
  // A user's own file of a side file's name is kept.
  for (const std::string& name : {amp_name, pha_name})
    refuse_foreign_listing(diag, "TIDAL_DATABASE_NAME", "a tidal atlas side file of XUR", name, is_side_line);
  text_file amp_file(diag, amp_name, text_mode::replace), pha_file(diag, pha_name, text_mode::replace);
  auto at_least_1 = [](int v) { return v < 1 ? 1 : v; };
  // The window reaches 100 nodes beyond the points on each side and is cut to the grid. With lon_w
  // = 0, dlon = 0.5 and points from 100 to 110 degrees it runs from column 201 - 100 = 101 to 222
  // + 100 = 322. The limits of grid_index leave room to add or subtract 100 without overflow.
  const int i0 = at_least_1(grid_index((xmin - a.lon_w) / a.dlon + 1.0f) - 100);
  const int i1 = std::min(grid_index((xmax - a.lon_w) / a.dlon + 2.0f) + 100, a.nlon);
  const int j0 = at_least_1(grid_index((ymin - a.lat_s) / a.dlat + 1.0f) - 100);
  const int j1 = std::min(grid_index((ymax - a.lat_s) / a.dlat + 2.0f) + 100, a.nlat);
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      const real lon = a.lon_w + static_cast<real>(i - 1) * a.dlon, lat = a.lat_s + static_cast<real>(j - 1) * a.dlat;
      // Amplitude and phase are tested separately, so the two files need not list the same nodes.
      if (std::fabs(a.amp(i, j) - a.undef_amp) > 1e-4f) amp_file << side_line(lon, lat, a.amp(i, j)) << '\n';
      if (std::fabs(a.pha(i, j) - a.undef_pha) > 1e-4f) pha_file << side_line(lon, lat, a.pha(i, j)) << '\n';
    }
    amp_file.end_record();
    pha_file.end_record();
  }
  amp_file.close();
  pha_file.close();
}

}  // namespace

// Listed names win over the atlas's own list and are passed on unchecked and in the given order.
std::vector<std::string> atlas_constituents(const std::string& name, int nlisted, const array1<std::string>& listed) {
  std::vector<std::string> names;
  if (nlisted > 0) {
    for (int k = 1; k <= nlisted; ++k) names.push_back(listed(k));
  } else if (is_fes95(name)) {
    names.assign(std::begin(fes95_list), std::end(fes95_list));
  } else if (is_fes2004(name)) {
    names.assign(std::begin(fes2004_list), std::end(fes2004_list));
  } else if (is_leprovost(name)) {
    names.assign(std::begin(leprovost_list), std::end(leprovost_list));
  }
  return names;
}

// With folder "tides/" and constituent M2 this gives tides/M2.fes95.2, tides/M2_fes2004.asc or
// tides/M2.legi. The last form serves every name that is neither FES95 nor FES2004.
std::string atlas_file(const std::string& dir, const std::string& name, const std::string& con) {
  const std::string suffix = is_fes95(name) ? ".fes95.2" : is_fes2004(name) ? "_fes2004.asc" : ".legi";
  return trimmed(dir) + short_name(con) + suffix;
}

void tdb_fes_leprovost(diag_state& diag, const std::string& name, const std::string& dir, int n,
                       const array1<real>& x, const array1<real>& y, int nlisted, const array1<std::string>& listed,
                       tdb_values& points, const atlas_side_files& side) {
  // An unknown database name is accepted when constituents are listed; its files are then looked
  // for under the .legi ending.
  if (nlisted <= 0 && !is_fes95(name) && !is_fes2004(name) && !is_leprovost(name)) {
    diag.console.line("ERROR: Invalid Tidal Database Name " + name);
    fatal_wait(diag.console, "Press Enter to continue.");
  }
  const std::vector<std::string> names = atlas_constituents(name, nlisted, listed);
  // The count and names must be in place before the call below, which sizes its results and builds
  // its file names from them.
  points.ncons = static_cast<int>(names.size());
  points.con_name = array1<std::string>(points.ncons);
  for (int k = 1; k <= points.ncons; ++k) points.con_name(k) = names[static_cast<std::size_t>(k - 1)];
  points.speed = array1<real>(points.ncons, -1.0f);
  points.currents = false;
  read_fes_leprovost(diag, dir, name, n, x, y, points, side);
}

void read_fes_leprovost(diag_state& diag, const std::string& dir, const std::string& name, int n,
                        const array1<real>& x, const array1<real>& y, tdb_values& points,
                        const atlas_side_files& side) {
  const console_io& console = diag.console;
  const int nc = points.ncons;
  points.amp = array2<real>(n, nc, 0.0f);
  points.phase = array2<real>(n, nc, 0.0f);
  points.found = array2<int>(n, nc, 0);
  // Starting from the opposite extremes lets the first point set all four bounds. With no points
  // they stay inverted and the side-file window is empty.
  real xmin = 3.4028235e38f, ymin = 3.4028235e38f, xmax = -3.4028235e38f, ymax = -3.4028235e38f;
  for (int k = 1; k <= n; ++k) {
    xmin = std::fmin(xmin, x(k));
    xmax = std::fmax(xmax, x(k));
    ymin = std::fmin(ymin, y(k));
    ymax = std::fmax(ymax, y(k));
  }

  console.line("Reading in Tidal Database File(s): ");
  const bool fes2004 = is_fes2004(name);
  for (int i = 1; i <= nc; ++i) {
    const std::string file = atlas_file(dir, name, points.con_name(i));
    if (!file_exists(file)) {
      diag_error(diag, "Could not find tidal database file: " + file,
                 no_such_file_line(file, "TIDAL_DATABASE_NAME"));
    }
    console.line("  " + file);
    atlas_grid a;
    read_atlas_file(diag, file, fes2004, a);
    // The side files show the grid around the points as they are given.
    write_side_files(diag, side, name, points.con_name(i), a, xmin, xmax, ymin, ymax);

    for (int k = 1; k <= n; ++k) {
      // Longitudes east of the grid's first column by whole turns are the
      // same meridians.
      real lon = std::fmod(x(k) - a.lon_w, 360.0f);
      // fmod keeps the sign of its first argument: x = -75 with lon_w = 0 gives -75, which becomes
      // 285.
      if (lon < 0.0f) lon += 360.0f;
      // With dlon = 0.5, lon = 285.2 gives 571.4 and so column 571, with fx = 0.4 below.
      const int ia = grid_index(lon / a.dlon + 1.0f);
      const int ja = grid_index((y(k) - a.lat_s) / a.dlat + 1.0f);
      // Row ja + 1 is read too, so ja stops at nlat - 1 and a point on the northernmost row is
      // refused. The direct test on y(k) catches a point so little south of the grid that rounding
      // still gives row 1.
      if (ia < 1 || ia > a.nlon || ja < 1 || ja > a.nlat - 1 || y(k) < a.lat_s) {
        diag_error(diag, "Point outside the tidal atlas grid: " + file, "  Point: " + std::to_string(k),
                   ff::list() << "  Longitude:" << x(k) << " Latitude:" << y(k));
      }
      const real fx = (lon - static_cast<real>(ia - 1) * a.dlon) / a.dlon;
      const real fy = (y(k) - a.lat_s - static_cast<real>(ja - 1) * a.dlat) / a.dlat;
      const int ib = ia == a.nlon ? 1 : ia + 1;
      // The corners run south-west, south-east, north-east, north-west, and the weights must keep
      // this order. For fx = 0.4 and fy = 0.2 they are 0.48, 0.32, 0.08 and 0.12.
      const int ci[4] = {ia, ib, ib, ia}, cj[4] = {ja, ja, ja + 1, ja + 1};
      real w[4] = {(1.0f - fx) * (1.0f - fy), fx * (1.0f - fy), fx * fy, (1.0f - fx) * fy};
      real sum = 0.0f;
      for (int c = 0; c < 4; ++c) {
        // A corner lacking either value is dropped and the others are scaled up by the division by
        // sum: without the 0.32 corner above, sum is 0.68 and 0.48 counts as about 0.71.
        if (a.amp(ci[c], cj[c]) == a.undef_amp || a.pha(ci[c], cj[c]) == a.undef_pha) w[c] = 0.0f;
        sum += w[c];
      }
      // Must be taken before sum is raised to 1e-10. That floor avoids 0/0 when all four corners
      // are undefined; amplitude and phase then come out as 0, and only found tells this from a
      // real zero.
      const bool defined = sum > 0.0f;
      sum = std::fmax(sum, 1e-10f);
      // Averaging cosine and sine parts handles the jump at 360 degrees: equal amplitudes at 350
      // and 10 degrees give phase 0, where averaging the angles would give 180.
      real cs = 0.0f, sn = 0.0f;
      for (int c = 0; c < 4; ++c) {
        const real wc = w[c] / sum, ph = a.pha(ci[c], cj[c]) * deg_to_rad;
        cs += wc * a.amp(ci[c], cj[c]) * std::cos(ph);
        sn += wc * a.amp(ci[c], cj[c]) * std::sin(ph);
      }
      const real amp = std::sqrt(cs * cs + sn * sn);
      real phase = 0.0f;
      // A vanishing amplitude has no direction, so its phase stays 0. The clamp keeps rounding
      // from pushing the ratio past 1, where acos gives NaN. As acos covers only 0 to 180 degrees,
      // a negative sine part mirrors the angle: cs = 0 with sn < 0 turns 90 into 270.
      if (amp > 1e-6f) {
        phase = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cs / amp))) * rad_to_deg_tidal;
        if (sn < 0.0f) phase = 360.0f - phase;
      }
      points.amp(k, i) = amp / 100.0f;
      points.phase(k, i) = phase;
      points.found(k, i) = defined ? 1 : 0;
    }
  }
}

}  // namespace xur
