#pragma once
// Descriptive attributes of datasets and files: where a dataset's values
// sit, whether a vector's components are in the grid's local axes, the
// reference time of a group's times, and the "Coordinates" group that
// records a file's horizontal and vertical coordinate system.
//
// Dataset attributes (rank 1, one element): "DatasetLocation" (int, scalar
// datasets), "DatasetLocationI", "DatasetLocationJ", "DatasetLocationK"
// (int, vector datasets), "LocalCoords" (int, 1: local axes) and
// "Reftime" (double, a Julian date; on any group). The codes mean what the
// callers say; the library only stores them.
//
// The "Coordinates" group lies directly below the file root ("Grouptype"
// "Coordinates"). Its attributes: "Version" (int, 2 when made here),
// "Local", "HorizontalDatum", "HorizontalUnits", "VerticalDatum",
// "VerticalUnits", "UtmZone", "SpcZone", "HpgnArea", "Ellipse" (ints),
// "MajorR", "MinorR" (doubles), "WKT" (string) and "Latitude",
// "Longitude", each either an int (a hemisphere) or a double (a latitude
// or longitude), whichever was written first: the int setters rewrite
// either kind (the value converted to the stored type), the double setters
// only create, and each getter gives nl_err_type_class for the other kind.
//
// Results: 0 or more is success; nl_err_type_class, nl_err_dataspace and
// nl_err_range for a misshapen attribute; HDF5's own status for a missing
// one, or for a second write of an attribute that is only ever created.

#include <hdf5.h>

#include <string>

#include "datafile/nolu_status.h"

namespace xur {

// --- data location ------------------------------------------------------------------

// "DatasetLocation" (rewritten when it exists).
int nlSetScalarDataLocation(hid_t dataset, int code);
// "DatasetLocationI", then (when that succeeded) "DatasetLocationJ" (and
// "DatasetLocationK"); the last status.
int nlSetVectorDataLocationIJ(hid_t dataset, int i, int j);
int vector_set_data_location_ijk(hid_t dataset, int i, int j, int k);
int scalar_get_data_location(hid_t dataset, int& code);
// Read in order I, J (, K); the first failing read ends it.
int vector_get_data_location_ij(hid_t dataset, int& i, int& j);
int vector_get_data_location_ijk(hid_t dataset, int& i, int& j, int& k);
// "LocalCoords" = 1.
int nlSetVectorLocalCoords(hid_t dataset);
// Flag 1 when "LocalCoords" reads as 1, else 0; the read's status
// (negative when the attribute is missing).
int vector_uses_local_coords(hid_t dataset, int& flag);

// --- reference time -------------------------------------------------------------------

// Creates "Reftime" on any group; fails (the first value kept) when it exists.
int nlWriteDatasetReftime(hid_t group, double julian);
inline int reftime_write(hid_t group, double julian) {
  return nlWriteDatasetReftime(group, julian);
}
// Whether "Reftime" exists (probed quietly); returns 1.
int dset_reftime_exists(hid_t group, bool& exists);
inline int reftime_defined(hid_t group, bool& exists) { return dset_reftime_exists(group, exists); }
// Reads "Reftime" (floating-point class, else nl_err_type_class).
int nlReadDatasetReftime(hid_t group, double& julian);
inline int reftime_read(hid_t group, double& julian) { return nlReadDatasetReftime(group, julian); }

// --- the coordinates group -------------------------------------------------------------

// Makes (or opens) the file's "Coordinates" group and writes "Version" = 2.
// 1 with the group open in `group`; a negative status (and `group` -1)
// when the group cannot be made or the version not written.
int nlCreateCoordinateGroup(hid_t file, hid_t& group);
hid_t nlOpenCoordinateGroup(hid_t file, hid_t& group);
// "Version"; when it cannot be read the version is 1 and the result 0.
int nlGetCoordinateVersion(hid_t group, int& version);
int coord_get_local(hid_t group, int& flag);
int coord_set_local(hid_t group, bool flag);
// The length of "WKT" in characters (left alone when it cannot be read).
int nlGetWktLength(hid_t group, int& length);
// "WKT" (left alone when it cannot be read).
int nlGetWkt(hid_t group, std::string& wkt);
// Creates "WKT"; fails when it exists.
int coord_set_wkt(hid_t group, const std::string& wkt);

int coord_get_horiz_datum(hid_t group, int& value);
int coord_set_horiz_datum(hid_t group, int value);
int nlGetHorizontalUnits(hid_t group, int& value);
int coord_set_horiz_units(hid_t group, int value);
int nlGetVerticalDatum(hid_t group, int& value);
int coord_set_vert_datum(hid_t group, int value);
int nlGetVerticalUnits(hid_t group, int& value);
int coord_set_vert_units(hid_t group, int value);
int coord_get_lat_hemisphere(hid_t group, int& value);
int coord_set_lat_hemisphere(hid_t group, int value);
int coord_get_lon_hemisphere(hid_t group, int& value);
int coord_set_lon_hemisphere(hid_t group, int value);
int coord_get_cpp_lat(hid_t group, double& value);
int coord_set_cpp_lat(hid_t group, double value);
int coord_get_cpp_lon(hid_t group, double& value);
int coord_set_cpp_lon(hid_t group, double value);
int coord_get_utm_zone(hid_t group, int& value);
int coord_set_utm_zone(hid_t group, int value);
int coord_get_spc_zone(hid_t group, int& value);
int coord_set_spc_zone(hid_t group, int value);
int coord_get_hpgn_area(hid_t group, int& value);
int coord_set_hpgn_area(hid_t group, int value);
int coord_get_ellipse(hid_t group, int& value);
int coord_set_ellipse(hid_t group, int value);
int coord_get_major_r(hid_t group, double& value);
int coord_set_major_r(hid_t group, double value);
int coord_get_minor_r(hid_t group, double& value);
int coord_set_minor_r(hid_t group, double value);

// --- Julian dates -------------------------------------------------------------------------
// A Julian date counts days from noon, 1 January 4713 BC (Julian
// calendar): 2451545.0 is 2000-01-01 12:00:00. Calendar dates carry an era
// flag (0: BC, any other value: AD) and a year of the era counted from 1
// (there is no year 0). The Julian calendar holds up to 1582-10-04, the
// Gregorian from 1582-10-15.

// 1, or -1 (the date left alone) for year 0 or a day that the Gregorian
// reform dropped (AD 1582-10-05 to -14). Month, day and time are not
// range-checked.
int nlCalendarToJulian(int era, int year, int month, int day, int hour, int minute, int second,
                       double& julian);
// The calendar date and time of a Julian date, to the nearest second (a
// time that rounds to 24:00:00 becomes 00:00:00 of the next day); era 1
// (AD) or 0 (BC). Returns 1; -1 (nothing set) for a value that is not a
// number or lies beyond about two billion years.
int nlJulianToCalendar(int& era, int& year, int& month, int& day, int& hour, int& minute,
                       int& second, double julian);

}  // namespace xur
