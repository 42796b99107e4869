// Typed group paths, the group search, object paths and member deletion.

#include <cstring>

#include "datafile_fixture.h"

namespace xur::test {
namespace {

using Groups = DatafileTest;

// Shows whether opening an existing group again added an attribute: the count must stay at 1, the
// "Grouptype".
int attribute_count(hid_t obj) {
  H5O_info_t info;
  H5Oget_info(obj, &info);
  return static_cast<int>(info.num_attrs);
}

TEST_F(Groups, path_creates_missing_groups_and_types_only_the_last) {
  hid_t c = nlpCreateGroupPath(file_, "A/B/C", "Generic");
  ASSERT_GE(c, 0);
  std::string path;
  ASSERT_EQ(nlpGetObjectPath(c, path), 0);
  EXPECT_EQ(path, "A/B/C");
  H5Gclose(c);

  install_handler();
  // Again: the existing group opens and nothing is written.
  c = nlpCreateGroupPath(file_, "A/B/C", "Generic");
  ASSERT_GE(c, 0);
  EXPECT_EQ(attribute_count(c), 1);
  H5Gclose(c);
  EXPECT_LT(nlpCreateGroupPath(file_, "A/B/C", "MESH"), 0);
  // "A/B" was made on the way to "A/B/C" and so carries no type. Asking for it with a type is
  // refused and not made up for by adding one.
  EXPECT_LT(nlpCreateGroupPath(file_, "A/B", "Generic"), 0);  // untyped
  EXPECT_EQ(error_count(), 0);
  // Paths without a component, and a doubled "/" that ends the path.
  EXPECT_EQ(nlpCreateGroupPath(file_, "", "Generic"), -1);
  // The leading "/" makes the first component empty, so there is no group to create.
  EXPECT_EQ(nlpCreateGroupPath(file_, "/A", "Generic"), -1);
  // The empty component after "D" ends the path there: the group returned is "D", and "E" is not
  // reached.
  hid_t d = nlpCreateGroupPath(file_, "D//E", "Station");
  ASSERT_GE(d, 0);
  nlpGetObjectPath(d, path);
  EXPECT_EQ(path, "D");
  H5Gclose(d);
  // The mask takes the file out of the count, since H5F_OBJ_ALL includes it.
  EXPECT_EQ(H5Fget_obj_count(file_, H5F_OBJ_ALL & ~H5F_OBJ_FILE), 0);  // nothing left open

  XUR_NEED_TOOL("h5dump");
  std::string out = dump("-A -g /A");
  auto first = out.find("ATTRIBUTE \"Grouptype\"");
  ASSERT_NE(first, std::string::npos) << out;
  // A second attribute would belong to "A" or "B"; together with the next check this places the
  // only one inside "C". Its STRSIZE of 8 is the seven characters of "Generic" and a NUL.
  EXPECT_EQ(out.find("ATTRIBUTE", first + 1), std::string::npos) << out;  // on C only
  EXPECT_LT(out.find("GROUP \"C\""), first) << out;
  EXPECT_NE(out.find("STRSIZE 8;", first), std::string::npos) << out;
  EXPECT_NE(out.find("STRPAD H5T_STR_NULLTERM;", first), std::string::npos) << out;
  EXPECT_NE(out.find("(0): \"Generic\"", first), std::string::npos) << out;
}

// root
//   gen (Generic)      / s                     DATASET SCALAR
//   plain / deeper     / scalar                DATASET SCALAR
//   mesh (MESH)        / mm                    DATASET SCALAR
class GroupSearch : public DatafileTest {
 protected:
  void SetUp() override {
    DatafileTest::SetUp();
    // The order matters: "gen" and "mesh" come before the groups below them. Made on the way to
    // "gen/s", "gen" would be untyped, and the later request for "Generic" would be refused.
    for (auto [path, type] : std::vector<std::pair<const char*, const char*>>{
             {"gen", "Generic"},
             {"gen/s", "DATASET SCALAR"},
             {"plain/deeper/scalar", "DATASET SCALAR"},
             {"mesh", "MESH"},
             {"mesh/mm", "DATASET SCALAR"},
             {"gen/v", "DATASET VECTOR"}}) {
      hid_t g = nlpCreateGroupPath(file_, path, type);
      ASSERT_GE(g, 0) << path;
      H5Gclose(g);
    }
  }
  std::vector<std::string> collect(hid_t loc, int count, int width, bool recurse, int& status) {
    std::vector<char> slots(static_cast<std::size_t>(count * width), '#');
    status = nlpGetGroupPathsOfType(loc, "DATASET SCALAR", count, width, slots, recurse);
    std::vector<std::string> paths;
    // A slot is read up to its NUL or its width: a failed search leaves the
    // slots as they were, without terminators.
    for (int i = 0; i < count; ++i) {
      const char* slot = slots.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
      paths.emplace_back(slot, ::strnlen(slot, static_cast<std::size_t>(width)));
    }
    return paths;
  }
};

TEST_F(GroupSearch, counts_descend_into_untyped_and_generic_groups_and_others_only_on_request) {
  int count = 0, width = 0;
  ASSERT_EQ(nlpCountGroupsOfType(file_, "DATASET SCALAR", count, width, false), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(width, 20);  // "plain/deeper/scalar" and its NUL
  ASSERT_EQ(nlpCountGroupsOfType(file_, "DATASET SCALAR", count, width, true), 1);
  EXPECT_EQ(count, 3);
  // A match is counted even when its own type keeps the search from going inside. The width is
  // that of "mesh" and its NUL.
  ASSERT_EQ(nlpCountGroupsOfType(file_, "MESH", count, width, false), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(width, 5);

  int status = 0;
  // The paths come in the order of their names, not of their creation: "mesh/mm" was made after
  // "plain/deeper/scalar".
  EXPECT_EQ(collect(file_, 3, 20, true, status),
            (std::vector<std::string>{"gen/s", "mesh/mm", "plain/deeper/scalar"}));
  EXPECT_EQ(status, 1);
  collect(file_, 3, 19, true, status);  // one character too narrow
  EXPECT_EQ(status, nl_err_memory);
  collect(file_, 2, 20, true, status);  // one slot too few
  EXPECT_EQ(status, nl_err_memory);
  std::vector<char> small(10);
  EXPECT_EQ(nlpGetGroupPathsOfType(file_, "DATASET SCALAR", 1, 20, small, false), nl_err_memory);

  // The next call fails on purpose, since a dataspace is no place to search. Automatic printing is
  // turned off to keep HDF5's error text out of the test's output.
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  hid_t space = H5Screate(H5S_SCALAR);
  EXPECT_EQ(nlpCountGroupsOfType(space, "MESH", count, width, false), -1);
  H5Sclose(space);
}

TEST_F(GroupSearch, paths_found_below_a_group_are_relative_to_it) {
  hid_t plain = H5Gopen2(file_, "plain", H5P_DEFAULT);
  int count = 0, width = 0, status = 0;
  ASSERT_EQ(nlpCountGroupsOfType(plain, "DATASET SCALAR", count, width, false), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(width, 20);  // widths are those of the whole paths
  EXPECT_EQ(collect(plain, 1, 20, false, status), std::vector<std::string>{"deeper/scalar"});
  EXPECT_EQ(status, 1);
  H5Gclose(plain);
  hid_t root = H5Gopen2(file_, "/", H5P_DEFAULT);
  EXPECT_EQ(collect(root, 2, 20, false, status),
            (std::vector<std::string>{"gen/s", "plain/deeper/scalar"}));
  H5Gclose(root);
}

TEST_F(GroupSearch, hard_link_cycles_end_the_descent) {
  // "back" leads from inside "plain" to "plain" again. The count stays at 2, so the dataset is not
  // counted a second time by way of the link.
  ASSERT_GE(H5Lcreate_hard(file_, "/plain", file_, "/plain/deeper/back", H5P_DEFAULT, H5P_DEFAULT),
            0);
  int count = 0, width = 0;
  ASSERT_EQ(nlpCountGroupsOfType(file_, "DATASET SCALAR", count, width, false), 1);
  EXPECT_EQ(count, 2);
}

TEST_F(Groups, object_paths_and_member_deletion) {
  std::string path = "x";
  hid_t root = H5Gopen2(file_, "/", H5P_DEFAULT);
  // The root has no path to give: the call fails, and it also clears the text passed in.
  EXPECT_EQ(nlpGetObjectPath(root, path), -1);
  EXPECT_EQ(path, "");
  H5Gclose(root);

  hid_t g = nlpCreateGroupPath(file_, "G", "Generic");
  H5Gclose(nlpCreateGroupPath(g, "sub", "Generic"));
  make_dataset("G/data", H5T_NATIVE_INT, {1}, {1});
  // The soft link is a member in its own right, so the group, the dataset and the link make three.
  // Its target is deleted along with the others.
  ASSERT_GE(H5Lcreate_soft("/G/sub", g, "link", H5P_DEFAULT, H5P_DEFAULT), 0);
  H5G_info_t info;
  H5Gget_info(g, &info);
  ASSERT_EQ(info.nlinks, 3u);
  EXPECT_EQ(nlpDeleteGroupMembers(g), 1);
  H5Gget_info(g, &info);
  EXPECT_EQ(info.nlinks, 0u);
  // The type is an attribute of the group and not a member, so it outlives the deletion.
  EXPECT_EQ(nlpCheckGroupType(g, "Generic"), 1);
  H5Gclose(g);
}

}  // namespace
}  // namespace xur::test
