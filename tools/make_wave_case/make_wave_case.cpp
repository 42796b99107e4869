// make_wave_case: writes the input files of a wave-model case for tests and
// examples: a depth file, a water-level file and a spectrum file. The words
// it takes are in `help` below (make_wave_case --help).

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "datafile/model_side/nl_model_side.h"

#include "common/description_words.h"
#include "common/help_text.h"

namespace {

using namespace xur::tools;

// Goes to standard error after the reason for a bad description. A word added to the lists in
// parse belongs here and in the help text too.
const char* const usage =
    "usage: make_wave_case [depth=FILE] [level=FILE] [spectrum=FILE] [bed=GRID.h5] [ni=N nj=N dx=W [dy=H|dy=var "
    "widths=... heights=...] [depths=const:D|plane:D0,SX,SY] [cell=I,J,D]... [levels=const:L|plane:L0,SX,SY] "
    "[level_cell=I,J,L]... [level_records=N]] [freqs=F,...|freq_range=F1,DF,N [nd=N] [nest=P,AZ] "
    "[point=X,Y,HS]... [stamps=S,...] [wind=U,D] [wl=L] [freq=F] [hs=H tp=T dir=D [gamma=G] [spread=S]] "
    "[bin=I,K,E]... [view=1] [cut=N]]";

const char* const help =
    "make_wave_case: writes the input files of a wave-model case for a test or an\n"
    "example: a depth file, a water-level file and a spectrum file.\n"
    "\n"
    "usage: make_wave_case [depth=FILE] [level=FILE] [spectrum=FILE] [WORD...]\n"
    "       make_wave_case --help\n"
    "\n"
    "The case is described by KEY=VALUE words, in any order.\n"
    "  depth=FILE level=FILE spectrum=FILE   the files to write (at least one)\n"
    "\n"
    "Grid, for the depth and water-level files:\n"
    "  ni=N nj=N dx=W           cells along x and y and the cell size (m; required)\n"
    "  dy=H                     cells of dx by H; dy=var with widths=W1,...,Wni\n"
    "                           and heights=H1,...,Hnj for variable widths\n"
    "  depths=const:D           depth (m, positive down) of every cell, or\n"
    "  depths=plane:D0,SX,SY    D0 + SX x + SY y at the cell centre, x = (i - 1/2) dx,\n"
    "                           y = (j - 1/2) dx\n"
    "  cell=I,J,D               the depth of one cell (repeatable)\n"
    "  bed=GRID.h5              the grid and the depths of a Cartesian flow grid\n"
    "                           file (Grid/CoordsI, Grid/CoordsJ, Grid/CellTypes,\n"
    "                           Grid/Depth, as make_cartesian_grid writes them), in\n"
    "                           place of ni= nj= dx= dy= depths=: the wave grid's\n"
    "                           points are the flow cells' centres; a land cell\n"
    "                           is land at -10 m (above any tide); cell= still\n"
    "                           overrides a depth\n"
    "\n"
    "Water level:\n"
    "  levels=const:L|plane:L0,SX,SY   the level of every cell (m; default 0)\n"
    "  level_cell=I,J,L         the level of one cell; -999 marks a missing level\n"
    "                           (repeatable)\n"
    "  level_records=N          records of the same field (default 1)\n"
    "\n"
    "Spectrum file:\n"
    "  freqs=F1,F2,...          the frequencies (Hz), or\n"
    "  freq_range=F1,DF,N       N frequencies from F1 in steps of DF\n"
    "  nd=N                     direction bins (default 35)\n"
    "  nest=POINTS,AZIMUTH      the header of a nested boundary; each record holds\n"
    "                           POINTS spectra with point=X,Y,HS (repeatable, in order)\n"
    "  stamps=S1,S2,...         one record per stamp (none: the header alone)\n"
    "  wind=SPEED,DIR wl=L freq=F   the other values of each time-stamp line\n"
    "                           (default 0): wind speed (m/s) and the direction\n"
    "                           toward which it blows (degrees counter-clockwise\n"
    "                           from the grid's x axis), water level (m), frequency\n"
    "  hs=H tp=T dir=D          a JONSWAP spectrum of significant height H (m), peak\n"
    "                           period T (s) and mean direction D (degrees\n"
    "                           counter-clockwise from the grid's x axis, the\n"
    "                           direction the waves travel toward; 0 along +x) with\n"
    "                           cos^2s((theta - D)/2) spreading\n"
    "  gamma=G spread=S         peak enhancement (default 3.3) and s (default 10)\n"
    "  bin=I,K,E                the density E at frequency I and bin K, added\n"
    "                           (repeatable)\n"
    "  view=1                   bins of a run with a second view (width 180/nd degrees)\n"
    "  cut=N                    the last record ends after N of its densities\n"
    "\n"
    "The JONSWAP densities are scaled so that 4 sqrt(dtheta sum S df) is H with\n"
    "the wave model's widths: dtheta = 180/(nd + 1) degrees (180/nd with view=1),\n"
    "df the half distance of the neighbouring frequencies (the end bins take\n"
    "their neighbour's width). Bin k lies at k dtheta - 90 degrees (shifted by\n"
    "half a bin with view=1).\n"
    "\n"
    "Example: a plane beach of 90 x 10 cells of 5 m and a spectrum of 1 m at\n"
    "10 s arriving along x:\n"
    "  make_wave_case depth=beach.dep spectrum=beach.eng ni=90 nj=10 dx=5 \\\n"
    "      depths=plane:8,-0.02,0 freq_range=0.05,0.01,20 stamps=1 hs=1 tp=10 dir=0\n"
    "\n"
    "Existing files are never replaced. Exit status 0 when the files are\n"
    "written; 1 when a file exists or cannot be written; 2 for a bad\n"
    "description, after the reason and the usage line.\n";

constexpr double pi = 3.14159265358979323846;
// Enters only the spectral shape in densities, where the scaling to the wanted height divides it
// out again, so its value does not set the level of the result.
constexpr double g = 9.806;

// The bounds lo and hi are inclusive. The text is read as a double first, so that 2.5 is turned
// down (its floor is 2) instead of being cut to 2. The cast at the end is reached only with a
// whole value inside the two int bounds.
int integer(const std::string& key, const std::string& text, int lo, int hi) {
  const double v = number(key, text);
  if (v != std::floor(v) || v < lo || v > hi) {
    throw bad_description{key + ": not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                          ": " + text};
  }
  return static_cast<int>(v);
}

// One override from cell= or level_cell=. i and j count from 1 and have been checked against the
// grid by cell().
struct cell_value {
  int i, j;
  double v;
};

// Everything the words ask for, filled by parse and only read by the writers. The initial values
// are the defaults of the words left out, and an empty file name means that this file is not
// written.
struct description {
  std::string depth_file, level_file, spectrum_file;
  int ni = 0, nj = 0;
  double dx = 0.0;
  std::string dy;  // empty, a number, or "var"
  // After parse these hold sizes only when dy is "var"; write_depth lists them in that case alone.
  std::vector<double> widths, heights;
  plane depths, levels;
  std::vector<cell_value> cells, level_cells;
  int level_records = 1;
  // Empty without bed=; write_depth chooses between this and the depths= plane by testing for
  // that.
  std::vector<double> bed;  // the depths of a flow grid file, i fastest (bed=)

  std::vector<double> freqs;
  int nd = 35;
  bool nest = false;
  int points = 1;
  double azimuth = 0.0;
  std::vector<std::vector<double>> point_values;  // x, y, hs
  // Kept as text, so that the file shows each stamp exactly as it was typed.
  std::vector<std::string> stamps;
  double wind_speed = 0.0, wind_dir = 0.0, wl = 0.0, rec_freq = 0.0;
  bool jonswap = false;
  double hs = 0.0, tp = 0.0, dir = 0.0, gamma = 3.3, spread = 10.0;
  std::vector<std::vector<double>> bins;  // i, k, e
  bool view = false;
  // -1 means no cut. 0 is a real cut: the last spectrum then has its stamp line and no densities.
  long cut = -1;
};

// Needs the final ni and nj, so parse calls it only once the grid is known. Comparing each index
// with its int form turns down fractions: "2.5,1,4" fails because 2.5 is not 2.
cell_value cell(const std::string& key, const std::string& text, int ni, int nj) {
  const auto v = numbers(key, text, 3);
  const int i = static_cast<int>(v[0]), j = static_cast<int>(v[1]);
  if (v[0] != i || v[1] != j || i < 1 || i > ni || j < 1 || j > nj) {
    throw bad_description{key + ": cell outside the grid: " + text};
  }
  return cell_value{i, j, v[2]};
}

// The grid of a Cartesian flow grid file: cell sizes from the cells' far
// edges, the depths of its bathymetry's first step, land at -10 m.
void read_bed(const std::string& name, description& d) {
  int st = 0;
  xur::nl_initialize(st);
  hid_t file = -1, status = -1;
  xur::nl_open_file(name, 1, file, status);
  // Thrown directly and not through fail below, which would close a file that never opened.
  if (status < 0) throw bad_description{"bed: cannot open " + name + ": " + xur::nl_open_failure_reason(name, status)};
  // Closes the file and hands back the exception for the caller to throw. The close has a status
  // variable of its own, so st is left as it was.
  const auto fail = [&](const std::string& what) {
    int closed = 0;
    xur::nl_close_file(file, closed);
    return bad_description{"bed: " + name + ": cannot read " + what};
  };
  hid_t grid = -1, g_status = -1;
  xur::nl_open_group(file, "Grid", grid, g_status);
  if (g_status < 0) throw fail("Grid");
  std::vector<std::vector<xur::nl_real>> edges(2);
  const char* names[2] = {"CoordsI", "CoordsJ"};
  for (int a = 0; a < 2; ++a) {
    int count = 0;
    xur::nl_get_property_count(grid, names[a], count, st);
    // At least one edge per direction is required here; the code below relies on it when it takes
    // widths[0] and heights[0].
    if (st < 0 || count < 1) throw fail(std::string("Grid/") + names[a]);
    edges[a].resize(static_cast<std::size_t>(count));
    xur::nl_read_property_float(grid, names[a], count, edges[a], st);
    if (st < 0) throw fail(std::string("Grid/") + names[a]);
  }
  // The file holds one far edge per cell and not the edge at the origin, so the number of edges is
  // the number of cells.
  d.ni = static_cast<int>(edges[0].size());
  d.nj = static_cast<int>(edges[1].size());
  const std::size_t n = static_cast<std::size_t>(d.ni) * static_cast<std::size_t>(d.nj);
  std::vector<int> types(n, 1);
  xur::nl_read_property_int(grid, "CellTypes", static_cast<int>(n), types, st);
  if (st < 0) throw fail("Grid/CellTypes");
  xur::nl_close_group(grid, st);
  hid_t depth = -1, d_status = -1;
  xur::nl_open_group(file, "Grid/Depth", depth, d_status);
  if (d_status < 0) throw fail("Grid/Depth");
  std::vector<xur::nl_real> values(n);
  // Step 1 only; later steps of the depth dataset, if there are any, are not used.
  xur::nl_read_scalar_timestep_float(depth, 1, static_cast<int>(n), values, st);
  if (st < 0) throw fail("Grid/Depth");
  xur::nl_close_group(depth, st);
  xur::nl_close_file(file, st);

  // Sizes as the file holds them: equal ones give dx (and dy), else the
  // widths and heights are listed.
  for (int a = 0; a < 2; ++a) {
    std::vector<double>& sizes = a == 0 ? d.widths : d.heights;
    // The first cell starts at 0, so its size is its far edge itself. Edges 5, 10, 20 give the
    // sizes 5, 5, 10.
    double edge = 0.0;
    for (xur::nl_real e : edges[a]) {
      sizes.push_back(static_cast<double>(e) - edge);
      edge = static_cast<double>(e);
    }
  }
  // Each direction is compared with its own first size, so 5 m by 10 m cells still count as
  // uniform. The relative tolerance of 1e-6 absorbs the rounding that comes from subtracting
  // stored edges.
  bool uniform = true;
  for (const std::vector<double>* sizes : {&d.widths, &d.heights}) {
    for (double w : *sizes) uniform = uniform && std::fabs(w - (*sizes)[0]) <= 1e-6 * std::fabs((*sizes)[0]);
  }
  // Set for variable sizes too, since the depth file's header always carries a dx and cell_field
  // places the level plane with it.
  d.dx = d.widths[0];
  if (!uniform) {
    d.dy = "var";
  } else if (d.heights[0] != d.dx) {
    // Written with nine digits, as num does, because dy is held as the text that goes into the
    // header.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", d.heights[0]);
    d.dy = buf;
  }
  // Uniform sizes are fully told by dx and dy, so the lists are emptied and filled lists keep
  // going together with dy "var".
  if (uniform) {
    d.widths.clear();
    d.heights.clear();
  }
  d.bed.resize(n);
  // Cell type 0 is land, and its depth in the file is ignored. Any other type keeps the depth that
  // was read.
  for (std::size_t c = 0; c < n; ++c) d.bed[c] = types[c] == 0 ? -10.0 : static_cast<double>(values[c]);
}

// The order matters: the grid comes before the cells that are checked against it, and the
// frequencies and nd before the bins. Words belonging to a file that was not asked for are
// accepted but their values are not looked at, except that bed= is read whenever it is given.
description parse(int argc, char** argv) {
  // The first list holds the words read singly with words[...], the second the repeatable ones
  // read with words.all.
  const description_words words = read_words(
      argc, argv,
      {"depth", "level", "spectrum", "bed", "ni", "nj", "dx", "dy", "widths", "heights", "depths", "levels",
       "level_records", "freqs", "freq_range", "nd", "nest", "stamps", "wind", "wl", "freq", "hs", "tp",
       "dir", "gamma", "spread", "view", "cut"},
      {"cell", "level_cell", "point", "bin"});
  auto has = [&](const char* k) { return words.has(k); };

  description d;
  if (has("depth")) d.depth_file = words["depth"];
  if (has("level")) d.level_file = words["level"];
  if (has("spectrum")) d.spectrum_file = words["spectrum"];
  if (d.depth_file.empty() && d.level_file.empty() && d.spectrum_file.empty()) {
    throw bad_description{"give depth=, level= or spectrum="};
  }

  if (has("bed")) {
    // Refused before the file is opened, so that the grid has a single source. This also means the
    // dy and depths branches further down cannot overwrite what read_bed has set.
    for (const char* k : {"ni", "nj", "dx", "dy", "widths", "heights", "depths"}) {
      if (has(k)) throw bad_description{std::string("bed= gives the grid and its depths: no ") + k + "="};
    }
    read_bed(words["bed"], d);
  }
  // A spectrum alone needs no grid, so these words are required only for a depth or level file.
  if ((!d.depth_file.empty() || !d.level_file.empty()) && !has("bed")) {
    for (const char* k : {"ni", "nj", "dx"}) {
      if (!has(k)) throw bad_description{std::string("missing: ") + k};
    }
    d.ni = integer("ni", words["ni"], 1, 100000);
    d.nj = integer("nj", words["nj"], 1, 100000);
    d.dx = number("dx", words["dx"]);
  }
  if (!d.depth_file.empty() || !d.level_file.empty()) {
    if (has("dy")) {
      d.dy = words["dy"];
      if (d.dy == "var") {
        if (!has("widths") || !has("heights")) throw bad_description{"dy=var needs widths= and heights="};
        // One width per column and one height per row, which is why ni and nj must be set by now.
        d.widths = numbers("widths", words["widths"], static_cast<std::size_t>(d.ni));
        d.heights = numbers("heights", words["heights"], static_cast<std::size_t>(d.nj));
      } else {
        // Called only for its check of the text; dy stays as typed and goes into the header in
        // that form.
        number("dy", d.dy);
      }
    }
    if (has("depths")) d.depths = field("depths", words["depths"]);
    if (has("levels")) d.levels = field("levels", words["levels"]);
    for (const auto& c : words.all("cell")) d.cells.push_back(cell("cell", c, d.ni, d.nj));
    for (const auto& c : words.all("level_cell")) d.level_cells.push_back(cell("level_cell", c, d.ni, d.nj));
    if (has("level_records")) d.level_records = integer("level_records", words["level_records"], 1, 100000);
  }

  if (!d.spectrum_file.empty()) {
    // When both words are given, freqs= wins and freq_range= is not looked at.
    if (has("freqs")) {
      d.freqs = numbers("freqs", words["freqs"]);
    } else if (has("freq_range")) {
      const auto v = numbers("freq_range", words["freq_range"], 3);
      // The third value is taken again from the text, so that integer can insist on a whole count
      // of at least 1.
      const int n = integer("freq_range", split(words["freq_range"], ',')[2], 1, 100000);
      // Each frequency is computed from F1 and not from the one before, so rounding does not build
      // up. 0.05,0.01,20 runs from 0.05 to 0.24.
      for (int k = 0; k < n; ++k) d.freqs.push_back(v[0] + k * v[1]);
    } else {
      throw bad_description{"the spectrum needs freqs= or freq_range="};
    }
    for (double f : d.freqs) {
      // Written as a negation so that a value that is not a number fails too. The check also
      // catches a negative DF that steps down past 0; densities divides by f and needs it
      // positive.
      if (!(f > 0.0)) throw bad_description{"every frequency must be above 0"};
    }
    if (has("nd")) d.nd = integer("nd", words["nd"], 1, 100000);
    if (has("nest")) {
      const auto v = numbers("nest", words["nest"], 2);
      d.nest = true;
      d.points = integer("nest", split(words["nest"], ',')[0], 1, 100000);
      d.azimuth = v[1];
    }
    for (const auto& p : words.all("point")) d.point_values.push_back(numbers("point", p, 3));
    // Either every nested point has its point= or none has. With none, write_spectrum puts zeros
    // on the lines.
    if (!d.point_values.empty() && (!d.nest || static_cast<int>(d.point_values.size()) != d.points)) {
      throw bad_description{"point=: give one per point of nest="};
    }
    if (has("stamps")) d.stamps = split(words["stamps"], ',');
    for (const auto& s : d.stamps) number("stamps", s);
    if (has("wind")) {
      const auto v = numbers("wind", words["wind"], 2);
      d.wind_speed = v[0];
      d.wind_dir = v[1];
    }
    if (has("wl")) d.wl = number("wl", words["wl"]);
    if (has("freq")) d.rec_freq = number("freq", words["freq"]);
    // One of the three words is enough to ask for a spectrum, and then all three must be there.
    // Without them only the bin= densities are written.
    if (has("hs") || has("tp") || has("dir")) {
      for (const char* k : {"hs", "tp", "dir"}) {
        if (!has(k)) throw bad_description{"a JONSWAP spectrum needs hs=, tp= and dir="};
      }
      d.jonswap = true;
      d.hs = number("hs", words["hs"]);
      d.tp = number("tp", words["tp"]);
      d.dir = number("dir", words["dir"]);
      // A height of 0 is allowed and gives zero densities; a period of 0 is not, since the peak
      // frequency is 1/tp.
      if (!(d.hs >= 0.0) || !(d.tp > 0.0)) throw bad_description{"hs must be 0 or more and tp above 0"};
      if (has("gamma")) d.gamma = number("gamma", words["gamma"]);
      if (has("spread")) d.spread = number("spread", words["spread"]);
    }
    for (const auto& b : words.all("bin")) {
      const auto v = numbers("bin", b, 3);
      // Both indices count from 1, and densities uses them as array positions without another
      // check, so the limits and the whole-number test have to hold here.
      if (v[0] < 1 || v[0] > static_cast<double>(d.freqs.size()) || v[1] < 1 || v[1] > d.nd ||
          v[0] != std::floor(v[0]) || v[1] != std::floor(v[1])) {
        throw bad_description{"bin: no such frequency and bin: " + b};
      }
      d.bins.push_back(v);
    }
    if (has("view")) d.view = integer("view", words["view"], 0, 1) == 1;
    if (has("cut")) d.cut = integer("cut", words["cut"], 0, 100000000);
  }
  return d;
}

// A type apart from bad_description, so that main can return 1 for a file and 2 for the words. The
// item is the file's name.
struct write_failure {
  std::string item;
};

// A value as the wave model reads it back: nine significant digits.
std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// Throws write_failure when the file cannot be created, filled or closed.
void write_file(const std::string& name, const std::string& text) {
  // Created exclusively: a file that appeared meanwhile is not replaced.
  std::FILE* f = std::fopen(name.c_str(), "wx");
  if (f == nullptr) throw write_failure{name};
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The close is checked because buffered text may fail only then, at the flush. It stands first
  // in the condition so that the file is closed after a short write as well.
  if (std::fclose(f) != 0 || !written) throw write_failure{name};
}

// Values per cell, i fastest, from a plane and single-cell overrides.
std::vector<double> cell_field(const description& d, const plane& p, const std::vector<cell_value>& cells) {
  std::vector<double> v(static_cast<std::size_t>(d.ni) * static_cast<std::size_t>(d.nj));
  for (int j = 1; j <= d.nj; ++j) {
    for (int i = 1; i <= d.ni; ++i) {
      // Both coordinates use dx, as the help text defines them, whatever dy or the heights are.
      // With dx=5 cell (3, 1) lies at x = 12.5, y = 2.5.
      v[(i - 1) + static_cast<std::size_t>(j - 1) * d.ni] = p.at((i - 0.5) * d.dx, (j - 0.5) * d.dx);
    }
  }
  // Applied after the plane and in the order given, so the last of two overrides of the same cell
  // holds.
  for (const cell_value& c : cells) v[(c.i - 1) + static_cast<std::size_t>(c.j - 1) * d.ni] = c.v;
  return v;
}

// Rows from j = nj down to 1, one line each.
std::string rows(const description& d, const std::vector<double>& v) {
  // The array starts with j = 1 but the text with j = nj. For ni=3, nj=2 and the stored values 1
  // to 6, the lines are "4 5 6" and "1 2 3".
  std::string text;
  for (int j = d.nj; j >= 1; --j) {
    for (int i = 1; i <= d.ni; ++i) {
      text += num(v[(i - 1) + static_cast<std::size_t>(j - 1) * d.ni]);
      text += i < d.ni ? " " : "\n";
    }
  }
  return text;
}

void write_depth(const description& d) {
  std::string text = std::to_string(d.ni) + " " + std::to_string(d.nj) + " " + num(d.dx);
  // The entry after dx is 999 for variable sizes, whose lists then follow the depth rows;
  // otherwise it is dy as text, or nothing when dy is empty and dx serves both ways.
  if (d.dy == "var") {
    text += " 999";
  } else if (!d.dy.empty()) {
    text += " " + d.dy;
  }
  std::vector<double> depths = cell_field(d, d.depths, d.cells);
  // The flow grid's depths replace the plane field as a whole, including the overrides cell_field
  // had put in, so these are applied a second time.
  if (!d.bed.empty()) {
    depths = d.bed;
    for (const cell_value& c : d.cells) depths[(c.i - 1) + static_cast<std::size_t>(c.j - 1) * d.ni] = c.v;
  }
  text += "\n" + rows(d, depths);
  if (d.dy == "var") {
    // One line of ni widths, then one line of nj heights.
    for (const std::vector<double>* list : {&d.widths, &d.heights}) {
      for (std::size_t k = 0; k < list->size(); ++k) text += num((*list)[k]) + (k + 1 < list->size() ? " " : "\n");
    }
  }
  write_file(d.depth_file, text);
}

void write_level(const description& d) {
  const std::string field = rows(d, cell_field(d, d.levels, d.level_cells));
  // The first record is headed 0.0 and the later ones by their number, so level_records=3 gives
  // the headings 0.0, 2 and 3 over the same field.
  std::string text = "water level from make_wave_case\n0.0\n" + field;
  for (int r = 2; r <= d.level_records; ++r) text += std::to_string(r) + "\n" + field;
  write_file(d.level_file, text);
}

// Densities S(i, k): frequency i, bin k, at [(i - 1) * nd + k - 1].
std::vector<double> densities(const description& d) {
  const int nf = static_cast<int>(d.freqs.size()), nd = d.nd;
  std::vector<double> s(static_cast<std::size_t>(nf) * nd, 0.0);
  // With no height to reach, the array stays at zero and only the bin= densities are added.
  if (d.jonswap && d.hs > 0.0) {
    // Frequency widths and bin angles as the wave model takes them.
    std::vector<double> df(nf, 0.0);
    // Inner widths are half the distance between the two neighbours. For 0.05, 0.06, 0.08, 0.12
    // they are 0.015 and 0.03, and the end bins copy these.
    for (int i = 1; i + 1 < nf; ++i) df[i] = 0.5 * (d.freqs[i + 1] - d.freqs[i - 1]);
    if (nf >= 3) {
      df[0] = df[1];
      df[nf - 1] = df[nf - 2];
    } else if (nf == 2) {
      df[0] = df[1] = d.freqs[1] - d.freqs[0];
    } else {
      // A single frequency has no neighbour to take a width from; with 1 the sum over frequency is
      // the density itself.
      df[0] = 1.0;
    }
    // With nd=35 and no second view, the bins are 5 degrees apart from -85 to 85, bin 18 at 0.
    // With view=1 and nd=36 they are also 5 degrees apart, but run from -87.5 to 87.5.
    const double dtheta = pi / (d.view ? nd : nd + 1);
    const double shift = d.view ? pi / 2 + dtheta / 2 : pi / 2;
    const double fp = 1.0 / d.tp;
    std::vector<double> e(nf), spread(nd);
    double e_sum = 0.0, d_sum = 0.0;
    for (int i = 0; i < nf; ++i) {
      const double f = d.freqs[i];
      // The peak enhancement falls off more steeply below the peak frequency than above it.
      const double sigma = f <= fp ? 0.07 : 0.09;
      const double peak = std::exp(-(f - fp) * (f - fp) / (2.0 * sigma * sigma * fp * fp));
      e[i] = g * g * std::pow(2.0 * pi, -4.0) * std::pow(f, -5.0) * std::exp(-1.25 * std::pow(fp / f, 4.0)) *
             std::pow(d.gamma, peak);
      // Summed with the same widths that define the height, so the division below makes the
      // discrete sum exact up to rounding, however coarse the frequencies are.
      e_sum += e[i] * df[i];
    }
    const double mean = d.dir * pi / 180.0;
    for (int k = 1; k <= nd; ++k) {
      const double theta = k * dtheta - shift;
      // The absolute value keeps the base from being negative, for which pow with a fractional
      // exponent has no real result. With spread 10 the exponent is 20, so a bin 90 degrees off
      // the mean gets about 0.001.
      spread[k - 1] = std::pow(std::fabs(std::cos((theta - mean) / 2.0)), 2.0 * d.spread);
      d_sum += spread[k - 1] * dtheta;
    }
    // From H = 4 sqrt(m0): a height of 1 m needs m0 = 0.0625.
    const double m0 = d.hs * d.hs / 16.0;
    // A shape that underflows to zero at all frequencies, or in all directions, leaves zeros here
    // instead of dividing by zero.
    if (e_sum > 0.0 && d_sum > 0.0) {
      for (int i = 0; i < nf; ++i) {
        for (int k = 0; k < nd; ++k) s[static_cast<std::size_t>(i) * nd + k] = m0 * e[i] * spread[k] / (e_sum * d_sum);
      }
    }
  }
  for (const auto& b : d.bins) {
    // Added after the scaling, so these densities come on top of hs and repeated words for one bin
    // add up.
    s[static_cast<std::size_t>(b[0] - 1) * nd + static_cast<std::size_t>(b[1] - 1)] += b[2];
  }
  return s;
}

void write_spectrum(const description& d) {
  const int nf = static_cast<int>(d.freqs.size());
  std::string text = std::to_string(nf) + " " + std::to_string(d.nd);
  if (d.nest) text += " " + std::to_string(d.points) + " " + num(d.azimuth);
  text += "\n";
  // Five frequencies to a line, and the last one always ends its line: seven give lines of five
  // and two.
  for (int i = 0; i < nf; ++i) text += num(d.freqs[i]) + ((i + 1) % 5 == 0 || i + 1 == nf ? "\n" : " ");
  // Computed once and written for every stamp and nested point. The height in point= goes on the
  // point's line only and does not scale the densities.
  const std::vector<double> s = densities(d);
  const int points = d.nest ? d.points : 1;
  for (std::size_t r = 0; r < d.stamps.size(); ++r) {
    const bool last = r + 1 == d.stamps.size();
    for (int p = 0; p < points; ++p) {
      // The record's frequency comes before the water level here, unlike the order of the words in
      // the help text.
      text += d.stamps[r] + " " + num(d.wind_speed) + " " + num(d.wind_dir) + " " + num(d.rec_freq) + " " + num(d.wl);
      if (d.nest) {
        const std::vector<double> pv =
            d.point_values.empty() ? std::vector<double>{0.0, 0.0, 0.0} : d.point_values[static_cast<std::size_t>(p)];
        text += " " + num(pv[0]) + " " + num(pv[1]) + " " + num(pv[2]);
      }
      text += "\n";
      long written = 0;
      // Only the last point of the last record is cut short; the spectra before it are complete.
      const bool cut_here = last && p + 1 == points && d.cut >= 0;
      for (int i = 0; i < nf; ++i) {
        for (int k = 0; k < d.nd; ++k) {
          // Leaves the row only; the same test after the loop leaves the spectrum. With nd=5 and
          // cut=7 a full row of five is written, then two values.
          if (cut_here && written == d.cut) break;
          text += num(s[static_cast<std::size_t>(i) * d.nd + k]);
          text += k + 1 < d.nd ? " " : "\n";
          ++written;
        }
        if (cut_here && written == d.cut) {
          // A cut inside a row leaves a trailing space, which becomes the line end. A cut at the
          // end of a row, or of 0, already has one.
          if (!text.empty() && text.back() == ' ') text.back() = '\n';
          break;
        }
      }
    }
  }
  write_file(d.spectrum_file, text);
}

// Looks at the name itself without following a link, so a link to nowhere counts as existing. So
// does a name whose state cannot be determined, because only a clear "not found" gives false.
bool exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

int main(int argc, char** argv) {
  if (help_wanted(argc, argv)) return print_help(help);
  description d;
  try {
    // The whole description is checked before anything is written, so a bad word leaves no files
    // behind.
    d = parse(argc, argv);
  } catch (const bad_description& e) {
    std::cerr << "make_wave_case: " << e.why << "\n" << usage << "\n";
    return 2;
  }
  // All names are tested before the first write, so that one existing file does not leave a
  // half-written case. The exclusive open in write_file covers a file that appears after this
  // test.
  for (const std::string* name : {&d.depth_file, &d.level_file, &d.spectrum_file}) {
    if (!name->empty() && exists(*name)) {
      std::cerr << "make_wave_case: " << *name << " exists; it is not replaced\n";
      return 1;
    }
  }
  // Files are written one after another and the first failure ends the run; those already finished
  // stay on disk.
  try {
    if (!d.depth_file.empty()) write_depth(d);
    if (!d.level_file.empty()) write_level(d);
    if (!d.spectrum_file.empty()) write_spectrum(d);
  } catch (const write_failure& e) {
    std::cerr << "make_wave_case: cannot write " << e.item << "\n";
    return 1;
  }
  return 0;
}
