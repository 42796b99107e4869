// Model data files: their root, creating, opening and refusing files, the
// listing of open objects, typed groups and the group search.

#include <fstream>

#include "nolu_fixture.h"

namespace xur::test {
namespace {

using Files = NoluTest;

// "Nolu" is four characters, so its null-terminated type is STRSIZE 5. The version is looked at
// twice: in the dump as a 32-bit float stored contiguously, and through file_get_version once the
// file has been opened again.
TEST_F(Files, new_file_holds_exactly_the_two_root_datasets_and_reopens_as_version_2) {
  XUR_NEED_TOOL("h5dump");
  H5G_info_t root;
  ASSERT_GE(H5Gget_info(file_, &root), 0);
  EXPECT_EQ(root.nlinks, 2u);

  const std::string out = dump("-p");
  const std::string type = section(out, "DATASET \"File Type\"");
  EXPECT_NE(type.find("STRSIZE 5;"), std::string::npos) << out;
  EXPECT_NE(type.find("STRPAD H5T_STR_NULLTERM;"), std::string::npos) << out;
  EXPECT_NE(type.find("DATASPACE  SIMPLE { ( 1 ) / ( 1 ) }"), std::string::npos) << out;
  EXPECT_NE(type.find("CONTIGUOUS"), std::string::npos) << out;
  EXPECT_NE(type.find("(0): \"Nolu\""), std::string::npos) << out;
  const std::string version = section(out, "DATASET \"File Version\"");
  EXPECT_NE(version.find("H5T_IEEE_F32LE"), std::string::npos) << out;
  EXPECT_NE(version.find("CONTIGUOUS"), std::string::npos) << out;
  EXPECT_NE(version.find("NONE"), std::string::npos) << out;
  EXPECT_NE(version.find("(0): 2"), std::string::npos) << out;

  ASSERT_GE(nlOpenFile(path_, file_, true), 0);
  float v = 0.0f;
  ASSERT_GE(file_get_version(file_, v), 0);
  EXPECT_EQ(v, 2.0f);
  EXPECT_EQ(nlGetLibraryVersion(v), 1);
  EXPECT_EQ(v, 2.0f);
}

TEST_F(Files, open_refuses_files_that_are_not_model_data_files_and_closes_them_again) {
  dir_.write("text.h5", "just some text\n");
  // HDF5 files whose "File Type" is another text, or missing.
  for (const char* text : {"NoluX", "Nol", ""}) {
    hid_t f = H5Fcreate(dir_.file(std::string("type_") + text + ".h5").c_str(), H5F_ACC_TRUNC,
                        H5P_DEFAULT, H5P_DEFAULT);
    ASSERT_GE(f, 0);
    // A null first character skips the write, so type_.h5 is a valid HDF5 file with no "File Type"
    // at all. The other two texts are one character longer and one shorter than "Nolu", so a
    // comparison of a prefix alone would let one of them through.
    if (*text) {
      ASSERT_GE(nlpWriteDsetString(f, "File Type", text), 0);
    }
    H5Fclose(f);
  }
  // H5F_OBJ_ALL in place of a file counts the files open in the whole process. The count is a
  // baseline and not zero, because the fixture may hold its own file open; each refused open must
  // bring the number back to it.
  const ssize_t files_before = H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_FILE);
  const struct {
    std::string name;
    int status;
  } cases[] = {
      {"text.h5", nl_err_not_hdf5},
      {"missing.h5", nl_err_not_hdf5},
      {"type_NoluX.h5", nl_err_not_nolu},
      {"type_Nol.h5", nl_err_not_nolu},
      {"type_.h5", nl_err_not_nolu},
  };
  for (const auto& c : cases) {
    // 99 is a marker: the refused open has to overwrite it with -1, so a handle left untouched
    // shows up as a failure.
    hid_t f = 99;
    EXPECT_EQ(nlOpenFile(dir_.file(c.name), f, false), c.status) << c.name;
    EXPECT_EQ(f, -1) << c.name;
    EXPECT_EQ(H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_FILE), files_before) << c.name;
  }
  // The failed read of the missing "File Type" is on the message stack;
  // the next open starts a fresh one.
  EXPECT_GT(error_count(), 0);
  hid_t f = -1;
  ASSERT_GE(nlOpenFile(path_, f, true), 0);
  EXPECT_EQ(error_count(), 0);
  H5Fclose(f);
}

TEST_F(Files, exclusive_create_leaves_an_existing_file_byte_identical) {
  // The fixture's file is closed first, so that its bytes on disk are complete before they are
  // read and the count of open files can be compared with 0 further down.
  close_file();
  const std::string before = read_file(path_);
  hid_t f = 99;
  // A create that truncated first and failed later would also return a negative status; only the
  // byte comparison below tells the two apart.
  EXPECT_LT(nlCreateFile(path_, f, false), 0);
  EXPECT_EQ(f, -1);
  EXPECT_EQ(read_file(path_), before);
  EXPECT_EQ(H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_FILE), 0);
  // With overwrite the file is made anew.
  ASSERT_GE(nlCreateFile(path_, file_, true), 0);
}

TEST_F(Files, in_memory_file_works_and_leaves_nothing_on_disk) {
  const std::string name = dir_.file("memory.h5");
  const std::string other = dir_.file("other.h5");
  dir_.write("other.h5", "not ours\n");
  hid_t f = -1;
  // The in-memory file is given the name of a text file that already exists. If closing wrote the
  // memory image out, the text would be replaced. The second half of the test covers the other
  // case, a name with nothing behind it.
  ASSERT_GE(nlCreateFileInMemory(other, f), 0);
  ASSERT_GE(nlCloseFile(f), 0);
  EXPECT_EQ(read_file(other), "not ours\n");

  ASSERT_GE(nlCreateFileInMemory(name, f), 0);
  hid_t props = -1;
  ASSERT_GE(nlCreatePropertyGroup(f, props), 0);
  const std::vector<float> values = {1.5f, -2.5f};
  ASSERT_EQ(nlWritePropertyFloat(props, "p", 2, values, -1), 0);
  std::vector<float> back(2);
  ASSERT_GE(nlReadPropertyFloat(props, "p", 2, back), 0);
  EXPECT_EQ(back, values);
  float v = 0.0f;
  ASSERT_GE(file_get_version(f, v), 0);
  EXPECT_EQ(v, 2.0f);
  // The group is closed before the file, because HDF5 by default keeps a file open as long as an
  // object in it is open.
  H5Gclose(props);
  ASSERT_GE(nlCloseFile(f), 0);
  EXPECT_FALSE(file_exists(name));
}

TEST_F(Files, open_objects_are_counted_and_listed_with_their_types_and_names) {
  hid_t g = -1, props = -1;
  ASSERT_GE(nlCreateGenericGroup(file_, "G", g), 0);
  ASSERT_GE(nlCreatePropertyGroup(g, props), 0);
  hid_t d = H5Dopen2(file_, "File Version", H5P_DEFAULT);
  int count = 0;
  // The four are the file itself, the groups G and PROPERTIES, and the dataset d. The count comes
  // back both as the status and in the argument.
  ASSERT_EQ(file_get_open_id_count(file_, count), 4);
  EXPECT_EQ(count, 4);
  std::vector<open_object> objects;
  // Room for three of the four open objects is refused with -2; with room for all four the status
  // is 1.
  EXPECT_EQ(file_list_open_ids(file_, 3, objects), -2);
  ASSERT_EQ(file_list_open_ids(file_, 4, objects), 1);
  std::vector<std::pair<int, std::string>> got;
  for (const auto& o : objects) got.emplace_back(o.type, o.name);
  // The listing's order is no part of what is tested, so the pairs are sorted by type and then by
  // name before the comparison. The type numbers are HDF5's identifier types: 1 a file, 2 a group,
  // 5 a dataset.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{
                     {1, "/"}, {2, "/G"}, {2, "/G/PROPERTIES"}, {5, "/File Version"}}));
  H5Dclose(d);
  H5Gclose(props);
  H5Gclose(g);
}

TEST_F(Files, typed_groups_carry_their_type_and_an_existing_group_must_match_it) {
  const struct {
    hid_t (*create)(hid_t, const std::string&, hid_t&);
    const char* path;
    const char* type;
  } cases[] = {
      {nlCreateGenericGroup, "A/Gen", "Generic"},
      {station_create_group, "Sta", "Station"},
      {material_create_group, "Mat", "Material Simulation"},
  };
  for (const auto& c : cases) {
    hid_t g = -1;
    // Each function runs twice on the same path: the first call makes the group, the second, after
    // the handle is closed, must accept the existing group because its type matches.
    ASSERT_GE(c.create(file_, c.path, g), 0) << c.path;
    std::string type;
    ASSERT_GE(nlpReadGroupType(g, type), 0);
    EXPECT_EQ(type, c.type);
    H5Gclose(g);
    ASSERT_GE(c.create(file_, c.path, g), 0) << "again: " << c.path;
    H5Gclose(g);
  }
  hid_t g = 99;
  // "A/Gen" was made as "Generic" above, so asking for a station there has to fail and reset the
  // handle to -1.
  EXPECT_LT(station_create_group(file_, "A/Gen", g), 0);
  EXPECT_EQ(g, -1);

  // Paths: the root group has only "/".
  hid_t root = -1;
  ASSERT_GE(nlOpenGroup(file_, "/", root), 0);
  int length = 0;
  // The length includes the terminating NUL. The root has no path text, which leaves 1, and
  // fetching its path then fails; "A/Gen" has five characters, which gives the 6 below.
  EXPECT_EQ(obj_get_path_length(root, length), 1);
  std::string path;
  EXPECT_EQ(obj_get_path_api(root, length, path), -1);
  ASSERT_GE(nlOpenGroup(file_, "A/Gen", g), 0);
  EXPECT_EQ(obj_get_path_length(g, length), 6);
  EXPECT_GE(obj_get_path_api(g, length, path), 0);
  EXPECT_EQ(path, "A/Gen");
  EXPECT_GE(nlCloseGroup(g), 0);
  EXPECT_GE(nlCloseGroup(root), 0);
  EXPECT_LT(nlOpenGroup(file_, "nowhere", g), 0);
}

std::vector<std::string> slots_text(const std::vector<char>& slots, int count, int width) {
  std::vector<std::string> out;
  // Slot i starts at i * width and is read up to its NUL, so this may be used only after a search
  // that succeeded and terminated the slots.
  for (int i = 0; i < count; ++i) out.emplace_back(slots.data() + i * width);
  return out;
}

TEST_F(Files, search_finds_datasets_below_generic_and_untyped_groups_only) {
  // Found: below "Generic" and below untyped groups. Not found: below
  // another scalar dataset or below a "MESH" group.
  hid_t gen = -1;
  ASSERT_GE(nlCreateGenericGroup(file_, "Gen", gen), 0);
  // A braced list is evaluated from left to right, so "Gen/Depth" exists before "Gen/Depth/Inner"
  // is made below it. All four handles are open before the loop closes the first.
  for (hid_t d : {make_scalar("Gen/Depth"), make_scalar("Plain/Deeper/Salinity"),
                  make_scalar("Gen/Depth/Inner"), make_vector("Gen/Vel")})
    H5Gclose(d);
  hid_t mesh = nlpCreateGroupPath(file_, "Mesh", "MESH");
  ASSERT_GE(mesh, 0);
  H5Gclose(make_scalar("Mesh/Hidden"));
  hid_t station = -1;
  ASSERT_GE(station_create_group(gen, "Gauge", station), 0);

  int count = 0, width = 0;
  ASSERT_EQ(scalar_count_groups(file_, count, width), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(width, 22);  // "Plain/Deeper/Salinity" and its NUL
  // The buffer is filled with '#' so that the terminators read back must have been written by the
  // search.
  std::vector<char> slots(static_cast<std::size_t>(count * width), '#');
  ASSERT_EQ(scalar_group_paths(file_, count, width, slots), 1);
  EXPECT_EQ(slots_text(slots, count, width),
            (std::vector<std::string>{"Gen/Depth", "Plain/Deeper/Salinity"}));
  // The buffer itself still has its full size; it is the stated count or width, one less than
  // needed, that gets refused.
  EXPECT_EQ(scalar_group_paths(file_, count - 1, width, slots), nl_err_memory);
  EXPECT_EQ(scalar_group_paths(file_, count, width - 1, slots), nl_err_memory);

  // Below a group the paths are relative to it.
  ASSERT_EQ(scalar_count_groups(gen, count, width), 1);
  EXPECT_EQ(count, 1);
  slots.assign(static_cast<std::size_t>(count * width), '#');
  ASSERT_EQ(scalar_group_paths(gen, count, width, slots), 1);
  EXPECT_EQ(slots_text(slots, 1, width), std::vector<std::string>{"Depth"});

  const struct {
    int (*count)(hid_t, int&, int&);
    int expected;
  } others[] = {{vector_count_groups, 1}, {mesh_count_groups, 1}, {station_count_groups, 1},
                {grid_count_groups, 0},   {multi_count_groups, 0}, {geompath_count_groups, 0}};
  // The vector dataset and the station lie below "Gen", and the mesh is counted itself although
  // its inside is not searched. Finding nothing is an ordinary result: status 1 with a count of 0.
  for (const auto& o : others) {
    EXPECT_EQ(o.count(file_, count, width), 1);
    EXPECT_EQ(count, o.expected);
  }
  H5Gclose(station);
  H5Gclose(mesh);
  H5Gclose(gen);
}

// The walk before a reader: a path that is not there is no damage; a link
// back up the tree is not followed again; a damaged header is named.
TEST_F(Files, object_check_walks_each_object_once_and_names_the_first_that_does_not_open) {
  H5Dclose(make_scalar("Datasets/Level"));
  // The link makes a cycle, Datasets to Level and back to Datasets. A walk that did not remember
  // visited objects would not end here.
  ASSERT_GE(H5Lcreate_hard(file_, "Datasets", file_, "Datasets/Level/up", H5P_DEFAULT, H5P_DEFAULT), 0);
  bool exists = false;
  std::string failed = "x";
  EXPECT_EQ(nlCheckObjectTree(file_, "Datasets/", exists, failed), 0);
  EXPECT_TRUE(exists);
  EXPECT_EQ(failed, "");
  EXPECT_EQ(nlCheckObjectTree(file_, "Statistics/Flow", exists, failed), 0);
  EXPECT_FALSE(exists);

  // Four bytes of the group's header flipped: its size.
  H5O_info_t info;
  // The header's address has to be fetched while the file is open. The file is then closed, so
  // that the header is on disk and the later open reads the damaged bytes.
  ASSERT_GE(H5Oget_info_by_name(file_, "Datasets/Level", &info, H5P_DEFAULT), 0);
  close_file();
  {
    std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
    char bytes[4];
    f.seekg(static_cast<std::streamoff>(info.addr + 8));
    f.read(bytes, 4);
    // Inverting every bit changes the bytes whatever they held before.
    for (char& b : bytes) b = static_cast<char>(~b);
    // The read moved the stream's position on by four bytes, and a file stream needs a seek
    // between reading and writing.
    f.seekp(static_cast<std::streamoff>(info.addr + 8));
    f.write(bytes, 4);
  }
  file_ = H5Fopen(path_.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  ASSERT_GE(file_, 0);
  EXPECT_LT(nlCheckObjectTree(file_, "Datasets", exists, failed), 0);
  // "Datasets" itself is there, so exists stays true although the walk fails; the name reported is
  // that of the damaged object below it.
  EXPECT_TRUE(exists);
  EXPECT_EQ(failed, "Datasets/Level");
}

}  // namespace
}  // namespace xur::test
