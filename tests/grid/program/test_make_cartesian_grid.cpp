// The fixture tool make_cartesian_grid: its file layout, checked with h5py
// and h5dump, its card lines, its refusals, and runs of the program and of
// the grid reader on what it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "grid/geometry_cartesian.h"
#include "grid/grid_cards.h"
#include "grid/grid_reader.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/test_support.h"

namespace {

using xur::test::has_line;
using xur::test::read_file;
using xur::test::run_program;
using xur::test::run_result;
using xur::test::scratch_dir;
using xur::test::split_lines;
using xur::test::trimmed_lines;

// Runs the tool with `cwd` as its working directory, so relative names such as out=g.h5 land in
// the test's scratch directory. It returns the result unchecked because many callers expect a
// refusal; those that need the files must assert status 0 themselves.
run_result make_grid(const std::vector<std::string>& words, const std::string& cwd) {
  std::vector<std::string> argv = {XUR_MAKE_CARTESIAN_GRID};
  argv.insert(argv.end(), words.begin(), words.end());
  return run_program(argv, cwd);
}

// Shared by the program run and the h5dump test. Of the 20 x 10 = 200 cells, land=1:3,1:10 takes
// columns 1 to 3 in all ten rows, which leaves 170 active. The depth is 2 + 0.01 x.
const std::vector<std::string> bay = {"out=bay_grid.h5",   "ni=20",       "nj=10",        "dx=10",
                                      "dy=10",             "land=1:3,1:10", "depth=plane:2,0.01,0",
                                      "x0=500000",         "y0=3300000",  "angle=30",     "cards=bay.cards"};

TEST(MakeCartesianGrid, BayGridRunsThroughTheProgram) {
  scratch_dir dir("bayrun");
  const auto made = make_grid(bay, dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  // The tool's cards describe only the grid, so the timing cards and END_PARAMETERS are appended
  // to make a complete card file.
  dir.write("bay.xrcards", read_file(dir.file("bay.cards")) + "HYDRO_TIMESTEP 60\nDURATION_RUN 0\nEND_PARAMETERS\n");
  const auto r = run_program({xur::test::program_path(), "bay.xrcards"}, dir.path());
  const auto lines = trimmed_lines(r.output);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(has_line(lines, "Reading Grid")) << r.output;
  EXPECT_TRUE(has_line(lines, "  Orientation:                  330.000 deg")) << r.output;
  // The total counts ghost cells too. The water is a block of 17 x 10 cells with 2 (17 + 10) = 54
  // open faces, one ghost behind each: 170 + 54 = 224.
  EXPECT_TRUE(has_line(lines, "  Total cells:                     224")) << r.output;
  EXPECT_TRUE(has_line(lines, "  Active cells:                    170")) << r.output;
  EXPECT_TRUE(has_line(lines, "  END OF SIMULATION")) << r.output;
}

TEST(MakeCartesianGrid, GridStopsEndTheRunWithStatusOne) {
  struct row {
    std::vector<std::string> grid;  // tool words; none: no grid file
    std::vector<std::string> expected;
  };
  // The one active cell at column 3, row 4 of a 5 by 5 grid.
  const std::vector<row> rows = {
      {{}, {"ERROR: Problem reading grid file:", "g.h5"}},
      {{"out=g.h5", "ni=5", "nj=5", "dx=1", "dy=1", "depth=const:1", "land=1:5,1:3", "land=1:5,5:5", "land=1:2,4:4",
        "land=4:5,4:4", "cards=g.cards"},
       {"ERROR: Invalid ocean cell at:", "i=     3 j=     4"}},
  };
  // Each row gets its own directory, since the tool refuses to replace a g.h5 left by another row.
  for (const row& t : rows) {
    scratch_dir dir("gridstop");
    // These cards serve the row without tool words: they name a g.h5 that does not exist in the
    // directory, which is the failure it expects.
    std::string cards = "GRID_FILE g.h5\nGRID_CELL_TYPES Grid/CellTypes\nBATHYMETRY_DATASET g.h5 Grid/Depth\n";
    if (!t.grid.empty()) {
      ASSERT_EQ(make_grid(t.grid, dir.path()).status, 0);
      // For a grid that was made, the tool's own cards replace the ones above. The land words
      // cover rows 1 to 3 and 5 whole and row 4 except column 3, so the cell at (3, 4) has no
      // active neighbour.
      cards = read_file(dir.file("g.cards"));
    }
    dir.write("case.xrcards", cards + "END_PARAMETERS\n");
    const auto r = run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(r.status, 1) << r.output;
    auto lines = trimmed_lines(r.output);
    // The expected lines must be adjacent: std::search finds them only as an unbroken run, so the
    // detail line has to follow its error line directly.
    auto at = std::search(lines.begin(), lines.end(), t.expected.begin(), t.expected.end());
    EXPECT_NE(at, lines.end()) << r.output;
    // The diagnostic file is searched for the same run of lines, so both outputs have to explain
    // the stop.
    lines = trimmed_lines(read_file(dir.file("XUR_DIAG.txt")));
    EXPECT_NE(std::search(lines.begin(), lines.end(), t.expected.begin(), t.expected.end()), lines.end());
  }
}

TEST(MakeCartesianGrid, BayGridShapesInH5dump) {
  // A machine without h5dump skips this test instead of failing it.
  if (!xur::test::have_tool("h5dump")) GTEST_SKIP() << "no h5dump";
  scratch_dir dir("baydump");
  ASSERT_EQ(make_grid(bay, dir.path()).status, 0);
  // The -H option prints only the headers, so the dump holds types and shapes but no values.
  const auto dump = xur::test::run_shell("h5dump -H bay_grid.h5", dir.path());
  ASSERT_EQ(dump.status, 0) << dump.output;
  // Each dataset and the first dataspace after it.
  const std::vector<std::pair<std::string, std::string>> shapes = {
      {"DATASET \"CellTypes\"", "( 200 ) / ( 200 )"},
      {"DATASET \"CoordsI\"", "( 20 ) / ( 20 )"},
      {"DATASET \"CoordsJ\"", "( 10 ) / ( 10 )"},
      {"DATASET \"Values\"", "( 1, 200 ) / ( H5S_UNLIMITED, 200 )"},
  };
  // The text from the first DATASPACE after a dataset's name to the end of that line is compared
  // whole, so both the current and the maximum size count. Values is one time by 200 cells, with
  // room for more times; the other datasets are fixed in size.
  for (const auto& [name, shape] : shapes) {
    const auto at = dump.output.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    const auto space = dump.output.find("DATASPACE", at);
    EXPECT_EQ(dump.output.substr(space, dump.output.find('\n', space) - space),
              "DATASPACE  SIMPLE { " + shape + " }")
        << name;
  }
  // The depth is a group that contains Values, not a plain dataset.
  EXPECT_NE(dump.output.find("GROUP \"Depth\""), std::string::npos);
}

TEST(MakeCartesianGrid, LayoutAndCardLines) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "no python3 with h5py";
  scratch_dir dir("layout");
  // A list after dx= or dy= gives one size per column or row. land=3:3,1:1 makes column 3 of row 1
  // land, which is the third cell because columns run fastest.
  const auto made = make_grid({"out=g.h5", "ni=3", "nj=2", "dx=10,20,5", "dy=4,6", "depth=plane:1,0.1,0.2",
                               "land=3:3,1:1", "lat=plane:30,0.001,0", "cards=g.cards", "angle=12.5"},
                              dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  // Without x0= and y0= the origin cards are written as 0, and the lat= word adds the
  // CELL_LATITUDES card at the end.
  EXPECT_EQ(read_file(dir.file("g.cards")),
            "GRID_FILE g.h5\nGRID_CELL_TYPES Grid/CellTypes\nBATHYMETRY_DATASET g.h5 Grid/Depth\n"
            "GRID_ORIGIN_X 0\nGRID_ORIGIN_Y 0\nGRID_ANGLE 12.5\nCELL_LATITUDES g.h5 Grid/Lats\n");

  // The script prints one line per item, led by a label, so the whole layout can be compared as a
  // list of strings. Its text() unwraps arrays of one element and decodes bytes, so an attribute
  // prints the same whether h5py hands it over as a scalar or an array.
  dir.write("show.py", R"(import h5py
def text(a):
    if hasattr(a, 'shape') and a.shape == (1,):
        a = a[0]
    return a.decode() if isinstance(a, bytes) else str(a)
def row(name, v):
    print(name + ' ' + ' '.join(text(x) for x in v))
with h5py.File('g.h5', 'r') as f:
    row('root', sorted(f.keys()))
    row('filetype', [f['File Type'][0], f['File Type'].dtype.itemsize, f['File Version'].dtype, f['File Version'][0]])
    g = f['Grid']
    row('grid', [text(g.attrs['Grouptype'])] + sorted(g.keys()))
    row('celltypes', [g['CellTypes'].dtype] + list(g['CellTypes'][:]))
    row('coordsi', [g['CoordsI'].dtype] + ['%g' % x for x in g['CoordsI'][:]])
    row('coordsj', ['%g' % x for x in g['CoordsJ'][:]])
    row('lats', [g['Lats'].dtype] + ['%.4f' % x for x in g['Lats'][:]])
    d = g['Depth']
    row('depth', [text(d.attrs[a]) for a in ('Grouptype', 'TimeUnits', 'DatasetUnits')] + [d.attrs['DatasetCompression'][0], d.attrs['Data Type'][0]])
    row('times', d['Times'][:])
    row('values', [d['Values'].shape] + ['%.4f' % x for x in d['Values'][0]])
    row('null', d['PROPERTIES']['nullvalue'][:])
)");
  const auto shown = xur::test::run_shell(std::string(xur::test::python3) + " show.py", dir.path());
  ASSERT_EQ(shown.status, 0) << shown.output;
  // Centres x = 5, 20, 32.5 and y = 2, 7: depth 1 + 0.1 x + 0.2 y.
  EXPECT_EQ(split_lines(shown.output),
            (std::vector<std::string>{
                "root File Type File Version Grid",
                "filetype Nolu 5 float32 2.0",
                "grid Generic CellTypes CoordsI CoordsJ Depth Lats",
                "celltypes int32 1 1 0 1 1 1",
                "coordsi float32 10 30 35",
                "coordsj 4 10",
                "lats float32 30.0050 30.0200 30.0325 30.0050 30.0200 30.0325",
                "depth DATASET SCALAR Hours m -1 0",
                "times 0.0",
                "values (1, 6) 1.9000 3.4000 4.6500 2.9000 4.4000 5.6500",
                "null -999.0",
            }));
}

TEST(MakeCartesianGrid, OtherPathsAreWhereTheReaderLooks) {
  scratch_dir dir("paths");
  // The two datasets sit in nested groups away from the default Grid group, one path for the cell
  // types and one for the depth.
  const auto made = make_grid({"out=g.h5", "ni=4", "nj=3", "dx=2", "dy=3", "depth=const:7", "land=4:4,3:3",
                               "celltypes=Types/Sub/CellTypes", "bathy=Bathy/Set/Depth", "cards=g.cards"},
                              dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_NE(read_file(dir.file("g.cards")).find("BATHYMETRY_DATASET g.h5 Bathy/Set/Depth\n"), std::string::npos);

  // The reader is called in this process rather than through the program, so the grid record
  // itself can be examined.
  xur::test::captured_run cap("paths");
  auto& run = cap.run;
  // The defaults go in first; the file and the two paths set after them are what the reader then
  // sees.
  xur::grid_default(*run);
  run->files.grid_file = dir.file("g.h5");
  run->grid.cell_types_path = "Types/Sub/CellTypes";
  run->grid.depth_dataset_path = "Bathy/Set/Depth";
  // The reader has to run before the geometry routine, which works on the record that the reader
  // has filled.
  xur::read_grid_nolu(*run);
  xur::geometry_cartesian(*run);
  const auto& g = run->geometry;
  // Only the last of the 4 x 3 = 12 cells is land, so cells 1 to 11 keep their file numbers as
  // active numbers and cell 12 maps to 0.
  EXPECT_EQ(g.ncells, 11);
  EXPECT_EQ(g.full2active(12), 0);
  EXPECT_EQ(g.x(11), 5.0f);  // column 3, row 3
  // Cells are 2 wide and 3 high, so the centre of column 3, row 3 is at (2.5 x 2, 2.5 x 3) = (5,
  // 7.5).
  EXPECT_EQ(g.y(11), 7.5f);
  // The bed level is the depth with its sign turned: depth 7 gives -7.
  EXPECT_EQ(g.zb(1), -7.0f);
  // Every cell has the area 2 x 3 = 6, so the mean is exact.
  EXPECT_EQ(g.area_mean, 6.0f);
}

TEST(MakeCartesianGrid, BadDescriptionsPrintTheUsage) {
  // Apart from the empty one, each row spoils a valid description in one place: a missing word, a
  // size list of the wrong length, a zero or unreadable number, a range outside the grid or
  // reversed, a path without a group or with a leading slash, an unknown word, a repeated word, or
  // one name for both output files.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1"},  // no out
      {"out=g.h5", "ni=0", "nj=2", "dx=1", "dy=1", "depth=const:1"},
      {"out=g.h5", "ni=3", "nj=2", "dx=1,2", "dy=1", "depth=const:1"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1,0", "dy=1", "depth=const:1"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=x", "depth=const:1"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=slope:1"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=plane:1,2"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "land=1:3,1:1"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "land=2:1,1:1"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "lat=const:"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "angle=north"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "celltypes=CellTypes"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "bathy=/Grid/Depth"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "size=3"},
      {"out=g.h5", "ni=2", "ni=3", "nj=2", "dx=1", "dy=1", "depth=const:1"},
      {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "cards=g.h5"},
  };
  // One directory serves all rows, because no refused description may leave a file behind.
  scratch_dir dir("usage");
  for (const auto& words : cases) {
    std::string joined;
    for (const auto& w : words) joined += w + " ";
    SCOPED_TRACE(joined);
    const auto r = make_grid(words, dir.path());
    // Status 2 means the description is wrong; a refusal to replace an existing file ends with
    // status 1 instead.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("usage: make_cartesian_grid out=FILE"), std::string::npos) << r.output;
    EXPECT_FALSE(xur::test::file_exists(dir.file("g.h5")));
  }
}

TEST(MakeCartesianGrid, ExistingFilesAreNotReplaced) {
  scratch_dir dir("exists");
  const std::vector<std::string> words = {"out=g.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "cards=g.cards"};
  dir.write("g.h5", "someone's file\n");
  // The grid file is in the way here. It must keep its content, and the cards must not appear
  // either.
  auto r = make_grid(words, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(dir.file("g.h5")), "someone's file\n");
  EXPECT_FALSE(xur::test::file_exists(dir.file("g.cards")));

  scratch_dir dir2("exists");
  dir2.write("g.cards", "someone's cards\n");
  // Now only the cards file is in the way, and the grid must not be written: the tool may not
  // leave one half of the pair.
  r = make_grid(words, dir2.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(dir2.file("g.cards")), "someone's cards\n");
  EXPECT_FALSE(xur::test::file_exists(dir2.file("g.h5")));
}

TEST(MakeCartesianGrid, MeshForm) {
  scratch_dir dir("mesh");
  const auto r = make_grid({"mesh=m.2dm", "ni=4", "nj=3", "dx=10", "dy=10,20,10", "depth=plane:2,0.1,0", "tri=2:3,1:3",
                            "land=4:4,3:3", "nodestring=south", "nodestring=west", "cards=m.cards"},
                           dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(read_file(dir.file("m.cards")), "GRID_FILE m.2dm\n");
  const auto lines = split_lines(read_file(dir.file("m.2dm")));
  int quads = 0, triangles = 0, nodes = 0;
  // Each comparison adds 0 or 1, so the three sums count the lines by their leading card name.
  for (const auto& l : lines) {
    quads += l.rfind("E4Q ", 0) == 0;
    triangles += l.rfind("E3T ", 0) == 0;
    nodes += l.rfind("ND ", 0) == 0;
  }
  EXPECT_EQ(quads, 5);  // columns 1 and 4 of three rows, less the land cell
  // Columns 2 and 3 in three rows are 6 split cells, two triangles each.
  EXPECT_EQ(triangles, 12);
  EXPECT_EQ(nodes, 19);  // the land cell's upper right corner is no element's
  // Counter-clockwise corners from the lower left; a split cell's two
  // triangles share its lower-left to upper-right diagonal. Nodes number the
  // corners of water cells row by row; their depth is the plane's there.
  EXPECT_TRUE(has_line(lines, "E4Q 1 1 2 7 6 1"));
  // Elements share one numbering: the quadrilateral of cell 1 is element 1, and cell 2 yields
  // elements 2 and 3, which both use the diagonal from node 2 to node 8.
  EXPECT_TRUE(has_line(lines, "E3T 2 2 3 8 1"));
  EXPECT_TRUE(has_line(lines, "E3T 3 2 8 7 1"));
  // With five nodes in a row, node 14 is the fourth of the third row: x = 30, y = 10 + 20 = 30,
  // depth 2 + 0.1 x 30 = 5.
  EXPECT_TRUE(has_line(lines, "ND 14 30 30 5"));
  EXPECT_TRUE(has_line(lines, "ND 19 30 40 5"));
  for (const auto& l : lines) EXPECT_NE(l.rfind("ND 20 ", 0), 0u) << l;
  // The minus sign on the last node ends a string. South runs along nodes 1 to 5; west takes the
  // first node of each row, five apart.
  EXPECT_TRUE(has_line(lines, "NS 1 2 3 4 -5"));
  EXPECT_TRUE(has_line(lines, "NS 1 6 11 -16"));

  // A side of more than ten nodes runs over two lines.
  const auto wide = make_grid({"mesh=w.2dm", "ni=12", "nj=1", "dx=1", "dy=1", "depth=const:1", "nodestring=north"},
                              dir.path());
  ASSERT_EQ(wide.status, 0) << wide.output;
  const auto wlines = split_lines(read_file(dir.file("w.2dm")));
  // Twelve columns have 13 nodes in a row, so the north side is nodes 14 to 26: ten on the first
  // line and three on the next, with the minus sign only at the very end.
  EXPECT_TRUE(has_line(wlines, "NS 14 15 16 17 18 19 20 21 22 23"));
  EXPECT_TRUE(has_line(wlines, "NS 24 25 -26"));

  // A string along part of a side, beside land: the east edge of row 2.
  const auto part = make_grid({"mesh=p.2dm", "ni=2", "nj=3", "dx=1", "dy=1", "depth=const:1", "land=2:2,1:1",
                               "land=2:2,3:3", "nodestring=east,2:2", "nodestring=west,1:3"},
                              dir.path());
  ASSERT_EQ(part.status, 0) << part.output;
  const auto plines = split_lines(read_file(dir.file("p.2dm")));
  // The corner right of land cell (2, 1) on the bottom row belongs to no water cell and gets no
  // number. The rows therefore start at nodes 1, 3, 6 and 9, and the east edge of row 2 runs from
  // node 5 to node 8.
  EXPECT_TRUE(has_line(plines, "NS 5 -8"));
  EXPECT_TRUE(has_line(plines, "NS 1 3 6 -9"));

  // The rows cover a missing depth, node strings along land, outside rows 1 to 3, reversed or
  // malformed, a wrong file ending, two output forms at once, a split range beyond the grid, an
  // unknown side, and a grid with no water left.
  const std::vector<std::vector<std::string>> bad = {
      {"mesh=b.2dm", "ni=2", "nj=2", "dx=1", "dy=1"},
      {"mesh=b.2dm", "ni=2", "nj=3", "dx=1", "dy=1", "depth=const:1", "land=2:2,1:1", "nodestring=east,1:2"},
      {"mesh=b.2dm", "ni=2", "nj=3", "dx=1", "dy=1", "depth=const:1", "nodestring=east,0:2"},
      {"mesh=b.2dm", "ni=2", "nj=3", "dx=1", "dy=1", "depth=const:1", "nodestring=east,2:4"},
      {"mesh=b.2dm", "ni=2", "nj=3", "dx=1", "dy=1", "depth=const:1", "nodestring=east,3:2"},
      {"mesh=b.2dm", "ni=2", "nj=3", "dx=1", "dy=1", "depth=const:1", "nodestring=south,2"},
      {"mesh=b.2dm", "ni=2", "nj=3", "dx=1", "dy=1", "depth=const:1", "nodestring=south,1:2x"},
      {"mesh=b.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1"},
      {"mesh=b.2dm", "out=b.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1"},
      {"mesh=b.2dm", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "tri=1:3,1:1"},
      {"mesh=b.2dm", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "nodestring=up"},
      {"mesh=b.2dm", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "land=1:2,1:2"},
      // A node string along a side that land cells touch.
      {"mesh=b.2dm", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "land=2:2,1:1", "nodestring=south"},
  };
  for (const auto& words : bad) {
    SCOPED_TRACE(words[0] + " " + words.back());
    const auto b = make_grid(words, dir.path());
    EXPECT_EQ(b.status, 2);
    EXPECT_NE(b.output.find("usage: make_cartesian_grid mesh=NAME.2dm"), std::string::npos) << b.output;
    EXPECT_FALSE(xur::test::file_exists(dir.file("b.2dm")));
  }
  // An existing mesh is not replaced.
  EXPECT_EQ(make_grid({"mesh=m.2dm", "ni=1", "nj=1", "dx=1", "dy=1", "depth=const:1"}, dir.path()).status, 1);
  // A mesh of one cell would have only four nodes, so finding nodes 7 and 6 in element 1 shows
  // that the first mesh is still there.
  EXPECT_TRUE(has_line(split_lines(read_file(dir.file("m.2dm"))), "E4Q 1 1 2 7 6 1"));
}

// The telescoping form: 4 x 3 cells of 10 m whose cell (2, 2) is four cells
// of 5 m. Records follow the cells, i fastest, a refined cell giving four
// (south-west, south-east, north-west, north-east): (1, 2) is record 5, the
// quarters 6 to 9. The side that two quarters share with a coarse cell
// names both, clockwise round the coarse cell; the program reads the file
// as 15 cells, of which the four coarse cells round the refined one and
// the four quarters are joint cells, and 14 ghosts, one outside every
// outer side of a coarse cell.
TEST(MakeCartesianGrid, TelescopingForm) {
  scratch_dir dir("tel");
  const auto r = make_grid({"tel=t.tel", "ni=4", "nj=3", "dx=10", "dy=10", "depth=plane:2,0.1,0", "refine=2:2,2:2",
                            "cellstring=west", "cellstring=north", "bid=t.bid", "cards=t.cards"},
                           dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(read_file(dir.file("t.cards")), "TELESCOPING_FILE t.tel\n");
  // The file starts with the number of strings; each string then gives its cell count and its
  // record numbers. West is the first record of each row (1, 5, 12) and north is the whole top row
  // (12 to 15).
  EXPECT_EQ(read_file(dir.file("t.bid")), "2\n3\n1 5 12\n4\n12 13 14 15\n");
  const auto lines = split_lines(read_file(dir.file("t.tel")));
  // Two header lines come before the 15 records, so record n is lines[2 + n - 1]. The last number
  // of the second header line is the record count.
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[1], "0 0 0 15");
  // id, centre, size, neighbours north (west, east half), east (north,
  // south half), south (east, west half), west (south, north half), depth.
  EXPECT_EQ(lines[2 + 1], "2 15 5 10 10 6 7 3 0 0 0 1 0 3.5");
  // Cell (1, 2) has two quarters to its east, the north-west one (8) before the south-west one
  // (6). A 0 means no neighbour on that half or side.
  EXPECT_EQ(lines[2 + 4], "5 5 15 10 10 12 0 8 6 1 0 0 0 2.5");
  // A quarter names one neighbour per side: two sister quarters (8 and 7) and two coarse cells (2
  // and 5). Its depth is taken at its own centre, 2 + 0.1 x 12.5 = 3.25.
  EXPECT_EQ(lines[2 + 5], "6 12.5 12.5 5 5 8 0 7 0 2 0 5 0 3.25");
  EXPECT_EQ(lines[2 + 8], "9 17.5 17.5 5 5 13 0 10 0 7 0 8 0 3.75");
  // On the west side the order turns round: the south-east quarter (7) comes before the north-east
  // one (9).
  EXPECT_EQ(lines[2 + 9], "10 25 15 10 10 14 0 11 0 3 0 7 9 4.5");
  EXPECT_EQ(lines[2 + 13], "14 25 25 10 10 0 0 15 0 10 0 13 0 4.5");

  // The grid is named by its TELESCOPING_FILE card alone, without a GRID_FILE card.
  dir.write("t.xrcards", read_file(dir.file("t.cards")) + "HYDRO_TIMESTEP 60\nDURATION_RUN 0\nEND_PARAMETERS\n");
  const auto run = run_program({xur::test::program_path(), "t.xrcards"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.output;
  const auto out = trimmed_lines(run.output);
  for (const char* l : {"  Telescoping:                  ON", "  Total cells:                      29",
                        "  Active cells:                     15", "  Regular cells:                    7",
                        "  Joint cells:                      8"}) {
    EXPECT_TRUE(has_line(out, l)) << l << "\n" << run.output;
  }

  // In order: no depth, a wrong file ending, a cell string without a bid= file to hold it, an
  // unknown side, a string along a side that is all land, and a coarse cell with quarters all
  // round.
  const std::vector<std::vector<std::string>> bad = {
      {"tel=b.tel", "ni=2", "nj=2", "dx=1", "dy=1"},
      {"tel=b.2dm", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1"},
      {"tel=b.tel", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "cellstring=west"},
      {"tel=b.tel", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "cellstring=up", "bid=b.bid"},
      {"tel=b.tel", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", "land=1:1,1:2", "cellstring=west", "bid=b.bid"},
      // The middle cell would border quarters on all four sides.
      {"tel=b.tel", "ni=3", "nj=3", "dx=1", "dy=1", "depth=const:1", "refine=1:3,1:1", "refine=1:3,3:3",
       "refine=1:1,2:2", "refine=3:3,2:2"},
  };
  for (const auto& words : bad) {
    SCOPED_TRACE(words[0] + " " + words.back());
    const auto b = make_grid(words, dir.path());
    EXPECT_EQ(b.status, 2);
    EXPECT_NE(b.output.find("usage: make_cartesian_grid tel=NAME.tel"), std::string::npos) << b.output;
    EXPECT_FALSE(xur::test::file_exists(dir.file("b.tel")));
  }
  // The existing t.tel makes this a refusal with status 1, although the description itself is
  // valid.
  EXPECT_EQ(make_grid({"tel=t.tel", "ni=1", "nj=1", "dx=1", "dy=1", "depth=const:1"}, dir.path()).status, 1);
}

}  // namespace

// Mounds on the bed: H (1 + cos(pi d / R)) / 2 shallower within R of the
// centre, summed where they overlap; a bad mound prints the usage.
TEST(MakeCartesianGrid, BumpsRaiseTheBedAsCosineMounds) {
  // The depths are read back through h5py, so the test is skipped where that is missing.
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "no python3 with h5py";
  scratch_dir dir("bumps");
  // Centres x = 5 .. 45: distances 20, 10, 0, 10, 20 from the first mound,
  // the last cell at the centre of the second.
  const auto made = make_grid({"out=g.h5", "ni=5", "nj=1", "dx=10", "dy=10", "depth=const:5", "bump=25,5,20,2",
                               "bump=45,5,5,1"},
                              dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  // The script prints the depths of the first and only time on one line, in cell order.
  dir.write("show.py",
            "import h5py\nwith h5py.File('g.h5', 'r') as f:\n"
            "    print(' '.join('%.4f' % x for x in f['Grid/Depth/Values'][0]))\n");
  const auto shown = xur::test::run_shell(std::string(xur::test::python3) + " show.py", dir.path());
  ASSERT_EQ(shown.status, 0) << shown.output;
  // The first mound (H = 2, R = 20) takes off 2 at its centre, 2 (1 + cos(pi / 2)) / 2 = 1 at
  // distance 10 and nothing at 20. The last cell loses 1 to the second mound only, whose radius of
  // 5 does not reach the cell beside it.
  EXPECT_EQ(split_lines(shown.output), (std::vector<std::string>{"5.0000 4.0000 3.0000 4.0000 4.0000"}));
  // A mound needs four numbers and a radius above zero; these have three numbers, a zero radius
  // and a radius that is no number.
  for (const char* bad : {"bump=1,2,3", "bump=1,2,0,1", "bump=1,2,x,1"}) {
    SCOPED_TRACE(bad);
    const auto r = make_grid({"out=b.h5", "ni=2", "nj=2", "dx=1", "dy=1", "depth=const:1", bad}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("usage: make_cartesian_grid out=FILE"), std::string::npos) << r.output;
  }
}
