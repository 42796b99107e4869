// Data location, local-coordinate flag, reference time and the coordinates
// group.

#include "datafile/nolu_location.h"

#include <vector>

#include "datafile/nolu_files.h"
#include "datafile/nolu_private.h"

namespace xur {

namespace {

// Stores and reads back small descriptive attributes: where a dataset's values sit, whether a
// vector uses local axes, a group's reference time, and the coordinate system kept in the
// "Coordinates" group. Nearly everything goes through the one-element helpers below, so the public
// functions mostly pair an attribute name with a type. Statuses pass through unchanged, apart from
// the version read, which falls back to a default. The coordinate getters and setters take the
// group id that nlCreateCoordinateGroup or nlOpenCoordinateGroup hands out.
const char* const coordinates_name = "Coordinates";
const char* const reftime_name = "Reftime";
const char* const wkt_name = "WKT";

// Attributes are rank 1 with one element, so a span over the single by-value argument is enough.
// An existing attribute is rewritten.
int write_int(hid_t loc, const char* name, int value) {
  return nlpWriteAttributeInt(loc, name, 1, nl_span<const int>(&value, 1));
}

int read_int(hid_t loc, const char* name, int& value) {
  return nlpReadAttributeInt(loc, name, 1, nl_span<int>(&value, 1));
}

// Unlike write_int this only creates: a second write under the same name fails and the first value
// stays.
int write_double(hid_t loc, const char* name, double value) {
  return nlpWriteAttributeDouble(loc, name, 1, nl_span<const double>(&value, 1));
}

int read_double(hid_t loc, const char* name, double& value) {
  return nlpReadAttributeDouble(loc, name, 1, nl_span<double>(&value, 1));
}

// Flag 1 when the int attribute reads as 1, else 0; the read's status.
int read_flag(hid_t loc, const char* name, int& flag) {
  // Stays 0 when the read fails, so a missing attribute gives flag 0 along with the negative
  // status. Any stored value but 1, such as 2, also gives 0.
  int value = 0;
  const int status = read_int(loc, name, value);
  flag = status >= 0 && value == 1 ? 1 : 0;
  return status;
}

// `wkt` is assigned after a successful read only, so the caller's text survives a failure.
int read_wkt(hid_t group, std::string& wkt) {
  std::vector<std::string> texts;
  const int status = nlpReadAttributeString(group, wkt_name, 1, texts);
  if (status >= 0) wkt = texts.front();
  return status;
}

}  // namespace

// --- data location ------------------------------------------------------------------

int nlSetScalarDataLocation(hid_t dataset, int code) {
  return write_int(dataset, "DatasetLocation", code);
}

int nlSetVectorDataLocationIJ(hid_t dataset, int i, int j) {
  const int status = write_int(dataset, "DatasetLocationI", i);
  if (status < 0) return status;
  return write_int(dataset, "DatasetLocationJ", j);
}

// Builds on the I, J form, so K is written last and only after both others succeeded.
int vector_set_data_location_ijk(hid_t dataset, int i, int j, int k) {
  const int status = nlSetVectorDataLocationIJ(dataset, i, j);
  if (status < 0) return status;
  return write_int(dataset, "DatasetLocationK", k);
}

int scalar_get_data_location(hid_t dataset, int& code) {
  return read_int(dataset, "DatasetLocation", code);
}

// A failure on J leaves `i` already set; use the outputs only when the status is 0 or more.
int vector_get_data_location_ij(hid_t dataset, int& i, int& j) {
  const int status = read_int(dataset, "DatasetLocationI", i);
  if (status < 0) return status;
  return read_int(dataset, "DatasetLocationJ", j);
}

int vector_get_data_location_ijk(hid_t dataset, int& i, int& j, int& k) {
  const int status = vector_get_data_location_ij(dataset, i, j);
  if (status < 0) return status;
  return read_int(dataset, "DatasetLocationK", k);
}

// There is no call to clear the flag; a dataset without the attribute reads as not local.
int nlSetVectorLocalCoords(hid_t dataset) { return write_int(dataset, "LocalCoords", 1); }

int vector_uses_local_coords(hid_t dataset, int& flag) {
  return read_flag(dataset, "LocalCoords", flag);
}

// --- reference time -------------------------------------------------------------------

int nlWriteDatasetReftime(hid_t group, double julian) {
  return write_double(group, reftime_name, julian);
}

int dset_reftime_exists(hid_t group, bool& exists) {
  return nlpAttributeExists(group, reftime_name, exists);
}

// Ask dset_reftime_exists first where the time is optional, since a missing attribute gives a
// negative status here.
int nlReadDatasetReftime(hid_t group, double& julian) {
  return read_double(group, reftime_name, julian);
}

// --- the coordinates group -------------------------------------------------------------

int nlCreateCoordinateGroup(hid_t file, hid_t& group) {
  // Set before anything can fail, so on an error the caller never holds a stale id.
  group = -1;
  // The same text serves as path and as "Grouptype", so an existing group of that name with
  // another type is refused.
  const hid_t id = nlpCreateGroupPath(file, coordinates_name, coordinates_name);
  // hid_t can be wider than int, and narrowing may lose the sign: -4294967296 would become 0 and
  // look like success, hence the fallback to -1.
  if (id < 0) return static_cast<int>(id) < 0 ? static_cast<int>(id) : -1;
  // Also written when the group already existed, so an older version number becomes 2.
  const int status = write_int(id, "Version", 2);
  if (status < 0) {
    // The id is a bare hid_t, not an h5_handle, so this path has to close it by hand. On success
    // the caller takes over that duty.
    H5Gclose(id);
    return status;
  }
  group = id;
  return 1;
}

hid_t nlOpenCoordinateGroup(hid_t file, hid_t& group) {
  return nlOpenGroup(file, coordinates_name, group);
}

// Never negative: 1 means the version was read, 0 that it was assumed. Testing for a negative
// status would not tell the two apart.
int nlGetCoordinateVersion(hid_t group, int& version) {
  if (read_int(group, "Version", version) < 0) {
    version = 1;
    return 0;
  }
  return 1;
}

int coord_get_local(hid_t group, int& flag) { return read_flag(group, "Local", flag); }
// Stores exactly 1 or 0, as read_flag accepts nothing but 1 as set.
int coord_set_local(hid_t group, bool flag) { return write_int(group, "Local", flag ? 1 : 0); }

// Reads the whole text to measure it. The length leaves out a terminator, so a C buffer needs one
// character more.
int nlGetWktLength(hid_t group, int& length) {
  std::string wkt;
  const int status = read_wkt(group, wkt);
  if (status >= 0) length = static_cast<int>(wkt.size());
  return status;
}

int nlGetWkt(hid_t group, std::string& wkt) { return read_wkt(group, wkt); }

int coord_set_wkt(hid_t group, const std::string& wkt) {
  return nlpWriteAttributeString(group, wkt_name, wkt);
}

int coord_get_horiz_datum(hid_t g, int& v) { return read_int(g, "HorizontalDatum", v); }
int coord_set_horiz_datum(hid_t g, int v) { return write_int(g, "HorizontalDatum", v); }
int nlGetHorizontalUnits(hid_t g, int& v) { return read_int(g, "HorizontalUnits", v); }
int coord_set_horiz_units(hid_t g, int v) { return write_int(g, "HorizontalUnits", v); }
int nlGetVerticalDatum(hid_t g, int& v) { return read_int(g, "VerticalDatum", v); }
int coord_set_vert_datum(hid_t g, int v) { return write_int(g, "VerticalDatum", v); }
int nlGetVerticalUnits(hid_t g, int& v) { return read_int(g, "VerticalUnits", v); }
int coord_set_vert_units(hid_t g, int v) { return write_int(g, "VerticalUnits", v); }
// The hemisphere and the cpp functions share the names "Latitude" and "Longitude"; the stored type
// decides which getter works.
int coord_get_lat_hemisphere(hid_t g, int& v) { return read_int(g, "Latitude", v); }
// On an attribute already stored as a double, 1 is converted to 1.0: coord_get_cpp_lat then reads
// it, while coord_get_lat_hemisphere still gives nl_err_type_class.
int coord_set_lat_hemisphere(hid_t g, int v) { return write_int(g, "Latitude", v); }
int coord_get_lon_hemisphere(hid_t g, int& v) { return read_int(g, "Longitude", v); }
int coord_set_lon_hemisphere(hid_t g, int v) { return write_int(g, "Longitude", v); }
int coord_get_cpp_lat(hid_t g, double& v) { return read_double(g, "Latitude", v); }
// Fails if "Latitude" exists in either form, a hemisphere included.
int coord_set_cpp_lat(hid_t g, double v) { return write_double(g, "Latitude", v); }
int coord_get_cpp_lon(hid_t g, double& v) { return read_double(g, "Longitude", v); }
int coord_set_cpp_lon(hid_t g, double v) { return write_double(g, "Longitude", v); }
int coord_get_utm_zone(hid_t g, int& v) { return read_int(g, "UtmZone", v); }
int coord_set_utm_zone(hid_t g, int v) { return write_int(g, "UtmZone", v); }
int coord_get_spc_zone(hid_t g, int& v) { return read_int(g, "SpcZone", v); }
int coord_set_spc_zone(hid_t g, int v) { return write_int(g, "SpcZone", v); }
int coord_get_hpgn_area(hid_t g, int& v) { return read_int(g, "HpgnArea", v); }
int coord_set_hpgn_area(hid_t g, int v) { return write_int(g, "HpgnArea", v); }
int coord_get_ellipse(hid_t g, int& v) { return read_int(g, "Ellipse", v); }
int coord_set_ellipse(hid_t g, int v) { return write_int(g, "Ellipse", v); }
int coord_get_major_r(hid_t g, double& v) { return read_double(g, "MajorR", v); }
// Goes through write_double, so a radius can be set once per group, unlike the "Ellipse" code,
// which can be rewritten.
int coord_set_major_r(hid_t g, double v) { return write_double(g, "MajorR", v); }
int coord_get_minor_r(hid_t g, double& v) { return read_double(g, "MinorR", v); }
int coord_set_minor_r(hid_t g, double v) { return write_double(g, "MinorR", v); }

}  // namespace xur
