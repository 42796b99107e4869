// Meshes (element types and node lists, node locations and their storage,
// the readers' checks) and grids (range-checked attributes, coordinate
// lines, extrusion layers).

#include "datafile/nolu_grid.h"
#include "datafile/nolu_mesh.h"
#include "nolu_fixture.h"

namespace xur::test {
namespace {

// Gives each test an open, empty mesh group. The group is made after the base fixture's setup,
// which supplies file_, and closed before the base teardown, since under HDF5's default close
// degree an open group keeps its file open.
class MeshGroup : public NoluTest {
 protected:
  void SetUp() override {
    NoluTest::SetUp();
    ASSERT_GE(mesh_create_group(file_, "Geometry/Mesh", mesh_), 0);
  }
  void TearDown() override {
    if (mesh_ >= 0) H5Gclose(mesh_);
    NoluTest::TearDown();
  }
  // Negative while no group is open. A test that closes the group itself must set this back to -1,
  // or TearDown closes the id a second time.
  hid_t mesh_ = -1;
};

TEST_F(MeshGroup, one_shared_type_reads_back_for_every_element) {
  ASSERT_GE(mesh_set_num_elems(mesh_, 3), 0);
  ASSERT_GE(mesh_set_all_elems_same_type(mesh_, 7), 0);
  int flag = -1, type = 0, n = 0;
  ASSERT_EQ(mesh_all_elems_same_type(mesh_, flag), 1);
  EXPECT_EQ(flag, 1);
  ASSERT_GE(mesh_read_elem_types(mesh_, type), 0);
  EXPECT_EQ(type, 7);
  ASSERT_GE(mesh_get_num_elems(mesh_, n), 0);
  EXPECT_EQ(n, 3);
  std::vector<int> types(3, 0);
  // The per-element reader repeats the one stored type for each of the 3 elements, so callers need
  // not ask first how the types are stored.
  ASSERT_GE(mesh_read_elem_types_b(mesh_, 3, types), 0);
  EXPECT_EQ(types, (std::vector<int>{7, 7, 7}));
  // Room for 2 values cannot take 3 elements, which gives the range error and not a partial read.
  std::vector<int> small(2);
  EXPECT_EQ(mesh_read_elem_types_b(mesh_, 3, small), nl_err_range);
}

TEST_F(MeshGroup, element_counts_must_match_num_elems_and_nothing_is_written_otherwise) {
  ASSERT_GE(mesh_set_num_elems(mesh_, 3), 0);
  // Holds as many values as the refused calls claim, so the refusal comes from comparing 4 with
  // the stored element count of 3 and not from a short input.
  const std::vector<int> four = {1, 2, 3, 4};
  EXPECT_EQ(mesh_write_elem_types(mesh_, 4, four, -1), nl_err_mesh_elems);
  EXPECT_EQ(mesh_write_elem_node_ids(mesh_, 4, 1, four, -1), nl_err_mesh_elems);
  int flag = 0;
  EXPECT_EQ(mesh_all_elems_same_type(mesh_, flag), nl_err_mesh_dataset);  // no "Types"

  // The count decides how much is written: only the first 3 of the 4 values are stored, as the
  // read below shows.
  ASSERT_GE(mesh_write_elem_types(mesh_, 3, four, 0), 0);
  ASSERT_EQ(mesh_all_elems_same_type(mesh_, flag), 1);
  EXPECT_EQ(flag, 0);
  int type = 0;
  // The single-type reader refuses a list with one type per element, even though it could return
  // the first.
  EXPECT_EQ(mesh_read_elem_types(mesh_, type), nl_err_mesh_dataset);
  std::vector<int> types(3);
  ASSERT_GE(mesh_read_elem_types_b(mesh_, 3, types), 0);
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(mesh_read_elem_types_b(mesh_, 2, types), nl_err_mesh_dataset);

  // Node lists: three triangles, the last padded with 0.
  const std::vector<int> ids = {1, 2, 3, 2, 4, 3, 4, 5, 0};
  ASSERT_GE(mesh_write_elem_node_ids(mesh_, 3, 3, ids, 4), 0);
  int m = 0;
  // The width comes back as the return value too, so a positive result here is the answer and not
  // just a success status.
  EXPECT_EQ(mesh_get_max_nodes_per_elem(mesh_, m), 3);
  std::vector<int> back(9, -1);
  ASSERT_GE(mesh_read_elem_node_ids(mesh_, 3, 3, back), 0);
  EXPECT_EQ(back, ids);
  // A 3 x 4 read would need 12 places and the vector has 9, yet the result names the mismatch with
  // the stored 3 columns.
  EXPECT_EQ(mesh_read_elem_node_ids(mesh_, 3, 4, back), nl_err_mesh_dataset);
  // Asking for no elements succeeds with 0 although the stored list has 3 rows.
  EXPECT_EQ(mesh_read_elem_node_ids(mesh_, 0, 3, back), 0);

  // No elements: nothing to write.
  hid_t empty = -1;
  ASSERT_GE(mesh_create_group(file_, "Empty", empty), 0);
  ASSERT_GE(mesh_set_num_elems(empty, 0), 0);
  EXPECT_EQ(mesh_write_elem_node_ids(empty, 0, 3, ids, -1), 0);
  // The write of zero elements reported success but made no dataset, so there is no width to read.
  EXPECT_EQ(mesh_get_max_nodes_per_elem(empty, m), nl_err_mesh_dataset);
  H5Gclose(empty);
}

TEST_F(MeshGroup, node_locations_fill_their_columns_and_counts_must_match_num_nodes) {
  ASSERT_GE(mesh_set_num_nodes(mesh_, 4), 0);
  const std::vector<double> x = {0.0, 10.0, 10.0, 0.0}, y = {0.0, 0.0, 5.0, 5.0},
                            z = {-1.5, -2.0, -2.5, -3.0};
  EXPECT_EQ(mesh_write_x_node_locs(mesh_, 5, x, -1), nl_err_mesh_nodes);
  // The x writer goes first and is the only one of the three to take a compression level; y and z
  // then fill the other columns of the same dataset. Here -1 asks for no compression.
  ASSERT_GE(mesh_write_x_node_locs(mesh_, 4, x, -1), 0);
  EXPECT_EQ(mesh_write_y_node_locs(mesh_, 3, y), nl_err_mesh_nodes);
  ASSERT_GE(mesh_write_y_node_locs(mesh_, 4, y), 0);
  ASSERT_GE(mesh_write_z_node_locs(mesh_, 4, z), 0);
  int n = 0;
  ASSERT_GE(mesh_get_num_nodes(mesh_, n), 0);
  EXPECT_EQ(n, 4);
  hid_t nodes = H5Gopen2(mesh_, "Nodes", H5P_DEFAULT);
  // One row per node with the columns x, y, z: the second node is 10, 0, -2.
  EXPECT_EQ(read_all(nodes, "NodeLocs").values,
            (std::vector<double>{0, 0, -1.5, 10, 0, -2, 10, 5, -2.5, 0, 5, -3}));
  H5Gclose(nodes);
  const struct {
    int (*read)(hid_t, int, nl_span<double>);
    // A reference to the vectors above, so they must outlive this table.
    const std::vector<double>& expected;
  } columns[] = {{mesh_read_x_node_locs, x}, {mesh_read_y_node_locs, y}, {mesh_read_z_node_locs, z}};
  for (const auto& c : columns) {
    // 99 is no coordinate of any node, so a place the reader skipped would show up in the
    // comparison.
    std::vector<double> back(4, 99.0);
    ASSERT_GE(c.read(mesh_, 4, back), 0);
    EXPECT_EQ(back, c.expected);
    EXPECT_EQ(c.read(mesh_, 3, back), nl_err_mesh_dataset);
  }
}

TEST_F(MeshGroup, node_locations_are_chunked_from_compression_0_on_but_not_when_few) {
  // Level -1 stores the data contiguously. Level 0 chunks even 40 nodes, while level 4 leaves 40
  // nodes contiguous and chunks 60, so being few matters only above level 0. A chunk spans all 3
  // columns and at most 1000 rows here: 2000 nodes get chunks of 1000, 60 nodes a single chunk of
  // 60.
  const struct {
    const char* path;
    int n, compression;
    const char* layout;
    const char* filter;
  } cases[] = {
      {"M2000", 2000, 0, "CHUNKED ( 1000, 3 )", "COMPRESSION DEFLATE { LEVEL 0 }"},
      {"M40", 40, 4, "CONTIGUOUS", "NONE"},
      {"M40c0", 40, 0, "CHUNKED ( 40, 3 )", "COMPRESSION DEFLATE { LEVEL 0 }"},
      {"M60", 60, 4, "CHUNKED ( 60, 3 )", "COMPRESSION DEFLATE { LEVEL 4 }"},
      {"Mnone", 60, -1, "CONTIGUOUS", "NONE"},
  };
  // Sized for the largest case; the smaller ones write only their first n values.
  std::vector<double> x(2000);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.5 * static_cast<double>(i);
  for (const auto& c : cases) {
    hid_t m = -1;
    ASSERT_GE(mesh_create_group(file_, c.path, m), 0);
    ASSERT_GE(mesh_set_num_nodes(m, c.n), 0);
    ASSERT_GE(mesh_write_x_node_locs(m, c.n, x, c.compression), 0) << c.path;
    H5Gclose(m);
  }
  // The test needs no mesh of its own from here on. Resetting the id keeps TearDown from closing
  // it again.
  H5Gclose(mesh_);
  mesh_ = -1;
  XUR_NEED_TOOL("h5dump");
  for (const auto& c : cases) {
    const std::string out = dump(std::string("-H -p -d /") + c.path + "/Nodes/NodeLocs");
    // h5dump prints the current and then the maximum size. Both being equal, as in "( 40, 3 ) / (
    // 40, 3 )", means the dataset cannot grow.
    const std::string dims =
        "( " + std::to_string(c.n) + ", 3 ) / ( " + std::to_string(c.n) + ", 3 )";
    EXPECT_NE(out.find(dims), std::string::npos) << out;
    EXPECT_NE(out.find(c.layout), std::string::npos) << out;
    EXPECT_NE(out.find(c.filter), std::string::npos) << out;
  }
}

TEST_F(MeshGroup, readers_refuse_a_group_that_is_not_a_mesh) {
  hid_t gen = -1;
  ASSERT_GE(nlCreateGenericGroup(file_, "NotAMesh", gen), 0);
  // The same layout below a group of another type.
  hid_t elems = nlpCreateGroupPath(gen, "Elements", "ElemGroup");
  const int one = 1;
  // Supplies a valid element count, so that the readers below can only object to the type of the
  // group.
  ASSERT_EQ(nlpWriteAttributeInt(elems, "NumElems", 1, nl_span<const int>(&one, 1)), 0);
  H5Gclose(elems);
  // This setter does not check the group's type and succeeds here; the check is made by the
  // readers.
  ASSERT_GE(mesh_set_all_elems_same_type(gen, 2), 0);
  int v = 0;
  // Large enough for the single element or node asked for, so that no range error takes the place
  // of the expected one.
  std::vector<int> ints(4);
  std::vector<double> doubles(4);
  const int results[] = {
      mesh_get_num_elems(gen, v),          mesh_get_num_nodes(gen, v),
      mesh_all_elems_same_type(gen, v),    mesh_read_elem_types(gen, v),
      mesh_read_elem_types_b(gen, 1, ints), mesh_get_max_nodes_per_elem(gen, v),
      mesh_read_elem_node_ids(gen, 1, 1, ints), mesh_read_x_node_locs(gen, 1, doubles),
      mesh_read_y_node_locs(gen, 1, doubles),  mesh_read_z_node_locs(gen, 1, doubles),
  };
  for (int r : results) EXPECT_EQ(r, nl_err_not_mesh);
  H5Gclose(gen);
}

// --- grids ---------------------------------------------------------------------------------

class GridGroup : public NoluTest {
 protected:
  void SetUp() override {
    NoluTest::SetUp();
    ASSERT_GE(grid_create_group(file_, "Grid", grid_), 0);
    ASSERT_EQ(nlpCheckGroupType(grid_, "GRID"), 1);
  }
  void TearDown() override {
    if (grid_ >= 0) H5Gclose(grid_);
    NoluTest::TearDown();
  }
  // The status of the probe is ignored: e starts as false, so a probe that fails without setting
  // it counts as absent.
  bool has(const char* name) {
    bool e = false;
    nlpAttributeExists(grid_, name, e);
    return e;
  }
  hid_t grid_ = -1;
};

TEST_F(GridGroup, setters_refuse_values_out_of_range_and_write_nothing) {
  // Each row names one setter and getter, a value the setter takes, one it refuses and the error
  // it then returns. "Numdimensions" has two rows to test both ends of its range: 4 is too many
  // and 1 too few.
  const struct {
    int (*set)(hid_t, int);
    int (*get)(hid_t, int&);
    const char* name;
    int good, bad, code;
  } cases[] = {
      {grid_set_type, grid_get_type, "Gridtype", 3, 4, nl_err_grid_type},
      {grid_set_extrude_type, grid_get_extrude_type, "Extrudetype", 0, -1, nl_err_grid_type},
      {grid_set_num_dims, grid_get_num_dims, "Numdimensions", 2, 4, nl_err_grid_dims},
      {grid_set_num_dims, grid_get_num_dims, "Numdimensions", 3, 1, nl_err_grid_dims},
      {grid_set_orientation, grid_get_orientation, "Orientation", 1, 2, nl_err_grid_type},
  };
  for (const auto& c : cases) {
    // The bad value goes first, while the attribute does not exist yet, so its absence afterwards
    // proves that nothing was written.
    EXPECT_EQ(c.set(grid_, c.bad), c.code) << c.name;
    EXPECT_FALSE(has(c.name)) << c.name;
    ASSERT_GE(c.set(grid_, c.good), 0) << c.name;
    int v = -7;
    ASSERT_GE(c.get(grid_, v), 0);
    EXPECT_EQ(v, c.good) << c.name;
    // Lets the second "Numdimensions" row start without the attribute again.
    H5Adelete(grid_, c.name);
  }
  // Ints rewrite; doubles are only created.
  ASSERT_GE(grid_set_num_cells_i(grid_, 3), 0);
  ASSERT_GE(grid_set_num_cells_i(grid_, 5), 0);
  int ni = 0;
  ASSERT_GE(grid_get_num_cells_i(grid_, ni), 0);
  EXPECT_EQ(ni, 5);
  ASSERT_GE(grid_set_bearing(grid_, 33.5), 0);
  // The second bearing is refused and the first stays, unlike the cell count above, which went
  // from 3 to 5.
  EXPECT_LT(grid_set_bearing(grid_, 40.0), 0);
  double bearing = 0.0;
  ASSERT_GE(grid_get_bearing(grid_, bearing), 0);
  EXPECT_EQ(bearing, 33.5);

  // Drops whatever earlier calls pushed, so that the count of 0 at the end speaks only for the
  // origin calls.
  nlpClearErrors();
  bool defined = true;
  EXPECT_EQ(grid_origin_defined(grid_, defined), 1);
  EXPECT_FALSE(defined);
  ASSERT_GE(grid_set_origin(grid_, 1.0, -2.0, 3.5), 0);
  EXPECT_EQ(grid_origin_defined(grid_, defined), 1);
  EXPECT_TRUE(defined);
  double x = 0, y = 0, z = 0;
  ASSERT_GE(grid_get_origin(grid_, x, y, z), 0);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, -2.0);
  EXPECT_EQ(z, 3.5);
  EXPECT_EQ(error_count(), 0);  // the existence probe is quiet
}

TEST_F(GridGroup, k_coordinates_only_on_a_three_dimensional_grid) {
  const std::vector<double> line = {0.0, 10.0, 25.0};
  EXPECT_LT(grid_write_coords_k(grid_, 3, line), 0);  // no "Numdimensions" yet
  ASSERT_GE(grid_set_num_dims(grid_, 2), 0);
  // With the dimension count stored as 2 the refusal has its own code; before, with none stored,
  // the call could only fail on the missing attribute.
  EXPECT_EQ(grid_write_coords_k(grid_, 3, line), nl_err_grid_dims);
  ASSERT_GE(grid_write_coords_i(grid_, 3, line), 0);
  ASSERT_GE(grid_set_num_dims(grid_, 3), 0);
  // The number of K coordinates is independent of that for I: only the first 2 values of the line
  // are stored, so reading 3 back is refused below.
  ASSERT_GE(grid_write_coords_k(grid_, 2, line), 0);
  std::vector<double> back(3, 0.0);
  ASSERT_GE(grid_read_coords_i(grid_, 3, back), 0);
  EXPECT_EQ(back, line);
  EXPECT_EQ(grid_read_coords_k(grid_, 3, back), nl_err_dataset);
  ASSERT_GE(grid_read_coords_k(grid_, 2, back), 0);
  EXPECT_EQ(grid_read_coords_j(grid_, 3, back), nl_err_dataset);  // none written
}

TEST_F(GridGroup, extrusion_values_number_what_the_type_and_cell_counts_need) {
  ASSERT_GE(grid_set_num_cells_i(grid_, 3), 0);
  ASSERT_GE(grid_set_num_cells_j(grid_, 4), 0);
  std::vector<double> values(40);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.25 * static_cast<double>(i);
  // With 3 x 4 cells and 2 layers, type 2 needs a value per cell corner and layer, (3 + 1)(4 + 1)
  // x 2 = 40, type 3 one per cell and layer, 24, and type 0 one per layer, 2. Type 1 is refused
  // with a code of its own even though 40 values are offered.
  const struct {
    int type, n, status;
  } cases[] = {
      {1, 40, nl_err_extrusion_type},
      {2, 39, nl_err_extrusion_count},
      {2, 41, nl_err_extrusion_count},
      {3, 25, nl_err_extrusion_count},  // 3 x 4 x 2 = 24
      {0, 3, nl_err_extrusion_count},
  };
  for (const auto& c : cases) {
    ASSERT_GE(grid_set_extrude_type(grid_, c.type), 0);
    EXPECT_EQ(grid_write_extrude_layers(grid_, 2, c.n, values), c.status) << c.type << " " << c.n;
    // A refused write must not leave the layer count behind without its values.
    EXPECT_FALSE(has("Extrudelayers"));
  }
  ASSERT_GE(grid_set_extrude_type(grid_, 2), 0);
  ASSERT_GE(grid_write_extrude_layers(grid_, 2, 40, values), 0);  // (3 + 1)(4 + 1) x 2
  int layers = 0;
  ASSERT_GE(grid_get_num_extrude_layers(grid_, layers), 0);
  EXPECT_EQ(layers, 2);
  std::vector<double> back(40);
  ASSERT_GE(grid_read_extrude_values(grid_, 40, back), 0);
  EXPECT_EQ(back, values);
  // The count must equal the 40 stored values; a smaller one is refused, not served in part.
  EXPECT_EQ(grid_read_extrude_values(grid_, 24, back), nl_err_dataset);

  // A second grid without any cell counts: type 0 needs only one value per layer, so the write
  // succeeds without them.
  hid_t other = -1;
  ASSERT_GE(grid_create_group(file_, "Layered", other), 0);
  ASSERT_GE(grid_set_extrude_type(other, 0), 0);
  EXPECT_GE(grid_write_extrude_layers(other, 2, 2, values), 0);
  H5Gclose(other);
}

// --- property groups of meshes and grids -----------------------------------------------------

using PropertyGroups = NoluTest;

// Each property group is made by whichever of its two calls comes first and
// opened by the other: the mesh's are asked for first, the grid's made first.
TEST_F(PropertyGroups, are_made_once_and_opened_after) {
  hid_t mesh = -1, grid = -1;
  ASSERT_GE(mesh_create_group(file_, "Geometry/Mesh", mesh), 0);
  ASSERT_GE(grid_create_group(file_, "Grid", grid), 0);
  using group_call = hid_t (*)(hid_t, hid_t&);
  // The get and create calls have the same signature, which lets one table try either of them
  // first.
  const struct {
    hid_t owner;
    group_call first, second;
    const char* path;
  } cases[] = {
      {mesh, mesh_get_props_group, mesh_create_props_group, "Geometry/Mesh/PROPERTIES"},
      {mesh, mesh_get_node_props_group, mesh_create_node_props_group, "Geometry/Mesh/Nodes/PROPERTIES"},
      {mesh, mesh_get_elem_props_group, mesh_create_elem_props_group, "Geometry/Mesh/Elements/PROPERTIES"},
      {grid, grid_create_props_group, grid_get_props_group, "Grid/PROPERTIES"},
      {grid, grid_create_cell_props_group, grid_get_cell_props_group, "Grid/GridCellProps"},
      {grid, grid_create_node_props_group, grid_get_node_props_group, "Grid/GridNodeProps"},
  };
  for (const auto& c : cases) {
    hid_t a = -1, b = -1;
    ASSERT_GE(c.first(c.owner, a), 0) << c.path;
    ASSERT_GE(c.second(c.owner, b), 0) << c.path;
    std::string path;
    // Checked on the id from the second call, which shows that it opened the group made by the
    // first. The path has no leading slash.
    ASSERT_EQ(nlpGetObjectPath(b, path), 0);
    EXPECT_EQ(path, c.path);
    // The type is "PROPERTIES" for all six, including those whose group name is different, such as
    // "GridCellProps".
    EXPECT_EQ(nlpCheckGroupType(b, "PROPERTIES"), 1);
    // Both ids refer to the same group, but each call opened its own, so each must be closed.
    H5Gclose(a);
    H5Gclose(b);
  }
  // The subgroups of the mesh carry their types.
  for (const auto& [name, type] : {std::pair{"Nodes", "NodeGroup"}, {"Elements", "ElemGroup"}}) {
    hid_t g = H5Gopen2(mesh, name, H5P_DEFAULT);
    EXPECT_EQ(nlpCheckGroupType(g, type), 1) << name;
    H5Gclose(g);
  }
  H5Gclose(mesh);
  H5Gclose(grid);
}

}  // namespace
}  // namespace xur::test
