#pragma once
// The meteorological set-up once the grid, the boundaries and the clock are
// known, the spatially constant wind and pressure curves it reads, and the
// meteorological block of the settings summary.
//
// Curve files. A wind curve is a model data file (.h5: the properties
// "Times", "Magnitude" and "Direction" of a group), the yearly text files of
// a station (.txt: the station id is the file's base name up to its last
// "h", the directory is the curve's second name), a time-series file (.tsd:
// speed and direction curves) or a pair of curve files (.xys: speeds, then
// directions). A pressure curve is a .tsd or an .xys file of pressures in
// Pa. Times are hours from the start of the run (TSD times are seconds after
// the file's reference date, brought to the run's start in double).
//
// Speeds are taken at the anemometer height and directions as the compass
// direction the wind comes from; each record becomes the 10 m wind blowing
// to, in the grid's axes:
//   a = direction + 180 + grid_angle (degrees)
//   (wx, wy) = speed x wind_factor x (10 / z)^(1/7) x (sin a, cos a)

#include "frame/input_files.h"

namespace xur {

struct model_run;

// Adds to `in` every file the meteorological forcing reads, each with its
// card: the wind and pressure curves (an .xys wind curve's direction file
// and a station's yearly text files of the run's years too), the gridded
// wind and pressure files with their coordinates file, the met stations'
// files, and the precipitation and evaporation curves named (not read, but
// the user's). A name without a folder is read beside the card file by
// some readers and as given by others: both are listed.
void met_input_files(const model_run& run, input_files& in);

// Allocates the per-cell wind fields the sources need, sets up the stations,
// reads the curves, sets up the gridded fields, and evaluates every source
// once at the current time so that the forcing exists before the first step.
// A stress file (type 7) forces the EULERIAN frame and switches off the wind
// velocity and magnitude outputs.
void met_init(model_run& run);

// Every source evaluated at the clock's time: the curves, the gridded
// fields (reading on through their files up to that time) and the
// stations. met_init does it at the run's start; a run continued from a
// hot start does it again once the clock stands at the time it starts
// from, so that its forcing, and the first record it writes, are those of
// that time.
void met_sources_update(model_run& run);

// The wind curve into wcurve_time, wcurve_x, wcurve_y (as 10 m components)
// and wind_curve_n. A file that cannot serve as a curve stops the run naming
// it.
void read_wind_curve(model_run& run);
// The pressure curve into pcurve_time, pcurve_pres and pres_curve_n; a name
// without directory is looked for in the flow path.
void read_pres_curve(model_run& run);

// The meteorological block of the settings summary, to the console and then
// the same to the diagnostic file.
void met_print(model_run& run);

}  // namespace xur
