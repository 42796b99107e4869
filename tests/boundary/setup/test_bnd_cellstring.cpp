// Boundary ID files: cell strings of text and model data files paired with
// their open faces on a 5 x 7 grid, node strings of a mesh made by the
// fixture tool, and the stops for bad files and IDs.
//
// On the 5 x 7 grid cell (I, J) is (J - 1) 5 + I and face k points 1 north,
// 2 east, 3 south, 4 west.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "boundary/setup/bnd_cellstring.h"
#include "datafile/model_side/nl_model_side.h"
#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

using pairs = std::vector<std::pair<int, int>>;

struct BndCellstring : flow_run_fixture {
  void grid57() {
    cards({"ni=5", "nj=7", "dx=100", "dy=100", "depth=const:5"}, "HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
    flow_startup(*run);
  }
  // The mesh of 4 x 3 cells of 10 m whose columns 2 and 3 are triangles,
  // with the south and the west side as node strings 1 and 2.
  void mesh() {
    const auto r = test::run_program({XUR_MAKE_CARTESIAN_GRID, "mesh=m.2dm", "ni=4", "nj=3", "dx=10", "dy=10",
                                      "depth=const:2", "tri=2:3,1:3", "nodestring=south", "nodestring=west",
                                      "cards=m.cards"},
                                     dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
    dir.write("case.xrcards", test::read_file(dir.file("m.cards")) + "HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
    flow_startup(*run);
  }
  pairs read(const std::string& file, const std::string& path, int kind, int id) {
    int n = -1;
    attached<array1<int>> cells, faces;
    read_bnd_cellstring(*run, dir.file(file), path, kind, id, n, cells, faces);
    pairs out;
    EXPECT_EQ(cells->size(), n);
    EXPECT_EQ(faces->size(), n);
    for (int k = 1; k <= n; ++k) out.emplace_back((*cells)(k), (*faces)(k));
    return out;
  }
  // The run stops with `expected` among its console lines.
  void stops(const std::string& file, const std::string& path, int kind, int id,
             const std::vector<std::string>& expected) {
    console.out.str("");
    EXPECT_THROW(read(file, path, kind, id), fatal_stop) << file << " " << id;
    EXPECT_TRUE(console_has(expected)) << console.out.str();
  }
  // A one-string text file.
  void one(const std::string& file, const std::string& cells) { dir.write(file, "1\n" + cells + "\n"); }
};

TEST_F(BndCellstring, CellStringsTakeTheirOpenFaces) {
  grid57();
  struct {
    const char* count_and_cells;
    pairs expected;
  } cases[] = {
      {"5\n6 11 16 21 26", {{6, 4}, {11, 4}, {16, 4}, {21, 4}, {26, 4}}},
      // A corner cell at the start keeps only the face its neighbour opens.
      {"5\n1 6 11 16 21", {{1, 4}, {6, 4}, {11, 4}, {16, 4}, {21, 4}}},
      {"1\n26", {{26, 4}}},
      {"1\n1", {{1, 3}, {1, 4}}},
      // A middle corner cell stands twice.
      {"5\n11 6 1 2 3", {{11, 4}, {6, 4}, {1, 3}, {1, 4}, {2, 3}, {3, 3}}},
      // The string turns at its second cell: cell 6 is not open to the
      // south, so it keeps only its west face.
      {"4\n6 1 2 3", {{6, 4}, {1, 3}, {1, 4}, {2, 3}, {3, 3}}},
      {"3\n2 3 4", {{2, 3}, {3, 3}, {4, 3}}},
      {"0", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count_and_cells);
    dir.write("s.bid", std::string("1\n") + c.count_and_cells + "\n");
    EXPECT_EQ(read("s.bid", "1", 1, 1), c.expected);
  }
}

TEST_F(BndCellstring, TextFilesWithSeveralStrings) {
  grid57();
  dir.write("bnd.bid",
            "3 strings\n"
            "5 cells of the west side\n6 11\n16 21\n26\n"
            "4 cells\n10 15 20 25 and the rest is ignored\n"
            "3\n2 3 4\n");
  EXPECT_EQ(read("bnd.bid", "", 1, 2), (pairs{{10, 2}, {15, 2}, {20, 2}, {25, 2}}));
  // ID 0 takes the ID written as the path.
  EXPECT_EQ(read("bnd.bid", "3", 1, 0), (pairs{{2, 3}, {3, 3}, {4, 3}}));
  stops("bnd.bid", "", 1, 4,
        {"ERROR: Boundary ID number is larger than the number of", "  strings in the Boundary ID File:",
         dir.file("bnd.bid")});
}

// A byte-order mark that an editor put before the first line is dropped,
// as from the card file: the file reads as the same file without it.
TEST_F(BndCellstring, ByteOrderMarkOfATextFileIsDropped) {
  grid57();
  const std::string text = "2\n5\n6 11 16 21 26\n3\n2 3 4\n";
  dir.write("plain.bid", text);
  dir.write("marked.bid", "\xEF\xBB\xBF" + text);
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    const pairs plain = read("plain.bid", "", 1, id);
    EXPECT_EQ(plain.size(), id == 1 ? 5u : 3u);
    EXPECT_EQ(read("marked.bid", "", 1, id), plain);
  }
}

// A node string names mesh nodes: on a grid without nodes it stops saying
// so and naming the card that the grid takes, rather than with a count of
// entries that the grid's zero nodes cannot hold.
TEST_F(BndCellstring, NodeStringsOnAGridWithoutNodesStop) {
  grid57();
  dir.write("w.bid", "1\n5\n6 11 16 21 26\n");
  stops("w.bid", "", 2, 1,
        {"ERROR: Node strings belong to meshes: the grid of this run is Cartesian",
         "  Boundary ID file: " + dir.file("w.bid"), "  A Cartesian grid takes CELLSTRING with the numbers of its cells"});
  // The same file as a cell string reads.
  EXPECT_EQ(read("w.bid", "", 1, 1).size(), 5u);
}

TEST_F(BndCellstring, BadTextFilesStopNamingFileAndLine) {
  grid57();
  const std::string name = dir.file("bad.bid");
  struct {
    const char* text;
    int id;
    std::vector<std::string> lines;
  } cases[] = {
      {"2\n2\n6 11\n3\n1 2\n", 2, {"  The file ends before all values are read", "  Line 5"}},
      {"1\n3\n6 x 16\n", 1, {"  A value is not an integer", "  Line 3"}},
      {"1\n36\n", 1, {"  String 1 has 36 entries; at most 35 are allowed", "  Line 2"}},
      {"1\n-1\n", 1, {"  String 1 has -1 entries; at most 35 are allowed", "  Line 2"}},
      {"1\n2\n6\n36\n", 1, {"  Entry 36 outside 1 to 35", "  Line 4"}},
      {"1\n2\n0 6\n", 1, {"  Entry 0 outside 1 to 35", "  Line 3"}},
      {"0\n", -1, {"  Boundary ID -1 of 0 strings"}},
      {"2\n1\n6\n1\n11\n", -1, {"  Boundary ID -1 of 2 strings"}},
      {"", 1, {"  The file ends before all values are read", "  Line 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dir.write("bad.bid", c.text);
    std::vector<std::string> expected = {"ERROR: Could not read Boundary ID File:", name};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    stops("bad.bid", "", 1, c.id, expected);
  }
  stops("none.bid", "", 1, 1, {"ERROR: Could not find the Boundary ID file:", dir.file("none.bid")});
  one("p.bid", "1\n6");
  stops("p.bid", "first", 1, 0, {"ERROR: Boundary string ID is not an integer: first"});
}

// Writes the cells as the int property "Cells" of group Strings/<name>.
void write_h5_string(const std::string& file, const std::string& name, const std::vector<int>& cells) {
  hid_t f = -1, status = -1, strings = -1, group = -1;
  int st = 0;
  nl_create_file(file, 0, f, status);
  ASSERT_GE(status, 0);
  nl_create_generic_group(f, "Strings", strings, status);
  ASSERT_GE(status, 0);
  nl_create_generic_group(strings, name, group, status);
  ASSERT_GE(status, 0);
  if (!cells.empty()) {
    nl_prop_write_int(group, "Cells", static_cast<int>(cells.size()), nl_span<const int>(cells), -1, st);
    ASSERT_GE(st, 0);
  }
  nl_close_group(group, st);
  nl_close_group(strings, st);
  nl_close_file(f, st);
}

TEST_F(BndCellstring, ModelDataFileFixtureInH5py) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "no python3 with h5py";
  write_h5_string(dir.file("bnd.h5"), "West (1)", {6, 11, 16, 21, 26});
  const auto r = test::run_program({test::python3, "-c",
                                    "import h5py; c = h5py.File('bnd.h5', 'r')['Strings/West (1)/Cells'];"
                                    "print(c.dtype, c[()].tolist())"},
                                   dir.path());
  EXPECT_EQ(r.output, "int32 [6, 11, 16, 21, 26]\n");
}

TEST_F(BndCellstring, ModelDataFiles) {
  grid57();
  write_h5_string(dir.file("bnd.h5"), "West (1)", {6, 11, 16, 21, 26});
  const pairs west = {{6, 4}, {11, 4}, {16, 4}, {21, 4}, {26, 4}};
  EXPECT_EQ(read("bnd.h5", "Strings/West (1)", 1, 1), west);
  write_h5_string(dir.file("bnd.H5"), "West (1)", {6, 11, 16, 21, 26});
  EXPECT_EQ(read("bnd.H5", "Strings/West (1)", 1, 1), west);

  stops("bnd.h5", "Strings/West (1)", 2, 1, {"ERROR: Only cellstrings allowed in *.h5 files"});
  stops("bnd.h5", "Strings/Nope", 1, 1,
        {"ERROR: Incorrect Boundary ID Path", "  File " + dir.file("bnd.h5"), "  Path Strings/Nope",
         "  Check the input and rerun"});
  write_h5_string(dir.file("empty.h5"), "West (1)", {});
  stops("empty.h5", "Strings/West (1)", 1, 1, {"ERROR: Could not read the property Cells of the string"});
  write_h5_string(dir.file("far.h5"), "West (1)", {6, 36});
  stops("far.h5", "Strings/West (1)", 1, 1, {"ERROR: Cell 36 outside the grid's cells 1 to 35"});
  dir.write("text.h5", "not a model data file\n");
  stops("text.h5", "Strings/West (1)", 1, 1,
        {"ERROR: Could not open NOLU Boundary ID File:", dir.file("text.h5"), "  Check the input and rerun"});
}

TEST_F(BndCellstring, NodeStringsOfAMesh) {
  mesh();
  ASSERT_EQ(run->geometry.ncells, 18);
  ASSERT_EQ(run->geometry.nnodes, 20);
  ASSERT_EQ(run->bnd.nnodestr, 2);
  // Elements: row 1 is quad 1, triangles 2 to 5, quad 6; rows of 6. A
  // quad's face 1 is its south side and face 4 its west side; the lower
  // triangle of a split cell has the south side as face 1.
  EXPECT_EQ(read("m.2dm", "1", 2, 0), (pairs{{1, 1}, {2, 1}, {4, 1}, {6, 1}}));
  EXPECT_EQ(read("m.2dm", "", 2, 2), (pairs{{1, 4}, {7, 4}, {13, 4}}));
  // Node strings in a text file: the nodes of the north side.
  dir.write("n.bid", "1\n5\n16 17 18 19 20\n");
  EXPECT_EQ(read("n.bid", "", 2, 1), (pairs{{13, 3}, {15, 2}, {17, 2}, {18, 3}}));

  stops("m.2dm", "", 2, 3, {"ERROR: Boundary ID does not exist", "  Boundary ID file: " + dir.file("m.2dm")});
  stops("m.2dm", "0", 2, 0, {"  Boundary ID: 0 of 2 node strings"});
  stops("m.2dm", "", 1, 1, {"ERROR: Only nodestrings allowed in *.2dm files"});
  // A segment across the mesh is no face of any cell.
  dir.write("x.bid", "1\n2\n1 7\n");
  stops("x.bid", "", 2, 1, {"ERROR: No active cell has the node string segment from node 1 to 7 as a face"});
  dir.write("y.bid", "1\n2\n1 21\n");
  stops("y.bid", "", 2, 1, {"  Entry 21 outside 1 to 20"});
}

}  // namespace
