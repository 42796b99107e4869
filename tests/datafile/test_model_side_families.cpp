// The models' procedures over geometric paths, multi-datasets, meshes,
// grids and cross sections: blank-padded texts and text arrays, logical
// outputs, and group ids in the status.

#include <string>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "datafile/model_side/nl_model_side_families.h"
#include "datafile/nolu_xsec.h"
#include "nolu_fixture.h"

namespace xur::test {
namespace {

// Model fields of `width` characters, blank-padded, one after the other.
std::vector<char> fields(const std::vector<std::string>& texts, std::size_t width) {
  // The fields follow each other with no separator or NUL, so a reader finds them only by the
  // width: field i starts at i * width. Three texts at width 8 give 24 characters.
  std::string all;
  for (const auto& t : texts) all += padded(t, width);
  return std::vector<char>(all.begin(), all.end());
}

using ModelSideFamilies = NoluTest;

// The same names go through both writers into two groups, which are then compared through the
// library's reader and through h5dump.
TEST_F(ModelSideFamilies, names_and_raw_names_store_the_same_trimmed_strings) {
  // The second name starts with blanks on purpose: only the padding behind a name may be trimmed.
  const auto names = fields({"XS 1", "  XS 22", "XS-333"}, 8);
  hid_t a = -1, b = -1, status = -1;
  nl_xsec_create_group(file_, padded("A"), a, status);
  ASSERT_GE(status, 0);
  // On success the status carries the new group's id, the same value as the output argument.
  EXPECT_EQ(status, a);
  nl_xsec_create_group(file_, padded("B"), b, status);
  ASSERT_GE(status, 0);
  int s = -1;
  nl_xsec_write_names(a, 3, names, 8, s);
  EXPECT_EQ(s, 0);
  nl_xsec_write_names_raw(b, 3, names, 8, s);
  EXPECT_EQ(s, 0);
  // Fewer fields than the count: refused before anything is written.
  nl_xsec_write_reach_names(a, 4, names, 8, s);
  // Four fields of 8 need 32 characters and the buffer holds 24.
  EXPECT_EQ(s, nl_err_range);

  int count = 0, width = 0;
  nl_xsec_get_names_size(a, count, width, s);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(count, 3);
  // The stored width is the field width plus a NUL, 8 + 1, not the longest trimmed name, which has
  // 7 characters.
  EXPECT_EQ(width, 9);
  // Room for 3 names of 9. The filler would show up in the string comparisons if a terminating NUL
  // were not read back.
  std::vector<char> back(27, '#');
  // Group B is read here, so the names checked are those of the raw writer; A's size was checked
  // above.
  ASSERT_EQ(xsec_read_names(b, count, width, back), 1);
  EXPECT_STREQ(back.data(), "XS 1");
  EXPECT_STREQ(back.data() + 9, "  XS 22");
  EXPECT_STREQ(back.data() + 18, "XS-333");
  // An impossible count, to show that asking for names that do not exist leaves the output alone.
  count = -5;
  nl_xsec_get_reach_names_size(a, count, width, s);
  EXPECT_EQ(count, -5);  // none written
  H5Gclose(a);
  H5Gclose(b);

  // Requested only here, after the checks that need no outside tool.
  XUR_NEED_TOOL("h5dump");
  const std::string out_a = dump("-d '/A/XSECS/CS Name'");
  const std::string out_b = dump("-d '/B/XSECS/CS Name'");
  // Cuts off the head of the dump, which names the dataset's path and so differs between A and B.
  // What remains covers the dimensions and the values; the string size comes earlier in the dump
  // and is checked on its own.
  const auto data = [](const std::string& out) { return out.substr(out.find("DATASPACE")); };
  ASSERT_NE(out_a.find("STRSIZE 9;"), std::string::npos) << out_a;
  EXPECT_NE(out_a.find("\"XS 1\", \"  XS 22\", \"XS-333\""), std::string::npos) << out_a;
  EXPECT_EQ(data(out_a), data(out_b));
}

TEST_F(ModelSideFamilies, texts_logicals_and_group_ids_follow_the_models_conventions) {
  hid_t mesh = -1, status = -1;
  nl_mesh_create_group(file_, padded("  Lead/Mesh"), mesh, status);
  ASSERT_GE(status, 0);
  std::string path;
  ASSERT_EQ(nlpGetObjectPath(mesh, path), 0);
  EXPECT_EQ(path, "  Lead/Mesh");
  // Starts at 7 so that the 1 expected below can only come from the call.
  int s = -1, same = 7;
  nl_mesh_set_num_elems(mesh, 2, s);
  // A single type for the whole mesh; reading the types per element below repeats it for each of
  // the 2 elements, giving {3, 3}.
  nl_mesh_set_all_elems_same_type(mesh, 3, s);
  ASSERT_GE(s, 0);
  nl_mesh_all_elems_same_type(mesh, same, s);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(same, 1);
  std::vector<int> types(2);
  nl_mesh_read_elem_types_b(mesh, 2, types, s);
  EXPECT_EQ(types, (std::vector<int>{3, 3}));
  hid_t props = -1;
  nl_mesh_get_props_group(mesh, props, status);
  EXPECT_EQ(status, props);
  EXPECT_GE(props, 0);
  H5Gclose(props);

  hid_t grid = -1;
  nl_grid_create_group(file_, padded("Grid"), grid, status);
  ASSERT_GE(status, 0);
  int defined = 7;
  // The status of 1 says that the query worked; the answer is in the second argument, here 0
  // because no bearing has been set.
  nl_grid_bearing_defined(grid, defined, s);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(defined, 0);
  nl_grid_set_bearing(grid, 12.5, s);
  nl_grid_bearing_defined(grid, defined, s);
  EXPECT_EQ(defined, 1);
  nl_grid_set_num_dims(grid, 4, s);
  // A count of 4 dimensions is refused with its own error code.
  EXPECT_EQ(s, nl_err_grid_dims);

  // A geometric path through the procedures.
  hid_t paths = -1;
  nl_geompath_create_group(file_, padded("Drifters"), padded("id-9"), -1, paths, -99.0, s);
  ASSERT_EQ(s, 0);
  std::string guid;
  ASSERT_EQ(nlpReadDsetString(paths, "Guid", guid), 0);
  EXPECT_EQ(guid, "id-9");
  const std::vector<double> p = {1, 2, 3};
  nl_geompath_write_step(paths, 3, 0.0, 1, p, s);
  ASSERT_GE(s, 0);
  int n = 0;
  nl_geompath_get_num_times(paths, n, s);
  // One step was written, so there is one time.
  EXPECT_EQ(n, 1);

  // A multi-dataset group for the mesh, and the writer's set-up by name.
  hid_t multi = -1;
  nl_multi_get_for_geometry(mesh, multi, status);
  EXPECT_EQ(status, multi);
  EXPECT_EQ(nlpCheckGroupType(multi, "MULTI DATASETS"), 1);
  H5Gclose(multi);
  hid_t f = -1, g = -1;
  // Creates a second file beside the fixture's and hands back ids for both the file and the group;
  // the caller has to close both.
  nl_multi_setup_to_write(padded(dir_.file("w.h5"), 200), padded("Sets"), padded(""),
                          padded("g-1"), 1, f, g, s);
  ASSERT_EQ(s, 1);
  nl_multi_read_guid(g, guid, s);
  EXPECT_EQ(guid, "g-1");
  // The group is closed before its file, since HDF5 by default keeps a file open while objects in
  // it are open.
  H5Gclose(g);
  H5Fclose(f);

  H5Gclose(paths);
  H5Gclose(grid);
  H5Gclose(mesh);
}

}  // namespace
}  // namespace xur::test
