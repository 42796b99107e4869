#pragma once
// The set-up of each boundary type once its string is resolved: forcing
// curves and series, per-cell arrays and units. bnd_init calls them in
// type order, each record in list order (n is the record's number).

namespace xur {

struct model_run;

void flux_bnd_setup(model_run& run, int n);      // inflow direction, unit factor, curve
void wse_bnd_setup(model_run& run, int n);       // curve, per-cell arrays, gradient offsets
void mwse_bnd_setup(model_run& run, int n);      // per-cell level series
void mwse_vel_bnd_setup(model_run& run, int n);  // per-cell level and velocity series
void xshore_bnd_setup(model_run& run, int n);    // string order and per-cell arrays
void tdb_wse_bnd_setup(model_run& run, int n);   // cell centres, arrays, database constituents
void tdb_wse_vel_bnd_setup(model_run& run, int n);

}  // namespace xur
