#pragma once
// Met stations: wind series measured at points. The station blocks of the
// card file create the records; met_station_init completes them once the
// grid is known (series, 10 m correction, components in the grid's axes,
// smoothing, positions in the grid's projection) and builds the
// inverse-distance weights of every station for every active cell.
//
// Yearly station text files are named <directory><id>h<year>.txt: two
// header lines, then records of 13 free-format values (year month day hour
// minute direction speed and six unused values). A direction of 999 or a
// speed of 99 marks a missing record.

#include <string>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
struct diag_state;
struct run_clock;

// Days since 1899-12-30 with the time of day as fraction, in double
// precision: single-precision day numbers of this era are off by up to a few
// minutes. The second gives the run's start.
double day_number(int year, int month, int day, int hour, int minute, int second);
double start_day_number(const run_clock& c);

struct met_station {
  std::string name;             // station name; the id of its yearly text files
  std::string file;             // data file (.h5, .tsd, .xys) or blank for yearly text files
  std::string path;             // .h5 dataset path, .xys direction file, or directory of the yearly files
  int nrec = 0;                 // records of the series
  int istart = 1;               // interpolation window start, kept between steps
  real station_wind_factor = 1.0f;
  real anem_height = 10.0f;     // m
  real x = -999.0f, y = -999.0f;      // position in the grid's projection
  real lon = -999.0f, lat = -999.0f;  // degrees
  array1<real> times;           // h from the start of the run
  array1<real> wx, wy;          // m/s at 10 m in the grid's axes (speeds and directions while read)
  real wx_now = 0.0f, wy_now = 0.0f;  // m/s, the wind now, ramped
  real power = 1.0f;            // exponent of the distance weighting, 1 to 5
  int smooth_iter = 0;          // moving-average passes over the series
  int smooth_width = 0;         // window width in records (an even width smooths over one more)
};

struct met_station_list {
  array1<met_station> stations;  // 1 .. nstations, grown by each station block
  array2<real> weights;          // met_station_weights(i, j): station j for active cell i
};

// Completes every station record and builds the weights.
void met_station_init(model_run& run);

// A yearly-text series of `id` in `directory` between two day numbers
// (days since 1899-12-30, computed in double). Times come back in hours
// from start_day; speeds and directions as read.
struct met_station_series {
  int count = 0;
  array1<real> times, speeds, directions;
};
met_station_series read_met_station_file(diag_state& d, const std::string& id, const std::string& directory,
                                         double start_day, double end_day);
// The yearly text files that read_met_station_file reads for those days.
std::vector<std::string> met_station_files(const std::string& id, const std::string& directory, double start_day,
                                           double end_day);

}  // namespace xur
