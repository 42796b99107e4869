#pragma once
// The tidal databases that are harmonic solutions of the ADCIRC model
// (EC2001, ENPAC2003): a triangle mesh in an ADCIRC grid file and a .tdb
// file with, per mesh node, the amplitude and phase of every constituent
// for the water level and the two current components.
//
// .tdb layout (free format):
//   N                                    constituents, 1 to 38
//   frequency (rad/s) two reals name     N lines
//   M                                    node records, at least 1
//   node  N pairs (amp m, phase deg)     water level  }
//   N pairs (amp m/s, phase deg)         x current    } three lines a node,
//   N pairs                              y current    } nodes ascending

#include <string>

#include "boundary/forcing/tdb_values.h"
#include "frame/array.h"
#include "frame/diag.h"
#include "frame/real.h"

namespace xur {

constexpr int tdb_max_constituents = 38;

// Reads the constants of the wanted nodes (full-mesh numbers, ascending)
// into rows 1..nwanted of `nodes`; every constituent of the file is used.
// The file is read in one forward pass, stopping after the last wanted
// node, with a progress line every quarter of the records (every record
// when there are fewer than four). A missing file, a count out of range, a
// line that cannot be read and a wanted node that the file lacks stop the
// run naming the file (and the line or node).
void read_adcirc_tdb(diag_state& diag, const std::string& file, int nwanted, const array1<int>& wanted,
                     bool currents, tdb_values& nodes);

// Point values from node values: the constants are interpolated as the
// vectors A e^{iP} that they are, with the stencil weights (count 3 inside
// a triangle). A point without a stencil (count 0) gets amplitude 0,
// phase 0 and found 0.
void interp_amp_phase(int n, const array2<int>& icoef, const array2<real>& wcoef, const tdb_values& nodes,
                      tdb_values& points);

// The two files of database `name` (EC2001 or ENPAC2003) in directory
// `path` (empty or ending in a separator).
struct adcirc_database_files {
  std::string grid_file;  // the mesh, <base>.grd
  std::string tdb_file;   // the constants, <base>.tdb
};
adcirc_database_files adcirc_files(const std::string& name, const std::string& path);

// Database `name` (EC2001 or ENPAC2003) in directory `path` at the n points
// (x, y) in the database's projection: the mesh is cut to the elements
// around the points, the nodes of that part read and interpolated.
void tdb_adcirc_extract(diag_state& diag, const std::string& name, const std::string& path, int n,
                        const array1<real>& x, const array1<real>& y, bool currents, tdb_values& points);

}  // namespace xur
