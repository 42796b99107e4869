#pragma once
// The set-up of a boundary that takes its tide from a tidal database or
// atlas: the boundary cells in the database's projection, the harmonic
// constants there, each constituent identified in the constituent table
// (speed, node factor and equilibrium argument of the start year), units
// of the forcing update (radians, radians per hour), and optional smoothing
// of the constants along the string.

#include <string>
#include <vector>

#include "boundary/forcing/tdb_values.h"
#include "frame/array.h"
#include "frame/diag.h"
#include "frame/real.h"
#include "grid/projection.h"

namespace xur {

struct model_run;
struct tdb_wse_bnd_record;
struct tdb_wse_vel_bnd_record;

// EC2001 and ENPAC2003: ADCIRC databases, read whole (every constituent
// they hold); the other names are atlases, read per constituent.
bool adcirc_database(const std::string& name);

// Tidal-database boundary records after their cells and centres are set.
void tdb_bnd_init(model_run& run, tdb_wse_bnd_record& r);
void tdb_bnd_init(model_run& run, tdb_wse_vel_bnd_record& r);

// The files a tidal-database boundary reads: the mesh and the constants of
// an ADCIRC database (EC2001, ENPAC2003), or one atlas file per constituent
// taken (LEPROVOST, FES95, FES2004); none for any other name.
std::vector<std::string> tidal_database_files(const std::string& db_name, const std::string& db_path, int nlisted,
                                              const array1<std::string>* listed);

// The database's projection (geographic NAD83 degrees, with a warning,
// when the boundary gave none) and the n cell centres converted into it.
void tdb_database_points(model_run& run, proj_record& db_proj, int n, const array1<real>& cell_x,
                         const array1<real>& cell_y, array1<real>& x, array1<real>& y);

// Boundary positions where the database has no values take the constants
// of the nearest positions with values along the string, interpolated as
// vectors A e^{iP} by position; one warning names the database and the
// positions. A constituent without values at any position stops the run.
void tdb_fill_gaps(diag_state& diag, const std::string& db_name, int n, tdb_values& v);

}  // namespace xur
