// The models' procedures over data locations, reference times, Julian
// dates and the coordinates group.

#include "datafile/model_side/nl_model_side.h"
#include "datafile/nolu_location.h"

namespace xur {

// --- data location, reference time and dates ------------------------------------------------

void nl_set_scalar_data_location(hid_t dataset, int code, int& status) {
  // The library's return value replaces whatever status held before. When the step appender
  // describes a new scalar dataset it passes code 0 and takes a negative status as failure.
  status = nlSetScalarDataLocation(dataset, code);
}

// For a vector dataset it has just created, the step appender calls this after
// nl_set_vector_local_coords, and only while no earlier step has failed.
void nl_set_vector_data_location_ij(hid_t dataset, int i, int j, int& status) {
  status = nlSetVectorDataLocationIJ(dataset, i, j);
}

void nl_vector_set_data_location_ijk(hid_t dataset, int i, int j, int k, int& status) {
  status = vector_set_data_location_ijk(dataset, i, j, k);
}

// The value and the status both come back by reference. No default is set for code here, so test
// status before using it; the same holds for the other readers below that pass the caller's
// variable straight on.
void nl_scalar_get_data_location(hid_t dataset, int& code, int& status) {
  status = scalar_get_data_location(dataset, code);
}

void nl_vector_get_data_location_ij(hid_t dataset, int& i, int& j, int& status) {
  status = vector_get_data_location_ij(dataset, i, j);
}

void nl_vector_get_data_location_ijk(hid_t dataset, int& i, int& j, int& k, int& status) {
  status = vector_get_data_location_ijk(dataset, i, j, k);
}

// There is no argument to switch the setting off: the step appender simply leaves this call out
// when its layout has no local coordinates.
void nl_set_vector_local_coords(hid_t dataset, int& status) {
  status = nlSetVectorLocalCoords(dataset);
}

// The library fills the models' integer directly, without the bool conversion that
// nl_reftime_defined makes.
void nl_vector_uses_local_coords(hid_t dataset, int& flag, int& status) {
  status = vector_uses_local_coords(dataset, flag);
}

// The step appender calls this before or after it sets the data location, as the layout's reftime
// stamp tells it, and passes the layout's reference_julian.
void nl_write_dataset_reftime(hid_t dataset, double julian, int& status) {
  status = nlWriteDatasetReftime(dataset, julian);
}

void nl_read_dataset_reftime(hid_t dataset, double& julian, int& status) {
  status = nlReadDatasetReftime(dataset, julian);
}

void nl_reftime_write(hid_t group, double julian, int& status) {
  status = reftime_write(group, julian);
}

void nl_reftime_defined(hid_t group, int& defined, int& status) {
  // Starting from false gives defined = 0 when a failed query leaves exists untouched. A 0
  // therefore means "no reference time" only when status also reports success.
  bool exists = false;
  status = reftime_defined(group, exists);
  defined = exists ? 1 : 0;
}

void nl_reftime_read(hid_t group, double& julian, int& status) {
  status = reftime_read(group, julian);
}

// The calendar fields are all inputs here, from era down to second, and julian is the result;
// nl_julian_to_calendar goes the other way.
void nl_calendar_to_julian(int era, int year, int month, int day, int hour, int minute, int second,
                           double& julian, int& status) {
  status = nlCalendarToJulian(era, year, month, day, hour, minute, second, julian);
}

// The seven calendar fields are outputs and come first; the one input, julian, stands after them,
// just before status.
void nl_julian_to_calendar(int& era, int& year, int& month, int& day, int& hour, int& minute,
                           int& second, double julian, int& status) {
  status = nlJulianToCalendar(era, year, month, day, hour, minute, second, julian);
}

// --- the coordinates group ---------------------------------------------------------------

void nl_create_coordinate_group(hid_t file, hid_t& group, int& status) {
  status = nlCreateCoordinateGroup(file, group);
}

// Here status is an hid_t, while nl_create_coordinate_group takes an int. It is a non-const
// reference, so the caller's variable must have exactly that type.
void nl_open_coordinate_group(hid_t file, hid_t& group, hid_t& status) {
  status = nlOpenCoordinateGroup(file, group);
}

void nl_get_coordinate_version(hid_t group, int& version, int& status) {
  status = nlGetCoordinateVersion(group, version);
}

// The readers from here on take the id of the coordinates group, as nl_create_coordinate_group or
// nl_open_coordinate_group hands it back, and not the id of the file.
void nl_coord_get_horiz_datum(hid_t group, int& value, int& status) {
  status = coord_get_horiz_datum(group, value);
}
void nl_get_horizontal_units(hid_t group, int& value, int& status) {
  status = nlGetHorizontalUnits(group, value);
}
void nl_get_vertical_datum(hid_t group, int& value, int& status) {
  status = nlGetVerticalDatum(group, value);
}
void nl_get_vertical_units(hid_t group, int& value, int& status) {
  status = nlGetVerticalUnits(group, value);
}
void nl_coord_get_lat_hemisphere(hid_t group, int& value, int& status) {
  status = coord_get_lat_hemisphere(group, value);
}
void nl_coord_get_lon_hemisphere(hid_t group, int& value, int& status) {
  status = coord_get_lon_hemisphere(group, value);
}
void nl_coord_get_utm_zone(hid_t group, int& value, int& status) {
  status = coord_get_utm_zone(group, value);
}
void nl_coord_get_spc_zone(hid_t group, int& value, int& status) {
  status = coord_get_spc_zone(group, value);
}
void nl_coord_get_hpgn_area(hid_t group, int& value, int& status) {
  status = coord_get_hpgn_area(group, value);
}
void nl_coord_get_ellipse(hid_t group, int& value, int& status) {
  status = coord_get_ellipse(group, value);
}
// This reader and the three after it give a double, where the ones before give an int; the setters
// further down are split in the same way.
void nl_coord_get_cpp_lat(hid_t group, double& value, int& status) {
  status = coord_get_cpp_lat(group, value);
}
void nl_coord_get_cpp_lon(hid_t group, double& value, int& status) {
  status = coord_get_cpp_lon(group, value);
}
void nl_coord_get_major_r(hid_t group, double& value, int& status) {
  status = coord_get_major_r(group, value);
}
void nl_coord_get_minor_r(hid_t group, double& value, int& status) {
  status = coord_get_minor_r(group, value);
}
// Each setter stores one item and overwrites status. A caller that sets several items must test
// status after each call, or a later success hides an earlier failure.
void nl_coord_set_horiz_datum(hid_t group, int value, int& status) {
  status = coord_set_horiz_datum(group, value);
}
void nl_coord_set_horiz_units(hid_t group, int value, int& status) {
  status = coord_set_horiz_units(group, value);
}
void nl_coord_set_vert_datum(hid_t group, int value, int& status) {
  status = coord_set_vert_datum(group, value);
}
void nl_coord_set_vert_units(hid_t group, int value, int& status) {
  status = coord_set_vert_units(group, value);
}
void nl_coord_set_lat_hemisphere(hid_t group, int value, int& status) {
  status = coord_set_lat_hemisphere(group, value);
}
void nl_coord_set_lon_hemisphere(hid_t group, int value, int& status) {
  status = coord_set_lon_hemisphere(group, value);
}
void nl_coord_set_utm_zone(hid_t group, int value, int& status) {
  status = coord_set_utm_zone(group, value);
}
void nl_coord_set_spc_zone(hid_t group, int value, int& status) {
  status = coord_set_spc_zone(group, value);
}
void nl_coord_set_hpgn_area(hid_t group, int value, int& status) {
  status = coord_set_hpgn_area(group, value);
}
void nl_coord_set_ellipse(hid_t group, int value, int& status) {
  status = coord_set_ellipse(group, value);
}
void nl_coord_set_cpp_lat(hid_t group, double value, int& status) {
  status = coord_set_cpp_lat(group, value);
}
void nl_coord_set_cpp_lon(hid_t group, double value, int& status) {
  status = coord_set_cpp_lon(group, value);
}
void nl_coord_set_major_r(hid_t group, double value, int& status) {
  status = coord_set_major_r(group, value);
}
void nl_coord_set_minor_r(hid_t group, double value, int& status) {
  status = coord_set_minor_r(group, value);
}

void nl_get_wkt_length(hid_t group, int& length, int& status) {
  status = nlGetWktLength(group, length);
}

// The text goes into a std::string, which can grow as needed, so the caller need not size a buffer
// with nl_get_wkt_length first.
void nl_get_wkt(hid_t group, std::string& wkt, int& status) { status = nlGetWkt(group, wkt); }

}  // namespace xur
