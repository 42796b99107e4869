#pragma once
// The salinity boundaries: their set-up from the boundary strings, their
// values in time, and the masking of the assembled salinity equation at
// dry cells and open boundaries.

#include <string>
#include <vector>

#include "frame/array.h"

namespace xur {

struct model_run;

// Rebuilds the salinity boundary table with one record per boundary string,
// in boundary-type order (flux, tidal, wse, ...; list order within a type).
// A string's series comes from the salinity sub-block of its boundary block
// when it has one (a constant is a series of one point; a curve is read as
// the flux and level curves are, "Salinity" beside "Times" in a model data
// file), else from its identification group. Stops when a string has
// neither, naming the boundary and both ways to give it.
void sal_bnd_init(model_run& run);

// Fills record counter + 1 (and counts it) from the group `path` of the
// identification file `file`: the series "Sal_Times" (h, strictly
// increasing) and "Salinity" (ppt, as many values), and the string's cells
// with their outward faces. A stop adds the lines `boundary` (the string,
// its block and the ways to give its series). Only sal_bnd_init calls it.
void sal_bnd_read_body(model_run& run, const std::string& file, const std::string& path, int ncells,
                       const array1<int>& cells, const array1<int>& faces, int& counter,
                       const std::vector<std::string>& boundary = {});

// A start from a file: the start salinity of every boundary cell is its
// salinity read, to which the inflow series are offsets. A hot start that
// carries the start salinity of the run it continues (its added dataset
// Salinity_Boundary_Start) replaces it when the flow's start takes the
// carried state over, so that a continued run keeps the inflow of the run
// it continues.
void sal_bnd_start_values(model_run& run);

// Once the start salinity of the boundary cells is known: the inflow
// salinity of every boundary (start salinity plus series) over the run's
// times, kept in its record and written per boundary (its NAME or string,
// the source of its series, the ranges of series, start salinity and
// inflow) to the console and the diagnostic file. Below 0 or above 350 ppt stops naming the
// boundary, the time, the start salinity and the series value; above 42 ppt
// warns once per boundary; a series that does not cover the run's times
// is told once per boundary.
void sal_bnd_check_inflow(model_run& run);

// Every record with a series takes its value at the current model time:
// linear in time, extrapolated before the first point, held after the last.
void sal_bnd_update(model_run& run);

// After the salinity equation is assembled: wet cells lose their coupling
// to dry neighbours; a dry cell becomes the mean of its wet neighbours; an
// inflow face brings its boundary's value plus the cell's start salinity,
// an outflow face passes the cell's own; then the structure terms.
void sal_wetdry_mask(model_run& run);

}  // namespace xur
