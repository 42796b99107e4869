// Cross sections: the groups and numbered subgroups, property round trips
// with their counts and stored sizes, reads that never write past the
// caller's room, and the search for cross-section groups.

#include <cstring>

#include "datafile/nolu_xsec.h"
#include "nolu_fixture.h"

namespace xur::test {
namespace {

// Exercises the xsec_ functions on a group that the fixture creates at Rivers/Xsec for each test
// and keeps open in xsec_. Tests that store values set the section count first, because that call
// makes the numbered subgroups the per-section functions open. They then write, read back, and
// compare values, counts and return codes. String properties travel as one buffer of equal slots,
// which slots() builds and texts_of() takes apart again. Filler values placed in buffers and
// counts beforehand show whether a read touched them.
class CrossSections : public NoluTest {
 protected:
  // The base runs first, since file_ has to be ready before a group can be created in it. A fatal
  // failure here makes GoogleTest skip the test body but still run TearDown.
  void SetUp() override {
    NoluTest::SetUp();
    ASSERT_GE(xsec_create_group(file_, "Rivers/Xsec", xsec_), 0);
  }
  // The group's id is released before the base tears down its own part. The check covers a failed
  // SetUp and a test that has already called close_xsec().
  void TearDown() override {
    if (xsec_ >= 0) H5Gclose(xsec_);
    NoluTest::TearDown();
  }
  // For a test that must let go of the group before its end. Resetting to -1 keeps TearDown from
  // closing the same id twice.
  void close_xsec() {
    if (xsec_ >= 0) H5Gclose(xsec_);
    xsec_ = -1;
  }
  hid_t xsec_ = -1;
};

// n texts packed in slots of width + 1 characters.
std::vector<char> slots(const std::vector<std::string>& texts, std::size_t width) {
  // No text may be longer than width. The zero fill then leaves at least one NUL after each.
  // {"Upper", "Lower"} with width 6 gives 14 characters, the second text starting at 7.
  std::vector<char> out((width + 1) * texts.size(), '\0');
  for (std::size_t i = 0; i < texts.size(); ++i)
    std::memcpy(out.data() + i * (width + 1), texts[i].data(), texts[i].size());
  return out;
}

// size is the whole slot with its NUL, as the size functions report it, so it is one more than the
// width given to slots().
std::vector<std::string> texts_of(const std::vector<char>& buffer, int count, int size) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    const char* s = buffer.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(size);
    // strnlen stops at the slot's end, so a slot filled without a NUL does not run into the next
    // one.
    out.emplace_back(s, ::strnlen(s, static_cast<std::size_t>(size)));
  }
  return out;
}

TEST_F(CrossSections, counts_make_numbered_groups_from_0) {
  ASSERT_EQ(xsec_set_count(xsec_, 3, -1), 1);
  int n = 0;
  ASSERT_GE(xsec_get_count(xsec_, n), 0);
  EXPECT_EQ(n, 3);
  EXPECT_LT(xsec_set_count(xsec_, 4, -1), 0);  // "XSECS" is written once
  // Two line properties allow the materials 0 and 1, which is why the enum count below is accepted
  // for 1 and refused for 2.
  ASSERT_GE(xsec_set_num_line_props(xsec_, 2, -1), 0);
  ASSERT_GE(xsec_get_num_line_props(xsec_, n), 0);
  EXPECT_EQ(n, 2);
  ASSERT_GE(xsec_write_num_enums(xsec_, 1, 5, -1), 0);
  ASSERT_GE(xsec_read_num_enums(xsec_, 1, n), 0);
  EXPECT_EQ(n, 5);
  EXPECT_LT(xsec_write_num_enums(xsec_, 2, 5, -1), 0);  // no material 2
  EXPECT_EQ(xsec_point_props_check(xsec_), 1);

  // A count of 0 is valid: it is stored and read back, but makes no numbered subgroups.
  hid_t empty = -1;
  ASSERT_GE(xsec_create_group(file_, "Empty", empty), 0);
  ASSERT_EQ(xsec_set_count(empty, 0, -1), 1);
  ASSERT_GE(xsec_get_count(empty, n), 0);
  EXPECT_EQ(n, 0);
  H5Gclose(empty);

  // The group is closed before an outside program lists the file.
  close_xsec();
  XUR_NEED_TOOL("h5ls");
  const std::string out = dump("-r", "h5ls");
  for (const char* base : {"CrossSectionGeometry", "LineProperties", "PointProperties"}) {
    for (int i = 0; i < 3; ++i) {
      const std::string g = std::string("/Rivers/Xsec/") + base + "/" + base + std::to_string(i);
      // The blank after the name makes the match exact: without it, a name ending in 1 would also
      // be found within one ending in 10.
      EXPECT_NE(out.find(g + " "), std::string::npos) << g << "\n" << out;
    }
    // Three sections are numbered 0 to 2, so number 3 must be absent.
    EXPECT_EQ(out.find(std::string("/Rivers/Xsec/") + base + "/" + base + "3"), std::string::npos);
    EXPECT_EQ(out.find(std::string("/Empty/") + base + "/" + base + "0"), std::string::npos);
  }
  for (int j = 0; j < 2; ++j)  // h5ls escapes the blank
    EXPECT_NE(out.find("/Rivers/Xsec/LineProperties/Material\\ Enums" + std::to_string(j) + " "),
              std::string::npos);
  EXPECT_NE(out.find("/Empty/XSECS/XSECS "), std::string::npos) << out;
  for (const char* sub : {"Profiles", "XSECS"})
    EXPECT_NE(out.find(std::string("/Rivers/Xsec/") + sub + " "), std::string::npos) << sub;
}

TEST_F(CrossSections, subgroups_carry_their_types) {
  const std::pair<const char*, const char*> types[] = {
      {"", "MESH"},
      {"XSECS", "XSECSGroup"},
      {"CrossSectionGeometry", "GeomGroup"},
      {"LineProperties", "LineGroup"},
      {"PointProperties", "PointGroup"},
      {"Profiles", "ProfilesGroup"},
  };
  ASSERT_EQ(xsec_set_count(xsec_, 1, -1), 1);
  ASSERT_GE(xsec_set_num_line_props(xsec_, 1, -1), 0);
  for (const auto& [sub, type] : types) {
    // Opening "." gives a second id for the same group, so the close below leaves xsec_ usable.
    hid_t g = *sub ? H5Gopen2(xsec_, sub, H5P_DEFAULT) : H5Gopen2(xsec_, ".", H5P_DEFAULT);
    EXPECT_EQ(nlpCheckGroupType(g, type), 1) << sub;
    H5Gclose(g);
  }
  // The list's element type is deduced from the first entry, which therefore names std::pair; the
  // braced ones convert to it.
  for (const auto& [path, type] :
       {std::pair{"CrossSectionGeometry/CrossSectionGeometry0", "GeomGroup"},
        {"LineProperties/LineProperties0", "LineGroup"},
        {"LineProperties/Material Enums0", "LineGroup"},
        {"PointProperties/PointProperties0", "PointGroup"}}) {
    hid_t g = H5Gopen2(xsec_, path, H5P_DEFAULT);
    EXPECT_EQ(nlpCheckGroupType(g, type), 1) << path;
    H5Gclose(g);
  }
}

TEST_F(CrossSections, values_round_trip_and_a_missing_section_fails_with_its_open) {
  ASSERT_EQ(xsec_set_count(xsec_, 3, -1), 1);
  const std::vector<int> ids = {11, 12, 13};
  const std::vector<double> stations = {0.0, 125.5, 250.25};
  ASSERT_GE(xsec_write_ids(xsec_, 3, ids, -1), 0);
  // The last argument is 5 here and -1 in the other writes; the values must come back the same
  // either way.
  ASSERT_GE(xsec_write_stations(xsec_, 3, stations, 5), 0);
  ASSERT_GE(xsec_write_db_links(xsec_, 3, ids, -1), 0);
  const std::vector<double> x = {0.0, 1.0, 2.5, 4.0};
  // A property's length is independent of the section count: four values go into section 2 of
  // three.
  ASSERT_GE(xsec_write_geom_x(xsec_, 2, 4, x, -1), 0);
  ASSERT_GE(xsec_write_line_prop_ivalue(xsec_, 0, 3, ids, -1), 0);
  ASSERT_GE(xsec_write_point_prop_measures(xsec_, 1, 4, x, -1), 0);

  const struct {
    int (*read)(hid_t, int&, nl_span<int>);
    const char* what;
  } int_reads[] = {{xsec_read_ids, "ids"}, {xsec_read_db_links, "db links"}};
  for (const auto& r : int_reads) {
    int count = -1;
    // Room for five with three stored: a larger buffer is accepted, and count tells how many
    // entries are valid.
    std::vector<int> back(5, 0);
    ASSERT_EQ(r.read(xsec_, count, back), 1) << r.what;
    EXPECT_EQ(count, 3) << r.what;
    EXPECT_EQ(std::vector<int>(back.begin(), back.begin() + 3), ids) << r.what;
  }
  int count = -1;
  std::vector<double> d(4, 0.0);
  ASSERT_EQ(xsec_read_stations(xsec_, count, d), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::vector<double>(d.begin(), d.begin() + 3), stations);
  ASSERT_EQ(xsec_read_geom_x(xsec_, 2, count, d), 1);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(d, x);
  std::vector<int> iv(3);
  ASSERT_EQ(xsec_read_line_prop_ivalue(xsec_, 0, count, iv), 1);
  EXPECT_EQ(iv, ids);
  ASSERT_EQ(xsec_read_point_prop_measures(xsec_, 1, count, d), 1);
  EXPECT_EQ(d, x);

  // Section 3 does not exist: its open's failure, and nothing written.
  hid_t probe;
  {
    hdf5_reporting_off quiet;
    probe = H5Gopen2(xsec_, "CrossSectionGeometry/CrossSectionGeometry3", H5P_DEFAULT);
  }
  ASSERT_LT(probe, 0);
  // The expected value is the failed open's own result, so these functions must pass it on and not
  // replace it with a code of their own.
  EXPECT_EQ(xsec_write_geom_x(xsec_, 3, 4, x, -1), static_cast<int>(probe));
  EXPECT_EQ(xsec_read_geom_x(xsec_, 3, count, d), static_cast<int>(probe));
  EXPECT_EQ(xsec_write_geom_x(xsec_, -1, 4, x, -1), static_cast<int>(probe));
}

TEST_F(CrossSections, reads_of_missing_properties_or_without_room_leave_the_caller_alone) {
  ASSERT_EQ(xsec_set_count(xsec_, 1, -1), 1);
  // Missing: a success that leaves count and values as they were.
  int count = 42;
  // 7.0, like 42, 9 and '#' in this test, is a marker that differs from anything stored, so any
  // write by a reader would show.
  std::vector<double> d(2, 7.0);
  EXPECT_GE(xsec_read_stations(xsec_, count, d), 0);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(d, (std::vector<double>{7.0, 7.0}));
  int size = 9;
  std::vector<char> s(4, '#');
  EXPECT_GE(xsec_read_notes(xsec_, count, size, s), 0);
  EXPECT_GE(xsec_get_notes_size(xsec_, count, size), 0);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(size, 9);
  // A missing property is no error, so the error count must stay at zero too.
  EXPECT_EQ(error_count(), 0);

  // Stored values beyond the room: nothing written.
  const std::vector<double> three = {1.0, 2.0, 3.0};
  ASSERT_GE(xsec_write_stations(xsec_, 3, three, -1), 0);
  EXPECT_EQ(xsec_read_stations(xsec_, count, d), nl_err_range);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(d, (std::vector<double>{7.0, 7.0}));
  const auto names = slots({"Upper", "Lower"}, 6);
  ASSERT_GE(xsec_write_notes(xsec_, 2, 6, names), 0);
  // One character short of the 14 needed, which tests the limit exactly.
  std::vector<char> room(13, '#');  // 2 x 7 needed
  EXPECT_EQ(xsec_read_notes(xsec_, count, size, room), nl_err_range);
  EXPECT_EQ(room, std::vector<char>(13, '#'));
  EXPECT_EQ(count, 42);

  // A property of another type than the reader's: a success without values.
  hid_t group = H5Gopen2(xsec_, "XSECS", H5P_DEFAULT);
  ASSERT_GE(prop_write_int(group, "Reach Name", 2, std::vector<int>{1, 2}, -1), 0);
  H5Gclose(group);
  // 64 characters are ample, so lack of room cannot be why nothing is written; only the integer
  // type of "Reach Name" can.
  std::vector<char> wide(64, '#');
  EXPECT_GE(xsec_read_reach_names(xsec_, count, size, wide), 0);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(wide, std::vector<char>(64, '#'));
}

TEST_F(CrossSections, strings_round_trip_with_their_counts_and_stored_sizes) {
  ASSERT_EQ(xsec_set_count(xsec_, 2, -1), 1);
  ASSERT_GE(xsec_set_num_line_props(xsec_, 1, -1), 0);
  // Each row ties a writer, reader and size function to texts of its own. The number of texts runs
  // from one to three while there are two sections, so it need not match the section count.
  const struct {
    int (*write)(hid_t, int, int, nl_span<const char>);
    int (*read)(hid_t, int&, int&, nl_span<char>);
    int (*size)(hid_t, int&, int&);
    std::vector<std::string> texts;
    std::size_t width;
  } cases[] = {
      {xsec_write_names, xsec_read_names, xsec_get_names_size, {"XS-1", "XS-22"}, 8},
      {xsec_write_reach_names, xsec_read_reach_names, xsec_get_reach_names_size, {"Main"}, 4},
      {xsec_write_topo_ids, xsec_read_topo_ids, xsec_get_topo_ids_size, {"t1", "t2", "t3"}, 2},
      {xsec_write_notes, xsec_read_notes, xsec_get_notes_size, {"", "surveyed 2014"}, 20},
      {xsec_write_line_prop_names, xsec_read_line_prop_names, xsec_get_line_prop_names_size,
       {"Manning"}, 10},
      {xsec_write_line_prop_descs, xsec_read_line_prop_descs, xsec_get_line_prop_descs_size,
       {"roughness"}, 12},
      {xsec_write_point_prop_names, xsec_read_point_prop_names, xsec_get_point_prop_names_size,
       {"bank", "toe"}, 5},
      {xsec_write_point_prop_descs, xsec_read_point_prop_descs, xsec_get_point_prop_descs_size,
       {"left bank", "toe of slope"}, 15},
      {xsec_write_topo_names, xsec_read_topo_names, xsec_get_topo_names_size, {"lidar"}, 7},
      {xsec_write_topo_descs, xsec_read_topo_descs, xsec_get_topo_descs_size, {"2010 flight"},
       11},
  };
  for (const auto& c : cases) {
    const auto packed = slots(c.texts, c.width);
    const int n = static_cast<int>(c.texts.size());
    ASSERT_GE(c.write(xsec_, n, static_cast<int>(c.width), packed), 0) << c.texts[0];
    int count = 0, size = 0;
    ASSERT_EQ(c.size(xsec_, count, size), 1);
    EXPECT_EQ(count, n);
    // The writer takes the width without the NUL and the stored size includes it: width 8 is
    // reported as 9.
    EXPECT_EQ(size, static_cast<int>(c.width) + 1);
    // With '#' as filler, equality with packed also proves that the padding NULs were read back,
    // not just the letters.
    std::vector<char> back(packed.size(), '#');
    count = size = 0;
    ASSERT_EQ(c.read(xsec_, count, size, back), 1);
    EXPECT_EQ(count, n);
    EXPECT_EQ(back, packed);
    EXPECT_EQ(texts_of(back, count, size), c.texts);
  }
  // The names of material 0.
  const auto materials = slots({"sand", "gravel"}, 6);
  // Material 0 exists because one line property was set at the start of the test.
  ASSERT_GE(xsec_write_enum_names(xsec_, 0, 2, 6, materials), 0);
  int count = 0, size = 0;
  ASSERT_EQ(xsec_get_enum_names_size(xsec_, 0, count, size), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(size, 7);
  std::vector<char> back(14);
  ASSERT_EQ(xsec_read_enum_names(xsec_, 0, count, size, back), 1);
  EXPECT_EQ(texts_of(back, count, size), (std::vector<std::string>{"sand", "gravel"}));
}

TEST_F(CrossSections, search_finds_cross_section_groups_but_not_other_meshes) {
  // A cross-section group itself has the type MESH, so the search cannot go by that type alone;
  // this plain mesh must be left out.
  hid_t plain_mesh = nlpCreateGroupPath(file_, "Meshes/Plain", "MESH");
  ASSERT_GE(plain_mesh, 0);
  H5Gclose(plain_mesh);
  hid_t other = -1;
  ASSERT_GE(xsec_create_group(file_, "Second", other), 0);
  H5Gclose(other);
  int count = 0, width = 0;
  ASSERT_EQ(xsec_count_groups(file_, count, width), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(width, 12);  // "Rivers/Xsec" and its NUL
  // Every path gets a slot of the longest one's width: 2 x 12 = 24 characters, with "Second"
  // starting at 12.
  std::vector<char> paths(static_cast<std::size_t>(count * width), '#');
  ASSERT_EQ(xsec_group_paths(file_, count, width, paths), 1);
  EXPECT_STREQ(paths.data(), "Rivers/Xsec");
  EXPECT_STREQ(paths.data() + width, "Second");
  EXPECT_EQ(error_count(), 0);
  // Meshes are counted as meshes as well.
  ASSERT_EQ(mesh_count_groups(file_, count, width), 1);
  // The two cross-section groups and Meshes/Plain.
  EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace xur::test
