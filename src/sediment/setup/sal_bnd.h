#pragma once
// The salinity boundaries: their set-up from the boundary strings, their
// values in time, and the masking of the assembled salinity equation at
// dry cells and open boundaries.

namespace xur {

struct model_run;

// Rebuilds the salinity boundary table with one record per boundary string,
// in boundary-type order: the string's cells and outward faces, and the
// series "Sal_Times" (h) and "Salinity" (ppt) of its identification group.
void sal_bnd_init(model_run& run);

// Every record with a series takes its value at the current model time
// (linear in time, extrapolated before the first point).
void sal_bnd_update(model_run& run);

// After the salinity equation is assembled: wet cells lose their coupling
// to dry neighbours; a dry cell becomes the mean of its wet neighbours; an
// inflow face brings its boundary's value plus the cell's start salinity,
// an outflow face passes the cell's own; then the structure terms.
void sal_wetdry_mask(model_run& run);

}  // namespace xur
