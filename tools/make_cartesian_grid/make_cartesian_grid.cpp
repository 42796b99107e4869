// make_cartesian_grid: writes a Cartesian grid file for tests and examples,
// through the model data file procedures only, and optionally the card
// lines that read it; with mesh= the same cells as a 2dm mesh
// (mesh_form.h), with tel= as a telescoping grid (tel_form.h). The words it takes are in `help` below
// (make_cartesian_grid --help).
//
// Layout: "CellTypes" (int, I fastest) and "Lats" (float) in the group of
// celltypes up to its last "/"; "CoordsI" and "CoordsJ" (float, the right
// and upper cell edges from 0) in the group of the first component of
// bathy; at bathy a scalar dataset (units "m", time units "Hours",
// "nullvalue" -999) with one step at time 0 holding the depths.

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
#include "make_cartesian_grid/cell_words.h"
#include "make_cartesian_grid/mesh_form.h"
#include "make_cartesian_grid/tel_form.h"

namespace {

using namespace xur::tools;

using xur::nl_real;
using xur::nl_span;

// Turns key=value words into a grid file and, when asked, a card file and a file of starting
// levels. main hands help, mesh and telescoping requests to other functions; otherwise parse packs
// the words into one description, which the writers read and do not change. Bad words leave parse
// as bad_description and give status 2 before a file is made; failed writes travel as
// write_failure and give status 1. The grid is written first, then the cards, then the levels.
// Cell arrays run with i fastest, and positions are measured from the outer corner of cell (1, 1).
const char* const usage =
    "usage: make_cartesian_grid out=FILE ni=N nj=N dx=W[,W...] dy=H[,H...] "
    "depth=const:D|plane:D0,SX,SY|profile:D0,S1[,X1,S2...] [land=I1:I2,J1:J2]... [bump=X,Y,R,H]... [lat=const:L|plane:L0,SX,SY] "
    "[x0=X] [y0=Y] [angle=A] [celltypes=PATH] [bathy=PATH] [cards=FILE] [seiche=FILE,A]";

// The defaults named here are set in description and the limits are enforced in parse, so a change
// to either needs a change to this text.
const char* const help =
    "make_cartesian_grid: writes a Cartesian grid file (a model data file), or\n"
    "the same cells as a 2dm mesh or as a telescoping grid, for a case, a test\n"
    "or an example.\n"
    "\n"
    "usage: make_cartesian_grid out=FILE ni=N nj=N dx=W[,W...] dy=H[,H...] depth=... [WORD...]\n"
    "       make_cartesian_grid mesh=NAME.2dm ni=N nj=N dx=W[,W...] dy=H[,H...] depth=... [WORD...]\n"
    "       make_cartesian_grid tel=NAME.tel ni=N nj=N dx=W[,W...] dy=H[,H...] depth=... [WORD...]\n"
    "       make_cartesian_grid --help\n"
    "\n"
    "The grid is described by KEY=VALUE words, in any order. The grid frame\n"
    "has its origin at the lower left corner of cell (1, 1), x along i and y\n"
    "along j, in metres; cells are numbered with i fastest.\n"
    "\n"
    "Grid file (out=):\n"
    "  out=FILE                  the grid file to create (required)\n"
    "  ni=N nj=N                 columns and rows, at least 1 (required)\n"
    "  dx=W[,W...]               one width for every column, or ni widths (m)\n"
    "  dy=H[,H...]               one height for every row, or nj heights (m)\n"
    "  depth=const:D             depth (m, positive down) at every cell centre,\n"
    "  depth=plane:D0,SX,SY      or D0 + SX x + SY y at the centre (x, y) of each\n"
    "                            cell (required), or\n"
    "  depth=profile:D0,S1[,X1,S2,X2,S3...]   a beach profile, the same in every\n"
    "                            row: D0 at x = 0, changing by S1 per metre up to\n"
    "                            x = X1, by S2 from there to X2, ...; the last slope\n"
    "                            holds to the end (a depth below 0 is above the datum)\n"
    "  land=I1:I2,J1:J2          the cells I1..I2, J1..J2 are land (CellTypes 0;\n"
    "                            repeatable); every other cell is water (1)\n"
    "  bump=X,Y,R,H              a smooth mound (repeatable): a cell centre at\n"
    "                            distance d < R from (X, Y) is H (1 + cos(pi d / R)) / 2\n"
    "                            shallower\n"
    "  lat=const:L | lat=plane:L0,SX,SY   also the cells' latitudes \"Lats\"\n"
    "  x0=X y0=Y angle=A         the values of the cards GRID_ORIGIN_X, GRID_ORIGIN_Y\n"
    "                            and GRID_ANGLE (default 0); the file does not hold them\n"
    "  celltypes=PATH            the cell types' path in the file (Grid/CellTypes)\n"
    "  bathy=PATH                the depth dataset's path in the file (Grid/Depth)\n"
    "  cards=FILE                also writes the card lines that read the grid:\n"
    "                            GRID_FILE, GRID_CELL_TYPES, BATHYMETRY_DATASET,\n"
    "                            GRID_ORIGIN_X, GRID_ORIGIN_Y, GRID_ANGLE (and\n"
    "                            CELL_LATITUDES with lat=); a name with a blank is\n"
    "                            quoted\n"
    "  seiche=FILE,A             also writes an ASCII initial condition file: the level\n"
    "                            A cos(pi x / L) at every cell centre (L the grid's\n"
    "                            length along i) as dataset \"Water_Elevation\"\n"
    "\n"
    "Mesh file (mesh= in place of out=):\n"
    "  mesh=NAME.2dm             the mesh file to create\n"
    "  ni= nj= dx= dy=           the cells, as above\n"
    "  depth=const:D|plane:...|profile:...   the depth at each corner node\n"
    "  land=I1:I2,J1:J2          the cells of that block are left out (repeatable);\n"
    "                            the nodes are the corners of the cells left in\n"
    "  tri=I1:I2,J1:J2           the cells of that block are two triangles each, split\n"
    "                            along the diagonal from the lower left corner\n"
    "                            (repeatable)\n"
    "  nodestring=west|east|south|north[,K1:K2]   that outer side as a node string,\n"
    "                            from its south or west end (repeatable, in the order\n"
    "                            given; no land cell along it), or only the edges of\n"
    "                            its cells K1 to K2 (rows along west and east, columns\n"
    "                            along south and north)\n"
    "  cards=FILE                also writes the card line GRID_FILE NAME.2dm\n"
    "\n"
    "Telescoping grid file (tel= in place of out=):\n"
    "  tel=NAME.tel              the telescoping grid file to create\n"
    "  ni= nj= dx= dy=           the cells, as above\n"
    "  depth=const:D|plane:...|profile:...   the depth at each cell centre\n"
    "  refine=I1:I2,J1:J2        the cells of that block are four cells of half\n"
    "                            their size each (repeatable); a cell may border\n"
    "                            two smaller cells on at most two of its sides\n"
    "  land=I1:I2,J1:J2          the cells of that block are land, depth -999\n"
    "                            (repeatable)\n"
    "  cellstring=west|east|south|north   that outer side as a cell string of the\n"
    "                            Boundary ID file bid=, from its south or west end\n"
    "                            (repeatable, in the order given; no land cell\n"
    "                            along it)\n"
    "  bid=FILE                  the Boundary ID file (.bid) of the cell strings\n"
    "  cards=FILE                also writes the card line TELESCOPING_FILE NAME.tel\n"
    "  The records follow the cells, i fastest; a refined cell gives four\n"
    "  records: south-west, south-east, north-west, north-east.\n"
    "\n"
    "Example: a bay of 20 x 10 cells of 10 m, 2 m deep at x = 0 and deepening by\n"
    "0.01 m per metre along x, columns 1 to 3 land, with its card lines:\n"
    "  make_cartesian_grid out=bay_grid.h5 ni=20 nj=10 dx=10 dy=10 \\\n"
    "      depth=plane:2,0.01,0 land=1:3,1:10 cards=bay.xrcards\n"
    "\n"
    "Existing files are never replaced. Exit status 0 when the files are\n"
    "written; 1 when a file exists or cannot be written; 2 for a bad\n"
    "description, after the reason and the usage line.\n";

// A raised cosine: h at the centre, falling to 0 at the radius, where 1 + cos(pi) is 0, so the bed
// has no step at the rim. With r = 10 and h = 2, a point 5 away gets 2 (1 + 0) / 2 = 1. A negative
// h makes the bed deeper instead.
struct bump {
  double x, y, r, h;
  // How much shallower the bed is at (px, py).
  double at(double px, double py) const {
    const double d = std::hypot(px - x, py - y);
    return d < r ? h * (1.0 + std::cos(M_PI * d / r)) / 2.0 : 0.0;
  }
};

bump bump_word(const std::string& text) {
  const std::vector<double> v = numbers("bump", text, 4);
  // A distance is never below 0, so with a radius of 0 or less no cell would satisfy d < r and the
  // mound would silently have no effect.
  if (!(v[2] > 0.0)) throw bad_description{"bump: the radius must be above 0: " + text};
  return bump{v[0], v[1], v[2], v[3]};
}

// A path inside the file: a group, "/" and a name.
void check_path(const std::string& key, const std::string& path) {
  // An empty path has no slash and is refused by the first test, before back() is called on it.
  // "Grid/Depth" passes; "Depth", "/Depth" and "Grid/" do not. write_grid cuts both paths at a
  // slash and relies on finding one with a name in front of it.
  const auto slash = path.find('/');
  if (slash == std::string::npos || slash == 0 || path.back() == '/') {
    throw bad_description{key + ": give a group, \"/\" and a name: " + path};
  }
}

// What parse hands to the writers. An empty cards or seiche means that file is not wanted. After
// parse, dx holds ni widths and dy holds nj heights, even if one value was typed for all. The land
// blocks keep the numbering of the words: from 1, both ends included.
struct description {
  std::string out, cards, seiche;
  double seiche_amplitude = 0.0;
  int ni = 0, nj = 0;
  std::vector<double> dx, dy;
  plane depth;
  bool has_lat = false;
  plane lat;
  std::vector<cell_block> land;
  std::vector<bump> bumps;
  // Kept as text so that the card lines repeat each number exactly as it was typed.
  std::string x0 = "0", y0 = "0", angle = "0";
  std::string celltypes = "Grid/CellTypes", bathy = "Grid/Depth";
};

// Counts are read before sizes and blocks, because those are checked against ni and nj. Any word
// that cannot be used throws bad_description, so a returned description has passed every check
// here.
description parse(int argc, char** argv) {
  const description_words words = read_words(
      argc, argv, {"out", "ni", "nj", "dx", "dy", "depth", "lat", "x0", "y0", "angle", "celltypes", "bathy", "cards",
       "seiche"},
      {"land", "bump"});
  // Looking up an absent key with words[...] throws std::out_of_range, which main does not catch,
  // so the required keys are tested before their first use.
  for (const char* k : {"out", "ni", "nj", "dx", "dy", "depth"}) {
    if (!words.has(k)) throw bad_description{std::string("missing: ") + k};
  }

  description d;
  d.out = words["out"];
  if (d.out.empty()) throw bad_description{"out: no file name"};
  d.ni = count("ni", words["ni"]);
  d.nj = count("nj", words["nj"]);
  // The product is formed as long long because two counts that are each allowed, such as 100000
  // and 100000, overflow int. Past this test ni * nj fits the plain int used by write_grid and
  // write_seiche.
  if (static_cast<long long>(d.ni) * d.nj > 100000000) throw bad_description{"ni * nj: too many cells"};
  d.dx = sizes("dx", words["dx"], d.ni);
  d.dy = sizes("dy", words["dy"], d.nj);
  d.depth = field("depth", words["depth"]);
  if (words.has("lat")) {
    d.has_lat = true;
    d.lat = field("lat", words["lat"]);
  }
  for (const std::string& l : words.all("land")) d.land.push_back(parse_block("land", l, d.ni, d.nj));
  for (const std::string& b : words.all("bump")) d.bumps.push_back(bump_word(b));
  for (auto [key, target] : {std::pair{"x0", &d.x0}, {"y0", &d.y0}, {"angle", &d.angle}}) {
    if (words.has(key)) {
      // Called only for its throw on text that is not a finite number; the value is dropped and
      // the text is stored.
      number(key, words[key]);
      *target = words[key];
    }
  }
  if (words.has("celltypes")) d.celltypes = words["celltypes"];
  if (words.has("bathy")) d.bathy = words["bathy"];
  // Tested after the words are applied, so the path that will be used is the one checked, whether
  // typed or default.
  check_path("celltypes", d.celltypes);
  check_path("bathy", d.bathy);
  if (words.has("cards")) {
    d.cards = words["cards"];
    if (d.cards.empty()) throw bad_description{"cards: no file name"};
    if (d.cards == d.out) throw bad_description{"cards: the same file as out"};
  }
  if (words.has("seiche")) {
    const std::string& w = words["seiche"];
    // Split at the last comma, so the file name may hold commas itself: "a,b.dat,0.1" gives the
    // file "a,b.dat" and the amplitude 0.1.
    const auto comma = w.rfind(',');
    if (comma == std::string::npos || comma == 0) throw bad_description{"seiche: give FILE,A: " + w};
    d.seiche = w.substr(0, comma);
    d.seiche_amplitude = numbers("seiche", w.substr(comma + 1), 1)[0];
    // Needs d.cards to be settled already, so this block stays after the one for cards. Without
    // cards= that name is empty and cannot match, since the name here has at least one character.
    if (d.seiche == d.out || d.seiche == d.cards) throw bad_description{"seiche: the same file as out or cards"};
  }
  return d;
}

// Carries the file name, or the path inside the grid file, that main prints after "cannot write".
struct write_failure {
  std::string item;
};

// A negative status is a failure; 0 and above pass. The wide parameter takes both the int and the
// hid_t statuses used below.
void check(long long status, const std::string& item) {
  if (status < 0) throw write_failure{item};
}

// The group at `path`, created as a generic group unless it is there.
hid_t open_or_create_group(hid_t file, const std::string& path) {
  hid_t group = -1, status = -1;
  xur::nl_open_group(file, path, group, status);
  if (status >= 0) return group;
  xur::nl_create_generic_group(file, path, group, status);
  check(status, path);
  return group;
}

// Also closes the dataset and its property group in write_grid; a failed close counts as a failed
// write of the item.
void close_group(hid_t group, const std::string& item) {
  int status = 0;
  xur::nl_close_group(group, status);
  check(status, item);
}

// Computes every array before the file is created, then writes the depth dataset, the cell edges
// and the cell types in turn. A failure after the creation removes the file and passes the
// exception on to main.
void write_grid(const description& d) {
  const int ni = d.ni, nj = d.nj, n = ni * nj;

  // Cell edges and centres of the grid frame.
  std::vector<nl_real> coords_i(ni), coords_j(nj);
  std::vector<double> xc(ni), yc(nj);
  double edge = 0.0;
  // The centre is taken before the edge moves on. Two columns of width 10 give centres 5 and 15
  // and stored edges 10 and 20; the left edge at 0 is not stored. The sum runs in double and only
  // the stored copy is converted, so rounding does not build up in nl_real.
  for (int i = 0; i < ni; ++i) {
    xc[i] = edge + d.dx[i] / 2.0;
    edge += d.dx[i];
    coords_i[i] = static_cast<nl_real>(edge);
  }
  edge = 0.0;
  for (int j = 0; j < nj; ++j) {
    yc[j] = edge + d.dy[j] / 2.0;
    edge += d.dy[j];
    coords_j[j] = static_cast<nl_real>(edge);
  }

  std::vector<int> types(n, 1);
  std::vector<nl_real> depth(n), lats(n);
  for (int j = 0; j < nj; ++j) {
    for (int i = 0; i < ni; ++i) {
      // Depth is positive down, so each mound is subtracted. Mounds that overlap add up, and the
      // result may fall below 0, which puts the bed above the datum.
      double z = d.depth.at(xc[i], yc[j]);
      for (const bump& b : d.bumps) z -= b.at(xc[i], yc[j]);
      depth[i + j * ni] = static_cast<nl_real>(z);
      // Without lat= the plane is all zeros; the array is filled anyway but written only when
      // has_lat is set.
      lats[i + j * ni] = static_cast<nl_real>(d.lat.at(xc[i], yc[j]));
    }
  }
  // Blocks count from 1 and the array from 0, hence the - 1 on both indices: with ni = 20, cell
  // (3, 2) is element 2 + 1 * 20 = 22. Overlapping blocks do no harm, as they set the same 0. Land
  // cells keep their computed depth.
  for (const cell_block& b : d.land) {
    for (int j = b.j1; j <= b.j2; ++j) {
      for (int i = b.i1; i <= b.i2; ++i) types[(i - 1) + (j - 1) * ni] = 0;
    }
  }

  // The two cuts differ for deeper paths: "A/B/Types" puts the cell types in "A/B", while
  // "A/B/Depth" puts the edges in "A". For "Grid/..." both give "Grid".
  const std::string type_group = d.celltypes.substr(0, d.celltypes.rfind('/'));
  const std::string coord_group = d.bathy.substr(0, d.bathy.find('/'));

  hid_t file = -1, status = -1;
  xur::nl_create_file(d.out, 0, file, status);
  // Checked outside the try, so a file that could not be created is neither closed nor removed by
  // the handler below.
  check(status, d.out);
  try {
    int st = 0;
    const hid_t cg = open_or_create_group(file, coord_group);

    hid_t dataset = -1, ds_status = -1;
    xur::nl_create_scalar_dataset(file, d.bathy, "m", "Hours", -1, dataset, ds_status);
    check(ds_status, d.bathy);
    hid_t props = -1, p_status = -1;
    xur::nl_create_property_group(dataset, props, p_status);
    check(p_status, d.bathy + "/PROPERTIES");
    const nl_real null_value[1] = {-999.0f};
    xur::nl_write_property_float(props, "nullvalue", 1, null_value, -1, st);
    check(st, d.bathy + "/PROPERTIES/nullvalue");
    close_group(props, d.bathy + "/PROPERTIES");
    xur::nl_write_scalar_timestep_float(dataset, 0.0, n, depth, st);
    check(st, d.bathy + " (time step)");
    close_group(dataset, d.bathy);

    xur::nl_write_property_float(cg, "CoordsI", ni, coords_i, -1, st);
    check(st, coord_group + "/CoordsI");
    xur::nl_write_property_float(cg, "CoordsJ", nj, coords_j, -1, st);
    check(st, coord_group + "/CoordsJ");
    // Closed before the cell types' group is opened, which may be this same group.
    close_group(cg, coord_group);

    const hid_t tg = open_or_create_group(file, type_group);
    xur::nl_prop_write_int(tg, "CellTypes", n, types, -1, st);
    check(st, type_group + "/CellTypes");
    if (d.has_lat) {
      xur::nl_write_property_float(tg, "Lats", n, lats, -1, st);
      check(st, type_group + "/Lats");
    }
    close_group(tg, type_group);

    xur::nl_close_file(file, st);
    check(st, d.out);
  } catch (const write_failure&) {
    // A separate status that is not checked: the first failure is the one to report, and the bare
    // throw below passes it on unchanged.
    int st = 0;
    xur::nl_close_file(file, st);
    std::remove(d.out.c_str());  // our own incomplete file
    throw;
  }
}

// A card word; one with a blank in it is quoted.
std::string card_word(const std::string& w) {
  return w.find(' ') == std::string::npos ? w : "\"" + w + "\"";
}

// Writes the names and paths from the same description as write_grid, so the cards match the file
// just written. Origin and angle appear only here, since the grid file does not hold them.
void write_cards(const description& d) {
  std::string text = "GRID_FILE " + card_word(d.out) + "\n" +
                     "GRID_CELL_TYPES " + card_word(d.celltypes) + "\n" +
                     "BATHYMETRY_DATASET " + card_word(d.out) + " " + card_word(d.bathy) + "\n" +
                     "GRID_ORIGIN_X " + d.x0 + "\n" +
                     "GRID_ORIGIN_Y " + d.y0 + "\n" +
                     "GRID_ANGLE " + d.angle + "\n";
  // The path keeps the slash of the cell types' group: "Grid/CellTypes" gives "Grid/Lats", where
  // write_grid puts the latitudes.
  if (d.has_lat) {
    text += "CELL_LATITUDES " + card_word(d.out) + " " +
            card_word(d.celltypes.substr(0, d.celltypes.rfind('/') + 1) + "Lats") + "\n";
  }
  // Created exclusively: a file that appeared meanwhile is not replaced.
  std::FILE* f = std::fopen(d.cards.c_str(), "wx");
  if (f == nullptr) throw write_failure{d.cards};
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result matters too, because buffered text may fail to reach the disk only at the close.
  if (std::fclose(f) != 0 || !written) throw write_failure{d.cards};
}

// The level A cos(pi x / L) in the ASCII dataset layout, one value a line
// for every cell (I fastest, land cells too: the reader maps the full grid).
void write_seiche(const description& d) {
  double length = 0.0;
  for (double w : d.dx) length += w;
  std::FILE* f = std::fopen(d.seiche.c_str(), "wx");
  if (f == nullptr) throw write_failure{d.seiche};
  const int n = d.ni * d.nj;
  // fprintf returns a negative number on an error. The flag then ends both loops and skips the
  // closing line, and the failure is thrown only after the file is closed.
  bool written = std::fprintf(f, "DATASET\nOBJTYPE \"grid2d\"\nBEGSCL\nND %d\nNC %d\nNAME \"Water_Elevation\"\nTS 0 0.0\n",
                              n, n) > 0;
  for (int j = 0; j < d.nj && written; ++j) {
    // Starts again at 0 for each row, as the centres are summed up along i in the same way as in
    // write_grid.
    double x = 0.0;
    for (int i = 0; i < d.ni && written; ++i) {
      const double xc = x + d.dx[i] / 2.0;
      x += d.dx[i];
      written = std::fprintf(f, "%.7f\n", d.seiche_amplitude * std::cos(M_PI * xc / length)) > 0;
    }
  }
  written = written && std::fprintf(f, "ENDDS\n") > 0;
  if (std::fclose(f) != 0 || !written) throw write_failure{d.seiche};
}

}  // namespace

int main(int argc, char** argv) {
  if (help_wanted(argc, argv)) return print_help(help);
  // Asked before parse, whose list of keys has neither mesh nor tel and would refuse them as
  // unknown.
  if (xur::tools::mesh_wanted(argc, argv)) return xur::tools::make_mesh(argc, argv);
  if (xur::tools::tel_wanted(argc, argv)) return xur::tools::make_tel(argc, argv);
  description d;
  try {
    d = parse(argc, argv);
  } catch (const bad_description& e) {
    std::cerr << "make_cartesian_grid: " << e.why << "\n" << usage << "\n";
    return 2;
  }
  // All names are tested before anything is written, so a name already taken by the second or
  // third file does not leave a new grid behind. Empty names belong to files that were not asked
  // for.
  for (const std::string* name : {&d.out, &d.cards, &d.seiche}) {
    if (!name->empty() && exists(*name)) {
      std::cerr << "make_cartesian_grid: " << *name << " exists; it is not replaced\n";
      return 1;
    }
  }
  try {
    write_grid(d);
    if (!d.cards.empty()) write_cards(d);
    if (!d.seiche.empty()) write_seiche(d);
  } catch (const write_failure& e) {
    std::cerr << "make_cartesian_grid: cannot write " << e.item << "\n";
    return 1;
  }
  return 0;
}
