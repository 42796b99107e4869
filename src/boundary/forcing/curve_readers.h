#pragma once
// The time series that drive flux and water-level boundaries, read from a
// model data file (.h5), an XYS curve file (.xys, single curves only) or a
// TSD time-series file (.tsd), chosen by the leading characters of the
// file's extension, case-sensitively. Whatever the file, the times come
// back in hours since the start of the run; the values are taken as
// stored (no units converted, nothing smoothed).
//
// Model data files hold a curve in the group at `path`:
//   single curves    "Times" and "Flow" (flux), "WaterLevel" (level) or
//                    "Salinity" (a boundary's salinity series);
//   per-cell levels  "Times" and, in the subgroup "WSE", one property
//                    "WaterLevel_<n>" per boundary cell;
//   per-cell currents "Times" and, in the subgroups "Left", "Right", "Top"
//                    and "Bottom", one property "Velocity_<n>" per boundary
//                    cell: the current on that face of the cell;
// <n> is the cell's number in the grid file. A TSD file's row times are
// seconds from its own reference date.
//
// Every failure stops the run: a file kind none of these, a missing or
// unreadable file, group or property, times and values of different
// lengths, a curve without points, times that do not increase, and a TSD
// file whose curves do not match the boundary's cells.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
struct diag_state;
struct run_clock;
struct calendar_time;

// Stops the run: "Dataset not found: ", the name, "   File: ", the file,
// " Path: ", the path.
[[noreturn]] void dataset_not_found(diag_state& d, const std::string& file, const std::string& path,
                                    const std::string& name);

// Hours from the start of the run to `ref`, from both dates' fields in
// double precision (a start without date is day 0, 1899-12-30 00:00).
double hours_from_start(const run_clock& c, const calendar_time& ref);

// The flow curve of a flux boundary and the level curve of a single
// water-level boundary: npts points into new arrays.
void read_flux_curve(model_run& run, const std::string& file, const std::string& path, int& npts,
                     array1<real>& times, array1<real>& values);
void read_wse_curve(model_run& run, const std::string& file, const std::string& path, int& npts,
                    array1<real>& times, array1<real>& values);

// The salinity series of a boundary's salinity sub-block (hours, ppt): in a
// model data file "Salinity" beside "Times".
void read_salinity_curve(model_run& run, const std::string& file, const std::string& path, int& npts,
                         array1<real>& times, array1<real>& values);

// One level series per boundary cell: values(time, k) belongs to cells(k).
// A TSD file holds one curve per cell, in string order.
void read_multi_wse_curves(model_run& run, const std::string& file, const std::string& path, int ncells,
                           const array1<int>& cells, int& ntimes, array1<real>& times, array2<real>& values);
// One current per boundary cell: u and v (time, k) in grid axes. A TSD file
// holds a pair of curves per cell, u first; a curve beyond the pairs is
// ignored.
void read_multi_vel_curves(model_run& run, const std::string& file, const std::string& path, int ncells,
                           const array1<int>& cells, int& ntimes, array1<real>& times, array2<real>& u,
                           array2<real>& v);

// The model data file branches of the two per-cell readers.
void read_multi_wse_nolu(model_run& run, const std::string& file, const std::string& path, int ncells,
                         const array1<int>& cells, int& ntimes, array1<real>& times, array2<real>& values);
void read_multi_vel_nolu(model_run& run, const std::string& file, const std::string& path, int ncells,
                         const array1<int>& cells, int& ntimes, array1<real>& times, array2<real>& u,
                         array2<real>& v);

}  // namespace xur
