#pragma once
// The global tidal atlases LEPROVOST, FES95 and FES2004: per constituent
// one file of amplitude (cm) and phase (degrees) on a regular longitude-
// latitude grid, interpolated bilinearly (as vectors) to the boundary
// points.
//
// Atlas file (free format):
//   lon_W lon_E          degrees (FES2004: both lowered by 360)
//   lat_S lat_N
//   dlon dlat
//   nlon nlat
//   undef_amp undef_phase   equal within 1e-5
//   per row, south to north, per block of 30 columns (1, 31, ... up to
//   nlon - 1): a record of amplitudes and a record of phases; FES2004 adds
//   two records after every row. Column nlon repeats column 1.
//
// Every constituent also leaves two side files beside the card file,
// <database>_<con>_Amp.xyz and _Pha.xyz: longitude, latitude and the atlas
// value (3F9.3) of the defined nodes around the points. A side file
// replaces only an earlier side file (or an empty file): one that would
// replace one of the run's inputs, or any other file of that name, stops
// the run.

#include <string>
#include <vector>

#include "boundary/forcing/tdb_values.h"
#include "frame/array.h"
#include "frame/diag.h"
#include "frame/input_files.h"
#include "frame/real.h"

namespace xur {

// Where the side files go: a folder (empty or ending in a separator) and
// the files of the run that they must never replace.
struct atlas_side_files {
  std::string folder;
  const input_files* inputs = nullptr;
};

// The constituents read from atlas `name`: the nlisted names given, else
// the atlas's own list; none for a name that is no atlas.
std::vector<std::string> atlas_constituents(const std::string& name, int nlisted, const array1<std::string>& listed);

// The file of constituent `con` of atlas `name` in folder `dir` (empty or
// ending in a separator).
std::string atlas_file(const std::string& dir, const std::string& name, const std::string& con);

// The constituents of database `name` asked for (nlisted > 0: the listed
// names; else the atlas's built-in list) at the n points (x longitude,
// y latitude, degrees); speeds are left at -1.0 (none).
void tdb_fes_leprovost(diag_state& diag, const std::string& name, const std::string& dir, int n,
                       const array1<real>& x, const array1<real>& y, int nlisted, const array1<std::string>& listed,
                       tdb_values& points, const atlas_side_files& side);

// Reads the file of every constituent of points.con_name and fills
// amp (m), phase (degrees) and found. A missing file, disagreeing undefined
// values, a bad header or data record, and a point outside the atlas grid
// stop the run.
void read_fes_leprovost(diag_state& diag, const std::string& dir, const std::string& name, int n,
                        const array1<real>& x, const array1<real>& y, tdb_values& points,
                        const atlas_side_files& side);

}  // namespace xur
