#pragma once
// Cross-section groups: sets of cross sections with their identifiers,
// names and stations, the point geometry of each section, line and point
// properties along each section, the enumerated materials of the line
// properties, and profile descriptions.
//
// A cross-section group ("Grouptype" "MESH", made by xsec_create_group)
// holds five subgroups:
//   "XSECS" ("XSECSGroup"): int "XSECS" (the number of sections n), int
//       "CS ID", strings "CS Name", "Reach Name", "Topo ID", double
//       "Station", int "Type", "pType", "CSDBlink", strings "Note";
//   "CrossSectionGeometry" ("GeomGroup") with "CrossSectionGeometry0" ..
//       n-1: double "Geometry X", "Geometry Y", "Geometry D", "Geometry Z";
//   "LineProperties" ("LineGroup"): int "Line Prop. ID", strings
//       "Line Prop. Name", "Line Prop. Description", int "Line Prop.
//       Category", double "Line Prop. F-Default", int "Line Prop.
//       Exclusive", int "Line Prop. Number" (the number of materials m);
//       with "LineProperties0" .. n-1: double "Line Prop. From", "Line
//       Prop. To", int "Line Prop. Type", "Line Prop. I-Value", double
//       "Line Prop. F-Value"; and "Material Enums0" .. m-1: int "Number of
//       Enums", "Line Prop. ID", "Line Prop. Enum", strings "Line Prop. Name";
//   "PointProperties" ("PointGroup"): int "Point Prop. ID", strings "Point
//       Prop. Name", "Point Prop. Desc", int "Point Prop. Exclusive"; with
//       "PointProperties0" .. n-1: double "Point Prop. Measure", int
//       "Point Prop. Type";
//   "Profiles" ("ProfilesGroup"): strings "Topo Name", "Topo Desc".
// Numbered subgroups count from 0. Each value is a property (a rank-1
// dataset, datafile/nolu_files.h) holding whatever count was written; the
// library does not check counts against "XSECS".
//
// Operations on a numbered subgroup take its index after the group id. A
// failing group open is the result (HDF5's status) and nothing is read or
// written. Writes give the property write's status. Numeric writes store
// n values with the property storage rule; string writes n strings, each
// in a slot of length + 1 characters (the text and NULs), stored in that
// size.
//
// Reads give 1 whenever the group opens. A property that is missing or
// cannot be read leaves the count (and size) and the values as the caller
// set them, so an unchanged count tells it apart. The values land in the
// caller's buffer only when it has room for them: a stored count (for
// strings, count x stored size characters) beyond the buffer gives
// nl_err_range and nothing is written.

#include <hdf5.h>

#include <string>

#include "datafile/nl_span.h"
#include "datafile/nolu_status.h"

namespace xur {

// The cross-section group and its five subgroups. The group id (also in
// `xsec`), or -1 when any of them cannot be made (those that were are
// closed).
hid_t xsec_create_group(hid_t parent, const std::string& path, hid_t& xsec);

// --- counts ------------------------------------------------------------------------------

// "XSECS" = n, and the numbered subgroups of the n sections (made or
// opened). 1; the first failing open, write or group creation otherwise.
int xsec_set_count(hid_t xsec, int n, int compression);
int xsec_get_count(hid_t xsec, int& n);
// "Line Prop. Number" = m, and "Material Enums0" .. m-1. The write's
// status, or the first failing group creation.
int xsec_set_num_line_props(hid_t xsec, int m, int compression);
int xsec_get_num_line_props(hid_t xsec, int& m);
// "Number of Enums" (one value) of material j.
int xsec_write_num_enums(hid_t xsec, int material, int value, int compression);
int xsec_read_num_enums(hid_t xsec, int material, int& value);
// Opens and closes "PointProperties": the open's status (1 on success).
int xsec_point_props_check(hid_t xsec);

// --- the sections ("XSECS") ------------------------------------------------------------------

int xsec_write_ids(hid_t xsec, int n, nl_span<const int> values, int compression);
int xsec_read_ids(hid_t xsec, int& count, nl_span<int> values);
int xsec_write_names(hid_t xsec, int n, int length, nl_span<const char> strings);
int xsec_read_names(hid_t xsec, int& count, int& size, nl_span<char> strings);
int xsec_get_names_size(hid_t xsec, int& count, int& size);
int xsec_write_reach_names(hid_t xsec, int n, int length, nl_span<const char> strings);
int xsec_read_reach_names(hid_t xsec, int& count, int& size, nl_span<char> strings);
int xsec_get_reach_names_size(hid_t xsec, int& count, int& size);
int xsec_write_topo_ids(hid_t xsec, int n, int length, nl_span<const char> strings);
int xsec_read_topo_ids(hid_t xsec, int& count, int& size, nl_span<char> strings);
int xsec_get_topo_ids_size(hid_t xsec, int& count, int& size);
int xsec_write_stations(hid_t xsec, int n, nl_span<const double> values, int compression);
int xsec_read_stations(hid_t xsec, int& count, nl_span<double> values);
int xsec_write_types(hid_t xsec, int n, nl_span<const int> values, int compression);
int xsec_read_types(hid_t xsec, int& count, nl_span<int> values);
int xsec_write_ptypes(hid_t xsec, int n, nl_span<const int> values, int compression);
int xsec_read_ptypes(hid_t xsec, int& count, nl_span<int> values);
int xsec_write_db_links(hid_t xsec, int n, nl_span<const int> values, int compression);
int xsec_read_db_links(hid_t xsec, int& count, nl_span<int> values);
int xsec_write_notes(hid_t xsec, int n, int length, nl_span<const char> strings);
int xsec_read_notes(hid_t xsec, int& count, int& size, nl_span<char> strings);
int xsec_get_notes_size(hid_t xsec, int& count, int& size);

// --- the geometry of section i ------------------------------------------------------------

int xsec_write_geom_x(hid_t xsec, int section, int n, nl_span<const double> values,
                      int compression);
int xsec_read_geom_x(hid_t xsec, int section, int& count, nl_span<double> values);
int xsec_write_geom_y(hid_t xsec, int section, int n, nl_span<const double> values,
                      int compression);
int xsec_read_geom_y(hid_t xsec, int section, int& count, nl_span<double> values);
int xsec_write_geom_d(hid_t xsec, int section, int n, nl_span<const double> values,
                      int compression);
int xsec_read_geom_d(hid_t xsec, int section, int& count, nl_span<double> values);
int xsec_write_geom_z(hid_t xsec, int section, int n, nl_span<const double> values,
                      int compression);
int xsec_read_geom_z(hid_t xsec, int section, int& count, nl_span<double> values);

// --- line properties ----------------------------------------------------------------------

// Along section i.
int xsec_write_line_prop_from(hid_t xsec, int section, int n, nl_span<const double> values,
                              int compression);
int xsec_read_line_prop_from(hid_t xsec, int section, int& count, nl_span<double> values);
int xsec_write_line_prop_to(hid_t xsec, int section, int n, nl_span<const double> values,
                            int compression);
int xsec_read_line_prop_to(hid_t xsec, int section, int& count, nl_span<double> values);
int xsec_write_line_prop_type(hid_t xsec, int section, int n, nl_span<const int> values,
                              int compression);
int xsec_read_line_prop_type(hid_t xsec, int section, int& count, nl_span<int> values);
int xsec_write_line_prop_ivalue(hid_t xsec, int section, int n, nl_span<const int> values,
                                int compression);
int xsec_read_line_prop_ivalue(hid_t xsec, int section, int& count, nl_span<int> values);
int xsec_write_line_prop_fvalue(hid_t xsec, int section, int n, nl_span<const double> values,
                                int compression);
int xsec_read_line_prop_fvalue(hid_t xsec, int section, int& count, nl_span<double> values);

// Of the whole group.
int xsec_write_line_prop_ids(hid_t xsec, int n, nl_span<const int> values, int compression);
int xsec_read_line_prop_ids(hid_t xsec, int& count, nl_span<int> values);
int xsec_write_line_prop_names(hid_t xsec, int n, int length, nl_span<const char> strings);
int xsec_read_line_prop_names(hid_t xsec, int& count, int& size, nl_span<char> strings);
int xsec_get_line_prop_names_size(hid_t xsec, int& count, int& size);
int xsec_write_line_prop_descs(hid_t xsec, int n, int length, nl_span<const char> strings);
int xsec_read_line_prop_descs(hid_t xsec, int& count, int& size, nl_span<char> strings);
int xsec_get_line_prop_descs_size(hid_t xsec, int& count, int& size);
int xsec_write_line_prop_categories(hid_t xsec, int n, nl_span<const int> values,
                                    int compression);
int xsec_read_line_prop_categories(hid_t xsec, int& count, nl_span<int> values);
int xsec_write_line_prop_fdefaults(hid_t xsec, int n, nl_span<const double> values,
                                   int compression);
int xsec_read_line_prop_fdefaults(hid_t xsec, int& count, nl_span<double> values);
int xsec_write_line_prop_exclusive(hid_t xsec, int n, nl_span<const int> values,
                                   int compression);
int xsec_read_line_prop_exclusive(hid_t xsec, int& count, nl_span<int> values);

// Of material j.
int xsec_write_enum_ids(hid_t xsec, int material, int n, nl_span<const int> values,
                        int compression);
int xsec_read_enum_ids(hid_t xsec, int material, int& count, nl_span<int> values);
int xsec_write_enum_values(hid_t xsec, int material, int n, nl_span<const int> values,
                           int compression);
int xsec_read_enum_values(hid_t xsec, int material, int& count, nl_span<int> values);
int xsec_write_enum_names(hid_t xsec, int material, int n, int length,
                          nl_span<const char> strings);
int xsec_read_enum_names(hid_t xsec, int material, int& count, int& size, nl_span<char> strings);
int xsec_get_enum_names_size(hid_t xsec, int material, int& count, int& size);

// --- point properties ---------------------------------------------------------------------

// Along section i.
int xsec_write_point_prop_measures(hid_t xsec, int section, int n, nl_span<const double> values,
                                   int compression);
int xsec_read_point_prop_measures(hid_t xsec, int section, int& count, nl_span<double> values);
int xsec_write_point_prop_types(hid_t xsec, int section, int n, nl_span<const int> values,
                                int compression);
int xsec_read_point_prop_types(hid_t xsec, int section, int& count, nl_span<int> values);

// Of the whole group ("Point Prop. Exclusive" has no reader).
int xsec_write_point_prop_ids(hid_t xsec, int n, nl_span<const int> values, int compression);
int xsec_read_point_prop_ids(hid_t xsec, int& count, nl_span<int> values);
int xsec_write_point_prop_names(hid_t xsec, int n, int length, nl_span<const char> strings);
int xsec_read_point_prop_names(hid_t xsec, int& count, int& size, nl_span<char> strings);
int xsec_get_point_prop_names_size(hid_t xsec, int& count, int& size);
int xsec_write_point_prop_descs(hid_t xsec, int n, int length, nl_span<const char> strings);
int xsec_read_point_prop_descs(hid_t xsec, int& count, int& size, nl_span<char> strings);
int xsec_get_point_prop_descs_size(hid_t xsec, int& count, int& size);
int xsec_write_point_prop_exclusive(hid_t xsec, int n, nl_span<const int> values,
                                    int compression);

// --- profiles -------------------------------------------------------------------------------

int xsec_write_topo_names(hid_t xsec, int n, int length, nl_span<const char> strings);
int xsec_read_topo_names(hid_t xsec, int& count, int& size, nl_span<char> strings);
int xsec_get_topo_names_size(hid_t xsec, int& count, int& size);
int xsec_write_topo_descs(hid_t xsec, int n, int length, nl_span<const char> strings);
int xsec_read_topo_descs(hid_t xsec, int& count, int& size, nl_span<char> strings);
int xsec_get_topo_descs_size(hid_t xsec, int& count, int& size);

}  // namespace xur
