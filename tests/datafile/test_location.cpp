// Data location, local-coordinate flag, reference time, the coordinates
// group, and Julian dates against published values and Python's calendar.

#include <cmath>
#include <iomanip>
#include <sstream>

#include "datafile/model_side/nl_model_side.h"
#include "datafile/nolu_location.h"
#include "nolu_fixture.h"

namespace xur::test {
namespace {

using Location = NoluTest;

TEST_F(Location, data_locations_and_local_coords_are_written_read_and_rewritten) {
  hid_t scalar = make_scalar("S");
  hid_t vector = make_vector("V");
  int code = -1, i = -1, j = -1, k = -1;
  ASSERT_GE(nlSetScalarDataLocation(scalar, 3), 0);
  ASSERT_GE(nlSetScalarDataLocation(scalar, 0), 0);  // rewritten
  ASSERT_GE(scalar_get_data_location(scalar, code), 0);
  EXPECT_EQ(code, 0);
  ASSERT_GE(nlSetVectorDataLocationIJ(vector, 1, 2), 0);
  ASSERT_GE(vector_get_data_location_ij(vector, i, j), 0);
  EXPECT_EQ(i * 10 + j, 12);
  // K is missing: the read of I and J happens, the third one fails.
  i = j = -1;
  EXPECT_LT(vector_get_data_location_ijk(vector, i, j, k), 0);
  EXPECT_EQ(i * 10 + j, 12);
  EXPECT_EQ(k, -1);
  ASSERT_GE(vector_set_data_location_ijk(vector, 4, 5, 6), 0);
  ASSERT_GE(vector_get_data_location_ijk(vector, i, j, k), 0);
  EXPECT_EQ(i * 100 + j * 10 + k, 456);

  // The local-coordinate flag: missing gives 0 and a negative status; only
  // a stored 1 counts.
  int flag = -1;
  {
    hdf5_reporting_off quiet;
    EXPECT_LT(vector_uses_local_coords(vector, flag), 0);
  }
  EXPECT_EQ(flag, 0);
  ASSERT_GE(nlSetVectorLocalCoords(vector), 0);
  ASSERT_GE(vector_uses_local_coords(vector, flag), 0);
  EXPECT_EQ(flag, 1);
  const int five = 5;
  ASSERT_GE(nlpWriteAttributeInt(vector, "LocalCoords", 1, nl_span<const int>(&five, 1)), 0);
  ASSERT_GE(vector_uses_local_coords(vector, flag), 0);
  EXPECT_EQ(flag, 0);
  H5Gclose(scalar);
  H5Gclose(vector);
}

TEST_F(Location, a_reference_time_is_written_once_on_any_group) {
  hid_t group = -1;
  ASSERT_GE(nlCreateGenericGroup(file_, "G", group), 0);
  bool defined = true;
  EXPECT_EQ(reftime_defined(group, defined), 1);
  EXPECT_FALSE(defined);
  ASSERT_GE(reftime_write(group, 2456783.5), 0);
  {
    hdf5_reporting_off quiet;
    EXPECT_LT(nlWriteDatasetReftime(group, 1.0), 0);  // the first value stays
  }
  double julian = 0.0;
  ASSERT_GE(reftime_read(group, julian), 0);
  EXPECT_EQ(julian, 2456783.5);
  EXPECT_EQ(dset_reftime_exists(group, defined), 1);
  EXPECT_TRUE(defined);
  // The models' query answers 1 or 0.
  hid_t other = -1;
  ASSERT_GE(nlCreateGenericGroup(file_, "H", other), 0);
  int status = -1, flag = -1;
  nl_reftime_defined(group, flag, status);
  EXPECT_EQ(status * 10 + flag, 11);
  nl_reftime_defined(other, flag, status);
  EXPECT_EQ(status * 10 + flag, 10);
  // A "Reftime" of another class is refused.
  const int whole = 2456783;
  ASSERT_GE(nlpWriteAttributeInt(other, "Reftime", 1, nl_span<const int>(&whole, 1)), 0);
  EXPECT_EQ(nlReadDatasetReftime(other, julian), nl_err_type_class);
  H5Gclose(other);
  H5Gclose(group);
}

// Every attribute of the coordinates group goes through the models' setter
// and getter of its name; h5py sees each with the name and type the
// layout gives it.
TEST_F(Location, coordinates_group_attributes_have_their_names_types_and_values) {
  XUR_NEED_H5PY();
  hid_t coords = -1;
  int status = -1;
  nl_create_coordinate_group(file_, coords, status);
  ASSERT_EQ(status, 1);
  int version = 0;
  nl_get_coordinate_version(coords, version, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(version, 2);

  using int_set = void (*)(hid_t, int, int&);
  using int_get = void (*)(hid_t, int&, int&);
  const struct {
    int_set set;
    int_get get;
    int value;
  } ints[] = {
      {nl_coord_set_horiz_datum, nl_coord_get_horiz_datum, 11},
      {nl_coord_set_horiz_units, nl_get_horizontal_units, 12},
      {nl_coord_set_vert_datum, nl_get_vertical_datum, 13},
      {nl_coord_set_vert_units, nl_get_vertical_units, 14},
      {nl_coord_set_lat_hemisphere, nl_coord_get_lat_hemisphere, 15},
      {nl_coord_set_utm_zone, nl_coord_get_utm_zone, 17},
      {nl_coord_set_spc_zone, nl_coord_get_spc_zone, 18},
      {nl_coord_set_hpgn_area, nl_coord_get_hpgn_area, 19},
      {nl_coord_set_ellipse, nl_coord_get_ellipse, 20},
  };
  for (const auto& c : ints) {
    c.set(coords, c.value, status);
    ASSERT_GE(status, 0) << c.value;
    int back = -1;
    c.get(coords, back, status);
    ASSERT_GE(status, 0) << c.value;
    EXPECT_EQ(back, c.value);
  }
  using dbl_set = void (*)(hid_t, double, int&);
  using dbl_get = void (*)(hid_t, double&, int&);
  const struct {
    dbl_set set;
    dbl_get get;
    double value;
  } doubles[] = {
      {nl_coord_set_cpp_lon, nl_coord_get_cpp_lon, -81.25},
      {nl_coord_set_major_r, nl_coord_get_major_r, 6378137.0},
      {nl_coord_set_minor_r, nl_coord_get_minor_r, 6356752.314245},
  };
  for (const auto& c : doubles) {
    c.set(coords, c.value, status);
    ASSERT_GE(status, 0) << c.value;
    double back = 0.0;
    c.get(coords, back, status);
    ASSERT_GE(status, 0) << c.value;
    EXPECT_EQ(back, c.value);
  }
  ASSERT_GE(coord_set_local(coords, true), 0);
  int flag = 0;
  ASSERT_GE(coord_get_local(coords, flag), 0);
  EXPECT_EQ(flag, 1);

  // WKT: written once, read back with its length.
  const std::string wkt = R"(PROJCS["NAD83 / UTM zone 17N",GEOGCS["NAD83"]])";
  ASSERT_GE(coord_set_wkt(coords, wkt), 0);
  {
    hdf5_reporting_off quiet;
    EXPECT_LT(coord_set_wkt(coords, "LOCAL"), 0);
  }
  int length = -1;
  nl_get_wkt_length(coords, length, status);
  ASSERT_GE(status, 0);
  EXPECT_EQ(length, static_cast<int>(wkt.size()));
  std::string text;
  nl_get_wkt(coords, text, status);
  ASSERT_GE(status, 0);
  EXPECT_EQ(text, wkt);
  H5Gclose(coords);

  const run_result r = python(R"(
import sys, h5py, numpy as np
g = h5py.File(sys.argv[1], "r")["Coordinates"]
expect = {"Version": 2, "HorizontalDatum": 11, "HorizontalUnits": 12, "VerticalDatum": 13,
          "VerticalUnits": 14, "Latitude": 15, "UtmZone": 17, "SpcZone": 18, "HpgnArea": 19,
          "Ellipse": 20, "Local": 1, "Longitude": -81.25, "MajorR": 6378137.0,
          "MinorR": 6356752.314245}
for name, value in expect.items():
    a = g.attrs.get_id(name)
    kind = "<i4" if isinstance(value, int) else "<f8"
    assert a.dtype == np.dtype(kind) and a.shape == (1,), (name, a.dtype, a.shape)
    assert g.attrs[name][0] == value, (name, g.attrs[name])
assert g.attrs["Grouptype"][0] == b"Coordinates"
assert g.attrs["WKT"][0] == b'PROJCS["NAD83 / UTM zone 17N",GEOGCS["NAD83"]]'
assert sorted(g.attrs.keys()) == sorted(list(expect) + ["Grouptype", "WKT"]), sorted(g.attrs)
print("ok")
)");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ok"), std::string::npos) << r.output;
}

TEST_F(Location, latitude_holds_one_type_and_a_getter_of_the_other_type_is_refused) {
  hid_t coords = -1;
  ASSERT_EQ(nlCreateCoordinateGroup(file_, coords), 1);
  // Double first: the int setter rewrites it with the converted value.
  ASSERT_GE(coord_set_cpp_lat(coords, 45.5), 0);
  ASSERT_GE(coord_set_lat_hemisphere(coords, 1), 0);
  double lat = 0.0;
  ASSERT_GE(coord_get_cpp_lat(coords, lat), 0);
  EXPECT_EQ(lat, 1.0);
  int hemisphere = -1;
  EXPECT_EQ(coord_get_lat_hemisphere(coords, hemisphere), nl_err_type_class);
  // Int first: the double setter fails and the int stays.
  ASSERT_GE(coord_set_lon_hemisphere(coords, 0), 0);
  {
    hdf5_reporting_off quiet;
    EXPECT_LT(coord_set_cpp_lon(coords, -81.0), 0);
  }
  ASSERT_GE(coord_get_lon_hemisphere(coords, hemisphere), 0);
  EXPECT_EQ(hemisphere, 0);
  EXPECT_EQ(coord_get_cpp_lon(coords, lat), nl_err_type_class);
  // Without "WKT" the length and the text are left alone.
  int length = 99;
  std::string wkt = "kept";
  EXPECT_LT(nlGetWktLength(coords, length), 0);
  EXPECT_LT(nlGetWkt(coords, wkt), 0);
  EXPECT_EQ(length, 99);
  EXPECT_EQ(wkt, "kept");
  H5Gclose(coords);
}

TEST_F(Location, coordinates_written_elsewhere_without_version_are_version_1) {
  XUR_NEED_H5PY();
  const run_result r = python(R"(
import sys, h5py, numpy as np
f = h5py.File(sys.argv[1], "a")
g = f.create_group("Coordinates")
g.attrs.create("HorizontalUnits", np.array([2], dtype="<i4"))
g.attrs.create("WKT", np.array([b"LOCAL_CS"], dtype="S8"))
print("ok")
)");
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_GE(nlOpenFile(path_, file_, true), 0);
  hid_t coords = -1, open = -1;
  nl_open_coordinate_group(file_, coords, open);
  ASSERT_GE(open, 0);
  int version = 0, status = -1;
  nl_get_coordinate_version(coords, version, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(version, 1);
  int units = 0, length = 0;
  nl_get_horizontal_units(coords, units, status);
  EXPECT_EQ(units, 2);
  nl_get_wkt_length(coords, length, status);
  EXPECT_EQ(length, 8);
  std::string wkt;
  nl_get_wkt(coords, wkt, status);
  EXPECT_EQ(wkt, "LOCAL_CS");
  H5Gclose(coords);
  // A coordinates group that cannot be made (here: the existing one is not
  // the library's and the file is read-only) is a failure, not a 0.
  {
    hdf5_reporting_off quiet;
    nl_create_coordinate_group(file_, coords, status);
  }
  EXPECT_LT(status, 0);
  EXPECT_EQ(coords, -1);
}

// --- Julian dates ------------------------------------------------------------------------

struct calendar {
  int era, year, month, day, hour, minute, second;
  bool operator==(const calendar& o) const {
    return era == o.era && year == o.year && month == o.month && day == o.day && hour == o.hour &&
           minute == o.minute && second == o.second;
  }
};

std::ostream& operator<<(std::ostream& out, const calendar& c) {
  return out << (c.era ? "AD " : "BC ") << c.year << "-" << c.month << "-" << c.day << " " << c.hour
             << ":" << c.minute << ":" << c.second;
}

calendar to_calendar(double julian) {
  calendar c{-1, -1, -1, -1, -1, -1, -1};
  int status = 0;
  nl_julian_to_calendar(c.era, c.year, c.month, c.day, c.hour, c.minute, c.second, julian, status);
  EXPECT_EQ(status, 1) << julian;
  return c;
}

double to_julian(const calendar& c, int expected_status = 1) {
  double julian = -12345.0;
  int status = 0;
  nl_calendar_to_julian(c.era, c.year, c.month, c.day, c.hour, c.minute, c.second, julian, status);
  EXPECT_EQ(status, expected_status) << c;
  return julian;
}

// Meeus, Astronomical Algorithms (2nd ed.), examples 7.a and 7.b and Table
// 7.a, and the calendar reform's edges; each also converts back.
TEST(JulianDates, published_dates_and_the_reform_convert_both_ways) {
  const struct {
    calendar date;
    double julian;
  } cases[] = {
      {{1, 2000, 1, 1, 12, 0, 0}, 2451545.0},
      {{1, 2000, 1, 1, 0, 0, 0}, 2451544.5},
      {{1, 1999, 1, 1, 0, 0, 0}, 2451179.5},
      {{1, 1987, 6, 19, 12, 0, 0}, 2446966.0},
      {{1, 1957, 10, 4, 19, 26, 24}, 2436116.31},
      {{1, 1600, 12, 31, 0, 0, 0}, 2305812.5},
      {{1, 837, 4, 10, 7, 12, 0}, 2026871.8},
      {{1, 333, 1, 27, 12, 0, 0}, 1842713.0},
      {{0, 124, 12, 31, 0, 0, 0}, 1676496.5},
      {{0, 1001, 7, 12, 12, 0, 0}, 1356001.0},
      {{0, 4713, 1, 1, 12, 0, 0}, 0.0},
      {{1, 1582, 10, 15, 0, 0, 0}, 2299160.5},
      {{1, 1582, 10, 15, 12, 0, 0}, 2299161.0},
      {{1, 1582, 10, 4, 0, 0, 0}, 2299159.5},
      {{0, 1582, 10, 10, 0, 0, 0}, 1143879.5},
      {{0, 1, 12, 31, 12, 0, 0}, 1721423.0},
      {{1, 1, 1, 1, 12, 0, 0}, 1721424.0},
      {{1, 2014, 5, 6, 0, 0, 0}, 2456783.5},
      {{0, 2014, 5, 6, 0, 0, 0}, 985934.5},
      {{1, 1900, 3, 1, 0, 0, 0}, 2415079.5},  // the morning after February in a century year
      {{1, 2100, 3, 1, 6, 0, 0}, 2488128.75},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(to_julian(c.date), c.julian, 1e-8) << c.date;
    EXPECT_EQ(to_calendar(c.julian), c.date) << std::setprecision(12) << c.julian;
  }
  // Year 0 and the days the reform dropped are no dates; BC has no reform.
  for (const calendar& bad : {calendar{1, 1582, 10, 10, 0, 0, 0}, calendar{1, 1582, 10, 5, 0, 0, 0},
                              calendar{1, 1582, 10, 14, 0, 0, 0}, calendar{1, 0, 1, 1, 0, 0, 0},
                              calendar{0, 0, 1, 1, 0, 0, 0}})
    EXPECT_EQ(to_julian(bad, -1), -12345.0) << bad;
}

// A time that rounds up to 24:00:00 is midnight of the next day, with the
// month and year carried in that date's calendar.
TEST(JulianDates, a_time_rounding_to_midnight_carries_into_the_next_day) {
  const struct {
    calendar last;  // 23:59:59 of this day, plus 0.8 s
    calendar next;
  } cases[] = {
      {{1, 2000, 1, 31, 23, 59, 59}, {1, 2000, 2, 1, 0, 0, 0}},
      {{1, 2000, 2, 28, 23, 59, 59}, {1, 2000, 2, 29, 0, 0, 0}},
      {{1, 2000, 2, 29, 23, 59, 59}, {1, 2000, 3, 1, 0, 0, 0}},
      {{1, 1900, 2, 28, 23, 59, 59}, {1, 1900, 3, 1, 0, 0, 0}},
      {{1, 1500, 2, 28, 23, 59, 59}, {1, 1500, 2, 29, 0, 0, 0}},  // Julian leap year
      {{1, 1999, 12, 31, 23, 59, 59}, {1, 2000, 1, 1, 0, 0, 0}},
      {{1, 2014, 4, 30, 23, 59, 59}, {1, 2014, 5, 1, 0, 0, 0}},
      {{1, 1582, 10, 4, 23, 59, 59}, {1, 1582, 10, 15, 0, 0, 0}},
      {{0, 1, 12, 31, 23, 59, 59}, {1, 1, 1, 1, 0, 0, 0}},
      {{0, 5, 2, 28, 23, 59, 59}, {0, 5, 2, 29, 0, 0, 0}},  // 5 BC is a leap year
  };
  for (const auto& c : cases) {
    const double julian = to_julian(c.last) + 0.8 / 86400.0;
    EXPECT_EQ(to_calendar(julian), c.next) << c.last;
  }
  // A value that is no date sets nothing.
  calendar c{-1, -1, -1, -1, -1, -1, -1};
  int status = 0;
  nl_julian_to_calendar(c.era, c.year, c.month, c.day, c.hour, c.minute, c.second, std::nan(""),
                        status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(c.year, -1);
}

// Every day from 1600 to 2400 at three times of day: the Julian date is
// Python's proleptic Gregorian ordinal + 1721424.5 plus the day's
// fraction, and it converts back to the same date and time.
TEST(JulianDates, every_day_from_1600_to_2400_matches_python_and_round_trips) {
  XUR_NEED_H5PY();
  scratch_dir dir("julian");
  dir.write("days.py", R"(
from datetime import date, timedelta
d, end, out = date(1600, 1, 1), date(2400, 12, 31), []
while d <= end:
    out.append("%d %d %d %d" % (d.year, d.month, d.day, d.toordinal()))
    d += timedelta(days=1)
print("\n".join(out))
)");
  const run_result r = run_program({python3, dir.file("days.py")}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const struct { int hour, minute, second; } times[] = {{0, 0, 0}, {6, 30, 15}, {18, 0, 0}};
  std::istringstream in(r.output);
  int year, month, day, days = 0, failures = 0;
  long ordinal;
  while (in >> year >> month >> day >> ordinal && failures < 10) {
    ++days;
    for (const auto& t : times) {
      const calendar date{1, year, month, day, t.hour, t.minute, t.second};
      const double expected =
          ordinal + 1721424.5 + (t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0;
      const double julian = to_julian(date);
      const calendar back = to_calendar(julian);
      if (std::fabs(julian - expected) > 1e-8 || !(back == date)) {
        ++failures;
        ADD_FAILURE() << date << ": " << std::setprecision(12) << julian << " vs " << expected
                      << ", back " << back;
      }
    }
  }
  EXPECT_EQ(days, 292560);
}

}  // namespace
}  // namespace xur::test
