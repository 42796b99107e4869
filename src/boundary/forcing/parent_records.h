#pragma once
// The solution records of a parent simulation: for every parent a sliding
// window of consecutive records around the model time, one for water
// levels and one for velocities, each of order + 1 records. A record
// stored at time s lies at
//   t = s x time_scale + time_offset
// hours on this run's clock. With m = max(order, 2) the window moves on
// while t_model >= t(m); when the parent holds no further record the
// window stays as long as t_model has not passed its newest record.
//
// Sources: a model data file (a scalar or two-component vector dataset
// with its "Times" in hours), opened and closed for every record; or an
// ADCIRC fort.63 / fort.64 text file (two header lines; per record a line
// whose first value is the time in seconds, then node number and value(s)
// per node), kept open by its parent.

#include <iosfwd>
#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct diag_state;
struct parent_sim_record;

// The windows of parent p at time t (hours on the run's clock).
void parent_wse_window(diag_state& d, parent_sim_record& p, real t);
void parent_vel_window(diag_state& d, parent_sim_record& p, real t);

// Record `step` (from 1) of a model data file dataset: its time as stored
// and n values (u and v for the vector). Returns 0, the data file layer's
// negative status, or -999 when the dataset has fewer times.
int read_parent_wse_step(const std::string& file, const std::string& path, int n, int step, real& time,
                         array1<real>& values);
int read_parent_vel_step(const std::string& file, const std::string& path, int step, int n, real& time,
                         array1<real>& u, array1<real>& v);

// The next record of an open fort.63 (fort.64) file: time in seconds as
// stored, and the values of the n nodes in the file's order. Returns 0, or
// 1 when the file ends before the record's time line and `end_allowed`;
// every other failure stops the run. fort.64 warns about components above
// 5 m/s in magnitude and keeps them.
int read_fort63_step(diag_state& d, std::istream& in, int n, bool end_allowed, real& time, array1<real>& values);
int read_fort64_step(diag_state& d, std::istream& in, int n, bool end_allowed, real& time, array1<real>& u,
                     array1<real>& v);

}  // namespace xur
