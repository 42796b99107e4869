// Geometric paths (growing paths, null fill, running extremes, refused
// steps) and multi-datasets (the writer's set-up and a geometry's group).

#include <cstdio>
#include <sstream>

#include "datafile/nolu_geompath.h"
#include "datafile/nolu_mesh.h"
#include "nolu_fixture.h"

namespace xur::test {
namespace {

// Every test starts with an open group "Particles" whose null value is -999 and whose compression
// level is 4. The group is kept in group_, which is -1 whenever there is nothing to close.
class GeomPath : public NoluTest {
 protected:
  void SetUp() override {
    NoluTest::SetUp();
    ASSERT_EQ(geompath_create_group(file_, "Particles", "5a1c-77", 4, group_, -999.0), 0);
    ASSERT_GE(group_, 0);
  }
  void TearDown() override {
    // The group goes before the base class's clean-up, since an open group would by default keep
    // the HDF5 file open behind it.
    if (group_ >= 0) H5Gclose(group_);
    NoluTest::TearDown();
  }
  void close_group() {
    if (group_ >= 0) H5Gclose(group_);
    // Resetting the handle keeps TearDown from closing it a second time. Tests call this before
    // another program reads the file.
    group_ = -1;
  }
  std::vector<double> attribute3(const char* name) {
    // One value for each coordinate x, y and z. A missing attribute is reported as a failure here,
    // so this suits only groups that carry both extremes.
    std::vector<double> v(3);
    EXPECT_GE(nlpReadAttributeDouble(group_, name, 3, v), 0) << name;
    return v;
  }
  // What a step could change: both datasets and both extremes.
  struct snapshot {
    stored times, locations;
    std::vector<double> mins, maxs;
    // The doubles are compared exactly: a refused step must leave the very same numbers, not
    // merely close ones.
    bool operator==(const snapshot& o) const {
      return times == o.times && locations == o.locations && mins == o.mins && maxs == o.maxs;
    }
  };
  snapshot take() {
    return {read_all(group_, "Times"), read_all(group_, "Locations"), attribute3("GeompathMins"),
            attribute3("GeompathMaxs")};
  }

  hid_t group_ = -1;
};

// Positions lie one after another as x, y, z, path by path: nine values are three paths, and the
// twelve of step2 are four. The numbers make both steps matter to the extremes: the smallest z,
// -9.5, comes from step1, while the largest y, 12, comes from the new path in step2.
const std::vector<double> step1 = {1.0, 2.0, 3.0, 4.5, -5.0, 6.0, 7.0, 8.0, -9.5};
const std::vector<double> step2 = {1.5, 2.5, 3.5, 4.0, -6.0, 6.5, 7.5, 8.5, -9.0, 0.0, 12.0, 0.25};

TEST_F(GeomPath, paths_grow_earlier_steps_read_null_and_a_shrinking_step_changes_nothing) {
  ASSERT_GE(geompath_write_step(group_, 3, 0.0, 3, step1), 0);
  ASSERT_GE(geompath_write_step(group_, 3, 0.5, 4, step2), 0);

  int n = 0;
  // The number is taken from the return value. There are 4 paths because the second step widened
  // the dataset, although the first step wrote only 3.
  EXPECT_EQ(geompath_get_num_paths(group_, n), 4);
  EXPECT_EQ(geompath_get_num_times(group_, n), 2);
  EXPECT_EQ(geompath_get_dims(group_, n), 3);
  double null = 0.0;
  ASSERT_GE(geompath_get_null_value(group_, null), 0);
  EXPECT_EQ(null, -999.0);
  std::vector<double> times(2);
  ASSERT_GE(geompath_read_times(group_, 2, times), 0);
  EXPECT_EQ(times, (std::vector<double>{0.0, 0.5}));
  std::vector<double> three(3);
  // Only two times are stored. Asking for a third is refused even though the buffer has room for
  // it.
  EXPECT_EQ(geompath_read_times(group_, 3, three), nl_err_dataset);

  // Path 4 did not exist at step 1.
  std::vector<double> p(6, 0.0);
  // Step 1, starting at path 3, for 2 paths: path 3 gives 7, 8, -9.5, and path 4 reads as the
  // group's null value in all three coordinates.
  ASSERT_GE(geompath_read_locs_at_time(group_, 1, 3, 2, p), 0);
  EXPECT_EQ(p, (std::vector<double>{7.0, 8.0, -9.5, -999.0, -999.0, -999.0}));
  // Path 2 over both steps.
  ASSERT_GE(geompath_read_locs_at_time_b(group_, 2, 1, 2, p), 0);
  EXPECT_EQ(p, (std::vector<double>{4.5, -5.0, 6.0, 4.0, -6.0, 6.5}));
  // Paths 4 and 1 over both steps, in the file's order.
  std::vector<double> q(12, 0.0);
  // The list is deliberately out of order. The result still runs step by step with path 1 before
  // path 4, so a caller cannot expect the values in the order of its list. Two steps of two paths
  // with three coordinates make the 12 values.
  const std::vector<int> listed = {4, 1};
  ASSERT_GE(geompath_read_path_over_times(group_, 2, listed, 1, 2, q), 0);
  EXPECT_EQ(q, (std::vector<double>{1.0, 2.0, 3.0, -999.0, -999.0, -999.0,  //
                                    1.5, 2.5, 3.5, 0.0, 12.0, 0.25}));
  // Outside the stored steps, or a buffer too small.
  EXPECT_EQ(geompath_read_locs_at_time(group_, 3, 1, 1, p), nl_err_range);
  EXPECT_EQ(geompath_read_locs_at_time(group_, 1, 1, 4, p), nl_err_range);

  const snapshot before = take();
  // The stack is cleared first, so that the message looked for can only come from the call that
  // follows.
  nlpClearErrors();
  // Three paths after four would shrink the dataset, so the step is refused as a whole: no time is
  // appended and no extreme is touched.
  EXPECT_EQ(geompath_write_step(group_, 3, 1.0, 3, step1), -1);
  EXPECT_TRUE(stack_has("Error-Can't reduce the number of Geometric Paths"));
  EXPECT_TRUE(take() == before);

  close_group();
  XUR_NEED_TOOL("h5dump");
  const std::string out = dump("-H -p -g /Particles");
  const std::string loc = section(out, "DATASET \"Locations\"");
  // The dimensions are steps, paths and coordinates; the first two can grow, the third is fixed at
  // 3. A chunk holds one step of up to 20 paths. The deflate level and the fill value are those
  // given to geompath_create_group in SetUp.
  EXPECT_NE(loc.find("( 2, 4, 3 ) / ( H5S_UNLIMITED, H5S_UNLIMITED, 3 )"), std::string::npos)
      << loc;
  EXPECT_NE(loc.find("CHUNKED ( 1, 20, 3 )"), std::string::npos) << loc;
  EXPECT_NE(loc.find("COMPRESSION DEFLATE { LEVEL 4 }"), std::string::npos) << loc;
  EXPECT_NE(loc.find("VALUE  -999"), std::string::npos) << loc;
  const std::string tim = section(out, "DATASET \"Times\"");
  EXPECT_NE(tim.find("( 2 ) / ( H5S_UNLIMITED )"), std::string::npos) << tim;
  EXPECT_NE(tim.find("CHUNKED ( 10 )"), std::string::npos) << tim;
}

TEST_F(GeomPath, running_extremes_match_numpy_over_every_position_written) {
  ASSERT_GE(geompath_write_step(group_, 3, 0.0, 3, step1), 0);
  ASSERT_GE(geompath_write_step(group_, 3, 0.5, 4, step2), 0);
  close_group();
  XUR_NEED_H5PY();
  std::ostringstream script;
  // The script gets the 9 + 12 values as one list, which reshape turns into 7 rows of x, y, z; the
  // minimum and maximum over the rows are then the extremes for each coordinate. The stream prints
  // six significant digits by default, enough for these values; longer ones would be rounded and
  // the exact comparison would fail.
  script << "import sys, h5py, numpy as np\n"
            "a = np.array([";
  for (double v : step1) script << v << ",";
  for (double v : step2) script << v << ",";
  script << "]).reshape(-1, 3)\n"
            "g = h5py.File(sys.argv[1], 'r')['Particles']\n"
            "assert (g.attrs['GeompathMins'] == a.min(axis=0)).all(), g.attrs['GeompathMins']\n"
            "assert (g.attrs['GeompathMaxs'] == a.max(axis=0)).all(), g.attrs['GeompathMaxs']\n"
            "print('ok')\n";
  const run_result r = python(script.str());
  EXPECT_EQ(r.status, 0) << r.output;
  // The "ok" is printed after both assertions, so it shows that the script ran to its end.
  EXPECT_NE(r.output.find("ok"), std::string::npos) << r.output;
}

TEST_F(GeomPath, null_positions_take_part_in_the_extremes) {
  const std::vector<double> with_null = {1.0, 2.0, 3.0, -999.0, -999.0, -999.0};
  ASSERT_GE(geompath_write_step(group_, 3, 0.0, 2, with_null), 0);
  // The second position equals the group's null value and is not skipped: it becomes the minimum
  // of each coordinate, while the maximum stays with the first position.
  EXPECT_EQ(attribute3("GeompathMins"), (std::vector<double>{-999.0, -999.0, -999.0}));
  EXPECT_EQ(attribute3("GeompathMaxs"), (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST_F(GeomPath, refused_steps_write_nothing) {
  ASSERT_GE(geompath_write_step(group_, 3, 0.0, 3, step1), 0);
  const snapshot before = take();
  const struct {
    int dims, paths;
    std::size_t values;
    int status;
    const char* message;
  } cases[] = {
      {3, 0, 9, -1, "Error-Trying to save a timestep with 0 Geometric Paths"},
      {2, 3, 9, -1, "Error-Geometric Paths need 3 values per location"},
      {3, 4, 9, nl_err_range, nullptr},  // positions for 3 paths only
  };
  for (const auto& c : cases) {
    nlpClearErrors();
    // The values come from step2 while the file holds step1, so a step written in spite of the
    // refusal would show in the snapshot. Nine values are three positions, which is why the case
    // with 4 paths, needing 12, is out of range.
    const std::vector<double> values(step2.begin(), step2.begin() + static_cast<long>(c.values));
    EXPECT_EQ(geompath_write_step(group_, c.dims, 1.0, c.paths, values), c.status) << c.paths;
    if (c.message) {
      EXPECT_TRUE(stack_has(c.message)) << c.message;
    }
    EXPECT_TRUE(take() == before) << c.dims << " " << c.paths;
  }
  // A group with only one of the two extremes.
  H5Adelete(group_, "GeompathMaxs");
  nlpClearErrors();
  EXPECT_EQ(geompath_write_step(group_, 3, 1.0, 3, step1), -1);
  EXPECT_TRUE(stack_has("Error-Inconsistend mins and maxes of Geometric Paths"));
  // Only the times are compared, because take() would itself report a failure for the deleted
  // attribute.
  EXPECT_EQ(read_all(group_, "Times").values, std::vector<double>{0.0});
  // Readers on a group without positions.
  hid_t empty = -1;
  // This group gets no step, so there are no locations from which a reader could learn the number
  // of coordinates.
  ASSERT_EQ(geompath_create_group(file_, "Empty", "x", -1, empty, -1.0), 0);
  std::vector<double> p(3);
  nlpClearErrors();
  EXPECT_EQ(geompath_read_locs_at_time(empty, 1, 1, 1, p), -1);
  EXPECT_TRUE(stack_has("Error-Unable to get particle dimensionality"));
  H5Gclose(empty);
  // An existing group of that name: its identifier cannot be written again.
  nlpClearErrors();
  hid_t again = 99;
  EXPECT_LT(geompath_create_group(file_, "Particles", "5a1c-77", 4, again, -999.0), 0);
  EXPECT_EQ(again, -1);
  EXPECT_TRUE(stack_has("Failure writing GUID for Geometric Path Group"));
}

// --- multi-datasets ----------------------------------------------------------------

class MultiDatasets : public NoluTest {
 protected:
  // Sets up `name` with mode and paths; the status, with the file and group
  // closed again.
  int setup(const std::string& name, const std::string& group, const std::string& sub,
            const std::string& guid, int mode) {
    hid_t f = -1, g = -1;
    const int status = multi_setup_to_write(name, group, sub, guid, mode, f, g);
    // On success both handles must be open, and they are closed again, the group before the file.
    // On failure both must be -1, which leaves the caller nothing to close.
    if (status >= 0) {
      EXPECT_GE(f, 0);
      EXPECT_GE(g, 0);
      H5Gclose(g);
      H5Fclose(f);
    } else {
      EXPECT_EQ(f, -1);
      EXPECT_EQ(g, -1);
    }
    return status;
  }
  // The number of members of a group of a file.
  static int members(const std::string& name, const std::string& group) {
    hid_t f = H5Fopen(name.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
    H5G_info_t info{};
    hid_t g = H5Gopen2(f, group.c_str(), H5P_DEFAULT);
    // -1 means that the group could not be opened, which a caller can tell from 0, an existing
    // group without members.
    const int n = g >= 0 && H5Gget_info(g, &info) >= 0 ? static_cast<int>(info.nlinks) : -1;
    if (g >= 0) H5Gclose(g);
    H5Fclose(f);
    return n;
  }
};

TEST_F(MultiDatasets, modes_make_reuse_and_empty_the_group_written_into) {
  const std::string name = dir_.file("multi.h5");
  // Mode 1 makes the file and the group.
  ASSERT_EQ(setup(name, "Mesh/Datasets", "", "guid-1", 1), 1);
  hid_t f = -1;
  ASSERT_GE(nlOpenFile(name, f, true), 0);
  hid_t g = -1;
  ASSERT_GE(nlOpenGroup(f, "Mesh/Datasets", g), 0);
  std::string guid;
  ASSERT_GE(multi_read_guid(g, guid), 0);
  EXPECT_EQ(guid, "guid-1");
  EXPECT_EQ(nlpCheckGroupType(g, "MULTI DATASETS"), 1);
  H5Gclose(g);
  H5Fclose(f);

  // Mode 0 adds a subgroup; mode 2 empties it and keeps it.
  hid_t file = -1, sub = -1;
  // Called directly and not through setup(), because the open subgroup is needed to put a dataset
  // into it.
  ASSERT_EQ(multi_setup_to_write(name, "Mesh/Datasets", "Run1", "guid-1", 0, file, sub), 1);
  EXPECT_EQ(nlpCheckGroupType(sub, "Generic"), 1);
  hid_t d = -1;
  ASSERT_GE(nlCreateScalarDataset(sub, "Depth", "m", "Hours", -1, d), 0);
  H5Gclose(d);
  H5Gclose(sub);
  H5Fclose(file);
  EXPECT_EQ(members(name, "Mesh/Datasets/Run1"), 1);
  ASSERT_EQ(setup(name, "Mesh/Datasets", "Run1", "guid-1", 2), 1);
  EXPECT_EQ(members(name, "Mesh/Datasets/Run1"), 0);
  // Mode 2 without a subgroup empties the group but keeps its identifier.
  ASSERT_EQ(setup(name, "Mesh/Datasets", "", "guid-1", 2), 1);
  EXPECT_EQ(members(name, "Mesh/Datasets"), 1);  // "Guid" alone
  // Mode 0 with the same identifier is accepted, so the emptied group can still be recognised by
  // it.
  ASSERT_EQ(setup(name, "Mesh/Datasets", "", "guid-1", 0), 1);

  // Mode 1 on an existing file starts it anew.
  ASSERT_EQ(setup(name, "Other", "", "guid-2", 1), 1);
  // Mode 1 replaces the whole file and not just the group named: "Mesh" from the steps above can
  // no longer be opened.
  EXPECT_EQ(members(name, "Mesh"), -1);
}

TEST_F(MultiDatasets, files_and_groups_that_do_not_fit_are_left_byte_for_byte) {
  const std::string name = dir_.file("multi.h5");
  ASSERT_EQ(setup(name, "Datasets", "Run1", "guid-1", 1), 1);
  const std::string text = dir_.file("notes.h5");
  dir_.write("notes.h5", "a text file\n");
  const std::string foreign = dir_.file("foreign.h5");
  hid_t plain = H5Fcreate(foreign.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(plain, 0);
  H5Fclose(plain);

  const struct {
    std::string file, group;
    int mode;
  } cases[] = {
      {name, "Datasets", 0},   // the group carries another identifier
      {name, "Datasets", 2},
      {name, "Datasets/Run1", 0},  // a group of another type
      {text, "Datasets", 0},   // not HDF5
      {text, "Datasets", 2},
      {foreign, "Datasets", 0},  // HDF5 but not a model data file
      {foreign, "Datasets", 2},
  };
  for (const auto& c : cases) {
    const std::string before = read_file(c.file);
    // Neither "Run2" nor "guid-other" is in any of the files, so a subgroup or identifier written
    // before the refusal would change the bytes.
    EXPECT_LT(setup(c.file, c.group, "Run2", "guid-other", c.mode), 0) << c.file << " " << c.mode;
    EXPECT_EQ(read_file(c.file), before) << c.file << " " << c.mode;
  }
  // A name that leads to nothing is created.
  const std::string fresh = dir_.file("fresh.h5");
  ASSERT_EQ(setup(fresh, "Datasets", "Run1", "guid-3", 0), 1);
  EXPECT_EQ(members(fresh, "Datasets/Run1"), 0);
}

TEST_F(MultiDatasets, a_geometry_gets_its_datasets_group_once_with_its_identifier) {
  hid_t mesh = -1, props = -1;
  ASSERT_GE(mesh_create_group(file_, "Mesh", mesh), 0);
  ASSERT_GE(mesh_create_props_group(mesh, props), 0);
  const char guid[] = "0f8fad5b-d9cb-469f-a165-70867728950e";  // 36 characters
  // The array has 37 bytes with its NUL, while the stored string width is 36, the identifier
  // alone.
  ASSERT_EQ(prop_write_strings(props, "Guid", 1, 36, nl_span<const char>(guid, sizeof guid)), 0);
  H5Gclose(props);

  hid_t first = -1, second = -1;
  ASSERT_GE(multi_get_for_geometry(mesh, first), 0);
  std::string got;
  ASSERT_GE(multi_read_guid(first, got), 0);
  EXPECT_EQ(got, guid);
  H5Gclose(first);
  // The second call has to find the group that the first one made; its path shows that no other
  // group was created beside it.
  ASSERT_GE(multi_get_for_geometry(mesh, second), 0);
  std::string path;
  ASSERT_EQ(nlpGetObjectPath(second, path), 0);
  EXPECT_EQ(path, "Mesh/Datasets");
  H5Gclose(second);
  int count = 0, width = 0;
  ASSERT_EQ(multi_count_groups(file_, count, width), 1);
  EXPECT_EQ(count, 0);  // below a "MESH": not searched
  // Starting from the mesh itself the search does look inside, so the same group that stayed
  // hidden from the file's root is found.
  ASSERT_EQ(multi_count_groups(mesh, count, width), 1);
  EXPECT_EQ(count, 1);

  // A grid without an identifier gets a group without one; another kind
  // of group gets none.
  hid_t grid = nlpCreateGroupPath(file_, "Grid", "GRID");
  ASSERT_GE(grid, 0);
  hid_t g = -1;
  ASSERT_GE(multi_get_for_geometry(grid, g), 0);
  // The missing identifier does not stop the group from being made with its type; only reading the
  // identifier fails.
  EXPECT_EQ(nlpCheckGroupType(g, "MULTI DATASETS"), 1);
  EXPECT_LT(multi_read_guid(g, got), 0);
  H5Gclose(g);
  hid_t gen = -1;
  ASSERT_GE(nlCreateGenericGroup(file_, "Gen", gen), 0);
  EXPECT_EQ(multi_get_for_geometry(gen, g), -1);
  EXPECT_EQ(g, -1);
  H5Gclose(gen);
  H5Gclose(grid);
  H5Gclose(mesh);
}

}  // namespace
}  // namespace xur::test
