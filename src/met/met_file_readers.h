#pragma once
// Readers of the gridded meteorological files. Each call takes the next
// snapshot of an open file into wind-grid arrays (rows x columns, the sizes
// of the arrays passed) and returns a status:
//    0  a snapshot was read
//   -1  Oceanweather: the end of the file (no further date line)
//   -2  Oceanweather: the x values (wind) or the pressures were cut short
//   -3  Oceanweather wind: the y values were cut short
//   -4  the file is not open (it was closed at its end or at an error)
//   -5  fleet and single files: the end of the file within a snapshot
// A snapshot that is not read whole leaves the arrays and the time as they
// were; the reader closes the file, so every later call returns -4.
//
// Snapshot times are hours from the start of the run, formed in double
// precision from the date fields against `start_day`, the day number of the
// run's start with the time of day as fraction.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct diag_state;
struct met_file;

constexpr int met_end_of_file = -5;

// Oceanweather files: a date line with the year in columns 69-72 and month,
// day, hour and minute in the four columns pairs after it, then the values in
// free format, row index fastest (x values, then y values for the wind;
// pressures in millibar, returned in Pa).
int read_oceanweather_wind(diag_state& d, met_file& f, double start_day, real& time, array2<real>& u,
                           array2<real>& v);
int read_oceanweather_pressure(diag_state& d, met_file& f, double start_day, real& time, array2<real>& p);
// Fleet files: a date line (year in columns 1-4, month, day and hour in the
// pairs after it), then one speed per line and one direction (coming from,
// degrees clockwise from north) per line, row by row. Speeds and directions
// become the components of the wind blowing to.
int read_met_fleet(diag_state& d, met_file& f, double start_day, real& time, array2<real>& u, array2<real>& v);
// Single files: x value, y value and pressure of each node, row by row,
// without dates. The time advances by `increment` whether or not a snapshot
// follows.
int read_met_single(diag_state& d, met_file& f, real& time, array2<real>& u, array2<real>& v, array2<real>& p,
                    real increment);

// Fixed-column fields after the Fortran edit descriptors Iw and Fw.d
// (columns from 1; blanks ignored, a blank field is 0, a field without a
// decimal point has d implied decimals, a line shorter than the field is
// padded with blanks). False when the field holds anything else.
bool fixed_int(const std::string& line, int column, int width, int& value);
bool fixed_real(const std::string& line, int column, int width, int decimals, double& value);

}  // namespace xur
