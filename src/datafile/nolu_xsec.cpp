// Cross-section groups: their five subgroups, the numbered subgroups of
// sections and materials, and the reads and writes of their properties.

#include "datafile/nolu_xsec.h"

#include <utility>

#include "datafile/nolu_files.h"
#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

namespace {

// Where a property lives: a subgroup of the cross-section group, and for
// a numbered one the base name of its numbered subgroups inside it.
struct place {
  // Must be one of the names in `subgroups` below: open_place opens this group and never creates
  // it, so a place naming a group that xsec_create_group did not make would fail on every call.
  const char* group;
  const char* numbered;  // nullptr: the subgroup itself
};

// The places that the functions below pass to open_place. One with a second name needs an index:
// geometry with index 2 leads to "CrossSectionGeometry/CrossSectionGeometry2". One with nullptr
// leads to the subgroup itself whatever the index is.
constexpr place sections{"XSECS", nullptr};
constexpr place geometry{"CrossSectionGeometry", "CrossSectionGeometry"};
// Three places share the subgroup "LineProperties": values per section in "LineProperties<i>",
// values per line property in "Material Enums<j>", and the lists covering all line properties
// directly in it. The base names must stay different, or the two numberings would meet in the same
// groups.
constexpr place line_section{"LineProperties", "LineProperties"};
constexpr place line_props{"LineProperties", nullptr};
constexpr place material{"LineProperties", "Material Enums"};
constexpr place point_section{"PointProperties", "PointProperties"};
constexpr place point_props{"PointProperties", nullptr};
constexpr place profiles{"Profiles", nullptr};

// The five subgroups with their types.
constexpr std::pair<const char*, const char*> subgroups[] = {
    {"CrossSectionGeometry", "GeomGroup"}, {"LineProperties", "LineGroup"},
    {"PointProperties", "PointGroup"},     {"Profiles", "ProfilesGroup"},
    {"XSECS", "XSECSGroup"}};

// The name of numbered subgroup `index` (base name and index in decimal).
std::string numbered_name(const char* base, int index) { return base + std::to_string(index); }

// Opens the group of a property. 1, or the failing open's status.
int open_place(hid_t xsec, const place& p, int index, h5_handle& group) {
  h5_handle base = group_handle(H5Gopen2(xsec, p.group, H5P_DEFAULT));
  if (!base.valid()) return static_cast<int>(base.get());
  // The index is not looked at for an unnumbered place, which is why callers pass 0 there.
  if (!p.numbered) {
    group = std::move(base);
    return 1;
  }
  // `base` may close on return: an HDF5 group identifier stays valid after the parent it was
  // opened through is closed. A numbered group that was not made before gives a negative status
  // here, so an index at or above the count set earlier normally fails.
  group = group_handle(H5Gopen2(base.get(), numbered_name(p.numbered, index).c_str(), H5P_DEFAULT));
  return group.valid() ? 1 : static_cast<int>(group.get());
}

// Like the two writers after it, this resolves the place first and stops with the open's status
// when the group is not there. Otherwise the property write's own result goes back to the caller.
// The group handle lives only for the one call.
int write_ints(hid_t xsec, const place& p, int index, const char* name, int n,
               nl_span<const int> values, int compression) {
  h5_handle g;
  int status = open_place(xsec, p, index, g);
  if (status < 0) return status;
  return prop_write_int(g.get(), name, n, values, compression);
}

int write_doubles(hid_t xsec, const place& p, int index, const char* name, int n,
                  nl_span<const double> values, int compression) {
  h5_handle g;
  int status = open_place(xsec, p, index, g);
  if (status < 0) return status;
  return prop_write_double(g.get(), name, n, values, compression);
}

// Unlike the numeric writers this takes no compression level. `length` is passed on beside the
// number of strings, so `strings` is one packed character buffer and not a list of strings.
int write_strings(hid_t xsec, const place& p, int index, const char* name, int n, int length,
                  nl_span<const char> strings) {
  h5_handle g;
  int status = open_place(xsec, p, index, g);
  if (status < 0) return status;
  return prop_write_strings(g.get(), name, n, length, strings);
}

// A numeric read: the stored values when the property exists, can be
// read and fits the caller's buffer.
template <class T, class Reader>
int read_values(hid_t xsec, const place& p, int index, const char* name, int& count,
                nl_span<T> values, Reader read) {
  // Only a group that cannot be opened or a buffer that is too small is an error. For a property
  // that is missing or unreadable the result is still 1 and `count` keeps the value the caller
  // gave it, so a caller that must tell the cases apart sets `count` beforehand, for example to 0.
  h5_handle g;
  int status = open_place(xsec, p, index, g);
  if (status < 0) return status;
  hdf5_reporting_off quiet;  // a missing or unreadable property is no failure here
  bool exists = false;
  // The status is not used: `exists` starts as false, so a check that fails without setting it
  // counts as a missing property.
  prop_exists(g.get(), name, exists);
  int stored = 0;
  if (!exists || nlGetPropertyCount(g.get(), name, stored) < 0) return 1;
  // Compared before anything is read. With 12 stored values and room for 10 the result is
  // nl_err_range and `count` is unchanged. A negative number would turn into a huge unsigned one
  // and be refused here too.
  if (static_cast<std::size_t>(stored) > values.size()) return nl_err_range;
  // `count` is set only after the read succeeded, so it never announces values that were not
  // delivered.
  if (read(g.get(), name, stored, values) >= 0) count = stored;
  return 1;
}

int read_ints(hid_t xsec, const place& p, int index, const char* name, int& count,
              nl_span<int> values) {
  // The template's three outcomes hold here: a negative status, 1 with `count` set, or 1 with
  // `count` untouched.
  return read_values(xsec, p, index, name, count, values, nlReadPropertyInt);
}

int read_doubles(hid_t xsec, const place& p, int index, const char* name, int& count,
                 nl_span<double> values) {
  return read_values(xsec, p, index, name, count, values, prop_read_double);
}

// The number and stored size of a string property; `read` also reads the
// strings into the caller's buffer, packed in slots of the stored size.
int string_property(hid_t xsec, const place& p, int index, const char* name, int& count,
                    int& size, nl_span<char>* strings) {
  // Serves both the size query and the read, so the two agree on what counts as a missing
  // property: result 1 with `count` and `size` left alone. A null `strings` means that only the
  // sizes are wanted.
  h5_handle g;
  int status = open_place(xsec, p, index, g);
  if (status < 0) return status;
  hdf5_reporting_off quiet;
  bool exists = false;
  prop_exists(g.get(), name, exists);
  int n = 0, s = 0;
  if (!exists || prop_get_string_info(g.get(), name, n, s) < 0) return 1;
  if (strings) {
    // For 5 strings of 40 characters the buffer needs 200: with 199, 199 / 40 gives 4 slots, 5 is
    // more, and the result is nl_err_range. A stored size of 0 is refused as well, since `fits`
    // rejects elements of no size.
    if (!nolu_detail::fits(static_cast<hsize_t>(n), static_cast<std::size_t>(s), strings->size()))
      return nl_err_range;
    if (prop_read_strings(g.get(), name, n, s, *strings) < 0) return 1;
  }
  // Set last, so a refused or failed read changes neither. After nl_err_range the caller therefore
  // has to ask strings_size for the numbers it needs.
  count = n;
  size = s;
  return 1;
}

int read_strings(hid_t xsec, const place& p, int index, const char* name, int& count, int& size,
                 nl_span<char> strings) {
  return string_property(xsec, p, index, name, count, size, &strings);
}

int strings_size(hid_t xsec, const place& p, int index, const char* name, int& count,
                 int& size) {
  return string_property(xsec, p, index, name, count, size, nullptr);
}

// Makes (or opens) the numbered subgroups 0 .. n-1 of a subgroup. 1, or
// the first failure.
int make_numbered(hid_t xsec, const char* base, const char* numbered, const char* type, int n) {
  // The subgroup itself must exist already, so xsec_create_group has to come before any call that
  // sets a count.
  h5_handle g = group_handle(H5Gopen2(xsec, base, H5P_DEFAULT));
  if (!g.valid()) return static_cast<int>(g.get());
  // With n = 3 the indices are 0, 1 and 2; with n of 0 or less nothing is made and the result is
  // 1. Nothing is removed either: going from 5 to 3 leaves the groups numbered 3 and 4 in the
  // file.
  for (int i = 0; i < n; ++i) {
    h5_handle sub = group_handle(nlpCreateGroupPath(g.get(), numbered_name(numbered, i), type));
    if (!sub.valid()) return static_cast<int>(sub.get());
  }
  return 1;
}

}  // namespace

hid_t xsec_create_group(hid_t parent, const std::string& path, hid_t& xsec) {
  // Set first so that each failing return below leaves the caller with an invalid identifier, not
  // an old one.
  xsec = -1;
  h5_handle x = group_handle(nlpCreateGroupPath(parent, path, "MESH"));
  if (!x.valid()) return -1;
  for (const auto& [name, type] : subgroups) {
    h5_handle sub = group_handle(nlpCreateGroupPath(x.get(), name, type));
    if (!sub.valid()) return -1;
  }
  // Gives up the handle's ownership, so the group stays open on return and closing it falls to the
  // caller. Up to here an early return lets the handle close it.
  xsec = x.release();
  return xsec;
}

// --- counts ------------------------------------------------------------------------------

int xsec_set_count(hid_t xsec, int n, int compression) {
  // Stores the number, then makes one group per section in each of the three numbered families.
  // This must precede the per-section writes, which only open their group. For n = 2 it makes
  // numbers 0 and 1 in each family. A failure returns at once and undoes nothing done before it.
  int status = write_ints(xsec, sections, 0, "XSECS", 1, nl_span<const int>(&n, 1), compression);
  if (status < 0) return status;
  status = make_numbered(xsec, "CrossSectionGeometry", "CrossSectionGeometry", "GeomGroup", n);
  if (status < 0) return status;
  status = make_numbered(xsec, "LineProperties", "LineProperties", "LineGroup", n);
  if (status < 0) return status;
  return make_numbered(xsec, "PointProperties", "PointProperties", "PointGroup", n);
}

int xsec_get_count(hid_t xsec, int& n) {
  h5_handle g;
  int status = open_place(xsec, sections, 0, g);
  if (status < 0) return status;
  // Returns the read's own status, whereas the array reads turn an unreadable property into 1.
  return nlReadPropertyInt(g.get(), "XSECS", 1, nl_span<int>(&n, 1));
}

int xsec_set_num_line_props(hid_t xsec, int m, int compression) {
  // The write's result is kept because it is also the result on success; xsec_set_count returns
  // that of its last group creation instead.
  int written = write_ints(xsec, line_props, 0, "Line Prop. Number", 1,
                           nl_span<const int>(&m, 1), compression);
  if (written < 0) return written;
  // One "Material Enums<j>" group per line property, j from 0 to m - 1. The enum functions below
  // depend on these groups and do not make them.
  int status = make_numbered(xsec, "LineProperties", "Material Enums", "LineGroup", m);
  return status < 0 ? status : written;
}

int xsec_get_num_line_props(hid_t xsec, int& m) {
  h5_handle g;
  int status = open_place(xsec, line_props, 0, g);
  if (status < 0) return status;
  return nlReadPropertyInt(g.get(), "Line Prop. Number", 1, nl_span<int>(&m, 1));
}

int xsec_write_num_enums(hid_t xsec, int j, int value, int compression) {
  // `j` is the 0-based number of the line property, not of a section.
  return write_ints(xsec, material, j, "Number of Enums", 1, nl_span<const int>(&value, 1),
                    compression);
}

int xsec_read_num_enums(hid_t xsec, int j, int& value) {
  h5_handle g;
  int status = open_place(xsec, material, j, g);
  if (status < 0) return status;
  return nlReadPropertyInt(g.get(), "Number of Enums", 1, nl_span<int>(&value, 1));
}

int xsec_point_props_check(hid_t xsec) {
  h5_handle g;
  // Tests only that "PointProperties" can be opened: 1 if so, otherwise the open's negative
  // status. No property is read, and the handle closes on return.
  return open_place(xsec, point_props, 0, g);
}

// --- the sections ------------------------------------------------------------------------

#define XUR_XSEC_INTS(op, where, name)                                                         \
  int xsec_write_##op(hid_t xsec, int n, nl_span<const int> v, int c) {                        \
    return write_ints(xsec, where, 0, name, n, v, c);                                          \
  }                                                                                            \
  int xsec_read_##op(hid_t xsec, int& count, nl_span<int> v) {                                 \
    return read_ints(xsec, where, 0, name, count, v);                                          \
  }
// Each use defines a write and a read function whose names end in `op`. They pass index 0, so
// `where` should be an unnumbered place; a numbered one would reach only its group 0.
#define XUR_XSEC_DOUBLES(op, where, name)                                                      \
  int xsec_write_##op(hid_t xsec, int n, nl_span<const double> v, int c) {                     \
    return write_doubles(xsec, where, 0, name, n, v, c);                                       \
  }                                                                                            \
  int xsec_read_##op(hid_t xsec, int& count, nl_span<double> v) {                              \
    return read_doubles(xsec, where, 0, name, count, v);                                       \
  }
// Strings get a third function for the sizes: call it first, provide count * size characters, then
// read.
#define XUR_XSEC_STRINGS(op, where, name)                                                      \
  int xsec_write_##op(hid_t xsec, int n, int length, nl_span<const char> s) {                  \
    return write_strings(xsec, where, 0, name, n, length, s);                                  \
  }                                                                                            \
  int xsec_read_##op(hid_t xsec, int& count, int& size, nl_span<char> s) {                     \
    return read_strings(xsec, where, 0, name, count, size, s);                                 \
  }                                                                                            \
  int xsec_get_##op##_size(hid_t xsec, int& count, int& size) {                                \
    return strings_size(xsec, where, 0, name, count, size);                                    \
  }
// The same for the properties of numbered subgroup `i`.
#define XUR_XSEC_ITEM_INTS(op, where, name)                                                    \
  int xsec_write_##op(hid_t xsec, int i, int n, nl_span<const int> v, int c) {                 \
    return write_ints(xsec, where, i, name, n, v, c);                                          \
  }                                                                                            \
  int xsec_read_##op(hid_t xsec, int i, int& count, nl_span<int> v) {                          \
    return read_ints(xsec, where, i, name, count, v);                                          \
  }
// `i` comes right after the group in the argument list and selects the numbered group:
// xsec_write_geom_x with i = 2 writes "Geometry X" in
// "CrossSectionGeometry/CrossSectionGeometry2".
#define XUR_XSEC_ITEM_DOUBLES(op, where, name)                                                 \
  int xsec_write_##op(hid_t xsec, int i, int n, nl_span<const double> v, int c) {              \
    return write_doubles(xsec, where, i, name, n, v, c);                                       \
  }                                                                                            \
  int xsec_read_##op(hid_t xsec, int i, int& count, nl_span<double> v) {                       \
    return read_doubles(xsec, where, i, name, count, v);                                       \
  }

// The quoted names are the property names in the file. Changing one makes the read functions treat
// the values in existing files as missing, without an error.
XUR_XSEC_INTS(ids, sections, "CS ID")
XUR_XSEC_STRINGS(names, sections, "CS Name")
XUR_XSEC_STRINGS(reach_names, sections, "Reach Name")
XUR_XSEC_STRINGS(topo_ids, sections, "Topo ID")
XUR_XSEC_DOUBLES(stations, sections, "Station")
XUR_XSEC_INTS(types, sections, "Type")
XUR_XSEC_INTS(ptypes, sections, "pType")
XUR_XSEC_INTS(db_links, sections, "CSDBlink")
XUR_XSEC_STRINGS(notes, sections, "Note")

XUR_XSEC_ITEM_DOUBLES(geom_x, geometry, "Geometry X")
XUR_XSEC_ITEM_DOUBLES(geom_y, geometry, "Geometry Y")
XUR_XSEC_ITEM_DOUBLES(geom_d, geometry, "Geometry D")
XUR_XSEC_ITEM_DOUBLES(geom_z, geometry, "Geometry Z")

XUR_XSEC_ITEM_DOUBLES(line_prop_from, line_section, "Line Prop. From")
XUR_XSEC_ITEM_DOUBLES(line_prop_to, line_section, "Line Prop. To")
XUR_XSEC_ITEM_INTS(line_prop_type, line_section, "Line Prop. Type")
XUR_XSEC_ITEM_INTS(line_prop_ivalue, line_section, "Line Prop. I-Value")
XUR_XSEC_ITEM_DOUBLES(line_prop_fvalue, line_section, "Line Prop. F-Value")

XUR_XSEC_INTS(line_prop_ids, line_props, "Line Prop. ID")
XUR_XSEC_STRINGS(line_prop_names, line_props, "Line Prop. Name")
XUR_XSEC_STRINGS(line_prop_descs, line_props, "Line Prop. Description")
XUR_XSEC_INTS(line_prop_categories, line_props, "Line Prop. Category")
XUR_XSEC_DOUBLES(line_prop_fdefaults, line_props, "Line Prop. F-Default")
XUR_XSEC_INTS(line_prop_exclusive, line_props, "Line Prop. Exclusive")

XUR_XSEC_ITEM_INTS(enum_ids, material, "Line Prop. ID")
XUR_XSEC_ITEM_INTS(enum_values, material, "Line Prop. Enum")

int xsec_write_enum_names(hid_t xsec, int j, int n, int length, nl_span<const char> s) {
  // Written out because the item macros cover only ints and doubles. The property has the same
  // name as the one behind line_prop_names but lives in "Material Enums<j>", so the two do not
  // overwrite each other.
  return write_strings(xsec, material, j, "Line Prop. Name", n, length, s);
}
int xsec_read_enum_names(hid_t xsec, int j, int& count, int& size, nl_span<char> s) {
  return read_strings(xsec, material, j, "Line Prop. Name", count, size, s);
}
int xsec_get_enum_names_size(hid_t xsec, int j, int& count, int& size) {
  // Gives the sizes for one `j` only; they can differ between line properties, so ask again before
  // each read.
  return strings_size(xsec, material, j, "Line Prop. Name", count, size);
}

XUR_XSEC_ITEM_DOUBLES(point_prop_measures, point_section, "Point Prop. Measure")
XUR_XSEC_ITEM_INTS(point_prop_types, point_section, "Point Prop. Type")

XUR_XSEC_INTS(point_prop_ids, point_props, "Point Prop. ID")
XUR_XSEC_STRINGS(point_prop_names, point_props, "Point Prop. Name")
XUR_XSEC_STRINGS(point_prop_descs, point_props, "Point Prop. Desc")

int xsec_write_point_prop_exclusive(hid_t xsec, int n, nl_span<const int> v, int c) {
  // Written out because XUR_XSEC_INTS would define a read function along with the write.
  return write_ints(xsec, point_props, 0, "Point Prop. Exclusive", n, v, c);
}

XUR_XSEC_STRINGS(topo_names, profiles, "Topo Name")
XUR_XSEC_STRINGS(topo_descs, profiles, "Topo Desc")

#undef XUR_XSEC_INTS
#undef XUR_XSEC_DOUBLES
#undef XUR_XSEC_STRINGS
#undef XUR_XSEC_ITEM_INTS
#undef XUR_XSEC_ITEM_DOUBLES

}  // namespace xur
